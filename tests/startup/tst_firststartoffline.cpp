// The first start of the built tuvo program without the internet: a new log whose reference
// lists, club lists and release feed all point at a port where nothing listens. The program
// says which lists could not be refreshed, opens the settings, takes a station profile typed
// into the Station page, and stores a contact typed into the form and ended with Enter, with
// the country of its callsign, from the country file shipped with the program.

#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "common/firststartdesktop.h"
#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "common/tuvodesktop.h"
#include "common/tuvoprocess.h"

namespace {

// The started program runs in this namespace, and so on the database of this process.
const QString programNamespace = QStringLiteral("firststart");

// The boxes a start without the internet may show before the operator gets to work.
const QStringList startBoxes{QStringLiteral("Tuvo Warning"), QStringLiteral("Tuvo Critical")};

// The values of the stored contacts, "callsign|dxcc|country|station callsign|cqz|ituz", read on
// a connection of the test's own; an error text when the file cannot be read.
QStringList storedContacts(const QString &path)
{
    const QString name = QStringLiteral("firststart-reader");
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            rows << db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("SELECT callsign, dxcc, country, station_callsign, cqz, ituz FROM contacts "
                                           "ORDER BY id")))
                rows << query.lastError().text();
            while (query.next())
                rows << QStringLiteral("%1|%2|%3|%4|%5|%6")
                            .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                                 query.value(3).toString(), query.value(4).toString(), query.value(5).toString());
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

} // namespace

class TestFirstStartOffline : public QObject
{
    Q_OBJECT
private slots:
    void firstStartEndsWithAContactAndItsCountry();
};

void TestFirstStartOffline::firstStartEndsWithAContactAndItsCountry()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-") + programNamespace);
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
    const quint16 closedPort = PeerProcess::freeTcpPort();
    QVERIFY(closedPort > 0);
    const QString nowhere = QStringLiteral("http://127.0.0.1:%1").arg(closedPort);

    // A new log: nothing but the addresses of the lists, every one on the closed port.
    TestDatabase database;
    QVERIFY(database.isValid());
    QVERIFY(pointReferenceLists(nowhere + QStringLiteral("/list")));
    {
        QSqlQuery empty;
        QVERIFY(empty.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM dxcc_entities_oskv)"
                                          " + (SELECT COUNT(*) FROM station_profiles)")));
        QVERIFY(empty.next());
        QCOMPARE(empty.value(0).toInt(), 0);
    }
    const QString dbPath = database.dbPath();
    database.close();
    // The release feed is asked at every start: the same closed port.
    QTemporaryDir config;
    QVERIFY(pointReleaseFeed(config, programNamespace, nowhere));

    TuvoDesktop desktop;
    const auto evidence = qScopeGuard([&] { desktop.keepEvidenceOfFailure(); });
    // The form's lookup logs the callsign it was given.
    QVERIFY2(desktop.launch({QStringLiteral("--namespace"), programNamespace},
                            {QStringLiteral("XDG_CONFIG_HOME=") + config.path(),
                             QStringLiteral("QT_LOGGING_RULES=tuvo.ui.newcontactwidget.function.parameters.debug=true")}),
             qPrintable(desktop.errorString()));
    QVERIFY2(desktop.waitForMainWindow(120000, startBoxes), qPrintable(desktop.errorString()));
    // Every list that has an address was tried and said it failed; the country list is there all
    // the same.
    QVERIFY2(desktop.answeredBoxes().count(QStringLiteral("Tuvo Warning")) >= 7,
             qPrintable(desktop.answeredBoxes().join(u',')));

    // The first start opens the settings on the Station page: name, callsign (which fills in the
    // country and the zones), then seven fields on to the locator, ten on to Add; Add, then
    // Save from a line field.
    QVERIFY2(desktop.focusWindow(QStringLiteral("Settings"), 60000, startBoxes), qPrintable(desktop.errorString()));
    QVERIFY(typeFirstStationProfile(desktop, QStringLiteral("Home"), QStringLiteral("OK1XYZ"), QStringLiteral("JO70FD")));
    QVERIFY(desktop.sendKeys({QStringLiteral("shift+Tab"), QStringLiteral("Return")}));

    // The profile is in the log once the dialog saved it.
    QTRY_VERIFY2_WITH_TIMEOUT(
        [&] {
            const QString name = QStringLiteral("firststart-profiles");
            QString found;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(dbPath);
                db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
                QSqlQuery query(db);
                if (db.open() && query.exec(QStringLiteral("SELECT profile_name || '|' || callsign || '|' || dxcc"
                                                           " FROM station_profiles")) && query.next())
                    found = query.value(0).toString();
            }
            QSqlDatabase::removeDatabase(name);
            return found == QLatin1String("Home|OK1XYZ|503");
        }(),
        "no station profile Home|OK1XYZ|503 in the log", 60000);

    // The form: a callsign and Enter, once the form holds the whole callsign.
    QVERIFY2(desktop.waitWhileWindowShows(QStringLiteral("Settings"), 60000), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.focusMainWindow(), qPrintable(desktop.errorString()));
    QVERIFY(desktop.typeText(QStringLiteral("DL1ABC")));
    QVERIFY2(desktop.waitForOutput(QByteArrayLiteral("\"DL1ABC\""), 30000), desktop.output().right(3000).constData());
    QVERIFY(desktop.sendKeys({QStringLiteral("Return")}));
    QTRY_COMPARE_WITH_TIMEOUT(storedContacts(dbPath),
                              QStringList{QStringLiteral("DL1ABC|230|Fed. Rep. of Germany|OK1XYZ|14|28")}, 60000);
    QVERIFY2(!desktop.output().contains("Your callsign is empty"), desktop.output().right(2000).constData());

    QCOMPARE(desktop.stop(), 0);
}

QTEST_MAIN(TestFirstStartOffline)
#include "tst_firststartoffline.moc"
