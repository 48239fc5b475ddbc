/*
 * Builds a synthetic contact log and a matching LoTW-style ADI confirmation report, both computed
 * from the contact index alone, so the report refers to rows that fillQslBenchLog stored.
 * fillQslBenchLog writes the log into the default connection, and it has to run before a merge.
 * lotwBenchReport produces the report bytes. timedQslMerge runs those bytes through AdiFormat and
 * copies the statistics it emits with QSLMergeFinished. qslMergeCounts turns those statistics into
 * JSON.
 */
#include "qslmergedata.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>

#include "logformat/adiformat.h"

namespace {

// These tables are indexed by the modulo of their own sizes further down, so adding an entry means
// changing those constants as well: 10 bands, 4 modes and 16 prefixes.
const char *const bands[] = {"160m", "80m", "40m", "30m", "20m", "17m", "15m", "12m", "10m", "6m"};
const char *const modes[] = {"CW", "SSB", "FT8", "RTTY"};
const char *const prefixes[] = {"K", "W", "N", "DL", "F", "G", "I", "JA", "VK", "ZL", "PY", "LU", "UA", "OK", "SP", "EA"};

} // namespace

QString QslBenchLog::callsign(int i) const
{
    // Contacts i and i + calls get the same callsign, so calls must be nonzero. For example, n =
    // 17 gives the prefix "W", the digit 17/16%10 = 1, the letters A and A, then 'A' + 17%7 = 'D',
    // which makes "W1AAD".
    const int n = i % calls;
    return QString::fromLatin1(prefixes[n % 16]) + QString::number(n / 16 % 10) + QChar(u'A' + n / 160 % 26)
           + QChar(u'A' + n / 4160 % 26) + QChar(u'A' + n % 7);
}

QDateTime QslBenchLog::start(int i) const
{
    // Contact starts are 3131 s apart, so i = 1 starts at 00:52:11 on 2014-01-01 UTC. The qint64
    // cast keeps i * 3131 from overflowing int once i is above about 685,000.
    return QDateTime(QDate(2014, 1, 1), QTime(0, 0), Qt::UTC).addSecs(qint64(i) * 3131);
}

QString QslBenchLog::band(int i) const
{
    return QString::fromLatin1(bands[i % 10]);
}

QString QslBenchLog::mode(int i) const
{
    // The mode changes every ten contacts and the pattern repeats every 40. Each run of ten covers
    // all ten bands.
    return QString::fromLatin1(modes[i / 10 % 4]);
}

