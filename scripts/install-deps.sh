#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages that building, running, testing and packaging Padcraft
# need, when any of them is missing. Needs root or sudo for apt-get.
# Qt 6 by default; PADCRAFT_QT_MAJOR=5 installs Qt 5 instead.
set -euo pipefail

case "${PADCRAFT_QT_MAJOR:-6}" in
  # The kit library is an SQLite database, reached through Qt SQL's QSQLITE driver; the
  # translations are made with Qt's lupdate and lrelease.
  5) qt=(qtbase5-dev libqt5sql5-sqlite qttools5-dev qttools5-dev-tools) ;;
  6) qt=(qt6-base-dev libqt6sql6-sqlite qt6-tools-dev qt6-l10n-tools) ;;
  *) echo "PADCRAFT_QT_MAJOR must be 5 or 6" >&2; exit 2 ;;
esac
packages=(
  build-essential cmake pkg-config clang-format
  "${qt[@]}" librtmidi-dev libjack-jackd2-dev
  jackd2
  # The captions end in a full-width colon, which DejaVu lacks: WenQuanYi Micro Hei has it.
  xvfb xauth fonts-dejavu-core fonts-wqy-microhei
  # The checks of the desktop entry, the kit file type, the AppStream data, the shell
  # completion and the Debian package; pdftoppm to look at a kit sheet.
  desktop-file-utils shared-mime-info appstream bash-completion dpkg-dev file poppler-utils
  # The stacks of a test program that hangs or crashes.
  gdb
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
else
  echo "These packages are missing and installing them needs root: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
