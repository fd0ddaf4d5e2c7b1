# ./dev soak N [FIRST]: seeds FIRST (1) to FIRST+N-1, a few at a time. "./dev soak 1 17" replays seed 17.
# ATRIUM_SOAK_SECONDS shortens or lengthens the busy part of each seed; a seed replays only with the same.

[ $# -ge 1 ] && [ "$1" -gt 0 ] 2>/dev/null || fail "usage: ./dev soak N [FIRST]"
count=$1
first=${2:-1}
build check atrium-soak
logs=build/check/soak
rm -rf "$logs"
mkdir -p "$logs"

say "Soaking seeds $first to $((first + count - 1)), ${ATRIUM_SOAK_JOBS:-3} at a time; the logs go to $logs"
# Pictures are drawn on the CPU: a software renderer with a thread for every core in each seed spends more on waking
# them than it gains, and on a busy machine a seed then takes many times as long.
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
export program=build/check/bin/atrium-soak logs seconds=${ATRIUM_SOAK_SECONDS:-200}
# A seed takes the same steps however busy the machine is, only more slowly: the guard against one that hangs is an
# hour, and a seed that it stops says so rather than pass for a failed check.
seq "$first" $((first + count - 1)) | xargs -P "${ATRIUM_SOAK_JOBS:-3}" -I{} sh -c '
    timeout 3600 "$program" --seconds "$seconds" {} >"$logs/{}.log" 2>&1
    case $? in
        0) echo "seed {}: ok" ;;
        124) echo "seed {}: stopped after an hour" | tee -a "$logs/{}.log" ;;
        *) echo "seed {}: FAILED" ;;
    esac'
# grep -L fails when it lists a file, as it does for each failed seed.
failed=$({ grep -L '^seed [0-9]*: ok' "$logs"/*.log || true; } | xargs -rn1 basename | sed 's/\.log$//' | sort -n)
echo "soak.failed_seeds $(echo -n "$failed" | grep -c . || true)"
[ -z "$failed" ] || echo "soak.failed" $failed
if [ "$count" = 1 ] && [ -n "$failed" ]; then cat "$logs/$first.log"; fi
[ -z "$failed" ]
