#!/usr/bin/env bash
# The desktop entry validates, names the program and its icon, and its actions start the
# program with switches it knows. Argument: the .desktop file.
# desktop-file-validate's only allowed remark is the hint about two main categories: Utility and
# System together put the entry under System Tools alone in the menus that file both.
set -euo pipefail
file=$1
command -v desktop-file-validate >/dev/null || { echo "SKIP: no desktop-file-validate"; exit 77; }

fail() { echo "FAIL: $*" >&2; exit 1; }

report=$(desktop-file-validate "$file" 2>&1) || fail "desktop-file-validate: $report"
remarks=$(grep -v ': hint: value "Utility;System;" for key "Categories" in group "Desktop Entry" contains more than one main category' <<<"$report" || true)
[ -z "$remarks" ] || fail "desktop-file-validate remarks: $remarks"

# Value of KEY in GROUP, empty when absent.
value() {
  awk -v group="[$1]" -v key="$2" '
    /^\[/ { in_group = ($0 == group) }
    in_group && index($0, key "=") == 1 { print substr($0, length(key) + 2) }
  ' "$file"
}

expect() {
  local got
  got=$(value "$1" "$2")
  [ "$got" = "$3" ] || fail "[$1] $2 is \"$got\", want \"$3\""
}

expect "Desktop Entry" Type Application
expect "Desktop Entry" Name Snapquit
expect "Desktop Entry" Exec snapquit
expect "Desktop Entry" Icon snapquit
expect "Desktop Entry" Categories "Utility;System;"
expect "Desktop Entry" Terminal false
expect "Desktop Entry" Actions "Shutdown;Reboot;Logoff;Configure;"

# Each action: its name and the one switch it passes.
while read -r action switch name; do
  expect "Desktop Action $action" Name "$name"
  expect "Desktop Action $action" Exec "snapquit $switch"
done <<'EOF'
Shutdown /S Shut down
Reboot /R Reboot
Logoff /L Log off
Configure /C Configure
EOF

# Every action group is listed, and every listed one exists.
groups=$(grep -o '^\[Desktop Action [^]]*\]' "$file" | sed 's/^\[Desktop Action \(.*\)\]$/\1/' | sort)
listed=$(value "Desktop Entry" Actions | tr ';' '\n' | sed '/^$/d' | sort)
[ "$groups" = "$listed" ] || fail "action groups ($groups) differ from Actions= ($listed)"
echo "ok: $file"
