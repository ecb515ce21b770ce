// The research view and the settings view in the real window, against fake research services
// and a fake local model server on 127.0.0.1: a search shows leads with their evidence, a lead
// becomes an unverified person, the settings switch the theme, check the model, show the
// history and undo an entry.

import assert from "node:assert/strict";
import { copyFile, mkdir } from "node:fs/promises";
import { createServer } from "node:http";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { until } from "selenium-webdriver";
import { AppSession } from "../harness.mjs";
import { Page, repoRoot, STEP_MS } from "../pageDriver.mjs";

const TEST_MS = 120_000;
const SHOTS = process.env.BREVANTY_SHOTS_DIR;

// The replies of the four research services and the model server, by request path.
function fakeServices() {
  const state = { modelServerUp: false, requests: [] };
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
    const address = await listen(server);
    app = await new AppSession().start({
      env: { BREVANTY_TEST_RESEARCH_URL: address, BREVANTY_TEST_MODEL_SERVER: address },
    });
    page = new Page(app);
    await page.find(".welcome-head");
    await page.click("button", "Create a tree");
    await page.typeInto("#tree-name", "Brennik family");
    await page.click("[role=dialog] button", "Create tree");
    await page.findWithText(".tree-select", "Brennik family");
    treeId = (await page.command("list_trees", {})).find((tree) => tree.name === "Brennik family").id;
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

  // Pictures of a view in both themes, kept in build/screenshots and, when asked, copied out.
  async function shoot(name) {
    for (const theme of ["light", "dark"]) {
      await setTheme(theme);
      await page.driver.executeScript("document.querySelector('.main-area')?.scrollTo(0, 0); window.scrollTo(0, 0)");
      const file = await page.screenshot(`${name}-${theme}.png`);
      if (SHOTS) {
        await mkdir(SHOTS, { recursive: true });
        await copyFile(file, path.join(SHOTS, path.basename(file)));
      }
    }
    await setTheme("light");
  }

  async function noBanner() {
    assert.deepEqual(await page.texts(".error-banner"), []);
  }

  step("a fresh start with no model server shows calm status texts and no error", async () => {
    await page.click("#settings");
    await page.findWithText(".settings-section h2", "Change history");
    const status = await page.findWithText(".service-status", "Ollama");
    assert.doesNotMatch(await page.textOf(status), /Checking/);
    assert.equal(await status.getAttribute("class"), "service-status");
    await page.findWithText(".settings-section p.quiet", "Install Ollama and a compatible local model");
    await page.findWithText(".analytics-choice", "Share anonymous product usage");
    await noBanner();
    // The directory lists the catalog, its statuses readable.
    await page.findWithText(".provider-row", "WikiTree");
    assert.ok((await page.texts(".provider-status")).some((text) => text === "approval required"));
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
    const text = await page.textOf(wikitree);
    assert.match(text, /tree profile/i);
    assert.match(text, /Comparison/);
    assert.match(text, /✓ /);
    assert.match(text, /WikiTree profile Brennik-12 · Accessed /);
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
    await page.findWithText(".content", "Oda Brennik");
    const people = await page.command("list_people", { treeId, search: null });
    assert.deepEqual(people.map((person) => person.name), ["Oda Brennik"]);
  });

  step("settings switch the theme, show the history and undo an entry", async () => {
    // An approved chronology fix is the kind of entry that can be undone.
    await page.command("save_person", {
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
    const issues = await page.command("list_issues", { treeId });
    const finding = issues.find((issue) => issue.key.startsWith("chronology:"));
    assert.ok(finding, "no chronology finding");
    await page.command("approve_issue", { treeId, key: finding.key, expectedRevision: finding.revision });

    await page.click("#settings");
    await page.findWithText(".history-list strong", "Candidate");
    const row = await page.findWithText(".history-row", "Undo");
    const summary = (await page.textOf(row)).split("\n")[0];
    assert.match(await page.textOf(row), /Person: Ann Lee/);
    await shoot("settings");

    await setTheme("dark");
    assert.equal(await page.driver.executeScript("return localStorage.getItem('brevanty.theme')"), "dark");
    await setTheme("light");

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
