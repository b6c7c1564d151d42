#!/bin/bash
# The manual page describes the program as its parser has it: every command, every option of
# each and every value an option takes is in the page, and every option the page names is one
# that some command takes. A command or option added without a word in the page, or one the
# page still names after it went, fails here.
# Arguments: tarnel-phrases, its manual page source.
set -euo pipefail
tool=$1
page=$2
failed=0
fail() {
  echo "$*" >&2
  failed=1
}

# The page as a reader sees its words: roff's escaped hyphens as plain ones.
text=$(sed 's/\\-/-/g' "$page")
commands=$("$tool" --help | sed -n '/^Subcommands:/,/^$/p' | awk 'NR > 1 && NF { print $1 }')
[ -n "$commands" ] || fail "tarnel-phrases --help lists no command"

# Whether the text on standard input names the option $1, not merely a longer one.
names() { grep -qE -- "(^|[^a-z0-9-])$1([^a-z0-9-]|\$)"; }
# The options a help text shows, one a line.
options_of() { grep -oE '^ +(-h,)?--[a-z][a-z0-9-]*' | sed 's/^ *\(-h,\)\?//' | sort -u; }
# The page's entries for `command`: from each line that names it to the next item or section.
entries_of() {
  awk -v command="$1" '
    /^\.(TP|SH|PP)/ { inside = 0 }
    $0 ~ "^\\.B[IR]? \"?" command "( |\"|$)" { inside = 1 }
    inside' <<<"$text"
}
# Options of the whole program, told once under OPTIONS, with --force for every command that
# saves.
shared=$'--help\n--version\n--file\n--encoding\n--force'

helps=$("$tool" --help)
for command in $commands; do
  help=$("$tool" "$command" --help)
  helps+=$'\n'$help
  entries=$(entries_of "$command")
  if [ -z "$entries" ]; then
    fail "the page has no entry for the command $command"
    continue
  fi
  for option in $(options_of <<<"$help" | grep -vxF -e "$shared"); do
    names "$option" <<<"$entries" || fail "the page does not name $option under $command"
  done
done

options=$(options_of <<<"$helps")
for option in $(grep -xF -e "$shared" <<<"$options"); do
  names "$option" <<<"$text" || fail "the page does not name the option $option"
done
values=$(grep -oE '\{[^}]*\}' <<<"$helps" | tr -d '{}' | tr ',' '\n' | sort -u)
for value in $values; do
  grep -qwF -- "$value" <<<"$text" || fail "the page does not name the value $value"
done

for named in $(grep -oE -- '--[a-z][a-z0-9-]*' <<<"$text" | sort -u); do
  grep -qxF -- "$named" <<<"$options" || fail "the page names $named, which no command takes"
done
exit $failed
