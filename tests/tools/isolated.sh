#!/bin/sh
# isolated.sh [--keyring] COMMAND...
# Runs COMMAND with a throwaway HOME, XDG directories, TMPDIR and XDG_RUNTIME_DIR, so that no
# test reads or writes the real user's data. With --keyring it also gets a private session bus
# with an unlocked gnome-keyring (a real Secret Service), stopped by its pid afterwards.
set -eu
keyring=0
if [ "${1:-}" = "--keyring" ]; then keyring=1; shift; fi

TMPD=$(mktemp -d "${TMPDIR:-/tmp}/tuvo-test.XXXXXX")
trap 'rm -rf "$TMPD"' EXIT INT TERM
mkdir -m 700 "$TMPD/home" "$TMPD/run" "$TMPD/tmp"
mkdir -p "$TMPD/home/.config" "$TMPD/home/.local/share" "$TMPD/home/.cache"
export HOME="$TMPD/home"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$TMPD/run"
export TMPDIR="$TMPD/tmp"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# The web engine refuses to start as root (as CI runs) unless its sandbox is off; plain ctest
# must pass as well as scripts/test.sh does.
export QTWEBENGINE_DISABLE_SANDBOX=1
# Map pages ask public tile servers: in a test no host name resolves (127.0.0.1 still answers).
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---host-resolver-rules=\"MAP * ~NOTFOUND, EXCLUDE 127.0.0.1\"}"
unset DBUS_SESSION_BUS_ADDRESS
# A hang fails with a message naming where it was, before the test runner's own limit (set in
# tests/CMakeLists.txt, above these): Qt Test names the test function that ran too long,
# tuvo-bench the mode and any box left open. Both limits are far above what a function or a mode
# takes on a slow, busy machine: they catch hangs, not slowness.
export QTEST_FUNCTION_TIMEOUT="${QTEST_FUNCTION_TIMEOUT:-480000}"
export TUVO_BENCH_TIMEOUT_S="${TUVO_BENCH_TIMEOUT_S:-480}"
# The program ends itself ten seconds after a termination signal whatever holds it (exit code 1);
# a busy machine can take that long to close cleanly. Tests tell a clean end by exit code 0, so
# the last resort waits longer here; a test of the last resort itself gives its program no such
# value.
export TUVO_TERMINATION_DEADLINE_MS="${TUVO_TERMINATION_DEADLINE_MS:-120000}"
# With TUVO_ASAN_LOG_DIR set (scripts/asan-tests.sh), AddressSanitizer writes its reports from
# the test and from every program the test starts into a folder named for the test there
# (TUVO_TEST_NAME, which ctest gives every test).
if [ -n "${TUVO_ASAN_LOG_DIR:-}" ]; then
  asan_dir="$TUVO_ASAN_LOG_DIR/${TUVO_TEST_NAME:-$(basename "$1")}"
  mkdir -p "$asan_dir"
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}log_path=$asan_dir/report"
fi
# With TUVO_TEST_LOG_DIR set, a Qt Test program also writes its XML log, which holds the time of
# each test function, into that folder (scripts/test-times.py reads them).
case "${TUVO_TEST_LOG_DIR:+$(basename "$1")}" in
  tst_*) mkdir -p "$TUVO_TEST_LOG_DIR"
         set -- "$@" -o "$TUVO_TEST_LOG_DIR/$(basename "$1").xml,xml" -o -,txt ;;
esac

if [ "$keyring" = 0 ]; then
  rc=0; "$@" || rc=$?
  exit $rc
fi

rc=0
dbus-run-session -- sh -c '
  printf "%s" "test-pass" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  KR_PID=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
           org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets 2>/dev/null \
           | awk "/uint32/{print \$2}")
  rc=0; "$@" || rc=$?
  [ -n "$KR_PID" ] && kill "$KR_PID" 2>/dev/null || true
  exit $rc' sh "$@" || rc=$?
exit $rc
