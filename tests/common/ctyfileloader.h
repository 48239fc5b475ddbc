#ifndef TESTS_CTYFILELOADER_H
#define TESTS_CTYFILELOADER_H

#include <QString>
#include <QStringList>

// Test and benchmark fixture: fills the country-file tables of the default connection from a
// CTY country file (cty.csv) the way the reference-list downloader stores it: one entity row
// per line (lines whose prefix starts with "*" skipped, longitude negated to east-positive),
// one prefix row per alias entry ("=" marks a whole callsign, "(n)" a CQ zone and "[n]" an
// ITU zone, 0 when not given).
namespace CtyFileLoader {

// Replaces the content of dxcc_entities_oskv and dxcc_prefixes_oskv; false on any failure.
bool load(const QString &path);

// count callsigns built from the loaded prefixes and whole calls, dressed as real traffic:
// portable, maritime, digit and location suffixes, host prefixes, lower case, whole calls
// and their near misses, calls of no entity. The same seed gives the same list.
QStringList variedCallsigns(int count, quint32 seed);

} // namespace CtyFileLoader

#endif // TESTS_CTYFILELOADER_H
