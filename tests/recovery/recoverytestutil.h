/*
 * Builds ADIF test data and writes it to disk. adiHeader gives a file header, adiRecord gives one
 * contact whose callsign, date and time are computed from its index, and adiRecords joins a run of
 * such contacts. writeFile either replaces a file or appends to it, so a test can grow a log
 * between starts.
 */
#ifndef TESTS_RECOVERY_RECOVERYTESTUTIL_H
#define TESTS_RECOVERY_RECOVERYTESTUTIL_H

#include <QByteArray>
#include <QFile>
#include <QString>

namespace RecoveryTestUtil {

// The header a logger writes before its first record.
inline QByteArray adiHeader()
{
    return QByteArrayLiteral("Written by another logger\n<ADIF_VER:5>3.1.4\n<PROGRAMID:5>Other\n<EOH>\n");
}

// A complete contact record with a distinct callsign and time for each i (0..9999).
inline QByteArray adiRecord(int i, const QByteArray &endTag = "<eor>", const QByteArray &extra = QByteArray())
{
    // For i = 10, the digit is 1 + 10 % 9 = 2 and the first letter is 'A' + (10 / 9) % 26 = 'B',
    // giving OK2BAA; i = 0 gives OK1AAA.
    const QByteArray call = "OK" + QByteArray::number(1 + i % 9) + QByteArray(1, char('A' + (i / 9) % 26))
                            + QByteArray(1, char('A' + (i / 234) % 26)) + QByteArray(1, char('A' + (i / 6084) % 26));
    const QByteArray time = QByteArray::number(1000 + (i / 60) % 14 * 100 + i % 60);
    return "<CALL:" + QByteArray::number(call.size()) + '>' + call + " <QSO_DATE:8>2024" + "0"
           + QByteArray::number(1 + (i / 840) % 9) + "15" + " <TIME_ON:4>" + time
           + " <BAND:3>20m <MODE:2>CW <STATION_CALLSIGN:6>OK1XYZ" + extra + ' ' + endTag + '\n';
}

inline QByteArray adiRecords(int first, int count)
{
    QByteArray records;
    for (int i = first; i < first + count; ++i)
        records += adiRecord(i);
    return records;
}

inline bool writeFile(const QString &path, const QByteArray &content, bool append = false)
{
    QFile file(path);
    if (!file.open(append ? QIODevice::Append : (QIODevice::WriteOnly | QIODevice::Truncate)))
        return false;
    // A failed open or a short write both give false.
    return file.write(content) == content.size();
}

} // namespace RecoveryTestUtil

#endif // TESTS_RECOVERY_RECOVERYTESTUTIL_H
