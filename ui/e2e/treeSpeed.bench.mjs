// The Tree view on a 100,000-person tree in the real window: prints how long opening the tree
// takes until the chart shows, a return to the Tree view from another view (the tree core is not
// loaded again), and moving the focus.

import assert from "node:assert/strict";
import { mkdtemp, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, test } from "node:test";
import { By, until } from "selenium-webdriver";
import { AppSession, generator, run } from "./harness.mjs";
import { Page, repoRoot } from "./pageDriver.mjs";

const PEOPLE = 100_000;
const OPEN_MS = 240_000;
const invoke = path.join(repoRoot, "build/bin/brevanty-invoke");
let app;

after(async () => {
  await app?.stop();
});

async function timed(what, action) {
  const started = Date.now();
  await action();
  const ms = Date.now() - started;
  console.log(`# figure: ${what}: ${ms} ms`);
  return ms;
}

test(`the Tree view on ${PEOPLE} people`, { timeout: 600_000 }, async (t) => {
  // The tree is imported by the headless runner into the data folder the app will use.
  app = new AppSession();
  app.folder = await mkdtemp(path.join(tmpdir(), "brevanty-e2e-"));
  const gedcom = path.join(app.folder, "big.ged");
  const gazetteer = path.join(app.folder, "empty-gazetteer.sqlite");
  await writeFile(gazetteer, "");
  await run(generator, [String(PEOPLE), gedcom, "7"]);
  const dataDir = path.join(app.folder, "data", "io.ardenvale.brevanty");
  const args = JSON.stringify({ path: gedcom, name: "Big tree", onProgress: "__CHANNEL__:1" });
  await run(invoke, ["--data-dir", dataDir, "--gazetteer", gazetteer, "import_gedcom", args]);

  await app.start();
  const page = new Page(app);
  await page.withoutChartEasing();
  await page.treeRow("Big tree");
  await timed("opening the tree until its chart shows", async () => {
    await page.click(".tree-list-item", "Big tree");
    await app.driver.wait(until.elementLocated(By.css(".tree-node.focused")), OPEN_MS, "the chart never showed");
  });
  assert.match(await page.textOf(await page.find(".view-toolbar")), /^100000 people · \d+ relationships$/);

  // Leaving the view unmounts the chart; coming back must not load the tree core again.
  await page.click("#settings");
  await page.find(".home-settings");
  await app.driver.executeScript(`
    window.__treeLoads = 0;
    new MutationObserver(() => { if (document.querySelector(".tree-loading")) window.__treeLoads += 1; })
      .observe(document.body, { subtree: true, childList: true });`);
  await timed("returning to the Tree view", async () => {
    await page.click("#tree");
    await page.find(".tree-node.focused");
  });
  assert.equal(await app.driver.executeScript("return window.__treeLoads"), 0, "the tree core was loaded again");

  const times = [];
  for (let hop = 0; hop < 5; hop += 1) {
    const next = await app.driver.executeScript(
      "return document.querySelector('.tree-node:not(.focused)')?.getAttribute('data-person-id') ?? null",
    );
    assert.ok(next, "the focus stands alone");
    times.push(
      await timed(`focus change ${hop + 1}`, async () => {
        await app.driver.executeScript(
          "document.querySelector(`.tree-node[data-person-id='${arguments[0]}'] .tree-node-focus`).click()",
          next,
        );
        await page.driver.wait(
          async () =>
            (await app.driver.executeScript(
              "return document.querySelector('.tree-node.focused')?.getAttribute('data-person-id')",
            )) === next,
          20_000,
        );
      }),
    );
  }
  console.log(`# figure: focus change median ${times.sort((a, b) => a - b)[2]} ms (clicked through WebDriver, drawn and read back)`);
});
