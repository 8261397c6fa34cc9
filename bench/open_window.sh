#!/usr/bin/env bash
# Opens FILE in Tarvel and in Geany, alternating, several rounds, and prints
# for each: the time from the start of the process until its window shows the
# text, the resident memory two seconds later, and the CPU it used in those
# two seconds; then the median ratio Tarvel/Geany with its range.
#
# A window "shows the text" when all of these hold (bench/window_shown.py
# watches through libX11, every 2 ms, spawning nothing per look):
#   - a window of the process (_NET_WM_PID) is viewable (mapped on screen);
#   - its title names the file (both editors put the file name there once it
#     is open);
#   - its middle third, where the text area lies, is not one flat colour:
#     something has been painted there.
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
[ $# -eq 1 ] || { sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
file="$(realpath -- "$1")"
[ -f "$file" ] || { echo "no such file: $file" >&2; exit 2; }
if [ -z "$tarvel" ]; then
  for candidate in "$here/build-rel/bin/tarvel" "$here/build/bin/tarvel"; do
    [ -x "$candidate" ] && { tarvel="$candidate"; break; }
  done
fi
[ -x "$tarvel" ] || { echo "no tarvel binary (build it, or pass --tarvel)" >&2; exit 2; }

needed=(geany xvfb openbox)
if ((install)); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get install -y -qq --no-install-recommends "${needed[@]}" >/dev/null
fi
# The system's Python, started bare: a version manager's shim in front of it
# costs more than a window takes to appear.
python=/usr/bin/python3
[ -x "$python" ] || python="$(command -v python3)"
for tool in geany Xvfb openbox "$python"; do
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
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break; sleep 0.05; done
  openbox >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
fi

ticks="$(getconf CLK_TCK)"
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }

# Starts one editor, waits for its window to show the text; prints
# "ms rss_kb cpu_ms" or "fail".
run_one() {
  local name="$1" dir="$work/$1-$2" shown pid c0
  mkdir -p "$dir"
  if [ "$name" = tarvel ]; then
    read -r shown pid < <(TARVEL_SETTINGS_DIR="$dir" TARVEL_INSTANCE_SOCKET="$dir/socket" \
      "$python" -S -E "$here/bench/window_shown.py" "$(basename "$file")" 60000 "$tarvel" "$file")
  else
    read -r shown pid < <("$python" -S -E "$here/bench/window_shown.py" "$(basename "$file")" 60000 \
      geany -c "$dir" -i "$file")
  fi
  pids+=("$pid")
  if [ "$shown" = fail ]; then
    echo fail
  else
    c0="$(cpu_ticks "$pid")"
    sleep 2
    echo "$shown $(rss_kb "$pid") $((($(cpu_ticks "$pid") - c0) * 1000 / ticks))"
  fi
  kill "$pid" 2>/dev/null || true
  while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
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
