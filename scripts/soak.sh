#!/usr/bin/env bash
# The long soak by hand: a seeded random run of commands through the dispatcher with the
# invariants checked after each one. The test suite runs a shorter one.
#   scripts/soak.sh [STEPS] [SEED]      (defaults: 10000 steps, a seed from the clock)
# A failure prints the seed and the last commands; run again with that seed to replay it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
steps="${1:-10000}"
seed="${2:-$(date +%s)}"
cmake --build build --target test_faults >/dev/null
echo "soak: $steps steps, seed $seed"
start=$(date +%s)
BREVANTY_SOAK_STEPS="$steps" BREVANTY_SOAK_SEED="$seed" BREVANTY_TEST_DATA_DIR="$root/../shared/data" \
  build/tests/test_faults --gtest_filter='Soak.*'
echo "soak: $(( $(date +%s) - start )) s"
