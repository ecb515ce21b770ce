// Benchmark, run by hand (not a test): how long a user waits in the real window for the program
// to show its tree list, and for a 100,000-person tree to show its chart.
//   cd ui && xvfb-run -a node e2e/startAndOpen.bench.mjs [RUNS]
// BREVANTY_BENCH_APP names another build of the program to time (an earlier one, to compare).
//
// Start: from the program's process start (read from /proc) to the frame after the tree list's
// first row is in the page. WebDriver hands over the window only once the page is loading, so when
// the list is already there at that point the page is reloaded and the list timed from the
// reload; the figure then adds the process start to the first page's time origin.
// Open: from the click on the tree to the frame after the chart's focused card is in the page,
// split into the answer's trip (the bridge call to its reply, plus the fetch of a large answer the
// reply only names), reading the answer text (JSON.parse) and the rest (storing, laying out and
// drawing the chart).
// Then, once: the other large answers the window loads, each taken by the page's own road (call,
// reply, fetch when held, parse), and a held answer read with response.json() against
// response.text() and JSON.parse.

import { existsSync } from "node:fs";
import { cp, mkdtemp, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { AppSession, bestAndMedian, importGeneratedTree } from "./harness.mjs";
import { Page, repoRoot } from "./pageDriver.mjs";

const PEOPLE = 100_000;
const RUNS = Math.max(1, Number(process.argv[2] ?? 3));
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

// Times the bridge call of load_tree_core, the fetch of its answer when the reply only names it,
// and the parsing of the answer text, in the page. The handler is kept referenced: a collected
// wrapper would come back without the patch.
const HOOK_TREE_CORE = `
  const handler = window.webkit.messageHandlers.invoke;
  window.__handler = handler;
  const post = handler.postMessage.bind(handler);
  const parse = JSON.parse;
  window.__open = {};
  handler.postMessage = (text) => {
    const core = text.includes('"cmd":"load_tree_core"');
    if (core) window.__open.called = performance.now();
    return post(text).then((answer) => {
      if (core) {
        window.__open.answered = performance.now();
        window.__open.held = typeof answer !== "string";
      }
      return answer;
    });
  };
  JSON.parse = (text, reviver) => {
    const started = performance.now();
    const value = parse(text, reviver);
    if (typeof text === "string" && text.length > 1_000_000) {
      window.__open.parseStarted = started;
      window.__open.parsed = performance.now() - started;
      window.__open.chars = text.length;
    }
    return value;
  };`;

// Takes one command's answer as invoke() does, timing each leg: [reply ms, fetch ms or null,
// parse ms, characters].
const TIME_ANSWER = `
  const [cmd, args, mode, done] = arguments;
  const rows = (value) => (Array.isArray(value) ? value.length : value.people.length);
  (async () => {
    const handler = window.webkit.messageHandlers.invoke;
    const called = performance.now();
    const answer = await handler.postMessage(JSON.stringify({ cmd, args }));
    const replied = performance.now();
    if (typeof answer === "string") {
      const value = JSON.parse(answer);
      return { reply: replied - called, fetch: null, parse: performance.now() - replied, chars: answer.length, rows: rows(value) };
    }
    const response = await fetch("/answers/" + answer.heldAnswer);
    if (mode === "json") {
      const value = await response.json();
      return { reply: replied - called, fetch: null, parse: null, fetchAndParse: performance.now() - replied, rows: rows(value) };
    }
    const text = await response.text();
    const fetched = performance.now();
    const value = JSON.parse(text);
    return { reply: replied - called, fetch: fetched - replied, parse: performance.now() - fetched, chars: text.length, rows: rows(value) };
  })().then(done, (error) => done({ error: String(error?.message ?? error) }));`;

// The large answers the window loads besides the tree core, each taken once by the page's road;
// for a held answer also read with response.json().
async function timeOtherAnswers(app) {
  await app.driver.manage().setTimeouts({ script: 600_000 });
  const trees = await app.inPage(() => window.brevantyShell.invoke("list_trees"));
  const treeId = trees.ok[0].id;
  const lines = [];
  const calls = [
    ["load_tree_core", { treeId }, "text"],
    ["load_tree_core", { treeId }, "json"],
    ["list_people", { treeId, search: null }, "text"],
    ["list_people", { treeId, search: null }, "json"],
    ["list_issues", { treeId }, "text"],
  ];
  for (const [cmd, args, mode] of calls) {
    const took = await app.driver.executeAsyncScript(TIME_ANSWER, cmd, args, mode);
    if (took.error) {
      lines.push(`${cmd}: failed: ${took.error}`);
      continue;
    }
    const legs =
      took.fetchAndParse !== undefined
        ? `fetch and response.json() ${took.fetchAndParse.toFixed(0)} ms`
        : `${took.fetch === null ? "no fetch" : `fetch and response.text() ${took.fetch.toFixed(0)} ms`}, ` +
          `JSON.parse ${took.parse.toFixed(0)} ms of ${(took.chars / 1e6).toFixed(1)} M characters`;
    lines.push(`${cmd} (${took.rows} rows): reply ${took.reply.toFixed(0)} ms, ${legs}`);
  }
  return lines;
}

// The place review queue needs the real gazetteer: one more program start with it, when it is built.
async function timePlaceQueue() {
  const built = path.join(repoRoot, "backend/resources/gazetteer.sqlite");
  if (!existsSync(built)) return ["list_place_review_items: no gazetteer built"];
  const app = new AppSession();
  app.folder = await mkdtemp(path.join(tmpdir(), "brevanty-bench-run-"));
  await cp(dataHome, path.join(app.folder, "data"), { recursive: true });
  try {
    await app.start({ ...appOptions, env: { BREVANTY_TEST_GAZETTEER: built } });
    await app.driver.manage().setTimeouts({ script: 900_000 });
    const trees = await app.inPage(() => window.brevantyShell.invoke("list_trees"));
    const args = { treeId: trees.ok[0].id, filter: {} };
    const took = await app.driver.executeAsyncScript(TIME_ANSWER, "list_place_review_items", args, "text");
    if (took.error) return [`list_place_review_items: failed: ${took.error}`];
    const fetch = took.fetch === null ? "no fetch" : `fetch and response.text() ${took.fetch.toFixed(0)} ms`;
    return [
      `list_place_review_items (${took.rows} rows): reply ${took.reply.toFixed(0)} ms, ${fetch}, ` +
        `JSON.parse ${took.parse.toFixed(0)} ms of ${(took.chars / 1e6).toFixed(1)} M characters`,
    ];
  } finally {
    await app.stop();
  }
}

const shared = await mkdtemp(path.join(tmpdir(), "brevanty-bench-"));
const dataHome = await importGeneratedTree(shared, PEOPLE, 11);

const appOptions = process.env.BREVANTY_BENCH_APP ? { binary: process.env.BREVANTY_BENCH_APP } : {};
const starts = [];
const opens = { total: [], answer: [], reply: [], fetch: [], parse: [], rest: [] };
const others = [];
for (let round = 0; round < RUNS; round += 1) {
  // Each start is a new process on a fresh copy of the data folder: opening the tree makes it the
  // one the next start would reopen instead of showing the list.
  const app = new AppSession();
  app.folder = await mkdtemp(path.join(tmpdir(), "brevanty-bench-run-"));
  await cp(dataHome, path.join(app.folder, "data"), { recursive: true });
  try {
    await app.start(appOptions);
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
      // The reload's own time to the list, after the first page's start.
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
    // The answer's trip ends where its parsing begins: after the reply, or after the fetch.
    const answer = open.parseStarted - open.called;
    const reply = open.answered - open.called;
    opens.total.push(total);
    opens.answer.push(answer);
    opens.reply.push(reply);
    opens.fetch.push(answer - reply);
    opens.parse.push(open.parsed);
    opens.rest.push(total - answer - open.parsed);
    console.log(
      `# open ${round + 1}: ${total.toFixed(0)} ms to the chart; answer ${answer.toFixed(0)} ms ` +
        `(reply ${reply.toFixed(0)} ms, ${open.held ? "fetch" : "no fetch"} ${(answer - reply).toFixed(0)} ms), ` +
        `JSON.parse ${open.parsed.toFixed(0)} ms of ${(open.chars / 1e6).toFixed(1)} M characters, ` +
        `the rest ${(total - answer - open.parsed).toFixed(0)} ms`,
    );
    if (round === 0) others.push(...(await timeOtherAnswers(app)));
  } finally {
    await app.stop();
  }
}
console.log(`# figure: program start to the tree list painted: ${bestAndMedian(starts)}`);
console.log(`# figure: opening the ${PEOPLE}-person tree to the chart painted: ${bestAndMedian(opens.total)}`);
console.log(`#   of which the answer's trip (call to reply, then fetch): ${bestAndMedian(opens.answer)}`);
console.log(`#     call to reply: ${bestAndMedian(opens.reply)}`);
console.log(`#     fetch of a held answer: ${bestAndMedian(opens.fetch)}`);
console.log(`#   of which JSON.parse of the answer: ${bestAndMedian(opens.parse)}`);
console.log(`#   of which storing, layout and drawing: ${bestAndMedian(opens.rest)}`);
others.push(...(await timePlaceQueue()));
for (const line of others) console.log(`# other answer, once: ${line}`);
await rm(shared, { recursive: true, force: true });
