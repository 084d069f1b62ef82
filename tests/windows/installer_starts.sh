#!/usr/bin/env bash
# Makes the installer from the build, installs it under Wine as a user would (silently), and
# starts both programs from where it put them: each must show its window. Then uninstalls.
#   installer_starts.sh SOURCE BUILD
set -euo pipefail
source=$1
build=$2
wine=$source/scripts/wine-run
installer=$("$source/scripts/package-windows" --built "$build" | tail -n1)
[ -f "$installer" ] || { echo "no installer at $installer" >&2; exit 1; }
prefix=$("$wine" --prefix)
installed="$prefix/drive_c/Program Files/Ardentry"
rm -rf "$installed"
"$wine" "$installer" /S
for f in Ardentry.exe PellaryCropper.exe wiltool.exe dbtool.exe spritecrop.exe qt.conf \
  qtbase_zh_CN.qm Uninstall.exe; do
  [ -f "$installed/$f" ] || { echo "the installer put no $f in Program Files" >&2; exit 1; }
done
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Ardentry"
for f in Ardentry.lnk PellaryCropper.lnk; do
  [ -f "$menu/$f" ] || { echo "no Start-menu entry $f" >&2; exit 1; }
done
version=$("$wine" 'C:\Program Files\Ardentry\dbtool.exe' --version | tr -d '\r')
[[ "$version" =~ ^dbtool\ [0-9]+\.[0-9]+ ]] || { echo "dbtool answered: $version" >&2; exit 1; }

# Starts PROGRAM from the installed folder and waits for a window titled TITLE.
shows() {
  local program=$1 title=$2 found=1
  setsid "$wine" "C:\\Program Files\\Ardentry\\$program" &
  local pid=$!
  for _ in $(seq 300); do
    if xwininfo -root -tree 2>/dev/null | grep -qF "\"$title\""; then
      found=0
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  kill -- -"$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # A program still running cannot be removed by the uninstaller.
  for _ in $(seq 100); do
    pgrep -f "Program Files.Ardentry.$program" >/dev/null || break
    sleep 0.1
  done
  [ $found -eq 0 ] || echo "$program showed no window titled $title" >&2
  return $found
}
export ARDENTRY_LANG=en
shows Ardentry.exe Ardentry
shows PellaryCropper.exe "PellaryCropper - sprite cropper by the Ardentry project"

# The uninstaller (which goes on from a copy of itself in the background) removes what was
# installed.
"$wine" 'C:\Program Files\Ardentry\Uninstall.exe' /S
for _ in $(seq 150); do
  [ -e "$installed" ] || break
  sleep 0.2
done
[ ! -e "$installed" ] || { echo "the uninstaller left: $(ls "$installed")" >&2; exit 1; }
[ ! -e "$menu" ] || { echo "the uninstaller left the Start-menu entries" >&2; exit 1; }
echo "installed, started and uninstalled: $installer"
