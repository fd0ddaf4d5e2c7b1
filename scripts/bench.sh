# ./dev bench [PREFIX]: tests/bench/NAME.cpp prints the figures that begin with "NAME.".

prefix=${1:-}
programs=()
for source in tests/bench/"${prefix%%.*}"*.cpp; do
    [ -f "$source" ] || fail "no figure begins with '$prefix'"
    programs+=("bench_$(basename "$source" .cpp)")
done

build release "${programs[@]}"
for program in "${programs[@]}"; do
    "build/release/bin/$program" | awk -v prefix="$prefix" 'substr($0, 1, length(prefix)) == prefix'
done
