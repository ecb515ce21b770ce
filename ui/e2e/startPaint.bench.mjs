// Benchmark, run by hand (not a test): how long a user waits from starting the program to the
// tree list on screen, with no WebDriver in the way (its session set-up slows the start it times).
//   cd ui && node e2e/startPaint.bench.mjs [RUNS]
//
// Each run starts the plain program (no --automation) on its own Xvfb server whose screen is the
// window's size and lives in a memory-mapped file (-fbdir). The screen is read every few
// milliseconds until it has not changed for SETTLED_MS; the settled picture is the tree list as
// the user sees it, fonts and all. The figure is the time from just before the program is started
// to the first reading that already equals the settled picture; the first reading that differs
// from the empty screen (the window shown) is printed beside it.
// The runs share one cache folder, as a user's starts do (the GL driver keeps its compiled
// shaders there); the first start, with that folder still empty, is printed apart.

import { spawn } from "node:child_process";
import { access, cp, mkdtemp, open, rm, writeFile } from "node:fs/promises";
import { tmpdir, loadavg } from "node:os";
import path from "node:path";
import { appBinary, generator, run } from "./harness.mjs";
import { repoRoot } from "./pageDriver.mjs";

const PEOPLE = 100_000;
const RUNS = Math.max(1, Number(process.argv[2] ?? 5));
const WIDTH = 1360;
const HEIGHT = 900;
const SETTLED_MS = 2_000;
const LIMIT_MS = 30_000;
const invoke = path.join(repoRoot, "build/bin/brevanty-invoke");

// Starts Xvfb on a free display; resolves with the display number and the framebuffer file.
async function startX(folder) {
  const server = spawn(
    "Xvfb",
    ["-displayfd", "3", "-screen", "0", `${WIDTH}x${HEIGHT}x24`, "-fbdir", folder, "-nolisten", "tcp", "-nocursor"],
    { stdio: ["ignore", "ignore", "ignore", "pipe"] },
  );
  const display = await new Promise((resolve, reject) => {
    let text = "";
    server.stdio[3].on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve(Number(text.trim()));
    });
    server.once("exit", (status) => reject(new Error(`Xvfb exited with ${status}`)));
  });
  return { server, display, file: path.join(folder, "Xvfb_screen0") };
}

// Reads the pixels of an XWD file (Xvfb's -fbdir screen) into `into`; the header says where they start.
async function screenReader(file) {
  const handle = await open(file, "r");
  const header = Buffer.alloc(100);
  await handle.read(header, 0, 100, 0);
  const headerSize = header.readUInt32BE(0);
  const colours = header.readUInt32BE(19 * 4);
  const bytesPerLine = header.readUInt32BE(12 * 4);
  const start = headerSize + colours * 12;
  const size = bytesPerLine * HEIGHT;
  return {
    size,
    read: async (into) => {
      await handle.read(into, 0, size, start);
    },
    close: () => handle.close(),
  };
}

function statistics(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  const median = sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  return `best ${sorted[0].toFixed(0)} ms, median ${median.toFixed(0)} ms (${sorted.length} runs)`;
}

// One start: the times (ms after the spawn) of every distinct screen, until it settles.
async function timeOneStart(dataHome, cacheHome) {
  const folder = await mkdtemp(path.join(tmpdir(), "brevanty-paint-"));
  const x = await startX(folder);
  const screen = await screenReader(x.file);
  const empty = Buffer.alloc(screen.size);
  await screen.read(empty);
  let previous = Buffer.from(empty);
  let current = Buffer.alloc(screen.size);
  const changes = [];
  const env = {
    ...process.env,
    DISPLAY: `:${x.display}`,
    XDG_DATA_HOME: dataHome,
    XDG_CACHE_HOME: cacheHome,
    XDG_CONFIG_HOME: path.join(folder, "config"),
  };
  const started = performance.now();
  const app = spawn(appBinary, [], { env, stdio: "ignore" });
  try {
    let lastChange = started;
    while (changes.length === 0 || performance.now() - lastChange < SETTLED_MS) {
      if (performance.now() - started > LIMIT_MS) throw new Error("the screen never settled");
      if (app.exitCode !== null) throw new Error(`the program exited with ${app.exitCode}`);
      await screen.read(current);
      const now = performance.now();
      if (!current.equals(previous)) {
        changes.push({ at: now - started, pixels: Buffer.from(current) });
        [previous, current] = [current, previous];
        lastChange = now;
      }
      await new Promise((resolve) => setImmediate(resolve));
    }
  } finally {
    app.kill("SIGTERM");
    await new Promise((resolve) => (app.exitCode !== null ? resolve() : app.once("exit", resolve)));
    await screen.close();
    x.server.kill("SIGTERM");
    await rm(folder, { recursive: true, force: true });
  }
  if (changes.length === 0) throw new Error("the window never showed");
  const settled = changes.at(-1).pixels;
  const painted = changes.find((change) => change.pixels.equals(settled)).at;
  return { shown: changes[0].at, painted, frames: changes.length };
}

const shared = await mkdtemp(path.join(tmpdir(), "brevanty-paint-bench-"));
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
// The plain program finds the gazetteer at its usual places: the start needs only that it exists.
await access(path.join(repoRoot, "backend/resources/gazetteer.sqlite")).catch(() => {
  throw new Error("backend/resources/gazetteer.sqlite is missing: build it first (scripts/build.sh)");
});

const painted = [];
const cacheHome = path.join(shared, "cache");
try {
  for (let round = 0; round <= RUNS; round += 1) {
    // A fresh copy of the data folder each time, so that no run starts from another's state.
    const copy = await mkdtemp(path.join(tmpdir(), "brevanty-paint-run-"));
    await cp(dataHome, path.join(copy, "data"), { recursive: true });
    try {
      const load = loadavg()[0].toFixed(2);
      const run = await timeOneStart(path.join(copy, "data"), cacheHome);
      if (round > 0) painted.push(run.painted);
      console.log(
        `# ${round === 0 ? "first start, empty cache" : `start ${round}`}: ${run.painted.toFixed(0)} ms to the tree list painted ` +
          `(window shown at ${run.shown.toFixed(0)} ms, ${run.frames} screens; load ${load})`,
      );
    } finally {
      await rm(copy, { recursive: true, force: true });
    }
  }
  console.log(`# figure: program start to the tree list painted, without WebDriver: ${statistics(painted)}`);
} finally {
  await rm(shared, { recursive: true, force: true });
}
