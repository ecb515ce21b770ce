// The People view in the real window: add a person, add a fact, connect two people, attach a file
// through the dialog queue, see the back end's refusal of a save, reach a button beneath the
// toast, the birth-country donut, and pictures of the view, the editor and the donut in both
// themes.

import assert from "node:assert/strict";
import { copyFile, mkdir, mkdtemp, readFile, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { Key } from "selenium-webdriver";
import { AppSession, run } from "./harness.mjs";
import { Page, STEP_MS } from "./pageDriver.mjs";

const TEST_MS = 120_000;
const DIALOG_BUTTON = "[role=dialog] button";
const SHOTS = process.env.BREVANTY_SHOTS_DIR;

// The few places the people below are born in, in the gazetteer's two tables: a town under its
// region under its country, so a birth place such as "Edinburgh, Scotland" resolves to one place
// with its country and its nation.
async function writeGazetteer(file) {
  const places = [
    ["country:SE", "country", "Sweden", "SE", null, 18.07, 59.33, null],
    ["admin1:SE.26", "region", "Stockholm", "SE", "26", 17.87, 59.37, "country:SE"],
    ["geonames:2673730", "locality", "Stockholm", "SE", "26", 18.07, 59.33, "admin1:SE.26"],
    ["admin1:SE.21", "region", "Uppsala", "SE", "21", 17.32, 60.0, "country:SE"],
    ["geonames:2666199", "locality", "Uppsala", "SE", "21", 17.64, 59.86, "admin1:SE.21"],
    ["country:GB", "country", "United Kingdom", "GB", null, -0.13, 51.51, null],
    ["admin1:GB.SCT", "region", "Scotland", "GB", "SCT", -3.7, 56.3, "country:GB"],
    ["geonames:2650225", "locality", "Edinburgh", "GB", "SCT", -3.2, 55.95, "admin1:GB.SCT"],
  ];
  const text = (value) => (value === null ? "NULL" : typeof value === "number" ? String(value) : `'${value}'`);
  const rows = places.map((row) => `(${row.map(text).join(",")})`).join(",");
  const names = places.map(([id, , name]) => `('${name.toLowerCase()}','${id}')`).join(",");
  await run("sqlite3", [
    file,
    [
      "CREATE TABLE places(id TEXT PRIMARY KEY NOT NULL,level TEXT NOT NULL,name TEXT NOT NULL,country_code TEXT NOT NULL,admin1_code TEXT,longitude REAL NOT NULL,latitude REAL NOT NULL,parent_id TEXT);",
      "CREATE TABLE place_names(normalized TEXT NOT NULL,place_id TEXT NOT NULL,PRIMARY KEY(normalized,place_id));",
      `INSERT INTO places VALUES ${rows};`,
      `INSERT INTO place_names VALUES ${names};`,
    ].join("\n"),
  ]);
}

describe("people", { timeout: 900_000 }, () => {
  let app;
  let page;

  before(async () => {
    const session = new AppSession();
    // This file starts once and does much; a busy machine may need longer for the first window.
    session.sessionTimeoutMs = 90_000;
    // The session's folder, removed when it stops, also holds the gazetteer.
    session.folder = await mkdtemp(path.join(tmpdir(), "brevanty-people-"));
    const gazetteer = path.join(session.folder, "places.sqlite");
    await writeGazetteer(gazetteer);
    app = await session.start({ env: { BREVANTY_TEST_GAZETTEER: gazetteer } });
    page = new Page(app);
    await page.find(".welcome-head");
    await page.click("button", "Create a tree");
    await page.typeInto("#tree-name", "Lindqvist family");
    await page.click(DIALOG_BUTTON, "Create tree");
    await page.findWithText(".tree-select", "Lindqvist family");
    await page.click(".nav-item", "People");
    await page.findWithText(".page-head h1", "People");
  });

  after(async () => {
    await app?.stop();
  });

  function step(name, body) {
    test(name, { timeout: TEST_MS }, async (context) => {
      try {
        await body(context);
      } catch (error) {
        await page.screenshot(`failed-people-${name.replace(/\W+/g, "-")}.png`).catch(() => undefined);
        throw error;
      }
    });
  }

  const profileName = async () => page.textOf(await page.find(".profile-head h2"));

  async function waitProfile(name) {
    await page.driver.wait(async () => (await profileName().catch(() => "")) === name, 20_000, `the profile does not show ${name}`);
    await page.waitGone(".profile > p.quiet");
  }

  async function selectByValue(css, value) {
    await page.driver.executeScript(
      `const select = document.querySelector(arguments[0]);
       const setter = Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, "value").set;
       setter.call(select, arguments[1]);
       select.dispatchEvent(new Event("change", { bubbles: true }));`,
      css,
      value,
    );
  }

  // The value of the option of a person select that shows the given name (followed by the
  // person's dates, when any are known).
  async function optionValue(css, name) {
    return page.driver.executeScript(
      `return [...document.querySelectorAll(arguments[0] + ' option')]
         .find((option) => option.text === arguments[1] || option.text.startsWith(arguments[1] + " · ")).value`,
      css,
      name,
    );
  }

  // Connects the profile's person, as parent, to the named child.
  async function connectChild(name) {
    await page.click(".profile-section-head button", "Connect person");
    await page.findWithText(".dialog-title", "Connect two people");
    await selectByValue("#relation-to", await optionValue("#relation-to", name));
    await page.click(DIALOG_BUTTON, "Add relationship");
    await page.findWithText(".toast", "Relationship added");
    await page.findWithText(".relation-line", `Parent of ${name}`);
  }

  // What the birth-country section of the profile shows once its chart has its answer.
  async function birthCountries(title) {
    let shown = null;
    await page.driver.wait(
      async () => {
        shown = await page.driver.executeScript(
          `const section = [...document.querySelectorAll(".profile-section")]
             .find((candidate) => candidate.querySelector("h3")?.textContent === arguments[0]);
           if (!section || section.querySelector(".descendant-country-loading")) return null;
           const message = section.querySelector(".descendant-country-message");
           if (message) return { message: message.innerText.trim() };
           const donut = section.querySelector(".country-donut-wrap svg");
           if (!donut) return null;
           return {
             label: donut.getAttribute("aria-label"),
             centre: section.querySelector(".country-donut-wrap > div").innerText.trim(),
             slices: [...donut.querySelectorAll(".country-donut-slice")].map((slice) =>
               [slice.getAttribute("stroke"), slice.getAttribute("stroke-dasharray"), slice.querySelector("title").textContent]),
             legend: [...section.querySelectorAll(".country-chart-legend li")].map((row) => row.innerText.trim()),
           };`,
          title,
        );
        return shown !== null;
      },
      STEP_MS,
      `the chart "${title}" does not show`,
    );
    return shown;
  }

  async function addPerson(name, birthDate, birthPlace, otherNames = "") {
    await page.click(".page-head button", "Add person");
    await page.findWithText(".dialog-title", "Add a person");
    await page.typeInto("#person-name", name);
    if (otherNames) await page.typeInto("#person-variants", otherNames);
    await page.typeInto('[aria-label="Fact 1 date"]', birthDate);
    await page.typeInto('[aria-label="Fact 1 place"]', birthPlace);
    await page.click(DIALOG_BUTTON, "Save person");
    await page.waitGone("[role=dialog]");
    await page.findWithText(".toast", "Person added");
    await waitProfile(name);
  }

  step("adds a person, who is selected with the typed facts", async () => {
    await addPerson("Greta Lindqvist", "12 Mar 1881", "Uppsala, Sweden", "Lindquist,  Lindkvist,,");
    assert.equal(await page.textOf(await page.find(".profile-variants")), "Also known as Lindkvist, Lindquist");
    assert.deepEqual(await page.texts(".timeline-item strong"), ["Birth · 12 Mar 1881 · in Uppsala, Sweden"]);
    assert.deepEqual(await page.texts(".timeline-item small"), ["User-entered · no citation"]);
    assert.equal(await page.textOf(await page.find(".index-count")), "1 PEOPLE");
  });

  step("adds a fact through the editor", async () => {
    await page.click(".profile-section-head button", "Add fact");
    await page.findWithText(".dialog-title", "Edit person");
    assert.equal(await (await page.find("#person-variants")).getAttribute("value"), "Lindkvist,Lindquist");
    await page.click(".form-divider button", "Add fact");
    await selectByValue('[aria-label="Fact 2 type"]', "occupation");
    await page.typeInto('[aria-label="Fact 2 detail"]', "Seamstress at the cathedral works");
    await page.typeInto('[aria-label="Fact 2 date"]', "1905");
    await page.click(DIALOG_BUTTON, "Save person");
    await page.findWithText(".toast", "Person updated");
    await page.findWithText(".timeline-item", "Occupation · 1905");
    await page.findWithText(".timeline-item p", "Seamstress at the cathedral works");
  });

  step("connects two people as parent and child", async () => {
    await addPerson("Anders Lindqvist", "1850", "Stockholm, Sweden");
    await page.click(".profile-section-head button", "Connect person");
    await page.findWithText(".dialog-title", "Connect two people");
    const to = await page.find("#relation-to");
    // textContent: the label is drawn in capitals by the stylesheet.
    assert.equal(
      await page.driver.executeScript(`return document.querySelector('label[for="relation-to"]').textContent.trim()`),
      "Second person (child)",
    );
    const greta = await optionValue("#relation-to", "Greta Lindqvist");
    await selectByValue("#relation-to", greta);
    assert.equal(await to.getAttribute("value"), greta);
    await page.click(DIALOG_BUTTON, "Add relationship");
    await page.findWithText(".toast", "Relationship added");
    await page.findWithText(".relation-line", "Parent of Greta Lindqvist");
    await page.click(".person-row", "Greta Lindqvist");
    await waitProfile("Greta Lindqvist");
    await page.findWithText(".relation-line", "Child of Anders Lindqvist");
  });

  step("the toast leaves the page beneath it within reach", async () => {
    // The toast lasts seven seconds; on a slow machine it may be gone before it is looked at, and
    // then another write brings it back.
    for (let attempt = 1; ; attempt += 1) {
      await page.click(".profile-head button", "Edit person");
      await page.findWithText(".dialog-title", "Edit person");
      await page.click(DIALOG_BUTTON, "Save person");
      await page.findWithText(".toast", "Person updated");
      // A point of the toast away from any button of its own: what takes a click there?
      const spot = await page.driver.executeScript(`
        const toast = document.querySelector(".toast");
        if (!toast) return null;
        const box = toast.getBoundingClientRect();
        const x = Math.round(box.left + 12);
        const y = Math.round(box.top + box.height / 2);
        return { x, y, takenByToast: toast.contains(document.elementFromPoint(x, y)) };`);
      let pointedAt = null;
      if (spot) {
        await page.driver.actions().move({ x: spot.x, y: spot.y }).perform();
        pointedAt = await page.driver.executeScript(`return document.querySelector(".toast")?.className ?? null`);
        await page.driver.actions().move({ x: 5, y: 5 }).perform();
      }
      if (pointedAt === null && attempt < 3) continue;
      assert.ok(spot, "the toast was gone before it could be looked at");
      assert.equal(spot.takenByToast, false, "the toast takes the click meant for the page beneath");
      assert.equal(pointedAt, "toast receding");
      return;
    }
  });

  step("attaches a file chosen in the open dialog", async () => {
    const file = path.join(app.folder, "baptism-letter.txt");
    await writeFile(file, "Baptised in the cathedral parish.\n");
    await page.queueDialogAnswer(file);
    await page.click(".profile-section-head button", "Attach file");
    await page.findWithText(".attachment-line", "baptism-letter.txt");
    await page.findWithText(".activity-row.done", "Media copied into this tree");
    // A cancelled dialog attaches nothing: once the dialog has taken its answer, no write starts.
    await page.dismissAll(".activity-dismiss");
    await page.waitGone(".activity-row");
    await page.queueDialogAnswer(null);
    await page.click(".profile-section-head button", "Attach file");
    await page.driver.wait(async () => (await readFile(app.dialogQueue, "utf8")) === "", STEP_MS, "the dialog takes no answer");
    assert.deepEqual(await page.texts(".activity-row"), []);
    assert.deepEqual(await page.texts(".attachment-line"), ["baptism-letter.txt"]);
  });

  step("a refused save shows the back end's words and keeps the draft", async () => {
    await page.click(".profile-head button", "Edit person");
    await page.findWithText(".dialog-title", "Edit person");
    // Meanwhile another window removes the facts the open editor still lists.
    const trees = await page.command("list_trees", {});
    const tree = trees.find((entry) => entry.name === "Lindqvist family");
    const people = await page.command("list_people", { treeId: tree.id, search: "Greta" });
    const greta = people[0];
    await page.command("save_person", {
      treeId: tree.id,
      input: { id: greta.id, name: greta.name, variants: greta.variants, notes: "", livingStatus: "unknown", sex: "", facts: [] },
    });
    await page.typeInto("#person-notes", "Checked against the parish book.");
    await page.click(DIALOG_BUTTON, "Save person");
    const banner = await page.find(".error-banner");
    await page.driver.wait(async () => (await page.textOf(banner)).includes("Fact does not belong to this person"), 20_000);
    await page.findWithText(".activity-row", "Fact does not belong to this person");
    await page.click(".activity-row button", "Reopen draft");
    await page.findWithText(".dialog-title", "Edit person");
    assert.equal(await (await page.find("#person-notes")).getAttribute("value"), "Checked against the parish book.");
    await page.driver.actions().sendKeys(Key.ESCAPE).perform();
    await page.waitGone("[role=dialog]");
    await page.click(".nav-item", "People");
  });

  step("draws the birth countries of ancestors and descendants as donuts", async () => {
    // Greta's father was born in Stockholm, his mother in Edinburgh; Greta's own birth fact was
    // removed in the step before, so she has no known birth place.
    await addPerson("Margit Lindqvist", "1824", "Edinburgh, Scotland");
    await connectChild("Anders Lindqvist");
    assert.deepEqual(await birthCountries("Ancestor birth countries"), { message: "No direct ancestors are linked to this person yet." });
    assert.deepEqual(await birthCountries("Descendant birth countries"), {
      label: "Birth countries for 2 direct descendants",
      centre: "1\nof 2\nmapped",
      slices: [
        ["#b45f3d", "0.5 0.5", "Sweden: 1 descendant (50%)"],
        ["#c8c8bb", "0.5 0.5", "Not mapped: 1 descendant (50%)"],
      ],
      legend: ["Sweden\n1 · 50%", "Not mapped\n1 · 50%"],
    });

    await page.click(".person-row", "Greta Lindqvist");
    await waitProfile("Greta Lindqvist");
    assert.deepEqual(await birthCountries("Descendant birth countries"), { message: "No direct descendants are linked to this person yet." });
    // The ancestors' chart names the nations of the United Kingdom; equal counts go by name.
    assert.deepEqual(await birthCountries("Ancestor birth countries"), {
      label: "Birth countries for 2 direct ancestors",
      centre: "2\nof 2\nmapped",
      slices: [
        ["#b45f3d", "0.5 0.5", "Scotland: 1 ancestor (50%)"],
        ["#b78b39", "0.5 0.5", "Sweden: 1 ancestor (50%)"],
      ],
      legend: ["Scotland\n1 · 50%", "Sweden\n1 · 50%"],
    });
  });

  // The view as the user sees it, in the theme the user picks with the top bar's toggle.
  async function inBothThemes(take) {
    for (const theme of ["light", "dark"]) {
      if ((await page.driver.executeScript("return document.documentElement.dataset.theme ?? 'light'")) !== theme) {
        await page.click(".theme-toggle");
        await page.driver.wait(async () => (await page.driver.executeScript("return document.documentElement.dataset.theme")) === theme, STEP_MS);
      }
      await take(theme);
    }
    await page.click(".theme-toggle");
  }

  async function shot(name) {
    // Two frames, so the picture shows the theme's colours and not the frame before.
    await page.app.inPage(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const file = await page.screenshot(name);
    if (SHOTS) {
      await mkdir(SHOTS, { recursive: true });
      await copyFile(file, path.join(SHOTS, name));
    }
  }

  step("pictures of the view, the editor and the donut in both themes", async () => {
    // The pictures show the view itself, without the messages of the steps before.
    await page.dismissAll('[aria-label="Dismiss error"]');
    await page.dismissAll(".activity-dismiss");
    await page.waitGone(".toast");
    await page.click(".person-row", "Anders Lindqvist");
    await waitProfile("Anders Lindqvist");
    await birthCountries("Descendant birth countries");
    await birthCountries("Ancestor birth countries");
    await inBothThemes(async (theme) => {
      // The toggle's click scrolls the page to bring the toggle into view.
      await page.driver.executeScript("window.scrollTo(0, 0)");
      await shot(`people-${theme}.png`);
      await page.click(".profile-head button", "Edit person");
      await page.findWithText(".dialog-title", "Edit person");
      await shot(`people-editor-${theme}.png`);
      await page.driver.actions().sendKeys(Key.ESCAPE).perform();
      await page.waitGone("[role=dialog]");
    });
    await page.click(".person-row", "Greta Lindqvist");
    await waitProfile("Greta Lindqvist");
    await birthCountries("Ancestor birth countries");
    await inBothThemes(async (theme) => {
      await page.driver.executeScript(`
        const heads = [...document.querySelectorAll(".profile-section h3")];
        heads.find((head) => head.textContent === "Ancestor birth countries").scrollIntoView({ block: "center" });`);
      await shot(`donut-${theme}.png`);
    });
    await page.driver.executeScript("window.scrollTo(0, 0)");
  });
});
