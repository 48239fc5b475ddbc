#!/bin/sh
# Builds Tuvo and runs every test. Extra arguments go to ctest (for example -L core).
set -eu
cd "$(dirname "$0")/.."
now() { date +%s; }
cpu_file=$(mktemp)
trap 'rm -f "$cpu_file"' EXIT
# CPU-seconds (user + system) of this shell's finished children and everything they started;
# "times" must run in this shell, not in a subshell, and writes them on its second line.
children_cpu() {
  awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%.0f", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' "$cpu_file"
}

t0=$(now)
sh scripts/install-deps.sh
t1=$(now)
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
t2=$(now)
# With Ninja, automoc misses QObject headers added to an existing build tree unless its
# stamp goes; rescanning costs about a second.
rm -f "${BUILD_DIR:-build}"/src/tuvo*_autogen/timestamp
times >"$cpu_file"; c2=$(children_cpu)
cmake --build build
times >"$cpu_file"; c3=$(children_cpu)
t3=$(now)
# Most tests wait on peers, timers and child processes rather than compute, so twice as many
# run at once as there are cores.
jobs=$(( $(nproc) * 2 ))
rc=0
rm -f build/Testing/Temporary/LastTestsFailed.log
ctest --test-dir build --output-on-failure -j "$jobs" "$@" || rc=$?
# A failed test runs once more, alone, so that a fault shows twice; a pass on that rerun still
# counts as a pass but is named as a warning here and at the end, for it hides a race.
flaky=""
if [ "$rc" -ne 0 ] && [ -s build/Testing/Temporary/LastTestsFailed.log ]; then
  failed=$(sed 's/^[0-9]*://' build/Testing/Temporary/LastTestsFailed.log)
  rc=0
  for t in $failed; do
    if ctest --test-dir build --output-on-failure -R "^${t}\$" >/dev/null 2>&1; then
      echo "WARNING: $t failed, then passed when run again: a race to mend"
      flaky="$flaky $t"
    else
      echo "FAILED twice: $t"
      rc=1
    fi
  done
fi
t4=$(now)
if [ -x scripts/ci-extra.sh ] && [ -n "${CI:-}" ]; then sh scripts/ci-extra.sh || rc=$?; fi
t5=$(now)
echo "times: packages $((t1 - t0)) s, configure $((t2 - t1)) s, build $((t3 - t2)) s, build-cpu $((c3 - c2)) s, tests $((t4 - t3)) s, extra $((t5 - t4)) s"
[ -n "$flaky" ] && echo "WARNING: passed only when run again:$flaky"
command -v ccache >/dev/null && ccache -s | head -n 8 || true
exit $rc
