#!/bin/sh
# tarnel-demo --help and --version answer on the terminal and end, with no display to open a
# window on; an answer that cannot be written ends in failure. Arguments: the editor and the
# version it must tell.
set -eu
editor=$1
version=$2
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
fail() {
  echo "$*" >&2
  exit 1
}

told=$("$editor" --version) || fail "--version ended in failure"
[ "$told" = "tarnel-demo (Tarnel Demo App) $version" ] || fail "--version told: $told"
help=$("$editor" -style fusion --help) || fail "--help after a toolkit option ended in failure"
printf '%s\n' "$help" | grep -q '^Usage: tarnel-demo \[--help | --version\]$' ||
  fail "--help told: $help"
[ "$("$editor" -h)" = "$help" ] || fail "-h is not --help"
if "$editor" --version >/dev/full 2>/dev/null; then fail "a lost --version answer succeeded"; fi
