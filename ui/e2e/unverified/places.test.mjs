// The Places view in the real window: a place from the review queue is resolved through a
// gazetteer search and then shows on the map, in the ranked list and as a shaded country.

import assert from "node:assert/strict";
import { copyFile, mkdir, mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { AppSession, run } from "../harness.mjs";
import { Page } from "../pageDriver.mjs";

const TEST_MS = 180_000;
const SHOTS = process.env.BREVANTY_SHOTS_DIR;

// A gazetteer of three places, in the two tables the program reads.
async function writeGazetteer(file) {
  const sql = [
    "CREATE TABLE places(id TEXT PRIMARY KEY,level TEXT,name TEXT,country_code TEXT,admin1_code TEXT,longitude REAL,latitude REAL,parent_id TEXT);",
    "CREATE TABLE place_names(place_id TEXT,normalized TEXT);",
    "INSERT INTO places VALUES('no','country','Norway','NO',NULL,10.0,62.0,NULL);",
    "INSERT INTO places VALUES('no-03','region','Oslo County','NO','03',10.75,59.91,'no');",
    "INSERT INTO places VALUES('oslo','locality','Oslo','NO','03',10.7461,59.9127,'no-03');",
    "INSERT INTO place_names VALUES('no','norway'),('no-03','oslo county'),('oslo','oslo');",
  ].join("\n");
  await run("sqlite3", [file, sql]);
}

describe("places", { timeout: 900_000 }, () => {
  let app;
  let page;
  let folder;

  before(async () => {
    folder = await mkdtemp(path.join(tmpdir(), "brevanty-places-"));
    const gazetteer = path.join(folder, "gazetteer.sqlite");
    await writeGazetteer(gazetteer);
    app = await new AppSession().start({ env: { BREVANTY_TEST_GAZETTEER: gazetteer } });
    page = new Page(app);
    await page.find(".welcome-head");
  });

  after(async () => {
    await app?.stop();
    if (folder) await rm(folder, { recursive: true, force: true });
  });

  async function shot(name) {
    const file = await page.screenshot(name);
    if (SHOTS) {
      await mkdir(SHOTS, { recursive: true });
      await copyFile(file, path.join(SHOTS, name));
    }
  }

  async function setTheme(theme) {
    const current = await app.inPage(() => document.documentElement.dataset.theme ?? "light");
    if (current !== theme) await page.click(".theme-toggle");
    await app.inPage((wanted) => new Promise((resolve) => {
      const check = () => ((document.documentElement.dataset.theme ?? "light") === wanted ? resolve(true) : setTimeout(check, 50));
      check();
    }), theme);
  }

  test("resolves a place from the queue and sees it on the map", { timeout: TEST_MS }, async () => {
    try {
      const tree = await page.command("create_tree", { name: "Haldor family" });
      await page.command("save_person", {
        treeId: tree.id,
        input: {
          name: "Ingrid Haldor",
          variants: [],
          notes: "",
          livingStatus: "deceased",
          sex: "F",
          facts: [
            { kind: "birth", dateText: "12 MAR 1881", place: "Old Mill Farm", detail: "" },
            { kind: "death", dateText: "1950", place: "Sunken Pier", detail: "" },
          ],
        },
      });
      // The tree list learns of the new tree when the page starts again.
      await app.driver.navigate().refresh();
      await page.find(".welcome-head");
      await page.click(".tree-list-item", "Haldor family");
      await page.click(".nav-item", "Places");

      // The map before resolving: no place mapped, both texts need review.
      await page.find(".places-map-wrap.map-ready");
      await page.findWithText(".places-summary", "0");
      await page.click(".results-tabs button", "Needs review");
      await page.findWithText(".unmapped-row", "Old Mill Farm");
      await setTheme("light");
      await shot("map-before-light.png");

      await page.click(".places-view-switcher button", "Resolve places");
      await page.findWithText(".place-queue button", "Old Mill Farm");
      assert.match(await page.textOf(await page.find(".place-review-controls > span")), /0 reviewed · 2 remaining · 0 skipped/);
      await page.findWithText(".place-candidate-list .quiet", "No offline candidate found");
      await page.typeInto(".place-manual-search input", "Oslo");
      await page.click(".place-manual-search button", "Search");
      await page.click("button.candidate", "Oslo");
      const dot = await page.find(".place-map-preview span");
      // Oslo sits at about 53% across and 15% down the world picture.
      assert.equal(Number(await dot.getAttribute("data-x")) > 0.52 && Number(await dot.getAttribute("data-x")) < 0.54, true);
      assert.equal(Number(await dot.getAttribute("data-y")) > 0.13 && Number(await dot.getAttribute("data-y")) < 0.17, true);
      await shot("places-light.png");
      await setTheme("dark");
      await shot("places-dark.png");

      await page.click(".place-resolution-editor button", "Approve resolution");
      // The next item becomes current; the approved one has left the queue.
      await page.findWithText(".place-original h3", "Sunken Pier");
      assert.match(await page.textOf(await page.find(".place-review-controls > span")), /1 remaining/);
      const queue = await page.texts(".place-queue button");
      assert.equal(queue.some((text) => text.includes("Old Mill Farm")), false);

      await page.click(".places-view-switcher button", "Map");
      await page.find(".places-map-wrap.map-ready");
      await page.findWithText(".place-result", "Oslo");
      await page.findWithText(".map-place-preview h2", "Oslo");
      const summary = await page.textOf(await page.find(".places-summary"));
      assert.match(summary, /1\s*people mapped/i);
      assert.match(summary, /1\s*places need review/i);
      await page.click(".place-result", "Oslo");
      // Let the fly-to settle before the picture.
      await app.inPage(() => new Promise((resolve) => setTimeout(resolve, 900)));
      await shot("map-dark.png");
      await setTheme("light");
      await app.inPage(() => new Promise((resolve) => setTimeout(resolve, 400)));
      await shot("map-light.png");

      assert.doesNotMatch(app.output, /Content Security Policy|Refused to/i);
    } catch (error) {
      await page.screenshot("failed-places.png").catch(() => undefined);
      throw error;
    }
  });
});
