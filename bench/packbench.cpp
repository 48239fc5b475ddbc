// tuvo-bench pack FILE [--runs N] [--cty FILE]: imports an ADI log (as `tuvo-bench generate`
// writes one) into a fresh database, then times the two halves of a database move as the
// program runs them: the pack (online copy of the live log and gzip into the pack file) and the
// check of the unpack dialog (gunzip into a temporary file, inspection, reading the credential
// block on a read-only connection). Medians of N runs (default 5) in seconds, the database and
// pack sizes in MB; one JSON line. The exit code is not 0 only when the mode could not run.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

#include "benchlog.h"
#include "benchregistry.h"
#include "common/stored.h"
#include "core/filecompressor.h"
#include "core/logdatabase.h"
#include "core/logparam.h"

namespace {

// The unpacked log must carry the credential block the pack was given, decoded whole.
bool readCredentialBlock(const QString &dbPath, const QByteArray &expected)
{
    const QString name = QStringLiteral("PackBenchCheck");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dbPath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            ok = query.exec(QStringLiteral(
                     "SELECT value FROM log_param WHERE name = 'security/encryptedpasswords'"))
                 && query.next()
                 && QByteArray::fromBase64(query.value(0).toByteArray()) == expected;
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

int runPackBench(const QStringList &args)
{
    const int runs = optionValue(args, QStringLiteral("--runs"), QStringLiteral("5")).toInt();
    QTemporaryDir dir;
    const qint64 contacts = importBenchLog(dir, args);
    if (contacts < 0)
        return 1;

    // As the pack carries them: the platform name and a credential block of realistic size.
    TUVO_STORED(LogParam::setSourcePlatform(LogDatabase::currentPlatform()));
    const QByteArray credentialBlock(4096, 'x');
    TUVO_STORED(LogParam::setEncryptedPasswords(credentialBlock));

    const QString copy = dir.filePath(QStringLiteral("pack-copy.db"));
    const QString pack = dir.filePath(QStringLiteral("bench.dbe"));
    const QString unpacked = dir.filePath(QStringLiteral("unpacked.db"));
    QList<double> packSeconds;
    QList<double> checkSeconds;
    for (int run = 0; run < runs; ++run) {
        QFile::remove(copy);
        QFile::remove(pack);
        QElapsedTimer timer;
        timer.start();
        if (!LogDatabase::instance()->atomicCopy(copy) || !FileCompressor::gzipFile(copy, pack)) {
            std::fprintf(stderr, "pack failed\n");
            return 1;
        }
        packSeconds << double(timer.nsecsElapsed()) / 1e9;
        QFile::remove(copy);

        QFile::remove(unpacked);
        timer.restart();
        if (!FileCompressor::gunzipFile(pack, unpacked)) {
            std::fprintf(stderr, "unpack failed\n");
            return 1;
        }
        const DatabaseInfo info = LogDatabase::instance()->inspectDatabase(unpacked);
        if (!info.valid || !readCredentialBlock(unpacked, credentialBlock)) {
            std::fprintf(stderr, "check failed: %s\n", qPrintable(info.errorMessage));
            return 1;
        }
        checkSeconds << double(timer.nsecsElapsed()) / 1e9;
    }
    TUVO_STORED(LogParam::removeEncryptedPasswords());
    TUVO_STORED(LogParam::removeSourcePlatform());

    printJson({{QStringLiteral("mode"), QStringLiteral("pack")},
               {QStringLiteral("contacts"), contacts},
               {QStringLiteral("runs"), runs},
               {QStringLiteral("databaseMb"), double(QFileInfo(unpacked).size()) / (1024 * 1024)},
               {QStringLiteral("packMb"), double(QFileInfo(pack).size()) / (1024 * 1024)},
               {QStringLiteral("packSeconds"), median(packSeconds)},
               {QStringLiteral("checkSeconds"), median(checkSeconds)},
               {QStringLiteral("peakRssMb"), peakRssMb()}});
    return 0;
}

} // namespace

TUVO_BENCH_MODE(pack, runPackBench)
