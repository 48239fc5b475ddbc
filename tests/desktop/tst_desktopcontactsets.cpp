// The built tuvo program on a display of its own, while another program (the sqlite3 shell) holds
// the log for writing, driven through its real menus and keys:
//  - Edit Value on three selected contacts (comments A-yu, B-ha, C-sp), ZZ typed and Return, the
//    shell letting go a moment later: every contact keeps its own comment and one box says why;
//  - Delete of the three: refused while the shell still holds the log, nothing deleted and
//    nothing announced to the listeners of the program's contact notifications;
//  - OK in the editor of a QSO filter: the editor stays open with the change and says why.
// Once the shell has let go the same action is stored, and only then announced.

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include "common/blockedlog.h"
#include "common/httpfixtureserver.h"
#include "common/testdatabase.h"
#include "common/tuvodesktop.h"
#include "core/logparam.h"
#include "core/scopeddbconnection.h"
#include "data/qsofiltermanager.h"

namespace {

// The started program runs in this namespace, and so on the database of this process.
const QString programNamespace = QStringLiteral("contactsets");
const QString filterName = QStringLiteral("Twenty");

// The contact notifications the program sends, as they arrive.
class NotificationListener : public QObject
{
public:
    bool listen()
    {
        connect(&m_socket, &QUdpSocket::readyRead, this, [this] {
            while (m_socket.hasPendingDatagrams()) {
                const QJsonObject message = QJsonDocument::fromJson(m_socket.receiveDatagram().data()).object();
                const QJsonObject data = message.value(QStringLiteral("data")).toObject();
                if (message.value(QStringLiteral("msgtype")).toString() == QLatin1String("qso"))
                    m_received << data.value(QStringLiteral("operation")).toString() + u' '
                                      + QString::number(data.value(QStringLiteral("rowid")).toInt());
            }
        });
        return m_socket.bind(QHostAddress::LocalHost, 0);
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_socket.localPort()); }
    // "delete 3", "update 1", ... in the order they came.
    QStringList received() const { return m_received; }

private:
    QUdpSocket m_socket;
    QStringList m_received;
};

// The logbook table has the keyboard (a click on one of its rows); the three newest contacts,
// its top rows, are selected, and the current cell is YU4X's (the third row) in the column
// reached with ctrl+Right steps from the first one.
bool selectTopThree(TuvoDesktop &desktop, int columnSteps)
{
    if (!desktop.focusMainWindow() || !desktop.clickInMainWindow(0.4, 0.3))
        return false;
    // ctrl+Home moves to the first cell without selecting; Down and Up select the first row
    // alone; shift+Down twice adds the next two.
    QStringList keys{QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("Up"),
                     QStringLiteral("shift+Down"), QStringLiteral("shift+Down")};
    for (int step = 0; step < columnSteps; ++step)
        keys << QStringLiteral("ctrl+Right");
    return desktop.sendKeys(keys);
}

} // namespace

class TestDesktopContactSets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void refusedUnderAnotherProgramsLock_data();
    void refusedUnderAnotherProgramsLock();

private:
    QTemporaryDir m_config;
};

void TestDesktopContactSets::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-") + programNamespace);
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
    QVERIFY(m_config.isValid());
}

void TestDesktopContactSets::refusedUnderAnotherProgramsLock_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("Edit Value on three contacts") << "edit value";
    QTest::newRow("Delete of three contacts") << "delete";
    QTest::newRow("OK in a QSO filter's editor") << "filter";
}

