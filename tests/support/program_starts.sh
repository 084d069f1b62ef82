#!/usr/bin/env bash
# Launches a program on the test's X display and checks that its window appears.
#   program_starts.sh BINARY WINDOW_TITLE
set -u
binary=$1
title=$2
"$binary" &
pid=$!
found=1
for _ in $(seq 50); do
  if xwininfo -root -tree 2>/dev/null | grep -qF "\"$title\""; then
    found=0
    break
  fi
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$binary exited before showing its window" >&2
    exit 1
  fi
  sleep 0.1
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
[ $found -eq 0 ] || echo "no window titled $title appeared" >&2
exit $found
