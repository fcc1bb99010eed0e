#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Ruvo need.
# Does nothing (in about a second) when everything is already there.
set -euo pipefail

PACKAGES=(
    # building
    g++ cmake ninja-build ccache pkg-config
    qtbase5-dev qttools5-dev qttools5-dev-tools
    libopencv-core-dev libopencv-imgproc-dev libopencv-features2d-dev
    libquazip1-qt5-dev zlib1g-dev libjpeg62-turbo-dev
    # running: TIFF and other image formats, Qt's own Japanese texts, the Japanese font, and
    # xdg-open for the manual and the licence texts of "Help"
    qt5-image-formats-plugins qttranslations5-l10n fonts-noto-cjk xdg-utils
    # testing: a virtual display, and the checks of the desktop entry and the man page
    xvfb xauth desktop-file-utils man-db groff-base
)

# A package counts as there only when it is installed: one that was removed but not purged
# ("deinstall ok config-files") is missing.
missing=()
for p in "${PACKAGES[@]}"; do
    status="$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)"
    [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

root_line() {
    {
        echo "setup: these Debian packages are missing: ${missing[*]}"
        echo "setup: installing them needs root$1. Run this as root, then try again:"
        echo "    apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
    } >&2
    exit 1
}

export DEBIAN_FRONTEND=noninteractive
if [ "$(id -u)" -eq 0 ]; then
    echo "setup: installing ${missing[*]}"
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
    exit 0
fi
command -v sudo >/dev/null 2>&1 || root_line ", and sudo is not installed"
# sudo asks for a password on the terminal where it needs one. When it fails, its own message
# (in English under LC_ALL=C) tells a user it refuses from a password it could not get.
if ! sudo_err="$(LC_ALL=C sudo -v 2>&1 >/dev/null)"; then
    [ -z "$sudo_err" ] || printf '%s\n' "$sudo_err" >&2
    case "$sudo_err" in
    *"may not run sudo"* | *"not in the sudoers file"* | *"not allowed to execute"*)
        root_line ", and this user is not in the sudoers file" ;;
    *"terminal is required"* | *"password is required"* | *"incorrect password"* | *"no password was provided"*)
        root_line ", and sudo asked for a password and got none (no terminal) or a wrong one" ;;
    *)
        root_line ", and sudo failed" ;;
    esac
fi
echo "setup: installing ${missing[*]}"
sudo apt-get update -qq
sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
