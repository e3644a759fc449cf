#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over every source file under src/ and the headers they
# include from src/, with the release build's compile commands. Exits non-zero when there is a finding.
# Extra arguments are regular expressions that narrow the files, e.g. scripts/tidy.sh src/platform/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=build/release
if [ ! -f "$build/compile_commands.json" ]; then
  cmake --preset release >/dev/null
fi
tidy=$(command -v run-clang-tidy-14 || command -v run-clang-tidy)
patterns=("^$root/src/")
if [ $# -gt 0 ]; then
  patterns=()
  for p in "$@"; do patterns+=("^$root/${p#./}"); done
fi
# The compile commands are g++'s; clang does not know some of its warning switches.
"$tidy" -p "$build" -quiet -j "$(nproc)" -header-filter="^$root/src/" \
  -extra-arg=-Wno-unknown-warning-option "${patterns[@]}"
