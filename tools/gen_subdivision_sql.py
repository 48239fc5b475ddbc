#!/usr/bin/env python3
"""Writes the subdivision rows of the schema migrations 22, 36, 39 and 40.

The rows come from the ADIF enumerations in tools/data/adif-3.1.6-all.json:
  - Primary_Administrative_Subdivision   -> adif_enum_primary_subdivision
      (migration 22 seeds the US states, Alaska and Hawaii; migration 39 adds all of them
      with INSERT OR IGNORE)
  - Secondary_Administrative_Subdivision and Secondary_Administrative_Subdivision_Alt
                                         -> adif_enum_secondary_subdivision (migration 36)
Records marked "Deleted" are left out. Migrations 22 and 36 are filled in from the templates
tools/sql/migration_0NN.sql.in (the line @US_STATES@ / @SECONDARY_SUBDIVISIONS@);
migration 39 is written whole.

Migration 40 adds, with INSERT OR IGNORE, the county and district lists of
tools/data/subdivisions/ (their sources are in SOURCES.md there): US counties, Hawaii, the
Russian districts (RDA), the Japanese cities, guns and wards (JCC/JCG) and the Spanish
municipalities (DME). The rows take the code forms the logbook and the awards use: "ST,County"
in ASCII for US counties, "#" and the prefecture number as the primary code of a Japanese row,
and no auxiliary text but the ARRL section of a US county.

The migration runner splits a script at every ';', so no value may contain one; rows go
into multi-row INSERTs of at most ROWS_PER_INSERT rows.

Usage: gen_subdivision_sql.py [--check]
  --check   compare with the committed files instead of writing them (exit 1 on a difference)
"""

import csv
import json
import os
import sys
import unicodedata

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
SOURCE = os.path.join(ROOT, 'tools', 'data', 'adif-3.1.6-all.json')
TEMPLATES = os.path.join(ROOT, 'tools', 'sql')
LISTS = os.path.join(ROOT, 'tools', 'data', 'subdivisions')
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


def read_list(name):
    with open(os.path.join(LISTS, name), encoding='utf-8', newline='') as f:
        return list(csv.DictReader(f))


def ascii_text(text):
    """The ASCII form ADIF carries a county in: "Doña Ana" is "Dona Ana"."""
    plain = ''.join(c for c in unicodedata.normalize('NFKD', text) if not unicodedata.combining(c))
    if any(ord(c) > 127 for c in plain):
        raise SystemExit(f'{text!r} has no ASCII form')
    return plain


def us_county_rows():
    """US counties as the county award counts them: the Census county equivalents without the
    independent cities of Virginia, Baltimore and St. Louis, which lie within counties of the
    award; Carson City, a consolidated city, counts as a county."""
    counted_cities = {'NV,Carson City'}
    left_out = {r['code'] for r in read_list('usa_291_status.csv')
                if r['status'] == 'independent city' and r['code'] not in counted_cities}
    rows = []
    for r in read_list('usa_291.csv') + read_list('hawaii_110.csv'):
        if r['code'] in left_out:
            continue
        state, name = r['code'].split(',', 1)
        if state != r['primary_code']:
            raise SystemExit(f'county {r["code"]!r} lies outside its state {r["primary_code"]!r}')
        name = ascii_text(name)
        rows.append((int(r['dxcc']), f'{state},{name}', name, state, r['aux']))
    missing = left_out - {r['code'] for r in read_list('usa_291.csv')}
    if missing:
        raise SystemExit(f'cities to leave out that the county list lacks: {sorted(missing)}')
    return rows


# The kind of a Japanese reference by the length of its number.
JAPANESE_KINDS = {4: 'city', 5: 'gun', 6: 'ku'}


def japanese_rows():
    rows = []
    for r in read_list('japan_jcc_jcg_ku_339.csv'):
        kind = JAPANESE_KINDS.get(len(r['code']))
        if kind is None or not r['code'].isdigit() or not r['code'].startswith(r['primary_code']):
            raise SystemExit(f'Japanese reference {r["code"]!r} of an unknown form')
        rows.append((int(r['dxcc']), r['code'], f'{r["subdivision_name"]} ({kind})', '#' + r['primary_code'], ''))
    return rows


# Primary codes of the district lists that ADIF writes otherwise: the RDA list names the
# Zabaykalsky Krai ZK, ADIF keeps Chita's CT.
ADIF_PRIMARY_CODES = {(15, 'ZK'): 'CT'}


def district_rows(name):
    """Russian districts and Spanish municipalities: code, name and primary code as listed."""
    rows = []
    for r in read_list(name):
        dxcc = int(r['dxcc'])
        primary = ADIF_PRIMARY_CODES.get((dxcc, r['primary_code']), r['primary_code'])
        rows.append((dxcc, r['code'], r['subdivision_name'], primary, ''))
    return rows


def listed_rows():
    rows = (us_county_rows() + district_rows('russia_rda_15_54_61_126.csv') + japanese_rows()
            + district_rows('spain_dme_281_21_29_32.csv'))
    keys = [(dxcc, code.upper()) for dxcc, code, *_ in rows]
    if len(set(keys)) != len(keys):
        raise SystemExit('listed subdivisions: a code repeats within one entity')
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
        'migration_040.sql': inserts('INSERT OR IGNORE', 'adif_enum_secondary_subdivision',
                                     secondary_columns, listed_rows()) + '\n',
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
