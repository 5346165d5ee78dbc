#!/bin/bash
# Drawing rate of the match under Mesa's software rasterizer (llvmpipe), for each graphics
# level, window size and rasterizer thread count asked for. Each case runs the same seeded
# match from its kick-off a few times under its own Xvfb screen and keeps the best median,
# so a busy machine disturbs it less.
#
#   bench/render_fps.sh [-b BINARY] [-r RUNS] [-f FRAMES] [CASE...]
#
# A CASE is QUALITY:WIDTHxHEIGHT:THREADS, e.g. 2:1920x1080:4. Without cases, the ones the
# game is held to: quality 2 and 1 in full HD on 4 and 2 threads, and 720p on 1 thread.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin="$here/build/release/app/elevens"
runs=3
frames=300
while getopts "b:r:f:" opt; do
  case $opt in
    b) bin=$OPTARG ;;
    r) runs=$OPTARG ;;
    f) frames=$OPTARG ;;
    *) echo "usage: $0 [-b BINARY] [-r RUNS] [-f FRAMES] [QUALITY:WxH:THREADS...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(2:1920x1080:4 1:1920x1080:2 2:1280x720:1 1:1280x720:1)
[ -x "$bin" ] || { echo "$0: no game at $bin (build the release preset first, or give -b)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "$0: xvfb-run is needed" >&2; exit 2; }
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT

for c in "${cases[@]}"; do
  IFS=: read -r quality size threads <<<"$c"
  width=${size%x*}
  height=${size#*x}
  if ! [[ $quality =~ ^[0-2]$ && $width =~ ^[0-9]+$ && $height =~ ^[0-9]+$ && $threads =~ ^[0-9]+$ ]]; then
    echo "$0: a case is QUALITY:WIDTHxHEIGHT:THREADS, not '$c'" >&2
    exit 2
  fi
  best=0
  all=""
  for ((i = 0; i < runs; ++i)); do
    out=$(LP_NUM_THREADS=$threads SDL_AUDIODRIVER=dummy ELEVENS_LOG_QUIET=1 \
      xvfb-run -a -s "-screen 0 ${width}x${height}x24" "$bin" --config-dir "$config" --seed 3 \
      --quality "$quality" --width "$width" --height "$height" --benchmark-frames "$frames" 2>&1) || {
      echo "$0: the game failed for $c:" >&2
      echo "$out" >&2
      exit 1
    }
    fps=$(grep -o 'median [0-9.]* fps' <<<"$out" | awk '{print $2}')
    [ -n "$fps" ] || { echo "$0: no drawing rate in: $out" >&2; exit 1; }
    all="$all $fps"
    best=$(awk -v a="$best" -v b="$fps" 'BEGIN { print (b > a ? b : a) }')
  done
  printf 'quality %s %5sx%-5s %2s threads: %6.1f fps (runs:%s)\n' "$quality" "$width" "$height" "$threads" "$best" "$all"
done
