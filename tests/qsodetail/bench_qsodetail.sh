#!/bin/sh
# bench_qsodetail.sh TUVO_BENCH: the detail dialog benchmark on a small generated log with small
# reference lists, to prove that it runs, opens and saves.
set -eu
bench=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$bench" generate 300 "$dir/log.adi" >/dev/null
out=$("$bench" qsodetail "$dir/log.adi" --runs 3 --sota 2000 --pota 1000 --wwff 1000)
echo "$out"
for figure in open_ms save_ms contacts; do
  case "$out" in
    *"\"$figure\""*) ;;
    *) echo "no figure $figure"; exit 1 ;;
  esac
done

if "$bench" qsodetail "$dir/missing.adi" >/dev/null 2>&1; then
  echo "an unreadable file was not reported"
  exit 1
fi
