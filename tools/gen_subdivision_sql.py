#!/usr/bin/env python3
"""Writes the subdivision rows of the schema migrations 22, 36 and 39.

The rows come from the ADIF enumerations in tools/data/adif-3.1.6-all.json:
  - Primary_Administrative_Subdivision   -> adif_enum_primary_subdivision
      (migration 22 seeds the US states, Alaska and Hawaii; migration 39 adds all of them
      with INSERT OR IGNORE)
  - Secondary_Administrative_Subdivision and Secondary_Administrative_Subdivision_Alt
                                         -> adif_enum_secondary_subdivision (migration 36)
Records marked "Deleted" are left out. Migrations 22 and 36 are filled in from the templates
tools/sql/migration_0NN.sql.in (the line @US_STATES@ / @SECONDARY_SUBDIVISIONS@);
migration 39 is written whole.

The migration runner splits a script at every ';', so no value may contain one; rows go
into multi-row INSERTs of at most ROWS_PER_INSERT rows.

Usage: gen_subdivision_sql.py [--check]
  --check   compare with the committed files instead of writing them (exit 1 on a difference)
"""

import json
import os
import sys
import unicodedata

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
SOURCE = os.path.join(ROOT, 'tools', 'data', 'adif-3.1.6-all.json')
TEMPLATES = os.path.join(ROOT, 'tools', 'sql')
OUTPUT = os.path.join(ROOT, 'res', 'sql')
ROWS_PER_INSERT = 500

US_STATES_DXCC = {291, 6, 110}   # the USA, Alaska and Hawaii
NEW_ZEALAND = 170

# Region names of the New Zealand alternative list that differ from the names of the
# primary subdivisions beyond accents and punctuation.
NZ_REGION_ALIASES = {
    'Wellington': 'Greater Wellington',
    'Wanganui-Manawatu': 'Manawatū-Whanganui',
}


def fold(text):
    """Lower-case letters only, accents removed: "Hawke's Bay" and "Hawkes Bay" agree."""
    decomposed = unicodedata.normalize('NFKD', text)
    return ''.join(c for c in decomposed if c.isalnum()).lower()


def quote(value):
    if value is None:
        return 'NULL'
    if isinstance(value, int):
        return str(value)
    if ';' in value:
        raise SystemExit(f'value {value!r} holds a ";", which the migration runner cannot carry')
    return "'" + value.replace("'", "''") + "'"


def inserts(verb, table, columns, rows):
    statements = []
    for start in range(0, len(rows), ROWS_PER_INSERT):
        chunk = rows[start:start + ROWS_PER_INSERT]
        values = ',\n'.join('(' + ', '.join(quote(v) for v in row) + ')' for row in chunk)
        statements.append(f'{verb} INTO {table} ({", ".join(columns)}) VALUES\n{values};')
    return '\n\n'.join(statements)


def live(records):
    return [r for r in records.values() if r.get('Deleted', 'false') != 'true']


def primary_rows(enums):
    rows = [(r['Code'], r['Primary Administrative Subdivision'], int(r['DXCC Entity Code']))
            for r in live(enums['Primary_Administrative_Subdivision']['Records'])]
    keys = {(code, dxcc) for code, _, dxcc in rows}
    if len(keys) != len(rows):
        raise SystemExit('primary subdivisions: a code repeats within one entity')
    return rows


def secondary_rows(enums, primaries):
    rows = []
    for r in live(enums['Secondary_Administrative_Subdivision']['Records']):
        code = r['Code']
        rows.append((int(r['DXCC Entity Code']), code, r['Secondary Administrative Subdivision'],
                     code.split(',')[0] if ',' in code else None,
                     r.get('Alaska Judicial District', '')))

    nz_codes = {fold(name): code for code, name, dxcc in primaries if dxcc == NEW_ZEALAND}
    for r in live(enums['Secondary_Administrative_Subdivision_Alt']['Records']):
        dxcc = int(r['DXCC Entity Code'])
        if dxcc != NEW_ZEALAND:
            raise SystemExit(f'alternative subdivision list of entity {dxcc} is not handled')
        region = NZ_REGION_ALIASES.get(r['Region'], r['Region'])
        if fold(region) not in nz_codes:
            raise SystemExit(f'region {r["Region"]!r} matches no primary subdivision')
        rows.append((dxcc, r['Code'], r['District'], nz_codes[fold(region)], ''))

    keys = {(dxcc, code) for dxcc, code, *_ in rows}
    if len(keys) != len(rows):
        raise SystemExit('secondary subdivisions: a code repeats within one entity')
    return rows


def render():
    with open(SOURCE, encoding='utf-8') as f:
        enums = json.load(f)['Adif']['Enumerations']

    primaries = primary_rows(enums)
    secondaries = secondary_rows(enums, primaries)
    us_states = [row for row in primaries if row[2] in US_STATES_DXCC]

    primary_columns = ('code', 'subdivision_name', 'dxcc')
    secondary_columns = ('dxcc', 'code', 'subdivision_name', 'primary_code', 'aux')

    def fill(name, marker, text):
        with open(os.path.join(TEMPLATES, name + '.in'), encoding='utf-8') as f:
            template = f.read()
        if marker not in template:
            raise SystemExit(f'{name}.in lacks the line {marker}')
        return template.replace(marker, text)

    return {
        'migration_022.sql': fill('migration_022.sql', '@US_STATES@',
                                  inserts('INSERT', 'adif_enum_primary_subdivision',
                                          primary_columns, us_states)),
        'migration_036.sql': fill('migration_036.sql', '@SECONDARY_SUBDIVISIONS@',
                                  inserts('INSERT', 'adif_enum_secondary_subdivision',
                                          secondary_columns, secondaries)),
        'migration_039.sql': inserts('INSERT OR IGNORE', 'adif_enum_primary_subdivision',
                                     primary_columns, primaries) + '\n',
    }


def main(argv):
    check = '--check' in argv[1:]
    stale = []
    for name, text in render().items():
        path = os.path.join(OUTPUT, name)
        if check:
            try:
                with open(path, encoding='utf-8') as f:
                    if f.read() != text:
                        stale.append(name)
            except FileNotFoundError:
                stale.append(name)
        else:
            with open(path, 'w', encoding='utf-8', newline='\n') as f:
                f.write(text)
    if stale:
        print('out of date (run tools/gen_subdivision_sql.py):', ', '.join(stale))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
