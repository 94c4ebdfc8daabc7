#!/usr/bin/env bash
# Usage: scripts/fuzz.sh [SECONDS [HARNESS...]]
# Builds the libFuzzer harnesses of fuzz/ with clang into build-fuzz/ and runs each one named
# (all by default) for SECONDS seconds (15 by default: the smoke run of the tests; 0: no time
# limit), or for KAVELIO_FUZZ_RUNS executions when that is set (the long run of the README).
# A crash, a leak, undefined behaviour or a broken expectation stops it with the input kept as
# build-fuzz/crash-<harness>-*.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-15}"
shift || true
runs=()
if [[ -n "${KAVELIO_FUZZ_RUNS:-}" ]]; then
    runs=(-runs="$KAVELIO_FUZZ_RUNS")
    # Recording the whole stack of each allocation takes a quarter of a long run and grows its
    # memory without end. One frame is enough to find a leak (none at all hides them); replaying
    # the input kept (build-fuzz/fuzz/fuzz_<harness> build-fuzz/crash-<harness>-*) shows where
    # the memory was taken.
    export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=1}"
fi

if ! command -v clang++ >/dev/null; then
    echo "clang est absent : les harnais de fuzzing ne sont pas lancés."
    exit 0
fi
if [[ ! -f build-fuzz/build.ninja ]]; then
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_FUZZ=ON \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
fi
harnesses=(rtf questionnaire package results import platforms)
if (($# > 0)); then
    for harness in "$@"; do
        if [[ ! -f "fuzz/fuzz_$harness.cpp" ]]; then
            echo "Harnais inconnu : $harness (harnais : ${harnesses[*]})" >&2
            exit 2
        fi
    done
    harnesses=("$@")
fi
targets=()
for harness in "${harnesses[@]}"; do
    targets+=("fuzz_$harness")
done
cmake --build build-fuzz --parallel "$(nproc)" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
# The harnesses write each input to a file: in memory, a run goes faster than on the disk. Their
# files and work folders go in a folder of the run's own, removed at its end.
memory=/tmp
if [[ -d /dev/shm && -w /dev/shm ]]; then
    memory=/dev/shm
fi
TMPDIR="$(mktemp -d "$memory/kavelio-fuzz.XXXXXX")"
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
for harness in "${harnesses[@]}"; do
    corpus="build-fuzz/corpus/$harness"
    mkdir -p "$corpus"
    echo "Fuzzing : $harness ($seconds s${KAVELIO_FUZZ_RUNS:+, $KAVELIO_FUZZ_RUNS exécutions})"
    "build-fuzz/fuzz/fuzz_$harness" -max_total_time="$seconds" "${runs[@]}" -dict="fuzz/$harness.dict" \
        -max_len=65536 -rss_limit_mb=4096 -timeout=60 -print_final_stats=1 \
        -artifact_prefix="build-fuzz/crash-$harness-" "$corpus" "fuzz/corpus/$harness" 2>&1 |
        grep -E "^(stat::number_of_executed_units|==|SUMMARY|.*ERROR)" || true
    # The pipe hides the harness's own exit code: a crash, a leak or a hang of a minute leaves
    # its input behind. An input that was merely slow on a busy machine is no failure.
    if find build-fuzz -maxdepth 1 -name "crash-$harness-*" ! -name "crash-$harness-slow-unit-*" |
        grep -q .; then
        echo "Le harnais $harness a trouvé une entrée qui le fait échouer." >&2
        exit 1
    fi
done
