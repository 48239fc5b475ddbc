// The real tuvo program on a display of its own, inside a network of the test's own: an ADI file
// is imported through Logbook > Import as an operator would, and while the import holds the log
// (running, or waiting at its duplicate question) fldigi hands over a contact and is told it is
// taken. The program is then killed (SIGKILL) before the import ends, and started again: the
// contact is in the log once, and nothing of the killed import is.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include "../cwkey/privatenetwork.h"
#include "common/processsignal.h"
#include "fldigirequest.h"
#include "common/testdatabase.h"
#include "common/tuvodesktop.h"
#include "common/tuvoprocess.h"
#include "core/scopeddbconnection.h"
#include "link/unstoredcontacts.h"

namespace {

// The started program runs in this namespace, and so on the database of this process.
const QString programNamespace = QStringLiteral("importkill");

// fldigi's default port for its logging server, free in the test's own network.
constexpr quint16 fldigiPort = 8421;

QByteArray adiRecord(const QString &callsign, const QDateTime &start)
{
    const QByteArray call = callsign.toLatin1();
    return "<CALL:" + QByteArray::number(call.size()) + '>' + call + "<QSO_DATE:8>"
           + start.toString(QStringLiteral("yyyyMMdd")).toLatin1() + "<TIME_ON:6>"
           + start.toString(QStringLiteral("HHmmss")).toLatin1()
           + "<BAND:3>20m<MODE:2>CW<DXCC:3>230<STATION_CALLSIGN:6>OK1TUV<EOR>\n";
}

// The status line of fldigi's answer to one contact, waiting with the event loop running.
QByteArray fromFldigi(const QByteArray &adif)
{
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, fldigiPort);
    if (!client.waitForConnected(10000))
        return "(no connection)";
    client.write(fldigiAddRecordRequest(adif));
    QByteArray answer;
    (void)QTest::qWaitFor(
        [&] {
            answer += client.readAll();
            return answer.contains("\r\n") || client.state() == QAbstractSocket::UnconnectedState;
        },
        60000);
    answer += client.readAll();
    return answer.left(answer.indexOf("\r\n"));
}

int count(ScopedDbConnection &connection, const QString &sql)
{
    QSqlQuery query(connection.database());
    return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
}

} // namespace

class TestContactsDuringImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keptOverAKill_data();
    void keptOverAKill();
};

void TestContactsDuringImport::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-") + programNamespace);
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
}

void TestContactsDuringImport::keptOverAKill_data()
{
    QTest::addColumn<int>("records");     // in the file
    QTest::addColumn<bool>("duplicate");  // the first record is already in the log

    // Long enough that the import is still running when the contact has been answered: the
    // program hands events on every 1000 records.
    QTest::newRow("import running") << 60000 << false;
    QTest::newRow("duplicate question open") << 3 << true;
}

void TestContactsDuringImport::keptOverAKill()
{
    QFETCH(int, records);
    QFETCH(bool, duplicate);

    TestDatabase database;
    QVERIFY(database.isValid());
    const QString dbPath = database.dbPath();
    QVERIFY(prepareLogForProgram(QStringLiteral("OK1TUV"), QStringLiteral("JO70FD")));
    const QDateTime first(QDate(2023, 1, 1), QTime(12, 0), Qt::UTC);
    if (duplicate) {
        QSqlQuery insert;
        QVERIFY(insert.exec(QStringLiteral("INSERT INTO contacts (callsign, start_time, band, mode, dxcc, "
                                           "station_callsign) VALUES ('DA0IMP', '2023-01-01T12:00:00.000Z', "
                                           "'20m', 'CW', 230, 'OK1TUV')")));
    }
    database.close();
    QFile::remove(UnstoredContacts::defaultFilePath());

    QTemporaryDir files;
    QVERIFY(files.isValid());
    const QString adiPath = files.filePath(QStringLiteral("import.adi"));
    {
        QFile adi(adiPath);
        QVERIFY(adi.open(QIODevice::WriteOnly));
        QByteArray data = "Contacts to import\n<ADIF_VER:5>3.1.4<EOH>\n";
        for (int i = 0; i < records; ++i) {
            data += adiRecord(QStringLiteral("DA%1IMP").arg(i), first.addSecs(60LL * i));
            if (data.size() > (1 << 20)) {
                QVERIFY(adi.write(data) == data.size());
                data.clear();
            }
        }
        QVERIFY(adi.write(data) == data.size());
    }
    TuvoDesktop desktop;
    const auto evidence = qScopeGuard([&desktop] {
        if (!QTest::currentTestFailed())
            return;
        const QString path = QCoreApplication::applicationDirPath()
                             + QStringLiteral("/screenshots/contactsduringimport.png");
        QDir().mkpath(QFileInfo(path).path());
        desktop.screenshot(path);
        qWarning("kept %s; tuvo said:\n%s", qPrintable(path), desktop.output().right(20000).constData());
    });
    QVERIFY2(desktop.start({QStringLiteral("--namespace"), programNamespace},
                           {QStringLiteral("QT_LOGGING_RULES=tuvo.core.logwritehold.runtime.debug=true")}),
             qPrintable(desktop.errorString()));

    // Logbook > Import, then Browse, the file's name, and Import.
    QVERIFY2(chooseFileToImport(desktop, adiPath), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.sendKeys({QStringLiteral("alt+i")}), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.waitForOutput("held 1 [", 60000), "the import did not start");
    if (duplicate)
        QVERIFY2(desktop.waitForWindow(QStringLiteral("^Duplicate QSO$")), qPrintable(desktop.errorString()));

    const QByteArray answer =
        fromFldigi("<CALL:6>DL9KIL<QSO_DATE:8>20240315<TIME_ON:4>1201<FREQ:9>14.070000<MODE:5>PSK31<EOR>");
    QCOMPARE(answer, QByteArray("HTTP/1.1 200 OK"));
    // Still inside the import: it has not let go of the log.
    QVERIFY2(!desktop.output().contains("released 0 ["), "the import ended before the contact came: a larger file");

    QVERIFY(signalProcess(desktop.tuvoPid(), SIGKILL) == 0);
    desktop.stop();

    // The next start.
    StartedTuvo tuvo;
    QVERIFY2(tuvo.start(programNamespace), qPrintable(tuvo.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(UnstoredContacts::defaultFilePath()), 30000);
    QVERIFY2(tuvo.terminate(), qPrintable(tuvo.errorString()));

    ScopedDbConnection connection(QStringLiteral("ImportKillCheck"), dbPath);
    QVERIFY2(connection.open(), qPrintable(connection.errorText()));
    QCOMPARE(count(connection, QStringLiteral("SELECT COUNT(*) FROM contacts WHERE callsign = 'DL9KIL'")), 1);
    // Nothing of the killed import; the contact that was in the log before stays.
    QCOMPARE(count(connection, QStringLiteral("SELECT COUNT(*) FROM contacts WHERE callsign LIKE 'DA%IMP'")),
             duplicate ? 1 : 0);
}

TUVO_PRIVATE_NETWORK_TEST_MAIN(TestContactsDuringImport)
#include "tst_contactsduringimport.moc"
