// Contacts from other programs while the log cannot take them, with each cause made for real: a
// write lock held by another connection, a full disk (the log on a small tmpfs of the test's own
// mount namespace, filled up), and a read-only log (opened by an unprivileged user: as root the
// test's thread takes the file-system identity of "nobody", since root ignores file modes). Each
// contact is kept, the sender and (once) the operator are told, and once the cause is gone every
// contact is stored once and none twice. A lock that goes while a contact waits for it is waited
// for with the window's event loop turning: the contact is stored once, fldigi hears so, and the
// logbook shows what is stored.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QPushButton>
#include <QSemaphore>
#include <QTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

#include "common/dialoganswerer.h"
#include "common/formtestsetup.h"
#include "common/privatemounts.h"
#include "common/testdatabase.h"
#include "common/warningrecorder.h"
#include "data/contactcolumn.h"
#include "fldigirequest.h"
#include "core/logdatabase.h"
#include "link/fldigitcpserver.h"
#include "link/unstoredcontacts.h"
#include "ui/mainwindow.h"
#include "ui/newcontactwidget.h"

namespace {

const QString warningText = QStringLiteral("could not be stored in the log");

// A contact as the WSJT-X receiver hands it over, begun at that minute.
QSqlRecord wsjtxContact(const QString &callsign, int minute)
{
    QSqlRecord record = QSqlDatabase::database().record(QStringLiteral("contacts"));
    record.remove(record.indexOf(QStringLiteral("id")));
    record.clearValues();
    record.setValue(QStringLiteral("callsign"), callsign);
    record.setValue(QStringLiteral("start_time"), QDateTime(QDate(2024, 3, 15), QTime(13, minute), Qt::UTC));
    record.setValue(QStringLiteral("freq"), 14.0745);
    record.setValue(QStringLiteral("band"), QStringLiteral("20m"));
    record.setValue(QStringLiteral("mode"), QStringLiteral("FT8"));
    return record;
}

// The road of an external contact: the form, and fldigi's server handing contacts to it.
struct Road
{
    Road()
    {
        QObject::connect(&fldigi, &FldigiTCPServer::addContact, &form, &NewContactWidget::saveExternalContact);
        QObject::connect(&form, &NewContactWidget::externalContactNotStored, &fldigi,
                         &FldigiTCPServer::contactNotStored);
        QObject::connect(&form, &NewContactWidget::externalContactDeferred, &fldigi,
                         &FldigiTCPServer::contactDeferred);
        QObject::connect(&form, &NewContactWidget::externalContactSettled, &fldigi,
                         &FldigiTCPServer::contactSettled);
    }

    // The status line of fldigi's answer to a contact of callsign that began at minute.
    QByteArray fromFldigi(const QString &callsign, int minute)
    {
        auto status = std::make_shared<std::optional<QByteArray>>();
        callFromFldigi(callsign, minute, [status](const QByteArray &line) { *status = line; });
        // The log's own wait for a held lock comes first.
        for (int i = 0; i < 200 && !status->has_value(); ++i)
            QTest::qWait(50);
        return status->value_or("(no answer)");
    }

    // fldigi's call of a contact of callsign that began at minute, from the event loop: the status
    // line of the answer goes to answered once the server has closed the connection.
    void callFromFldigi(const QString &callsign, int minute, const std::function<void(const QByteArray &)> &answered)
    {
        const QByteArray adif = QStringLiteral("<CALL:%1>%2<QSO_DATE:8>20240315<TIME_ON:4>12%3"
                                               "<FREQ:9>14.070000<MODE:5>PSK31<EOR>")
                                    .arg(callsign.size())
                                    .arg(callsign)
                                    .arg(minute, 2, 10, QLatin1Char('0'))
                                    .toLatin1();
        auto *client = new QTcpSocket(&form);
        const auto finish = [client, answered](const QByteArray &line) {
            if (client->property("answered").toBool())
                return;
            client->setProperty("answered", true);
            answered(line);
            client->deleteLater();
        };
        QObject::connect(client, &QTcpSocket::connected, client,
                         [client, adif] { client->write(fldigiAddRecordRequest(adif)); });
        QObject::connect(client, &QTcpSocket::disconnected, client, [client, finish] {
            const QByteArray answer = client->readAll();
            finish(answer.left(answer.indexOf("\r\n")));
        });
        QObject::connect(client, &QTcpSocket::errorOccurred, client, [finish](QAbstractSocket::SocketError error) {
            if (error != QAbstractSocket::RemoteHostClosedError)
                finish("(no connection)");
        });
        client->connectToHost(QHostAddress::LocalHost, fldigi.serverPort());
    }

