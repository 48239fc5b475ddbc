# shellcheck shell=sh
# benchsmoke.sh: sourced by the smoke scripts of the benchmark modes, after "set -eu", with the
# tuvo-bench program as the script's first argument. It gives $bench, a throwaway directory $dir
# and the checks every such script makes.
bench=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# generate_log N: a generated log of N contacts in $dir/log.adi.
generate_log() {
  "$bench" generate "$1" "$dir/log.adi" >/dev/null
}

# require_figures LINE NAME...: fails unless the JSON line holds every named figure.
require_figures() {
  line=$1
  shift
  for figure in "$@"; do
    case "$line" in
      *"\"$figure\""*) ;;
      *) echo "no figure $figure"; exit 1 ;;
    esac
  done
}

# require_unreadable_reported MODE: fails unless the mode reports a log it cannot read.
require_unreadable_reported() {
  if "$bench" "$1" "$dir/missing.adi" >/dev/null 2>&1; then
    echo "an unreadable file was not reported"
    exit 1
  fi
}
