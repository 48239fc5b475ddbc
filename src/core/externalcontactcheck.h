#ifndef CORE_EXTERNALCONTACTCHECK_H
#define CORE_EXTERNALCONTACTCHECK_H

#include <QDateTime>
#include <QString>

class QSqlRecord;

// Whether a contact handed over by another program (WSJT-X, JTDX, fldigi) can be a contact at
// all: such programs always send the callsign and the start of the contact, so a record without
// them is a cut or forged message, not a contact to store. Stateless; any thread.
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
};

#endif // CORE_EXTERNALCONTACTCHECK_H
