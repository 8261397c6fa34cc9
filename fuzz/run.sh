#!/usr/bin/env bash
# Builds the fuzz targets and runs them.
#   fuzz/run.sh TARGET|all SECONDS [libFuzzer options...]
#       runs each target for SECONDS of wall time, one process at a time;
#       new inputs go to build-fuzz/corpus/TARGET, the committed corpus
#       fuzz/corpus/TARGET is only read; a crash leaves its input in
#       build-fuzz/findings/TARGET and makes the script fail.
#   fuzz/run.sh --merge TARGET|all
#       minimizes the committed corpus together with what the runs found
#       (inputs up to 1 KB, at most 300 files a target).
# TARGET is the part after "fuzz_": lexers, export, convert, detect, ini, handoff.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${TARVEL_FUZZ_BUILD:-build-fuzz}
CORPUS_MAX=300

merge=0
if [ "${1:-}" = "--merge" ]; then merge=1; shift; fi
[ $# -ge 1 ] || { sed -n '2,11p' "$0"; exit 2; }
target=$1; shift
if [ $merge = 0 ]; then
  [ $# -ge 1 ] || { echo "fuzz/run.sh: SECONDS missing" >&2; exit 2; }
  seconds=$1; shift
fi

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
if [ ! -f "$BUILD/build.ninja" ]; then
  CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DTARVEL_FUZZ=ON >/dev/null
fi
if ! cmake --build "$BUILD" -j "$(nproc)" >"$BUILD/build.log" 2>&1; then
  tail -n 40 "$BUILD/build.log" >&2
  echo "fuzz/run.sh: the fuzz targets do not build" >&2
  exit 1
fi

if [ "$target" = all ]; then
  targets=$(cd fuzz && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//')
else
  targets=${target#fuzz_}
fi

status=0
for t in $targets; do
  bin="$BUILD/fuzz/fuzz_$t"
  [ -x "$bin" ] || { echo "fuzz/run.sh: no target $t" >&2; exit 2; }
  seeds="fuzz/corpus/$t"
  work="$BUILD/corpus/$t"
  mkdir -p "$seeds" "$work" "$BUILD/findings/$t"
  if [ $merge = 1 ]; then
    fresh=$(mktemp -d)
    "$bin" -merge=1 -max_len=1024 "$fresh" "$seeds" "$work" 2>/dev/null
    # The committed corpus stays small: past the cap a sample (by name, that is
    # by hash) is kept.
    ls "$fresh" | sort | tail -n +$((CORPUS_MAX + 1)) | (cd "$fresh" && xargs -r rm -f)
    rm -rf "$seeds" && mv "$fresh" "$seeds" && chmod 755 "$seeds"
    echo "$t: $(ls "$seeds" | wc -l) files in $seeds"
    continue
  fi
  echo "== $t: ${seconds}s"
  if ! "$bin" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=4096 \
       -print_final_stats=1 -artifact_prefix="$BUILD/findings/$t/" "$@" "$work" "$seeds" \
       2>"$BUILD/findings/$t.log"; then
    echo "$t: FINDING, see $BUILD/findings/$t.log and $BUILD/findings/$t/" >&2
    tail -n 40 "$BUILD/findings/$t.log" >&2
    status=1
  else
    grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE" "$BUILD/findings/$t.log" | tail -n 2 || true
  fi
done
exit $status
