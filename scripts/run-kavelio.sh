#!/usr/bin/env bash
# Sets up and builds the suite, then runs Kavelio's main job.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >&2
exec build/suite/kavelio-cli dump "build/suite/Exemples/Capitales européennes.kvf" "$@"
