#!/usr/bin/python3
"""Writes res/data/dxcc.json and res/data/contests.json.

Sources (all in the repository):
  tools/data/adif-3.1.6-all.json      ADIF enumerations DXCC_Entity_Code and Contest_ID
  tests/data/cty/cty.csv              CQ and ITU zones of the current entities
  tests/data/clublog/cty-*.xml.gz     CQ zones of deleted entities (absent from cty.csv)

The flag of an entity is the ISO 3166 code of the country it belongs to today (see FLAGS);
deleted entities that map to no single country have none. Run from the repository root:
  tools/gen-reference-data.py
"""
import csv
import glob
import gzip
import json
import os
import re
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Current country of each entity, as the base name of its flag image.
FLAGS = {
    1: 'CA', 3: 'AF', 4: 'MU', 5: 'AX', 6: 'US', 7: 'AL', 9: 'AS', 10: 'TF', 11: 'IN', 12: 'AI',
    13: 'AQ', 14: 'AM', 15: 'RU', 16: 'NZ', 17: 'VE', 18: 'AZ', 20: 'UM', 21: 'ES', 22: 'PW',
    24: 'BV', 27: 'BY', 29: 'ES', 31: 'KI', 32: 'ES', 33: 'IO', 34: 'NZ', 35: 'CX', 36: 'FR',
    37: 'CR', 38: 'CC', 40: 'GR', 41: 'TF', 43: 'US', 45: 'GR', 46: 'MY', 47: 'CL', 48: 'KI',
    49: 'GQ', 50: 'MX', 51: 'ER', 52: 'EE', 53: 'ET', 54: 'RU', 56: 'BR', 60: 'BS', 61: 'RU',
    62: 'BB', 63: 'GF', 64: 'BM', 65: 'VG', 66: 'BZ', 69: 'KY', 70: 'CU', 71: 'EC', 72: 'DO',
    74: 'SV', 75: 'GE', 76: 'GT', 77: 'GD', 78: 'HT', 79: 'GP', 80: 'HN', 82: 'JM', 84: 'MQ',
    86: 'NI', 88: 'PA', 89: 'TC', 90: 'TT', 91: 'AW', 94: 'AG', 95: 'DM', 96: 'MS', 97: 'LC',
    98: 'VC', 99: 'TF', 100: 'AR', 103: 'GU', 104: 'BO', 105: 'US', 106: 'GG', 107: 'GN',
    108: 'BR', 109: 'GW', 110: 'US', 111: 'HM', 112: 'CL', 114: 'IM', 116: 'CO',
    117: 'united-nations', 118: 'SJ', 120: 'EC', 122: 'JE', 123: 'UM', 124: 'TF', 125: 'CL',
    126: 'RU', 129: 'GY', 130: 'KZ', 131: 'TF', 132: 'PY', 133: 'NZ', 135: 'KG', 136: 'PE',
    137: 'KR', 138: 'US', 140: 'SR', 141: 'FK', 142: 'IN', 143: 'LA', 144: 'UY', 145: 'LV',
    146: 'LT', 147: 'AU', 148: 'VE', 149: 'PT', 150: 'AU', 152: 'MO', 153: 'AU', 157: 'NR',
    158: 'VU', 159: 'MV', 160: 'TO', 161: 'CO', 162: 'NC', 163: 'PG', 165: 'MU', 166: 'MP',
    167: 'AX', 168: 'MH', 169: 'YT', 170: 'NZ', 171: 'AU', 172: 'PN', 173: 'FM', 174: 'UM',
    175: 'PF', 176: 'FJ', 177: 'JP', 179: 'MD', 180: 'GR', 181: 'MZ', 182: 'UM', 185: 'SB',
    187: 'NE', 188: 'NU', 189: 'NF', 190: 'WS', 191: 'CK', 192: 'JP', 195: 'GQ', 197: 'UM',
    199: 'NO', 201: 'ZA', 202: 'PR', 203: 'AD', 204: 'MX', 205: 'SH', 206: 'AT', 207: 'MU',
    209: 'BE', 211: 'CA', 212: 'BG', 213: 'MF', 214: 'FR', 215: 'CY', 216: 'CO', 217: 'CL',
    219: 'ST', 221: 'DK', 222: 'FO', 223: 'england', 224: 'FI', 225: 'IT', 227: 'FR', 230: 'DE',
    232: 'SO', 233: 'GI', 234: 'CK', 235: 'GS', 236: 'GR', 237: 'GL', 238: 'GB', 239: 'HU',
    240: 'GS', 241: 'GB', 242: 'IS', 245: 'IE', 246: 'IT', 247: 'MY', 248: 'IT', 249: 'KN',
    250: 'SH', 251: 'LI', 252: 'CA', 253: 'BR', 254: 'LU', 256: 'PT', 257: 'MT', 259: 'SJ',
    260: 'MC', 262: 'TJ', 263: 'NL', 265: 'GB', 266: 'NO', 269: 'PL', 270: 'TK', 272: 'PT',
    273: 'BR', 274: 'SH', 275: 'RO', 276: 'TF', 277: 'PM', 278: 'SM', 279: 'scotland',
    280: 'TM', 281: 'ES', 282: 'TV', 283: 'GB', 284: 'SE', 285: 'VI', 286: 'UG', 287: 'CH',
    288: 'UA', 289: 'united-nations', 291: 'US', 292: 'UZ', 293: 'VN', 294: 'wales', 295: 'VA',
    296: 'RS', 297: 'UM', 298: 'WF', 299: 'MY', 301: 'KI', 302: 'EH', 303: 'AU', 304: 'BH',
    305: 'BD', 306: 'BT', 308: 'CR', 309: 'MM', 312: 'KH', 315: 'LK', 318: 'CN', 321: 'HK',
    324: 'IN', 327: 'ID', 330: 'IR', 333: 'IQ', 336: 'IL', 339: 'JP', 342: 'JO', 344: 'KP',
    345: 'BN', 348: 'KW', 354: 'LB', 363: 'MN', 369: 'NP', 370: 'OM', 372: 'PK', 375: 'PH',
    376: 'QA', 378: 'SA', 379: 'SC', 381: 'SG', 382: 'DJ', 384: 'SY', 386: 'TW', 387: 'TH',
    390: 'TR', 391: 'AE', 400: 'DZ', 401: 'AO', 402: 'BW', 404: 'BI', 406: 'CM', 408: 'CF',
    409: 'CV', 410: 'TD', 411: 'KM', 412: 'CG', 414: 'CD', 416: 'BJ', 420: 'GA', 422: 'GM',
    424: 'GH', 428: 'CI', 430: 'KE', 432: 'LS', 434: 'LR', 436: 'LY', 438: 'MG', 440: 'MW',
    442: 'ML', 444: 'MR', 446: 'MA', 450: 'NG', 452: 'ZW', 453: 'RE', 454: 'RW', 456: 'SN',
    458: 'SL', 460: 'FJ', 462: 'ZA', 464: 'NA', 466: 'SD', 468: 'SZ', 470: 'TZ', 474: 'TN',
    478: 'EG', 480: 'BF', 482: 'ZM', 483: 'TG', 489: 'FJ', 490: 'KI', 492: 'YE', 497: 'HR',
    499: 'SI', 501: 'BA', 502: 'MK', 503: 'CZ', 504: 'SK', 505: 'TW', 506: 'CN', 507: 'SB',
    508: 'PF', 509: 'PF', 510: 'PS', 511: 'TL', 512: 'NC', 513: 'PN', 514: 'ME', 515: 'AS',
    516: 'BL', 517: 'CW', 518: 'SX', 519: 'BQ', 520: 'BQ', 521: 'SS', 522: 'XK',
    # Deleted entities whose whole territory belongs to one country today.
    39: 'KM', 81: 'DE', 128: 'RU', 154: 'YE', 155: 'MY', 164: 'CN', 186: 'CA', 196: 'PS',
    200: 'TL', 210: 'DE', 218: 'CZ', 229: 'DE', 243: 'YE', 244: 'SS', 268: 'CN', 307: 'TZ',
    488: 'NA',
}

