// The built tuvo program on a display of its own: "Update from Callbook", chosen from the
// logbook table's context menu with the keyboard, against HamQTH played by a local server whose
// answer holds zones, a locator and a name no typed value could be; and with no callbook set
// up: none chosen, or HamQTH chosen without its user name or password. The password lives in a
// real Secret Service.

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "common/callbookfixture.h"
#include "common/testdatabase.h"
#include "common/tuvodesktop.h"
#include "core/logparam.h"
#include "core/scopeddbconnection.h"
#include "models/modeltesthelpers.h"
#include "service/hamqth/hamqthbase.h"

namespace {

// The started program runs in this namespace, and so on the database of this process.
const QString programNamespace = QStringLiteral("callbookdesktop");
const QString password = QStringLiteral("desk-pass");

// The stored contacts, one line each: callsign, CQ zone, ITU zone, locator, QTH, name.
QStringList storedContacts(const QString &dbPath)
{
    ScopedDbConnection connection(QStringLiteral("CallbookDesktopCheck"), dbPath);
    if (!connection.open())
        return {connection.errorText()};
    QSqlQuery query(connection.database());
    if (!query.exec(QStringLiteral("SELECT callsign, cqz, ituz, gridsquare, qth_intl, name_intl FROM contacts "
                                   "ORDER BY id")))
        return {query.lastError().text()};
    QStringList rows;
    while (query.next()) {
        QStringList values;
        for (int column = 0; column < 6; ++column)
            values << (query.isNull(column) ? QStringLiteral("-") : query.value(column).toString());
        rows << values.join(QLatin1Char(' '));
    }
    return rows;
}

} // namespace

class TestCallbookDesktop : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void updateFromCallbook_data();
    void updateFromCallbook();

private:
    // Gives the logbook table the keyboard, selects every contact and chooses "Update from
    // Callbook" from the table's context menu.
    static bool chooseUpdateFromCallbook(TuvoDesktop &desktop);
};

void TestCallbookDesktop::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-") + programNamespace);
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
    QVERIFY2(!qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").isEmpty(), "no session bus for the Secret Service");
}

bool TestCallbookDesktop::chooseUpdateFromCallbook(TuvoDesktop &desktop)
{
    // The table is outside the focus chain of the keys: a click into its empty part below the
    // contacts gives it the keyboard. The whole table is never selected at once (Ctrl+A): the
    // first row, then the three below it. The context menu's "Update from Callbook" is its
    // sixth entry.
    const int shown = desktop.windowCount();
    return desktop.clickInMainWindow(0.4, 0.3)
           && desktop.sendKeys({QStringLiteral("Down"), QStringLiteral("shift+Down"), QStringLiteral("shift+Down"),
                                QStringLiteral("shift+Down"), QStringLiteral("Menu")})
           && desktop.waitForMoreWindows(shown, 30000)
           && desktop.sendKeys(QStringList(6, QStringLiteral("Down")) << QStringLiteral("Return"));
}

void TestCallbookDesktop::updateFromCallbook_data()
{
    QTest::addColumn<QString>("primary");
    QTest::addColumn<QString>("user");   // the HamQTH user name; only "op" has a password stored
    QTest::addColumn<QStringList>("after");

    const QStringList before(4, QStringLiteral("DL1ABC 14 28 JO62 - -"));
    // Valid zones and locator stay; the valid rest of the answer is used.
    QTest::newRow("HamQTH answers zones abc and 999")
        << "hamqth" << "op" << QStringList(4, QStringLiteral("DL1ABC 14 28 JO62 Berlin Hans Meier"));
    QTest::newRow("no callbook") << "none" << "op" << before;
    QTest::newRow("HamQTH without a user name") << "hamqth" << "" << before;
    QTest::newRow("HamQTH without a password") << "hamqth" << "nopass" << before;
}

void TestCallbookDesktop::updateFromCallbook()
{
    QFETCH(QString, primary);
    QFETCH(QString, user);
    QFETCH(QStringList, after);

    TestDatabase database;
    QVERIFY(prepareDesktopLog(database));
    const QString dbPath = database.dbPath();
    QVERIFY(ModelTest::exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4) "
        "INSERT INTO contacts (start_time, callsign, band, mode, dxcc, cqz, ituz, gridsquare) "
        "SELECT strftime('%Y-%m-%dT%H:%M:%S.000Z', '2024-01-01', '+' || i || ' minutes'), 'DL1ABC', '20m', 'CW', 230, "
        "14, 28, 'JO62' FROM n")));
    CallbookFixture fixture;
    QVERIFY(fixture.start());
    fixture.setAccount(CallbookFixture::HamQTH, QStringLiteral("op"), password);
    fixture.addStation(CallbookFixture::HamQTH, QStringLiteral("DL1ABC"),
                       {{"callsign", "dl1abc"}, {"cq", "abc"}, {"itu", "999"}, {"grid", "<b>JJ00</b>ZZ"},
                        {"qth", "Berlin"}, {"adr_name", "Hans<img src='file:///etc/hostname'> Meier"}});
    QVERIFY(LogParam::setPrimaryCallbook(primary));
    QVERIFY(LogParam::setSecondaryCallbook(QStringLiteral("none")));
    QVERIFY(HamQTHBase::saveUsernamePassword(QStringLiteral("op"), password));
    QVERIFY(LogParam::setHamQTHUsername(user));
    database.close();

    TuvoDesktop desktop;
    const auto evidence = qScopeGuard([&desktop] { desktop.keepEvidenceOfFailure(); });
    QVERIFY2(desktop.start({QStringLiteral("--namespace"), programNamespace},
                           {QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS")}),
             qPrintable(desktop.errorString()));
    QVERIFY2(chooseUpdateFromCallbook(desktop), qPrintable(desktop.errorString()));

    if (primary == QLatin1String("none") || user != QLatin1String("op")) {
        // The box says where a callbook is set up; nothing is asked or changed.
        QVERIFY2(desktop.waitForWindow(QStringLiteral("^Tuvo Information$"), 30000), qPrintable(desktop.errorString()));
        QVERIFY(desktop.sendKeys({QStringLiteral("Return")}));
        QVERIFY2(desktop.waitForWindow(QStringLiteral("^Tuvo Information$"), 30000, false),
                 qPrintable(desktop.errorString()));
        QCOMPARE(fixture.server().requests().size(), 0);
    } else {
        // A login and one lookup; the other three answers come from the cache.
        QTRY_COMPARE_WITH_TIMEOUT(storedContacts(dbPath), after, 60000);
        QCOMPARE(fixture.requests(CallbookFixture::HamQTH).size(), 2);
        QVERIFY(desktop.output().contains("Left out an invalid callbook value"));
    }
    QCOMPARE(storedContacts(dbPath), after);
    QCOMPARE(desktop.stop(), 0);
}

QTEST_MAIN(TestCallbookDesktop)
#include "tst_callbookdesktop.moc"
