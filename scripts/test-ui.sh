#!/usr/bin/env bash
# Runs the front end's unit tests (Vitest), its lint (ESLint) and the end-to-end tests of the real window
# (node --test under Xvfb). Prints on stdout, and nothing else there, one line "counts P F" per
# suite and one line "skipped NAME" per test a suite skipped (skipped tests count as neither);
# the runners' own output goes to the log folder given as $1.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
logs="${1:-$root/build/test-logs}"
mkdir -p "$logs"
cd "$root/ui"

# Vitest writes its totals as JSON; a run that wrote none counts as one failure.
unit_json="$logs/vitest.json"
rm -f "$unit_json"
npx vitest run --reporter=default --reporter=json --outputFile.json="$unit_json" >"$logs/vitest.log" 2>&1
if [[ -s "$unit_json" ]]; then
  node -e '
    const r = require(process.argv[1]);
    console.log(`counts ${r.numPassedTests} ${r.numFailedTests}`);
    for (const file of r.testResults)
      for (const t of file.assertionResults)
        if (["skipped", "pending", "todo"].includes(t.status)) console.log(`skipped vitest: ${t.fullName}`);
  ' "$unit_json"
else
  echo "counts 0 1"
fi

# Lint (ESLint with React's rules of hooks) counts as one suite: passed when it reports nothing.
if npx eslint src >"$logs/eslint.log" 2>&1; then
  echo "counts 1 0"
else
  echo "counts 0 1"
fi

# End to end: the built app under WebDriver, on a virtual display big enough for the window. One
# file at a time: windows stacked on one display hide each other, and WebKit holds back animation
# frames and painting of a hidden window.
# In TAP a skipped or unfinished test is an "ok" line marked "# SKIP" or "# TODO"; "# pass" leaves them out.
e2e_log="$logs/e2e.log"
xvfb-run -a -s "-screen 0 1920x1080x24" node --test --test-concurrency=1 --test-reporter=tap e2e/*.test.mjs >"$e2e_log" 2>&1
pass=$(grep -E '^# pass [0-9]+$' "$e2e_log" | tail -1 | awk '{print $3}')
fail=$(grep -E '^# fail [0-9]+$' "$e2e_log" | tail -1 | awk '{print $3}')
cancelled=$(grep -E '^# cancelled [0-9]+$' "$e2e_log" | tail -1 | awk '{print $3}')
if [[ -n "$pass" && -n "$fail" ]]; then
  echo "counts $pass $((fail + ${cancelled:-0}))"
else
  echo "counts 0 1"
fi
sed -n -E 's/^ *ok [0-9]+ - (.*) # (SKIP|TODO).*$/skipped e2e: \1/p' "$e2e_log"