bool fillQslBenchLog(const QslBenchLog &log)
{
    QSqlDatabase db = QSqlDatabase::database();
    // A single transaction for the whole log, rolled back on the first failed insert so that no
    // partial log is left behind.
    db.transaction();
    QSqlQuery insert;
    // my_dxcc, my_gridsquare and station_callsign are fixed in the SQL. The ten placeholders are
    // filled in the order of the addBindValue calls below.
    insert.prepare(QStringLiteral(
        "INSERT INTO contacts (callsign, start_time, end_time, band, freq, mode, dxcc, my_dxcc, my_gridsquare,"
        " gridsquare, cqz, ituz, station_callsign) VALUES (?, ?, ?, ?, ?, ?, ?, 230, 'JO70', ?, ?, ?, 'OK1XYZ')"));
    for (int i = 0; i < log.contacts; ++i) {
        const QDateTime start = log.start(i);
        insert.addBindValue(log.callsign(i));
        insert.addBindValue(start);
        insert.addBindValue(start.addSecs(60));
        insert.addBindValue(log.band(i));
        insert.addBindValue(14.0);
        insert.addBindValue(log.mode(i));
        insert.addBindValue(log.dxcc(i));
        // Contacts whose index is a multiple of 3 get a NULL gridsquare, and the other two in
        // every three get FN31.
        insert.addBindValue(i % 3 ? QVariant(QStringLiteral("FN31")) : QVariant());
        // CQ zones run from 1 to 40 and ITU zones from 1 to 90. lotwBenchReport uses the same
        // formulas, so the report agrees with the stored values.
        insert.addBindValue(i % 40 + 1);
        insert.addBindValue(i % 90 + 1);
        if (!insert.exec()) {
            std::fprintf(stderr, "cannot insert: %s\n", qPrintable(insert.lastError().text()));
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

void appendAdiField(QByteArray &out, const char *name, const QByteArray &value)
{
    out += '<';
    out += name;
    out += ':';
    // The ADI length is the byte count of the value, so "Y" is written as "<QSL_RCVD:1>Y".
    out += QByteArray::number(value.size());
    out += '>';
    out += value;
    out += '\n';
}

QByteArray lotwBenchReport(const QslBenchLog &log, int confirmations)
{
    QByteArray out("ARRL Logbook of the World Status Report\n<PROGRAMID:4>LoTW\n<eoh>\n");
    // Preallocates about 330 bytes per record so that appending does not keep reallocating.
    out.reserve(qsizetype(confirmations) * 330);
    for (int k = 0; k < confirmations; ++k) {
        // Confirms every second contact. Once k passes contacts/2 the index wraps around and
        // earlier contacts are confirmed again: with 10 contacts, k = 5 gives i = 0. contacts must
        // be positive.
        const int i = (2 * k) % log.contacts;
        const QDateTime when = log.start(i).addSecs(300);
        const QString mode = log.mode(i);
        appendAdiField(out, "APP_LoTW_OWNCALL", "OK1XYZ");
        appendAdiField(out, "CALL", log.callsign(i).toLatin1());
        appendAdiField(out, "BAND", log.band(i).toUpper().toLatin1());
        // On odd k, FT8 is reported as DATA, so half of the FT8 confirmations carry a mode that
        // differs from the stored one.
        appendAdiField(out, "MODE", mode == QLatin1String("FT8") && k % 2 ? QByteArray("DATA") : mode.toLatin1());
        appendAdiField(out, "QSO_DATE", when.toString(QStringLiteral("yyyyMMdd")).toLatin1());
        appendAdiField(out, "TIME_ON", when.toString(QStringLiteral("hhmmss")).toLatin1());
        appendAdiField(out, "QSL_RCVD", "Y");
        appendAdiField(out, "QSLRDATE", "20240301");
        appendAdiField(out, "DXCC", QByteArray::number(log.dxcc(i)));
        appendAdiField(out, "PFX", "K1");
        // The zone is padded to two digits, so i = 4 gives "05".
        appendAdiField(out, "CQZ", QByteArray::number(i % 40 + 1).rightJustified(2, '0'));
        appendAdiField(out, "ITUZ", QByteArray::number(i % 90 + 1));
        appendAdiField(out, "GRIDSQUARE", "FN31pr");
        // Only every third confirmation, starting with k = 0, carries a STATE field.
        if (k % 3 == 0)
            appendAdiField(out, "STATE", "CT");
        appendAdiField(out, "CREDIT_GRANTED", "DXCC,DXCC_BAND");
        out += "<eor>\n";
    }
    out += "<APP_LoTW_EOF>\n";
    return out;
}

QJsonObject qslMergeCounts(const QSLMergeStat &stats)
{
    return {{QStringLiteral("new"), int(stats.newQSLs.size())},
            {QStringLiteral("updated"), int(stats.updatedQSOs.size())},
            {QStringLiteral("unmatched"), int(stats.unmatchedQSLs.size())},
            {QStringLiteral("errors"), int(stats.errorQSLs.size())},
            {QStringLiteral("read"), stats.downloadedQSOs}};
}

double timedQslMerge(const QByteArray &bytes, bool credits, QSLMergeStat &stats)
{
    // A copy is made because QBuffer needs a non-const QByteArray to point to.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QTextStream stream(&buffer);
    AdiFormat format(stream, true);
    // stats is assigned only if the format emits QSLMergeFinished. Otherwise the caller's value
    // stays as it was.
    QObject::connect(&format, &LogFormat::QSLMergeFinished, &format, [&stats](const QSLMergeStat &result) {
        stats = result;
    });
    QElapsedTimer timer;
    timer.start();
    if (credits)
        format.runDXCCCreditImport();
    else
        format.runQSLImport(LogFormat::LOTW);
    // The timer covers only the merge itself, not the setup of the buffer and stream.
    return double(timer.nsecsElapsed()) / 1e9;
}
