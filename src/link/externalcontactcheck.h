#ifndef LINK_EXTERNALCONTACTCHECK_H
#define LINK_EXTERNALCONTACTCHECK_H

#include <QDateTime>
#include <QString>

class QSqlRecord;

// Whether a contact handed over by another program (WSJT-X, JTDX, fldigi) can be a contact at
// all: such programs always send the callsign, the start, the band or frequency and the mode of
// the contact, so a record without them is a cut or forged message, not a contact to store (and
// one without a band or a mode could never be found again as a duplicate). The band and the mode
// are looked up in the log's tables on the default connection: GUI thread.
class ExternalContactCheck
{
public:
    // Longest text taken as a callsign: the longest real ones, with a host prefix and a suffix
    // ("VP2V/DL1ABC/QRP"), are well below it.
    static constexpr int maxCallsignLength = 32;

    // Why the record is refused (in English, for the log), or an empty text when it may be stored.
    // "now" bounds the start: a contact is logged after it began.
    static QString refusal(const QSqlRecord &record, const QDateTime &now = QDateTime::currentDateTimeUtc());

    // Letters, digits and slashes, with at least one letter and one digit, of a sane length.
    static bool isPlausibleCallsign(const QString &callsign);

    // A name of the mode table, or a submode of one of its modes (compared in upper case).
    static bool isKnownMode(const QString &mode);
};

#endif // LINK_EXTERNALCONTACTCHECK_H
