#!/usr/bin/env bash
# Export speed: 10 MB of C++ and 10 MB of Python to HTML and RTF with
# tarvel-cli export, in MB/s, and RTF against HTML.
#   bench/bench_export.sh [BUILD_DIR]
set -euo pipefail

build=${1:-build}
cli="$build/bin/tarvel-cli"
[ -x "$cli" ] || { echo "no $cli: build first" >&2; exit 2; }

corpus=/tmp/tarvel-bench-export
mkdir -p "$corpus"
min=$((10 * 1024 * 1024))

# Real source, repeated in a stable order until the size is reached.
make_corpus() { # out root pattern...
  local out="$1" root="$2"; shift 2
  [ -f "$out" ] && [ "$(stat -c %s "$out")" -ge "$min" ] && return
  local list; list=$(mktemp)
  find "$root" -type f \( "$@" \) -size -512k 2>/dev/null | LC_ALL=C sort > "$list"
  [ -s "$list" ] || { echo "no sources under $root" >&2; exit 1; }
  : > "$out.tmp"
  while [ "$(stat -c %s "$out.tmp")" -lt "$min" ]; do
    while read -r f; do cat "$f" >> "$out.tmp"; [ "$(stat -c %s "$out.tmp")" -ge "$min" ] && break; done < "$list"
  done
  mv "$out.tmp" "$out"; rm -f "$list"
}
make_corpus "$corpus/sample.cpp" /usr/include -name '*.h' -o -name '*.hpp' -o -name '*.cpp'
make_corpus "$corpus/sample.py" /usr/lib/python3 -name '*.py'

now() { date +%s.%N; }
rate() { # bytes seconds
  awk -v b="$1" -v s="$2" 'BEGIN { printf "%.1f", (b / 1048576) / (s > 0 ? s : 1e-9) }'
}
# Fastest of three runs: "wall cpu" in seconds. The CPU time (user + system)
# is the figure to compare on a machine that others share.
best_of_3() { # command...
  local best="" TIMEFORMAT='%R %U %S' t
  for _ in 1 2 3; do
    t=$( { time "$@" > /dev/null 2>&1; } 2>&1 ) || return 1
    best=$(awk -v a="$best" -v t="$t" 'BEGIN { split(t, x, " "); w = x[1]; c = x[2] + x[3];
      if (a == "") { print w, c; exit } split(a, y, " ");
      print (w < y[1] ? w : y[1]), (c < y[2] ? c : y[2]) }')
  done
  echo "$best"
}
wall() { echo "${1%% *}"; }
cpu() { echo "${1##* }"; }

for lang in cpp py; do
  file="$corpus/sample.$lang"
  bytes=$(stat -c %s "$file")
  t_html=$(best_of_3 "$cli" export --format html "$file")
  t_rtf=$(best_of_3 "$cli" export --format rtf "$file")
  printf '%-4s %5.1f MB  html %7s MB/s (cpu %7s)  rtf %7s MB/s (cpu %7s)  rtf/html cpu time %.2f\n' "$lang" \
    "$(awk -v b="$bytes" 'BEGIN{print b/1048576}')" \
    "$(rate "$bytes" "$(wall "$t_html")")" "$(rate "$bytes" "$(cpu "$t_html")")" \
    "$(rate "$bytes" "$(wall "$t_rtf")")" "$(rate "$bytes" "$(cpu "$t_rtf")")" \
    "$(awk -v a="$(cpu "$t_rtf")" -v b="$(cpu "$t_html")" 'BEGIN{print a/(b>0?b:1e-9)}')"
done
