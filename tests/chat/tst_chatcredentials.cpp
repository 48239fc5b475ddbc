// The chat password in a real Secret Service: one entry per user name, the registry's
// descriptor that export and "delete all" go by; and the chat records crossing threads.

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <memory>

#include "app/startup.h"
#include "common/dialoganswerer.h"
#include "common/testdatabase.h"
#include "core/credentialregistry.h"
#include "core/credentialstore.h"
#include "core/logparam.h"
#include "service/vhcchat/vhcchat.h"

namespace {

// Reads the stored password for the "VHC" key and the given user directly from the credential
// store, not through VHCChat, so the test sees exactly which entries exist. The test treats an
// empty QString as "no entry".
QString stored(const QString &user)
{
    return CredentialStore::instance()->getPassword(QStringLiteral("VHC"), user);
}

} // namespace

// Sends the records as the chat panels do, by signal.
class RecordSender : public QObject
{
    Q_OBJECT
signals:
    // Both signals pass their records by value. A queued connection must copy them, so their types
    // have to be registered before they are emitted.
    void message(VHCChatMsg msg);
    void users(QList<VHCUsersInfo> list);
};

// Takes them on another thread.
class RecordReceiver : public QObject
{
    Q_OBJECT
public slots:
    // Keeps the record and the thread the slot ran on, then emits taken() so the spy in the test
    // can count deliveries.
    void takeMessage(const VHCChatMsg &msg)
    {
        lastMessage = msg;
        thread = QThread::currentThread();
        emit taken();
    }
    // Records no thread. The thread seen by takeMessage is the only thread checked.
    void takeUsers(const QList<VHCUsersInfo> &list)
    {
        lastUsers = list;
        emit taken();
    }
signals:
    void taken();

public:
    // These fields are written on the worker thread and read by the test only after that thread
    // has been stopped and joined.
    VHCChatMsg lastMessage;
    QList<VHCUsersInfo> lastUsers;
    QThread *thread = nullptr;
};

class TestChatCredentials : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void oneEntryPerUserName();
    void registryReachesThePassword();
    void recordsCrossThreads();

private:
    // Created once for the whole test case; each test function writes to this database.
    std::unique_ptr<TestDatabase> m_db;
    // Parented to the test object, so it lives until the test case ends. cleanup() checks it after
    // every test function.
    DialogAnswerer *m_answerer = nullptr;
};

void TestChatCredentials::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // Created after the database. From here on any dialog that is raised gets answered and
    // recorded, and cleanup() then fails.
    m_answerer = new DialogAnswerer(this);
}

void TestChatCredentials::cleanup()
{
    // Runs after each test function. Any dialog that was answered fails the test and shows its
    // text; value(0) gives a default entry when the list is empty.
    QVERIFY2(m_answerer->answered().isEmpty(), qPrintable(m_answerer->answered().value(0).text));
}

void TestChatCredentials::oneEntryPerUserName()
{
    // One call stores both the name setting and the password; both getters must then return them.
    QVERIFY(VHCChat::saveUsernamePassword(QStringLiteral("ok1abc"), QStringLiteral("pw-1")));
    QCOMPARE(VHCChat::getUsername(), QStringLiteral("ok1abc"));
    QCOMPARE(VHCChat::getPasswd(), QStringLiteral("pw-1"));

    // The same name keeps its entry with the new password.
    QVERIFY(VHCChat::saveUsernamePassword(QStringLiteral("ok1abc"), QStringLiteral("pw-2")));
    // Saving again under the same name only replaces the password of that entry.
    QCOMPARE(stored(QStringLiteral("ok1abc")), QStringLiteral("pw-2"));

    // A new name takes the old entry away first.
    QVERIFY(VHCChat::saveUsernamePassword(QStringLiteral("OK1ABC"), QStringLiteral("pw-3")));
    // The names differ only in case, yet the old name's entry must be gone. They are separate
    // entries, and a change of name deletes the old one before storing the new one.
    QCOMPARE(stored(QStringLiteral("ok1abc")), QString());
    QCOMPARE(stored(QStringLiteral("OK1ABC")), QStringLiteral("pw-3"));
    QCOMPARE(VHCChat::getPasswd(), QStringLiteral("pw-3"));

    // The name is read trimmed, so the password is still found.
    QVERIFY(LogParam::setVHCChatUsername(QStringLiteral(" OK1ABC ")));
    // The setting was written with spaces around it, and getUsername is expected to return it
    // trimmed. getPasswd then looks up the trimmed name and still finds "pw-3".
    QCOMPARE(VHCChat::getUsername(), QStringLiteral("OK1ABC"));
    QCOMPARE(VHCChat::getPasswd(), QStringLiteral("pw-3"));
}