    // A contact as the WSJT-X receiver hands it over.
    void fromWsjtx(const QString &callsign, int minute) { form.saveExternalContact(wsjtxContact(callsign, minute)); }

    NewContactWidget form;
    FldigiTCPServer fldigi{nullptr, 0};
};

// Another connection of this process holds the log's write lock, as another program would, until
// release().
class OtherWriter
{
public:
    explicit OtherWriter(const QString &dbPath)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dbPath);
        if (db.open()) {
            m_lock = std::make_unique<QSqlQuery>(db);
            if (!m_lock->exec(QStringLiteral("BEGIN EXCLUSIVE")))
                m_lock.reset();
        }
    }
    ~OtherWriter() { release(); }
    OtherWriter(const OtherWriter &) = delete;
    OtherWriter &operator=(const OtherWriter &) = delete;

    bool holds() const { return m_lock != nullptr; }
    void release()
    {
        if (!QSqlDatabase::contains(name))
            return;
        if (m_lock)
            m_lock->exec(QStringLiteral("ROLLBACK"));
        m_lock.reset();
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }

    static inline const QString name = QStringLiteral("other");

private:
    std::unique_ptr<QSqlQuery> m_lock;
};

// How often each callsign is in the log.
QMap<QString, int> stored()
{
    QMap<QString, int> counts;
    QSqlQuery query(QStringLiteral("SELECT callsign, count(*) FROM contacts GROUP BY callsign"));
    while (query.next())
        counts.insert(query.value(0).toString(), query.value(1).toInt());
    return counts;
}

// The contacts in the file beside the log; -1 without a file.
int keptInFile()
{
    QFile file(UnstoredContacts::defaultFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return int(QJsonDocument::fromJson(file.readAll()).array().size());
}

// The operator's boxes about contacts not stored, shown now.
QList<QMessageBox *> warningBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (box && box->isVisible() && box->text().contains(warningText))
            boxes << box;
    }
    return boxes;
}

// How many such boxes are shown; closes them.
int takeWarnings()
{
    const QList<QMessageBox *> boxes = warningBoxes();
    for (QMessageBox *box : boxes)
        box->close();
    return int(boxes.size());
}

const QString quitQuestionText = QStringLiteral("lost if Tuvo quits now");

// Answers the question about quitting with the button of that text, or with a termination
// signal's close of the window ("terminate"); notes that it was asked.
class QuitAnswerer : public QObject
{
public:
    QuitAnswerer(MainWindow *window, const QString &answer)
        : m_window(window)
        , m_answer(answer)
    {
        connect(&m_poll, &QTimer::timeout, this, &QuitAnswerer::poll);
        m_poll.start(20);
    }

    bool asked = false;
    QString details;

private:
    void poll()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible() || !box->text().contains(quitQuestionText) || box == m_answered)
                continue;
            asked = true;
            details = box->detailedText();
            m_answered = box;
            if (m_answer == QLatin1String("terminate")) {
                m_window->closeForTermination();
                return;
            }
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == m_answer)
                    button->click();
            }
        }
    }

    QTimer m_poll;
    MainWindow *m_window;
    QString m_answer;
    QPointer<QMessageBox> m_answered;
};

// Holds the log's write lock from a connection on a thread of its own, until release() or for
// holdLimitMs at most; then gives it back.
class LockHolder
{
public:
    static constexpr int holdLimitMs = 60000;

