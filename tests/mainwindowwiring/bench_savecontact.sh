#!/bin/sh
# bench_savecontact.sh TUVO_BENCH: the saved-contact benchmark of the wired main window on a small
# generated log, to prove that it runs and reports both figures.
set -eu
bench=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$bench" generate 1500 "$dir/log.adi" >/dev/null
out=$("$bench" savecontact "$dir/log.adi" --runs 2)
echo "$out"
for figure in save_ms save_contest_ms; do
  case "$out" in
    *"\"$figure\""*) ;;
    *) echo "no figure $figure"; exit 1 ;;
  esac
done

if "$bench" savecontact "$dir/missing.adi" >/dev/null 2>&1; then
  echo "an unreadable file was not reported"
  exit 1
fi
