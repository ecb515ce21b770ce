// The Review and Cleanup views in the real window, on an imported tree with planted findings:
// a death before birth, a duplicate pair, a mother five years older than her daughter, a person
// nobody is linked to, a separate branch and an unknown person to delete.

import assert from "node:assert/strict";
import { copyFile, mkdir, mkdtemp, writeFile } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { By, Key } from "selenium-webdriver";
import { AppSession } from "./harness.mjs";
import { Page } from "./pageDriver.mjs";

const TEST_MS = 120_000;
const DIALOG_BUTTON = "[role=dialog] button";
const SHOTS = process.env.BREVANTY_SHOTS_DIR;

const FINDINGS_GEDCOM = `0 HEAD
1 CHAR UTF-8
1 GEDC
2 VERS 5.5.1
0 @I1@ INDI
1 NAME John /Marlow/
1 SEX M
1 BIRT
2 DATE 1900
1 DEAT
2 DATE 1850
1 FAMS @F1@
0 @I2@ INDI
1 NAME Ruth /Marlow/
1 SEX F
1 FAMS @F1@
0 @I3@ INDI
1 NAME Ada /Marlow/
1 SEX F
1 BIRT
2 DATE 1925
1 FAMC @F1@
1 FAMS @F3@
0 @I4@ INDI
1 NAME Ada /Marlow/
1 SEX F
1 BIRT
2 DATE 1926
1 NOTE Baptised at St Mary&apos;s
0 @I8@ INDI
1 NAME Eva /Berg/
1 SEX F
1 BIRT
2 DATE 1930
1 FAMC @F3@
0 @I5@ INDI
1 NAME Tom /Hale/
1 SEX M
1 FAMS @F2@
0 @I6@ INDI
1 NAME Mary /Hale/
1 SEX F
1 FAMS @F2@
0 @I7@ INDI
1 NAME ?
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 CHIL @I3@
0 @F2@ FAM
1 HUSB @I5@
1 WIFE @I6@
0 @F3@ FAM
1 WIFE @I3@
1 CHIL @I8@
0 TRLR
`;

