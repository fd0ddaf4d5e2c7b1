# ./dev tour DIR [PREFIX]

[ $# -ge 1 ] || fail "usage: ./dev tour DIR [PREFIX]"
build "${ATRIUM_PRESET:-release}" atrium-tour
"build/${ATRIUM_PRESET:-release}/bin/atrium-tour" "$(from_caller "$1")" "${@:2}"
