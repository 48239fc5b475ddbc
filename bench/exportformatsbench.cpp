// tuvo-bench exportformats [--records N] [--format csv|json|pota] [--out FILE]: speed and memory of the CSV,
// JSON and POTA writers over N generated contacts (default 100000) with the columns of
// "contacts". The contacts are made one at a time and not kept, so the peak memory above the
// baseline is what the format itself holds. Run one format per process for its peak.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>

#include "benchregistry.h"
#include "core/debuglog.h"
#include "core/logdatabase.h"
#include "logformat/logformat.h"
#include "logformat/potaadiformat.h"

namespace {

// Contact i of a deterministic log: about 25 columns with values, as a real contact has.
void fillContact(QSqlRecord &record, int i)
{
    static const char *bands[] = {"160m", "80m", "40m", "30m", "20m", "17m", "15m", "12m", "10m", "6m"};
    static const char *modes[] = {"CW", "SSB", "FT8", "FT4", "RTTY"};
    static const QString names[] = {QStringLiteral("John"), QString::fromUtf8("Jiří"), QString::fromUtf8("François"),
                                    QString::fromUtf8("Jürgen"), QStringLiteral("Maria")};
    static const QDateTime start(QDate(2015, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime when = start.addSecs(qint64(i) * 1877);

    record.clearValues();
    // Column positions by name, found once: a lookup by name costs more than the writers.
    static QHash<const char *, int> positions;
    const auto set = [&record](const char *column, const QVariant &value) {
        auto position = positions.constFind(column);
        if (position == positions.cend())
            position = positions.insert(column, record.indexOf(QLatin1String(column)));
        record.setValue(position.value(), value);
    };
    set("id", i + 1);
    set("callsign", QStringLiteral("DL%1ABC%2").arg(i % 9).arg(i % 997));
    set("start_time", when.toString(Qt::ISODateWithMs));
    set("end_time", when.addSecs(90).toString(Qt::ISODateWithMs));
    set("band", QLatin1String(bands[i % 10]));
    set("freq", 7.0 + (i % 300) / 100.0);
    set("mode", QLatin1String(modes[i % 5]));
    set("rst_sent", QStringLiteral("599"));
    set("rst_rcvd", QStringLiteral("579"));
    set("name", names[i % 5]);
    set("name_intl", names[i % 5]);
    set("qth", QStringLiteral("Some City %1").arg(i % 50));
    set("gridsquare", i % 3 ? QStringLiteral("JN79AB") : QStringLiteral("IO91WM"));
    set("dxcc", i % 340 + 1);
    set("cqz", i % 40 + 1);
    set("ituz", i % 90 + 1);
    set("tx_pwr", 100.0);
    set("station_callsign", QStringLiteral("OK1XYZ"));
    set("my_gridsquare", QStringLiteral("JO70"));
    set("qsl_sent", i % 2 ? QStringLiteral("Y") : QStringLiteral("N"));
    set("qsl_rcvd", i % 4 ? QStringLiteral("N") : QStringLiteral("Y"));
    set("lotw_qsl_rcvd", i % 3 ? QStringLiteral("Y") : QStringLiteral("N"));
    set("lotw_qslrdate", when.addDays(5).date().toString(Qt::ISODate));
    set("my_pota_ref", i % 4 ? QString() : QStringLiteral("US-%1").arg(i % 40, 4, 10, QLatin1Char('0')));
    set("pota_ref", i % 7 ? QString() : QStringLiteral("US-%1,US-%2").arg(i % 13 + 100).arg(i % 17 + 200));
    if (i % 5 == 0)
        set("notes", QStringLiteral("first line\r\nsecond line"));
    set("fields", QStringLiteral("{\"app_bench_serial\": \"%1\"}").arg(i));
}

int runExportFormatsBench(const QStringList &args)
{
    const int records = optionValue(args, QStringLiteral("--records"), QStringLiteral("100000")).toInt();
    const QString formatName = optionValue(args, QStringLiteral("--format"), QStringLiteral("csv"));

    applyDebugLevel(4);
    // A new database gives the contact record its real columns, in their order.
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    QDir().mkpath(LogDatabase::dataDir().path());
    if (!dir.isValid() || !LogDatabase::instance()->openDatabase()
        || !LogDatabase::instance()->schemaVersionUpgrade(false)) {
        std::fprintf(stderr, "cannot create the database\n");
        return 1;
    }

    QFile file(optionValue(args, QStringLiteral("--out"), dir.filePath(QStringLiteral("export"))));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot write the export file\n");
        return 1;
    }
    QTextStream stream(&file);
    std::unique_ptr<LogFormat> format(LogFormat::open(formatName, stream));
    if (!format) {
        std::fprintf(stderr, "unknown format %s\n", qPrintable(formatName));
        return 2;
    }
    if (auto *pota = qobject_cast<PotaAdiFormat *>(format.get()))
        pota->setExportDirectory(dir.path());

    // A query reads NULL as a null text whatever the column's type; a cleared typed field
    // would read as 0.
    QSqlRecord record;
    const QSqlRecord columns = QSqlDatabase::database().record(QStringLiteral("contacts"));
    for (int i = 0; i < columns.count(); ++i)
        record.append(QSqlField(columns.fieldName(i), QMetaType::fromType<QString>(), QStringLiteral("contacts")));
    fillContact(record, 0);
    const double baselineMb = peakRssMb();

    QElapsedTimer timer;
    timer.start();
    format->exportStart();
    for (int i = 0; i < records; ++i) {
        fillContact(record, i);
        format->exportContact(record);
    }
    format->exportEnd();
    format.reset();
    stream.flush();
    file.close();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;

    printJson(QJsonObject{
        {QStringLiteral("mode"), QStringLiteral("exportformats")},
        {QStringLiteral("format"), formatName},
        {QStringLiteral("records"), records},
        {QStringLiteral("seconds"), seconds},
        {QStringLiteral("per_second"), double(records) / seconds},
        {QStringLiteral("output_mb"), double(QFileInfo(file).size()) / 1e6},
        {QStringLiteral("baseline_rss_mb"), baselineMb},
        {QStringLiteral("peak_rss_mb"), peakRssMb()},
    });
    return 0;
}

} // namespace

TUVO_BENCH_MODE(exportformats, runExportFormatsBench)
