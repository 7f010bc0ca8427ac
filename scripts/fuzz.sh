#!/usr/bin/env bash
# A long run of the geometry's fuzzer: scripts/fuzz.sh [EXECUTIONS [JOBS [FUZZER]]]
# (defaults: 10000000 executions shared by one job per core, geometry_fuzz;
# geometry_soft_fuzz holds the software extended type against the x87 unit). Builds the
# preset fuzz, starts from the committed seeds in a scratch corpus under
# build/fuzz/long/, and fails on any finding (left in build/fuzz/long/findings/).
set -euo pipefail
cd "$(dirname "$0")/.."

total=${1:-10000000}
jobs=${2:-$(nproc)}
fuzzer=${3:-geometry_fuzz}

scripts/deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

dir=build/fuzz/long
rm -rf "$dir"
mkdir -p "$dir/corpus" "$dir/findings"
cp fuzz/corpus/* "$dir/corpus/"
cd "$dir"

# libFuzzer counts -runs per job.
per_job=$(( (total + jobs - 1) / jobs ))
status=0
"../fuzz/$fuzzer" -runs="$per_job" -jobs="$jobs" -workers="$jobs" -max_len=512 -timeout=60 \
  -print_final_stats=1 -artifact_prefix=findings/ corpus >/dev/null 2>&1 || status=$?

executed=$(awk '/^stat::number_of_executed_units:/ {n += $2} END {print n + 0}' fuzz-*.log)
findings=$(find findings -type f | wc -l)
echo "executions: $executed in $jobs jobs; findings: $findings (logs in $dir)"
if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ] || [ "$executed" -lt "$total" ]; then
  grep -h -A12 -E '^\*\*\* geometry fuzz finding|runtime error|ERROR: ' fuzz-*.log | head -60 >&2 || true
  exit 1
fi
