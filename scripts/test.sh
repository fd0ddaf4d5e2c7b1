# ./dev test [MODULE [PATTERN]]

module=${1:-}
if [ -n "$module" ] && [ "$module" != server ] && [ "$module" != journeys ] && [ "$module" != fuzz ]; then
    compgen -G "src/*/$module/tests" >/dev/null || fail "no module '$module' with tests"
fi

install_packages
say "Checking the format (./dev format mends it) and the order of modules"
format --dry-run --Werror
scripts/check_order.py

if [ -n "$module" ]; then build check "${module}_tests"; else build check all; fi
run_tests() { ctest --test-dir build/check --output-on-failure --no-tests=error "$@"; }
# Pictures are drawn on the CPU. Many tests run at once, each on a thread or two of its own: a software renderer
# with a thread for every core in each of them spends more on waking them than it gains.
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
jobs=${ATRIUM_TEST_JOBS:-$(nproc)}
if [ -n "${2:-}" ] || { [ -n "$module" ] && [ "$module" != journeys ]; }; then
    run_tests -j "$jobs" ${module:+-L "^$module\$"} ${2:+-R "$2"}
else
    # The journeys with real windows draw on the CPU: they go last and one at a time, so that no other test starves
    # their frames.
    run_tests -j "$jobs" ${module:+-L "^$module\$"} -E '^OnTheDesktop\.'
    (unset LP_NUM_THREADS; run_tests -j 1 -R '^OnTheDesktop\.')
fi
