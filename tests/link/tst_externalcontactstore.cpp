// Contacts handed over by other programs, stored without a form on a real log with the real
// country file: duplicates dropped, one after another in the order they came, waiting while an
// import holds the log, and kept (in memory and in the file beside the log) while the log
// refuses them, a trigger standing in for the refusal. A write lock held by another connection
// is waited for from the event loop, never inside store(). Stored rows are read back with
// SELECT; times are compared in whole seconds.

#include <memory>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "common/formtestsetup.h"
#include "common/testdatabase.h"
#include "core/logwritehold.h"
#include "data/bandplan.h"
#include "link/externalcontactstore.h"
#include "link/unstoredcontacts.h"

using FormTestSetup::exec;
using FormTestSetup::externalContact;
using FormTestSetup::storedRow;
using FormTestSetup::textOf;

namespace {

QVariant firstValue(const QString &statement)
{
    QSqlQuery query;
    if (!query.exec(statement) || !query.next())
        return QVariant();
    return query.value(0);
}

int contactCount()
{
    return firstValue(QStringLiteral("SELECT COUNT(*) FROM contacts")).toInt();
}

QDateTime utc(int hour, int minute, int second, int ms = 0)
{
    return QDateTime(QDate(2024, 5, 1), QTime(hour, minute, second, ms), Qt::UTC);
}

bool refuseContacts(bool refuse)
{
    return exec(refuse ? QStringLiteral("CREATE TRIGGER refuse_contacts BEFORE INSERT ON contacts"
                                        " BEGIN SELECT RAISE(ABORT, 'the disk is full'); END")
                       : QStringLiteral("DROP TRIGGER refuse_contacts"));
}

// The contacts in a file of kept contacts; -1 without a file.
int keptInFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return int(QJsonDocument::fromJson(file.readAll()).array().size());
}

QString callsignOf(const QList<QVariant> &signal)
{
    return signal.at(0).value<QSqlRecord>().value(QStringLiteral("callsign")).toString();
}

} // namespace

class ExternalContactStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void duplicates_data();
    void duplicates();
    void completion();
    void twiceInOneTurn();
    void waitsForImport();
    void keptWhileRefused();
    void keptFromAnEarlierRun();
    void onlyInMemory();
    void lockHeldByAnotherProgram_data();
    void lockHeldByAnotherProgram();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_dir;   // the kept contacts' file of each test
    QString keptPath() const { return m_dir->filePath(QStringLiteral("unstored-contacts.json")); }
};

void ExternalContactStoreTest::initTestCase()
{
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);
    FormTestSetup::useHomeStation();
}

