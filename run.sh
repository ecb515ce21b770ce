#!/usr/bin/env bash
# Builds Brevanty (installing what is missing) and starts it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$root"
scripts/install-deps.sh
scripts/build.sh
exec build/bin/brevanty "$@"