# Deleted entities are not in the country file: their ITU zone is that of the current entity
# that covers the same ground.
ITU_FROM = {
    2: 492, 8: 379, 19: 216, 23: 33, 25: 46, 26: 232, 28: 88, 30: 327, 39: 411, 42: 324,
    44: 379, 55: 379, 57: 410, 58: 293, 59: 456, 67: 324, 68: 348, 81: 230, 85: 517, 93: 169,
    101: 324, 102: 424, 113: 446, 115: 232, 119: 327, 127: 492, 128: 54, 134: 197, 139: 370,
    151: 54, 154: 492, 155: 299, 164: 318, 178: 160, 183: 327, 184: 327, 186: 1, 193: 339,
    194: 192, 196: 510, 198: 163, 200: 511, 208: 454, 210: 230, 218: 503, 220: 46, 226: 333,
    228: 216, 229: 230, 231: 324, 243: 492, 244: 521, 255: 518, 258: 327, 261: 80, 264: 446,
    267: 163, 268: 318, 271: 248, 307: 470, 488: 464, 493: 464,
}

SMALL_WORDS = {'OF', 'THE', 'AND', 'DE', 'DA'}
KEEP_UPPER = {'HQ', 'ITU', 'UK'}


def title_word(word, first):
    if word in KEEP_UPPER:
        return word
    if not first and word in SMALL_WORDS:
        return word.lower()
    # "D'IVOIRE" -> "d'Ivoire", "PEOPLE'S" -> "People's", "GUINEA-BISSAU" -> "Guinea-Bissau"
    if word.startswith("D'") and not first:
        return "d'" + word[2:].capitalize()
    return '-'.join(part[:1].upper() + part[1:].lower() for part in word.split('-'))


