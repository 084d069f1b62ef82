#!/usr/bin/env bash
# Makes the Debian package of the build, as scripts/package does from its release build, and
# checks it as Debian's own checker does: no error and no warning from lintian, the CJK font a
# dependency (the windows' Chinese texts are boxes without it).
#   debian_package.sh BUILD_DIR
set -u
build=$1
command -v lintian >/dev/null && command -v dpkg-deb >/dev/null || {
  echo "lintian or dpkg-deb is not installed (scripts/setup installs them)"
  exit 77
}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || {
  cat "$out/cpack.log" >&2
  exit 1
}
deb=$(ls "$out"/ardentry_*.deb)
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
depends=$(dpkg-deb -f "$deb" Depends)
[[ ", $depends," == *", fonts-noto-cjk,"* ]] || fail "Depends: $depends"
# A build made for /usr puts wiltool's picture module under lib/<triplet>/, as scripts/package
# does; one made for another prefix puts it in lib/, where the package tools add ldconfig calls
# that the real package does not have.
suppress=()
grep -q '^CMAKE_INSTALL_PREFIX:PATH=/usr$' "$build/CMakeCache.txt" ||
  suppress=(--suppress-tags maintscript-calls-ldconfig)
lintian --fail-on error,warning "${suppress[@]}" "$deb" >"$out/lintian.txt" 2>&1
status=$?
report=$(grep -v '^running with root' "$out/lintian.txt")
[ -z "$report" ] || fail "lintian says:"$'\n'"$report"
[ "$status" -eq 0 ] || fail "lintian ended with $status"
[ $failures -eq 0 ] && echo "Debian package: lintian has nothing to say"
exit $((failures > 0))
