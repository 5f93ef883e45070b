#!/usr/bin/env bash
# Where a process tree's PSS lies: per process, and per kind of mapping
# (heap and other anonymous memory, shared libraries, fonts, GPU and shared
# buffers, the rest), then the shared libraries that weigh most.
#   bash bench/pss_breakdown.sh PID [LIBS]   (LIBS: how many libraries to list, 12)
set -uo pipefail
root=$1
libs=${2:-12}

tree() {
  local -a queue=("$1")
  while [ ${#queue[@]} -gt 0 ]; do
    local pid=${queue[0]}
    queue=("${queue[@]:1}")
    echo "$pid"
    for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do queue+=("$child"); done
  done
}

for pid in $(tree "$root"); do
  name=$(cat /proc/"$pid"/comm 2>/dev/null) || continue
  awk -v proc="$name($pid)" '
    /^[0-9a-f]+-[0-9a-f]+ / {
      path = (NF >= 6) ? $6 : ""
      for (i = 7; i <= NF; i++) path = path " " $i
      if (path == "") kind = "anonymous"
      else if (path == "[heap]") kind = "heap"
      else if (path ~ /^\[stack/) kind = "stack"
      else if (path ~ /\.(ttf|ttc|otf|pcf|pfb)(\.gz)?$/) kind = "fonts"
      else if (path ~ /^\/dev\/(dri|shm)|^\/memfd:|^\/SYSV|\(deleted\)$/) kind = "gpu/shared buffers"
      else if (path ~ /\.so([.0-9]*)?$/) kind = "libraries"
      else kind = "other files"
      next
    }
    /^Pss:/ {
      pss[kind] += $2; total += $2
      if (kind == "libraries") { n = split(path, parts, "/"); lib[parts[n]] += $2 }
    }
    END {
      printf "%s\t%d\ttotal\n", proc, total
      for (k in pss) printf "%s\t%d\t%s\n", proc, pss[k], k
      for (l in lib) printf "lib\t%d\t%s\n", lib[l], l
    }' /proc/"$pid"/smaps 2>/dev/null
done | awk -F'\t' -v libs="$libs" '
  $1 == "lib" { lib[$3] += $2; next }
  $3 == "total" { printf "%-28s %7.1f MB\n", $1, $2 / 1024; next }
  { printf "  %-26s %7.1f MB\n", $3, $2 / 1024 }
  END {
    n = 0
    for (l in lib) { names[++n] = l }
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (lib[names[j]] > lib[names[i]]) { t = names[i]; names[i] = names[j]; names[j] = t }
    if (libs > 0) printf "heaviest libraries (all processes):\n"
    for (i = 1; i <= n && i <= libs; i++) printf "  %-40s %6.1f MB\n", names[i], lib[names[i]] / 1024
  }'
