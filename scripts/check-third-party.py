#!/usr/bin/env python3
"""check-third-party.py [ROOT]: fails when a file under ROOT/res is matched by no pattern of
ROOT/docs/third-party.md, so that no bundled file arrives without saying where it came from.

Patterns are the backticked texts of that page that begin with "res/"; "*" matches any
characters, "/" included (fnmatch)."""
import fnmatch
import os
import re
import sys


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    with open(os.path.join(root, 'docs', 'third-party.md'), encoding='utf-8') as f:
        patterns = [p for p in re.findall(r'`([^`]+)`', f.read()) if p.startswith('res/')]
    missing = []
    for top, dirs, files in os.walk(os.path.join(root, 'res')):
        dirs.sort()
        for name in sorted(files):
            rel = os.path.relpath(os.path.join(top, name), root).replace(os.sep, '/')
            if not any(fnmatch.fnmatchcase(rel, p) for p in patterns):
                missing.append(rel)
    for rel in missing:
        print('not listed in docs/third-party.md: ' + rel)
    if missing:
        return 1
    print('third-party check: every file under res/ is listed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
