#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Ruvo need.
# Does nothing (in about a second) when everything is already there.
set -euo pipefail

PACKAGES=(
    g++ cmake ninja-build ccache pkg-config
    qtbase5-dev qttools5-dev qttools5-dev-tools qt5-image-formats-plugins qttranslations5-l10n
    libopencv-core-dev libopencv-imgproc-dev libopencv-features2d-dev
    libquazip1-qt5-dev zlib1g-dev libjpeg62-turbo-dev
    xvfb xauth
    fonts-noto-cjk
)

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        {
            echo "setup: these Debian packages are missing: ${missing[*]}"
            echo "setup: installing them needs root, and sudo is not installed. Run this as root, then try again:"
            echo "    apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
        } >&2
        exit 1
    fi
    SUDO="sudo"
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
