// The page's local storage lives in the data folder and survives a restart of the program.

import assert from "node:assert/strict";
import { test } from "node:test";
import { AppSession } from "./harness.mjs";

test("local storage is there again after the program is closed and started again", { timeout: 120_000 }, async () => {
  const first = new AppSession();
  const second = new AppSession();
  try {
    await first.start();
    await first.inPage(() => localStorage.setItem("brevanty.theme", "dark"));
    second.folder = first.folder;
    first.folder = undefined; // kept for the second run
    await first.stop();

    await second.start();
    assert.deepEqual(await second.inPage(() => localStorage.getItem("brevanty.theme")), { ok: "dark" });
  } finally {
    await first.stop();
    await second.stop();
  }
});
