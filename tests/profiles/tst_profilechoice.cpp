// A profile chosen in a panel's combo box on a real log file while another writer holds the
// log: the choice is stored in one write that does not wait, so it is refused at once, also when
// the other writer took the log only after the choice had read the table, just before its write.
// The combo shows the profile in use again, one box says why, the table keeps its selection and
// nobody hears of a switch; once the holder has let go the same choice is stored.

#include <QComboBox>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QWidget>

#include <memory>

#include "common/dialoganswerer.h"
#include "common/statementwatch.h"
#include "common/testdatabase.h"
#include "common/unwritablelog.h"
#include "data/antprofile.h"
#include "profiles/profiletables.h"
#include "settings/logwritelock.h"
#include "ui/component/profilechoice.h"

using ProfileTables::selectionRows;

namespace {

AntProfile antenna(const QString &name)
{
    AntProfile profile;
    profile.profile_name = name;
    profile.desc = name;
    return profile;
}

} // namespace

class TestProfileChoice : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void refusedWhileHeld_data();
    void refusedWhileHeld();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TestProfileChoice::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    AntProfilesManager *antennas = AntProfilesManager::instance();
    antennas->addProfile(QStringLiteral("Dipole"), antenna(QStringLiteral("Dipole")));
    antennas->addProfile(QStringLiteral("Yagi"), antenna(QStringLiteral("Yagi")));
    QVERIFY(antennas->save());
}

void TestProfileChoice::cleanupTestCase()
{
    m_db.reset();
}

void TestProfileChoice::init()
{
    QVERIFY(AntProfilesManager::instance()->setCurProfile1(QStringLiteral("Dipole")));
    QCOMPARE(selectionRows(QStringLiteral("ant_profiles")), QStringList({"Dipole=1", "Yagi=NULL"}));
}

void TestProfileChoice::refusedWhileHeld_data()
{
    QTest::addColumn<bool>("takenBeforeTheWrite");
    QTest::newRow("another program holds the log") << false;
    QTest::newRow("another writer takes it just before the write") << true;
}

void TestProfileChoice::refusedWhileHeld()
{
    QFETCH(bool, takenBeforeTheWrite);

    AntProfilesManager *antennas = AntProfilesManager::instance();
    QWidget panel;
    auto *combo = new QComboBox(&panel);
    combo->addItems({QStringLiteral("Dipole"), QStringLiteral("Yagi")});
    combo->setCurrentText(QStringLiteral("Yagi"));   // what the operator chose
    DialogAnswerer answerer;
    QSignalSpy changed(antennas, &ProfileSignalSlot::profileChanged);

    // A write that waited for the holder would wait far longer than the holder keeps the log
    // (it gives up by itself after three seconds): only such a write would see the holder let go
    // before the choice is answered, and be stored after it.
    QSqlQuery pragma;
    QVERIFY(pragma.exec(QStringLiteral("PRAGMA busy_timeout = 600000")));
    LogWriteLock lock(takenBeforeTheWrite ? LogWriteLock::Holder::OtherThread : LogWriteLock::Holder::OtherProgram,
                      m_db->dbPath(), 3000);
    StatementWatch watch;
    QVERIFY(watch.isValid());
    bool held = false;
    if (takenBeforeTheWrite) {
        // The other writer takes the log the moment the choice has read the table's selection.
        watch.runAfter(QStringLiteral("SELECT 1 FROM ant_profiles"), [&lock, &held] { held = lock.hold(); });
    } else {
        held = lock.hold();
        QVERIFY2(held, qPrintable(lock.errorText()));
    }

    const bool chosen = ProfileChoice::choose(antennas, QStringLiteral("Yagi"), combo, &panel,
                                              QStringLiteral("the antenna profile"));
    lock.note(QStringLiteral("choice answered"));
    QVERIFY2(held, qPrintable(lock.errorText()));
    QVERIFY(answerer.waitForAnswered(1, 10000));
    lock.release();
    QVERIFY(pragma.exec(QStringLiteral("PRAGMA busy_timeout = 5000")));

    QCOMPARE(lock.events(), QStringList({QStringLiteral("choice answered"), QStringLiteral("holder let go")}));
    QVERIFY(!chosen);
    QCOMPARE(combo->currentText(), QStringLiteral("Dipole"));
    QCOMPARE(antennas->getCurProfile1().profile_name, QStringLiteral("Dipole"));
    QCOMPARE(selectionRows(QStringLiteral("ant_profiles")), QStringList({"Dipole=1", "Yagi=NULL"}));
    QCOMPARE(changed.size(), 0);
    QCOMPARE(answerer.answered().size(), 1);
    QCOMPARE(answerer.answered().first().title, QStringLiteral("Tuvo Warning"));
    QVERIFY2(answerer.answered().first().text.contains(QStringLiteral("another program holds the log for writing")),
             qPrintable(answerer.answered().first().text));

    // The holder has let go: the same choice is stored, and heard of once.
    combo->setCurrentText(QStringLiteral("Yagi"));
    QVERIFY(ProfileChoice::choose(antennas, QStringLiteral("Yagi"), combo, &panel,
                                  QStringLiteral("the antenna profile")));
    QCOMPARE(selectionRows(QStringLiteral("ant_profiles")), QStringList({"Dipole=NULL", "Yagi=1"}));
    QCOMPARE(antennas->getCurProfile1().profile_name, QStringLiteral("Yagi"));
    QCOMPARE(changed.size(), 1);
    // A refusal would be told once the events posted by the choice have run.
    QVERIFY(runPostedEvents());
    QCOMPARE(answerer.answered().size(), 1);
}

QTEST_MAIN(TestProfileChoice)
#include "tst_profilechoice.moc"
