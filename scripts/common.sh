# What every verb of ./dev needs. Sourced from the project's root.

say() { printf '\033[1m» %s\033[0m\n' "$*" >&2; }
fail() { printf 'dev: %s\n' "$*" >&2; exit 2; }

install_packages() {
    local wanted missing sudo=()
    wanted=$(grep -v '^#' scripts/packages.txt | xargs -n1 | sort -u)
    missing=$(comm -23 <(echo "$wanted") \
        <(dpkg-query -W -f '${db:Status-Status} ${Package}\n' | awk '$1 == "installed" { print $2 }' | sort -u))
    [ -n "$missing" ] || return 0
    say "Installing" $missing
    [ "$(id -u)" = 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -q >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing >&2
}

configure() {
    install_packages
    if [ ! -f "build/$1/build.ninja" ]; then
        say "Configuring ($1)"
        cmake --preset "$1" --log-level=WARNING >/dev/null
    fi
    [ "$1" != check ] || ln -sf build/check/compile_commands.json .
}

# build PRESET TARGET...
build() {
    configure "$1"
    say "Building ${*:2}"
    ninja -C "build/$1" -k 5 "${@:2}" >&2
}

# format [clang-format options]: over every source file of the project.
format() {
    find $(ls -d src server demo tests 2>/dev/null) \( -name '*.h' -o -name '*.cpp' \) -print0 |
        xargs -0 -n 40 -P "$(nproc)" clang-format-19 "$@"
}

export LSAN_OPTIONS="suppressions=$PWD/scripts/library_leaks.txt:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1
export ASAN_OPTIONS="detect_stack_use_after_return=0:malloc_context_size=12:${ASAN_OPTIONS:-}"
export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-19

# A path as the person who typed it meant it.
from_caller() { (cd "$caller_folder" && realpath -m "$1"); }

# The build that run, serve and tour use.
preset=${ATRIUM_PRESET:-release}

# prepare_server DIR: builds the server, and gives a data folder without a site the demo's.
prepare_server() {
    build "$preset" atrium-server demo_site
    if [ ! -f "$1/site.json" ]; then
        say "Setting up the demo site in $1"
        mkdir -p "$1"
        cp -rn "build/$preset/demo-site/." "$1"
    fi
}
