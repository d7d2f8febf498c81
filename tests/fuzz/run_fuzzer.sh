#!/usr/bin/env bash
# Runs one fuzz target for a bounded time, starting from its committed seeds. New inputs and
# any crashing one are kept in the build folder, never in the source tree.
# usage: run_fuzzer.sh FUZZER SEED_DIR WORK_DIR SECONDS
set -euo pipefail
fuzzer=$1 seeds=$2 work=$3 seconds=$4
mkdir -p "$work/corpus" "$work/artifacts"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# -close_fd_mask=3: the game's own output is noise here; libFuzzer and the sanitizers keep
# reporting on a copy of standard error.
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 -max_len=4096 \
    -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
    "$work/corpus" "$seeds"
