// The research view and the settings view in the real window, against fake research services
// and a fake local model server on 127.0.0.1: a search shows leads with their evidence, a lead
// becomes an unverified person, the settings switch the theme, check the model, show the
// history and undo an entry.

import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { copyFile, mkdir, mkdtemp, writeFile } from "node:fs/promises";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { promisify } from "node:util";
import { until } from "selenium-webdriver";
import { AppSession } from "./harness.mjs";
import { Page, repoRoot, STEP_MS } from "./pageDriver.mjs";

const execFileAsync = promisify(execFile);
const invokeBinary = path.join(repoRoot, "build/bin/brevanty-invoke");

const TEST_MS = 120_000;
const SHOTS = process.env.BREVANTY_SHOTS_DIR;

// The replies of the four research services and the model server, by request path.
function fakeServices() {
  const state = { modelServerUp: false, researchDown: false, requests: [] };
  const replies = {
    "/api.php": [
      {
        matches: [
          {
            Name: "Brennik-12",
            FirstName: "Oda",
            LastNameAtBirth: "Brennik",
            BirthDate: "1881-03-02",
            BirthLocation: "Talvik, Finnmark, Norway",
            IsLiving: 0,
          },
        ],
      },
    ],
    "/w/api.php": { search: [{ id: "Q4711", label: "Oda Brennik", description: "Norwegian schoolteacher" }] },
    "/api/tags": { models: [{ name: "llama3.2:3b" }, { name: "qwen2.5:7b" }] },
  };
  const server = createServer((request, response) => {
    const url = new URL(request.url, "http://127.0.0.1");
    state.requests.push(url);
    if (url.pathname === "/api/tags" && !state.modelServerUp) {
      // As a machine with no model server: the connection ends without an answer.
      request.socket.destroy();
      return;
    }
    if (state.researchDown && url.pathname !== "/api/tags") {
      // As a machine without a network: no research service answers.
      request.socket.destroy();
      return;
    }
    const reply = replies[url.pathname];
    response.writeHead(reply ? 200 : 503, { "content-type": "application/json" });
    response.end(JSON.stringify(reply ?? { error: "down for maintenance" }));
  });
  return { server, state };
}

function listen(server) {
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(`http://127.0.0.1:${server.address().port}`)));
}

