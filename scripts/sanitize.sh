#!/usr/bin/env bash
# The sanitizer runs, the same every time (make sanitize):
#   1. address and undefined-behaviour sanitizers together (Debug): the fast
#      tests, then corvanel-cli solving the public directmates at 32 threads;
#   2. thread sanitizer (-O2): the tests of the search threads, the thread
#      events, the registers, the engine and the window, then corvanel-cli
#      solving the public directmates at 32 threads, twice.
# The trees are built one after the other (build-asan-ubsan, build-tsan) and
# each is removed when its runs are done, unless SANITIZE_KEEP=1. The
# runtime options and the suppressions are in scripts/sanitizers/. Prints
# the time of every step and a summary, and keeps each step's output in
# sanitize-logs/; the exit status is 0 only when every run passed without a
# report. JOBS (default 12) bounds the build and the
# parallel tests. It takes long: it is for developers, not for CI.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${JOBS:-12}
# shellcheck source=sanitizers/env.sh
source scripts/sanitizers/env.sh
logs=$root/sanitize-logs
rm -rf "$logs"
mkdir -p "$logs"
summary=()
failed=0

# Runs a step, timed; its output goes to the terminal and to the log given.
step() {
  local name=$1 log=$2
  shift 2
  local start=$SECONDS
  echo "== $name"
  "$@" 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  local took=$((SECONDS - start))
  local verdict=passed
  if [[ $status -ne 0 ]]; then
    verdict="FAILED (status $status, see $log)"
    failed=1
  fi
  summary+=("$(printf '%-52s %5d s  %s' "$name" "$took" "$verdict")")
}

# corvanel-cli solving the public directmates at 32 threads in a fresh
# folder (queries to the online tablebase off); fails on a wrong answer and
# on a sanitizer report.
solve_public() {
  local cli=$1 work
  work=$(mktemp -d)
  scripts/public_problem_file.sh > "$work/public.cp"
  printf '[chess]\nLichessLevels=-1\n' > "$work/options.ini"
  (cd "$work" && "$cli" solve public.cp --threads 32 < /dev/null)
  local status=$?
  rm -rf "$work"
  return $status
}

# The ctest pattern of the test suites defined in the files given.
suites_of() {
  local names
  names=$(grep -ohE '^(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\([A-Za-z0-9_]+' "$@" | sed 's/.*(//' | sort -u |
          paste -sd'|')
  echo "(^|/)($names)\\."
}

remove_tree() {
  [[ ${SANITIZE_KEEP:-0} == 1 ]] || rm -rf "$1"
}

# 1. address + undefined behaviour
tree=build-asan-ubsan
step "asan+ubsan: configure and build" "$logs/asan-ubsan-build.log" \
  bash -c "cmake --preset asan-ubsan -DCMAKE_CXX_FLAGS_DEBUG=-g1 >/dev/null && cmake --build $tree -j $jobs"
if [[ -x $tree/src/corvanel-cli ]]; then
  step "asan+ubsan: fast tests" "$logs/asan-ubsan-fast-tests.log" \
    ctest --test-dir $tree -LE slow -j "$jobs" --output-on-failure
  step "asan+ubsan: public set, corvanel-cli --threads 32" "$logs/asan-ubsan-public.log" \
    solve_public "$root/$tree/src/corvanel-cli"
fi
remove_tree $tree

# 2. threads
tree=build-tsan
targets="tests_search tests_platform tests_registers tests_engine tests_window corvanel-cli"
step "tsan: configure and build" "$logs/tsan-build.log" \
  bash -c "cmake --preset tsan -DCMAKE_CXX_FLAGS_RELWITHDEBINFO='-O2 -g1 -DNDEBUG' >/dev/null && \
           cmake --build $tree -j $jobs --target $targets"
if [[ -x $tree/src/corvanel-cli ]]; then
  pattern=$(suites_of tests/platform/thread_event_test.cpp \
            $(find tests/search/threads tests/registers tests/engine tests/window -name '*_test.cpp'))
  step "tsan: thread, register, engine and window tests" "$logs/tsan-thread-tests.log" \
    ctest --test-dir $tree -LE slow -j "$jobs" --output-on-failure -R "$pattern"
  for run in 1 2; do
    step "tsan: public set, corvanel-cli --threads 32 (run $run)" "$logs/tsan-public-$run.log" \
      solve_public "$root/$tree/src/corvanel-cli"
  done
fi
remove_tree $tree

echo
echo "== sanitizer runs"
printf '%s\n' "${summary[@]}"
exit $failed