    explicit LockHolder(const QString &dbPath)
        : m_thread([this, dbPath] { hold(dbPath); })
    {
        m_locked.acquire();
    }
    ~LockHolder()
    {
        release();
        m_thread.join();
    }
    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;

    bool isLocked() const { return m_isLocked; }
    void release() { m_release.release(); }

private:
    void hold(const QString &dbPath)
    {
        const QString name = QStringLiteral("lockHolder");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(dbPath);
            if (db.open()) {
                QSqlQuery query(db);
                m_isLocked = query.exec(QStringLiteral("BEGIN IMMEDIATE"));
                m_locked.release();
                m_release.tryAcquire(1, holdLimitMs);
                if (m_isLocked)
                    query.exec(QStringLiteral("ROLLBACK"));
            } else {
                m_locked.release();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }

    QSemaphore m_locked;
    QSemaphore m_release;
    std::atomic<bool> m_isLocked = false;
    std::thread m_thread;
};

// The default connection waits this long for another writer's lock while it lives.
class LockWait
{
public:
    explicit LockWait(int waitMs)
    {
        QSqlQuery query;
        if (query.exec(QStringLiteral("PRAGMA busy_timeout")) && query.next())
            m_previousMs = query.value(0).toInt();
        query.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(waitMs));
    }
    ~LockWait() { QSqlQuery(QStringLiteral("PRAGMA busy_timeout = %1").arg(m_previousMs)); }
    LockWait(const LockWait &) = delete;
    LockWait &operator=(const LockWait &) = delete;

private:
    int m_previousMs = 5000;
};

const QMap<QString, int> threeOnce{{QStringLiteral("DL1AAA"), 1}, {QStringLiteral("DL2BBB"), 1},
                                   {QStringLiteral("DL3CCC"), 1}};

} // namespace

class TestExternalContactKeeping : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void lockHeldByAnotherConnection();
    void lockGoesWhileContactsWait_data();
    void lockGoesWhileContactsWait();
    void windowShowsContactsThatWaitedForTheLock();
    void diskFull();
    void readOnlyLog();
    void quitWithContactsOnlyInMemory_data();
    void quitWithContactsOnlyInMemory();

private:
    bool reopenLog();
    // Leaves the log's file system no free block (and room for the log to grow by nothing).
    bool fillTheDisk();
    bool makeRoom();

    // Below /tmp, not the test's own temporary directory: "nobody" must reach the log.
    QTemporaryDir m_mountPoint{QStringLiteral("/tmp/tst_externalcontactkeeping-XXXXXX")};
    QByteArray m_oldTmpDir;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DialogAnswerer> m_answerer;
};

void TestExternalContactKeeping::initTestCase()
{
    QVERIFY(m_mountPoint.isValid());
    QVERIFY2(::mount("tmpfs", m_mountPoint.path().toLocal8Bit().constData(), "tmpfs", 0, "size=256m,mode=0755") == 0,
             std::strerror(errno));
    // The log lives on the tmpfs.
    m_oldTmpDir = qgetenv("TMPDIR");
    qputenv("TMPDIR", m_mountPoint.path().toLocal8Bit());
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);
    QVERIFY(m_db->dbPath().startsWith(m_mountPoint.path()));
    FormTestSetup::useHomeStation();
    // Another user can reach the log's directory and write into it, not into the log.
    for (QDir dir(m_db->dataDir()); dir.path().startsWith(m_mountPoint.path()); dir.cdUp())
        QVERIFY(::chmod(dir.path().toLocal8Bit().constData(), 0777) == 0);
}

void TestExternalContactKeeping::init()
{
    QVERIFY(FormTestSetup::startEmpty());
    QFile::remove(UnstoredContacts::defaultFilePath());
    m_answerer = std::make_unique<DialogAnswerer>();
}

void TestExternalContactKeeping::cleanup()
{
    if (::geteuid() == 0)
        ::setfsuid(0);
    ::chmod(m_db->dbPath().toLocal8Bit().constData(), 0644);
    QVERIFY(reopenLog());
    takeWarnings();
}

