// The page extension in the real window: an answer of several hundred megabytes reaches the page
// from a mapped file, byte for byte in its ASCII form, and through invoke() as the same value;
// messages that are not the window's own answers are refused and the page gets nothing from them;
// an answer is unmapped once taken, and what a page did not take is unmapped when a new page loads.

import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { createWriteStream } from "node:fs";
import { mkdtemp, readFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { AppSession, asciiJson } from "./harness.mjs";
import { Page } from "./pageDriver.mjs";

const TEST_MS = 300_000;
const ELEMENTS = 4096;
// Each element about 70 KB: the answer is about 290 MB.
const PIECE = 'Åsa Lindqvist, Göteborg; "Ḱari" Ødegård 𝄞 \\ tab\t line\n ';
const PIECE_REPEATS = 1200;
const MAPPED_FILE = /memfd:brevanty-answer/;

// Element i of the answer: its number, then the same mixed text (quotes, backslashes, control
// characters, two-, three- and four-byte UTF-8).
function element(i) {
  return `${i}: ${PIECE.repeat(PIECE_REPEATS)}`;
}

// A checksum of an element's UTF-16 code units and its place, the same in Node and in the page.
const CHECKSUM = `(text, index) => {
  let hash = (0x811c9dc5 ^ index) >>> 0;
  for (let i = 0; i < text.length; i += 1) hash = Math.imul(hash ^ text.charCodeAt(i), 0x01000193) >>> 0;
  return hash;
}`;
const checksum = new Function(`return ${CHECKSUM}`)();

// Writes the answer, the JSON text of the array of elements, and returns the size and SHA-256 of
// its ASCII form and the checksum of every element.
async function writeAnswer(file) {
  const out = createWriteStream(file);
  const sha = createHash("sha256");
  let bytes = 0;
  const sums = [];
  const write = (text) => {
    const ascii = Buffer.from(asciiJson(text), "latin1");
    sha.update(ascii);
    bytes += ascii.length;
    const chunk = Buffer.from(text, "utf8");
    return out.write(chunk) ? null : new Promise((resolve) => out.once("drain", resolve));
  };
  for (let i = 0; i < ELEMENTS; i += 1) {
    const text = element(i);
    sums.push(checksum(text, i));
    await write((i === 0 ? "[" : ",") + JSON.stringify(text));
  }
  await write("]");
  await new Promise((resolve, reject) => out.end((error) => (error ? reject(error) : resolve())));
  return { bytes, sha256: sha.digest("hex"), sums };
}

// How many mappings of answer files the web process has.
async function mappedAnswers(app) {
  const maps = await readFile(`/proc/${await app.webProcess()}/maps`, "utf8");
  return maps.split("\n").filter((line) => MAPPED_FILE.test(line)).length;
}

describe("the page extension", { timeout: 900_000 }, () => {
  let app;
  let page;
  let answer;

  before(async () => {
    app = new AppSession();
    app.folder = await mkdtemp(path.join(tmpdir(), "brevanty-e2e-"));
    answer = await writeAnswer(path.join(app.folder, "answer.json"));
    await app.start({ env: { BREVANTY_TEST_ANSWERS: app.folder } });
    await app.driver.manage().setTimeouts({ script: TEST_MS });
    page = new Page(app);
    await page.find(".app-shell");
  });

  after(async () => {
    await app?.stop();
  });

  test("an answer of several hundred megabytes arrives from a mapped file, byte for byte in its ASCII form", { timeout: TEST_MS }, async () => {
    assert.ok(answer.bytes > 250_000_000, `the answer is only ${answer.bytes} bytes`);
    const got = await app.inPage(
      async () => {
        // The raw reply, past invoke().
        const call = JSON.stringify({ cmd: "test:answer_file", args: { name: "answer.json" } });
        const reply = await window.webkit.messageHandlers.invoke.postMessage(call);
        const buffer = window.__BREVANTY_TAKE_ANSWER__(reply.mappedAnswer);
        const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", buffer));
        const again = window.__BREVANTY_TAKE_ANSWER__(reply.mappedAnswer);
        return {
          keys: Object.keys(reply).sort(),
          ascii: reply.ascii,
          isBuffer: buffer instanceof ArrayBuffer,
          bytes: buffer.byteLength,
          sha256: Array.from(digest, (byte) => byte.toString(16).padStart(2, "0")).join(""),
          again,
        };
      },
    );
    assert.equal(got.error, undefined, String(got.error));
    assert.deepEqual(got.ok.keys, ["ascii", "mappedAnswer"]);
    assert.equal(got.ok.ascii, true, "the reply says the bytes are ASCII");
    assert.equal(got.ok.isBuffer, true);
    assert.equal(got.ok.bytes, answer.bytes);
    assert.equal(got.ok.sha256, answer.sha256);
    assert.equal(got.ok.again, null, "an answer is taken once");
  });

  test("invoke() decodes and parses the mapped answer, which is unmapped once taken", { timeout: TEST_MS }, async () => {
    // The checksum goes into the script itself: the page's policy allows no eval.
    const got = await app.driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const sum = ${CHECKSUM};
      window.brevantyShell.invoke("test:answer_file", { name: "answer.json" }).then(
        (value) => done({ ok: { length: value.length, sums: value.map((text, index) => sum(text, index)) } }),
        (error) => done({ error: String(error) }),
      );`);
    assert.equal(got.error, undefined, String(got.error));
    assert.equal(got.ok.length, ELEMENTS);
    assert.deepEqual(got.ok.sums, answer.sums);
    assert.equal(await mappedAnswers(app), 0, "the answer invoke() took is still mapped");
  });

  test("messages that are not the window's own answers are refused", { timeout: TEST_MS }, async () => {
    const forms = [
      ["sound", true],
      ["wrong-name", false],
      ["wrong-form", false],
      ["malformed-token", false],
      ["wrong-size", false],
      ["no-file", false],
      ["two-files", false],
      ["unsealed", false],
      ["not-a-memory-file", false],
    ];
    for (const [form, taken] of forms) {
      const got = await app.inPage(async (form) => {
        const sent = await window.brevantyShell.invoke("test:page_message", { form });
        const buffer = window.__BREVANTY_TAKE_ANSWER__(sent.token);
        return { taken: sent.taken, text: buffer === null ? null : new TextDecoder().decode(buffer) };
      }, form);
      assert.equal(got.error, undefined, `${form}: ${got.error}`);
      assert.deepEqual(got.ok, { taken, text: taken ? '["a sealed answer"]' : null }, form);
    }
    assert.match(app.output, /page extension refused a message: not an answer message/);
    assert.match(app.output, /page extension refused a message: the memory file is not sealed/);

    // The page cannot put anything else in the extension's place.
    const property = await app.inPage(() => {
      const { writable, configurable, enumerable, value } = Object.getOwnPropertyDescriptor(
        window,
        "__BREVANTY_TAKE_ANSWER__",
      );
      return { writable, configurable, enumerable, type: typeof value };
    });
    assert.deepEqual(property.ok, { writable: false, configurable: false, enumerable: false, type: "function" });
  });

  test("a new page lets go of what the last one did not take", { timeout: TEST_MS }, async () => {
    const held = await app.inPage(async () => {
      const call = JSON.stringify({ cmd: "test:answer_file", args: { name: "answer.json" } });
      const first = await window.webkit.messageHandlers.invoke.postMessage(call);
      const second = await window.webkit.messageHandlers.invoke.postMessage(call);
      return [first.mappedAnswer, second.mappedAnswer];
    });
    assert.equal(held.error, undefined, String(held.error));
    assert.equal(await mappedAnswers(app), 2);

    await app.driver.navigate().refresh();
    await page.find(".app-shell");
    assert.equal(await mappedAnswers(app), 0);
    const after = await app.inPage((tokens) => tokens.map((token) => window.__BREVANTY_TAKE_ANSWER__(token)), held.ok);
    assert.deepEqual(after, { ok: [null, null] });
  });
});
