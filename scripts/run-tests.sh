#!/usr/bin/env bash
# Sets up and builds the suite, then runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --parallel "$(nproc)" "$@"
# A short run of every fuzzing harness (built with clang, which the set-up installs).
scripts/fuzz.sh "${KAVELIO_FUZZ_SECONDS:-15}"
