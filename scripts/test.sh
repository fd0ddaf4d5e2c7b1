# ./dev test [MODULE [PATTERN]]

module=${1:-}
if [ -n "$module" ] && [ "$module" != server ] && [ "$module" != journeys ] && [ "$module" != fuzz ]; then
    compgen -G "src/*/$module/tests" >/dev/null || fail "no module '$module' with tests"
fi

install_packages
say "Checking the format (./dev format mends it) and the order of modules"
format --dry-run --Werror
scripts/check_order.py
scripts/check_captures.py

if [ -n "$module" ]; then build check "${module}_tests"; else build check all; fi
run_tests() { ctest --test-dir build/check --output-on-failure --no-tests=error "$@"; }
# Pictures are drawn on the CPU. Many tests run at once, each on a thread or two of its own: a software renderer
# with a thread for every core in each of them spends more on waking them than it gains.
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
jobs=${ATRIUM_TEST_JOBS:-$(nproc)}
if [ -n "${2:-}" ] || { [ -n "$module" ] && [ "$module" != journeys ]; }; then
    run_tests -j "$jobs" ${module:+-L "^$module\$"} ${2:+-R "$2"}
else
    # The journeys with real windows draw on the CPU. The working day takes longest by far: it starts first, in a lane
    # of its own, and the other tests run beside it on the cores that it leaves, the other journeys with real windows
    # last and one at a time.
    day='^OnTheDesktop\.ThreePeopleWorkADay'
    # Each program's cases are listed when ctest first reads them after a build: once, before two of them read at once.
    run_tests -N >/dev/null
    (unset LP_NUM_THREADS; run_tests -j 1 -R "$day") &
    day_run=$!
    others=0
    run_tests -j "$(( jobs > 8 ? jobs - 4 : (jobs + 1) / 2 ))" ${module:+-L "^$module\$"} -E '^OnTheDesktop\.' || others=$?
    (unset LP_NUM_THREADS; run_tests -j 1 -R '^OnTheDesktop\.' -E "$day") || others=$?
    wait "$day_run" || exit
    exit "$others"
fi
