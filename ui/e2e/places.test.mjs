// The Places view in the real window: a place from the review queue is resolved through a
// gazetteer search and then shows on the map, in the ranked list and as a shaded country.

import assert from "node:assert/strict";
import { copyFile, mkdir, mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { AppSession, run } from "./harness.mjs";
import { Page, STEP_MS } from "./pageDriver.mjs";

const TEST_MS = 240_000;
const SHOTS = process.env.BREVANTY_SHOTS_DIR;
const OSLO = [10.7461, 59.9127];
// Inland Trøndelag, well inside Norway and away from Oslo's marker.
const MID_NORWAY = [11.5, 64.2];
const WORLD_VIEW = { center: [5, 30], zoom: 1.05 };

// A gazetteer of three places, in the two tables the program reads, with the ids the gazetteer
// builder gives them (the map finds a country's shape through the id "country:" and its code).
async function writeGazetteer(file) {
  const sql = [
    "CREATE TABLE places(id TEXT PRIMARY KEY,level TEXT,name TEXT,country_code TEXT,admin1_code TEXT,longitude REAL,latitude REAL,parent_id TEXT);",
    "CREATE TABLE place_names(place_id TEXT,normalized TEXT);",
    "INSERT INTO places VALUES('country:NO','country','Norway','NO',NULL,10.0,62.0,NULL);",
    "INSERT INTO places VALUES('admin1:NO.12','region','Oslo County','NO','12',10.6419,60.0237,'country:NO');",
    `INSERT INTO places VALUES('geonames:3143244','locality','Oslo','NO','12',${OSLO[0]},${OSLO[1]},'admin1:NO.12');`,
    "INSERT INTO place_names VALUES('country:NO','norway'),('admin1:NO.12','oslo county'),('geonames:3143244','oslo');",
  ].join("\n");
  await run("sqlite3", [file, sql]);
}

// Places the first picture of the map must show as land or water, at the world view: inland
// Algeria (no people), inland Norway (one person) and the open Atlantic.
const ALGERIA = [2.5, 27];
const ATLANTIC = [-35, 30];
// The map's colours there, fill over water as the layers blend them.
const MAP_COLOURS = {
  light: { empty: [232, 238, 231], shaded: [211, 229, 216], water: [220, 233, 237] },
  dark: { empty: [40, 45, 50], shaded: [50, 63, 55], water: [31, 35, 40] },
};

// Web Mercator, as the map draws the world: pixels from the map's centre at a zoom.
function mercatorOffset([longitude, latitude], { center, zoom }) {
  const size = 512 * 2 ** zoom;
  const x = (lon) => ((lon + 180) / 360) * size;
  const y = (lat) => ((1 - Math.log(Math.tan(Math.PI / 4 + (lat * Math.PI) / 360)) / Math.PI) / 2) * size;
  return [x(longitude) - x(center[0]), y(latitude) - y(center[1])];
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

  // Waits until no colour is still easing (the frame's buttons and panels change theme over a moment).
  async function transitionsDone() {
    await app.driver.wait(
      () => app.driver.executeScript("return document.getAnimations().every((animation) => animation.playState !== 'running')"),
      STEP_MS,
      "transitions keep running",
    );
  }

  async function setTheme(theme) {
    const current = () => app.driver.executeScript("return document.documentElement.getAttribute('data-theme') ?? 'light'");
    if ((await current()) !== theme) await page.click(".theme-toggle");
    await app.driver.wait(async () => (await current()) === theme, STEP_MS, `the theme does not become ${theme}`);
    // The map repaints its layers in the new palette on its next frame.
    await app.inPage(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    await transitionsDone();
  }

  // Points at a place on the map until its hover card shows the text: the card appears only once
  // the map has drawn what lies under the pointer, and after the camera has come to rest there.
  async function hoverMap(lngLat, view, text) {
    const map = await page.find(".places-map");
    const [dx, dy] = mercatorOffset(lngLat, view);
    let nudge = 0;
    await app.driver.wait(
      async () => {
        nudge = 1 - nudge;
        await app.driver.actions({ async: true }).move({ origin: map, x: Math.round(dx) + nudge, y: Math.round(dy) }).perform();
        return (await page.texts(".place-hover-popup")).some((shown) => shown.includes(text));
      },
      STEP_MS,
      `no hover card with ${text} at ${lngLat}`,
    );
  }

  // The colour the window shows at a place on the map, from a picture of the map's frame.
  function colourAt(picture, lngLat, view = WORLD_VIEW) {
    const [dx, dy] = mercatorOffset(lngLat, view);
    return picture.pixel(Math.round(picture.width / 2 + dx), Math.round(picture.height / 2 + dy));
  }

  const near = (colour, expected) => colour.every((channel, i) => Math.abs(channel - expected[i]) <= 6);

  // From the moment the map mode opens: every picture of the map frame in which the map shows (the
  // frame marked ready) has the countries drawn, shaded by the answer, from the first one on.
  async function firstPicturesOfMap(theme) {
    const colours = MAP_COLOURS[theme];
    const wrap = await page.find(".places-map-wrap");
    let shown = 0;
    for (const deadline = Date.now() + 2 * STEP_MS; shown < 2; ) {
      assert.ok(Date.now() < deadline, "the map never shows");
      const ready = (await wrap.getAttribute("class")).includes("map-ready");
      if (!ready) continue;
      const picture = await page.elementPixels(wrap);
      const [land, norway, sea] = [colourAt(picture, ALGERIA), colourAt(picture, MID_NORWAY), colourAt(picture, ATLANTIC)];
      assert.ok(near(land, colours.empty), `picture ${shown + 1} of the map: Algeria is ${land}, not land`);
      assert.ok(near(norway, colours.shaded), `picture ${shown + 1} of the map: Norway is ${norway}, not shaded`);
      assert.ok(near(sea, colours.water), `picture ${shown + 1} of the map: the Atlantic is ${sea}, not water`);
      shown += 1;
    }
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
      assert.match(await page.textOf(await page.find(".places-summary")), /0\s*people mapped/i);
      await page.click(".results-tabs button", "Needs review");
      await page.findWithText(".unmapped-row", "Old Mill Farm");
      await page.findWithText(".unmapped-row", "Sunken Pier");

      await page.click(".places-view-switcher button", "Resolve places");
      await page.findWithText(".place-queue button", "Old Mill Farm");
      assert.match(await page.textOf(await page.find(".place-review-controls > span")), /0 reviewed · 2 remaining · 0 skipped/);
      await page.findWithText(".place-candidate-list .quiet", "No offline candidate found");
      await page.typeInto(".place-manual-search input", "Oslo");
      await page.click(".place-manual-search button", "Search");
      await page.click("button.candidate", "Oslo");
      assert.match(await (await page.find(".place-map-preview")).getAttribute("aria-label"), /^Map preview: Oslo\b/);
      // The dot sits where the contained outline picture draws Oslo.
      const placement = await app.driver.executeScript(`
        const box = document.querySelector(".place-map-preview");
        const picture = box.querySelector("img").getBoundingClientRect();
        const dot = box.querySelector("span").getBoundingClientRect();
        const scale = Math.min(picture.width / 800, picture.height / 387);
        const left = picture.left + (picture.width - 800 * scale) / 2;
        const top = picture.top + (picture.height - 387 * scale) / 2;
        return [(dot.left + dot.width / 2 - left) / (800 * scale), (dot.top + dot.height / 2 - top) / (387 * scale)];`);
      assert.ok(Math.abs(placement[0] - 0.5298) < 0.01 && Math.abs(placement[1] - 0.1385) < 0.01, `dot at ${placement}`);
      await setTheme("light");
      await shot("places-light.png");
      await setTheme("dark");
      await shot("places-dark.png");

      await page.recordCommands();
      await page.click(".place-resolution-editor button", "Approve resolution");
      // The next item becomes current; the approved one has left the queue, which is not fetched
      // again for it, nor is the tree or the tree list: only the summary is.
      await page.findWithText(".place-original h3", "Sunken Pier");
      assert.match(await page.textOf(await page.find(".place-review-controls > span")), /1 reviewed · 1 remaining/);
      const queue = await page.texts(".place-queue button");
      assert.equal(queue.some((text) => text.includes("Old Mill Farm")), false);
      assert.deepEqual(await page.calledCommands(), ["save_place_resolution", "get_place_resolution_summary"]);
      // The view shows the decision itself: no activity row is added.
      assert.deepEqual(await page.texts(".activity-row"), []);

      await page.click(".places-view-switcher button", "Map");
      await page.find(".places-map-wrap.map-ready");
      await page.findWithText(".place-result", "Oslo");
      await page.findWithText(".map-place-preview h2", "Oslo");
      const summary = await page.textOf(await page.find(".places-summary"));
      assert.match(summary, /1\s*people mapped/i);
      assert.match(summary, /1\s*places need review/i);

      // Oslo's marker and Norway's shading are on the map: pointing at them shows their cards.
      await hoverMap(OSLO, WORLD_VIEW, "Oslo");
      assert.match((await page.texts(".place-hover-popup")).join(" "), /1 person mapped/i);
      await hoverMap(MID_NORWAY, WORLD_VIEW, "Norway");
      // Choosing the ranked row flies there: Oslo's marker comes to the middle of the map.
      await page.click(".place-result", "Oslo");
      await hoverMap(OSLO, { center: OSLO, zoom: 6 }, "Oslo");

      await page.click(".map-zoom-controls button[aria-label='Reset world map']");
      await hoverMap(MID_NORWAY, WORLD_VIEW, "Norway");
      await shot("map-dark.png");
      await setTheme("light");
      await hoverMap(MID_NORWAY, WORLD_VIEW, "Norway");
      await shot("map-light.png");

      // Every new showing of the map, in either theme, draws the countries with its first picture.
      for (const theme of ["dark", "light"]) {
        await setTheme(theme);
        await page.click(".places-view-switcher button", "Resolve places");
        await page.find(".place-resolver");
        await page.click(".places-view-switcher button", "Map");
        await firstPicturesOfMap(theme);
      }
      // A theme switch while the map shows repaints the countries in the new palette.
      await setTheme("dark");
      await firstPicturesOfMap("dark");
      await setTheme("light");

      // The map's worker, its shapes and its pictures all come from the program itself: the page's
      // policy would refuse anything else, and it refused nothing.
      assert.doesNotMatch(app.output, /Content Security Policy|Refused to/i);
    } catch (error) {
      await page.screenshot("failed-places.png").catch(() => undefined);
      throw error;
    }
  });
});
