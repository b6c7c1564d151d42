#!/bin/bash
# tarnel-phrases merge3 as git's merge driver for the phrase file: two branches that each add,
# modify and delete entries, next to each other where a merge of lines would clash, merge
# cleanly; a comp both changed otherwise stops the merge with ours kept and the conflict told.
# Argument: tarnel-phrases.
set -euo pipefail
tool=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "$*" >&2
  exit 1
}
# The lines as Save writes them, one argument a line.
lines() { printf '%s\r\n' "$@"; }
phrases() { "$tool" --file userdef.txt "$@" >/dev/null; }

cd "$work"
git init -q -b main repository
cd repository
git config user.name tester
git config user.email tester@example.invalid
git config merge.tarnel-phrases.name "phrase files, entry by entry"
git config merge.tarnel-phrases.driver "'$tool' merge3 %O %A %B"
echo 'userdef.txt merge=tarnel-phrases' >.gitattributes
lines 'aa = one' 'bb = two' 'cc = three' 'dd = four' 'ee = five' >userdef.txt
git add .gitattributes userdef.txt
git commit -qm base

git checkout -qb laptop
phrases add ab "between aa and bb"
phrases set bb "two, from the laptop"
phrases del cc
git commit -qam laptop

git checkout -q main
phrases add ba "between bb and cc"
phrases set dd "four, from the desktop"
phrases del ee
git commit -qam desktop

told=$(git merge -q --no-edit laptop 2>&1) || fail "the merge stopped: $told"
[ "$(cat userdef.txt)" = "$(lines 'aa = one' 'ab = between aa and bb' 'ba = between bb and cc' \
  'bb = two, from the laptop' 'dd = four, from the desktop')" ] ||
  fail "merged file: $(cat -A userdef.txt)"
[ -z "$(git status --porcelain)" ] || fail "left behind: $(git status --porcelain)"
grep -q "taken from" <<<"$told" || fail "the merge driver did not run: $told"

# A comp changed otherwise on both sides: the merge stops, ours stays, the conflict is told.
git checkout -qb phone
phrases set aa "one, from the phone"
phrases add zz "only on the phone"
git commit -qam phone
git checkout -q main
phrases set aa "one, from the desktop"
git commit -qam "aa on the desktop"
if told=$(git merge --no-edit phone 2>&1); then fail "a conflict merged: $told"; fi
grep -qF 'conflict over aa: kept "one, from the desktop", not "one, from the phone"' <<<"$told" ||
  fail "the conflict was not told: $told"
grep -q "^aa = one, from the desktop" userdef.txt || fail "ours was not kept: $(cat userdef.txt)"
grep -q "^zz = only on the phone" userdef.txt || fail "their other change was lost"
[ "$(git diff --name-only --diff-filter=U)" = userdef.txt ] || fail "the file is not in conflict"
git merge --abort
