# ./dev serve --data DIR --port N [other options of atrium-server]

data=
options=()
while [ $# -gt 0 ]; do
    if [ "$1" = --data ] && [ $# -ge 2 ]; then data=$(from_caller "$2"); shift; else options+=("$1"); fi
    shift
done
[ -n "$data" ] || fail "usage: ./dev serve --data DIR --port N"

prepare_server "$data"
exec "build/$preset/bin/atrium-server" --data "$data" "${options[@]}"
