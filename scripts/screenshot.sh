#!/bin/sh
# screenshot.sh OUT.png [SECONDS]: starts the built tuvo under Xvfb in a throwaway home and
# saves a screenshot of the screen after SECONDS (default 3).
set -eu
cd "$(dirname "$0")/.."
out=$(realpath -m "$1"); wait_s=${2:-3}
export QTWEBENGINE_DISABLE_SANDBOX=1
exec tests/tools/isolated.sh env QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  sh -c "./build/tuvo & pid=\$!; sleep $wait_s; import -window root '$out'; kill \$pid; wait \$pid || true"
