#!/usr/bin/env bash
# make run: the window on the sample problems. Without a display (none set,
# or the window program says it cannot reach one) one line says so, and the
# console solver solves the sample problems instead.
#
# The programs work in BUILD_DIR/run, a folder of the build's own, so that
# the settings, the logs and the databases they write never land in the
# checkout. Without a problem file they open the sample problems there: a
# copy of the repository's, made when the folder has none.
#
# With --build JOBS, first builds what it runs and nothing more: the console
# program without a display, else the window program with its crash-report
# helper and help files (and the console program only once the window
# program says it found no display).
#
# Usage: run.sh [--build JOBS] BUILD_DIR [PROBLEM_FILE]
set -uo pipefail

jobs=""
if [ "${1:-}" = "--build" ]; then
  jobs="$2"
  shift 2
fi
build="$(cd "${1:-build}" 2>/dev/null && pwd)" || { echo "run.sh: no build folder ${1:-build}" >&2; exit 2; }
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="$build/run"
mkdir -p "$folder"
if [ $# -ge 2 ]; then
  name="$2"
  # The programs work elsewhere: a relative path is taken from here.
  case "$2" in
    /*) file="$2" ;;
    *) file="$PWD/$2" ;;
  esac
else
  name="sample_problems.cp"
  file="$folder/sample_problems.cp"
  [ -e "$file" ] || cp "$root/sample_problems.cp" "$file"
fi
instead="so the console solver solves $name instead; \`make screenshot\` or \`xvfb-run -a make run\` shows the window on a virtual display"

build_targets() {
  [ -n "$jobs" ] || return 0
  cmake --build "$build" -j "$jobs" --target "$@" || exit $?
}

solve_in_console() {
  build_targets corvanel-cli
  cd "$folder" && exec "$build/src/corvanel-cli" solve "$file"
}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "make run: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), $instead"
  solve_in_console
fi
build_targets corvanel corvanel-crash-report corvanel_help_files
(cd "$folder" && exec "$build/src/corvanel" "$file")
status=$?
# 2: the window program found no display it could reach and said so.
if [ $status -eq 2 ]; then
  echo "make run: $instead"
  solve_in_console
fi
exit $status
