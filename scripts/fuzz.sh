#!/bin/sh
# Builds the libFuzzer targets with clang (tree build-fuzz) and fuzzes each for as long as
# asked, at most JOBS at a time, from the committed corpus (tests/fuzz/corpus/<target>).
# New inputs are kept in build-fuzz/fuzz-work/<target>/corpus, crashes in .../artifacts.
#   fuzz.sh [SECONDS] [TARGET...]     (default 60 s, every target; JOBS=4)
# Prints each target's executions, executions per second and the total; fails on a crash.
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-60}"
[ $# -gt 0 ] && shift
jobs="${JOBS:-4}"
targets="$*"
[ -n "$targets" ] ||
    targets="skill_data character_data service_settings notifications remote_config pref_values dates"

command -v clang++ >/dev/null 2>&1 || { echo "fuzz.sh: clang++ not found" >&2; exit 1; }
CC=clang CXX=clang++ ./scripts/build.sh build-fuzz RelWithDebInfo -DDASHFALL_FUZZ=ON \
    ${FUZZ_CMAKE_ARGS:-} -- fuzz_targets

run_one() {
    name="$1"
    work="build-fuzz/fuzz-work/$name"
    mkdir -p "$work/corpus" "$work/artifacts"
    "build-fuzz/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
        -artifact_prefix="$work/artifacts/" "$work/corpus" "tests/fuzz/corpus/$name" \
        >"$work/log" 2>&1
    echo $? >"$work/status"
}

# Batches of $jobs: every run lasts the same time.
running=0
for t in $targets; do
    run_one "$t" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait
        running=0
    fi
done
wait

failed=0
total=0
for t in $targets; do
    work="build-fuzz/fuzz-work/$t"
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)"
    rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log" | tail -n 1)"
    status="$(cat "$work/status")"
    verdict=ok
    [ "$status" = 0 ] || { verdict="FAILED (see $work/log)"; failed=1; }
    printf '%-18s %12s runs %8s exec/s  %s\n' "$t" "${runs:-?}" "${rate:-?}" "$verdict"
    total=$((total + ${runs:-0}))
done
printf '%-18s %12s runs\n' total "$total"
exit "$failed"
