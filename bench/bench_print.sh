#!/usr/bin/env bash
# Print speed: `tarvel --print-pdf` from start to PDF on disk, against
# `enscript | ps2pdf` on the same 10,000 lines of plain text, then C++ at
# 10,000 and 100,000 lines against our own plain-text time.
#   bench/bench_print.sh [BUILD_DIR]
# Goals: plain text at most 2x the peer; 10,000 lines of C++ at most 1.5x our
# plain text; 100,000 lines of C++ at most 11x the 10,000.
set -euo pipefail

build=${1:-build}
tarvel="$build/bin/tarvel"
[ -x "$tarvel" ] || { echo "no $tarvel: build first" >&2; exit 2; }
for tool in enscript ps2pdf pdfinfo; do
  command -v "$tool" > /dev/null || { echo "no $tool: install enscript, ghostscript and poppler-utils" >&2; exit 2; }
done

work=$(mktemp -d /tmp/tarvel-bench-print.XXXXXX)
trap 'rm -rf "$work"' EXIT
# Stored settings stay out of the measure.
export TARVEL_SETTINGS_DIR="$work/settings"

# Plain text: numbered lines of words, each well inside the page width.
awk 'BEGIN { srand(7); split("alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima", w, " ");
  for (i = 1; i <= 10000; i++) { s = sprintf("%5d", i); n = 3 + int(rand() * 8);
    for (j = 0; j < n; j++) s = s " " w[1 + int(rand() * 12)]; print s } }' > "$work/plain.txt"
# C++: a function repeated until the line count is reached.
make_cpp() { # lines out
  awk -v n="$1" 'BEGIN { body[0] = "// Sums the values; an empty list gives zero.";
    body[1] = "int sum_values(const std::vector<int> &values, int start) {";
    body[2] = "    /* running total */ int total = start;";
    body[3] = "    for (std::size_t i = 0; i < values.size(); ++i)";
    body[4] = "        total += values[i] * 0x10 + 3.5e2; // \"weighted\"";
    body[5] = "#if defined(TRACE)";
    body[6] = "    std::printf(\"%d\\n\", total);";
    body[7] = "#endif";
    body[8] = "    return total;";
    body[9] = "}";
    for (i = 0; i < n; i++) print body[i % 10] }' > "$2"
}
make_cpp 10000 "$work/code10k.cpp"
make_cpp 100000 "$work/code100k.cpp"

# Fastest of three runs, in CPU seconds (user + system, the programs a
# command starts included): the figure to compare on a machine others share.
best_of_3() { # command...
  local best="" TIMEFORMAT='%U %S' t
  for _ in 1 2 3; do
    t=$( { time "$@" > /dev/null 2>&1; } 2>&1 ) || { echo "failed: $*" >&2; exit 1; }
    best=$(awk -v t="$t" -v b="$best" 'BEGIN { split(t, p, " "); c = p[1] + p[2]; print (b == "" || c < b) ? c : b }')
  done
  echo "$best"
}
peer() { enscript -B -q -o - "$1" | ps2pdf - "$2"; }
pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1e-9) }'; }

ours_plain=$(best_of_3 nice -n 10 "$tarvel" --print-pdf "$work/plain.pdf" "$work/plain.txt")
peer_plain=$(best_of_3 nice -n 10 bash -c "$(declare -f peer); peer '$work/plain.txt' '$work/peer.pdf'")
ours_cpp=$(best_of_3 nice -n 10 "$tarvel" --print-pdf "$work/code10k.pdf" "$work/code10k.cpp")
ours_big=$(best_of_3 nice -n 10 "$tarvel" --print-pdf "$work/code100k.pdf" "$work/code100k.cpp")

printf '%-28s %8s s CPU %6s pages\n' "plain 10,000 lines: tarvel" "$ours_plain" "$(pages "$work/plain.pdf")"
printf '%-28s %8s s CPU %6s pages\n' "plain 10,000 lines: peer" "$peer_plain" "$(pages "$work/peer.pdf")"
printf '%-28s %8s s CPU %6s pages\n' "C++ 10,000 lines: tarvel" "$ours_cpp" "$(pages "$work/code10k.pdf")"
printf '%-28s %8s s CPU %6s pages\n' "C++ 100,000 lines: tarvel" "$ours_big" "$(pages "$work/code100k.pdf")"
echo "plain text against the peer:   $(ratio "$ours_plain" "$peer_plain")x (goal <= 2)"
echo "C++ against our plain text:    $(ratio "$ours_cpp" "$ours_plain")x (goal <= 1.5)"
echo "C++ 100,000 against 10,000:    $(ratio "$ours_big" "$ours_cpp")x (goal <= 11)"
