// Start-up failures of the real program: each ends it with exit status 101 and its message.

import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtemp, rm, stat } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { describe, test } from "node:test";
import { appBinary } from "./harness.mjs";

function run(args, env) {
  return new Promise((resolve, reject) => {
    const child = spawn(appBinary, args, { env: { ...process.env, ...env }, stdio: ["ignore", "ignore", "pipe"] });
    let stderr = "";
    child.stderr.on("data", (chunk) => (stderr += chunk));
    child.once("error", reject);
    child.once("exit", (status) => resolve({ status, stderr }));
  });
}

describe("start-up failures", () => {
  const cases = [
    {
      name: "a missing gazetteer stops the setup step",
      args: ["--automation"],
      env: (folder) => ({ BREVANTY_TEST_GAZETTEER: path.join(folder, "no-such-gazetteer.sqlite") }),
      message:
        "Failed to setup app: error encountered during setup hook: Brevanty's offline place index is missing. " +
        "Prepare the gazetteer before starting this build.",
    },
    {
      name: "an unknown argument stops the shell",
      args: ["--no-such-option"],
      env: () => ({}),
      message: "error while running Brevanty: unknown argument --no-such-option",
    },
    {
      name: "a display that cannot be opened stops the shell",
      args: ["--automation"],
      env: () => ({ DISPLAY: ":9999", WAYLAND_DISPLAY: "" }),
      message: "error while running Brevanty: cannot open the display",
    },
  ];
  for (const { name, args, env, message } of cases) {
    test(name, { timeout: 30_000 }, async () => {
      const folder = await mkdtemp(path.join(tmpdir(), "brevanty-startup-"));
      try {
        const { status, stderr } = await run(args, { XDG_DATA_HOME: folder, XDG_CACHE_HOME: folder, ...env(folder) });
        assert.equal(status, 101);
        assert.match(stderr, /^thread 'main' panicked at [^\n]+:\n/m);
        assert.ok(stderr.includes(`\n${message}\n`), stderr);
      } finally {
        await rm(folder, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
      }
    });
  }

  test("the data folder and its catalog exist after a setup step that failed at the gazetteer", { timeout: 30_000 }, async () => {
    const folder = await mkdtemp(path.join(tmpdir(), "brevanty-startup-"));
    try {
      const { status } = await run(["--automation"], {
        XDG_DATA_HOME: folder,
        XDG_CACHE_HOME: folder,
        BREVANTY_TEST_GAZETTEER: path.join(folder, "none.sqlite"),
      });
      assert.equal(status, 101);
      assert.ok((await stat(path.join(folder, "io.ardenvale.brevanty", "catalog.sqlite"))).isFile());
    } finally {
      await rm(folder, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    }
  });
});
