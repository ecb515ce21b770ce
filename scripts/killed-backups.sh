#!/usr/bin/env bash
# What killed backups leave behind: a generated tree, an archive of it at the target, then COUNT
# backups to that target each killed (SIGKILL) at a random moment of its run, then one start of
# the program, and a count of the backup pieces left: beside the target, in the data folder's work
# area and in the system's temporary folder, with whether the earlier archive is still whole.
#   scripts/killed-backups.sh [COUNT] [PEOPLE] [SEED]     (defaults: 20 backups, 20000 people, 1)
# BREVANTY_INVOKE names another headless runner to measure (an earlier build, say).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
count="${1:-20}"
people="${2:-20000}"
RANDOM="${3:-1}"
invoke="${BREVANTY_INVOKE:-$root/build/bin/brevanty-invoke}"
generator="$root/build/bin/gedcom_generator"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
data="$work/data"
out="$work/out"
export TMPDIR="$work/tmp"
mkdir -p "$out" "$TMPDIR"
gazetteer="$work/gazetteer.sqlite"
: >"$gazetteer"
run() { "$invoke" --data-dir "$data" --gazetteer "$gazetteer" "$@"; }

"$generator" "$people" "$work/family.ged" >/dev/null
tree="$(run import_gedcom "{\"path\":\"$work/family.ged\",\"name\":\"Family\",\"onProgress\":\"__CHANNEL__:1\"}" 2>/dev/null | tr -d '"')"
args="{\"treeId\":\"$tree\",\"path\":\"$out/family.zip\"}"

start_ms=$(date +%s%3N)
run backup_tree "$args" >/dev/null
full_ms=$(( $(date +%s%3N) - start_ms ))
earlier="$(sha256sum "$out/family.zip" | cut -d' ' -f1)"
echo "tree of $people people; one whole backup takes $full_ms ms and $(stat -c %s "$out/family.zip") bytes"

# Counts what backups left: files beside the target other than the archive, entries of the work
# area, and backup folders in the system's temporary folder (where earlier builds made copies),
# with the bytes of the files in all of them.
leftovers() {
    local beside work_area system bytes
    beside=$(find "$out" -mindepth 1 -maxdepth 1 ! -name family.zip | wc -l)
    work_area=$(find "$data/temp" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l)
    system=$(find "$TMPDIR" -mindepth 1 -maxdepth 1 -name 'brevanty-backup-*' | wc -l)
    bytes=$( { find "$out" -type f ! -name family.zip -printf '%s\n'
               find "$data/temp" "$TMPDIR" -type f -printf '%s\n' 2>/dev/null; } | awk '{s+=$1} END {print s+0}')
    echo "$(( beside + work_area + system )) (beside the target $beside, work area $work_area, system temporary folder $system), files of $bytes bytes"
}

killed=0
attempts=0
while (( killed < count && attempts < count * 4 )); do
    attempts=$(( attempts + 1 ))
    delay_ms=$(( RANDOM * full_ms / 32768 ))
    # The runner itself in the background (not a shell running it), so the kill reaches it.
    "$invoke" --data-dir "$data" --gazetteer "$gazetteer" backup_tree "$args" >/dev/null 2>&1 &
    pid=$!
    sleep "$(printf '%d.%03d' $(( delay_ms / 1000 )) $(( delay_ms % 1000 )))"
    kill -KILL "$pid" 2>/dev/null || true
    status=0
    wait "$pid" 2>/dev/null || status=$?
    if (( status == 137 )); then killed=$(( killed + 1 )); fi
done

echo "killed backups: $killed (of $attempts started; the others finished first)"
echo "before the next start: $(leftovers)"
run list_trees >/dev/null
echo "after the next start:  $(leftovers)"
if [[ "$(sha256sum "$out/family.zip" | cut -d' ' -f1)" == "$earlier" ]]; then
    echo "the archive at the target: the earlier one, unchanged"
elif unzip -tq "$out/family.zip" >/dev/null 2>&1; then
    echo "the archive at the target: a later whole one"
else
    echo "the archive at the target: DAMAGED"
fi
