# Shared by the bench scripts: counting a process's wake-ups and reading its memory.
# The caller sets $pid.

# "TID SWITCHES" for every thread of $pid: each context switch is a wake-up.
switches() {
  local f n
  for f in /proc/"$pid"/task/*/status; do
    n=$(awk '/ctxt_switches/ { s += $2 } END { print s + 0 }' "$f" 2>/dev/null) || continue
    echo "$(basename "$(dirname "$f")") $n"
  done
}

# Wake-ups per second of $pid once settled, over $1 seconds. Threads that end meanwhile (Qt's
# painting pool, after 30 s idle) take their count with them, so only threads seen at both ends
# count: the others' switches before their end are not known.
wakeups() {
  local span=$1 before after
  sleep 1
  before=$(switches)
  sleep "$span"
  after=$(switches)
  awk -v s="$span" 'NR == FNR { b[$1] = $2; next } ($1 in b) { d += $2 - b[$1] }
    END { printf "%.2f\n", d / s }' <(echo "$before") <(echo "$after")
}

# A field of /proc/$pid/status, in kB for the memory ones.
status_kb() { awk -v k="$1:" '$1 == k { print $2 }' "/proc/$pid/status"; }
