# ./dev tour DIR [PREFIX]

[ $# -ge 1 ] || fail "usage: ./dev tour DIR [PREFIX]"
build "$preset" atrium-tour
"build/$preset/bin/atrium-tour" "$(from_caller "$1")" "${@:2}"
