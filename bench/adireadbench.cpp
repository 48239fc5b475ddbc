// tuvo-bench adiread [--records N] [--file FILE]: speed of the ADI reader alone, of the reader
// with the import mapping onto "contacts" records, and of the ADI writer on the mapped records,
// on a generated log of N contacts (default 100000) or on FILE. No database: these are the
// parts of an import before the insert and of an export after the select.
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlRecord>
#include <QTextStream>

#include "benchregistry.h"
#include "core/debuglog.h"
#include "data/data.h"
#include "logformat/adiformat.h"

namespace {

// A deterministic log that looks like a real one: header, several bands and modes, names
// with accents in UTF-8, multi-line notes, application fields.
QByteArray generateLog(int records)
{
    static const char *bands[] = {"160m", "80m", "40m", "30m", "20m", "17m", "15m", "12m", "10m", "6m"};
    static const char *modes[] = {"CW", "SSB", "FT8", "FT4", "RTTY", "PSK31", "USB"};
    static const char *names[] = {"John", "Ji\xC5\x99\xC3\xAD", "Fran\xC3\xA7ois", "J\xC3\xBCrgen", "Mar\xC3\xAD" "a"};

    QByteArray out("Generated log\r\n<ADIF_VER:5>3.1.7\r\n<PROGRAMID:5>Bench\r\n<EOH>\r\n");
    out.reserve(qsizetype(records) * 420);
    const auto field = [&out](const char *name, const QByteArray &value) {
        out += '<';
        out += name;
        out += ':';
        out += QByteArray::number(value.size());
        out += '>';
        out += value;
        out += ' ';
    };
    const QDateTime start(QDate(2015, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < records; ++i) {
        const QDateTime when = start.addSecs(qint64(i) * 1877);
        field("CALL", "DL" + QByteArray::number(i % 9) + "ABC" + QByteArray::number(i % 997));
        field("QSO_DATE", when.toString(QStringLiteral("yyyyMMdd")).toLatin1());
        field("TIME_ON", when.toString(QStringLiteral("hhmmss")).toLatin1());
        field("QSO_DATE_OFF", when.toString(QStringLiteral("yyyyMMdd")).toLatin1());
        field("TIME_OFF", when.addSecs(90).toString(QStringLiteral("hhmmss")).toLatin1());
        field("BAND", bands[i % 10]);
        field("FREQ", QByteArray::number(7.0 + (i % 300) / 100.0, 'f', 5));
        field("MODE", modes[i % 7]);
        field("RST_SENT", "599");
        field("RST_RCVD", "579");
        field("NAME", names[i % 5]);
        field("QTH", "Some City " + QByteArray::number(i % 50));
        field("GRIDSQUARE", i % 3 ? "JN79ab" : "io91wm12");
        field("DXCC", QByteArray::number(i % 340 + 1));
        field("CQZ", QByteArray::number(i % 40 + 1));
        field("ITUZ", QByteArray::number(i % 90 + 1));
        field("TX_PWR", "100");
        field("STATION_CALLSIGN", "OK1XYZ");
        field("MY_GRIDSQUARE", "JO70");
        field("QSL_SENT", i % 2 ? "Y" : "N");
        field("QSL_RCVD", i % 4 ? "N" : "Y");
        field("LOTW_QSL_RCVD", i % 3 ? "Y" : "N");
        field("LOTW_QSLRDATE", when.addDays(5).toString(QStringLiteral("yyyyMMdd")).toLatin1());
        if (i % 5 == 0)
            field("NOTES", "first line\r\nsecond line");
        field("APP_BENCH_SERIAL", QByteArray::number(i));
        out += "<EOR>\r\n";
    }
    return out;
}

// A record with the columns of "contacts", in no particular order.
QSqlRecord contactsShapedRecord()
{
    QStringList columns{QStringLiteral("id"), QStringLiteral("start_time"), QStringLiteral("end_time"),
                        QStringLiteral("fields")};
    columns += AdiFormat::exportFieldTable.keys();
    columns += AdiFormat::INTLFields.values();
    QSqlRecord record;
    for (const QString &column : std::as_const(columns))
        record.append(QSqlField(column, QMetaType::fromType<QString>(), QStringLiteral("contacts")));
    return record;
}

// An ADI reader over bytes in memory.
struct MemoryReader
{
    explicit MemoryReader(const QByteArray &bytes)
        : data(bytes)
        , buffer(&data)
        , stream(&buffer)
        , format(stream, true)
    {
        buffer.open(QIODevice::ReadOnly);
    }
    QByteArray data;
    QBuffer buffer;
    QTextStream stream;
    AdiFormat format;
};

int runAdiReadBench(const QStringList &args)
{
    QByteArray input;
    const QString file = optionValue(args, QStringLiteral("--file"));
    if (!file.isEmpty()) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
            return 1;
        }
        input = f.readAll();
    } else {
        input = generateLog(optionValue(args, QStringLiteral("--records"), QStringLiteral("100000")).toInt());
    }

    // As in the program: debug lines off unless asked for.
    applyDebugLevel(4);
    // The mapping asks the lookup object for legacy modes; it wants a database connection.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    db.open();
    Data::instance();

    QElapsedTimer timer;
    qint64 records = 0;
    {
        MemoryReader reader(input);
        timer.start();
        QMap<QString, QVariant> contact;
        while (reader.format.readContact(contact)) {
            ++records;
            contact.clear();
        }
    }
    const double readSeconds = double(timer.nsecsElapsed()) / 1e9;

    qint64 mapped = 0;
    {
        MemoryReader reader(input);
        QSqlRecord record = contactsShapedRecord();
        timer.restart();
        while (true) {
            record.clearValues();
            if (!reader.format.importNext(record))
                break;
            ++mapped;
        }
    }
    const double mapSeconds = double(timer.nsecsElapsed()) / 1e9;

    // Writing the mapped records back as ADI: only the writer is timed.
    qint64 writeNs = 0;
    qint64 written = 0;
    {
        MemoryReader reader(input);
        QByteArray output;
        output.reserve(input.size());
        QBuffer outBuffer(&output);
        outBuffer.open(QIODevice::WriteOnly);
        QTextStream outStream(&outBuffer);
        AdiFormat writer(outStream, true);
        QSqlRecord record = contactsShapedRecord();
        writer.exportStart();
        while (true) {
            record.clearValues();
            if (!reader.format.importNext(record))
                break;
            timer.restart();
            writer.exportContact(record);
            writeNs += timer.nsecsElapsed();
            ++written;
        }
        timer.restart();
        outStream.flush();
        writeNs += timer.nsecsElapsed();
    }

    printJson(QJsonObject{
        {QStringLiteral("records"), records},
        {QStringLiteral("mapped"), mapped},
        {QStringLiteral("bytes"), input.size()},
        {QStringLiteral("read_seconds"), readSeconds},
        {QStringLiteral("read_mb_per_s"), double(input.size()) / 1e6 / readSeconds},
        {QStringLiteral("read_map_seconds"), mapSeconds},
        {QStringLiteral("read_map_per_second"), double(mapped) / mapSeconds},
        {QStringLiteral("write_seconds"), double(writeNs) / 1e9},
        {QStringLiteral("write_per_second"), double(written) / (double(writeNs) / 1e9)},
        {QStringLiteral("peak_rss_mb"), peakRssMb()},
    });
    return records > 0 || input.isEmpty() ? 0 : 1;
}

} // namespace

TUVO_BENCH_MODE(adiread, runAdiReadBench)
