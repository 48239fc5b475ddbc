#ifndef DATA_DXSPOTCOMMENT_H
#define DATA_DXSPOTCOMMENT_H

#include <QRegularExpression>
#include <QString>

#include "data/bandplan.h"
#include "data/dxspot.h"

// What the comment of a cluster spot says beyond the spot itself: a mode, a park, summit or
// island reference, a split. Pure readers: they look only at the texts and numbers of the spot
// they are given (no log, no lists, no settings), so any thread may call them. Each of the
// read functions fills only its own fields of the spot and leaves the others alone.
namespace DxSpotComment {

// The mode a blank-separated keyword of the comment names (whole words, any case);
// BAND_MODE_UNKNOWN (0) for none. "CW" wins over "FT8" wherever each stands.
BandPlan::BandPlanMode modeGroup(const QString &comment);

// The first match of the pattern as capture 1 upper-cased, "-" and capture 2 padded with
// zeros to digits (never cut); sets found on a match and leaves it alone otherwise. refName
// only names the reference in the debug log.
QString reference(const QString &comment, bool &found, const QRegularExpression &pattern, const QString &refName,
                  int digits);

// WWFF: the word "WWFF" anywhere sets containsWWFF; a reference such as "DLFF-0012" (also
// "dlff 12") sets wwffRef and containsWWFF.
void readWwff(DxSpot &spot);

// POTA: the word "POTA" anywhere sets containsPOTA. Only for a known entity (dxcc.dxcc not 0):
// a reference of that entity's programme, "<code>-<1 to 5 digits>", sets potaRef and
// containsPOTA. flagCode is the entity's flag name (Data::dxccFlag); the home nations of Great
// Britain share the programme "GB".
void readPota(DxSpot &spot, const QString &flagCode);

// SOTA: the word "SOTA" anywhere sets containsSOTA; a summit such as "G/LD-001" sets sotaRef
// and containsSOTA, except in an FT8 or FT4 comment, whose locators and reports read like
// summits.
void readSota(DxSpot &spot);

// IOTA: the word "IOTA" anywhere sets containsIOTA; an island group of the DX station's own
// continent (dxcc.cont) such as "EU-005" or "eu 5" sets iotaRef and containsIOTA.
void readIota(DxSpot &spot);

// The frequency the DX station listens on, into freqTX (MHz), from "QSX 14030", "UP 2",
// "5 DN" and the like, relative to freq; freqTX stays as it is when the comment names none,
// or when freq is not above 0.
void readSplit(DxSpot &spot);

// The reference patterns of one POTA programme and one continent's island groups; made once
// per process and code, and shared.
QRegularExpression potaPattern(const QString &countryCode);
QRegularExpression iotaPattern(const QString &continent);

} // namespace DxSpotComment

#endif // DATA_DXSPOTCOMMENT_H