void TestDesktopContactSets::refusedUnderAnotherProgramsLock()
{
    QFETCH(QString, action);

    TestDatabase database;
    QVERIFY(prepareDesktopLog(database));
    NotificationListener listener;
    QVERIFY(listener.listen());
    QVERIFY(LogParam::setNetworkNotifQSOAdiAddrs(listener.address()));
    QSqlQuery insert;
    // Older contacts fill the table where the test clicks; the three newest are the ones changed.
    QVERIFY(insert.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
        "INSERT INTO contacts (start_time, callsign, band, mode, freq, comment, comment_intl) "
        "SELECT strftime('%Y-%m-%dT%H:%M:%S.000Z', '2024-01-01', '+' || i || ' minutes'), 'DL1ABC', '20m', 'CW', "
        "14.025, 'older', 'older' FROM n")));
    QVERIFY(insert.exec(QStringLiteral(
        "INSERT INTO contacts (start_time, callsign, band, mode, freq, comment, comment_intl) VALUES "
        "('2024-02-01T10:00:00.000Z', 'YU4X', '20m', 'CW', 14.025, 'A-yu', 'A-yu'), "
        "('2024-02-01T10:01:00.000Z', 'HA5Y', '20m', 'CW', 14.025, 'B-ha', 'B-ha'), "
        "('2024-02-01T10:02:00.000Z', 'SP5Z', '20m', 'CW', 14.025, 'C-sp', 'C-sp')")));
    insert.finish();
    QSOFilter filter;
    filter.filterName = filterName;
    filter.matchingType = 0;
    filter.rules.append({7, 0, QStringLiteral("20m")});   // band equal to 20m
    QVERIFY(QSOFilterManager::instance()->save(filter).stored);
    const QString dbPath = database.dbPath();
    database.close();

    ScopedDbConnection reader(QStringLiteral("stored rows"), dbPath);
    QVERIFY2(reader.open(), qPrintable(reader.errorText()));
    const auto column = [&reader](const QString &sql) {
        QSqlQuery query(reader.database());
        QStringList values;
        if (query.exec(sql)) {
            while (query.next())
                values << query.value(0).toString();
        }
        return values;
    };
    const auto comments = [&column] {
        return column(QStringLiteral("SELECT callsign || '=' || comment_intl FROM contacts "
                                     "WHERE callsign != 'DL1ABC' ORDER BY start_time"));
    };
    const QStringList threeIds = column(QStringLiteral("SELECT id FROM contacts WHERE callsign != 'DL1ABC' ORDER BY id"));
    const QStringList ownComments{QStringLiteral("YU4X=A-yu"), QStringLiteral("HA5Y=B-ha"), QStringLiteral("SP5Z=C-sp")};
    QCOMPARE(comments(), ownComments);
    const auto filterRow = [&column] {
        return column(QStringLiteral("SELECT matching_type FROM qso_filters WHERE filter_name = 'Twenty'"));
    };
    QCOMPARE(filterRow(), QStringList{QStringLiteral("0")});

    HttpFixtureServer feed;
    QVERIFY(feed.listen());
    const QString config = releaseFeedConfigHome(m_config.path(), programNamespace, feed.url(QString()));
    TuvoDesktop desktop;
    const auto evidence = qScopeGuard([&desktop] { desktop.keepEvidenceOfFailure(); });
    QVERIFY2(desktop.start({QStringLiteral("--namespace"), programNamespace}, {QStringLiteral("XDG_CONFIG_HOME=") + config}),
             qPrintable(desktop.errorString()));

    // Another program takes the log's write lock.
    BlockedLog lock(database);
    const auto takeLock = [&lock] { QVERIFY2(lock.block(BlockedLog::Cause::OtherProgram), qPrintable(lock.errorString())); };

    if (action == QLatin1String("edit value")) {
        // The Comment column is the eighth shown; the context menu of its cell (the Menu key opens
        // the one a right-click opens), Edit Value, Yes to the question about several rows, ZZ.
        const auto editValue = [&desktop] {
            if (!selectTopThree(desktop, 7))
                return false;
            const int windows = desktop.windowCount();
            return desktop.sendKeys({QStringLiteral("Menu")}) && desktop.waitForMoreWindows(windows, 30000)
                   && desktop.sendKeys({QStringLiteral("Down"), QStringLiteral("Return")})
                   && desktop.waitForWindow(QStringLiteral("^Update$"), 30000) && desktop.sendKeys({QStringLiteral("y")})
                   && desktop.waitForWindow(QStringLiteral("^Update$"), 30000, false)
                   && desktop.sendKeys({QStringLiteral("ctrl+a")}) && desktop.typeText(QStringLiteral("ZZ"));
        };
        QVERIFY2(editValue(), qPrintable(desktop.errorString()));
        takeLock();
        QVERIFY(desktop.sendKeys({QStringLiteral("Return")}));
        // The other program lets go a moment later, while a write that waited for it would
        // still wait.
        QTest::qWait(1500);
        QVERIFY(lock.release());
        QVERIFY2(desktop.waitForWindow(QStringLiteral("^Tuvo Warning$"), 30000), qPrintable(desktop.errorString()));
        QVERIFY(desktop.sendKeys({QStringLiteral("Return")}));
        QVERIFY2(desktop.waitForWindow(QStringLiteral("^Tuvo Warning$"), 30000, false), qPrintable(desktop.errorString()));
        QCOMPARE(comments(), ownComments);
        QVERIFY2(desktop.output().contains("Edit not stored: \"the value of 3 contact(s)\" - \"another program holds the "
                                           "log for writing\""),
                 desktop.output().right(3000).constData());
        // One box: the edit and its copies were refused together.
        QCOMPARE(desktop.output().count("Edit not stored"), 1);

        // With the log free the same Edit Value reaches all three, and only now they are announced.
        QVERIFY2(editValue(), qPrintable(desktop.errorString()));
        QVERIFY(desktop.sendKeys({QStringLiteral("Return")}));
        QTRY_COMPARE_WITH_TIMEOUT(comments(), (QStringList{QStringLiteral("YU4X=ZZ"), QStringLiteral("HA5Y=ZZ"),
                                                           QStringLiteral("SP5Z=ZZ")}),
                                  30000);
        QTRY_COMPARE_WITH_TIMEOUT(listener.received().size(), 3, 30000);
        QStringList updates = listener.received();
        updates.sort();
        QCOMPARE(updates, (QStringList{QStringLiteral("update ") + threeIds.at(0), QStringLiteral("update ") + threeIds.at(1),
                                       QStringLiteral("update ") + threeIds.at(2)}));
    } else if (action == QLatin1String("delete")) {
        const auto deleteThree = [&desktop] {
            return selectTopThree(desktop, 0) && desktop.sendKeys({QStringLiteral("Delete")})
                   && desktop.waitForWindow(QStringLiteral("^Delete$"), 30000) && desktop.sendKeys({QStringLiteral("y")})
                   && desktop.waitForWindow(QStringLiteral("^Delete$"), 30000, false);
        };
        takeLock();
        QVERIFY2(deleteThree(), qPrintable(desktop.errorString()));
        // Refused while the other program still holds the log: no wait for it, row by row.
        QVERIFY2(desktop.waitForWindow(QStringLiteral("^Tuvo Error$"), 30000), qPrintable(desktop.errorString()));
        QVERIFY2(desktop.waitForOutput("Contacts not deleted - \"another program holds the log for writing\"", 30000),
                 desktop.output().right(3000).constData());
        QVERIFY(lock.isBlocked());
        QVERIFY(desktop.sendKeys({QStringLiteral("Return")}));
        QVERIFY2(desktop.waitForWindow(QStringLiteral("^Tuvo Error$"), 30000, false), qPrintable(desktop.errorString()));
        QVERIFY(lock.release());
        QCOMPARE(comments(), ownComments);

        // With the log free the same Delete takes the three; the first contacts announced as
        // deleted are these, once each.
        QVERIFY2(deleteThree(), qPrintable(desktop.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(comments(), QStringList(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(listener.received().size(), 3, 30000);
        QStringList deletes = listener.received();
        deletes.sort();
        QCOMPARE(deletes, (QStringList{QStringLiteral("delete ") + threeIds.at(0), QStringLiteral("delete ") + threeIds.at(1),
                                       QStringLiteral("delete ") + threeIds.at(2)}));
        QCOMPARE(desktop.output().count("Contacts not deleted"), 1);
    } else {
        // Logbook > QSO Filters; the list has the keyboard at its first filter: space selects it,
        // the second Tab reaches Edit. In the editor Down switches the match to "Any of the
        // following conditions".
        QVERIFY2(desktop.openFromMenu(QStringLiteral("alt+l"), QStringLiteral("f"), QStringLiteral("^QSO Filters$")),
                 qPrintable(desktop.errorString()));
        QVERIFY(desktop.sendKeys({QStringLiteral("space"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                                  QStringLiteral("space")}));
        QVERIFY2(desktop.waitForWindow(QStringLiteral("^QSO Filter Detail$"), 30000), qPrintable(desktop.errorString()));
        QVERIFY(desktop.sendKeys({QStringLiteral("Down")}));
        takeLock();
        QVERIFY(desktop.sendKeys({QStringLiteral("Return")}));
        // Said while the other program still holds the log; the editor stays with the change.
        QVERIFY2(desktop.waitForWindow(QStringLiteral("^Tuvo Warning$"), 30000), qPrintable(desktop.errorString()));
        QVERIFY2(desktop.waitForOutput("Dialog values not stored: \"the QSO filter Twenty\" - \"another program holds "
                                       "the log for writing\"",
                                       30000),
                 desktop.output().right(3000).constData());
        QVERIFY(lock.isBlocked());
        QVERIFY(desktop.sendKeys({QStringLiteral("Return")}));
        QVERIFY2(desktop.waitForWindow(QStringLiteral("^Tuvo Warning$"), 30000, false), qPrintable(desktop.errorString()));
        QVERIFY2(desktop.waitForWindow(QStringLiteral("^QSO Filter Detail$"), 30000), qPrintable(desktop.errorString()));
        QCOMPARE(filterRow(), QStringList{QStringLiteral("0")});

        // With the log free, OK again stores the change the editor kept, and closes it.
        QVERIFY(lock.release());
        QVERIFY(desktop.sendKeys({QStringLiteral("Return")}));
        QVERIFY2(desktop.waitForWindow(QStringLiteral("^QSO Filter Detail$"), 30000, false),
                 qPrintable(desktop.errorString()));
        QCOMPARE(filterRow(), QStringList{QStringLiteral("1")});
        QVERIFY(desktop.sendKeys({QStringLiteral("Escape")}));
        QVERIFY2(desktop.waitForWindow(QStringLiteral("^QSO Filters$"), 30000, false), qPrintable(desktop.errorString()));
    }
    QCOMPARE(desktop.stop(), 0);
}

QTEST_MAIN(TestDesktopContactSets)
#include "tst_desktopcontactsets.moc"
