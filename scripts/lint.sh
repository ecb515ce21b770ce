#!/usr/bin/env bash
# Lint of the back end's C++ (backend/): the layout clang-format gives it (.clang-format) and the
# checks of clang-tidy (.clang-tidy) over every source the build compiles.
#
#   scripts/lint.sh [LOGDIR]    checks both; one line "lint format|tidy passed|failed" each, the
#                               tools' own output in LOGDIR (default build/test-logs)
#   scripts/lint.sh --format    rewrites the back end's files in the house layout
#
# clang-tidy reads build/compile_commands.json, so the build comes first (scripts/build.sh).
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

format=clang-format-14
tidy=clang-tidy-16
run_tidy=run-clang-tidy-16

# Every C++ file of the back end; generated files live in build/ only.
sources() {
  find backend/src backend/tests backend/tools backend/fuzz -type f \( -name '*.cpp' -o -name '*.h' \) | sort
}

if [[ ${1:-} == --format ]]; then
  sources | xargs "$format" -i
  exit $?
fi

logs="${1:-$root/build/test-logs}"
mkdir -p "$logs"

if sources | xargs "$format" --dry-run -Werror >"$logs/lint-format.log" 2>&1; then
  echo "lint format passed"
else
  echo "lint format failed"
fi

# The build's compile commands are GCC's. clang 16 takes C++23 as c++2b and, like the fuzz build,
# must announce the concepts and coroutines that libstdc++ 12 and Asio look for.
tidy_args=(-std=c++2b -U__cpp_concepts -D__cpp_concepts=202002L -DASIO_HAS_CO_AWAIT=1 -DASIO_HAS_STD_COROUTINE=1
  -Wno-unknown-warning-option)
extra=()
for arg in "${tidy_args[@]}"; do extra+=("-extra-arg=$arg"); done
if [[ -f build/compile_commands.json ]] &&
  "$run_tidy" -clang-tidy-binary "$(command -v "$tidy")" -p build -quiet -j "$(nproc)" "${extra[@]}" \
    "^$root/backend/(src|tests|tools)/" >"$logs/lint-tidy.log" 2>&1; then
  echo "lint tidy passed"
else
  echo "lint tidy failed"
fi
