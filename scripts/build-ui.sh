#!/usr/bin/env bash
# Builds the front end into ui/dist, which the app embeds. Skipped when dist is newer than every
# source of the front end. The asset table's CMake glob re-checks the file list at build time, so a
# build whose file names changed re-configures by itself.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ui="$root/ui"
stamp="$ui/dist/index.html"

sources_changed() {
  [[ -f "$stamp" ]] || return 0
  local newer
  newer=$(find "$ui/src" "$ui/public" "$ui/index.html" "$ui/package.json" "$ui/package-lock.json" \
    "$ui"/vite.config.* "$ui"/tsconfig*.json -newer "$stamp" -print -quit 2>/dev/null)
  [[ -n "$newer" ]]
}

if ! sources_changed; then
  exit 0
fi
if [[ ! -d "$ui/node_modules" ]]; then
  (cd "$ui" && npm ci --no-audit --no-fund --loglevel=error)
fi
echo "build-ui: building ui/dist"
(cd "$ui" && npm run --silent build) >&2
# Vite leaves the old mtime on files it did not change; the start page marks the whole build.
touch "$stamp"
