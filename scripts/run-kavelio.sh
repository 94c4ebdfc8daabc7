#!/usr/bin/env bash
# Sets up and builds the suite, then starts Kavelio (arguments are passed on: a questionnaire,
# or a switch such as /OPTIONS).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >&2
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "Aucun affichage graphique n'a été détecté : lancez Kavelio depuis une session de bureau." >&2
    echo "Pour voir le questionnaire d'exemple sans fenêtre :" >&2
    echo "  build/suite/kavelio-cli dump build/suite/Exemples/Europe/Europe.kvf" >&2
    exit 1
fi
exec build/suite/kavelio "$@"
