#!/usr/bin/env bash
# Export speed: 10 MB of C++ and 10 MB of Python to HTML and RTF with
# tarvel-cli export, and to HTML with the packaged highlighters users pick for
# the job (kate-syntax-highlighter, source-highlight, highlight, pygmentize:
# those installed), all in the same run and interleaved. The peers are timed
# only; their output is thrown away unread.
#   bench/bench_export.sh [--install] [--rounds N] [BUILD_DIR]
# --install apt-get installs the missing peers first.
# Goals: HTML at least 50x the fastest peer on both languages; RTF within
# 1.5x of HTML.
set -euo pipefail

install=0
rounds=${ROUNDS:-3}
build=build
while (($#)); do
  case "$1" in
    --install) install=1 ;;
    --rounds) rounds=$2; shift ;;
    -*) echo "usage: $0 [--install] [--rounds N] [BUILD_DIR]" >&2; exit 2 ;;
    *) build=$1 ;;
  esac
  shift
done
cli="$build/bin/tarvel-cli"
[ -x "$cli" ] || { echo "no $cli: build first" >&2; exit 2; }
cli=$(realpath "$cli")

if ((install)); then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
  # kate-syntax-highlighter comes with the KF5 tools on Debian 12; a KF6
  # package takes its place where it exists.
  kate=libkf5syntaxhighlighting-tools
  apt-cache show kf6-syntax-highlighting-tools > /dev/null 2>&1 && kate=kf6-syntax-highlighting-tools
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    "$kate" source-highlight highlight python3-pygments > /dev/null
fi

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

# Each side as "name|command with @FILE@ and @LANG@"; a peer missing is left
# out and said so.
sides=("tarvel-html|$cli export --format html @FILE@" "tarvel-rtf|$cli export --format rtf @FILE@")
peer_names=()
add_peer() { # name command
  if command -v "${2%% *}" > /dev/null; then
    sides+=("$1|$2"); peer_names+=("$1")
  else
    echo "peer $1 not installed (bench/bench_export.sh --install)" >&2
  fi
}
add_peer kate "kate-syntax-highlighter -f html @FILE@"
add_peer source-highlight "source-highlight -f html -s @LANG@ -i @FILE@ -o STDOUT"
add_peer highlight "highlight -O html -S @LANG@ -i @FILE@"
add_peer pygmentize "pygmentize -f html -O full -l @LANG@ @FILE@"

# CPU seconds (user + system) of one run: the figure to compare on a machine
# that others share; a failed run fails the bench.
cpu_time() { # command...
  local TIMEFORMAT='%U %S' t
  t=$( { time "$@" > /dev/null 2> /dev/null; } 2>&1 ) || { echo "failed: $*" >&2; exit 1; }
  [ -n "$t" ] || { echo "no time taken for: $*" >&2; exit 1; }
  awk -v t="$t" 'BEGIN { split(t, p, " "); print p[1] + p[2] }'
}
# Median and range of numbers, one a line: "median min max".
stats() { sort -g | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
  printf "%.2f %.2f %.2f\n", m, v[1], v[NR] }'; }
rate() { awk -v b="$1" -v s="$2" 'BEGIN { printf "%.2f", (b / 1048576) / (s > 0 ? s : 0.001) }'; }

results=$(mktemp)
# Every side runs in a scratch folder: some peers write a style sheet
# beside their output.
scratch=$(mktemp -d)
trap 'rm -rf "$results" "$scratch"' EXIT
cd "$scratch"
for lang in cpp py; do
  file="$corpus/sample.$lang"
  bytes=$(stat -c %s "$file")
  peer_lang=$([ "$lang" = py ] && echo python || echo cpp)
  for ((r = 1; r <= rounds; r++)); do
    for side in "${sides[@]}"; do
      name=${side%%|*}
      cmd=${side#*|}; cmd=${cmd//@FILE@/$file}; cmd=${cmd//@LANG@/$peer_lang}
      # shellcheck disable=SC2086
      echo "$lang $r $name $(rate "$bytes" "$(cpu_time $cmd)")" >> "$results"
    done
  done
done

for lang in cpp py; do
  printf '%s, %.1f MB, %d rounds, MB/s of CPU time: median (range)\n' "$lang" \
    "$(awk -v b="$(stat -c %s "$corpus/sample.$lang")" 'BEGIN { print b / 1048576 }')" "$rounds"
  for side in "${sides[@]}"; do
    name=${side%%|*}
    read -r med lo hi < <(awk -v l="$lang" -v n="$name" '$1 == l && $3 == n { print $4 }' "$results" | stats)
    printf '  %-18s %9s  (%s - %s)\n' "$name" "$med" "$lo" "$hi"
  done
  # Per round: ours against the fastest peer of that round.
  for ours in tarvel-html tarvel-rtf; do
    if ((${#peer_names[@]})); then
      read -r med lo hi < <(awk -v l="$lang" -v o="$ours" -v peers="${peer_names[*]}" '
        BEGIN { split(peers, p, " "); for (i in p) isPeer[p[i]] = 1 }
        $1 == l && $3 == o { us[$2] = $4 }
        $1 == l && ($3 in isPeer) && $4 > best[$2] { best[$2] = $4 }
        END { for (r in us) if (best[r] > 0) print us[r] / best[r] }' "$results" | stats)
      printf '  %-18s %9sx the fastest peer  (%s - %s)  goal >= 50x\n' "$ours" "$med" "$lo" "$hi"
    fi
  done
  read -r med lo hi < <(awk -v l="$lang" '$1 == l && $3 == "tarvel-html" { h[$2] = $4 }
    $1 == l && $3 == "tarvel-rtf" { t[$2] = $4 } END { for (r in h) print h[r] / t[r] }' "$results" | stats)
  printf '  %-18s %9sx the time of HTML  (%s - %s)  goal <= 1.5x\n' "tarvel-rtf" "$med" "$lo" "$hi"
done
