#!/usr/bin/env bash
# Builds everything (installing what is missing) and runs every test suite: the C++ suites under
# CTest, the back end's lint, the fuzz targets briefly, the front end's unit tests and lint, and the
# end-to-end tests of the real window.
# Ends with one line "N passed, N failed" summed over all suites.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$root"
scripts/install-deps.sh || { echo "0 passed, 1 failed"; exit 1; }
scripts/build.sh || { echo "0 passed, 1 failed"; exit 1; }

passed=0
failed=0
logs="$root/build/test-logs"
mkdir -p "$logs"

skipped=()

# C++ suites: one CTest test per GoogleTest case. CTest counts a skipped case among the passed
# ones and names it under "The following tests did not run".
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600 >"$logs/ctest.log" 2>&1
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$logs/ctest.log" | tail -1)
cat "$logs/ctest.log" | grep -E '\*\*\*|tests passed' | grep -v 'Skipped' | head -50
if [[ -n "$summary" ]]; then
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
  bad=$(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$summary")
  while read -r name; do
    [[ -n "$name" ]] && skipped+=("ctest: $name")
  done < <(sed -n -E 's/^[[:space:]]+[0-9]+ - (.*) \(Skipped\)$/\1/p' "$logs/ctest.log")
  passed=$((passed + total - bad - ${#skipped[@]}))
  failed=$((failed + bad))
else
  echo "ctest produced no summary"; tail -20 "$logs/ctest.log"
  failed=$((failed + 1))
fi

# Counts the lines "KIND NAME passed|failed" of a runner, one result each; any other outcome fails.
count_results() {
  local kind=$1 word name outcome
  while read -r word name outcome; do
    [[ $word == "$kind" ]] || continue
    if [[ $outcome == passed ]]; then
      passed=$((passed + 1))
    else
      failed=$((failed + 1)); echo "$kind $name: $outcome (logs in build/test-logs)"
    fi
  done
}

# The back end's lint: clang-format's layout and clang-tidy's checks, one result each.
count_results lint < <(scripts/lint.sh "$logs")

# A short run of every fuzz target (its own clang build in build-fuzz/): one result per target.
count_results fuzz < <(scripts/fuzz.sh --smoke "${BREVANTY_FUZZ_SECONDS:-8}" "$logs")

# Front-end unit tests and end-to-end tests.
while read -r kind rest; do
  if [[ $kind == counts ]]; then
    read -r p f <<<"$rest"
    passed=$((passed + p)); failed=$((failed + f))
  else
    skipped+=("$rest")
  fi
done < <(scripts/test-ui.sh "$logs" | grep -E '^(counts [0-9]+ [0-9]+|skipped .+)$')

if [[ $failed -gt 0 ]]; then
  # Enough of each runner's own output to see what failed; the whole logs stay in build/test-logs.
  for log in "$logs"/vitest.log "$logs"/eslint.log "$logs"/e2e.log; do
    [[ -f "$log" ]] && grep -E -i -B2 -A8 '(^not ok|FAIL|✗|✖|×)' "$log" | head -80
  done
fi
# Skipped tests count as neither passed nor failed; they are named on the line before the last.
if [[ ${#skipped[@]} -gt 0 ]]; then
  list=$(printf '%s; ' "${skipped[@]}")
  echo "${#skipped[@]} skipped: ${list%; }"
else
  echo "0 skipped"
fi
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
