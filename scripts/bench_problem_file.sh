#!/usr/bin/env bash
# Peak memory and time of corvanel-cli reading a large problem file and
# solving one problem of it: memory must follow the file's size, not the
# number of entries times a solving board.
#
#   scripts/bench_problem_file.sh [ENTRIES]   (default 200000)
#
# The file is generated in a temporary folder (entries cycling through a few
# directmates in 2, each with its answer) and removed afterwards; the run
# solves only its first problem, so the figures are those of loading the
# file. Needs /usr/bin/time (GNU time). BUILD names the build folder
# (default "build").
set -euo pipefail

entries=${1:-200000}
root=$(cd "$(dirname "$0")/.." && pwd)
cli="$root/${BUILD:-build}/src/corvanel-cli"
if [[ ! -x "$cli" ]]; then
  echo "no $cli: build first" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

awk -v entries="$entries" 'BEGIN {
  fen[0] = "3k1K2/8/8/1B6/8/2Q5/8/8";  key[0] = "Kf8-g7"
  fen[1] = "8/8/8/8/8/2K1p3/2Q5/4k3";  key[1] = "Qc2-g2"
  fen[2] = "8/3Q4/5k2/8/8/3PB1P1/8/K2B4";  key[2] = "Bd1-b3,  Bd1-h5"
  printf "UTF-8\r\n\r\n"
  for (id = 1; id <= entries; ++id) {
    n = id % 3
    printf "%d #2\r\n{\r\n\tDescription: generated entry %d\r\n\tFEN: %s\r\n\tAnswer:  %s\r\n}\r\n\r\n", id, id, fen[n], key[n]
  }
}' > many.cp

printf 'entries: %d, file: %s bytes\n' "$entries" "$(stat -c %s many.cp)"
/usr/bin/time -f 'peak memory: %M KB, wall time: %e s, exit: %x' "$cli" solve many.cp --id 1 --threads 1 \
  2>&1 >/dev/null | grep -oE '(peak memory|Command exited).*'
