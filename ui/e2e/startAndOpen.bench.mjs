// Benchmark, run by hand (not a test): how long a user waits in the real window for the program
// to show its tree list, for a generated tree to show its chart, and for the Review view to draw
// its list, on each road a large answer can take into the page, side by side.
//   cd ui && xvfb-run -a node e2e/startAndOpen.bench.mjs [RUNS] [PEOPLE]
// RUNS starts per road (3 by default), PEOPLE the generated tree's size (100,000 by default; the
// answer sizes and the place queue are timed only at that size). BREVANTY_BENCH_APP names another
// build of the program to time (an earlier one, to compare); BREVANTY_BENCH_ROADS the roads
// ("mapped,fetch" by default).
//
// Roads: "mapped" (the page extension takes the answer from a sealed memory file) and "fetch"
// (without the extension the page fetches the answer from its own address, as before the
// extension). The rounds alternate the roads, so both see the same load.
//
// Start: from the program's process start (read from /proc) to the frame after the tree list's
// first row is in the page. WebDriver hands over the window only once the page is loading, so when
// the list is already there at that point the page is reloaded and the list timed from the
// reload; the figure then adds the process start to the first page's time origin.
// Open: from the click on the tree to the frame after the chart's focused card is in the page,
// split into the call to its reply, what follows the reply (the extension's text taken, or the
// fetch), reading the answer text (JSON.parse) and the rest (storing, laying out and drawing).
// Review: from the click on the Review view to the frame after its first row is in the page; the
// review list's legs once, from a call of its own. People: the list of people without a search
// taken by invoke() in the page.
// Memory: the web process's peak resident size after the open, and the largest sum of the
// window's processes' resident sizes seen (every 50 ms) during the open and during Review.
// Processor: the user and system time all the window's processes used for the open, for Review
// and for each answer size, which a busy machine inflates far less than the wall time.
// Then, once per road: answers of several sizes read from files (a test call), taken by invoke()
// in the page, and the place review queue when the gazetteer is built.

