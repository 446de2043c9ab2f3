#!/usr/bin/env bash
# Wall time of corvanel-cli on every problem of a problem file: one process
# per problem (so each time includes the program's start), then the total.
#
#   scripts/bench.sh FILE [corvanel-cli solve options, e.g. --threads 1]
#
# Builds the program first when the build folder has none (BUILD, default
# "build"). The runs take place in a temporary folder, with the settings of
# options.ini in the current folder when there is one, so that their logs
# stay out of the way. Exits 1 when a problem is not solved as its answer
# says.
set -euo pipefail

if [[ $# -lt 1 || ! -f "$1" ]]; then
  echo "usage: $0 FILE [--threads T] [--levels L] [--time-limit S]" >&2
  exit 2
fi
file=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
shift
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-build}
cli="$root/$build/src/corvanel-cli"
if [[ ! -x "$cli" ]]; then
  (cd "$root" && cmake --preset default -B "$build" >/dev/null && cmake --build "$build" --target corvanel-cli >/dev/null)
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[[ -f options.ini ]] && cp options.ini "$work/"
cd "$work"

# Problem ids: the first number of each entry's header, outside its braces.
mapfile -t ids < <(awk '
  { line = $0 }
  depth == 0 && match(line, /^[ \t]*[0-9]+([ \t]|$)/) { split(line, words, /[ \t]+/); print (words[1] == "" ? words[2] : words[1]) }
  { depth += gsub(/\{/, "{", line) - gsub(/\}/, "}", line) }
' "$file")
if [[ ${#ids[@]} -eq 0 ]]; then
  echo "no problem found in $file" >&2
  exit 2
fi

now() { date +%s.%N; }
seconds() { awk -v from="$1" -v to="$2" 'BEGIN { printf "%.2f", to - from }'; }
printf '%10s %10s  %s\n' problem seconds result
failed=0
start=$(now)
for id in "${ids[@]}"; do
  begin=$(now)
  run=0
  "$cli" solve "$file" --id "$id" "$@" >/dev/null 2>&1 || run=$?
  end=$(now)
  verdict=ok
  if [[ $run -ne 0 ]]; then
    verdict="failed (exit $run)"
    failed=$((failed + 1))
  fi
  printf '%10s %10.2f  %s\n' "$id" "$(seconds "$begin" "$end")" "$verdict"
done
total=$(seconds "$start" "$(now)")
printf '%10s %10.2f  %d problems, %d failed\n' total "$total" "${#ids[@]}" "$failed"
[[ $failed -eq 0 ]]
