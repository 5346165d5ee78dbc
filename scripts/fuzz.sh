#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer under ASan and UBSan, preset "fuzz") and runs
# each over its seed corpus (fuzz/corpus/) and its regression files (fuzz/regressions/).
#   scripts/fuzz.sh              a fixed number of inputs per target, about a minute in all (CI)
#   scripts/fuzz.sh SECONDS [N]  each target for SECONDS, N at a time (default 4), keeping
#                                the inputs it finds in build/fuzz/corpus/<target>/
# A crash, a hang or a sanitizer report fails the run and leaves the input in
# build/fuzz/artifacts/<target>/: copy it into fuzz/regressions/<target>/ once mended, and
# the ordinary tests (fuzz_inputs_<target>) replay it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-0}
parallel=${2:-4}
jobs=$(nproc 2>/dev/null || echo 2)
targets=(prefs services recording picture krutidev legacy_text command_line)
# Inputs per target in the short run, sized to about ten seconds each on one core.
declare -A runs=([prefs]=6000 [services]=60000 [recording]=40000 [picture]=60000 [krutidev]=60000
                 [legacy_text]=60000 [command_line]=8000)

scripts/install-deps.sh test  # clang and its fuzzer runtime among them
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy ELEVENS_LOG_QUIET=1
out=build/fuzz
run_one() {
  local t=$1 corpus limit
  mkdir -p "$out/artifacts/$t" "$out/logs"
  if [ "$seconds" -gt 0 ]; then
    corpus="$out/corpus/$t"
    limit=(-max_total_time="$seconds")
  else
    corpus=$(mktemp -d)  # the short run keeps nothing it finds
    limit=(-runs="${runs[$t]}")
  fi
  mkdir -p "$corpus"
  if "$out/fuzz/fuzz_$t" "${limit[@]}" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 \
       -artifact_prefix="$out/artifacts/$t/" "$corpus" "fuzz/corpus/$t" "fuzz/regressions/$t" \
       >"$out/logs/$t.log" 2>&1; then
    echo "fuzz $t: $(grep -E '^#[0-9]+.*(DONE|pulse)' "$out/logs/$t.log" | tail -1 | tr -s '\t ' ' ')"
  else
    echo "fuzz $t: FAILED, see $out/logs/$t.log and $out/artifacts/$t/" >&2
    tail -30 "$out/logs/$t.log" >&2
    return 1
  fi
}
failed=0
if [ "$seconds" -gt 0 ]; then
  pids=()
  for t in "${targets[@]}"; do
    run_one "$t" & pids+=($!)
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do sleep 1; done
  done
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
else
  for t in "${targets[@]}"; do run_one "$t" || failed=1; done
fi
exit $failed
