#!/usr/bin/env bash
# Builds backend/resources/gazetteer.sqlite with build/bin/gazetteer_builder from the place data
# that npm installed in backend/gazetteer-data, when the file is missing or older than the data or
# the builder. The file is made on every machine and never committed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

builder=build/bin/gazetteer_builder
data=backend/gazetteer-data
out=backend/resources/gazetteer.sqlite

if [[ ! -x "$builder" ]]; then
  echo "build-gazetteer: $builder is missing; run scripts/build.sh" >&2
  exit 1
fi
if [[ ! -d "$data/node_modules" ]]; then
  echo "build-gazetteer: the place data is not installed; run scripts/install-deps.sh" >&2
  exit 1
fi

# npm gives installed files a fixed old time, so the install stamp stands for the data's age.
inputs=("$builder" "$data/package-lock.json")
[[ -f "$data/node_modules/.install-stamp" ]] && inputs+=("$data/node_modules/.install-stamp")
while IFS= read -r input; do
  if [[ ! -e "$input" ]]; then
    echo "build-gazetteer: $input is missing; run scripts/install-deps.sh" >&2
    exit 1
  fi
  inputs+=("$input")
done < <("$builder" --data "$data/node_modules" --print-inputs)

stale=0
[[ -f "$out" ]] || stale=1
for input in "${inputs[@]}"; do
  [[ "$input" -nt "$out" ]] && stale=1
done
if ((stale)); then
  mkdir -p "$(dirname "$out")"
  "$builder" --data "$data/node_modules" --out "$out" --renames build/gazetteer-renames.tsv
fi
