#!/bin/sh
# compilerpages-check.sh CXX LIBRARY: the library the build loads into the compiler (compilerpages.c)
# changes nothing the compiler writes for one small sample, and the launcher adds it to the
# LD_PRELOAD the compile already has. Run at configure time before the library is used, and as the
# test compilerpages. The sample is a header of three standard headers and a source using them:
# the header is precompiled without and with the library, the source compiled against each without
# and with it, all through the build's launcher (compilerpages-launch.sh) and with the LD_PRELOAD
# this runs with. Every compile must use the precompiled header and give the same object. The
# project's own sources are not compiled here.
set -eu
cxx=$1
library=$2
launch=$(dirname "$0")/compilerpages-launch.sh
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# A library already preloaded stays, and stays first.
kept=$(LD_PRELOAD="$library" sh "$launch" "$library" sh -c 'printf "%s" "$LD_PRELOAD"')
if [ "$kept" != "$library $library" ]; then
  echo "FAIL: the launcher made LD_PRELOAD \"$kept\" of \"$library\""
  exit 1
fi

cat >"$dir/common.h" <<'HEADER'
#include <map>
#include <string>
#include <vector>
HEADER
cat >"$dir/use.cpp" <<'SOURCE'
std::map<std::string, std::vector<int>> counts(const std::vector<std::string> &words)
{
    std::map<std::string, std::vector<int>> found;
    for (int i = 0; i < int(words.size()); ++i)
        if (words[i].find_first_of("0123456789") != std::string::npos)
            found[words[i]].push_back(i);
    return found;
}
SOURCE

# run [PRELOAD] COMMAND...: as the build runs the compiler, with or without the library.
run() {
  if [ -n "$1" ]; then
    preload=$1; shift
    sh "$launch" "$preload" "$@"
  else
    shift
    "$@"
  fi
}

# compile NAME HEADER_DIR [PRELOAD]: use.cpp against the precompiled header in HEADER_DIR.
compile() {
  run "${3:-}" "$cxx" -O1 -std=gnu++20 -Winvalid-pch -H -include "$dir/$2/common.h" \
    -c "$dir/use.cpp" -o "$dir/$1.o" 2>"$dir/$1.headers"
  # -H names each header read; a precompiled one that was used is marked with "!".
  if ! grep -q "^! .*common.h.gch" "$dir/$1.headers"; then
    echo "FAIL: the compile $1 did not use the precompiled header"
    head -n 5 "$dir/$1.headers"
    exit 1
  fi
}

# The header precompiled without and with the library (its bytes differ from one run to the
# next anyway, so it is judged by what compiles against it).
for kind in plain pages; do
  mkdir "$dir/$kind"
  cp "$dir/common.h" "$dir/$kind/common.h"
  preload=""
  [ "$kind" = pages ] && preload=$library
  run "$preload" "$cxx" -O1 -std=gnu++20 -x c++-header "$dir/$kind/common.h" -o "$dir/$kind/common.h.gch"
done
compile reference plain
compile read-with-library plain "$library"
compile written-with-library pages
compile written-and-read-with-library pages "$library"
for name in read-with-library written-with-library written-and-read-with-library; do
  cmp "$dir/reference.o" "$dir/$name.o" >/dev/null || { echo "FAIL: the object $name differs"; exit 1; }
done
echo "PASS: one sample header and source gave the same object with and without $library"
