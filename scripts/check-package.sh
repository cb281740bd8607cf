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
for file in /usr/share/padcraft/NV2400_SoundName.bin /usr/share/padcraft/KQ117M_SoundName.bin \
  /usr/share/applications/org.padcraft.Padcraft.desktop; do
  [ -f "$file" ] || { echo "not installed: $file" >&2; status=1; }
done
"${sudo[@]}" apt-get remove -y -qq padcraft
[ $status -eq 0 ] && echo "== $deb installs and runs"
exit $status
