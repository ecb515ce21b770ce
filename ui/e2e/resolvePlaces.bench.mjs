// Resolve places in the real window on generated trees (gedcom_generator PEOPLE FILE 11, with the
// built gazetteer): prints how long the view takes from its tab to the first items shown, and how
// long one Approve takes from the click to the next item shown. Not a test: it prints figures.
//
//   cd ui && xvfb-run -a -s "-screen 0 1920x1080x24" node e2e/resolvePlaces.bench.mjs [PEOPLE...]
//
// PEOPLE defaults to 10000 and 100000.

import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { mkdtemp } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { By, until } from "selenium-webdriver";
import { AppSession, bestAndMedian, importGeneratedTree } from "./harness.mjs";
import { Page, repoRoot } from "./pageDriver.mjs";

const SEED = 11;
const DECISIONS = 7;
const GAZETTEER = path.join(repoRoot, "backend/resources/gazetteer.sqlite");
const LOAD_MS = 900_000;

// Clicks in the page and looks, every few milliseconds, until the page shows what `until` names:
// an element (`selector`) or a count of remaining items in the status line (`remaining`). The
// answer is the milliseconds from the click to the page showing it, and to the next frame drawn
// after that (null when no frame comes within a few seconds). (The page's policy allows no script
// made from text, so the test is one of these two.)
function clickUntil(app, clickCss, until, limitMs) {
  return app.inPage(
    (css, wanted, limit) =>
      new Promise((resolve, reject) => {
        const shown = () => {
          if (wanted.selector) return document.querySelector(wanted.selector) !== null;
          const line = document.querySelector(".place-review-controls > span")?.textContent ?? "";
          return Number(/(\d+) remaining/.exec(line)?.[1]) === wanted.remaining;
        };
        const started = performance.now();
        document.querySelector(css).click();
        const look = () => {
          if (shown()) {
            const inPage = performance.now() - started;
            const noFrame = setTimeout(() => resolve({ inPage, drawn: null }), 5_000);
            requestAnimationFrame(() => {
              clearTimeout(noFrame);
              resolve({ inPage, drawn: performance.now() - started });
            });
          } else if (performance.now() - started > limit) reject(`nothing shown after ${limit} ms`);
          else setTimeout(look, 4);
        };
        look();
      }),
    clickCss,
    until,
    limitMs,
  );
}

// "N ms" for a figure, or what stood in its way.
function drawnText({ inPage, drawn }) {
  return drawn === null ? `${inPage.toFixed(0)} ms, then no frame drawn within 5 s` : `${drawn.toFixed(0)} ms`;
}

// The back end's own share, without the window: one command through the headless runner on the
// same data folder, its wall time and the size of its answer.
function headless(dataHome, command, args) {
  return new Promise((resolve, reject) => {
    const started = Date.now();
    const child = spawn(
      path.join(repoRoot, "build/bin/brevanty-invoke"),
      ["--data-dir", path.join(dataHome, "io.ardenvale.brevanty"), "--gazetteer", GAZETTEER, command, JSON.stringify(args)],
      { stdio: ["ignore", "pipe", "ignore"] },
    );
    let bytes = 0;
    child.stdout.on("data", (chunk) => (bytes += chunk.length));
    child.once("error", reject);
    child.once("exit", (status) =>
      status === 0 ? resolve({ ms: Date.now() - started, bytes }) : reject(new Error(`${command} exited with ${status}`)),
    );
  });
}

async function headlessFigures(dataHome, people) {
  const [tree] = JSON.parse(await new Promise((resolve, reject) => {
    let text = "";
    const child = spawn(path.join(repoRoot, "build/bin/brevanty-invoke"), ["--data-dir", path.join(dataHome, "io.ardenvale.brevanty"), "list_trees"]);
    child.stdout.on("data", (chunk) => (text += chunk));
    child.once("error", reject);
    child.once("exit", () => resolve(text));
  }));
  for (const [command, args] of [
    ["get_place_resolution_summary", { treeId: tree.id }],
    ["list_place_review_items", { treeId: tree.id, filter: {} }],
  ]) {
    const { ms, bytes } = await headless(dataHome, command, args);
    console.log(`# figure: ${people} people: ${command} without the window: ${ms} ms, answer ${(bytes / 1e6).toFixed(1)} MB`);
  }
}

function remaining(text) {
  return Number(/(\d+) remaining/.exec(text)?.[1]);
}

async function measure(people) {
  const folder = await mkdtemp(path.join(tmpdir(), "brevanty-bench-places-"));
  const app = new AppSession();
  app.folder = folder;
  try {
    const dataHome = await importGeneratedTree(folder, people, SEED);
    await headlessFigures(dataHome, people);
    await app.start({ env: { BREVANTY_TEST_GAZETTEER: GAZETTEER, XDG_DATA_HOME: dataHome } });
    await app.driver.manage().setTimeouts({ script: LOAD_MS + 60_000 });
    const page = new Page(app);
    await page.click(".tree-list-item", "Big tree");
    await app.driver.wait(until.elementLocated(By.css(".tree-node.focused")), LOAD_MS, "the tree never opened");
    await page.click(".nav-item", "Places");
    await page.find(".places-view-switcher");

    const opened = await clickUntil(app, ".places-view-switcher button:nth-child(2)", { selector: ".place-queue button" }, LOAD_MS);
    if ("error" in opened) throw new Error(String(opened.error));
    const status = await page.textOf(await page.find(".place-review-controls > span"));
    console.log(`# figure: ${people} people: Resolve places until the first items show: ${drawnText(opened.ok)} (${status})`);

    const decisions = [];
    for (let decision = 0; decision < DECISIONS; decision += 1) {
      // The first candidate that is not low-confidence (a low one asks for a confirmation first).
      const chosen = await app.driver.executeScript(`
        const candidate = [...document.querySelectorAll("button.candidate")].find((b) => !/low confidence/.test(b.textContent));
        candidate?.click();
        return candidate !== undefined;`);
      if (!chosen) {
        // An item with no offline candidate: skip it, which is a decision too, but not the one timed.
        await page.click(".place-secondary-actions button", "Skip");
        await app.driver.sleep(500);
        continue;
      }
      const choosing = Date.now();
      await page.driver.wait(
        () => app.driver.executeScript("return !document.querySelector('.approve-resolution').disabled"),
        LOAD_MS,
      );
      if (decision === 0) console.log(`# figure: ${people} people: a chosen candidate until Approve is enabled: ${Date.now() - choosing} ms (through WebDriver)`);
      const before = remaining(await page.textOf(await page.find(".place-review-controls > span")));
      // The decided item has left the list and the next one is drawn in the same update.
      const decided = await clickUntil(app, ".approve-resolution", { remaining: before - 1 }, 60_000);
      if ("error" in decided) throw new Error(String(decided.error));
      if (decided.ok.drawn === null) console.log(`# ${people} people: an Approve showed the next item in ${drawnText(decided.ok)}`);
      decisions.push(decided.ok.drawn ?? decided.ok.inPage);
    }
    assert.ok(decisions.length > 0, "no item had an offline candidate to approve");
    console.log(`# figure: ${people} people: one Approve until the next item shows: ${bestAndMedian(decisions)} (${decisions.map(Math.round).join(", ")})`);
  } finally {
    // Ends the app and removes its folder with the tree.
    await app.stop();
  }
}

assert.ok(existsSync(GAZETTEER), `no gazetteer at ${GAZETTEER}: run scripts/build.sh`);
const sizes = process.argv.slice(2).map(Number);
for (const people of sizes.length > 0 ? sizes : [10_000, 100_000]) await measure(people);