void TestExternalContactKeeping::cleanupTestCase()
{
    m_answerer.reset();
    m_db.reset();
    qputenv("TMPDIR", m_oldTmpDir);
    ::umount2(m_mountPoint.path().toLocal8Bit().constData(), MNT_DETACH);
}

bool TestExternalContactKeeping::reopenLog()
{
    m_db->close();
    return LogDatabase::instance()->openDatabase();
}

void TestExternalContactKeeping::lockHeldByAnotherConnection()
{
    auto road = std::make_unique<Road>();
    {
        LockHolder other(m_db->dbPath());
        QVERIFY(other.isLocked());

        // The first waits for the lock as long as the log's connection does, and fails.
        QCOMPARE(road->fromFldigi(QStringLiteral("DL1AAA"), 1), QByteArray("HTTP/1.1 400 Internal Error"));
        {
            // While the log refuses, the next ones are kept without a wait: had one waited for
            // the lock, with the connection now waiting longer than the other writer holds it,
            // it would have been stored once the lock came free.
            const LockWait longerThanHeld(10 * LockHolder::holdLimitMs);
            road->fromWsjtx(QStringLiteral("DL2BBB"), 2);
            QCOMPARE(road->fromFldigi(QStringLiteral("DL3CCC"), 3), QByteArray("HTTP/1.1 400 Internal Error"));
        }

        QCOMPARE(stored(), (QMap<QString, int>()));
        QCOMPARE(keptInFile(), 3);
        QTRY_COMPARE(warningBoxes().size(), 1);
        QCOMPARE(takeWarnings(), 1);
    }

    // The next retry stores them, in their order.
    QTRY_COMPARE_WITH_TIMEOUT(stored(), threeOnce, 30000);
    QCOMPARE(keptInFile(), -1);
    QSqlQuery order(QStringLiteral("SELECT callsign FROM contacts ORDER BY id"));
    QStringList calls;
    while (order.next())
        calls << order.value(0).toString();
    QCOMPARE(calls, (QStringList{"DL1AAA", "DL2BBB", "DL3CCC"}));

    // Handed over again (fldigi retrying after its error): none twice, and fldigi hears all is well.
    QCOMPARE(road->fromFldigi(QStringLiteral("DL1AAA"), 1), QByteArray("HTTP/1.1 200 OK"));
    road->fromWsjtx(QStringLiteral("DL2BBB"), 2);
    QCOMPARE(stored(), threeOnce);
    // A new failure period tells the operator again.
    QCOMPARE(takeWarnings(), 0);
}

void TestExternalContactKeeping::lockGoesWhileContactsWait_data()
{
    QTest::addColumn<QStringList>("senders");   // of the contacts in turn: each comes once the one before waits
    QTest::addColumn<QStringList>("events");

    QTest::newRow("from fldigi") << QStringList{"fldigi"}
                                 << QStringList{"DL1AAA waits", "turn: lock held, 0 stored", "added DL1AAA",
                                                "fldigi DL1AAA: HTTP/1.1 200 OK"};
    QTest::newRow("from WSJT-X") << QStringList{"wsjtx"}
                                 << QStringList{"DL1AAA waits", "turn: lock held, 0 stored", "added DL1AAA"};
    QTest::newRow("from WSJT-X, then fldigi while it waits")
        << QStringList{"wsjtx", "fldigi"}
        << QStringList{"DL1AAA waits", "turn: lock held, 0 stored", "DL2BBB waits", "turn: lock held, 0 stored",
                       "added DL1AAA", "added DL2BBB", "fldigi DL2BBB: HTTP/1.1 200 OK"};
    QTest::newRow("from fldigi, then WSJT-X while it waits")
        << QStringList{"fldigi", "wsjtx"}
        << QStringList{"DL1AAA waits", "turn: lock held, 0 stored", "DL2BBB waits", "turn: lock held, 0 stored",
                       "added DL1AAA", "added DL2BBB", "fldigi DL1AAA: HTTP/1.1 200 OK"};
}

