# ./dev fuzz SECONDS [TARGET...]: each fuzz target of tests/fuzz for that long, ATRIUM_FUZZ_JOBS (2) at a time, from the
# cases kept in tests/fuzz/cases. What breaks one is left in build/fuzz/found/TARGET: add it to the target's cases once it is mended.

[ $# -ge 1 ] && [ "$1" -gt 0 ] 2>/dev/null || fail "usage: ./dev fuzz SECONDS [TARGET...]"
seconds=$1
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=($(ls tests/fuzz/*.cpp | xargs -n1 basename | sed 's/\.cpp$//'))
build fuzz "${targets[@]/#/fuzz_}"

export seconds
# What a target draws is drawn on the CPU and never looked at: the software renderer draws on the calling thread
# rather than waking a thread for every core at each frame.
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
jobs=${ATRIUM_FUZZ_JOBS:-2}
say "Fuzzing ${targets[*]} for $seconds s each, $jobs at a time; the logs go to build/fuzz/logs"
mkdir -p build/fuzz/logs
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} sh -c '
    mkdir -p build/fuzz/corpus/{} build/fuzz/found/{}
    dictionary=""
    [ ! -f tests/fuzz/{}.dict ] || dictionary=-dict=tests/fuzz/{}.dict
    # A world that lives from input to input keeps some of what each allocates, and a search for leaks after every
    # such input would scan it all.
    leaks=""
    ! grep -q "world lives from input to input" tests/fuzz/{}.cpp || leaks=-detect_leaks=0
    build/fuzz/bin/fuzz_{} build/fuzz/corpus/{} tests/fuzz/cases/{} $dictionary $leaks -max_total_time="$seconds" \
        -max_len=65536 -timeout=30 -rss_limit_mb=4096 -malloc_limit_mb=1024 -print_final_stats=1 -artifact_prefix=build/fuzz/found/{}/ \
        >build/fuzz/logs/{}.log 2>&1
    runs=$(sed -n "s/^stat::number_of_executed_units: *//p" build/fuzz/logs/{}.log)
    echo "fuzz.{}.executions ${runs:-0}"
    echo "fuzz.{}.per_second $(sed -n "s/^stat::average_exec_per_sec: *//p" build/fuzz/logs/{}.log)"
    found=$(ls build/fuzz/found/{} | wc -l)
    echo "fuzz.{}.found $found"
    [ "$found" = 0 ] || grep -m1 -E "ERROR|SUMMARY|deadly|Fail" build/fuzz/logs/{}.log | sed "s/^/  /"
'
