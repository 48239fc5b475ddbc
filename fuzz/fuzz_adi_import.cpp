// Imports arbitrary bytes as an ADI file: the reader, the import mapping (mapContact2SQLRecord)
// and every check of the import run, into a real log database with the real country file.
// Besides crashes and sanitizer reports, it fails on a broken promise of the run: the result
// is the number of contacts stored and of "Imported" lines, every WARNING and ERROR line is
// counted, every stored contact has the fields the run demands, and each has its base
// callsign row. The options of the run (station profile, country filling, duplicate answers)
// follow from the input's length.
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "common/ctyfileloader.h"
#include "core/dbschemamigration.h"
#include "core/logdatabase.h"
#include "data/data.h"
#include "logformat/adiformat.h"

namespace {

void check(bool condition, const char *what)
{
    if (!condition) {
        fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

qint64 count(const QString &sql)
{
    QSqlQuery query;
    return query.exec(sql) && query.next() ? query.value(0).toLongLong() : -1;
}

LogFormat::duplicateQSOBehaviour answer(QSqlRecord *, QSqlRecord *)
{
    static int asked = 0;
    return LogFormat::duplicateQSOBehaviour(++asked % 5);
}

std::unique_ptr<QTemporaryDir> dataDir;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Never destroyed: at exit the SQL driver's statics may be gone before it.
    new QCoreApplication(*argc, *argv);
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-fuzz"));
    // As in the program by default: no debug lines, which would cost more than the import.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\ntuvo.*.warning=false"));
    DBSchemaMigration::setListRefreshEnabled(false);

    dataDir = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", dataDir->path().toUtf8());
    QDir().mkpath(LogDatabase::dataDir().path());
    if (!LogDatabase::instance()->openDatabase() || !LogDatabase::instance()->schemaVersionUpgrade(false)
        || !CtyFileLoader::load(QStringLiteral(TUVO_CTY_FILE))) {
        fprintf(stderr, "cannot make the log database\n");
        std::abort();
    }
    // Every run commits; the file need not survive a power cut. Without the write-ahead
    // journal the run writes through this connection instead of opening one of its own.
    QSqlQuery query;
    query.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    query.exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    Data::instance()->lookupDxcc(QStringLiteral("DL1ABC"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QTextStream stream(&buffer);
    AdiFormat format(stream, true);

    const int options = int(size % 4);
    format.setFillMissingDxcc(options & 1);
    if (size % 3 == 0)
        format.setDuplicateQSOCallback(&answer);
    StationProfile profile;
    profile.profile_name = QStringLiteral("Home");
    profile.callsign = QStringLiteral("OK1XYZ");
    profile.locator = QStringLiteral("JO70");
    profile.dxcc = 503;

    QString log;
    QTextStream logStream(&log);
    unsigned long warnings = 0, errors = 0;
    const unsigned long imported = format.runImport(logStream, options & 2 ? &profile : nullptr, &warnings, &errors);
    logStream.flush();

    // Of each kind of warning or error only the first lines are written; a line after the last
    // of them says how many more there were, and they count as the line before it.
    qsizetype importedLines = 0, warningLines = 0, errorLines = 0;
    qsizetype *last = nullptr;
    qsizetype lines = 0;
    for (const QString &line : log.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        ++lines;
        if (line.startsWith(QStringLiteral("… and "))) {
            check(last != nullptr, "a count of more lines after no warning or error");
            bool ok = false;
            const qsizetype more = line.mid(6, line.indexOf(QLatin1Char(' '), 6) - 6).remove(QLatin1Char(',')).toLongLong(&ok);
            check(ok && more > 0, "a count of more lines without its number");
            *last += more;
            continue;
        }
        const qsizetype message = line.startsWith(QLatin1String("[QSO#")) ? line.indexOf(QLatin1String("]: ")) + 3 : 0;
        check(message >= 0, "a record line without its number");
        const QStringView text = QStringView(line).mid(message);
        importedLines += text.startsWith(QLatin1String("Imported ("));
        last = text.startsWith(QLatin1String("Warning - ")) ? &warningLines
               : text.startsWith(QLatin1String("Error - ")) ? &errorLines
                                                             : nullptr;
        if (last)
            ++*last;
    }
    // However broken the input, the log stays short but for the contacts it lists as imported.
    check(lines - importedLines <= 64 * LogFormat::ImportLinesPerKind, "the import log grows with the input");
    check(qsizetype(imported) == importedLines, "the result is not the number of Imported lines");
    check(qsizetype(warnings) == warningLines, "a warning line was not counted, or counted twice");
    check(qsizetype(errors) == errorLines, "an error line was not counted, or counted twice");
    check(count(QStringLiteral("SELECT COUNT(*) FROM contacts")) == qint64(imported),
          "the result is not the number of contacts stored");
    // A contact whose frequency lies in no band is kept without one, as the form stores it.
    check(count(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE callsign = '' "
                               "OR ((band IS NULL OR band = '') AND NOT (typeof(freq) IN ('real', 'integer') AND freq >= 0)) "
                               "OR mode IS NULL OR mode = '' OR start_time IS NULL"))
              == 0,
          "a contact without the minimal fields was stored");
    check(count(QStringLiteral("SELECT COUNT(*) FROM contacts c LEFT JOIN contacts_autovalue a "
                               "ON a.contactid = c.id WHERE a.contactid IS NULL"))
              == 0,
          "a contact without its base callsign row");

    // Each input starts from an empty log, so that it always gives the same run.
    QSqlQuery query;
    query.exec(QStringLiteral("DELETE FROM contacts"));
    return 0;
}