import { existsSync } from "node:fs";
import { cp, mkdir, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { loadavg, tmpdir } from "node:os";
import path from "node:path";
import { AppSession, bestAndMedian, importGeneratedTree } from "./harness.mjs";
import { Page, repoRoot } from "./pageDriver.mjs";

const RUNS = Math.max(1, Number(process.argv[2] ?? 3));
const PEOPLE = Number(process.argv[3] ?? 100_000);
const ROADS = (process.env.BREVANTY_BENCH_ROADS ?? "mapped,fetch").split(",");
const TICKS_PER_SECOND = 100;
const SIZES_MB = [1.2, 4, 16, 64, 256];
const SIZE_RUNS = 3;

const load = () => `load ${loadavg().map((value) => value.toFixed(1)).join(" ")}`;
const mb = (bytes) => `${(bytes / 1e6).toFixed(0)} MB`;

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

// A line of /proc/<pid>/status in bytes ("VmRSS", "VmHWM"); 0 once the process is gone.
async function statusBytes(pid, field) {
  const status = await readFile(`/proc/${pid}/status`, "utf8").catch(() => "");
  const match = new RegExp(`^${field}:\\s+(\\d+) kB`, "m").exec(status);
  return match ? Number(match[1]) * 1024 : 0;
}

// Samples the sum of the window's processes' resident sizes every 50 ms until stopped; the
// largest sum seen.
function sampleWindowMemory(app) {
  let largest = 0;
  let running = true;
  const done = (async () => {
    while (running) {
      const processes = await app.windowProcesses();
      let sum = 0;
      for (const { pid } of processes) sum += await statusBytes(pid, "VmRSS");
      largest = Math.max(largest, sum);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  })();
  return async () => {
    running = false;
    await done;
    return largest;
  };
}

// Processor time (user and system, ms) the window's processes have used so far; a process that
// ended meanwhile is left out of both readings' difference.
async function processorTime(app) {
  const used = new Map();
  for (const { pid } of await app.windowProcesses()) {
    const stat = await readFile(`/proc/${pid}/stat`, "utf8").catch(() => "");
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    if (fields.length > 13) used.set(pid, ((Number(fields[11]) + Number(fields[12])) * 1000) / TICKS_PER_SECOND);
  }
  return used;
}

function processorSince(before, after) {
  let sum = 0;
  for (const [pid, ms] of after) sum += ms - (before.get(pid) ?? 0);
  return sum;
}

async function appPid(app) {
  const found = (await app.windowProcesses()).find((process) => process.name === "brevanty");
  if (!found) throw new Error("the program's process was not found");
  return found.pid;
}

// Records, in the page, each large answer's legs: the bridge call, its reply and how the reply
// named the answer, and every JSON.parse of a long text. The handler is kept referenced: a
// collected wrapper would come back without the patch.
const HOOK_ANSWERS = `
  const handler = window.webkit.messageHandlers.invoke;
  window.__handler = handler;
  const post = handler.postMessage.bind(handler);
  const parse = JSON.parse;
  window.__calls = [];
  window.__parses = [];
  handler.postMessage = (text) => {
    const call = { cmd: JSON.parse(text).cmd, called: performance.now() };
    window.__calls.push(call);
    return post(text).then((answer) => {
      call.answered = performance.now();
      call.road = typeof answer === "string" ? "text" : ["mappedAnswer", "heldAnswer"].find((key) => key in answer);
      return answer;
    });
  };
  JSON.parse = (text, reviver) => {
    const started = performance.now();
    const value = parse(text, reviver);
    if (typeof text === "string" && text.length > 1_000_000) {
      window.__parses.push({ started, took: performance.now() - started, chars: text.length });
    }
    return value;
  };`;

// The legs of the last call of `cmd`: call to reply, reply to the start of parsing (the take or
// the fetch), and the parse.
async function answerLegs(app, cmd) {
  const { calls, parses } = await app.driver.executeScript("return { calls: window.__calls, parses: window.__parses }");
  const call = calls.filter((each) => each.cmd === cmd).at(-1);
  const parsed = parses.find((each) => each.started >= call.answered);
  return {
    road: call.road,
    reply: call.answered - call.called,
    after: parsed.started - call.answered,
    parse: parsed.took,
    chars: parsed.chars,
    trip: parsed.started - call.called,
  };
}

const describeLegs = (legs) =>
  `reply ${legs.reply.toFixed(0)} ms, then ${legs.road === "mappedAnswer" ? "take" : legs.road === "heldAnswer" ? "fetch" : "nothing"} ` +
  `${legs.after.toFixed(0)} ms, JSON.parse ${legs.parse.toFixed(0)} ms of ${(legs.chars / 1e6).toFixed(1)} M characters`;

// Times one action in the page: from the click to the frame after `css` is in the page.
async function timeUntil(app, click, css) {
  const clicked = await app.driver.executeScript("return performance.now()");
  await click();
  const shown = await app.driver.executeAsyncScript(WATCH_FOR, css);
  return (shown ?? (await app.driver.executeScript("return performance.now()"))) - clicked;
}

// Takes one answer by invoke() in the page: milliseconds from the call to the parsed value.
const INVOKE = `
  const [cmd, args, done] = arguments;
  const started = performance.now();
  window.brevantyShell.invoke(cmd, args).then(
    (value) => done({ took: performance.now() - started, rows: Array.isArray(value) ? value.length : null }),
    (error) => done({ error: String(error) }),
  );`;

async function invokeTimed(app, cmd, args) {
  const took = await app.driver.executeAsyncScript(INVOKE, cmd, args);
  if (took.error) throw new Error(`${cmd}: ${took.error}`);
  return took;
}

// Answer files of the sizes timed: a JSON array of mixed texts (some multi-byte UTF-8).
async function writeAnswerFiles(folder) {
  const piece = JSON.stringify("Åsa Lindqvist, Göteborg, \"1862\" " + "x".repeat(4000));
  for (const size of SIZES_MB) {
    const count = Math.ceil((size * 1e6) / (piece.length + 1));
    await writeFile(path.join(folder, `${size}.json`), `[${Array(count).fill(piece).join(",")}]`);
  }
}

async function startApp(road, env = {}) {
  const app = new AppSession();
  app.folder = await mkdtemp(path.join(tmpdir(), "brevanty-bench-run-"));
  await cp(dataHome, path.join(app.folder, "data"), { recursive: true });
  await app.start({ ...appOptions, env: { BREVANTY_TEST_ANSWER_ROAD: road, BREVANTY_TEST_ANSWERS: answers, ...env } });
  await app.driver.manage().setTimeouts({ script: 900_000 });
  return app;
}

// One round on one road: start, open the tree, the list of people, the Review view.
async function round(road, figures, number) {
  const app = await startApp(road);
  try {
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
      if (painted === null) painted = await app.driver.executeScript("return performance.now()");
      // The reload's own time to the list, after the first page's start.
      origin = firstOrigin;
      how = "reloaded page";
    }
    const start = origin + painted - started;
    figures.start.push(start);
    console.log(`# ${road} ${number}: start ${start.toFixed(0)} ms to the tree list (${how}; ${load()})`);

    await page.treeRow("Big tree");
    await app.driver.executeScript(HOOK_ANSWERS);
    const stopOpen = sampleWindowMemory(app);
    const openCpu = await processorTime(app);
    const open = await timeUntil(app, () => page.click(".tree-list-item", "Big tree"), ".tree-node.focused");
    const openProcessor = processorSince(openCpu, await processorTime(app));
    const openMemory = await stopOpen();
    const webPeak = await statusBytes(await app.webProcess(), "VmHWM");
    const core = await answerLegs(app, "load_tree_core");
    figures.open.push(open);
    figures.openTrip.push(core.trip);
    figures.openParse.push(core.parse);
    figures.openRest.push(open - core.trip - core.parse);
    figures.webPeak.push(webPeak);
    figures.openMemory.push(openMemory);
    console.log(
      `# ${road} ${number}: open ${open.toFixed(0)} ms to the chart: ${describeLegs(core)}, ` +
        `the rest ${(open - core.trip - core.parse).toFixed(0)} ms; web process peak ${mb(webPeak)}, ` +
        `window's processes at most ${mb(openMemory)} together; processor ${openProcessor.toFixed(0)} ms (${load()})`,
    );

    const trees = await app.inPage(() => window.brevantyShell.invoke("list_trees"));
    const people = await invokeTimed(app, "list_people", { treeId: trees.ok[0].id, search: null });
    const peopleLegs = await answerLegs(app, "list_people");
    figures.people.push(people.took);
    console.log(
      `# ${road} ${number}: list of people (${people.rows} rows) in the page ${people.took.toFixed(0)} ms: ` +
        `${describeLegs(peopleLegs)} (${load()})`,
    );

    const stopReview = sampleWindowMemory(app);
    const reviewCpu = await processorTime(app);
    const review = await timeUntil(app, () => page.click(".nav-item", "Review"), ".issue-row");
    const reviewProcessor = processorSince(reviewCpu, await processorTime(app));
    const reviewMemory = await stopReview();
    figures.review.push(review);
    figures.reviewMemory.push(reviewMemory);
    console.log(
      `# ${road} ${number}: Review ${review.toFixed(0)} ms to the first row; ` +
        `window's processes at most ${mb(reviewMemory)} together; processor ${reviewProcessor.toFixed(0)} ms (${load()})`,
    );
    if (number === 1) {
      // The view's answers overlap; the review list's own legs come from a call of its own.
      const issues = await invokeTimed(app, "list_issues", { treeId: trees.ok[0].id });
      console.log(
        `# ${road}: the review list (${issues.rows} findings) in the page, once: ${issues.took.toFixed(0)} ms: ` +
          `${describeLegs(await answerLegs(app, "list_issues"))} (${load()})`,
      );
    }
  } finally {
    await app.stop();
  }
}

// Once per road: answers of each size read from a file, taken by invoke() in the page.
async function sizes(road) {
  const app = await startApp(road);
  try {
    await app.driver.executeScript(HOOK_ANSWERS);
    for (const size of SIZES_MB) {
      const took = [];
      const processor = [];
      let legs;
      for (let run = 0; run < SIZE_RUNS; run += 1) {
        const before = await processorTime(app);
        took.push((await invokeTimed(app, "test:answer_file", { name: `${size}.json` })).took);
        processor.push(processorSince(before, await processorTime(app)));
        legs = await answerLegs(app, "test:answer_file");
      }
      console.log(
        `# ${road}: a ${size} MB answer in the page: ${bestAndMedian(took)}; processor least ` +
          `${Math.min(...processor).toFixed(0)} ms; last: ${describeLegs(legs)} (${load()})`,
      );
    }
  } finally {
    await app.stop();
  }
}

// The place review queue needs the real gazetteer: one more program start with it, when it is built.
async function placeQueue(road) {
  const built = path.join(repoRoot, "backend/resources/gazetteer.sqlite");
  if (!existsSync(built)) return console.log("# list_place_review_items: no gazetteer built");
  const app = await startApp(road, { BREVANTY_TEST_GAZETTEER: built });
  try {
    await app.driver.executeScript(HOOK_ANSWERS);
    const trees = await app.inPage(() => window.brevantyShell.invoke("list_trees"));
    const took = await invokeTimed(app, "list_place_review_items", { treeId: trees.ok[0].id, filter: {} });
    const legs = await answerLegs(app, "list_place_review_items");
    console.log(
      `# ${road}: place review queue (${took.rows} rows) in the page ${took.took.toFixed(0)} ms: ${describeLegs(legs)} (${load()})`,
    );
  } finally {
    await app.stop();
  }
}

const shared = await mkdtemp(path.join(tmpdir(), "brevanty-bench-"));
const dataHome = await importGeneratedTree(shared, PEOPLE, 11);
const answers = path.join(shared, "answers");
await mkdir(answers);
await writeAnswerFiles(answers);
const appOptions = process.env.BREVANTY_BENCH_APP ? { binary: process.env.BREVANTY_BENCH_APP } : {};

const figures = Object.fromEntries(
  ROADS.map((road) => [
    road,
    {
      ...{ start: [], open: [], openTrip: [], openParse: [], openRest: [], webPeak: [], openMemory: [] },
      ...{ people: [], review: [], reviewMemory: [] },
    },
  ]),
);
for (let number = 1; number <= RUNS; number += 1) {
  for (const road of ROADS) await round(road, figures[road], number);
}
const least = (values) => mb(Math.min(...values));
const most = (values) => mb(Math.max(...values));
for (const road of ROADS) {
  const f = figures[road];
  console.log(`# figure (${road}): program start to the tree list painted: ${bestAndMedian(f.start)}`);
  console.log(`# figure (${road}): opening the ${PEOPLE}-person tree to the chart painted: ${bestAndMedian(f.open)}`);
  console.log(`#   the answer's trip (call to the text in the page): ${bestAndMedian(f.openTrip)}`);
  console.log(`#   JSON.parse of the answer: ${bestAndMedian(f.openParse)}`);
  console.log(`#   storing, layout and drawing: ${bestAndMedian(f.openRest)}`);
  console.log(`#   web process's peak resident size after the open: ${least(f.webPeak)} to ${most(f.webPeak)}`);
  console.log(`#   window's processes together during the open: at most ${least(f.openMemory)} to ${most(f.openMemory)}`);
  console.log(`# figure (${road}): the list of people without a search in the page: ${bestAndMedian(f.people)}`);
  console.log(`# figure (${road}): the Review view to its first row: ${bestAndMedian(f.review)}`);
  console.log(`#   window's processes together during Review: at most ${least(f.reviewMemory)} to ${most(f.reviewMemory)}`);
}
if (PEOPLE === 100_000) {
  for (const road of ROADS) await sizes(road);
  for (const road of ROADS) await placeQueue(road);
}
await rm(shared, { recursive: true, force: true });
