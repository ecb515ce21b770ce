// Starts the real app under WebDriver for one test file: WebKitWebDriver on a free port, the
// built brevanty --automation with a temporary data folder, an empty gazetteer file and a
// dialog queue. Every step that can hang has its own time limit.

import { spawn } from "node:child_process";
import { mkdtemp, readFile, readdir, rm, writeFile } from "node:fs/promises";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { Builder, By, until } from "selenium-webdriver";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const appBinary = path.join(root, "build/bin/brevanty");
// Writes a realistic GEDCOM file: gedcom_generator PEOPLE OUTPUT.ged SEED.
export const generator = path.join(root, "build/bin/gedcom_generator");

// Runs a program to its end: its exit status and standard error.
export function runProgram(program, args, env = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(program, args, { env: { ...process.env, ...env }, stdio: ["ignore", "ignore", "pipe"] });
    let stderr = "";
    child.stderr.on("data", (chunk) => (stderr += chunk));
    child.once("error", reject);
    child.once("exit", (status) => resolve({ status, stderr }));
  });
}

// Runs a program that must succeed.
export async function run(program, args) {
  const { status, stderr } = await runProgram(program, args);
  if (status !== 0) throw new Error(`${program} exited with ${status}: ${stderr}`);
}

export const START_TIMEOUT_MS = 30_000;

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

function withTimeout(promise, ms, what) {
  let timer;
  const limit = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} took longer than ${ms} ms`)), ms);
  });
  return Promise.race([promise, limit]).finally(() => clearTimeout(timer));
}

async function waitForDriver(port, driverProcess) {
  const deadline = Date.now() + START_TIMEOUT_MS;
  while (Date.now() < deadline) {
    if (driverProcess.exitCode !== null) throw new Error(`WebKitWebDriver exited with ${driverProcess.exitCode}`);
    try {
      const response = await fetch(`http://127.0.0.1:${port}/status`);
      if (response.ok) return;
    } catch {
      // not listening yet
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error("WebKitWebDriver did not start");
}

async function childProcesses(pid) {
  const children = [];
  try {
    for (const task of await readdir(`/proc/${pid}/task`)) {
      const text = await readFile(`/proc/${pid}/task/${task}/children`, "utf8");
      children.push(...text.split(" ").filter(Boolean).map(Number));
    }
  } catch {
    // the process has ended
  }
  return children;
}

async function descendants(pid) {
  const found = [];
  for (const child of await childProcesses(pid)) found.push(child, ...(await descendants(child)));
  return found;
}

