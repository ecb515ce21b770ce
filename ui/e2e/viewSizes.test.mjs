// The screens a new user meets first (the tree list, the import dialog, the Tree view, the places
// map and Resolve places) at the window's usual size and at its least, in both themes. What must
// stay in sight is checked at each size; every screen is kept as a picture in build/screenshots
// (and in BREVANTY_SHOTS_DIR when set) to be looked at.

import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { copyFile, mkdir, writeFile } from "node:fs/promises";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { Key } from "selenium-webdriver";
import { AppSession } from "./harness.mjs";
import { dataRoot, Page, repoRoot, STEP_MS } from "./pageDriver.mjs";

const TEST_MS = 300_000;
const SHOTS = process.env.BREVANTY_SHOTS_DIR;
const SAMPLE = path.join(dataRoot, "gedcom/gramps-data-export.ged");
const GAZETTEER = path.join(repoRoot, "backend/resources/gazetteer.sqlite");
const SIZES = [
  [1360, 900],
  [900, 640],
];

// A GEDCOM whose preview lists many import notes, as an export from a program with many tags of
// its own does: one note per kind of tag this program does not read.
function manyNotesGedcom() {
  const lines = ["0 HEAD", "1 CHAR UTF-8", "1 GEDC", "2 VERS 5.5.1", "0 @I1@ INDI", "1 NAME Ada /Hartley/"];
  for (let kind = 1; kind <= 30; kind += 1) lines.push(`1 _CUSTOM${kind} value ${kind}`);
  lines.push("0 TRLR");
  return lines.join("\n") + "\n";
}

describe("the first screens at the window's sizes", { timeout: 1_800_000 }, () => {
  let app;
  let page;
  let notesFile;

  before(async () => {
    assert.ok(existsSync(GAZETTEER), `no gazetteer at ${GAZETTEER}: run scripts/build.sh`);
    app = await new AppSession().start({ env: { BREVANTY_TEST_GAZETTEER: GAZETTEER } });
    page = new Page(app);
    notesFile = path.join(app.folder, "many-notes.ged");
    await writeFile(notesFile, manyNotesGedcom());
    await page.find(".welcome-head");
  });

  after(async () => {
    await app?.stop();
  });

  async function shot(name) {
    const file = await page.screenshot(name);
    if (SHOTS) {
      await mkdir(SHOTS, { recursive: true });
      await copyFile(file, path.join(SHOTS, name));
    }
  }

  async function setSize([width, height]) {
    await app.driver.manage().window().setRect({ width, height });
    await page.driver.wait(
      async () => (await app.driver.executeScript("return window.innerWidth")) <= width,
      STEP_MS,
      `the window does not take ${width} × ${height}`,
    );
  }

  async function setTheme(theme) {
    const current = () => app.driver.executeScript("return document.documentElement.dataset.theme ?? 'light'");
    if ((await current()) !== theme) await app.driver.executeScript("document.querySelector('.theme-toggle').click()");
    await page.driver.wait(
      () =>
        app.driver.executeScript(
          "const root = document.documentElement; return (root.dataset.theme ?? 'light') === arguments[0] && !root.classList.contains('theme-switching') && document.getAnimations().every((a) => a.playState !== 'running')",
          theme,
        ),
      STEP_MS,
      `the ${theme} theme does not take`,
    );
  }

  // Whether an element lies wholly inside the window and inside the box of another (the dialog).
  function whollyShown(css, text, within) {
    return app.driver.executeScript(
      `const [css, text, within] = arguments;
       const element = [...document.querySelectorAll(css)].find((e) => e.textContent.includes(text));
       if (!element) return "not drawn";
       const r = element.getBoundingClientRect();
       const box = document.querySelector(within).getBoundingClientRect();
       const inside = r.top >= Math.max(0, box.top) && r.bottom <= Math.min(window.innerHeight, box.bottom) && r.left >= box.left && r.right <= box.right;
       return inside ? "shown" : "at " + [r.left, r.top, r.right, r.bottom].map(Math.round) + " in " + [box.left, box.top, box.right, box.bottom].map(Math.round) + " of " + window.innerHeight;`,
      css,
      text,
      within,
    );
  }

  test("imports the sample tree", { timeout: TEST_MS }, async () => {
    await page.queueDialogAnswer(SAMPLE);
    await page.click("button", "Import GEDCOM");
    await page.find(".import-stats");
    await page.typeInto("#import-name", "Gramps data");
    await page.click("[role=dialog] button", "Import as new tree");
    await page.click(".activity-row.done button", "Open tree");
    await page.find(".tree-node.focused");
    await page.dismissAll(".activity-dismiss");
    await page.backToTreeList();
  });

  for (const size of SIZES) {
    for (const theme of ["light", "dark"]) {
      const name = (screen) => `${screen}-${size[0]}x${size[1]}-${theme}.png`;

      test(`at ${size[0]} × ${size[1]} in the ${theme} theme`, { timeout: TEST_MS }, async () => {
        try {
          await setSize(size);
          await setTheme(theme);
          await page.find(".tree-list-row");
          await shot(name("tree-list"));

          // The import dialog with a long list of notes: its buttons stay in sight at its foot.
          await page.queueDialogAnswer(notesFile);
          await page.click("button", "Import GEDCOM");
          await page.find(".import-warnings");
          assert.ok((await page.texts(".import-warnings p")).length >= 30);
          assert.equal(await whollyShown("[role=dialog] button", "Import as new tree", "[role=dialog]"), "shown");
          assert.equal(await whollyShown("[role=dialog] button", "Cancel", "[role=dialog]"), "shown");
          await shot(name("import-dialog"));
          await app.driver.actions().sendKeys(Key.ESCAPE).perform();
          await page.waitGone("[role=dialog]");

          await page.click(".tree-list-item", "Gramps data");
          await page.find(".tree-node.focused");
          // The chart's easing has come to rest.
          await app.driver.sleep(700);
          await shot(name("tree"));

          await page.click(".nav-item", "Places");
          await page.click(".places-view-switcher button", "Map");
          await page.find(".places-map-wrap.map-ready");
          await page.find(".place-result");
          await shot(name("places-map"));

          await page.click(".places-view-switcher button", "Resolve places");
          await page.find(".place-queue button");
          // The queue draws its entries as they come into sight, down its column or, in the narrow
          // window, along its one row: scrolled to its end, it shows the last item.
          const [tree] = await page.command("list_trees", {});
          const queue = await page.command("list_place_review_items", { treeId: tree.id, filter: {} });
          const entry = (item) => `${item.personName} · ${item.eventType}`;
          await app.driver.executeScript("const q = document.querySelector('.place-queue'); q.scrollTop = q.scrollHeight; q.scrollLeft = q.scrollWidth;");
          await page.findWithText(".place-queue button small", entry(queue.at(-1)));
          // And back at its start, the first.
          await app.driver.executeScript("const q = document.querySelector('.place-queue'); q.scrollTop = 0; q.scrollLeft = 0;");
          await page.findWithText(".place-queue button small", entry(queue[0]));
          const candidate = (await app.driver.findElements({ css: "button.candidate" }))[0];
          if (candidate) await candidate.click();
          await shot(name("resolve-places"));
          await page.click(".places-view-switcher button", "Map");
          await page.backToTreeList();
        } catch (error) {
          await page.screenshot(`failed-${name("views")}`).catch(() => undefined);
          throw error;
        }
      });
    }
  }
});