// Another program holds the write lock as contacts come: the window's event loop turns while each
// waits (a zero-time timer queued as it arrives fires with the lock still held), and once the
// lock goes they are stored once each, in order, and fldigi hears that its contact is stored.
void TestExternalContactKeeping::lockGoesWhileContactsWait()
{
    QFETCH(QStringList, senders);
    QFETCH(QStringList, events);

    const QStringList callsigns{QStringLiteral("DL1AAA"), QStringLiteral("DL2BBB")};
    auto road = std::make_unique<Road>();
    OtherWriter other(m_db->dbPath());
    QVERIFY(other.holds());

    QStringList seen;
    qsizetype sent = 0;
    const auto send = [&] {
        const QString callsign = callsigns.at(sent);
        const int minute = int(++sent);
        if (senders.at(minute - 1) == QLatin1String("fldigi"))
            road->callFromFldigi(callsign, minute, [&seen, callsign](const QByteArray &status) {
                seen << QStringLiteral("fldigi %1: %2").arg(callsign, QString::fromLatin1(status));
            });
        else
            road->fromWsjtx(callsign, minute);
    };
    QObject::connect(&road->form, &NewContactWidget::externalContactDeferred, &road->form, [&](quint64) {
        seen << callsigns.at(sent - 1) + QStringLiteral(" waits");
        QTimer::singleShot(0, &road->form, [&] {
            seen << QStringLiteral("turn: lock %1, %2 stored")
                        .arg(QLatin1String(other.holds() ? "held" : "gone"))
                        .arg(stored().size());
            if (sent < senders.size())
                send();
            else
                other.release();
        });
    });
    QObject::connect(&road->form, &NewContactWidget::contactAdded, &road->form, [&seen](const QSqlRecord &record) {
        seen << QStringLiteral("added ") + record.value(QStringLiteral("callsign")).toString();
    });
    QObject::connect(&road->form, &NewContactWidget::externalContactNotStored, &road->form,
                     [&seen] { seen << QStringLiteral("not stored"); });

    send();
    // A limit only against a hang: the log's own wait is a few seconds.
    QTRY_COMPARE_WITH_TIMEOUT(seen.size(), events.size(), 60000);
    QTest::qWait(100);
    QCOMPARE(seen, events);

    QMap<QString, int> once;
    for (qsizetype i = 0; i < senders.size(); ++i)
        once.insert(callsigns.at(i), 1);
    QCOMPARE(stored(), once);
    QCOMPARE(keptInFile(), -1);
    QCOMPARE(takeWarnings(), 0);
}

// The main window's logbook after contacts waited for another program's lock: it shows what is
// stored, each contact once.
void TestExternalContactKeeping::windowShowsContactsThatWaitedForTheLock()
{
    m_answerer.reset();
    auto window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *form = window->findChild<NewContactWidget *>();
    auto *table = window->findChild<QTableView *>(QStringLiteral("contactTable"));
    QVERIFY(form && table);
    const auto shown = [table] {
        QStringList callsigns;
        for (int row = 0; row < table->model()->rowCount(); ++row)
            callsigns << table->model()->index(row, ContactColumn::COLUMN_CALLSIGN).data().toString();
        callsigns.sort();
        return callsigns;
    };

    OtherWriter other(m_db->dbPath());
    QVERIFY(other.holds());
    QStringList seen;
    QObject::connect(form, &NewContactWidget::contactAdded, form, [&seen](const QSqlRecord &record) {
        seen << QStringLiteral("added ") + record.value(QStringLiteral("callsign")).toString();
    });
    form->saveExternalContact(wsjtxContact(QStringLiteral("DL1AAA"), 1));
    QTimer::singleShot(0, form, [&] {
        seen << QStringLiteral("turn: lock %1, %2 shown")
                    .arg(QLatin1String(other.holds() ? "held" : "gone"))
                    .arg(shown().size());
        form->saveExternalContact(wsjtxContact(QStringLiteral("DL2BBB"), 2));
        other.release();
    });
    QTRY_COMPARE_WITH_TIMEOUT(stored(), (QMap<QString, int>{{"DL1AAA", 1}, {"DL2BBB", 1}}), 60000);
    QCOMPARE(seen, (QStringList{"turn: lock held, 0 shown", "added DL1AAA", "added DL2BBB"}));
    QTRY_COMPARE(shown(), (QStringList{"DL1AAA", "DL2BBB"}));

    window->close();
    window.reset();
    QVERIFY(reopenLog());
}

