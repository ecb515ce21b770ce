// The Tree view in the real window on an imported GEDCOM: the chart opens on the tree, clicks move
// the focus, the Home person is chosen in Settings, anchors the chart, survives a restart of the
// program (which reopens the last tree straight into the Tree view) and is cleared again.

import assert from "node:assert/strict";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { AppSession } from "./harness.mjs";
import { dataRoot, Page, STEP_MS } from "./pageDriver.mjs";

const TEST_MS = 180_000;
const DIALOG_BUTTON = "[role=dialog] button";
const SAMPLE = path.join(dataRoot, "gedcom/gramps-sample.ged");

describe("tree view", { timeout: 900_000 }, () => {
  let app;
  let page;

  async function start(session) {
    app = await session.start();
    page = new Page(app);
    await page.withoutChartEasing();
  }

  before(async () => {
    await start(new AppSession());
  });

  after(async () => {
    await app?.stop();
  });

  function step(name, body) {
    test(name, { timeout: TEST_MS }, async () => {
      try {
        await body();
      } catch (error) {
        await page.screenshot(`failed-tree-${name.replace(/\W+/g, "-")}.png`).catch(() => undefined);
        throw error;
      }
    });
  }

  const focusedId = () =>
    app.driver.executeScript("return document.querySelector('.tree-node.focused')?.getAttribute('data-person-id') ?? null");

  // The chart centres its focus a frame after each change of focus or scale: until then the
  // cards still stand where the last layout put them.
  const focusCentred = () =>
    app.driver.executeScript(`
      const card = document.querySelector(".tree-node.focused");
      const viewport = document.querySelector(".tree-viewport");
      if (!card || !viewport) return false;
      const c = card.getBoundingClientRect();
      const v = viewport.getBoundingClientRect();
      return Math.abs(c.left + c.width / 2 - (v.left + v.width / 2)) < 2 && Math.abs(c.top + c.height / 2 - (v.top + v.height / 2)) < 2;`);

  async function waitCentred() {
    await page.driver.wait(focusCentred, STEP_MS, "the chart does not centre its focus");
  }

  // Waits until the chart has moved its focus (and with it the stage) to the given person.
  async function waitFocused(id) {
    await page.driver.wait(async () => (await focusedId()) === id, STEP_MS, `the focus stays off ${id}`);
    await waitCentred();
  }

  // A card of another person whose focus button shows inside the chart, and its id: one not
  // among those given when there is one. The chart is scrolled wholly into the window first.
  async function shownOtherCard(skip = []) {
    const card = await app.driver.executeScript(`
      const viewport = document.querySelector(".tree-viewport");
      viewport.scrollIntoView({ block: "end" });
      const box = viewport.getBoundingClientRect();
      const inside = (r) => r.top >= Math.max(box.top, 0) && r.bottom <= Math.min(box.bottom, window.innerHeight) && r.left >= box.left && r.right <= box.right;
      const shown = [...document.querySelectorAll(".tree-node:not(.focused)")].filter((node) => {
        const button = node.querySelector(".tree-node-focus");
        return button && inside(button.getBoundingClientRect());
      });
      return shown.find((node) => !arguments[0].includes(node.dataset.personId)) ?? shown[0] ?? null;`, skip);
    assert.ok(card, "no other person shown in the chart");
    return { button: await card.findElement({ css: ".tree-node-focus" }), id: await card.getAttribute("data-person-id") };
  }

  async function goTo(view) {
    await page.click(`#${view}`);
  }

  // Settings drawn with all it loads (its change history comes when the view opens, the service
  // statuses and the source list at start): the Home person panel below them has stopped moving
  // before a click aims at it. A click on a panel still moving lands on whatever took its place.
  async function showSettings() {
    await goTo("settings");
    await page.find(".history-row");
    await page.find(".provider-row");
    await page.find(".analytics-choice");
    await page.driver.wait(
      async () => !(await page.texts(".service-status")).some((text) => text.startsWith("Checking")),
      STEP_MS,
      "the local AI status stays unchecked",
    );
  }

  step("imports the sample and opens it straight into the Tree view", async () => {
    await page.find(".welcome-head");
    await page.queueDialogAnswer(SAMPLE);
    await page.click("button", "Import GEDCOM");
    await page.find(".import-stats");
    await page.typeInto("#import-name", "Gramps sample");
    await page.click(DIALOG_BUTTON, "Import as new tree");
    await page.click(".activity-row.done button", "Open tree");
    const opened = Date.now();
    await page.find(".tree-node.focused");
    console.log(`# figure: 42-person tree opened into the chart in ${Date.now() - opened} ms`);
    assert.equal(await page.textOf(await page.find(".page-head h1")), "Family tree");
    assert.match(await page.textOf(await page.find(".view-toolbar")), /^42 people · \d+ relationships$/);
    assert.equal((await page.texts(".tree-context-bar .relationship-copy"))[0], "Choose a Home person in Settings to anchor this tree.");
    assert.deepEqual(await page.texts(".tree-home-badge"), []);
    assert.ok((await page.texts(".tree-node")).length > 1, "the focus stands alone");
  });

  step("moves the focus by clicking people's focus buttons", async () => {
    const visited = [await focusedId()];
    await waitCentred();
    for (let hop = 0; hop < 3; hop += 1) {
      const { button, id } = await shownOtherCard(visited);
      const clicked = Date.now();
      await button.click();
      await waitFocused(id);
      console.log(`# figure: focus change ${hop + 1} drawn in ${Date.now() - clicked} ms`);
      visited.push(id);
    }
    for (let hop = 1; hop < visited.length; hop += 1) assert.notEqual(visited[hop], visited[hop - 1]);
    // The quick card of a shown person, then back to the chart.
    await page.click(".tree-node.focused .tree-node-main");
    const quick = await page.find(".tree-quick-card");
    assert.match(await quick.getAttribute("aria-label"), / quick details$/);
    await page.click(".quick-close");
    await page.waitGone(".tree-quick-card");
  });

  step("chooses a Home person in Settings, who then anchors the chart", async () => {
    await showSettings();
    await page.findWithText(".home-settings p", "Choose the person who should anchor your family tree.");
    await page.click(".home-settings button", "Choose Home person");
    await page.typeInto("#home-person-search", "keith");
    await page.click(".home-person-results button", "Keith Lloyd Smith");
    await page.findWithText(".activity-row.done", "Home person updated");
    await page.findWithText(".home-settings p", "Keith Lloyd Smith anchors your tree.");

    await goTo("tree");
    await page.find(".tree-node.home.focused");
    assert.equal(await app.driver.executeScript("return document.querySelector('.nav-item.active').id"), "tree");
    assert.deepEqual(await page.texts(".home-pin"), ["HOME"]);
    assert.equal((await page.texts(".tree-context-bar strong"))[0], "Keith Lloyd Smith");
    assert.equal((await page.texts(".tree-context-bar .relationship-copy"))[0], "Home person");
    // A relative of the Home person reads as one.
    await waitCentred();
    await (await shownOtherCard()).button.click();
    await page.driver.wait(
      async () => ((await page.texts(".tree-context-bar .relationship-copy"))[0] ?? "").startsWith("Keith Lloyd Smith's "),
      STEP_MS,
      "no relationship phrase for the new focus",
    );
    assert.equal((await app.driver.findElements({ css: ".tree-edge.route" })).length > 0, true, "no route drawn");
    await page.click(".tree-action", "Return Home");
    await page.find(".tree-node.home.focused");
  });

  step("draws the chart in the light and the dark theme", async () => {
    await page.dismissAll(".activity-dismiss");
    await page.dismissAll('[aria-label="Dismiss error"]');
    await page.driver.wait(async () => (await page.texts(".toast")).length === 0, STEP_MS);
    // The Home person's father's family, zoomed out to show it whole, the chart wholly in the window.
    await page.typeInto(".tree-finder input", "Lloyd Smith");
    await page.find(".tree-finder-results button");
    await app.driver.executeScript(
      `[...document.querySelectorAll(".tree-finder-results button")].find((b) => b.textContent === "Lloyd Smith").click()`,
    );
    await page.findWithText(".tree-context-bar .relationship-copy", "Keith Lloyd Smith's ");
    assert.equal((await page.texts(".tree-context-bar .relationship-copy"))[0], "Keith Lloyd Smith's parent (parentage type unknown)");
    for (let step = 0; step < 3; step += 1) await page.click('[aria-label="Zoom out"]');
    await app.driver.executeScript("document.querySelector('.tree-viewport').scrollIntoView({ block: 'end' })");
    // The pointer rests off the controls it pressed, so no hover shows.
    await app.driver.actions().move({ x: 700, y: 60 }).perform();
    await waitCentred();
    assert.equal((await app.driver.findElements({ css: ".tree-edge.route" })).length, 1);
    await page.screenshot("tree-light.png");
    // Switched without scrolling the topbar back into view.
    const toggleTheme = async (theme) => {
      await app.driver.executeScript("document.querySelector('.theme-toggle').click()");
      // The colours switch in one go once the root carries the theme and no longer holds transitions.
      await page.driver.wait(
        () =>
          app.driver.executeScript(
            "const root = document.documentElement; return root.dataset.theme === arguments[0] && !root.classList.contains('theme-switching')",
            theme,
          ),
        STEP_MS,
        `the ${theme} theme does not take`,
      );
    };
    await toggleTheme("dark");
    await page.screenshot("tree-dark.png");
    await toggleTheme("light");
    // The window does not scroll as a whole: the sidebar stays while the content scrolls.
    const scrolled = await app.driver.executeScript(`
      const main = document.querySelector(".main-area");
      main.scrollTop = 400;
      return [document.scrollingElement.scrollTop, main.scrollTop > 0, document.querySelector(".sidebar").getBoundingClientRect().top];`);
    assert.deepEqual(scrolled, [0, true, 0]);
    await app.driver.executeScript("document.querySelector('.main-area').scrollTop = 0");
    await page.click('[aria-label="Center focused person"]');
  });

  step("reopens the last tree into the Tree view with its Home person after a restart", async () => {
    const next = new AppSession();
    next.folder = app.folder;
    app.folder = undefined; // kept for the next run
    await app.stop();
    await start(next);
    await page.find(".tree-node.home.focused");
    assert.equal(await page.textOf(await page.find(".page-head h1")), "Family tree");
    assert.equal((await page.texts(".tree-context-bar strong"))[0], "Keith Lloyd Smith");
  });

  step("clears the Home person", async () => {
    await showSettings();
    await page.click(".home-settings button", "Clear Home person");
    await page.findWithText(".activity-row.done", "Home person cleared");
    await page.findWithText(".home-settings p", "Choose the person who should anchor your family tree.");
    await goTo("tree");
    await page.find(".tree-workspace");
    assert.equal((await page.texts(".tree-context-bar .relationship-copy"))[0], "Choose a Home person in Settings to anchor this tree.");
    assert.deepEqual(await page.texts(".tree-home-badge"), []);
    assert.deepEqual(await page.texts(".tree-action"), []);
  });
});
