#!/usr/bin/env python3
"""usage: python3 scripts/layers.py [--list] [--src DIR] [--roots DIR]

Checks that every include of src/ points down the layers of the program, as src/CMakeLists.txt
builds them: each tuvo_add_layer(TARGET FOLDER LOWER...) line there makes FOLDER a layer that may
include its own folder and every folder of the layers it rests on (LOWER, and theirs in turn).
An include into any other folder points up, or sideways into a layer of the same height, and
fails the check; so does a source in a folder that is no layer. Includes are the quoted
#include lines, the Q_MOC_INCLUDE lines and the custom-widget headers of Qt Designer forms.

--list   also prints every include that crosses from one folder into another, with a count of
         them per pair of folders at the end.
--src    the source tree (default: src/ beside this script).
--roots  a build's directory of include roots (BUILD/src/layers): checks that the root of each
         layer links exactly the folders it may see, so that the compiler refuses the rest.

Exit status 0 when everything points down, 1 when not, 2 on a usage error."""
import os
import re
import sys
from collections import Counter

LAYER = re.compile(r'^[ \t]*tuvo_add_layer\([ \t]*([^\s)]+)[ \t]+([^\s)]+)((?:[ \t]+[^\s)]+)*)[ \t]*\)', re.MULTILINE)
INCLUDES = [
    re.compile(r'^\s*#\s*include\s+"([^"]+)"'),
    re.compile(r'^\s*Q_MOC_INCLUDE\(\s*"([^"]+)"\s*\)'),
    re.compile(r'<header>([^<]+)</header>'),
]


def read_layers(src):
    """{folder: set of visible folders}, {folder: library}, in the order of CMakeLists.txt."""
    path = os.path.join(src, "CMakeLists.txt")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    visible, library, of_target = {}, {}, {}
    for target, folder, lower in LAYER.findall(text):
        seen = {folder}
        for lower_target in lower.split():
            if lower_target not in of_target:
                raise SystemExit(f"{path}: {target} rests on {lower_target}, which is no layer above it in the file")
            seen |= visible[of_target[lower_target]]
        visible[folder] = seen
        library[folder] = target
        of_target[target] = folder
    if not visible:
        raise SystemExit(f"{path}: no tuvo_add_layer lines")
    return visible, library


def folder_of(path, folders):
    """The deepest layer folder that holds path (relative to src/), or None."""
    best = None
    for folder in folders:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def check_roots(roots, visible, library):
    problems = []
    for folder, target in library.items():
        root = os.path.join(roots, target)
        if not os.path.isdir(root):
            problems.append(f"{root}: missing")
            continue
        linked = set()
        for here, dirs, files in os.walk(root):
            for name in dirs + files:
                entry = os.path.join(here, name)
                if os.path.islink(entry):
                    linked.add(os.path.relpath(entry, root))
        # A visible folder inside another visible one comes with its parent's link.
        expected = {v for v in visible[folder]
                    if not any(v.startswith(other + "/") for other in visible[folder])}
        for extra in sorted(linked - expected):
            problems.append(f"{root}: links {extra}, which {folder} may not include")
        for missing in sorted(expected - linked):
            problems.append(f"{root}: lacks {missing}, which {folder} may include")
    return problems


def main(args):
    listing = "--list" in args
    src = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    roots = None
    for option in ("--src", "--roots"):
        if option in args:
            i = args.index(option)
            if i + 1 >= len(args):
                print(__doc__.splitlines()[0], file=sys.stderr)
                return 2
            if option == "--src":
                src = args[i + 1]
            else:
                roots = args[i + 1]
    src = os.path.normpath(src)
    visible, library = read_layers(src)
    folders = list(visible)

    bad = 0
    crossings = Counter()
    for here, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith((".h", ".cpp", ".ui")):
                continue
            rel = os.path.relpath(os.path.join(here, name), src).replace(os.sep, "/")
            if "/" not in rel:   # the precompiled header and the build files of src/ itself
                continue
            own = folder_of(rel, folders)
            if own is None:
                print(f"nolayer  {rel}: its folder is no layer of src/CMakeLists.txt")
                bad += 1
                continue
            with open(os.path.join(here, name), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    for pattern in INCLUDES:
                        m = pattern.search(line)
                        if not m:
                            continue
                        target = folder_of(m.group(1), folders)
                        if target is None or target == own:
                            continue
                        if target in visible[own]:
                            crossings[(own, target)] += 1
                            if listing:
                                print(f"down     {rel}:{number}: {own} -> {target} ({m.group(1)})")
                            continue
                        bad += 1
                        kind = "up" if own in visible[target] else "sideways"
                        print(f"{kind:8} {rel}:{number}: {own} -> {target} ({m.group(1)})")
    if listing:
        print()
        for (own, target), count in sorted(crossings.items(), key=lambda item: (folders.index(item[0][0]),
                                                                                 folders.index(item[0][1]))):
            print(f"{count:6}  {own} -> {target}")
    if roots is not None:
        for problem in check_roots(roots, visible, library):
            print(f"root     {problem}")
            bad += 1
    if bad:
        print(f"{bad} against the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
