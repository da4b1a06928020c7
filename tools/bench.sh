#!/usr/bin/env bash
# Runs every benchmark briefly and prints the table of their ratios with the goals.
# Each figure is a ratio of medians (or a median alone) of the same run.
#   REPS=N           repetitions of each benchmark (default 3)
#   BUILD_DIR=DIR    where the programs were built (default build)
#   BENCH_FILTER=RE  only the benchmarks matching RE (Google Benchmark's filter)
# Build first: bash tools/build.sh. Output of each program lands in $BUILD_DIR/bench-logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${BUILD_DIR:-build}"
reps="${REPS:-3}"
logs="$build_dir/bench-logs"
mkdir -p "$logs"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
programs=(sondara_bench sondara_io_bench plot_bench drillsite_bench coverage_bench mainwin_bench quality_bench sondara_download_bench)
table="$logs/ratios.tsv"
: >"$table"
for program in "${programs[@]}"; do
    binary="$build_dir/bin/$program"
    [[ -x "$binary" ]] || binary="$build_dir/bench/$program"
    if [[ ! -x "$binary" ]]; then
        echo "$program: not built" >&2
        continue
    fi
    echo "running $program ..." >&2
    args=(--benchmark_repetitions="$reps" --benchmark_min_time=0.05 --benchmark_color=false)
    [[ -n "${BENCH_FILTER:-}" ]] && args+=(--benchmark_filter="$BENCH_FILTER")
    if ! "$binary" "${args[@]}" >"$logs/$program.txt" 2>&1; then
        echo "$program: failed, see $logs/$program.txt" >&2
    fi
    # (colour codes stripped, should a program print them anyway)
    sed 's/\x1b\[[0-9;]*m//g' "$logs/$program.txt" |
        awk -F'\t' -v p="$program" '$1 == "ratio" { print p "\t" $2 "\t" $3 "\t" $4 "\t" $5 }' >>"$table"
done
echo
{
    printf 'program\tfigure\tmedian\tgoal\tverdict\n'
    cat "$table"
} | column -t -s $'\t'
echo
echo "repetitions: $reps; logs in $logs"
