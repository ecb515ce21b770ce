// Benchmark, run by hand (not a test): the "Connect two people" dialog on a 100,000-person tree in
// the real window. Prints the time from the click on "Connect person" to the next frame after the
// dialog with its two person selects is in the page, and, for each key typed one at a time into
// the second person's find field, the time from the input event to the next frame after the
// select has changed.
//   cd ui && xvfb-run -a node e2e/connectDialog.bench.mjs

import { mkdtemp } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { By, until } from "selenium-webdriver";
import { AppSession, importGeneratedTree } from "./harness.mjs";
import { Page } from "./pageDriver.mjs";

const PEOPLE = 100_000;
const RUNS = 3;
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const app = new AppSession();
try {
  app.folder = await mkdtemp(path.join(tmpdir(), "brevanty-bench-"));
  await importGeneratedTree(app.folder, PEOPLE, 7);
  await app.start();
  const page = new Page(app);
  await page.click(".tree-list-item", "Big tree");
  await app.driver.wait(until.elementLocated(By.css(".nav-item")), 240_000);
  await page.click(".nav-item", "People");
  await app.driver.wait(until.elementLocated(By.css(".profile-section")), 240_000);
  console.log(`# list: ${await page.textOf(await page.find(".index-count"))}`);

  for (let run = 1; run <= RUNS; run += 1) {
    const ms = await app.inPage(
      () =>
        new Promise((resolve) => {
          const start = performance.now();
          const shown = () => document.querySelector("[role=dialog] #relation-to option");
          const observer = new MutationObserver(() => {
            if (!shown()) return;
            observer.disconnect();
            requestAnimationFrame(() => resolve(performance.now() - start));
          });
          observer.observe(document.body, { subtree: true, childList: true });
          [...document.querySelectorAll(".profile-section-head button")].find((button) => button.innerText.includes("Connect person")).click();
        }),
    );
    console.log(`# figure: Connect person to the dialog drawn, run ${run}: ${ms.ok.toFixed(1)} ms`);
    if (run < RUNS) {
      await page.click("[role=dialog] button", "Cancel");
      await page.waitGone("[role=dialog]");
      await pause(500);
    }
  }

  await app.driver.executeScript(`
    window.__marks = [];
    const input = document.querySelector("[aria-label='Find the second person']");
    const select = document.querySelector("#relation-to");
    let pending = null;
    input.addEventListener("input", () => { pending = { text: input.value, start: performance.now() }; });
    new MutationObserver(() => {
      if (!pending) return;
      const mark = pending;
      pending = null;
      requestAnimationFrame(() => window.__marks.push({ text: mark.text, ms: performance.now() - mark.start, options: select.options.length }));
    }).observe(select, { subtree: true, childList: true, characterData: true });`);
  const input = await page.find("[aria-label='Find the second person']");
  for (const key of "lind") {
    await input.sendKeys(key);
    await pause(800);
  }
  const marks = await app.driver.executeScript("return window.__marks.splice(0)");
  for (const mark of marks) {
    console.log(`# figure: keystroke to the select, "${mark.text}": ${mark.ms.toFixed(1)} ms (${mark.options} options)`);
  }
  console.log(`# chosen: ${await app.driver.executeScript("return document.querySelector('#relation-to').selectedOptions[0].text")}`);
} finally {
  await app.stop();
}
