# ./dev run [--profile NAME] [the app's options]

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    say "There is no display, so here is the tour instead"
    ./dev tour build/tour
    say "The pictures are in $PWD/build/tour"
    exit
fi

data=$PWD/.data/server
build "$preset" atrium
prepare_server "$data"

# Every app holds this lock, shared. The server's wrapper holds the other while the server runs: it ends the server
# when the last app has let go, and lets go of the lock as soon as the server ends, however it ends, so that the next
# start starts another.
exec 8>"$data/apps.lock"
flock --shared 8
if flock --nonblock "$data/server.lock" true; then
    say "Starting the server (its log is $data/server.log)"
    : >"$data/server.log"
    setsid flock "$data/server.lock" bash -c '
        "$0" --data "$1" --port 0 & server=$!
        flock "$1/apps.lock" kill $server & ender=$!
        wait $server
        status=$?
        kill $ender 2>/dev/null
        echo "atrium-server: ended ($status)"' "build/$preset/bin/atrium-server" "$data" >"$data/server.log" 2>&1 8>&- &
fi
for _ in $(seq 100); do
    ! grep -q '^ready\|^atrium-server:' "$data/server.log" || break
    sleep 0.1
done
grep -q '^ready' "$data/server.log" || fail "the server did not start: $(cat "$data/server.log")"

say "Log in with one of these PINs:"
python3 - "$data/site.json" <<'PY'
import json, sys
for user in [user for user in json.load(open(sys.argv[1]))["users"] if "pin" in user][:5]:
    print(f"    {user['pin']}  {user['nick']} ({user.get('role', 'user')})")
PY
ATRIUM_SETTINGS=$data/client-settings.json exec "build/$preset/bin/atrium" --data "$PWD/.data/profiles" "$@"
