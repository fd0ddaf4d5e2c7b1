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
seq "$first" $((first + count - 1)) | xargs -P "${ATRIUM_SOAK_JOBS:-3}" -I{} sh -c '
    if timeout 900 "$program" --seconds "$seconds" {} >"$logs/{}.log" 2>&1; then echo "seed {}: ok"; else echo "seed {}: FAILED"; fi'
failed=$(grep -L '^seed [0-9]*: ok' "$logs"/*.log | xargs -rn1 basename | sed 's/\.log$//' | sort -n)
echo "soak.failed_seeds $(echo -n "$failed" | grep -c .)"
[ -z "$failed" ] || echo "soak.failed" $failed
if [ "$count" = 1 ] && [ -n "$failed" ]; then cat "$logs/$first.log"; fi