bool TestExternalContactKeeping::fillTheDisk()
{
    {
        QSqlQuery checkpoint;
        if (!checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
            return false;
    }

    // Nothing but the log left on the file system: a filler takes every free block.
    const QByteArray mount = m_mountPoint.path().toLocal8Bit();
    struct statvfs fs{};
    if (::statvfs(mount.constData(), &fs) != 0)
        return false;
    const quint64 used = quint64(fs.f_blocks - fs.f_bfree) * fs.f_frsize;
    if (::mount(nullptr, mount.constData(), nullptr, MS_REMOUNT,
                QStringLiteral("size=%1").arg(used + 1024 * 1024).toLatin1().constData())
        != 0)
        return false;
    {
        QFile filler(m_mountPoint.filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(4096, '\0');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    return ::statvfs(mount.constData(), &fs) == 0 && fs.f_bavail == 0;
}

bool TestExternalContactKeeping::makeRoom()
{
    QFile::remove(m_mountPoint.filePath(QStringLiteral("filler")));
    return ::mount(nullptr, m_mountPoint.path().toLocal8Bit().constData(), nullptr, MS_REMOUNT, "size=256m") == 0;
}

void TestExternalContactKeeping::diskFull()
{
    auto road = std::make_unique<Road>();
    QVERIFY(fillTheDisk());

    QCOMPARE(road->fromFldigi(QStringLiteral("DL1AAA"), 1), QByteArray("HTTP/1.1 400 Internal Error"));
    road->fromWsjtx(QStringLiteral("DL2BBB"), 2);
    QCOMPARE(stored(), (QMap<QString, int>()));
    // No room for the file either: kept in memory, and the operator is told so.
    QCOMPARE(keptInFile(), -1);
    QTRY_COMPARE(warningBoxes().size(), 1);
    QVERIFY2(warningBoxes().first()->text().contains(QLatin1String("lost if Tuvo ends")),
             qPrintable(warningBoxes().first()->text()));
    QCOMPARE(takeWarnings(), 1);

    // Room again: the next contact stores the kept ones first.
    QVERIFY(makeRoom());
    QCOMPARE(road->fromFldigi(QStringLiteral("DL3CCC"), 3), QByteArray("HTTP/1.1 200 OK"));
    QCOMPARE(stored(), threeOnce);
    QCOMPARE(keptInFile(), -1);
    QCOMPARE(takeWarnings(), 0);
}

void TestExternalContactKeeping::readOnlyLog()
{
    const QByteArray path = m_db->dbPath().toLocal8Bit();
    m_db->close();
    QVERIFY(::chmod(path.constData(), 0444) == 0);
    for (const char *journal : {"-wal", "-shm"})
        ::chmod((path + journal).constData(), 0666);
    // Root may write any file: the opening thread goes on as "nobody" (file access only).
    const bool root = ::geteuid() == 0;
    if (root)
        ::setfsuid(65534);
    const bool opened = LogDatabase::instance()->openDatabase();
    {
        QVERIFY(opened);
        auto road = std::make_unique<Road>();
        QCOMPARE(road->fromFldigi(QStringLiteral("DL1AAA"), 1), QByteArray("HTTP/1.1 400 Internal Error"));
        road->fromWsjtx(QStringLiteral("DL2BBB"), 2);
        QCOMPARE(road->fromFldigi(QStringLiteral("DL3CCC"), 3), QByteArray("HTTP/1.1 400 Internal Error"));
        QCOMPARE(stored(), (QMap<QString, int>()));
        QCOMPARE(keptInFile(), 3);
        QTRY_COMPARE(warningBoxes().size(), 1);
        QCOMPARE(takeWarnings(), 1);
    }

    // The next start, with a writable log, stores them.
    m_db->close();
    if (root)
        ::setfsuid(0);
    QVERIFY(::chmod(path.constData(), 0644) == 0);
    QVERIFY(LogDatabase::instance()->openDatabase());
    {
        auto road = std::make_unique<Road>();
        QTRY_COMPARE(stored(), threeOnce);
        QCOMPARE(keptInFile(), -1);
    }
    // And the start after that finds nothing more to store.
    {
        auto road = std::make_unique<Road>();
        QTest::qWait(100);
        QCOMPARE(stored(), threeOnce);
    }
    QCOMPARE(takeWarnings(), 0);
}

void TestExternalContactKeeping::quitWithContactsOnlyInMemory_data()
{
    QTest::addColumn<bool>("termination");   // the close comes from a termination signal
    QTest::addColumn<QString>("answer");     // a button of the question, or "terminate"
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");

    QTest::newRow("quit anyway") << false << "Quit Anyway" << true << true;
    QTest::newRow("keep running") << false << "Keep Running" << true << false;
    QTest::newRow("termination signal while asked") << false << "terminate" << true << true;
    QTest::newRow("termination signal: nothing asked") << true << "Keep Running" << false << true;
}

// Kept contacts that neither the log nor the file beside it could take are lost with the
// program: quitting asks first. A termination signal closes without asking, with a warning that
// names what is lost.
void TestExternalContactKeeping::quitWithContactsOnlyInMemory()
{
    QFETCH(bool, termination);
    QFETCH(QString, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closed);

    m_answerer.reset();
    auto window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *form = window->findChild<NewContactWidget *>();
    QVERIFY(form);

    // Neither the log nor the file beside it takes them: they are in memory only.
    QVERIFY(fillTheDisk());
    form->saveExternalContact(wsjtxContact(QStringLiteral("DL1AAA"), 1));
    form->saveExternalContact(wsjtxContact(QStringLiteral("DL2BBB"), 2));
    QCOMPARE(keptInFile(), -1);
    QTRY_COMPARE(warningBoxes().size(), 1);
    takeWarnings();

    WarningRecorder warnings;
    QuitAnswerer answerer(window.get(), answer);
    if (termination)
        window->closeForTermination();
    else
        window->close();
    QCOMPARE(answerer.asked, asked);
    if (asked)
        QCOMPARE(answerer.details, QStringLiteral("DL1AAA 2024-03-15 13:01:00\nDL2BBB 2024-03-15 13:02:00"));
    QCOMPARE(window->isVisible(), !closed);
    QCOMPARE(warnings.matching({QStringLiteral("could not be kept"), QStringLiteral("DL1AAA 2024-03-15 13:01:00"),
                                QStringLiteral("DL2BBB")})
                 .size(),
             closed ? 1 : 0);
    QVERIFY(makeRoom());
    if (!closed) {
        // Room again: the next close stores them and asks nothing.
        QuitAnswerer notAsked(window.get(), QStringLiteral("Keep Running"));
        window->close();
        QVERIFY(!notAsked.asked);
        QVERIFY(!window->isVisible());
        QCOMPARE(stored(), (QMap<QString, int>{{QStringLiteral("DL1AAA"), 1}, {QStringLiteral("DL2BBB"), 1}}));
    }
    window.reset();
    QVERIFY(reopenLog());
}

int main(int argc, char *argv[])
{
    QString why;
    if (!enterPrivateMounts(&why)) {
        qCritical("cannot make a mount namespace: %s", qPrintable(why));
        return 1;
    }
    QApplication app(argc, argv);
    TestExternalContactKeeping tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_externalcontactkeeping.moc"
