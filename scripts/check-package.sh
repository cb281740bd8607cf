#!/usr/bin/env bash
# Makes the Debian package from build/ (run scripts/test.sh or scripts/build.sh first), installs
# it with apt-get as a user would, checks that the installed tools run from any folder, and
# removes it again. Needs root or sudo.
set -euo pipefail
cd "$(dirname "$0")/../build"
rm -f padcraft_*.deb
cpack -G DEB
deb=$(ls padcraft_*.deb)
dpkg-deb --info "$deb" | grep -E '^ (Package|Version|Depends|Recommends):'
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get install -y -qq "./$deb"
status=0
(cd / && /usr/bin/padcraft-cli --version) | grep -qx "padcraft-cli $(dpkg-deb -f "$deb" Version)" ||
  { echo "the installed padcraft-cli does not run" >&2; status=1; }
# The kit library needs Qt's SQLite driver, a plugin the package has to ask for itself.
library=$(mktemp -d)
(cd / && /usr/bin/padcraft-cli library search --library "$library/library.sqlite" >/dev/null) ||
  { echo "the installed padcraft-cli cannot open a kit library" >&2; status=1; }
rm -rf "$library"
# A kit sheet lays its page out with Qt's fonts and offscreen platform, which no program links.
sheet=$(mktemp -d)
{ printf 'KIT\002'; head -c 232 /dev/zero; } > "$sheet/blank.kit"
(cd / && /usr/bin/padcraft-cli sheet "$sheet/blank.kit" -o "$sheet/blank.pdf" 2>/dev/null) &&
  head -c 5 "$sheet/blank.pdf" | grep -q '%PDF-' ||
  { echo "the installed padcraft-cli cannot write a kit sheet" >&2; status=1; }
rm -rf "$sheet"
for file in /usr/share/padcraft/NV2400_SoundName.bin /usr/share/padcraft/KQ117M_SoundName.bin \
  /usr/share/applications/org.padcraft.Padcraft.desktop \
  /usr/share/mime/packages/org.padcraft.Padcraft.xml /usr/share/man/man1/padcraft.1 \
  /usr/share/man/man1/padcraft-cli.1 /usr/share/man/man1/padcraft-module.1 \
  /usr/share/bash-completion/completions/padcraft-cli; do
  [ -f "$file" ] || { echo "not installed: $file" >&2; status=1; }
done
"${sudo[@]}" apt-get remove -y -qq padcraft
[ $status -eq 0 ] && echo "== $deb installs and runs"
exit $status
