#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: once under
# AddressSanitizer and UndefinedBehaviorSanitizer, once optimised (-O2).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

for preset in asan release; do
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

# The geometry's fuzzer (clang, libFuzzer): a bounded run of about a minute.
cmake --preset fuzz
cmake --build --preset fuzz
ctest --preset fuzz