void TestChatCredentials::registryReachesThePassword()
{
    QVERIFY(VHCChat::saveUsernamePassword(QStringLiteral("dl1xyz"), QStringLiteral("pw-x")));

    QList<CredentialDescriptor> chat;
    // Only descriptors stored under the "VHC" key are kept. Exactly one must exist for the chat
    // password.
    for (const CredentialDescriptor &descriptor : CredentialRegistry::instance()->allDescriptors()) {
        if (descriptor.storageKey == QLatin1String("VHC"))
            chat << descriptor;
    }
    QCOMPARE(chat.size(), 1);
    // usernameProvider is called each time, so it reflects whatever the name setting holds at that
    // moment.
    QCOMPARE(chat.at(0).usernameProvider(), QStringLiteral("dl1xyz"));
    // Asked anew on every use.
    QVERIFY(LogParam::setVHCChatUsername(QStringLiteral("dl1new")));
    QCOMPARE(chat.at(0).usernameProvider(), QStringLiteral("dl1new"));
    // The original name is restored so that "delete all", which goes by the descriptor's current
    // user name, reaches the dl1xyz entry checked below.
    QVERIFY(LogParam::setVHCChatUsername(QStringLiteral("dl1xyz")));

    CredentialStore::instance()->deleteAllPasswords();
    QCOMPARE(stored(QStringLiteral("dl1xyz")), QString());
    // Deleting the passwords must leave the name setting untouched.
    QCOMPARE(VHCChat::getUsername(), QStringLiteral("dl1xyz"));   // the setting stays
}

void TestChatCredentials::recordsCrossThreads()
{
    // Registers the record types so the queued connections below can copy VHCChatMsg and
    // QList<VHCUsersInfo> across threads.
    registerMetaTypes();

    QThread thread;
    RecordSender sender;
    RecordReceiver receiver;
    // Slots of the receiver now run on the worker thread, while the sender stays on the test
    // thread.
    receiver.moveToThread(&thread);
    thread.start();
    // Connected by name, as a queued connection finds the types by their registered names.
    QVERIFY(connect(&sender, SIGNAL(message(VHCChatMsg)), &receiver, SLOT(takeMessage(VHCChatMsg)), Qt::QueuedConnection));
    QVERIFY(connect(&sender, SIGNAL(users(QList<VHCUsersInfo>)), &receiver, SLOT(takeUsers(QList<VHCUsersInfo>)),
                    Qt::QueuedConnection));
    // taken() is emitted on the worker thread. The spy records it there, and the test thread reads
    // its count while QTRY_COMPARE processes events.
    QSignalSpy taken(&receiver, &RecordReceiver::taken);

    VHCChatMsg msg;
    msg.time = QStringLiteral("1200");
    msg.sender = QStringLiteral("OK1ABC");
    msg.message = QStringLiteral("hi");
    msg.grid = Gridsquare(QStringLiteral("JN79"));
    msg.highlightRules = {QStringLiteral("rule")};
    // Fills every field the chat panels fill, including a grid and a rule list, so that each of
    // them has to survive the copy.
    emit sender.message(msg);
    QTRY_COMPARE(taken.size(), 1);

    VHCUsersInfo user;
    user.callsign = QStringLiteral("DL1ABC");
    user.grid = Gridsquare(QStringLiteral("JO62"));
    user.status = DxccStatus::NewBand;
    user.dupeCount = 2;
    // The second element is a default-constructed record, so an empty record must also cross, with
    // its grid left invalid.
    emit sender.users({user, VHCUsersInfo()});
    QTRY_COMPARE(taken.size(), 2);

    // The thread is stopped and joined before the receiver's fields are read. This avoids reading
    // them while the worker might still write, and lets the QThread be destroyed while not
    // running.
    thread.quit();
    thread.wait();

    QCOMPARE(receiver.thread, &thread);
    QCOMPARE(receiver.lastMessage.sender, QStringLiteral("OK1ABC"));
    QCOMPARE(receiver.lastMessage.grid.getGrid(), QStringLiteral("JN79"));
    QCOMPARE(receiver.lastMessage.highlightRules, QStringList({"rule"}));
    QCOMPARE(receiver.lastUsers.size(), 2);
    QCOMPARE(receiver.lastUsers.at(0).callsign, QStringLiteral("DL1ABC"));
    QCOMPARE(receiver.lastUsers.at(0).status, DxccStatus::NewBand);
    // Compared as quint64 because QCOMPARE needs both sides to have the same type as dupeCount.
    QCOMPARE(receiver.lastUsers.at(0).dupeCount, quint64(2));
    QVERIFY(!receiver.lastUsers.at(1).grid.isValid());
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT classes are declared
// in this .cpp file.
QTEST_MAIN(TestChatCredentials)
#include "tst_chatcredentials.moc"
