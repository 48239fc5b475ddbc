// tuvo-bench qslmerge [--contacts N] [--confirmations M] [--credits K] [--runs R]: a LoTW report
// of M confirmations (default 50000) merged into a log of N contacts (default 100000), first as
// new confirmations and then downloaded again; then a LoTW credit report of K credits (default
// 5000). Each run builds a new database file; the figures are medians over R runs (default 3).
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

#include "benchregistry.h"
#include "core/debuglog.h"
#include "core/logdatabase.h"
#include "data/data.h"
#include "logformat/adiformat.h"

namespace {

const char *const bands[] = {"160m", "80m", "40m", "30m", "20m", "17m", "15m", "12m", "10m", "6m"};
const char *const modes[] = {"CW", "SSB", "FT8", "RTTY"};
const char *const prefixes[] = {"K", "W", "N", "DL", "F", "G", "I", "JA", "VK", "ZL", "PY", "LU", "UA", "OK", "SP", "EA"};

// Contact i: its callsign repeats every `calls` contacts, days apart.
struct LogShape
{
    int contacts;
    int calls;

    QString callsign(int i) const
    {
        const int n = i % calls;
        return QString::fromLatin1(prefixes[n % 16]) + QString::number(n / 16 % 10)
               + QChar(u'A' + n / 160 % 26) + QChar(u'A' + n / 4160 % 26) + QChar(u'A' + n % 7);
    }
    QDateTime start(int i) const
    {
        return QDateTime(QDate(2014, 1, 1), QTime(0, 0), Qt::UTC).addSecs(qint64(i) * 3131);
    }
    QString band(int i) const { return QString::fromLatin1(bands[i % 10]); }
    QString mode(int i) const { return QString::fromLatin1(modes[i / 10 % 4]); }
    int dxcc(int i) const { return i % 340 + 1; }
};

bool fillLog(const LogShape &shape)
{
    QSqlDatabase db = QSqlDatabase::database();
    db.transaction();
    QSqlQuery insert;
    insert.prepare(QStringLiteral(
        "INSERT INTO contacts (callsign, start_time, end_time, band, freq, mode, dxcc, my_dxcc, my_gridsquare,"
        " gridsquare, cqz, ituz, station_callsign) VALUES (?, ?, ?, ?, ?, ?, ?, 230, 'JO70', ?, ?, ?, 'OK1XYZ')"));
    for (int i = 0; i < shape.contacts; ++i) {
        const QDateTime start = shape.start(i);
        insert.addBindValue(shape.callsign(i));
        insert.addBindValue(start);
        insert.addBindValue(start.addSecs(60));
        insert.addBindValue(shape.band(i));
        insert.addBindValue(14.0);
        insert.addBindValue(shape.mode(i));
        insert.addBindValue(shape.dxcc(i));
        insert.addBindValue(i % 3 ? QVariant(QStringLiteral("FN31")) : QVariant());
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

void field(QByteArray &out, const char *name, const QByteArray &value)
{
    out += '<';
    out += name;
    out += ':';
    out += QByteArray::number(value.size());
    out += '>';
    out += value;
    out += '\n';
}

// Confirmations of every second contact, five minutes off its start; FT8 contacts are
// confirmed as DATA every other time, so that the mode-group retry runs.
QByteArray lotwReport(const LogShape &shape, int confirmations)
{
    QByteArray out("ARRL Logbook of the World Status Report\n<PROGRAMID:4>LoTW\n<eoh>\n");
    out.reserve(qsizetype(confirmations) * 330);
    for (int k = 0; k < confirmations; ++k) {
        const int i = (2 * k) % shape.contacts;
        const QDateTime when = shape.start(i).addSecs(300);
        const QString mode = shape.mode(i);
        field(out, "APP_LoTW_OWNCALL", "OK1XYZ");
        field(out, "CALL", shape.callsign(i).toLatin1());
        field(out, "BAND", shape.band(i).toUpper().toLatin1());
        field(out, "MODE", mode == QLatin1String("FT8") && k % 2 ? QByteArray("DATA") : mode.toLatin1());
        field(out, "QSO_DATE", when.toString(QStringLiteral("yyyyMMdd")).toLatin1());
        field(out, "TIME_ON", when.toString(QStringLiteral("hhmmss")).toLatin1());
        field(out, "QSL_RCVD", "Y");
        field(out, "QSLRDATE", "20240301");
        field(out, "DXCC", QByteArray::number(shape.dxcc(i)));
        field(out, "PFX", "K1");
        field(out, "CQZ", QByteArray::number(i % 40 + 1).rightJustified(2, '0'));
        field(out, "ITUZ", QByteArray::number(i % 90 + 1));
        field(out, "GRIDSQUARE", "FN31pr");
        if (k % 3 == 0)
            field(out, "STATE", "CT");
        field(out, "CREDIT_GRANTED", "DXCC,DXCC_BAND");
        out += "<eor>\n";
    }
    out += "<APP_LoTW_EOF>\n";
    return out;
}

// Credits for every seventh contact by its callsign, the last tenth of them for a call with a
// portable suffix that the log does not hold, so that the suffix steps run.
QByteArray creditReport(const LogShape &shape, int credits)
{
    QByteArray out("ARRL Logbook of the World DXCC QSL Card Report\n<APP_LoTW_DXCCRECORD_ENTITY:3>230\n<eoh>\n");
    for (int k = 0; k < credits; ++k) {
        const int i = (7 * k) % shape.contacts;
        field(out, "CALL", (k % 10 == 9 ? shape.callsign(i) + QStringLiteral("Q") : shape.callsign(i)).toLatin1());
        field(out, "BAND", shape.band(i).toUpper().toLatin1());
        field(out, "APP_LoTW_MODEGROUP", shape.mode(i) == QLatin1String("SSB") ? QByteArray("PHONE")
                                         : shape.mode(i) == QLatin1String("CW") ? QByteArray("CW")
                                                                                : QByteArray("DATA"));
        field(out, "QSO_DATE", shape.start(i).toString(QStringLiteral("yyyyMMdd")).toLatin1());
        field(out, "DXCC", QByteArray::number(shape.dxcc(i)));
        field(out, "CREDIT_GRANTED", "DXCC,DXCC_BAND,DXCC_MODE");
        out += "<eor>\n";
    }
    out += "<APP_LoTW_EOF>\n";
    return out;
}

// Seconds of one merge run over the bytes, and its statistics.
double timedMerge(const QByteArray &bytes, bool credits, QSLMergeStat &stats)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QTextStream stream(&buffer);
    AdiFormat format(stream, true);
    QObject::connect(&format, &LogFormat::QSLMergeFinished, &format, [&stats](const QSLMergeStat &result) {
        stats = result;
    });
    QElapsedTimer timer;
    timer.start();
    if (credits)
        format.runDXCCCreditImport();
    else
        format.runQSLImport(LogFormat::LOTW);
    return double(timer.nsecsElapsed()) / 1e9;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

QJsonObject counts(const QSLMergeStat &stats)
{
    return {{QStringLiteral("new"), int(stats.newQSLs.size())},
            {QStringLiteral("updated"), int(stats.updatedQSOs.size())},
            {QStringLiteral("unmatched"), int(stats.unmatchedQSLs.size())},
            {QStringLiteral("errors"), int(stats.errorQSLs.size())},
            {QStringLiteral("read"), stats.downloadedQSOs}};
}

int runQslMergeBench(const QStringList &args)
{
    const LogShape shape{optionValue(args, QStringLiteral("--contacts"), QStringLiteral("100000")).toInt(), 0};
    const int confirmations = optionValue(args, QStringLiteral("--confirmations"), QStringLiteral("50000")).toInt();
    const int credits = optionValue(args, QStringLiteral("--credits"), QStringLiteral("5000")).toInt();
    const int runs = std::max(1, optionValue(args, QStringLiteral("--runs"), QStringLiteral("3")).toInt());
    LogShape log = shape;
    log.calls = std::max(1, log.contacts / 4);

    applyDebugLevel(4);
    const QByteArray report = lotwReport(log, confirmations);
    const QByteArray creditBytes = creditReport(log, credits);

    QList<double> firstSeconds, againSeconds, creditSeconds;
    QJsonObject firstCounts, againCounts, creditCounts;
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir dir;
        if (!openFreshDatabase(dir) || !fillLog(log)) {
            std::fprintf(stderr, "cannot build the log\n");
            return 1;
        }
        Data::instance()->clearDXCCStatusCache();

        QSLMergeStat stats;
        firstSeconds << timedMerge(report, false, stats);
        firstCounts = counts(stats);
        againSeconds << timedMerge(report, false, stats);
        againCounts = counts(stats);
        creditSeconds << timedMerge(creditBytes, true, stats);
        creditCounts = counts(stats);

        {
            QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
    }

    const auto all = [](const QList<double> &values) {
        QJsonArray array;
        for (double value : values)
            array.append(value);
        return array;
    };
    printJson({{QStringLiteral("mode"), QStringLiteral("qslmerge")},
               {QStringLiteral("contacts"), log.contacts},
               {QStringLiteral("confirmations"), confirmations},
               {QStringLiteral("credits"), credits},
               {QStringLiteral("runs"), runs},
               {QStringLiteral("new_median_s"), median(firstSeconds)},
               {QStringLiteral("new_all_s"), all(firstSeconds)},
               {QStringLiteral("new_counts"), firstCounts},
               {QStringLiteral("again_median_s"), median(againSeconds)},
               {QStringLiteral("again_all_s"), all(againSeconds)},
               {QStringLiteral("again_counts"), againCounts},
               {QStringLiteral("credits_median_s"), median(creditSeconds)},
               {QStringLiteral("credits_all_s"), all(creditSeconds)},
               {QStringLiteral("credits_counts"), creditCounts},
               {QStringLiteral("peak_rss_mb"), peakRssMb()}});
    return firstCounts.value(QStringLiteral("new")).toInt() > 0 ? 0 : 1;
}

} // namespace

TUVO_BENCH_MODE(qslmerge, runQslMergeBench)
