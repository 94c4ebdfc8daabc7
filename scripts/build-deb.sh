#!/usr/bin/env bash
# Builds the Debian package of the suite into build-deb/, as a distribution ships it: the
# network update check is off (updates come with the system's packages).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >&2
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_UPDATE_CHECK=OFF >&2
cmake --build build-deb --parallel "$(nproc)" >&2
(cd build-deb && cpack -G DEB >&2)
ls build-deb/kavelio_*.deb
