// The tree list and the whole-tree flows in the real window: create, rename, delete, import a
// GEDCOM, back up and restore, and a failing command's message in the error banner.

import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { writeFile } from "node:fs/promises";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { AppSession } from "./harness.mjs";
import { dataRoot, Page } from "./pageDriver.mjs";

const TEST_MS = 120_000;
const DIALOG_BUTTON = "[role=dialog] button";
const SAMPLE = path.join(dataRoot, "gedcom/gramps-sample.ged");

describe("trees", { timeout: 600_000 }, () => {
  let app;
  let page;

  before(async () => {
    app = await new AppSession().start();
    page = new Page(app);
    // Start-up calls answer before the tests look at the banner.
    await page.find(".welcome-head");
  });

  after(async () => {
    await app?.stop();
  });

  // A failed step leaves a picture of the window beside the others.
  function step(name, body) {
    test(name, { timeout: TEST_MS }, async () => {
      try {
        await page.backToTreeList();
        await body();
      } catch (error) {
        await page.screenshot(`failed-${name.replace(/\W+/g, "-")}.png`).catch(() => undefined);
        throw error;
      }
    });
  }

  async function createTree(name) {
    await page.click("button", "Create a tree");
    await page.typeInto("#tree-name", name);
    await page.click(DIALOG_BUTTON, "Create tree");
    // A new tree opens at once in the Tree view.
    await page.findWithText(".tree-select", name);
    await page.click(".sidebar-link");
    return page.treeRow(name);
  }

  step("creates, renames and deletes a tree", async () => {
    await createTree("Corriden family");
    await page.findWithText(".activity-row.done", "Tree created");
    const row = await page.treeRow("Corriden family");
    assert.match(await page.textOf(row), /0 people · Started /);

    await page.click('[aria-label="Rename Corriden family"]');
    const input = await page.find("#rename-tree");
    assert.equal(await input.getAttribute("value"), "Corriden family");
    await page.typeInto("#rename-tree", "  Corriden line ");
    await page.click(DIALOG_BUTTON, "Rename");
    await page.treeRow("Corriden line");
    await page.findWithText(".activity-row", "Tree renamed");

    // Cancel in either dialog leaves the trees as they were, whatever was typed.
    await page.click('[aria-label="Rename Corriden line"]');
    await page.typeInto("#rename-tree", "Cancelled name");
    await page.click(DIALOG_BUTTON, "Cancel");
    await page.waitGone("[role=dialog]");
    await page.click("button", "Create a tree");
    await page.typeInto("#tree-name", "Cancelled tree");
    await page.click(DIALOG_BUTTON, "Cancel");
    await page.waitGone("[role=dialog]");
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const rows = await page.texts(".tree-list-row");
    assert.ok(rows.some((text) => text.includes("Corriden line")), rows.join(" | "));
    assert.ok(!rows.some((text) => /Cancelled (name|tree)/.test(text)), rows.join(" | "));
    assert.equal((await page.texts(".activity-row")).filter((text) => text.includes("Tree renamed")).length, 1);

    await page.click('[aria-label="Delete Corriden line"]');
    await page.findWithText(".dialog-title", "Delete Corriden line?");
    await page.click(DIALOG_BUTTON, "Delete tree");
    await page.findWithText(".activity-row.done", "Tree deleted");
    await page.driver.wait(
      async () => !(await page.texts(".tree-list-row")).some((text) => text.includes("Corriden line")),
      20_000,
      "the deleted tree stays in the list",
    );
  });

  // Chooses the sample in the import dialog and waits for its preview.
  async function chooseSample() {
    await page.queueDialogAnswer(SAMPLE);
    await page.click("button", "Import GEDCOM");
    const stats = await page.find(".import-stats");
    await page.driver.wait(async () => (await page.textOf(stats)).includes("42"), 20_000);
    return stats;
  }

  step("previews a GEDCOM with its counts and proposes the file's name", async () => {
    const stats = await chooseSample();
    assert.match((await page.textOf(stats)).replace(/\s+/g, " "), /^42 people \d+ links \d+ sources$/);
    // The dialog answers with the session's copy of the sample.
    assert.equal(await page.textOf(await page.find(".file-path")), path.join(app.folder, "dialog-files/gramps-sample.ged"));
    assert.equal(await (await page.find("#import-name")).getAttribute("value"), "gramps-sample");
    const importButton = await page.findWithText(DIALOG_BUTTON, "Import as new tree");
    assert.equal(await importButton.isEnabled(), true);
    await page.typeInto("#import-name", "   ");
    assert.equal(await importButton.isEnabled(), false);
    await page.click(DIALOG_BUTTON, "Cancel");
  });

  step("imports a GEDCOM with a progress row, then lists the tree with 42 people", async () => {
    // The import is quick: record every line the import row shows while it runs.
    await app.driver.executeScript(`
      window.__importLines = [];
      new MutationObserver(() => {
        for (const row of document.querySelectorAll(".activity-list .activity-row")) {
          const line = row.className + " | " + row.innerText.replace(/\\s+/g, " ").trim();
          if (window.__importLines.at(-1) !== line) window.__importLines.push(line);
        }
      }).observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
    `);
    await chooseSample();
    await page.typeInto("#import-name", "Gramps sample");
    await page.click(DIALOG_BUTTON, "Import as new tree");

    const done = await page.findWithText(".activity-row.done", "Gramps sample imported");
    assert.match(await page.textOf(done), /Your new tree is ready\./);
    const lines = await app.driver.executeScript("return window.__importLines");
    assert.ok(
      lines.some((line) => line.startsWith("activity-row running | ") && /Reading GEDCOM|Importing people|Connecting families|Finishing import/.test(line)),
      `no progress row among ${JSON.stringify(lines)}`,
    );
    const row = await page.treeRow("Gramps sample");
    assert.match(await page.textOf(row), /42 people · Started /);

    await page.click(".activity-row.done button", "Open tree");
    await page.findWithText(".tree-select", "Gramps sample");
    await page.waitGone(".tree-loading");
    await page.click(".sidebar-link");
  });

  step("backs a tree up and restores it as a separate tree", async () => {
    await createTree("Hartley Line");
    await page.click(".tree-list-item", "Hartley Line");
    await page.waitGone(".tree-loading");
    await page.click("#settings");
    const archive = path.join(app.folder, "hartley.brevanty.zip");
    await page.queueDialogAnswer(archive);
    await page.click("button", "Create backup");
    await page.findWithText(".activity-row.done", "Backup created");
    assert.ok(existsSync(archive), "no backup file was written");

    await page.queueDialogAnswer(archive);
    await page.click("button", "Restore backup");
    await page.findWithText(".activity-row", "Backup restored as a separate tree");
    await page.findWithText(".tree-select", "Hartley Line (restored)");
    await page.waitGone(".tree-loading");
    await page.click(".sidebar-link");
    const names = await page.texts(".tree-list-item strong");
    assert.ok(names.includes("Hartley Line"), `${names}`);
    assert.ok(names.includes("Hartley Line (restored)"), `${names}`);
  });

  step("shows a file the reader refuses in the dialog and keeps its import disabled", async () => {
    const notGedcom = path.join(app.folder, "notes.ged");
    await writeFile(notGedcom, "these are not records\n");
    await page.dismissAll('[aria-label="Dismiss error"]');
    await page.queueDialogAnswer(notGedcom);
    await page.click("button", "Import GEDCOM");
    // In the dialog, where the user looks, not behind its overlay.
    await page.findWithText("[role=dialog] .error-banner", "Not a complete GEDCOM: HEAD or TRLR is missing");
    assert.deepEqual(await page.texts(".error-banner"), ["Not a complete GEDCOM: HEAD or TRLR is missing"]);
    assert.equal(await page.textOf(await page.find(".file-path")), notGedcom);
    assert.deepEqual(await page.texts(".import-stats"), []);
    const importButton = await page.findWithText(DIALOG_BUTTON, "Import as new tree");
    assert.equal(await importButton.isEnabled(), false);
    await page.click(DIALOG_BUTTON, "Cancel");
    await page.waitGone("[role=dialog]");
    assert.deepEqual(await page.texts(".main-area .error-banner"), ["Not a complete GEDCOM: HEAD or TRLR is missing"]);
    // The message does not follow the user into the next tree they open.
    await page.click(".tree-list-item", "Hartley Line");
    await page.waitGone(".tree-loading");
    assert.deepEqual(await page.texts(".error-banner"), []);
    await page.click(".sidebar-link");
    await page.find(".welcome-head");
  });

  step("shows a failing command's message in the error banner and its row", async () => {
    // A tree removed behind the page's back: renaming it fails with the back end's message.
    await createTree("Vanishing");
    const [gone] = (await page.command("list_trees", {})).filter((tree) => tree.name === "Vanishing");
    await page.command("delete_tree", { treeId: gone.id });
    await page.click('[aria-label="Rename Vanishing"]');
    await page.typeInto("#rename-tree", "Still here");
    await page.click(DIALOG_BUTTON, "Rename");
    await page.findWithText(".activity-row.error", "Tree renamed failed");
    await page.findWithText(".error-banner", "Tree not found");
    assert.deepEqual(await page.texts(".error-banner"), ["Tree not found"]);
    await page.click('[aria-label="Dismiss error"]');
    await page.waitGone(".error-banner");
  });

  step("draws the tree list in the light and the dark theme", async () => {
    const names = await page.texts(".tree-list-item strong");
    for (const name of ["Corriden family", "Hartley Line"]) if (!names.includes(name)) await createTree(name);
    await page.find(".tree-list");
    await page.dismissAll(".activity-row.error .activity-dismiss");
    await page.waitGone(".activity-row");
    await page.dismissAll('[aria-label="Dismiss error"]');
    await page.driver.wait(async () => (await page.texts(".toast")).length === 0, 20_000);
    const root = async () => app.driver.executeScript("return document.documentElement.getAttribute('data-theme')");
    // The default button follows the theme tokens: background and text.
    const createButton = async () =>
      app.driver.executeScript(`
        const button = [...document.querySelectorAll(".welcome-head button")].find((b) => b.textContent.includes("Create a tree"));
        const style = getComputedStyle(button);
        return [style.backgroundColor, style.color];`);
    assert.equal(await root(), "light");
    assert.deepEqual(await createButton(), ["rgb(48, 90, 72)", "rgb(248, 246, 241)"]);
    await page.screenshot("tree-list-light.png");

    await page.click(".theme-toggle");
    assert.equal(await root(), "dark");
    // Buttons ease their colours over a short moment.
    await new Promise((resolve) => setTimeout(resolve, 500));
    const rowColour = await app.driver.executeScript(
      "return getComputedStyle(document.querySelector('.tree-list-item')).backgroundColor",
    );
    assert.equal(rowColour, "rgb(32, 43, 37)");
    assert.deepEqual(await createButton(), ["rgb(169, 192, 160)", "rgb(30, 32, 36)"]);
    await page.screenshot("tree-list-dark.png");
    await page.click(".theme-toggle");
  });
});
