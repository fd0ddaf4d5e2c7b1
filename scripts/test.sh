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
ctest --test-dir build/check -j "${ATRIUM_TEST_JOBS:-$(nproc)}" --output-on-failure --no-tests=error \
    ${module:+-L "^$module\$"} ${2:+-R "$2"}
