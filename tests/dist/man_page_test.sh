#!/usr/bin/env bash
# The manual page formats without a warning, lists every switch with its case variants, carries
# sq5dll's own usage line, and names the settings file. Arguments: the page, the built sq5dll.
set -euo pipefail
page=$1
sq5dll=$2
for tool in groff man; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done

fail() { echo "FAIL: $*" >&2; exit 1; }

warnings=$(groff -man -ww -z "$page" 2>&1) || fail "groff: $warnings"
[ -z "$warnings" ] || fail "groff warnings: $warnings"
# The check Debian's lintian makes of a page.
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) ||
  fail "man: $warnings"
[ -z "$warnings" ] || fail "man warnings: $warnings"

text=$(MANWIDTH=200 LC_ALL=C.UTF-8 man -l "$page" 2>/dev/null)
section() {
  awk -v want="$1" '/^[A-Z][A-Z ]*$/ { in_section = ($0 == want); next } in_section' <<<"$text"
}

# Options: each switch's own entry starts a line and names all its case variants.
options=$(section OPTIONS)
while read -r variants; do
  grep -qE "^ +${variants}( |$)" <<<"$options" || fail "OPTIONS has no entry \"$variants\""
done <<'EOF'
/S, /s
/R, /r
/L, /l
/D, /d
/W, /w
/SS, /ss, /Ss, /sS
/C, /c
/\?
EOF

# The companion's usage as the program itself prints it.
usage=$("$sq5dll" 2>&1 >/dev/null | sed -n 's/^Usage: //p' || true)
[ -n "$usage" ] || fail "$sq5dll printed no usage line"
section SYNOPSIS | grep -qF "$usage" || fail "SYNOPSIS lacks \"$usage\""
companion=$(section "COMPANION PROGRAM")
for switch in /S /R /D /W --dry-run; do
  grep -qE "^ +$switch( |$)" <<<"$companion" || fail "COMPANION PROGRAM has no entry $switch"
done

files=$(section FILES)
# shellcheck disable=SC2016,SC2088 # the page's own text, not paths to expand
for path in '$XDG_CONFIG_HOME/Snapquit/Snapquit.conf' '~/.config/Snapquit/Snapquit.conf' \
  /usr/libexec/snapquit/ /usr/share/applications/snapquit.desktop; do
  grep -qF "$path" <<<"$files" || fail "FILES does not name $path"
done
echo "ok: $page"
