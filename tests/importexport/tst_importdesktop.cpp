// The real tuvo program on a display of its own imports, through Logbook > Import as an operator
// would, an ADI file whose one contact carries a comment of 200 MB: the contact comes in with the
// comment cut to what the field holds, the summary says which field was cut and how long it was,
// and neither the program's memory nor the log file grows by the value.
#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "common/ctyfileloader.h"
#include "common/peakmemory.h"
#include "common/testdatabase.h"
#include "common/tuvodesktop.h"
#include "common/tuvoprocess.h"
#include "core/scopeddbconnection.h"
#include "logformat/adiformat.h"

namespace {

// The started program runs in this namespace, and so on the database of this process.
const QString programNamespace = QStringLiteral("importlimits");

} // namespace

class TestImportDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void commentOf200MegabytesIsCut();
};

void TestImportDesktop::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-") + programNamespace);
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
}

void TestImportDesktop::commentOf200MegabytesIsCut()
{
    TestDatabase database;
    QVERIFY(database.isValid());
    const QString dbPath = database.dbPath();
    QVERIFY(prepareLogForProgram(QStringLiteral("OK1TUV"), QStringLiteral("JO70FD")));
    QVERIFY(CtyFileLoader::load(QStringLiteral(TUVO_TEST_DATA_DIR "/cty/cty.csv")));
    database.close();

    // One contact; its comment written a megabyte at a time.
    const qint64 length = 200LL * 1024 * 1024;
    QTemporaryDir files;
    QVERIFY(files.isValid());
    const QString adiPath = files.filePath(QStringLiteral("huge.adi"));
    {
        QFile adi(adiPath);
        QVERIFY(adi.open(QIODevice::WriteOnly));
        const QByteArray start = "A log with one long comment\n<ADIF_VER:5>3.1.4<EOH>\n<CALL:6>DL1HUG<QSO_DATE:8>20240105"
                                 "<TIME_ON:4>1200<BAND:3>20m<MODE:2>CW<DXCC:3>230<STATION_CALLSIGN:6>OK1TUV<COMMENT:"
                                 + QByteArray::number(length) + '>';
        QVERIFY(adi.write(start) == start.size());
        QByteArray piece(1024 * 1024, 'c');
        for (qsizetype i = 0; i < piece.size(); ++i)
            piece[i] = char('a' + i % 26);
        for (qint64 written = 0; written < length; written += piece.size())
            QVERIFY(adi.write(piece) == piece.size());
        QVERIFY(adi.write("<EOR>\n") == 6);
    }
    const qint64 logBefore = logFileSize(dbPath);

    TuvoDesktop desktop;
    const auto evidence = qScopeGuard([&desktop] { desktop.keepEvidenceOfFailure(); });
    // The dialog writes the import's details to the debug log once the result box is closed.
    QVERIFY2(desktop.start({QStringLiteral("--namespace"), programNamespace},
                           {QStringLiteral("QT_LOGGING_RULES=tuvo.ui.importdialog.runtime.debug=true")}),
             qPrintable(desktop.errorString()));
    // Logbook > Import, then Browse, the file's name, and Import.
    QVERIFY2(chooseFileToImport(desktop, adiPath), qPrintable(desktop.errorString()));
    // Everything but the import itself is on the screen: the program, its panels, the dialogs.
    const qint64 peakBefore = peakRssKiB(desktop.tuvoPid());
    QVERIFY(peakBefore > 0);
    QVERIFY2(desktop.sendKeys({QStringLiteral("alt+i")}), qPrintable(desktop.errorString()));

    QVERIFY2(desktop.waitForWindow(QStringLiteral("^Import Result$"), 120000), qPrintable(desktop.errorString()));
    const qint64 peakGrowthKiB = peakRssKiB(desktop.tuvoPid()) - peakBefore;
    QVERIFY2(desktop.sendKeys({QStringLiteral("Return")}), qPrintable(desktop.errorString()));
    const QByteArray cutLine = QStringLiteral("[QSO#1]: Warning - The field COMMENT has %L1 characters, more than the "
                                              "%L2 it can hold; the rest of it was left out")
                                   .arg(length)
                                   .arg(AdiFormat::FreeTextLength)
                                   .toUtf8();
    QVERIFY2(desktop.waitForOutput(cutLine, 30000), desktop.output().right(4000).constData());
    QVERIFY(desktop.output().contains("[QSO#1]: Imported"));
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^Import$"), 30000, false), qPrintable(desktop.errorString()));
    QCOMPARE(desktop.stop(), 0);

    ScopedDbConnection connection(QStringLiteral("ImportLimitsCheck"), dbPath);
    QVERIFY2(connection.open(), qPrintable(connection.errorText()));
    QSqlQuery query(connection.database());
    QVERIFY(query.exec(QStringLiteral("SELECT length(comment), substr(comment, 1, 10), length(comment_intl) FROM "
                                      "contacts WHERE callsign = 'DL1HUG'")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), AdiFormat::FreeTextLength);
    QCOMPARE(query.value(1).toString(), QStringLiteral("abcdefghij"));
    QCOMPARE(query.value(2).toInt(), AdiFormat::FreeTextLength);
    QVERIFY(!query.next());
    query.finish();
    const qint64 logGrowth = logFileSize(dbPath) - logBefore;
    QVERIFY2(logGrowth < 2 * 1024 * 1024, qPrintable(QStringLiteral("the log grew by %1 bytes").arg(logGrowth)));
    // Far less than the value: it was never held, neither whole nor twice.
    QVERIFY2(peakGrowthKiB < 64 * 1024, qPrintable(QStringLiteral("peak memory grew by %1 KiB").arg(peakGrowthKiB)));
}

QTEST_MAIN(TestImportDesktop)
#include "tst_importdesktop.moc"
