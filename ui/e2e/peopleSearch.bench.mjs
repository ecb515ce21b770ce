// Benchmark, run by hand (not a test): the People view's search on a 100,000-person tree in the
// real window. Prints, for each keystroke typed one at a time, the time from the input event to
// the next frame after the list has changed, and the same for a burst of keys typed at once.
//   cd ui && xvfb-run -a node e2e/peopleSearch.bench.mjs

import { mkdtemp, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { By, Key, until } from "selenium-webdriver";
import { AppSession, generator, run } from "./harness.mjs";
import { Page, repoRoot } from "./pageDriver.mjs";

const PEOPLE = 100_000;
const invoke = path.join(repoRoot, "build/bin/brevanty-invoke");
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const app = new AppSession();
try {
  app.folder = await mkdtemp(path.join(tmpdir(), "brevanty-bench-"));
  const gedcom = path.join(app.folder, "big.ged");
  const gazetteer = path.join(app.folder, "empty-gazetteer.sqlite");
  await writeFile(gazetteer, "");
  await run(generator, [String(PEOPLE), gedcom, "7"]);
  const dataDir = path.join(app.folder, "data", "io.ardenvale.brevanty");
  await run(invoke, ["--data-dir", dataDir, "--gazetteer", gazetteer, "import_gedcom", JSON.stringify({ path: gedcom, name: "Big tree", onProgress: "__CHANNEL__:1" })]);

  await app.start();
  const page = new Page(app);
  await page.click(".tree-list-item", "Big tree");
  await app.driver.wait(until.elementLocated(By.css(".nav-item")), 240_000);
  await page.click(".nav-item", "People");
  await app.driver.wait(until.elementLocated(By.css(".person-row")), 240_000);
  console.log(`# list: ${await page.textOf(await page.find(".index-count"))}`);

  // Each input event is stamped; the first change of the list after it, plus the frame that
  // draws it, ends the measurement. A newer keystroke replaces an unanswered one.
  await app.driver.executeScript(`
    window.__marks = [];
    const input = document.querySelector(".search-field input");
    const list = document.querySelector(".index-scroll");
    const count = document.querySelector(".index-count");
    let pending = null;
    input.addEventListener("input", () => { pending = { text: input.value, start: performance.now() }; });
    const done = () => {
      if (!pending) return;
      const mark = pending;
      pending = null;
      requestAnimationFrame(() => window.__marks.push({ text: mark.text, ms: performance.now() - mark.start, count: count.textContent }));
    };
    new MutationObserver(done).observe(list, { subtree: true, childList: true, characterData: true });
    new MutationObserver(done).observe(count, { subtree: true, childList: true, characterData: true });`);

  const input = await page.find(".search-field input");
  for (const key of "lind") {
    await input.sendKeys(key);
    await pause(800);
  }
  const single = await app.driver.executeScript("return window.__marks.splice(0)");
  for (const mark of single) console.log(`# figure: keystroke to list, "${mark.text}": ${mark.ms.toFixed(1)} ms (${mark.count})`);

  await input.sendKeys(Key.chord(Key.CONTROL, "a"), Key.BACK_SPACE);
  await pause(1500);
  await app.driver.executeScript("window.__marks.splice(0)");
  const started = Date.now();
  await input.sendKeys("lindqvist");
  const sent = Date.now() - started;
  await pause(1500);
  const burst = await app.driver.executeScript("return window.__marks.splice(0)");
  console.log(`# figure: burst of 9 keys sent in ${sent} ms; list answers: ${burst.map((mark) => `"${mark.text}" ${mark.ms.toFixed(1)} ms`).join(", ")}`);
} finally {
  await app.stop();
}
