#!/usr/bin/env bash
# Installs the Debian packages the suite needs (only those missing), then configures and builds
# it into build/, staging the programs in build/suite/.
set -euo pipefail

cd "$(dirname "$0")/.."

packages=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    qt6-multimedia-dev libfluidsynth-dev timgm6mb-soundfont
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    qt6-translations-l10n fonts-liberation2 fonts-dejavu-core
    clang poppler-utils desktop-file-utils openssl
    lintian appstream libxml2-utils dpkg-dev
    chromium firefox-esr
)
# Node.js may come from elsewhere than Debian (with its own npm): the commands count.
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    echo "Installation des paquets manquants : ${missing[*]}"
    sudo_cmd=()
    if [[ $(id -u) -ne 0 ]]; then
        sudo_cmd=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The web pages are tried in Chromium and Firefox ESR through Puppeteer, with axe-core (versions
# locked).
if [[ ! -d tests/web/node_modules ]] || [[ tests/web/package-lock.json -nt tests/web/node_modules ]]; then
    (cd tests/web && npm ci --no-audit --no-fund --silent)
    touch tests/web/node_modules
fi

build_type="${KAVELIO_BUILD_TYPE:-RelWithDebInfo}"
if [[ ! -f build/build.ninja ]]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$build_type"
fi
cmake --build build --parallel "$(nproc)"