function running(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

// Whether the process still runs: an ended one its parent has not yet reaped is a zombie ("Z"),
// which signal 0 still reaches.
async function live(pid) {
  const stat = await readFile(`/proc/${pid}/stat`, "utf8").catch(() => "");
  const state = stat.slice(stat.lastIndexOf(")") + 2, stat.lastIndexOf(")") + 3);
  return state !== "" && state !== "Z" && state !== "X";
}

// Gives the processes a moment to end by themselves, then ends those still running.
async function endProcesses(pids) {
  const deadline = Date.now() + 5_000;
  while (pids.some(running) && Date.now() < deadline) await new Promise((resolve) => setTimeout(resolve, 100));
  for (const pid of pids.filter(running)) process.kill(pid, "SIGKILL");
}

export class AppSession {
  constructor() {
    this.output = "";
    this.sessionTimeoutMs = START_TIMEOUT_MS;
  }

  // Collects what a process writes, the app's lines among it.
  listen(child) {
    child.stdout.on("data", (chunk) => (this.output += chunk));
    child.stderr.on("data", (chunk) => (this.output += chunk));
  }

  // Starts the driver and the app and waits until the start page shows the frame. With `attach`
  // the harness starts the app itself, with WebKit's inspector server on a free port as the driver
  // would, and the driver attaches to it there: the app is then this process's own child, so
  // whether it still runs is known for certain, and a driver that refuses the session cannot end
  // it (one that started the app kills it when its session fails).
  async start({ args = ["--automation"], binary = appBinary, env = {}, attach = false } = {}) {
    this.folder ??= await mkdtemp(path.join(tmpdir(), "brevanty-e2e-"));
    this.gazetteer = path.join(this.folder, "gazetteer.sqlite");
    this.dialogQueue = path.join(this.folder, "dialog-queue");
    this.dataHome = path.join(this.folder, "data");
    await writeFile(this.gazetteer, "");
    await writeFile(this.dialogQueue, "");
    const environment = {
      ...process.env,
      XDG_DATA_HOME: this.dataHome,
      XDG_CACHE_HOME: path.join(this.folder, "cache"),
      XDG_CONFIG_HOME: path.join(this.folder, "config"),
      BREVANTY_TEST_GAZETTEER: this.gazetteer,
      BREVANTY_TEST_DIALOG_QUEUE: this.dialogQueue,
      ...env,
    };

    let browserOptions = { binary, args };
    if (attach) {
      const targetAddress = `127.0.0.1:${await freePort()}`;
      this.appProcess = spawn(binary, args, {
        env: { ...environment, WEBKIT_INSPECTOR_SERVER: targetAddress, GTK_OVERLAY_SCROLLING: "1" },
        stdio: ["ignore", "pipe", "pipe"],
      });
      this.listen(this.appProcess);
      // Until the app listens there the driver keeps trying to reach it, as for an app it started.
      browserOptions = { targetAddress };
    }

    const port = await freePort();
    this.driverProcess = spawn("WebKitWebDriver", [`--port=${port}`], {
      env: environment,
      stdio: ["ignore", "pipe", "pipe"],
    });
    this.listen(this.driverProcess);
    await waitForDriver(port, this.driverProcess);

    const capabilities = { browserName: "Brevanty", "webkitgtk:browserOptions": browserOptions };
    this.driver = await withTimeout(
      new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities(capabilities).build(),
      this.sessionTimeoutMs,
      "Starting a WebDriver session",
    );
    await this.driver.wait(until.elementLocated(By.css(".app-shell")), START_TIMEOUT_MS);
    return this;
  }

  // Runs an async function in the page: its argument list ends with WebDriver's callback.
  async inPage(script, ...args) {
    return this.driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       Promise.resolve((${script})(...Array.from(arguments).slice(0, -1)))
         .then((value) => done({ ok: value }), (error) => done({ error }));`,
      ...args,
    );
  }

  // The app's process, while it runs: the one the harness started, or the one the driver did.
  async appProcesses() {
    let started = [];
    if (this.appProcess) started = [this.appProcess.pid];
    else if (this.driverProcess) started = await childProcesses(this.driverProcess.pid);
    const running = await Promise.all(started.map(live));
    return started.filter((_, index) => running[index]);
  }

  // The window's processes: the program and WebKit's helpers it started, each with the name of
  // its program ("brevanty", "WebKitWebProcess", "WebKitNetworkProcess").
  async windowProcesses() {
    const found = [];
    for (const pid of await this.appProcesses()) {
      for (const each of [pid, ...(await descendants(pid))]) {
        const command = await readFile(`/proc/${each}/cmdline`, "utf8").catch(() => "");
        if (command) found.push({ pid: each, name: path.basename(command.split("\0")[0]) });
      }
    }
    return found;
  }

  // The web process that shows the page.
  async webProcess() {
    const found = (await this.windowProcesses()).find((process) => process.name === "WebKitWebProcess");
    if (!found) throw new Error("the web process was not found");
    return found.pid;
  }

  // Ends the session, then the driver and any process it or the harness started that is still
  // running (the app and WebKit's helpers), and removes the folder once none of them can write to
  // it any more.
  async stop() {
    const driver = this.driverProcess;
    const app = this.appProcess;
    const started = driver ? await descendants(driver.pid) : [];
    if (app) started.push(app.pid, ...(await descendants(app.pid)));
    const session = this.driver;
    this.driver = undefined;
    this.driverProcess = undefined;
    this.appProcess = undefined;
    if (session) await withTimeout(session.quit(), 10_000, "Ending the WebDriver session").catch(() => {});
    for (const child of [driver, app]) {
      if (!child || child.exitCode !== null || child.signalCode !== null) continue;
      const exited = new Promise((resolve) => child.once("exit", resolve));
      child.kill("SIGTERM");
      await withTimeout(exited, 5_000, "Stopping a process").catch(() => child.kill("SIGKILL"));
    }
    await endProcesses(started);
    if (this.folder) await rm(this.folder, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    this.folder = undefined;
  }
}

// For the benchmarks: a data home (the XDG_DATA_HOME of a run) holding one tree named "Big tree",
// imported from a generated GEDCOM of `people` people with the given seed.
export async function importGeneratedTree(folder, people, seed) {
  const dataHome = path.join(folder, "data");
  const gedcom = path.join(folder, "big.ged");
  const gazetteer = path.join(folder, "empty-gazetteer.sqlite");
  await writeFile(gazetteer, "");
  await run(generator, [String(people), gedcom, String(seed)]);
  await run(path.join(root, "build/bin/brevanty-invoke"), [
    "--data-dir",
    path.join(dataHome, "io.ardenvale.brevanty"),
    "--gazetteer",
    gazetteer,
    "import_gedcom",
    JSON.stringify({ path: gedcom, name: "Big tree", onProgress: "__CHANNEL__:1" }),
  ]);
  return dataHome;
}

// The form in which the window hands a large JSON answer to the page: ASCII, each other UTF-16
// code unit written as its escape.
export const asciiJson = (json) =>
  json.replace(/[\u0080-\uffff]/g, (unit) => `\\u${unit.charCodeAt(0).toString(16).padStart(4, "0")}`);

// "best B ms, median M ms (N runs)"
export function bestAndMedian(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  const median = sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  return `best ${sorted[0].toFixed(0)} ms, median ${median.toFixed(0)} ms (${sorted.length} runs)`;
}
