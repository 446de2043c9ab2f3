#!/usr/bin/env bash
# make run: the window on the sample problems. Without a display (none set,
# or the window program says it cannot reach one) one line says so, and the
# console solver solves the sample problems instead.
# Usage: run.sh BUILD_DIR [PROBLEM_FILE]
set -uo pipefail

build="${1:-build}"
file="${2:-sample_problems.cp}"
instead="so the console solver solves $file instead; \`make screenshot\` or \`xvfb-run -a make run\` shows the window on a virtual display"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "make run: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), $instead"
  exec "$build/src/corvanel-cli" solve "$file"
fi
"$build/src/corvanel" "$file"
status=$?
# 2: the window program found no display it could reach and said so.
if [ $status -eq 2 ]; then
  echo "make run: $instead"
  exec "$build/src/corvanel-cli" solve "$file"
fi
exit $status
