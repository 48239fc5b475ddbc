#!/usr/bin/env python3
"""usage: python3 scripts/test-times.py [--build DIR] [--keep DIR] [--top N] [--functions DIR] [LOG ...]

Checks that the time limits of the tests catch hangs only: each test's CTest TIMEOUT must be at
least 5 times the median of its wall times in whole-suite runs (ctest -j twice the cores, as
scripts/test.sh runs it), so that a machine five times slower still passes, and at most 900 s.

LOG: CTest's LastTest.log of a whole-suite run; several give the median of each test's times.
Default: the logs kept in the --keep folder, or else BUILD/Testing/Temporary/LastTest.log.

--build DIR      the build tree whose tests and limits count (default: build).
--keep DIR       first copies BUILD's LastTest.log into DIR (named by its start time), then reads
                 every log kept there: runs add up from one suite run to the next.
--top N          prints the N slowest tests (default 30); the tests over their limit always.
--functions DIR  also the slowest test functions, from the Qt Test XML logs in DIR (written by
                 tests/tools/isolated.sh when TUVO_TEST_LOG_DIR names DIR; one folder a run, the
                 option once for each), against the per-function limit QTEST_FUNCTION_TIMEOUT
                 of isolated.sh.

Exit status 0 when every limit holds, 1 when one does not, 2 on a usage error."""
import argparse
import filecmp
import glob
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import xml.etree.ElementTree as ET

FACTOR = 5
MAX_LIMIT_S = 900
HERE = os.path.dirname(os.path.abspath(__file__))

TEST_LINE = re.compile(r'^\d+/\d+ Test: (\S+)$')
TIME_LINE = re.compile(r'^Test time =\s*([0-9.]+) sec$')
START_LINE = re.compile(r'^Start testing: (.+)$')


def read_log(path):
    """{test: seconds} of one LastTest.log."""
    times = {}
    current = None
    with open(path, encoding='utf-8', errors='replace') as log:
        for line in log:
            line = line.rstrip('\n')
            match = TEST_LINE.match(line)
            if match:
                current = match.group(1)
                continue
            match = TIME_LINE.match(line)
            if match and current:
                times[current] = float(match.group(1))
                current = None
    return times


def keep_log(build, folder):
    log = os.path.join(build, 'Testing', 'Temporary', 'LastTest.log')
    if not os.path.exists(log):
        return
    with open(log, encoding='utf-8', errors='replace') as f:
        first = f.readline()
    match = START_LINE.match(first.strip())
    stamp = re.sub(r'[^0-9A-Za-z]+', '-', match.group(1)).strip('-') if match else 'unknown'
    os.makedirs(folder, exist_ok=True)
    if any(filecmp.cmp(log, kept, shallow=False) for kept in glob.glob(os.path.join(folder, '*.log'))):
        return   # kept already
    # The start time has whole minutes: a second run within the same minute gets a number.
    target = os.path.join(folder, 'LastTest-%s.log' % stamp)
    count = 1
    while os.path.exists(target):
        count += 1
        target = os.path.join(folder, 'LastTest-%s-%d.log' % (stamp, count))
    shutil.copyfile(log, target)


def limits(build):
    """{test: TIMEOUT in seconds (None: none set)} of the build's tests."""
    shown = subprocess.run(['ctest', '--test-dir', build, '--show-only=json-v1'],
                           capture_output=True, text=True, check=True)
    result = {}
    for test in json.loads(shown.stdout)['tests']:
        timeout = None
        for prop in test.get('properties', []):
            if prop['name'] == 'TIMEOUT':
                timeout = float(prop['value'])
        result[test['name']] = timeout
    return result


def function_limit_s():
    with open(os.path.join(HERE, '..', 'tests', 'tools', 'isolated.sh'), encoding='utf-8') as f:
        match = re.search(r'QTEST_FUNCTION_TIMEOUT:-(\d+)', f.read())
    return int(match.group(1)) / 1000 if match else None


def function_times(folders):
    """{'program::function': [seconds, ...]} from the Qt Test XML logs in the folders."""
    times = {}
    for path in [p for folder in folders for p in glob.glob(os.path.join(folder, '*.xml'))]:
        program = os.path.basename(path).split('.')[0]
        try:
            root = ET.parse(path).getroot()
        except ET.ParseError:
            continue   # a program that ended in the middle of its log
        for function in root.iter('TestFunction'):
            duration = function.find('Duration')
            if duration is not None:
                name = '%s::%s' % (program, function.get('name'))
                times.setdefault(name, []).append(float(duration.get('msecs')) / 1000)
    return times


def main():
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument('--build', default='build')
    parser.add_argument('--keep')
    parser.add_argument('--top', type=int, default=30)
    parser.add_argument('--functions', action='append')
    parser.add_argument('-h', '--help', action='store_true')
    parser.add_argument('logs', nargs='*')
    try:
        args = parser.parse_args()
    except SystemExit:
        print(__doc__, file=sys.stderr)
        return 2
    if args.help:
        print(__doc__)
        return 0

    if args.keep:
        keep_log(args.build, args.keep)
    logs = args.logs
    if not logs and args.keep:
        logs = sorted(glob.glob(os.path.join(args.keep, '*.log')))
    if not logs:
        logs = [os.path.join(args.build, 'Testing', 'Temporary', 'LastTest.log')]

    runs = {}
    for path in logs:
        for name, seconds in read_log(path).items():
            runs.setdefault(name, []).append(seconds)
    limit_of = limits(args.build)

    rows = []
    for name, timeout in limit_of.items():
        times = runs.get(name)
        if not times:
            continue
        median = statistics.median(times)
        wrong = timeout is None or timeout < FACTOR * median or timeout > MAX_LIMIT_S
        rows.append((median, name, times, timeout, wrong))
    rows.sort(reverse=True)

    print('%d log(s); a limit must be at least %d x the median and at most %d s.' % (len(logs), FACTOR, MAX_LIMIT_S))
    print('%-34s %8s %8s %6s  %s' % ('test', 'median s', 'limit s', 'ratio', 'runs (s)'))
    failed = 0
    for index, (median, name, times, timeout, wrong) in enumerate(rows):
        failed += wrong
        if index < args.top or wrong:
            ratio = '%.1f' % (timeout / median) if timeout and median > 0 else '-'
            print('%-34s %8.1f %8s %6s  %s%s' % (name, median, '%g' % timeout if timeout else 'none', ratio,
                                                ' '.join('%.0f' % t for t in times),
                                                '   <-- limit' if wrong else ''))
    missing = sorted(set(limit_of) - set(runs))
    if missing:
        # A partial run leaves most tests out: their names only when few.
        print('%d test(s) not in the logs%s' % (len(missing), ': ' + ' '.join(missing) if len(missing) <= 20 else ''))

    if args.functions:
        limit = function_limit_s()
        functions = sorted(((statistics.median(t), name, t) for name, t in function_times(args.functions).items()),
                           reverse=True)
        print('\nper-function limit %s s; the slowest functions:' % limit)
        for index, (median, name, times) in enumerate(functions):
            wrong = limit is not None and limit < FACTOR * median
            failed += wrong
            if index < args.top or wrong:
                print('%-60s %8.1f  %s%s' % (name, median, ' '.join('%.0f' % t for t in times),
                                             '   <-- limit' if wrong else ''))
    if failed:
        print('%d limit(s) to raise' % failed)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
