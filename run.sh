#!/usr/bin/env bash
# Builds Brevanty (installing what is missing) and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$root"
scripts/install-deps.sh
scripts/build.sh
if [[ ! -x build/bin/brevanty ]]; then
  echo "The desktop app is not built yet: only the headless runner and the tools exist in build/bin." >&2
  exit 1
fi
exec build/bin/brevanty "$@"
