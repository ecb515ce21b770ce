// Large command answers in the real window, on each of their roads: the reply only names them,
// and the page takes them from the page extension, which has mapped them ("mapped"), or fetches
// them once from its own address, without the extension ("fetch") or after the window sent them
// to an extension that was not loaded ("unloaded", the fallback). They arrive whole: the tree
// core of a generated tree, so its chart shows, and a long people list, equal to what the
// headless runner answers.

import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { cp, mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { promisify } from "node:util";
import { AppSession, asciiJson, generator, run } from "./harness.mjs";
import { Page, repoRoot } from "./pageDriver.mjs";

const TEST_MS = 120_000;
const PEOPLE = 3000;
const LARGE_ANSWER_BYTES = 1 << 20;
const TREE_NAME = "Generated 3000";
const VIOLATION = /Content Security Policy/;
const invokeBinary = path.join(repoRoot, "build/bin/brevanty-invoke");

// Records, in the page, which commands were answered by a reply that only names the answer, and
// how: "mappedAnswer" or "heldAnswer", else "text". The handler is kept referenced: a collected
// wrapper would come back without the patch.
const WATCH_REPLIES = `
  const handler = window.webkit.messageHandlers.invoke;
  window.__handler = handler;
  const post = handler.postMessage.bind(handler);
  window.__replies = [];
  handler.postMessage = (text) =>
    post(text).then((answer) => {
      const road = typeof answer === "string" ? "text" : ["mappedAnswer", "heldAnswer"].find((key) => key in answer);
      window.__replies.push({ cmd: JSON.parse(text).cmd, road });
      return answer;
    });`;

// Each road and the reply that names its large answers.
const ROADS = [
  { road: "mapped", reply: "mappedAnswer" },
  { road: "fetch", reply: "heldAnswer" },
  { road: "unloaded", reply: "heldAnswer" },
];

// Takes one command's raw reply through the bridge; asks for near misses of the token it names,
// then for the token itself, twice.
async function fetchHeld(cmd, args) {
  const reply = await window.webkit.messageHandlers.invoke.postMessage(JSON.stringify({ cmd, args }));
  const token = reply.heldAnswer;
  const status = (path) => fetch(path).then((response) => response.status);
  const flipped = (token[0] === "a" ? "b" : "a") + token.slice(1);
  const misses = [`/answers/${flipped}`, `/answers/${token.toUpperCase()}`, "/answers/", `/answers/${token}0`];
  const missed = [];
  for (const path of misses) missed.push(await status(path));
  const first = await fetch(`/answers/${token}`);
  const text = await first.text();
  return {
    replyKeys: Object.keys(reply),
    token,
    missed,
    first: {
      status: first.status,
      type: first.headers.get("content-type"),
      cache: first.headers.get("cache-control"),
      text,
    },
    second: await status(`/answers/${token}`),
  };
}

describe("large answers", { timeout: 900_000 }, () => {
  // One imported tree; each road's window starts on its own copy of the data folder.
  let shared;
  let dataHome;

  before(async () => {
    shared = await mkdtemp(path.join(tmpdir(), "brevanty-e2e-"));
    dataHome = path.join(shared, "data");
    const gedcom = path.join(shared, "generated.ged");
    const gazetteer = path.join(shared, "import-gazetteer.sqlite");
    await writeFile(gazetteer, "");
    await run(generator, [String(PEOPLE), gedcom, "11"]);
    await run(invokeBinary, [
      "--data-dir",
      path.join(dataHome, "io.ardenvale.brevanty"),
      "--gazetteer",
      gazetteer,
      "import_gedcom",
      JSON.stringify({ path: gedcom, name: TREE_NAME, onProgress: "__CHANNEL__:1" }),
    ]);
  });

  after(async () => {
    if (shared) await rm(shared, { recursive: true, force: true });
  });

  for (const { road, reply: replyKey } of ROADS) {
    describe(`on the ${road} road`, () => {
      let app;
      let page;
      let dataDir;
      let treeId;

      // The headless runner's answer to a command on the same data folder: the text the window must
      // receive unchanged.
      async function runnerAnswer(cmd, args) {
        const { stdout } = await promisify(execFile)(
          invokeBinary,
          ["--data-dir", dataDir, "--gazetteer", app.gazetteer, cmd, JSON.stringify(args)],
          { maxBuffer: 256 * 1024 * 1024 },
        );
        return stdout.trim();
      }

      before(async () => {
        app = new AppSession();
        app.folder = await mkdtemp(path.join(tmpdir(), "brevanty-e2e-"));
        await cp(dataHome, path.join(app.folder, "data"), { recursive: true });
        dataDir = path.join(app.folder, "data", "io.ardenvale.brevanty");
        await app.start({ env: { BREVANTY_TEST_ANSWER_ROAD: road } });
        page = new Page(app);
        await page.find(".welcome-head");
        [{ id: treeId }] = await page.command("list_trees", {});
      });

      after(async () => {
        await app?.stop();
      });

      test("a tree whose core is a large answer opens to its chart", { timeout: TEST_MS }, async () => {
        const core = await runnerAnswer("load_tree_core", { treeId });
        assert.ok(core.length > LARGE_ANSWER_BYTES, `the tree core is only ${core.length} bytes`);

        await app.driver.executeScript(WATCH_REPLIES);
        await page.click(".tree-list-item", TREE_NAME);
        await page.find(".tree-node.focused");
        const replies = await app.driver.executeScript("return window.__replies");
        assert.deepEqual(
          replies.filter((reply) => reply.cmd === "load_tree_core"),
          [{ cmd: "load_tree_core", road: replyKey }],
        );
        // The chart draws the tree's people, named as the stored tree names them.
        const focused = await app.driver.executeScript(
          "return document.querySelector('.tree-node.focused').getAttribute('data-person-id')",
        );
        const person = JSON.parse(core).people.find((candidate) => candidate.id === focused);
        assert.ok(person, `the focused card ${focused} is no person of the tree`);
      });

      test("a long people list arrives whole, and small answers keep the reply", { timeout: TEST_MS }, async () => {
        await app.driver.executeScript(WATCH_REPLIES);
        const expected = await runnerAnswer("list_people", { treeId, search: null });
        assert.ok(expected.length > LARGE_ANSWER_BYTES, `the list is only ${expected.length} bytes`);
        const people = await page.command("list_people", { treeId, search: null });
        assert.equal(people.length, JSON.parse(expected).length);
        assert.deepEqual(people, JSON.parse(expected));

        await page.command("list_trees", {});
        const replies = await app.driver.executeScript("return window.__replies");
        // The view may ask for the list too: every long list came by the road, every tree list as a text.
        const ours = replies.filter((reply) => ["list_people", "list_trees"].includes(reply.cmd));
        assert.deepEqual(
          new Set(ours.map((reply) => `${reply.cmd} ${reply.road}`)),
          new Set([`list_people ${replyKey}`, "list_trees text"]),
        );
      });

      // The fetch, with or without an extension to refuse the answer first.
      if (replyKey !== "heldAnswer") return;

      test("a held answer is served once, byte for byte, as JSON, and no other token is served", { timeout: TEST_MS }, async () => {
        const expected = await runnerAnswer("list_people", { treeId, search: null });
        const answer = await app.inPage(fetchHeld, "list_people", { treeId, search: null });
        assert.equal(answer.error, undefined);
        const { replyKeys, token, missed, first, second } = answer.ok;
        assert.deepEqual(replyKeys, ["heldAnswer"]);
        assert.match(token, /^[0-9a-f]{32}$/);
        assert.deepEqual(missed, [404, 404, 404, 404]);
        assert.deepEqual([first.status, first.type, first.cache], [200, "application/json", "no-store"]);
        // A file the extension refused is served as it was sealed for it: the same JSON in ASCII.
        const served = road === "unloaded" ? asciiJson(expected) : expected;
        assert.equal(first.text.length, served.length);
        assert.ok(first.text === served, "the served text differs from the runner's");
        assert.equal(second, 404);
        assert.doesNotMatch(app.output, VIOLATION);
        // Without the extension the window's answers fell back to the fetch, each one.
        const fellBack = app.output.match(/page extension did not take an answer/g)?.length ?? 0;
        if (road === "unloaded") assert.ok(fellBack >= 2, `${fellBack} answers fell back`);
        else assert.equal(fellBack, 0);
      });

      test("a new page drops what the last one did not fetch, and a lost answer rejects with a text", { timeout: TEST_MS }, async () => {
        const held = await app.inPage(async (treeId) => {
          const reply = await window.webkit.messageHandlers.invoke.postMessage(
            JSON.stringify({ cmd: "list_people", args: { treeId, search: null } }),
          );
          return reply.heldAnswer;
        }, treeId);
        assert.match(held.ok, /^[0-9a-f]{32}$/);
        await app.driver.navigate().refresh();
        await page.find(".app-shell");
        const after = await app.inPage((token) => fetch(`/answers/${token}`).then((response) => response.status), held.ok);
        assert.deepEqual(after, { ok: 404 });

        // invoke() itself, when the answer it is told of is gone: the plain message text.
        const lost = await app.inPage(async () => {
          const handler = window.webkit.messageHandlers.invoke;
          const post = handler.postMessage.bind(handler);
          handler.postMessage = (text) => post(text).then(() => ({ heldAnswer: "0".repeat(32) }));
          try {
            return await window.brevantyShell.invoke("list_trees").then(
              () => "resolved",
              (error) => ({ type: typeof error, error }),
            );
          } finally {
            handler.postMessage = post;
          }
        });
        assert.deepEqual(lost.ok, { type: "string", error: "The command's answer could not be fetched (status 404)" });
      });
    });
  }
});