def entity_name(adif_name):
    name = re.sub(r'\s+\)', ')', adif_name.strip())
    out = []
    for i, word in enumerate(name.split(' ')):
        lead = ''
        while word.startswith('('):
            lead += '('
            word = word[1:]
        tail = ''
        while word.endswith((')', ',')):
            tail = word[-1] + tail
            word = word[:-1]
        out.append(lead + title_word(word, i == 0) + tail)
    return ' '.join(out)


def load_cty():
    zones = {}
    with open(os.path.join(ROOT, 'tests/data/cty/cty.csv'), newline='') as f:
        for row in csv.reader(f):
            if len(row) < 10 or row[0].startswith('*'):
                continue
            zones[int(row[2])] = (int(row[4]), int(row[5]))
    return zones


def load_clublog_cqz():
    path = sorted(glob.glob(os.path.join(ROOT, 'tests/data/clublog/cty-*.xml.gz')))[-1]
    root = ET.fromstring(gzip.open(path).read())
    cqz = {}
    for entity in root.find('entities').iter('entity'):
        cqz[int(entity.findtext('adif'))] = int(entity.findtext('cqz') or 0)
    return cqz


def main():
    adif = json.load(open(os.path.join(ROOT, 'tools/data/adif-3.1.6-all.json')))['Adif']
    enums = adif['Enumerations']
    cty = load_cty()
    clublog_cqz = load_clublog_cqz()

    entities = []
    for rec in enums['DXCC_Entity_Code']['Records'].values():
        dxcc = int(rec['Entity Code'])
        if dxcc == 0:
            continue
        deleted = rec.get('Deleted') == 'true'
        if dxcc in cty:
            cqz, ituz = cty[dxcc]
        else:
            if not deleted:
                raise SystemExit('current entity %d missing from cty.csv' % dxcc)
            cqz = clublog_cqz[dxcc]
            ituz = cty[ITU_FROM[dxcc]][1]
        flag = FLAGS.get(dxcc)
        if flag is None and not deleted:
            raise SystemExit('current entity %d has no flag' % dxcc)
        entities.append({'id': dxcc, 'name': entity_name(rec['Entity Name']),
                         'cqz': cqz, 'ituz': ituz, 'flag': flag})
    entities.sort(key=lambda e: e['id'])

    contests = []
    for rec in enums['Contest_ID']['Records'].values():
        name = rec['Description']
        if rec.get('Import-only') == 'true':
            name += ' (import-only)'
        contests.append({'id': rec['Contest-ID'], 'name': name})
    contests.sort(key=lambda c: c['id'])

    for fname, data in (('dxcc.json', entities), ('contests.json', contests)):
        with open(os.path.join(ROOT, 'res/data', fname), 'w', encoding='utf-8') as f:
            f.write('[\n')
            f.write(',\n'.join('  ' + json.dumps(item, ensure_ascii=False) for item in data))
            f.write('\n]\n')
    nulls = sum(1 for e in entities if e['flag'] is None)
    print('dxcc.json: %d entities, %d without flag; contests.json: %d' %
          (len(entities), nulls, len(contests)))


if __name__ == '__main__':
    main()