void ExternalContactStoreTest::init()
{
    QVERIFY(FormTestSetup::startEmpty());
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void ExternalContactStoreTest::duplicates_data()
{
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<int>("ms");
    QTest::addColumn<QVariant>("freq");
    QTest::addColumn<QVariant>("band");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("stored");

    const QVariant freq(14.074);
    const QVariant band(QStringLiteral("20m"));
    QTest::newRow("same contact again") << "DL1ABC" << 0 << freq << band << "FT8" << false;
    QTest::newRow("milliseconds apart") << "DL1ABC" << 700 << freq << band << "FT8" << false;
    QTest::newRow("one second later") << "DL1ABC" << 1000 << freq << band << "FT8" << true;
    QTest::newRow("one second earlier") << "DL1ABC" << -1 << freq << band << "FT8" << true;
    QTest::newRow("other frequency, same band") << "DL1ABC" << 0 << QVariant(14.076) << band << "FT8" << false;
    QTest::newRow("same frequency, no band") << "DL1ABC" << 0 << freq << QVariant() << "FT8" << false;
    // The band is the frequency's before the check, as for the first one.
    QTest::newRow("other frequency in the same band, no band") << "DL1ABC" << 0 << QVariant(14.076) << QVariant()
                                                               << "FT8" << false;
    QTest::newRow("frequency in another band, no band") << "DL1ABC" << 0 << QVariant(7.074) << QVariant() << "FT8"
                                                        << true;
    QTest::newRow("other band and frequency") << "DL1ABC" << 0 << QVariant(7.074) << QVariant(QStringLiteral("40m"))
                                              << "FT8" << true;
    QTest::newRow("other mode") << "DL1ABC" << 0 << freq << band << "FT4" << true;
    QTest::newRow("lower-case sender") << "dl1abc" << 0 << freq << band << "FT8" << false;
    QTest::newRow("other callsign") << "DL2ABC" << 0 << freq << band << "FT8" << true;
}

void ExternalContactStoreTest::duplicates()
{
    QFETCH(QString, callsign);
    QFETCH(int, ms);
    QFETCH(QVariant, freq);
    QFETCH(QVariant, band);
    QFETCH(QString, mode);
    QFETCH(bool, stored);

    ExternalContactStore store(keptPath());
    QSignalSpy added(&store, &ExternalContactStore::contactStored);
    // The first one from a lower-case sender too: it is stored upper case.
    store.store(externalContact(QStringLiteral("dl1abc"), utc(10, 0, 0), 14.074, QStringLiteral("20m")));
    QCOMPARE(contactCount(), 1);
    QCOMPARE(firstValue(QStringLiteral("SELECT callsign FROM contacts")).toString(), QStringLiteral("DL1ABC"));

    const QDateTime start = ms >= 0 ? utc(10, 0, 0, 0).addMSecs(ms) : utc(9, 59, 59, 999);
    store.store(externalContact(callsign, start, freq, band, mode));
    QCOMPARE(contactCount(), stored ? 2 : 1);
    QCOMPARE(added.count(), stored ? 2 : 1);
    if (stored) {
        const QSqlRecord row = storedRow(QStringLiteral("1 = 1"));
        QCOMPARE(row.value(QStringLiteral("callsign")).toString(), callsign.toUpper());
        QCOMPARE(row.value(QStringLiteral("start_time")).toDateTime().toSecsSinceEpoch(), start.toSecsSinceEpoch());
        // The band follows the frequency when the sender gave none.
        QCOMPARE(row.value(QStringLiteral("band")).toString(),
                 band.isNull() ? BandPlan::freq2Band(freq.toDouble()).name : band.toString());
    }
}

// Without a form: the entity's fields and the current station profile; with one, its completion
// after the entity's fields. Either way contactStored carries the row's own id.
void ExternalContactStoreTest::completion()
{
    ExternalContactStore store(keptPath());
    QSignalSpy added(&store, &ExternalContactStore::contactStored);

    QSqlRecord byNumber = externalContact(QStringLiteral("OK1AB"), utc(11, 0, 0), 14.074, QVariant());
    byNumber.setValue(QStringLiteral("dxcc"), 230);
    byNumber.setValue(QStringLiteral("cqz"), 40);
    byNumber.setValue(QStringLiteral("gridsquare"), QStringLiteral(" jo62qm12ab "));
    store.store(byNumber);
    QSqlRecord row = storedRow(QStringLiteral("callsign = 'OK1AB'"));
    QCOMPARE(row.value(QStringLiteral("dxcc")).toInt(), 230);
    QCOMPARE(row.value(QStringLiteral("country_intl")).toString(), QStringLiteral("Fed. Rep. of Germany"));
    // The sender's zones stay, the entity fills the others.
    QCOMPARE(row.value(QStringLiteral("cqz")).toInt(), 40);
    QCOMPARE(row.value(QStringLiteral("ituz")).toInt(), 28);
    QCOMPARE(row.value(QStringLiteral("cont")).toString(), QStringLiteral("EU"));
    QCOMPARE(row.value(QStringLiteral("band")).toString(), QStringLiteral("20m"));
    QCOMPARE(row.value(QStringLiteral("gridsquare")).toString(), QStringLiteral("JO62QM12"));
    QCOMPARE(row.value(QStringLiteral("gridsquare_ext")).toString(), QStringLiteral("AB"));
    // Completed like a contact of the form: station profile and received flags.
    QCOMPARE(row.value(QStringLiteral("station_callsign")).toString(), QStringLiteral("OK1TST"));
    QCOMPARE(row.value(QStringLiteral("qsl_rcvd")).toString(), QStringLiteral("N"));
    QCOMPARE(added.at(0).at(0).value<QSqlRecord>().value(QStringLiteral("id")).toLongLong(),
             row.value(QStringLiteral("id")).toLongLong());

    QList<QSqlRecord> completed;
    store.setCompletion([&completed](QSqlRecord &record) {
        completed << record;
        record.setValue(QStringLiteral("comment_intl"), QStringLiteral("from the form"));
    });
    store.store(externalContact(QStringLiteral("ja1abc"), utc(11, 1, 0)));
    QCOMPARE(completed.size(), 1);
    QCOMPARE(textOf(completed.at(0), "callsign"), QStringLiteral("JA1ABC"));
    QCOMPARE(completed.at(0).value(QStringLiteral("dxcc")).toInt(), 339);
    QCOMPARE(completed.at(0).indexOf(QStringLiteral("id")), -1);
    row = storedRow(QStringLiteral("callsign = 'JA1ABC'"));
    QCOMPARE(textOf(row, "comment_intl"), QStringLiteral("from the form"));
    QCOMPARE(row.value(QStringLiteral("cqz")).toInt(), 25);
    QCOMPARE(added.count(), 2);
    QCOMPARE(added.at(1).at(0).value<QSqlRecord>().value(QStringLiteral("id")).toLongLong(),
             row.value(QStringLiteral("id")).toLongLong());

    // A duplicate is dropped before anything completes it.
    store.store(externalContact(QStringLiteral("JA1ABC"), utc(11, 1, 0)));
    QCOMPARE(completed.size(), 1);
    QCOMPARE(added.count(), 2);
}

void ExternalContactStoreTest::twiceInOneTurn()
{
    ExternalContactStore store(keptPath());
    QSignalSpy added(&store, &ExternalContactStore::contactStored);
    const QSqlRecord record = externalContact(QStringLiteral("OK2XYZ"), utc(12, 0, 0), 14.074, QStringLiteral("20m"));
    for (int i = 0; i < 2; ++i)
        QMetaObject::invokeMethod(&store, [&store, record] { store.store(record); }, Qt::QueuedConnection);
    QTRY_COMPARE(added.count(), 1);
    QTest::qWait(100);
    QCOMPARE(added.count(), 1);
    QCOMPARE(contactCount(), 1);
}

void ExternalContactStoreTest::waitsForImport()
{
    ExternalContactStore store(keptPath());
    QSignalSpy added(&store, &ExternalContactStore::contactStored);
    QSignalSpy notStored(&store, &ExternalContactStore::contactNotStored);
    {
        const LogWriteHold::Scope hold;
        store.store(externalContact(QStringLiteral("OK2XYZ"), utc(12, 0, 0), 14.074, QStringLiteral("20m")));
        store.store(externalContact(QStringLiteral("OK3XYZ"), utc(12, 0, 5), 14.074, QStringLiteral("20m")));
        QCoreApplication::processEvents();
        QCOMPARE(contactCount(), 0);
        // Safe in the file: the senders hear nothing of it.
        QCOMPARE(keptInFile(keptPath()), 2);
        QCOMPARE(notStored.count(), 0);
    }
    QTRY_COMPARE(added.count(), 2);
    // In the order they came.
    QCOMPARE(callsignOf(added.at(0)), QStringLiteral("OK2XYZ"));
    QCOMPARE(contactCount(), 2);
    QCOMPARE(keptInFile(keptPath()), -1);
}

void ExternalContactStoreTest::keptWhileRefused()
{
    ExternalContactStore store(keptPath());
    QSignalSpy added(&store, &ExternalContactStore::contactStored);
    QSignalSpy notStored(&store, &ExternalContactStore::contactNotStored);
    QSignalSpy told(&store, &ExternalContactStore::failureToTell);
    int completions = 0;
    store.setCompletion([&completions](QSqlRecord &) { ++completions; });

    QVERIFY(refuseContacts(true));
    store.store(externalContact(QStringLiteral("OK2XYZ"), utc(12, 0, 0)));
    // Before store() returns, so that the sender can be answered.
    QCOMPARE(notStored.count(), 1);
    store.store(externalContact(QStringLiteral("OK3XYZ"), utc(12, 1, 0)));
    QCOMPARE(notStored.count(), 2);
    QCOMPARE(store.keptCount(), 2);
    QCOMPARE(keptInFile(keptPath()), 2);
    // The operator hears of it once, with the log's reason and where the contacts are.
    QCOMPARE(told.count(), 1);
    QVERIFY2(told.at(0).at(0).toString().contains(QStringLiteral("the disk is full")),
             qPrintable(told.at(0).at(0).toString()));
    QCOMPARE(told.at(0).at(1).toBool(), true);
    QCOMPARE(told.at(0).at(2).toString(), keptPath());
    QCOMPARE(added.count(), 0);

    // The log takes contacts again: the kept ones go first, each stored once and completed once.
    QVERIFY(refuseContacts(false));
    store.store(externalContact(QStringLiteral("OK4XYZ"), utc(12, 2, 0)));
    QCOMPARE(added.count(), 3);
    QCOMPARE(callsignOf(added.at(0)), QStringLiteral("OK2XYZ"));
    QCOMPARE(callsignOf(added.at(1)), QStringLiteral("OK3XYZ"));
    QCOMPARE(callsignOf(added.at(2)), QStringLiteral("OK4XYZ"));
    QCOMPARE(completions, 3);
    QCOMPARE(contactCount(), 3);
    QCOMPARE(store.keptCount(), 0);
    QCOMPARE(keptInFile(keptPath()), -1);

    // A new failure period: the operator is told again.
    QVERIFY(refuseContacts(true));
    store.store(externalContact(QStringLiteral("OK5XYZ"), utc(12, 3, 0)));
    QCOMPARE(told.count(), 2);
    // Without a new contact the kept one is tried once the log took a contact from elsewhere.
    QVERIFY(refuseContacts(false));
    store.retrySoon();
    QTRY_COMPARE(added.count(), 4);
    QCOMPARE(callsignOf(added.at(3)), QStringLiteral("OK5XYZ"));
}

void ExternalContactStoreTest::keptFromAnEarlierRun()
{
    {
        UnstoredContacts earlier(keptPath());
        QSqlRecord record = externalContact(QStringLiteral("OK2XYZ"), utc(9, 0, 0));
        record.remove(record.indexOf(QStringLiteral("id")));
        earlier.append({record, false});
        QVERIFY(earlier.save());
    }
    QCOMPARE(keptInFile(keptPath()), 1);

    ExternalContactStore store(keptPath());
    QSignalSpy added(&store, &ExternalContactStore::contactStored);
    store.store(externalContact(QStringLiteral("OK3XYZ"), utc(12, 0, 0)));
    QCOMPARE(added.count(), 2);
    QCOMPARE(callsignOf(added.at(0)), QStringLiteral("OK2XYZ"));
    QCOMPARE(storedRow(QStringLiteral("callsign = 'OK2XYZ'")).value(QStringLiteral("start_time")).toDateTime()
                 .toSecsSinceEpoch(),
             utc(9, 0, 0).toSecsSinceEpoch());
    QCOMPARE(keptInFile(keptPath()), -1);
}

void ExternalContactStoreTest::onlyInMemory()
{
    // A file in a directory that is not there cannot be written.
    const QString path = m_dir->filePath(QStringLiteral("missing/unstored-contacts.json"));
    ExternalContactStore store(path);
    QSignalSpy told(&store, &ExternalContactStore::failureToTell);
    QVERIFY(store.onlyInMemory().isEmpty());

    QVERIFY(refuseContacts(true));
    store.store(externalContact(QStringLiteral("OK2XYZ"), utc(12, 0, 5)));
    QCOMPARE(told.count(), 1);
    QCOMPARE(told.at(0).at(1).toBool(), false);
    QVERIFY(!told.at(0).at(3).toString().isEmpty());
    QCOMPARE(store.onlyInMemory(), QStringList{QStringLiteral("OK2XYZ 2024-05-01 12:00:05")});

    // The disk takes them by the end: nothing is lost.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("missing")));
    QVERIFY(store.onlyInMemory().isEmpty());
    QCOMPARE(keptInFile(path), 1);
}

void ExternalContactStoreTest::lockHeldByAnotherProgram_data()
{
    QTest::addColumn<bool>("secondWhileWaiting");   // another contact arrives while the first waits
    QTest::addColumn<bool>("releaseWhileWaiting");  // the lock goes while they wait, or only later
    QTest::addColumn<QStringList>("events");

    QTest::newRow("released while it waits")
        << false << true
        << QStringList{"deferred 1", "turn: lock held, 0 stored", "stored OK2XYZ", "settled 1 taken"};
    QTest::newRow("a second arrives while the first waits")
        << true << true
        << QStringList{"deferred 1", "turn: lock held, 0 stored", "deferred 2", "stored OK2XYZ", "settled 1 taken",
                       "stored OK3XYZ", "settled 2 taken"};
    QTest::newRow("held longer than the wait")
        << false << false << QStringList{"deferred 1", "turn: lock held, 0 stored", "settled 1 kept"};
    QTest::newRow("held longer than the wait, a second arrives meanwhile")
        << true << false
        << QStringList{"deferred 1", "turn: lock held, 0 stored", "deferred 2", "settled 1 kept", "settled 2 kept"};
}

// Another program holds the log's write lock: store() returns at once, and the event loop turns
// while the contact waits (a zero-time timer queued as it arrived fires with the lock still held).
// Released meanwhile, each contact is stored once, in order; held longer than the log's own wait,
// they are kept, and stored once after it goes.
void ExternalContactStoreTest::lockHeldByAnotherProgram()
{
    QFETCH(bool, secondWhileWaiting);
    QFETCH(bool, releaseWhileWaiting);
    QFETCH(QStringList, events);

    const QString otherName = QStringLiteral("another program");
    auto other = std::make_unique<QSqlQuery>();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), otherName);
        db.setDatabaseName(m_db->dbPath());
        QVERIFY(db.open());
        other = std::make_unique<QSqlQuery>(db);
        QVERIFY(other->exec(QStringLiteral("BEGIN EXCLUSIVE")));
    }
    const auto release = [&other, otherName] {
        if (!other)
            return;
        other->exec(QStringLiteral("ROLLBACK"));
        other.reset();
        QSqlDatabase::database(otherName, false).close();
        QSqlDatabase::removeDatabase(otherName);
    };
    const auto releaseAtEnd = qScopeGuard(release);

    ExternalContactStore store(keptPath());
    QStringList seen;
    QSignalSpy told(&store, &ExternalContactStore::failureToTell);
    connect(&store, &ExternalContactStore::contactDeferred, this,
            [&seen](quint64 ticket) { seen << QStringLiteral("deferred %1").arg(ticket); });
    connect(&store, &ExternalContactStore::contactSettled, this, [&seen](quint64 ticket, bool taken) {
        seen << QStringLiteral("settled %1 %2").arg(ticket).arg(QLatin1String(taken ? "taken" : "kept"));
    });
    connect(&store, &ExternalContactStore::contactNotStored, this, [&seen] { seen << QStringLiteral("not stored"); });
    connect(&store, &ExternalContactStore::contactStored, this, [&seen](const QSqlRecord &record) {
        seen << QStringLiteral("stored ") + record.value(QStringLiteral("callsign")).toString();
    });

    store.store(externalContact(QStringLiteral("OK2XYZ"), utc(12, 0, 0)));
    QTimer::singleShot(0, this, [&] {
        seen << QStringLiteral("turn: lock %1, %2 stored").arg(QLatin1String(other ? "held" : "gone")).arg(contactCount());
        if (secondWhileWaiting)
            store.store(externalContact(QStringLiteral("OK3XYZ"), utc(12, 1, 0)));
        if (releaseWhileWaiting)
            release();
    });
    const int contacts = secondWhileWaiting ? 2 : 1;
    // A limit only against a hang: the log's own wait is a few seconds.
    QTRY_COMPARE_WITH_TIMEOUT(seen.filter(QStringLiteral("settled")).size(), contacts, 60000);
    QCOMPARE(seen, events);
    QCOMPARE(store.waitingCount(), 0);

    if (!releaseWhileWaiting) {
        // Kept in the file, the operator told once; once the lock goes they are stored once each.
        QCOMPARE(told.count(), 1);
        QCOMPARE(keptInFile(keptPath()), contacts);
        release();
        store.retrySoon();
        QTRY_COMPARE_WITH_TIMEOUT(contactCount(), contacts, 60000);
        QCOMPARE(keptInFile(keptPath()), -1);
    } else {
        QCOMPARE(told.count(), 0);
        QCOMPARE(keptInFile(keptPath()), -1);
    }
    QCOMPARE(contactCount(), contacts);
    QCOMPARE(firstValue(QStringLiteral("SELECT group_concat(callsign) FROM (SELECT callsign FROM contacts ORDER BY id)"))
                 .toString(),
             secondWhileWaiting ? QStringLiteral("OK2XYZ,OK3XYZ") : QStringLiteral("OK2XYZ"));
}

QTEST_MAIN(ExternalContactStoreTest)
#include "tst_externalcontactstore.moc"
