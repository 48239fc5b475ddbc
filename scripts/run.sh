#!/bin/sh
# Builds Tuvo and starts it. Without a display it runs under Xvfb.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
sh scripts/build.sh build tuvo
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/tuvo "$@"
fi
export QTWEBENGINE_DISABLE_SANDBOX=1
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" ./build/tuvo "$@"
