# The sanitizers' runtime options, for scripts/sanitize.sh and for running a
# sanitizer build's tests by hand:
#   source scripts/sanitizers/env.sh && ctest --test-dir build-tsan
# Every report fails its run (the thread sanitizer exits with 66 at the end,
# the others stop at the first report), and the suppressions name what the
# libraries built without a sanitizer do where it cannot see.
sanitizers_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$sanitizers_dir/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$sanitizers_dir/ubsan.supp:print_suppressions=0"
export TSAN_OPTIONS="suppressions=$sanitizers_dir/tsan.supp:second_deadlock_stack=1:history_size=4:print_suppressions=0"
unset sanitizers_dir
