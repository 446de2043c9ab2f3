#!/usr/bin/env bash
# Runs a program on the first N processors of the affinity mask it is given,
# as on a laptop or a CI container of N processors, whatever the machine:
#
#   scripts/run_on_few_cores.sh N PROGRAM [ARGUMENTS...]
#
# The tests that read the processor count run so once more (tests/
# CMakeLists.txt). The processors are taken from the mask, not from 0 up: a
# container's CPU set may leave processor 0 out.
set -euo pipefail

count=$1
shift
list=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)
chosen=()
IFS=, read -ra ranges <<<"$list"
for range in "${ranges[@]}"; do
  first=${range%-*}
  last=${range#*-}
  for ((cpu = first; cpu <= last && ${#chosen[@]} < count; ++cpu)); do chosen+=("$cpu"); done
done
exec taskset -c "$(IFS=,; echo "${chosen[*]}")" "$@"
