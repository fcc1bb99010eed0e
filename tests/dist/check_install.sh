#!/usr/bin/env bash
# check_install.sh BUILD_DIR SOURCE_DIR: installs the build into a scratch prefix and checks
# what a distribution needs of it. Prints each fault and exits 1 when there is one.
set -uo pipefail
build="$1"
src="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
faults=0
fault() {
    echo "FAULT: $*"
    faults=$((faults + 1))
}

cmake --install "$build" --prefix "$prefix" >/dev/null || fault "cmake --install failed"

for f in bin/ruvo share/ruvo/LICENSE share/ruvo/license_LGPL.txt share/ruvo/license_OpenCV.txt \
    share/ruvo/license_QuaZip.txt share/ruvo/license_libjpeg-turbo.txt \
    share/ruvo/doc/index.html share/icons/hicolor/scalable/apps/ruvo.svg \
    share/icons/hicolor/256x256/apps/ruvo.png share/man/man1/ruvo.1 share/applications/ruvo.desktop; do
    [ -s "$prefix/$f" ] || fault "$f is not installed"
done
cmp -s "$src/LICENSE" "$prefix/share/ruvo/LICENSE" || fault "the installed LICENSE differs from the source's"
grep -q "GNU GENERAL PUBLIC LICENSE" "$prefix/share/ruvo/LICENSE" && grep -q "Version 3" "$prefix/share/ruvo/LICENSE" ||
    fault "LICENSE is not the GNU GPL version 3"
# the licences of the libraries linked besides Qt and OpenCV, each with its full text
grep -q "static linking exception" "$prefix/share/ruvo/license_QuaZip.txt" &&
    grep -q "GNU LESSER GENERAL PUBLIC LICENSE" "$prefix/share/ruvo/license_QuaZip.txt" &&
    grep -q "Version 2.1" "$prefix/share/ruvo/license_QuaZip.txt" ||
    fault "license_QuaZip.txt is not the LGPL 2.1 with QuaZip's static linking exception"
grep -q "Independent JPEG Group" "$prefix/share/ruvo/license_libjpeg-turbo.txt" &&
    grep -q "^License: BSD-3-clause" "$prefix/share/ruvo/license_libjpeg-turbo.txt" ||
    fault "license_libjpeg-turbo.txt does not hold the IJG and the BSD licences"

# the PNG is 256 x 256 (the width and height of its IHDR chunk)
png="$prefix/share/icons/hicolor/256x256/apps/ruvo.png"
if [ -s "$png" ]; then
    size="$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')"
    [ "$size" = "0000010000000100" ] || fault "ruvo.png is not 256 x 256 (IHDR $size)"
fi

desktop="$prefix/share/applications/ruvo.desktop"
if [ -s "$desktop" ]; then
    grep -qx "Icon=ruvo" "$desktop" || fault "the desktop entry names no icon"
    grep -qx "Exec=\"$prefix/bin/ruvo\"" "$desktop" || fault "the desktop entry does not start $prefix/bin/ruvo"
    out="$(desktop-file-validate "$desktop" 2>&1)" || fault "desktop-file-validate refuses the entry: $out"
    [ -z "$out" ] || fault "desktop-file-validate: $out"
fi

man="$prefix/share/man/man1/ruvo.1"
if [ -s "$man" ]; then
    warnings="$(MANWIDTH=80 man --warnings -E UTF-8 -l "$man" 2>&1 >/dev/null)" || fault "man -l fails on ruvo.1"
    [ -z "$warnings" ] || fault "man -l warns: $warnings"
    text="$(MANWIDTH=80 man -E UTF-8 -l "$man" 2>/dev/null)"
    for section in NAME SYNOPSIS OPTIONS "BATCH WORDS" EVALUATION FILES "EXIT STATUS"; do
        grep -q "^$section" <<<"$text" || fault "ruvo.1 has no section $section"
    done
fi

[ "$faults" -eq 0 ] && echo "install into a scratch prefix: every file there, both validators content"
exit $((faults > 0))
