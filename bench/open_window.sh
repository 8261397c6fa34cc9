#!/usr/bin/env bash
# Opens FILE in Tarvel and in Geany, alternating, several rounds, and prints
# for each: the time from the start of the process until its window shows the
# text, the resident memory two seconds later, and the CPU it used in those
# two seconds; then the median ratio Tarvel/Geany with its range.
#
# A window "shows the text" when all of these hold, polled every 10 ms:
#   - a window of the process (_NET_WM_PID) is viewable (mapped on screen);
#   - its title names the file (both editors put the file name there once it
#     is open);
#   - a capture of the window (xwd) is not one flat colour over its middle
#     third, where the text area lies: something has been painted there.
# The time taken is that of the capture which passed; each poll spawns tools
# of its own, which both editors pay alike.
#
# Without a display it starts a virtual one (Xvfb) with a window manager
# (openbox). Each run gets a fresh settings folder (TARVEL_SETTINGS_DIR,
# geany -c DIR), so neither restores a session, and its own instance socket.
#
# Usage: bench/open_window.sh [--install] [--rounds N] [--tarvel BINARY] FILE
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
rounds=5
install=0
tarvel=""
while (($#)); do
  case "$1" in
    --install) install=1; shift ;;
    --rounds) rounds="$2"; shift 2 ;;
    --tarvel) tarvel="$2"; shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || { sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
file="$(realpath -- "$1")"
[ -f "$file" ] || { echo "no such file: $file" >&2; exit 2; }
if [ -z "$tarvel" ]; then
  for candidate in "$here/build-rel/bin/tarvel" "$here/build/bin/tarvel"; do
    [ -x "$candidate" ] && { tarvel="$candidate"; break; }
  done
fi
[ -x "$tarvel" ] || { echo "no tarvel binary (build it, or pass --tarvel)" >&2; exit 2; }

needed=(geany xvfb openbox xdotool x11-utils x11-apps)
if ((install)); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get install -y -qq --no-install-recommends "${needed[@]}" >/dev/null
fi
# The system's Python, started bare: a version manager's shim in front of it
# costs more than a window takes to appear.
python=/usr/bin/python3
[ -x "$python" ] || python="$(command -v python3)"
for tool in geany Xvfb openbox xdotool xwininfo xwd "$python"; do
  command -v "$tool" >/dev/null || { echo "missing $tool (run with --install)" >&2; exit 2; }
done

work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=":$((200 + RANDOM % 300))"
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done
  openbox >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
fi

now_ms() { echo $(($(date +%s%N) / 1000000)); }
ticks="$(getconf CLK_TCK)"
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }

# True when the window's middle third holds more than one colour.
painted() {
  xwd -silent -id "$1" 2>/dev/null | "$python" -S -E -c '
import struct, sys
d = sys.stdin.buffer.read()
if len(d) < 100: sys.exit(1)
h = struct.unpack(">25I", d[:100])
size, w, ht, bpl, bpp, ncolors = h[0], h[4], h[5], h[12], h[11], h[19]
px = d[size + ncolors * 12:]
step = max(1, bpp // 8)
seen = set()
for y in range(ht // 3, 2 * ht // 3, 4):
    row = px[y * bpl + (w // 3) * step: y * bpl + (2 * w // 3) * step]
    seen.update(row[i:i + step] for i in range(0, len(row), step * 2))
    if len(seen) > 1: sys.exit(0)
sys.exit(1)'
}

# Starts one editor, waits for its window to show the text; prints
# "ms rss_kb cpu_ms" or "fail".
run_one() {
  local name="$1" dir="$work/$1-$2" start pid win deadline t0 c0
  mkdir -p "$dir"
  start="$(now_ms)"
  if [ "$name" = tarvel ]; then
    TARVEL_SETTINGS_DIR="$dir" TARVEL_INSTANCE_SOCKET="$dir/socket" "$tarvel" "$file" >/dev/null 2>&1 &
  else
    geany -c "$dir" -i "$file" >/dev/null 2>&1 &
  fi
  pid=$!
  pids+=("$pid")
  deadline=$((start + 60000))
  win=""
  while [ "$(now_ms)" -lt "$deadline" ]; do
    for w in $(xdotool search --onlyvisible --pid "$pid" --name "$(basename "$file")" 2>/dev/null); do
      xwininfo -id "$w" 2>/dev/null | grep -q IsViewable || continue
      t0="$(now_ms)"
      if painted "$w"; then
        win="$w"
        break 2
      fi
    done
    sleep 0.01
  done
  if [ -z "$win" ]; then
    echo fail
  else
    c0="$(cpu_ticks "$pid")"
    sleep 2
    echo "$((t0 - start)) $(rss_kb "$pid") $((($(cpu_ticks "$pid") - c0) * 1000 / ticks))"
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

median() { sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

echo "file: $file ($(stat -c %s "$file") bytes), $rounds rounds, display $DISPLAY"
printf '%-6s %-7s %10s %10s %10s\n' round editor "shown ms" "RSS MB" "CPU ms"
: >"$work/results"
for r in $(seq "$rounds"); do
  # Alternate who goes first, so neither always meets a cold cache.
  order=(tarvel geany)
  ((r % 2)) || order=(geany tarvel)
  for name in "${order[@]}"; do
    read -r ms rss cpu <<<"$(run_one "$name" "$r")"
    [ "$ms" = fail ] && { echo "$name: no window showing the text within 60 s" >&2; exit 1; }
    printf '%-6s %-7s %10d %10.1f %10d\n' "$r" "$name" "$ms" "$(echo "$rss / 1024" | bc -l)" "$cpu"
    echo "$r $name $ms $rss $cpu" >>"$work/results"
  done
done

for name in tarvel geany; do
  printf '%-7s median: shown %s ms, RSS %s MB, CPU %s ms\n' "$name" \
    "$(awk -v n="$name" '$2 == n {print $3}' "$work/results" | median)" \
    "$(awk -v n="$name" '$2 == n {printf "%.1f\n", $4 / 1024}' "$work/results" | median)" \
    "$(awk -v n="$name" '$2 == n {print $5}' "$work/results" | median)"
done
awk '$2 == "tarvel" {t[$1] = $3} $2 == "geany" {g[$1] = $3}
     END {for (r in t) printf "%.3f\n", t[r] / g[r]}' "$work/results" | sort -g >"$work/ratios"
echo "tarvel/geany time to show the text: median $(median <"$work/ratios")x" \
  "(range $(head -1 "$work/ratios")-$(tail -1 "$work/ratios"))"
