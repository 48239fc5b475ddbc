#!/bin/sh
# compilerpages-check.sh CXX LIBRARY: the library the build loads into the compiler (compilerpages.c)
# changes nothing it writes. Run at configure time before the library is used, and as a test.
# A header is precompiled with and without the library, and a source compiled against it with and
# without the library: every compile must use the precompiled header and give the same object.
set -eu
cxx=$1
library=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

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

# compile NAME HEADER_DIR [PRELOAD]: use.cpp against the precompiled header in HEADER_DIR.
compile() {
  env ${3:+LD_PRELOAD=$3} "$cxx" -O1 -std=gnu++20 -Winvalid-pch -H -include "$dir/$2/common.h" \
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
  env ${preload:+LD_PRELOAD=$preload} \
    "$cxx" -O1 -std=gnu++20 -x c++-header "$dir/$kind/common.h" -o "$dir/$kind/common.h.gch"
done
compile reference plain
compile read-with-library plain "$library"
compile written-with-library pages
cmp "$dir/reference.o" "$dir/read-with-library.o" || { echo "FAIL: the library changed the object"; exit 1; }
cmp "$dir/reference.o" "$dir/written-with-library.o" || {
  echo "FAIL: the header precompiled with the library gave another object"; exit 1; }
echo "PASS: the same object with and without $library"
