#!/usr/bin/env bash
# The libFuzzer targets (backend/fuzz), built with clang and its sanitizers into build-fuzz/.
#
#   scripts/fuzz.sh --build                  builds every target
#   scripts/fuzz.sh --list                   names the targets
#   scripts/fuzz.sh TARGET SECONDS [OUT]     fuzzes one target for SECONDS: new inputs go to
#                                            OUT/corpus, crashing inputs to OUT/ (default
#                                            build-fuzz/runs/TARGET), libFuzzer's log to OUT/fuzz.log
#   scripts/fuzz.sh --smoke SECONDS LOGDIR   a short run of every target; one line
#                                            "fuzz TARGET passed|failed" each
#
# Seeds: backend/fuzz/corpus/TARGET/ and, for the file readers, ../shared/data beside the repo.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
data="$root/../shared/data"
cxx="${BREVANTY_FUZZ_CXX:-clang++-16}"

build_targets() {
  # Runs started side by side share one build: each waits for the one before it.
  mkdir -p "$build"
  exec 9>"$build/.build-lock"
  flock 9
  if [[ ! -f "$build/build.ninja" ]]; then
    # Light optimisation and line tables only: quick to build, and the reports still name lines.
    cmake -S "$root" -B "$build" -G Ninja -DBREVANTY_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null || return 1
  fi
  cmake --build "$build" --parallel "${BREVANTY_FUZZ_JOBS:-$(nproc)}"
  local status=$?
  flock -u 9
  return $status
}

targets() {
  for src in "$root"/backend/fuzz/*.cpp; do basename "$src" .cpp; done
}

# The seed folders of a target that exist.
seeds() {
  local target=$1 dirs=("$root/backend/fuzz/corpus/$1")
  case $target in
    gedcom_text) dirs+=("$data/gedcom" "$data/gedcom-wild" "$data/hostile") ;;
    gedcom_zip | backup_restore) dirs+=("$data/hostile") ;;
  esac
  for d in "${dirs[@]}"; do [[ -d $d ]] && echo "$d"; done
}

# A target's own libFuzzer options, one a line.
options() {
  case $1 in
    # Texts of hundreds of parts; the target refuses longer ones.
    place_text) echo "-max_len=65536" ;;
  esac
}

run_target() {
  local target=$1 seconds=$2 out=$3
  local program="$build/bin/fuzz_$target"
  [[ -x $program ]] || { echo "no fuzz target $target (build first: scripts/fuzz.sh --build)" >&2; return 2; }
  mkdir -p "$out/corpus"
  local seed_dirs=() own_options=()
  mapfile -t seed_dirs < <(seeds "$target")
  mapfile -t own_options < <(options "$target")
  UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}" \
    "$program" -max_total_time="$seconds" -timeout="${BREVANTY_FUZZ_TIMEOUT:-120}" -rss_limit_mb=2560 -print_final_stats=1 \
    "${own_options[@]}" -artifact_prefix="$out/" "$out/corpus" "${seed_dirs[@]}" >"$out/fuzz.log" 2>&1
}

case "${1:-}" in
  --build) build_targets ;;
  --list) targets ;;
  --smoke)
    seconds=${2:?seconds}; logs=${3:?log folder}
    mkdir -p "$logs"
    if ! build_targets >"$logs/fuzz-build.log" 2>&1; then
      tail -30 "$logs/fuzz-build.log" >&2
      echo "fuzz build failed"
      exit 1
    fi
    for target in $(targets); do
      out="$logs/fuzz/$target"
      rm -rf "$out"
      if run_target "$target" "$seconds" "$out"; then
        echo "fuzz $target passed"
      else
        echo "fuzz $target failed"
        grep -E -A20 '^==[0-9]+==ERROR|runtime error|deadly signal' "$out/fuzz.log" | head -40 >&2
      fi
    done
    ;;
  "" | -h | --help) sed -n 2,13p "$0"; exit 2 ;;
  *)
    target=$1; seconds=${2:?seconds}; out=${3:-$build/runs/$target}
    build_targets >/dev/null || exit 1
    run_target "$target" "$seconds" "$out"; status=$?
    grep -E '^(#[0-9]+ +DONE|Done [0-9]+ runs|stat::number_of_executed_units)' "$out/fuzz.log" | tail -3
    exit $status
    ;;
esac