describe("review and cleanup", { timeout: 900_000 }, () => {
  let app;
  let page;

  before(async () => {
    app = await new AppSession().start();
    page = new Page(app);
    await page.find(".welcome-head");
    const folder = await mkdtemp(path.join(os.tmpdir(), "brevanty-review-"));
    const file = path.join(folder, "planted-findings.ged");
    await writeFile(file, FINDINGS_GEDCOM);
    await page.queueDialogAnswer(file);
    await page.click("button", "Import GEDCOM");
    await page.findWithText(".import-stats", "8");
    await page.typeInto("#import-name", "Planted findings");
    await page.click(DIALOG_BUTTON, "Import as new tree");
    await page.click(".activity-row.done button", "Open tree");
    await page.findWithText(".tree-select", "Planted findings");
    await page.waitGone(".tree-loading");
    // The page's confirmation boxes answer yes; each test that needs a no sets it itself.
    await app.driver.executeScript("window.confirm = () => true");
  });

  after(async () => {
    await app?.stop();
  });

  function step(name, body) {
    test(name, { timeout: TEST_MS }, async () => {
      try {
        // Rows of earlier steps would answer for this step's waits.
        await page.dismissAll(".activity-row.done .activity-dismiss");
        await body();
      } catch (error) {
        await page.screenshot(`failed-${name.replace(/\W+/g, "-")}.png`).catch(() => undefined);
        throw error;
      }
    });
  }

  async function show(view) {
    await page.click(".nav-item", view);
  }

  async function selectIssue(text) {
    await page.click(".issue-row", text);
    await page.findWithText(".issue-row.selected", text);
  }

  async function waitDone(label) {
    await page.findWithText(".activity-row.done", label);
  }

  // Both themes of the window as it stands, kept beside the other pictures and, when asked,
  // in the shots folder.
  async function shoot(name) {
    for (const theme of ["light", "dark"]) {
      await app.driver.executeScript(`document.documentElement.setAttribute("data-theme", "${theme}")`);
      await page.driver.sleep(300);
      const file = await page.screenshot(`${name}-${theme}.png`);
      if (SHOTS) {
        await mkdir(SHOTS, { recursive: true });
        await copyFile(file, path.join(SHOTS, `${name}-${theme}.png`));
      }
    }
    await app.driver.executeScript(`document.documentElement.setAttribute("data-theme", "light")`);
  }

  step("applies the chronology fix and undoes it from the toast", async () => {
    await show("Review");
    await selectIssue("John Marlow: death before birth");
    const detail = await page.find(".issue-detail");
    assert.match(await page.textOf(detail), /Why this was flagged/);
    // The fact's label appears once the full records have arrived.
    await page.findWithText(".diff-remove", "Remove: Death · 1850");
    await shoot("review");
    await page.click(".issue-actions button", "Apply edited fix");
    await page.findWithText(".toast", "Review change applied");
    await page.click(".toast button", "Undo");
    await waitDone("Suggestion undone");
    // The death fact is back, so the finding is listed again.
    await page.findWithText(".issue-row", "John Marlow: death before birth");
  });

  step("merges the duplicate pair through the editor and undoes the merge", async () => {
    await selectIssue(": Ada Marlow");
    const birthRow = await page.findWithText(".comparison-row.conflict", "Birth");
    const merge = await page.findWithText(".issue-actions button", "Preview & merge");
    assert.equal(await merge.isEnabled(), false, "a conflicting birth must be decided first");
    assert.match(await page.textOf(birthRow), /Birth · 1925[\s\S]*Birth · 1926/);
    await page.findWithText(".comparison-row.only-right", "Research notes");
    await page.click('[aria-label="Resolve Birth"] button', "Use left");
    await page.findWithText('[aria-label="Resolve Birth"] button.selected', "Use left");
    await page.driver.wait(() => merge.isEnabled(), 10_000, "the plan stays invalid");
    await page.find(".duplicate-comparison").then((element) => app.driver.executeScript("arguments[0].scrollIntoView()", element));
    await shoot("merge-editor");
    await page.click(".issue-actions button", "Preview & merge");
    await page.findWithText(".toast", "Review change applied");
    await page.click(".toast button", "Undo");
    await page.findWithText(".activity-row.done", "Suggestion undone");
    await page.findWithText(".issue-row", ": Ada Marlow");
  });

  const PARENT_AGE = "Check Ada Marlow and Eva Berg";

  async function plantedTree() {
    const trees = await page.command("list_trees", {});
    return trees.find((tree) => tree.name === "Planted findings").id;
  }

  async function selectedText(css) {
    return page.driver.executeScript("return document.querySelector(arguments[0]).selectedOptions[0]?.text ?? ''", css);
  }

  async function dialogTitle(text) {
    await page.findWithText("[role=dialog] .dialog-title", text);
  }

  // After a reload the view is drawn anew: the selected row and the detail show this issue.
  async function detailShows(title) {
    await page.findWithText(".issue-row.selected", title);
    await page.driver.wait(
      async () => (await page.texts(".issue-detail h2"))[0] === title,
      20_000,
      `the detail does not show ${title}`,
    );
  }

  step("an editor opened from Review saves over the view and comes back to the same issue", async () => {
    const rows = await page.texts(".issue-row strong");
    assert.ok(rows.indexOf(PARENT_AGE) > 0, `${PARENT_AGE} must not be the issue a reload selects anyway: ${rows}`);
    await selectIssue(PARENT_AGE);
    await page.click(".issue-actions button", "Edit person");
    await dialogTitle("Edit person");
    assert.equal(await page.driver.executeScript("return document.querySelector('#person-name').value"), "Ada Marlow");
    // The dialog stands over the Review view, not the People view.
    await page.find(".content .review-view");
    await page.typeInto("#person-notes", "Checked against the parish book");
    await page.click(DIALOG_BUTTON, "Save person");
    await waitDone("Person updated");
    await page.waitGone("[role=dialog]");
    await page.find(".content .review-view");
    await detailShows(PARENT_AGE);
  });

  step("Change relationship corrects the link the issue is about", async () => {
    // The import records a family's child with no pedigree as a parent link of unknown type.
    await page.findWithText(".evidence-line", "Recorded relationship: Parent, type unknown");
    await page.click(".issue-actions button", "Change relationship");
    await dialogTitle("Correct relationship");
    await page.find(".content .review-view");
    assert.equal(await selectedText("#relation-from"), "Ada Marlow · 1925");
    assert.equal(await selectedText("#relation-to"), "Eva Berg · 1930");
    assert.equal(await selectedText("#relation-kind"), "Parent, type unknown");
    await page.click("#relation-kind option[value='adoptive_parent']");
    await page.click(DIALOG_BUTTON, "Save relationship");
    await waitDone("Relationship updated");
    await detailShows(PARENT_AGE);
    await page.findWithText(".evidence-line", "Recorded relationship: Adoptive parent");
    const core = await page.command("load_tree_core", { treeId: await plantedTree() });
    const names = new Map(core.people.map((person) => [person.id, person.name]));
    const links = core.relationships.filter((link) => names.get(link.toId) === "Eva Berg");
    assert.deepEqual(
      links.map((link) => [names.get(link.fromId), link.kind]),
      [["Ada Marlow", "adoptive_parent"]],
    );
  });

  step("after Mark reviewed the queue moves on to the next row", async () => {
    const rows = await page.texts(".issue-row strong");
    const at = rows.indexOf(PARENT_AGE);
    const next = rows[at + 1] ?? rows[at - 1];
    await page.click(".issue-actions button", "Mark reviewed");
    await waitDone("Review item marked reviewed");
    await detailShows(next);
    // The issue shown is open, so its actions are there.
    await page.findWithText(".issue-actions button", "Dismiss");
    assert.ok(!(await page.texts(".issue-row strong")).includes(PARENT_AGE));
  });

  step("dismisses a finding", async () => {
    await selectIssue("? is not connected");
    await page.click(".issue-actions button", "Dismiss");
    await waitDone("Issue dismissed");
    await page.driver.wait(
      async () => !(await page.texts(".issue-row")).some((text) => text.includes("? is not connected")),
      20_000,
      "the dismissed finding stays in the open queue",
    );
    await page.click(".subtle-check input");
    // The row line is shown capitalised.
    await page.findWithText(".issue-row", "? is not connected");
    await page.click(".subtle-check input");
  });

  step("keeps a separate branch apart", async () => {
    await show("Cleanup");
    const card = await page.findWithText(".branch-card", "2 people in this branch");
    assert.match(await page.textOf(card), /Mary Hale · Tom Hale/);
    await shoot("cleanup");
    await card.findElement(By.xpath(".//button[contains(., 'Keep separate')]")).click();
    await waitDone("Separate branch kept");
    await page.click(".intentional-branches > button", "Show 1 intentional separate branch");
    await page.findWithText(".intentional-branches div", "2 people · Mary Hale · Tom Hale");
  });

  step("deletes a record after its preview", async () => {
    await page.click('[aria-label="Select ?"]');
    await page.findWithText(".cleanup-bulk", "1 selected");
    await page.click(".cleanup-bulk button", "Preview deletion");
    const preview = await page.find(".cleanup-preview");
    assert.match(await page.textOf(preview), /\? · 0 relationships · 0 facts · 0 attachments/);
    await page.click(".cleanup-preview button", "Delete after review");
    await waitDone("Selected records deleted");
    await page.driver.wait(
      async () => !(await page.texts(".cleanup-row h2")).includes("?"),
      20_000,
      "the deleted person is still listed",
    );
    const trees = await page.command("list_trees", {});
    assert.equal(trees.find((tree) => tree.name === "Planted findings").peopleCount, 7);
  });

  async function cleanupAction(name, action) {
    const row = await page.findWithText(".cleanup-row", name);
    await row.findElement(By.xpath(`.//div[@class='cleanup-actions']/button[contains(., '${action}')]`)).click();
  }

  step("Cleanup's Edit and Connect open their dialogs over the Cleanup view", async () => {
    await cleanupAction("Ruth Marlow", "Edit");
    await dialogTitle("Edit person");
    await page.find(".content .cleanup-view");
    await app.driver.actions().sendKeys(Key.ESCAPE).perform();
    await page.waitGone("[role=dialog]");

    await cleanupAction("Ruth Marlow", "Connect");
    await dialogTitle("Connect two people");
    await page.find(".content .cleanup-view");
    assert.equal(await selectedText("#relation-from"), "Ruth Marlow");
    assert.equal(await selectedText("#relation-kind"), "Biological parent");
    // The second person is found by typing, as on a large tree.
    await page.typeInto("[aria-label='Find the second person']", "tom h");
    await page.driver.wait(async () => (await selectedText("#relation-to")) === "Tom Hale", 10_000, "Tom Hale is not chosen");
    await page.click("#relation-kind option[value='spouse']");
    await page.click(DIALOG_BUTTON, "Add relationship");
    await waitDone("Relationship added");
    await page.find(".content .cleanup-view");
    const core = await page.command("load_tree_core", { treeId: await plantedTree() });
    const names = new Map(core.people.map((person) => [person.id, person.name]));
    assert.ok(
      core.relationships.some(
        (link) => link.kind === "spouse" && names.get(link.fromId) === "Ruth Marlow" && names.get(link.toId) === "Tom Hale",
      ),
    );
  });

  step("Find duplicates shows the People view searched for that name, the person selected", async () => {
    await show("People");
    await page.typeInto("[aria-label='Search names and variants']", "Eva");
    await page.findWithText(".index-count", "1 PEOPLE");
    await show("Cleanup");
    await cleanupAction("Mary Hale", "Find duplicates");
    await page.findWithText(".person-row.selected", "Mary Hale");
    assert.equal(
      await page.driver.executeScript("return document.querySelector(\"[aria-label='Search names and variants']\").value"),
      "Mary Hale",
    );
    await page.findWithText(".profile-head h2", "Mary Hale");
  });
});
