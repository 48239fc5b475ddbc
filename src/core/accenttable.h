#ifndef CORE_ACCENTTABLE_H
#define CORE_ACCENTTABLE_H

#include <QtGlobal>

// The compiled-in transliteration table of AccentFolding::removeAccents (accenttable.cpp is generated
// by tools/gen-accent-table.py). For a code point c in [first, last], index[c - first] is -1
// when c has no ASCII form, else the offset in packed of a length byte followed by that many
// printable ASCII characters.
namespace AccentTable {
constexpr char16_t first = 0x0080;
constexpr char16_t last = 0xFFFE;
constexpr int indexSize = last - first + 1;
constexpr int packedSize = 196247;
constexpr int entryCount = 40433;

extern const qint32 index[indexSize];
extern const char packed[packedSize + 1];
} // namespace AccentTable

#endif // CORE_ACCENTTABLE_H
