// The Tree view in the real window on an imported GEDCOM: the chart opens on the tree, clicks move
// the focus, the Home person is chosen in Settings, anchors the chart, survives a restart of the
// program (which reopens the last tree straight into the Tree view) and is cleared again.

import assert from "node:assert/strict";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { Key } from "selenium-webdriver";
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

  // The chart centres a new focus a frame after drawing it: until then the cards still stand
  // where the last layout put them. Slack: how far off the centre the focused card may stand (a
  // card not measured yet stands off by half of what its text added to its height).
  const focusCentred = (slack = 2) =>
    app.driver.executeScript(`
      const slack = arguments[0];
      const card = document.querySelector(".tree-node.focused");
      const viewport = document.querySelector(".tree-viewport");
      if (!card || !viewport) return false;
      const c = card.getBoundingClientRect();
      const v = viewport.getBoundingClientRect();
      return Math.abs(c.left + c.width / 2 - (v.left + v.width / 2)) < slack && Math.abs(c.top + c.height / 2 - (v.top + v.height / 2)) < slack;`, slack);

  async function waitCentred() {
    await page.driver.wait(() => focusCentred(), STEP_MS, "the chart does not centre its focus");
  }

  // The focus's family group as the tree records it: the person, parents, partners and children
  // (children only as far as the chart shows them at first, eight).
  let core;
  async function familyGroup(id) {
    if (!core) {
      const [tree] = await page.command("list_trees", {});
      core = await page.command("load_tree_core", { treeId: tree.id });
    }
    const parents = core.relationships.filter((r) => r.kind.endsWith("_parent") && r.toId === id).map((r) => r.fromId);
    const children = core.relationships.filter((r) => r.kind.endsWith("_parent") && r.fromId === id).map((r) => r.toId);
    const partners = core.relationships
      .filter((r) => (r.kind === "spouse" || r.kind === "partner") && (r.fromId === id || r.toId === id))
      .map((r) => (r.fromId === id ? r.toId : r.fromId));
    return [id, ...parents, ...partners, ...(children.length <= 8 ? children : [])];
  }

  // What of the focus's family group lies outside the chart's viewport, and whether the chart
  // and its legend stand in the window without the page being scrolled: an empty list when all is
  // in view.
  async function outOfView() {
    const id = await focusedId();
    const group = await familyGroup(id);
    return app.driver.executeScript(`
      const viewport = document.querySelector(".tree-viewport").getBoundingClientRect();
      const out = [];
      for (const id of arguments[0]) {
        const card = document.querySelector('.tree-node[data-person-id="' + id + '"]');
        if (!card) { out.push(id + " not drawn"); continue; }
        const r = card.getBoundingClientRect();
        if (r.left < viewport.left || r.top < viewport.top || r.right > viewport.right || r.bottom > viewport.bottom)
          out.push(id + " at " + [r.left, r.top, r.right, r.bottom].map(Math.round));
      }
      const foot = document.querySelector(".tree-foot").getBoundingClientRect();
      if (foot.bottom > window.innerHeight) out.push("legend ends at " + Math.round(foot.bottom) + " of " + window.innerHeight);
      if (document.querySelector(".main-area").scrollTop !== 0) out.push("page scrolled");
      return out;`, group);
  }

  // Waits until the chart has moved its focus (and with it the stage) to the given person and
  // shows the person's family group.
  async function waitFocused(id) {
    await page.driver.wait(async () => (await focusedId()) === id, STEP_MS, `the focus stays off ${id}`);
    await waitGroupInView();
  }

  async function waitGroupInView() {
    let out = [];
    await page.driver
      .wait(async () => (out = await outOfView()).length === 0, STEP_MS)
      .catch(() => assert.fail(`the family group is not in view: ${out.join("; ")}`));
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
    // The family group in view from the first drawing, not a frame later.
    assert.deepEqual(await outOfView(), []);
    assert.equal(await page.textOf(await page.find(".page-head h1")), "Family tree");
    assert.match(await page.textOf(await page.find(".view-toolbar")), /^42 people · \d+ relationships$/);
    assert.equal((await page.texts(".tree-context-bar .relationship-copy"))[0], "Choose a Home person in Settings to anchor this tree.");
    assert.deepEqual(await page.texts(".tree-home-badge"), []);
    assert.ok((await page.texts(".tree-node")).length > 1, "the focus stands alone");
  });

  step("moves the focus by clicking people's focus buttons", async () => {
    const visited = [await focusedId()];
    await waitGroupInView();
    for (let hop = 0; hop < 3; hop += 1) {
      const { button, id } = await shownOtherCard(visited);
      const clicked = Date.now();
      await button.click();
      await waitFocused(id);
      console.log(`# figure: focus change ${hop + 1} drawn in ${Date.now() - clicked} ms`);
      visited.push(id);
    }
    for (let hop = 1; hop < visited.length; hop += 1) assert.notEqual(visited[hop], visited[hop - 1]);
    // The quick card of each shown person leaves that person's focus and parents buttons free to
    // click, and Escape closes it.
    const cards = await app.driver.executeScript(`
      const viewport = document.querySelector(".tree-viewport").getBoundingClientRect();
      return [...document.querySelectorAll(".tree-node")]
        .filter((card) => {
          const r = card.getBoundingClientRect();
          return r.left >= viewport.left && r.right <= viewport.right && r.top >= viewport.top && r.bottom <= viewport.bottom;
        })
        .map((card) => card.dataset.personId);`);
    assert.ok(cards.length > 1, "the family stands out of sight");
    for (const id of cards) {
      await page.click(`.tree-node[data-person-id="${id}"] .tree-node-main`);
      const quick = await page.find(".tree-quick-card");
      assert.match(await quick.getAttribute("aria-label"), / quick details$/);
      const covered = await app.driver.executeScript(`
        const quick = document.querySelector(".tree-quick-card").getBoundingClientRect();
        return [...document.querySelectorAll('.tree-node[data-person-id="${id}"] .tree-node-focus, .tree-node[data-person-id="${id}"] .tree-node-expand')]
          .filter((button) => {
            const r = button.getBoundingClientRect();
            return r.right > quick.left && r.left < quick.right && r.bottom > quick.top && r.top < quick.bottom;
          })
          .map((button) => button.className);`);
      assert.deepEqual(covered, [], `the quick card of ${id} covers its buttons`);
      await app.driver.actions().sendKeys(Key.ESCAPE).perform();
      await page.waitGone(".tree-quick-card");
    }
    await page.click(".tree-node.focused .tree-node-main");
    await page.click(".quick-close");
    await page.waitGone(".tree-quick-card");
  });

  step("keeps the family group in view at 1920 × 1080 as at 1360 × 900", async () => {
    await app.driver.manage().window().setRect({ width: 1920, height: 1080 });
    try {
      await page.driver.wait(async () => (await app.driver.executeScript("return window.innerHeight")) > 1000, STEP_MS, "the window stays small");
      // A new showing of the view fits the window's new height.
      await goTo("people");
      await goTo("tree");
      await page.find(".tree-node.focused");
      await waitGroupInView();
      const { button, id } = await shownOtherCard([await focusedId()]);
      await button.click();
      await waitFocused(id);
    } finally {
      await app.driver.manage().window().setRect({ width: 1360, height: 900 });
    }
    await page.driver.wait(async () => (await app.driver.executeScript("return window.innerHeight")) < 1000, STEP_MS, "the window stays large");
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
    await waitGroupInView();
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
    await page.click('[aria-label="Center focused person"]');
    // The window does not scroll as a whole: the sidebar stays while a long view's content scrolls.
    await showSettings();
    const scrolled = await app.driver.executeScript(`
      const main = document.querySelector(".main-area");
      main.scrollTop = 400;
      return [document.scrollingElement.scrollTop, main.scrollTop > 0, document.querySelector(".sidebar").getBoundingClientRect().top];`);
    assert.deepEqual(scrolled, [0, true, 0]);
    await app.driver.executeScript("document.querySelector('.main-area').scrollTop = 0");
    await goTo("tree");
  });

  step("reopens the last tree into the Tree view with its Home person after a restart", async () => {
    const next = new AppSession();
    next.folder = app.folder;
    app.folder = undefined; // kept for the next run
    await app.stop();
    await start(next);
    await page.find(".tree-node.home.focused");
    assert.deepEqual(await outOfView(), []);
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
