// Benchmark, run by hand (not a test): how long a user waits in the real window for the program
// to show its tree list, and for a 100,000-person tree to show its chart.
//   cd ui && xvfb-run -a node e2e/startAndOpen.bench.mjs [RUNS]
//
// Start: from the program's process start (read from /proc) to the frame after the tree list's
// first row is in the page. WebDriver hands over the window only once the page is loading, so when
// the list is already there at that point the page is reloaded and the list timed from the
// reload; the figure then adds the process start to the first page's time origin.
// Open: from the click on the tree to the frame after the chart's focused card is in the page,
// split into the back end's answer (the bridge call), reading the answer text (JSON.parse) and
// the rest (storing, laying out and drawing the chart).

import { mkdtemp, readFile, rm, symlink, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { AppSession, generator, run } from "./harness.mjs";
import { Page, repoRoot } from "./pageDriver.mjs";

const PEOPLE = 100_000;
const RUNS = Math.max(1, Number(process.argv[2] ?? 3));
const invoke = path.join(repoRoot, "build/bin/brevanty-invoke");
const TICKS_PER_SECOND = 100;

// Resolves, in the page, with performance.now() at the frame after `css` first matches; null when
// it already matched before the watch began.
const WATCH_FOR = `
  const [css, done] = arguments;
  if (document.querySelector(css)) return done(null);
  const seen = () => requestAnimationFrame(() => done(performance.now()));
  new MutationObserver((_, observer) => {
    if (!document.querySelector(css)) return;
    observer.disconnect();
    seen();
  }).observe(document, { subtree: true, childList: true });`;

// Epoch milliseconds at which a process started.
async function processStart(pid) {
  const stat = await readFile(`/proc/${pid}/stat`, "utf8");
  const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
  const ticks = Number(fields[19]);
  const boot = Number(/^btime (\d+)$/m.exec(await readFile("/proc/stat", "utf8"))[1]);
  return boot * 1000 + (ticks * 1000) / TICKS_PER_SECOND;
}

async function appPid(app) {
  const processes = await app.appProcesses();
  for (const pid of processes) {
    const command = await readFile(`/proc/${pid}/cmdline`, "utf8").catch(() => "");
    if (command.split("\0")[0].endsWith("/brevanty")) return pid;
  }
  throw new Error("the program's process was not found");
}

// Times the bridge call of load_tree_core and the parsing of its answer, in the page.
const HOOK_TREE_CORE = `
  const handler = window.webkit.messageHandlers.invoke;
  const post = handler.postMessage.bind(handler);
  const parse = JSON.parse;
  window.__open = {};
  handler.postMessage = (text) => {
    const core = text.includes('"cmd":"load_tree_core"');
    if (core) window.__open.called = performance.now();
    return post(text).then((answer) => {
      if (core) window.__open.answered = performance.now();
      return answer;
    });
  };
  JSON.parse = (text, reviver) => {
    const started = performance.now();
    const value = parse(text, reviver);
    if (typeof text === "string" && text.length > 1_000_000) {
      window.__open.parsed = performance.now() - started;
      window.__open.chars = text.length;
    }
    return value;
  };`;

function statistics(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  const median = sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  return `best ${sorted[0].toFixed(0)} ms, median ${median.toFixed(0)} ms (${sorted.length} runs)`;
}

const shared = await mkdtemp(path.join(tmpdir(), "brevanty-bench-"));
const dataHome = path.join(shared, "data");
const gedcom = path.join(shared, "big.ged");
const gazetteer = path.join(shared, "empty-gazetteer.sqlite");
await writeFile(gazetteer, "");
await run(generator, [String(PEOPLE), gedcom, "11"]);
await run(invoke, [
  "--data-dir",
  path.join(dataHome, "io.ardenvale.brevanty"),
  "--gazetteer",
  gazetteer,
  "import_gedcom",
  JSON.stringify({ path: gedcom, name: "Big tree", onProgress: "__CHANNEL__:1" }),
]);

const starts = [];
const opens = { total: [], answer: [], parse: [], rest: [] };
for (let round = 0; round < RUNS; round += 1) {
  // Each start is a new process on the same data folder.
  const app = new AppSession();
  app.folder = await mkdtemp(path.join(tmpdir(), "brevanty-bench-run-"));
  await symlink(dataHome, path.join(app.folder, "data"));
  try {
    await app.start();
    await app.driver.manage().setTimeouts({ script: 240_000 });
    const page = new Page(app);
    const started = await processStart(await appPid(app));
    let painted = await app.driver.executeAsyncScript(WATCH_FOR, ".tree-list-item");
    let origin = await app.driver.executeScript("return performance.timeOrigin");
    let how = "first page";
    if (painted === null) {
      // Already shown: time the page again from a reload, after the process's own start-up.
      const firstOrigin = origin;
      await app.driver.navigate().refresh();
      painted = await app.driver.executeAsyncScript(WATCH_FOR, ".tree-list-item");
      origin = await app.driver.executeScript("return performance.timeOrigin");
      if (painted === null) painted = await app.driver.executeScript("return performance.now()");
      painted += firstOrigin - origin;
      origin = firstOrigin;
      how = "reloaded page";
    }
    const start = origin + painted - started;
    starts.push(start);
    console.log(
      `# start ${round + 1}: ${start.toFixed(0)} ms to the tree list (process to page ${(origin - started).toFixed(0)} ms, ${how})`,
    );

    await page.treeRow("Big tree");
    await app.driver.executeScript(HOOK_TREE_CORE);
    const clicked = await app.driver.executeScript("return performance.now()");
    await page.click(".tree-list-item", "Big tree");
    const shown = await app.driver.executeAsyncScript(WATCH_FOR, ".tree-node.focused");
    const open = await app.driver.executeScript("return window.__open");
    const end = shown ?? (await app.driver.executeScript("return performance.now()"));
    const total = end - clicked;
    const answer = open.answered - open.called;
    opens.total.push(total);
    opens.answer.push(answer);
    opens.parse.push(open.parsed);
    opens.rest.push(total - answer - open.parsed);
    console.log(
      `# open ${round + 1}: ${total.toFixed(0)} ms to the chart; answer ${answer.toFixed(0)} ms, ` +
        `JSON.parse ${open.parsed.toFixed(0)} ms of ${(open.chars / 1e6).toFixed(1)} M characters, ` +
        `the rest ${(total - answer - open.parsed).toFixed(0)} ms`,
    );
  } finally {
    await app.stop();
  }
}
console.log(`# figure: program start to the tree list painted: ${statistics(starts)}`);
console.log(`# figure: opening the ${PEOPLE}-person tree to the chart painted: ${statistics(opens.total)}`);
console.log(`#   of which the back end's answer through the bridge: ${statistics(opens.answer)}`);
console.log(`#   of which JSON.parse of the answer: ${statistics(opens.parse)}`);
console.log(`#   of which storing, layout and drawing: ${statistics(opens.rest)}`);
await rm(shared, { recursive: true, force: true });
