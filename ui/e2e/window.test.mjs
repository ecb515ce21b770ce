// The real window under WebDriver: the page, its policy, the bridge and the dialogs.

import assert from "node:assert/strict";
import { writeFile } from "node:fs/promises";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { By, until } from "selenium-webdriver";
import { AppSession, START_TIMEOUT_MS, generator, run } from "./harness.mjs";

const TEST_TIMEOUT_MS = 60_000;
const START_PAGE_TITLE = "Brevanty · Family Tree Research";
const POLICY =
  "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; font-src 'self'; connect-src 'self'";
const VIOLATION = /Content Security Policy/;

describe("the window", { timeout: START_TIMEOUT_MS * 3 }, () => {
  const app = new AppSession();
  before(() => app.start(), { timeout: START_TIMEOUT_MS * 2 });
  after(() => app.stop(), { timeout: 30_000 });

  const settle = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

  test("opens at its configured size and cannot be made smaller than its minimum", { timeout: TEST_TIMEOUT_MS }, async () => {
    const rect = await app.driver.manage().window().getRect();
    assert.deepEqual([rect.width, rect.height], [1360, 900]);
    assert.equal(await app.driver.getTitle(), START_PAGE_TITLE);
    await app.driver.manage().window().setRect({ width: 400, height: 300 });
    const shrunk = await app.driver.manage().window().getRect();
    assert.ok(shrunk.width >= 900 && shrunk.height >= 640, `window shrank to ${shrunk.width} x ${shrunk.height}`);
    await app.driver.manage().window().setRect({ width: 1360, height: 900 });
  });

  test("loads the start page under the content security policy with no violation logged", { timeout: TEST_TIMEOUT_MS }, async () => {
    await app.driver.wait(until.elementLocated(By.css(".brand")), START_TIMEOUT_MS);
    assert.equal(await app.driver.findElement(By.css(".brand")).getAttribute("aria-label"), "Brevanty home");
    const answer = await app.inPage(async () => {
      const response = await fetch("/index.html");
      return {
        policy: response.headers.get("content-security-policy"),
        type: response.headers.get("content-type"),
        nosniff: response.headers.get("x-content-type-options"),
        scriptType: (await fetch(document.querySelector("script[type=module]").src)).headers.get("content-type"),
      };
    });
    assert.deepEqual(answer.ok, { policy: POLICY, type: "text/html", nosniff: "nosniff", scriptType: "text/javascript" });
    await settle(500);
    assert.doesNotMatch(app.output, VIOLATION);

    // The policy is in force and a violation would be seen: an inline script is refused and logged.
    const inline = await app.inPage(async () => {
      const script = document.createElement("script");
      script.textContent = "window.__inlineScriptRan = true";
      document.head.appendChild(script);
      await new Promise((resolve) => setTimeout(resolve, 200));
      return window.__inlineScriptRan === true;
    });
    assert.deepEqual(inline, { ok: false });
    await settle(300);
    assert.match(app.output, VIOLATION);
  });

  test("commands answer with their result, and a failing one rejects with exactly its message text", { timeout: TEST_TIMEOUT_MS }, async () => {
    const answer = await app.inPage(async () => {
      const { invoke } = window.brevantyShell;
      const failed = (promise) => promise.then(() => "resolved", (error) => ({ type: typeof error, error }));
      const before = await invoke("list_trees");
      const blank = await failed(invoke("create_tree", { name: "   " }));
      const missing = await failed(invoke("create_tree", {}));
      const created = await invoke("create_tree", { name: "  Lee family " });
      const after = await invoke("list_trees");
      return { before, blank, missing, created, after };
    });
    assert.equal(answer.error, undefined);
    const { before, blank, missing, created, after } = answer.ok;
    assert.deepEqual(before, []);
    assert.deepEqual(blank, { type: "string", error: "Enter a tree name" });
    assert.deepEqual(missing, {
      type: "string",
      error: "invalid args `name` for command `create_tree`: command create_tree missing required key name",
    });
    assert.match(created.id, /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    assert.deepEqual([created.name, created.peopleCount], ["Lee family", 0]);
    assert.deepEqual(after, [created]);
  });

  test("an import's progress channel delivers its messages in order before the answer", { timeout: TEST_TIMEOUT_MS }, async () => {
    const file = path.join(app.folder, "generated.ged");
    await run(generator, ["1500", file, "11"]);
    const answer = await app.inPage(async (file) => {
      const { invoke, Channel } = window.brevantyShell;
      const received = [];
      const channel = new Channel((message) => received.push(message));
      const treeId = await invoke("import_gedcom", { path: file, name: "Generated", onProgress: channel });
      const beforeAnswer = received.length;
      await new Promise((resolve) => setTimeout(resolve, 300));
      const trees = await invoke("list_trees");
      return { treeId, beforeAnswer, received, tree: trees.find((tree) => tree.id === treeId) };
    }, file);
    assert.equal(answer.error, undefined);
    const { treeId, beforeAnswer, received, tree } = answer.ok;
    assert.ok(received.length > 20, `only ${received.length} progress messages`);
    assert.equal(beforeAnswer, received.length, "a progress message arrived after the answer");
    // Sending order: the phases in their fixed order, each counting up to its total.
    const phases = ["reading", "copying", "people", "sources", "facts", "relationships", "finalizing"];
    const steps = received.map((message) => [phases.indexOf(message.phase), message.completed]);
    assert.ok(steps.every(([phase]) => phase >= 0), JSON.stringify(received));
    const sorted = [...steps].sort(([pa, ca], [pb, cb]) => pa - pb || ca - cb);
    assert.deepEqual(steps, sorted);
    assert.deepEqual([received[0].phase, received.at(-1).phase], ["reading", "finalizing"]);
    assert.equal(tree.name, "Generated");
    assert.equal(tree.peopleCount, received.find((message) => message.phase === "people").total);
    assert.equal(typeof treeId, "string");
  });

  test("an unknown command, or any shell call but the two dialogs, rejects with exactly its message text", { timeout: TEST_TIMEOUT_MS }, async () => {
    const names = ["nope", "plugin:dialog|message", "plugin:window|set_title", "plugin:window|close", "List_trees"];
    const answer = await app.inPage(
      (names) =>
        Promise.all(
          names.map((name) =>
            window.brevantyShell.invoke(name, { title: "x" }).then(
              () => "resolved",
              (error) => ({ type: typeof error, error }),
            ),
          ),
        ),
      names,
    );
    assert.deepEqual(
      answer.ok,
      names.map((name) => ({ type: "string", error: `Command ${name} not found` })),
    );
    assert.equal(await app.driver.getTitle(), START_PAGE_TITLE);
  });

  test("a path that names no file is served the start page", { timeout: TEST_TIMEOUT_MS }, async () => {
    const same = await app.inPage(async () => {
      const start = await (await fetch("/index.html")).text();
      const paths = ["/", "/people/42/profile", "/assets/missing-0000.js", "/settings/"];
      const answers = await Promise.all(paths.map((path) => fetch(path).then((r) => r.text())));
      return answers.every((text) => text === start) && start.includes('<div id="root">');
    });
    assert.deepEqual(same, { ok: true });

    await app.driver.get("app://localhost/trees/some-tree/people");
    await app.driver.wait(until.elementLocated(By.css(".app-shell")), START_TIMEOUT_MS);
    assert.equal(await app.driver.getTitle(), START_PAGE_TITLE);
    assert.equal(await app.driver.getCurrentUrl(), "app://localhost/trees/some-tree/people");
  });

  test("navigation to another scheme is refused", { timeout: TEST_TIMEOUT_MS }, async () => {
    await app.inPage(() => {
      window.location.href = "file:///etc/hostname";
    });
    await settle(500);
    assert.match(await app.driver.getCurrentUrl(), /^app:\/\/localhost\//);
    assert.equal(await app.driver.getTitle(), START_PAGE_TITLE);
  });

  test("dialog answers from the test queue reach the page", { timeout: TEST_TIMEOUT_MS }, async () => {
    await writeFile(app.dialogQueue, '"/home/ann/Lee family.ged"\nnull\n"/home/ann/Lee.brevanty.zip"\n');
    const answers = await app.inPage(async () => {
      const { openDialog, saveDialog } = window.brevantyShell;
      const ged = { name: "GEDCOM or ZIP", extensions: ["ged", "zip"] };
      const backup = { name: "Brevanty backup", extensions: ["zip"] };
      return [
        await openDialog({ filters: [ged] }),
        await openDialog({ filters: [backup] }),
        await saveDialog({ defaultPath: "Lee.brevanty.zip", filters: [backup] }),
        await openDialog({}), // the queue is empty now: a cancel
      ];
    });
    assert.deepEqual(answers, { ok: ["/home/ann/Lee family.ged", null, "/home/ann/Lee.brevanty.zip", null] });
  });

  test("a file chosen in the open dialog reaches a command unchanged", { timeout: TEST_TIMEOUT_MS }, async () => {
    const file = path.join(app.folder, "Lee family (1).ged");
    await writeFile(
      file,
      "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Lee/\n0 @I2@ INDI\n1 NAME Ben /Lee/\n" +
        "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n0 TRLR\n",
    );
    await writeFile(app.dialogQueue, `${JSON.stringify(file)}\n`);
    const answer = await app.inPage(async () => {
      const { invoke, openDialog } = window.brevantyShell;
      const chosen = await openDialog({ filters: [{ name: "GEDCOM or ZIP", extensions: ["ged", "zip"] }] });
      return { chosen, preview: await invoke("preview_gedcom", { path: chosen }) };
    });
    assert.deepEqual(answer.ok, {
      chosen: file,
      preview: { peopleCount: 2, relationshipCount: 1, sourceCount: 0, warnings: [], encoding: "UTF-8" },
    });
  });

  test("a dialog call with bad options rejects with the bridge's text", { timeout: TEST_TIMEOUT_MS }, async () => {
    const answer = await app.inPage(() =>
      window.brevantyShell.invoke("plugin:dialog|save", { options: { filters: "zip" } }).catch((error) => error),
    );
    assert.deepEqual(answer, {
      ok: "invalid args `options` for command `plugin:dialog|save`: invalid type: string \"zip\", expected a sequence",
    });
  });
});
