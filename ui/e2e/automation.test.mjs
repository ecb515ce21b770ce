// Automation is on only with --automation: without it WebDriver cannot take the window.
//
// The harness starts the program itself and the driver attaches to it: a driver that started the
// program kills it as soon as it refuses the session, so whether the program kept running could
// not be seen.

import assert from "node:assert/strict";
import { copyFile, mkdir, mkdtemp, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { test } from "node:test";
import { AppSession, appBinary } from "./harness.mjs";

test("without --automation no WebDriver session starts", { timeout: 60_000 }, async () => {
  const app = new AppSession();
  app.sessionTimeoutMs = 8_000;
  // Without the flag the test gazetteer variable is ignored, so this copy of the program finds
  // its gazetteer where a release keeps it: resources/ beside the executable.
  app.folder = await mkdtemp(path.join(tmpdir(), "brevanty-e2e-"));
  const binary = path.join(app.folder, "bin", "brevanty");
  await mkdir(path.join(app.folder, "bin", "resources"), { recursive: true });
  await copyFile(appBinary, binary);
  await writeFile(path.join(app.folder, "bin", "resources", "gazetteer.sqlite"), "");
  try {
    // The driver either waits for an automation session that never comes or gives up on it.
    await assert.rejects(
      app.start({ args: [], binary, attach: true }),
      /Starting a WebDriver session took longer than|Failed to match capabilities/,
    );
    assert.equal(app.driver, undefined);
    // The program itself started and is still running; it only refused to be driven.
    assert.ok((await app.appProcesses()).length > 0, "the app is not running");
    assert.doesNotMatch(app.output, /panicked/);
  } finally {
    await app.stop();
  }
});

// The same road with the flag: the driver attaches to a program it did not start, so the refusal
// above comes from the program and not from the way the driver reached it.
test("with --automation WebDriver attaches to the running program", { timeout: 60_000 }, async () => {
  const app = new AppSession();
  try {
    await app.start({ attach: true });
    assert.ok((await app.appProcesses()).length > 0, "the app is not running");
  } finally {
    await app.stop();
  }
});
