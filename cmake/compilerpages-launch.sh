#!/bin/sh
# compilerpages-launch.sh LIBRARY [NAME=VALUE ...] COMMAND [ARGUMENT ...]: runs the command as env
# runs it, with LIBRARY added to the LD_PRELOAD it already has. A library the builder preloads (a
# sanitizer's runtime, a build interceptor) stays, and stays first.
set -eu
library=$1
shift
LD_PRELOAD="${LD_PRELOAD:+$LD_PRELOAD }$library"
export LD_PRELOAD
exec env "$@"
