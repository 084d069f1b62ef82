#!/usr/bin/env bash
# Installs the build into a staging prefix, as a package would, and checks what landed there
# works from there: every program's --version, the windows shown and closed as a user closes
# them, wiltool's picture module found, the desktop files, metadata, manual pages and
# completions.
#   installed_programs.sh BUILD_DIR VERSION CLOSE_WINDOW
set -u
build=$1
version=$2
close_window=$3
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$stage" >/dev/null || { echo "cmake --install failed" >&2; exit 1; }
share=$stage/share

for program in Ardentry PellaryCropper wiltool dbtool spritecrop; do
  [ -x "$stage/bin/$program" ] || { fail "bin/$program is not installed"; continue; }
  out=$("$stage/bin/$program" --version 2>&1) && [ "$out" = "$program $version" ] ||
    fail "$program --version said: $out"
done

for app in Ardentry PellaryCropper; do
  id=io.github.ardentry.$app
  desktop-file-validate "$share/applications/$id.desktop" || fail "$id.desktop is not valid"
  appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" >/dev/null ||
    fail "$id.metainfo.xml is not valid: $(appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml")"
  for size in 16 22 24 32 48 64 128 256 512; do
    png=$share/icons/hicolor/${size}x$size/apps/$id.png
    [ "$(file -b "$png" 2>&1 | cut -d, -f2)" = " $size x $size" ] || fail "$png: $(file -b "$png" 2>&1)"
  done
  [ -s "$share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon for $app"
done

# The module for pictures other than bitmaps is found from the installed wiltool.
out=$("$stage/bin/wiltool" picture "$share/icons/hicolor/48x48/apps/io.github.ardentry.Ardentry.png" 2>&1)
[ "${out%%$'\n'Depth*}" = $'Width: 48\nHeight: 48' ] || fail "installed wiltool reads no PNG: $out"

for program in Ardentry PellaryCropper wiltool dbtool spritecrop; do
  page=$share/man/man1/$program.1.gz
  [ -f "$page" ] || { fail "no compressed manual page for $program"; continue; }
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
  LC_ALL=C.UTF-8 man -l "$page" 2>/dev/null | grep -q "$version" || fail "$page names no version"
done

# What a package's documents hold: who holds the copyright, and a changelog whose newest entry
# is this version, as the AppStream files' newest release is.
doc=$share/doc/ardentry
grep -q "^Copyright: " "$doc/copyright" 2>/dev/null || fail "no copyright file in $doc"
changelog=$(gzip -dc "$doc/changelog.gz" 2>/dev/null | head -1)
[ "${changelog%%)*}" = "ardentry ($version" ] || fail "the changelog starts: $changelog"
for app in Ardentry PellaryCropper; do
  metainfo=$share/metainfo/io.github.ardentry.$app.metainfo.xml
  grep -q "<release version=\"$version\"" "$metainfo" || fail "$metainfo has no release $version"
done

# Completion as bash does it: the words so far, and what the function offers.
complete_words() {
  bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    "$(complete -p "$1" | sed "s/.*-F \([^ ]*\) .*/\1/")" "$1" "${COMP_WORDS[-1]}" "${COMP_WORDS[-2]}"
    echo "${COMPREPLY[*]}"' _ "$@"
}
completions=$share/bash-completion/completions
while IFS='|' read -r file words expected; do
  read -r -a argv <<<"$words"
  [[ $words == *' ' ]] && argv+=("")
  got=$(complete_words "$completions/$file" "${argv[@]}")
  [ "$got" = "$expected" ] || fail "completion of '$words': '$got', not '$expected'"
done <<'CASES'
wiltool|wiltool imp|import import-pictures import-offsets
wiltool|wiltool new dir lib.wil --pa|--palette
wiltool|wiltool new dir lib.wil --palette |system bmp
dbtool|dbtool ex|export extend-items
dbtool|dbtool --unmarked-code-page 936 re|reindex restore
dbtool|dbtool export t.DB out.txt --f|--filter-stdmode
spritecrop|spritecrop --color Bl|Black Blue
CASES

# The windows: shown, then closed as a user closes them, and the program ends well.
export XDG_CONFIG_HOME=$stage/config
for window in "Ardentry|Ardentry" \
  "PellaryCropper|PellaryCropper - sprite cropper by the Ardentry project"; do
  program=${window%%|*}
  title=${window#*|}
  "$stage/bin/$program" &
  pid=$!
  shown=no
  for _ in $(seq 100); do
    if "$close_window" "$title" "$pid"; then
      shown=yes
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ $shown = no ]; then
    fail "$program showed no window titled $title"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    continue
  fi
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$program was still running 10 s after its window was closed"
    kill "$pid"
  fi
  wait "$pid"
  status=$?
  [ $status -eq 0 ] || fail "$program ended with $status after its window was closed"
done

[ $failures -eq 0 ] && echo "installed programs: all checks passed"
exit $((failures > 0))
