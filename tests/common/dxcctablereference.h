#ifndef TESTS_DXCCTABLEREFERENCE_H
#define TESTS_DXCCTABLEREFERENCE_H

#include <QList>
#include <QString>

struct Band;

// What the band status table is checked and measured against, for its tests and benchmark.

// The text as an SQL string literal, its quotes doubled.
QString sqlQuoted(const QString &text);

// The plain statement the table stands for: every band a CASE column over the contacts, with
// the band names, the station filter and the subject condition (on contacts "c") written into
// its text, in the layout the table has always been described by.
QString dxccTablePlainStatement(const QList<Band> &bands, const QString &stationFilter, const QString &condition);

// Stores the station profile name (OK1XYZ in JN79US, own entity dxcc) and makes it the current
// one; an empty name leaves no profile current. False when the profile cannot be stored.
bool useStationProfile(const QString &name, int dxcc);

#endif // TESTS_DXCCTABLEREFERENCE_H