describe("research and settings", { timeout: 600_000 }, () => {
  let app;
  let page;
  let treeId;
  const { server, state } = fakeServices();

  before(async () => {
    // The tree is made by the headless runner before the program starts, so that the window
    // opens on it with nothing done yet: whatever its start-up shows is still there.
    app = new AppSession();
    app.folder = await mkdtemp(path.join(tmpdir(), "brevanty-e2e-"));
    const gazetteer = path.join(app.folder, "gazetteer.sqlite");
    await writeFile(gazetteer, "");
    const dataDir = path.join(app.folder, "data", "io.ardenvale.brevanty");
    const invoke = async (command, args) => {
      const { stdout } = await execFileAsync(invokeBinary, [
        "--data-dir",
        dataDir,
        "--gazetteer",
        gazetteer,
        command,
        JSON.stringify(args),
      ]);
      return JSON.parse(stdout);
    };
    treeId = (await invoke("create_tree", { name: "Brennik family" })).id;
    // A person whose death comes before the birth gives the review a finding to show, and an
    // approved fix of it is the kind of history entry that can be undone.
    await invoke("save_person", {
      treeId,
      input: {
        name: "Ann Lee",
        variants: [],
        notes: "",
        livingStatus: "deceased",
        facts: [
          { kind: "birth", dateText: "1900", place: "Boston", detail: "" },
          { kind: "death", dateText: "1850", place: "Salem", detail: "" },
        ],
      },
    });
    await invoke("set_last_opened_tree", { treeId });

    const address = await listen(server);
    await app.start({ env: { BREVANTY_TEST_RESEARCH_URL: address, BREVANTY_TEST_MODEL_SERVER: address } });
    page = new Page(app);
    await page.findWithText(".tree-select", "Brennik family");
    await page.findWithText(".view-toolbar", "1 people");
  });

  after(async () => {
    await app?.stop();
    server.close();
  });

  function step(name, body) {
    test(name, { timeout: TEST_MS }, async () => {
      try {
        await body();
      } catch (error) {
        await page.screenshot(`failed-${name.replace(/\W+/g, "-")}.png`).catch(() => undefined);
        throw error;
      }
    });
  }

  async function setTheme(theme) {
    const current = await page.driver.executeScript("return document.documentElement.dataset.theme");
    if (current !== theme) await page.click(".theme-toggle");
    await page.driver.wait(
      async () => (await page.driver.executeScript("return document.documentElement.dataset.theme")) === theme,
      STEP_MS,
      `the theme stays ${current}`,
    );
  }

  // Pictures of a view in both themes, kept in build/screenshots and, when asked, copied out;
  // scrolled to the top, or to the first element that matches `from`.
  async function shoot(name, from = null) {
    for (const theme of ["light", "dark"]) {
      await setTheme(theme);
      await page.driver.executeScript(
        `document.querySelector('.main-area')?.scrollTo(0, 0);
         window.scrollTo(0, 0);
         if (arguments[0]) document.querySelector(arguments[0]).scrollIntoView({ block: "start" });`,
        from,
      );
      // The picture is of the last painted frame: it must come after the scroll has been painted.
      await app.inPage(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      const file = await page.screenshot(`${name}-${theme}.png`);
      if (SHOTS) {
        await mkdir(SHOTS, { recursive: true });
        await copyFile(file, path.join(SHOTS, path.basename(file)));
      }
    }
    await setTheme("light");
  }

  // The texts as written in the page, before the stylesheet changes their case.
  function domTexts(css, within = null) {
    return page.driver.executeScript(
      "return [...(arguments[1] ?? document).querySelectorAll(arguments[0])].map((element) => element.textContent.trim())",
      css,
      within,
    );
  }

  async function noBanner() {
    assert.deepEqual(await page.texts(".error-banner"), []);
  }

  // Each view with what shows that it has settled: its loads answered, its quiet texts drawn.
  const VIEWS = [
    { id: "tree", heading: "Family tree", settled: ".tree-foot" },
    { id: "people", heading: "People", settled: ".person-row" },
    { id: "places", heading: "Places", settled: ".page-head" },
    { id: "cleanup", heading: "Data cleanup", settled: ".cleanup-row, .cleanup-view .empty-block" },
    { id: "review", heading: "Review", settled: ".ai-block" },
    { id: "research", heading: "Research", settled: ".research-empty" },
    { id: "settings", heading: "Settings", settled: ".history-list" },
  ];

  step("a fresh start with no model server shows calm status texts and no error in any view", async () => {
    for (const view of VIEWS) {
      await page.click(`#${view.id}`);
      await page.find(`#${view.id}.nav-item.active`);
      await page.findWithText(".page-head h1", view.heading);
      await page.find(view.settled);
      await page.waitGone(".content .spin, .view-loading");
      await noBanner();
    }
    // The review says where a suggestion would come from instead of asking a missing server.
    await page.click("#review");
    await page.findWithText(".ai-block p", "Start Ollama and select a model in Settings to receive a local suggestion.");

    await page.click("#settings");
    await page.findWithText(".settings-section h2", "Change history");
    const status = await page.findWithText(".service-status", "Ollama is unavailable. Tree editing and issue checks still work.");
    assert.equal(await status.getAttribute("class"), "service-status");
    await page.findWithText(".settings-section p.quiet", "Install Ollama and a compatible local model, then refresh this status.");
    await page.findWithText(".analytics-choice", "Analytics is not configured in this build and remains off.");
    assert.equal(await page.driver.executeScript("return document.querySelector('.analytics-choice input').disabled"), true);
    await noBanner();
    // The directory lists the catalog, its statuses readable.
    await page.findWithText(".provider-row", "WikiTree");
    assert.ok((await domTexts(".provider-status")).includes("approval required"));
  });

  step("checking again finds the models, and none is chosen until the user picks one", async () => {
    state.modelServerUp = true;
    await page.click(".settings-section button", "Check again");
    await page.find(".service-status.ready");
    const select = await page.find("#model");
    assert.equal(await select.getAttribute("value"), "");
    await page.click("#model option[value='qwen2.5:7b']");
    assert.equal(await page.driver.executeScript("return document.querySelector('#model').value"), "qwen2.5:7b");
    await noBanner();
  });

  step("a search shows leads with their evidence beside a failed source", async () => {
    await page.click("#research");
    await page.findWithText(".research-empty h2", "Start with a question.");
    await page.typeInto("#research-name", "Oda Brennik");
    await page.typeInto("#research-year", "1881");
    await page.typeInto("#research-place", "Talvik, Norway");
    await page.click(".research-form button[type=submit]");
    await page.findWithText(".results-head h2", "2 results");
    assert.match((await page.texts(".results-head > span"))[0], /^3 sources searched$/);
    const errors = await page.texts(".source-error");
    assert.equal(errors.length, 1);
    assert.match(errors[0], /Chronicling America/);
    const wikitree = await page.findWithText(".result-item", "WikiTree");
    assert.deepEqual(await domTexts(".result-kind", wikitree), ["tree profile"]);
    assert.deepEqual(await domTexts(".comparison > strong", wikitree), ["Comparison"]);
    assert.deepEqual(await domTexts(".comparison .match", wikitree), [
      "✓ Name matches the search exactly",
      "✓ Birth year within two years of 1881",
    ]);
    assert.deepEqual(await domTexts(".comparison .conflict", wikitree), [
      "! Listed place Talvik, Finnmark, Norway differs from Talvik, Norway",
    ]);
    assert.match(await page.textOf(wikitree), /WikiTree profile Brennik-12 · Accessed [A-Z][a-z]{2} \d{1,2}, \d{4} · tentative match/);
    const wikidata = await page.findWithText(".result-item", "Wikidata item Q4711");
    assert.match(await page.textOf(wikidata), /Norwegian schoolteacher/);
    // The query reached the service as typed.
    const asked = state.requests.find((url) => url.pathname === "/api.php");
    assert.equal(asked.searchParams.get("LastName"), "Brennik");
    assert.equal(asked.searchParams.get("BirthDate"), "1881-00-00");
    await noBanner();
    await shoot("research");
  });

  step("a lead is promoted into the tree and shows in the people view", async () => {
    const card = await page.findWithText(".result-item", "Brennik-12");
    const button = await card.findElement({ css: ".result-bottom button:last-child" });
    await button.click();
    await page.driver.wait(until.alertIsPresent(), STEP_MS, "no confirmation");
    const alert = await page.driver.switchTo().alert();
    assert.match(await alert.getText(), /^Add Oda Brennik as an unverified person with the cited lead\?\n\nSource: WikiTree profile Brennik-12\nhttps:\/\/www\.wikitree\.com\/wiki\/Brennik-12$/);
    await alert.accept();
    await page.findWithText(".activity-row", "Candidate added as unverified");
    await page.find("#people.nav-item.active");
    await page.findWithText(".person-row.selected", "Oda Brennik");
    const people = await page.command("list_people", { treeId, search: null });
    assert.deepEqual(people.map((person) => person.name).sort(), ["Ann Lee", "Oda Brennik"]);
  });

  step("with no source reachable the view says so, its long messages wrapped inside the cards", async () => {
    state.researchDown = true;
    try {
      await page.click("#research");
      await page.click(".research-form button[type=submit]");
      await page.findWithText(".research-results .empty-block strong", "The searched sources could not be reached");
      assert.equal((await page.texts(".source-error")).length, 3);
      assert.ok(!(await page.texts(".research-results")).some((text) => text.includes("Try a name variant")));
      // Nothing reaches past its card, so the page has no sideways scroll.
      const overflowing = await page.driver.executeScript(`
        const wider = (element) => element.scrollWidth > element.clientWidth + 1;
        return [...document.querySelectorAll(".source-error, .research-results, .content, .main-area")]
          .filter(wider).map((element) => element.className);`);
      assert.deepEqual(overflowing, []);
      await noBanner();
    } finally {
      state.researchDown = false;
    }
  });

  step("settings switch the theme, show the history and undo an entry", async () => {
    const issues = await page.command("list_issues", { treeId });
    const finding = issues.find((issue) => issue.key.startsWith("chronology:"));
    assert.ok(finding, "no chronology finding");
    await page.command("approve_issue", { treeId, key: finding.key, expectedRevision: finding.revision });

    await page.click("#settings");
    await page.findWithText(".history-list strong", "Promoted research candidate");
    const row = await page.findWithText(".history-row", "Undo");
    const summary = (await page.textOf(row)).split("\n")[0];
    assert.match(await page.textOf(row), /Person: Ann Lee/);
    // The notices of the promotion would cover the view.
    await page.dismissAll(".activity-dismiss");
    await page.waitGone(".toast");
    await shoot("settings");
    await shoot("settings-history", ".settings-section:has(.history-list)");

    await setTheme("dark");
    assert.equal(await page.driver.executeScript("return localStorage.getItem('brevanty.theme')"), "dark");
    const toggle = () => page.driver.executeScript(
      "const toggle = document.querySelector('.theme-toggle'); return [toggle.getAttribute('aria-label'), toggle.innerText.trim()]",
    );
    assert.deepEqual(await toggle(), ["Switch to light mode", "Light"]);
    await setTheme("light");
    assert.equal(await page.driver.executeScript("return localStorage.getItem('brevanty.theme')"), "light");
    assert.deepEqual(await toggle(), ["Switch to dark mode", "Dark"]);

    await page.click(".history-row button", "Undo");
    await page.findWithText(".activity-row", "Suggestion undone");
    await page.driver.wait(
      async () => !(await page.texts(".history-row")).some((text) => text.startsWith(summary) && text.includes("Undo")),
      STEP_MS,
      "the undone entry still offers Undo",
    );
    await noBanner();
  });
});
