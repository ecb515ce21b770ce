// Pictures of the views for a look by eye, not a test: a generated tree of 2,157 people opened in
// the real window, each of People, Cleanup, Review, Research and Settings (and the dialogs that
// open over them) at 1360 x 900 and 900 x 640, in both themes. The research services answer from
// a closed port, as on a machine without a network. Prints the folder the pictures went to.
// Run with: cd ui && xvfb-run -a -s "-screen 0 1920x1080x24" node e2e/viewShots.mjs

import { execFile } from "node:child_process";
import { mkdir, mkdtemp, writeFile } from "node:fs/promises";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import path from "node:path";
import { By, Key } from "selenium-webdriver";
import { AppSession, importGeneratedTree } from "./harness.mjs";
import { Page, repoRoot } from "./pageDriver.mjs";
import { promisify } from "node:util";

const execFileAsync = promisify(execFile);
const invokeBinary = path.join(repoRoot, "build/bin/brevanty-invoke");

const PEOPLE = 2157;
const SIZES = [
  [1360, 900],
  [900, 640],
];
const folder = path.join(repoRoot, "build/screenshots/views");

// A loopback address nobody listens on: every research request is refused at once.
function closedPort() {
  return new Promise((resolve) => {
    const server = createServer();
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(`http://127.0.0.1:${port}`));
    });
  });
}

const app = new AppSession();
app.folder = await mkdtemp(path.join(tmpdir(), "brevanty-shots-"));
const gazetteer = path.join(app.folder, "empty-gazetteer.sqlite");
try {
  const dataHome = await importGeneratedTree(app.folder, PEOPLE, 11);
  // A generated tree is tidy; the records a real one has for Cleanup are added by hand.
  const dataDir = path.join(dataHome, "io.ardenvale.brevanty");
  const invoke = async (command, args) => {
    const { stdout } = await execFileAsync(invokeBinary, ["--data-dir", dataDir, "--gazetteer", gazetteer, command, JSON.stringify(args)]);
    return JSON.parse(stdout);
  };
  const [tree] = await invoke("list_trees", {});
  for (const [name, facts] of [["?", []], ["Odo", []], ["Lena Vik", [{ kind: "birth", dateText: "1881", place: "Talvik", detail: "" }]]]) {
    await invoke("save_person", { treeId: tree.id, input: { name, variants: [], notes: "", livingStatus: "unknown", sex: "", facts } });
  }
  await app.start({ env: { BREVANTY_TEST_RESEARCH_URL: await closedPort() } });
  const page = new Page(app);
  const driver = app.driver;
  await mkdir(folder, { recursive: true });
  await writeFile(path.join(app.folder, "dialog-queue"), "");
  await page.click(".tree-list-item", "Big tree");
  await page.waitGone(".tree-loading");

  const shoot = async (name) => {
    console.log(name);
    for (const theme of ["light", "dark"]) {
      const current = await driver.executeScript("return document.documentElement.dataset.theme");
      // Clicked from the page, as an open dialog's overlay covers the toggle.
      if (current !== theme) await driver.executeScript("document.querySelector('.theme-toggle').click()");
      await driver.sleep(400);
      const picture = await driver.takeScreenshot();
      await writeFile(path.join(folder, `${name}-${theme}.png`), picture, "base64");
    }
  };
  const closeDialog = async () => {
    await driver.actions().sendKeys(Key.ESCAPE).perform();
    await page.waitGone("[role=dialog]");
  };

  for (const [width, height] of SIZES) {
    await driver.manage().window().setRect({ width, height });
    const size = `${width}x${height}`;

    await page.click(".nav-item", "People");
    await page.find(".profile-section");
    await shoot(`people-${size}`);

    await page.click(".nav-item", "Cleanup");
    await page.find(".cleanup-controls");
    await shoot(`cleanup-${size}`);
    await page.click(".cleanup-controls button", "No relationships");
    await shoot(`cleanup-filtered-${size}`);
    await page.click(".cleanup-controls button", "All suggestions");
    if ((await driver.findElements(By.css(".cleanup-actions"))).length > 0) {
      await page.click(".cleanup-actions button", "Connect");
      await page.find("[role=dialog] #relation-to");
      await shoot(`connect-dialog-${size}`);
      await closeDialog();
    }

    await page.click(".nav-item", "Review");
    await page.find(".issue-detail h2, .empty-block h2");
    await shoot(`review-${size}`);
    const duplicate = await driver.executeScript(
      "return [...document.querySelectorAll('.issue-row')].findIndex((row) => /duplicate/i.test(row.innerText))",
    );
    if (duplicate >= 0) {
      await driver.executeScript("document.querySelectorAll('.issue-row')[arguments[0]].click()", duplicate);
      await page.find(".duplicate-comparison");
      await driver.executeScript("document.querySelector('.issue-actions')?.scrollIntoView({ block: 'end' })");
      await shoot(`review-merge-${size}`);
    }

    await page.click(".nav-item", "Research");
    await page.typeInto("#research-name", "Anna Berg");
    await page.click(".research-form button[type=submit]");
    await page.find(".results-head");
    await shoot(`research-${size}`);

    await page.click(".nav-item", "Settings");
    await page.find(".settings-section");
    await shoot(`settings-${size}`);
  }
  console.log(`pictures in ${folder}`);
} catch (error) {
  await new Page(app).screenshot("view-shots-failed.png").catch(() => undefined);
  throw error;
} finally {
  await app.stop();
}
