// Band-map guide changes on a real log file that cannot take them: another program or thread
// holds the write lock, or the log is read-only. Nothing is stored, nobody is told of a
// change, the guide reads as stored, and the answer comes while the holder still holds the log.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include <functional>
#include <memory>

#include "common/testdatabase.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "core/logwritetransaction.h"
#include "data/activityprofile.h"
#include "data/bandmapguide.h"
#include "settings/logwritelock.h"

namespace {

using Guide = BandmapGuide;
using Profile = BandmapGuide::Profile;

Profile profile(const QString &id, const QString &title)
{
    return Profile{id, title, {BandmapGuide::Range{14.0, 14.07, QColor(0x4D8EF7), QStringLiteral("CW")}}};
}

QStringList titles(const QList<Profile> &profiles)
{
    QStringList result;
    for (const Profile &each : profiles)
        result << each.title;
    return result;
}

// A change of the guide as the windows make it.
using Change = std::function<bool(LogWriteTransaction::Outcome *)>;

Change changeNamed(const QString &name)
{
    if (name == QLatin1String("switch on"))
        return [](LogWriteTransaction::Outcome *outcome) { return Guide::setEnabled(true, outcome); };
    if (name == QLatin1String("switch off"))
        return [](LogWriteTransaction::Outcome *outcome) { return Guide::setEnabled(false, outcome); };
    if (name == QLatin1String("choose a guide"))
        return [](LogWriteTransaction::Outcome *outcome) { return Guide::setGuide(true, QStringLiteral("b"), outcome); };
    if (name == QLatin1String("choose Off"))
        return [](LogWriteTransaction::Outcome *outcome) { return Guide::setGuide(false, QString(), outcome); };
    if (name == QLatin1String("another current guide"))
        return [](LogWriteTransaction::Outcome *outcome) { return Guide::setCurrentProfileId(QStringLiteral("b"), outcome); };
    return [](LogWriteTransaction::Outcome *outcome) {
        return Guide::saveProfiles({profile(QStringLiteral("c"), QStringLiteral("Charlie"))}, outcome);
    };
}

} // namespace

class TestBandmapGuideStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void refusedChange_data();
    void refusedChange();
    void unchangedNeedsNoWrite_data();
    void unchangedNeedsNoWrite();
    void choiceNeverWaitsForTheHolder();
    void activityGuideRefused_data();
    void activityGuideRefused();

private:
    // The guide as the log file holds it, read on a connection of its own:
    // "on|off <current id> <titles>".
    QString storedGuide() const;
    // The guide as the program reads it, in the same form.
    static QString readGuide();
    void reopen(LogDatabase::OpenMode mode);
    // Two guides, "a" current, switched on or off.
    static void storeGuides(bool enabled);

    std::unique_ptr<TestDatabase> m_db;
};

void TestBandmapGuideStore::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("tuvo.*.debug=false"));
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestBandmapGuideStore::cleanupTestCase()
{
    m_db.reset();
    LogParam::clearCache();
}

void TestBandmapGuideStore::init()
{
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("DELETE FROM log_param WHERE name LIKE 'bandmap/guide/%'")));
    LogParam::clearCache();
}

void TestBandmapGuideStore::storeGuides(bool enabled)
{
    QVERIFY(Guide::saveProfiles({profile(QStringLiteral("a"), QStringLiteral("Alpha")),
                                 profile(QStringLiteral("b"), QStringLiteral("Bravo"))}));
    QVERIFY(Guide::setGuide(enabled, QStringLiteral("a")));
}

QString TestBandmapGuideStore::storedGuide() const
{
    const auto stored = [this](const char *name) {
        return TestDatabase::storedSetting(m_db->dbPath(), QStringLiteral("bandmap/guide/") + QLatin1String(name));
    };
    QStringList storedTitles;
    const QJsonArray list =
        QJsonDocument::fromJson(stored("profiles").toString().toUtf8()).object().value(QStringLiteral("profiles")).toArray();
    for (const QJsonValue &each : list)
        storedTitles << each.toObject().value(QStringLiteral("title")).toString();
    return QStringLiteral("%1 %2 %3")
        .arg(stored("enabled").toBool() ? QStringLiteral("on") : QStringLiteral("off"), stored("currentprofile").toString(),
             storedTitles.join(QLatin1Char(',')));
}

QString TestBandmapGuideStore::readGuide()
{
    return QStringLiteral("%1 %2 %3")
        .arg(Guide::isEnabled() ? QStringLiteral("on") : QStringLiteral("off"), Guide::currentProfileId(),
             titles(Guide::profiles()).join(QLatin1Char(',')));
}

void TestBandmapGuideStore::reopen(LogDatabase::OpenMode mode)
{
    m_db->close();
    QVERIFY(LogDatabase::instance()->openDatabase(mode));
    LogParam::clearCache();
}

void TestBandmapGuideStore::refusedChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("startEnabled");
    QTest::addColumn<QString>("after");     // the guide once the change is stored
    QTest::addColumn<QString>("refusal");

    struct Row
    {
        const char *change;
        bool startEnabled;
        const char *after;
    };
    const Row rows[] = {
        {"switch on", false, "on a Alpha,Bravo"},
        {"switch off", true, "off a Alpha,Bravo"},
        // From "Off" to a guide: the switch and the guide in one write.
        {"choose a guide", false, "on b Alpha,Bravo"},
        {"choose Off", true, "off a Alpha,Bravo"},
        {"another current guide", true, "on b Alpha,Bravo"},
        {"replace the guides", true, "on a Charlie"},
    };
    for (const Row &row : rows) {
        for (const char *refusal : {"other program", "other thread", "read-only log"})
            QTest::addRow("%s, %s", row.change, refusal) << row.change << row.startEnabled << row.after << refusal;
    }
}

// A change the log cannot take returns false with the cause at once, stores nothing, tells no
// listener, and the guide reads as stored; the lock holder still holds the log when the answer
// comes. Once the log can be written the same change is stored and heard of once.
void TestBandmapGuideStore::refusedChange()
{
    QFETCH(QString, change);
    QFETCH(bool, startEnabled);
    QFETCH(QString, after);
    QFETCH(QString, refusal);

    storeGuides(startEnabled);
    const QString before = startEnabled ? QStringLiteral("on a Alpha,Bravo") : QStringLiteral("off a Alpha,Bravo");
    QCOMPARE(storedGuide(), before);
    QCOMPARE(readGuide(), before);

    std::unique_ptr<LogWriteLock> lock;
    if (refusal == QLatin1String("read-only log")) {
        reopen(LogDatabase::OpenMode::ReadOnly);
    } else {
        lock = std::make_unique<LogWriteLock>(refusal == QLatin1String("other program") ? LogWriteLock::Holder::OtherProgram
                                                                                        : LogWriteLock::Holder::OtherThread,
                                              m_db->dbPath());
        QVERIFY2(lock->hold(), qPrintable(lock->errorText()));
    }
    QSignalSpy changed(Guide::instance(), &BandmapGuide::changed);

    LogWriteTransaction::Outcome outcome;
    QVERIFY(!changeNamed(change)(&outcome));

    if (lock)
        QVERIFY(LogWriteLock::isHeld(m_db->dbPath()));
    QVERIFY(!outcome.stored);
    QCOMPARE(outcome.busy, bool(lock));
    QVERIFY(!outcome.reason().isEmpty());
    QCOMPARE(changed.size(), 0);
    QCOMPARE(readGuide(), before);
    QCOMPARE(storedGuide(), before);

    if (lock)
        lock->release();
    else
        reopen(LogDatabase::OpenMode::ReadWrite);

    QVERIFY(changeNamed(change)(&outcome));
    QVERIFY(outcome.stored);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(storedGuide(), after);
    QCOMPARE(readGuide(), after);
}

void TestBandmapGuideStore::unchangedNeedsNoWrite_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("what");

    for (const bool enabled : {false, true}) {
        const char *state = enabled ? "on" : "off";
        QTest::addRow("switch stays %s", state) << enabled << "switch";
        QTest::addRow("current guide again, %s", state) << enabled << "current";
        QTest::addRow("same choice, %s", state) << enabled << "choice";
        QTest::addRow("switch only, %s", state) << enabled << "choice without guide";
    }
}

// What the log already holds needs no write: under the lock the answer is true and nobody is
// told of a change.
void TestBandmapGuideStore::unchangedNeedsNoWrite()
{
    QFETCH(bool, enabled);
    QFETCH(QString, what);

    storeGuides(enabled);
    LogWriteLock lock(LogWriteLock::Holder::OtherProgram, m_db->dbPath());
    QVERIFY2(lock.hold(), qPrintable(lock.errorText()));
    QSignalSpy changed(Guide::instance(), &BandmapGuide::changed);

    LogWriteTransaction::Outcome outcome;
    bool stored = false;
    if (what == QLatin1String("switch"))
        stored = Guide::setEnabled(enabled, &outcome);
    else if (what == QLatin1String("current"))
        stored = Guide::setCurrentProfileId(QStringLiteral("a"), &outcome);
    else if (what == QLatin1String("choice"))
        stored = Guide::setGuide(enabled, QStringLiteral("a"), &outcome);
    else
        stored = Guide::setGuide(enabled, QString(), &outcome);

    QVERIFY(stored);
    QVERIFY(outcome.stored);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(readGuide(), QStringLiteral("%1 a Alpha,Bravo").arg(enabled ? "on" : "off"));
}

// Choosing a guide writes two values; the choice is refused while the holder still holds the
// log, even when the connection would wait far longer than the holder keeps it. (The holder
// gives up by itself after two minutes: only a choice that waited for it would see that, and be
// stored after it.)
void TestBandmapGuideStore::choiceNeverWaitsForTheHolder()
{
    storeGuides(false);
    QSqlQuery pragma;
    QVERIFY(pragma.exec(QStringLiteral("PRAGMA busy_timeout = 600000")));
    LogWriteLock lock(LogWriteLock::Holder::OtherThread, m_db->dbPath());
    QVERIFY2(lock.hold(), qPrintable(lock.errorText()));
    QSignalSpy changed(Guide::instance(), &BandmapGuide::changed);

    const bool stored = Guide::setGuide(true, QStringLiteral("b"));
    lock.note(QStringLiteral("choice answered"));
    lock.release();

    QCOMPARE(lock.events(), QStringList({QStringLiteral("choice answered"), QStringLiteral("holder let go")}));
    QVERIFY(!stored);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(storedGuide(), QStringLiteral("off a Alpha,Bravo"));
    QVERIFY(pragma.exec(QStringLiteral("PRAGMA busy_timeout = 5000")));
}

// An activity applied again while the log cannot take it: under another program's lock the whole
// switch is refused at once, its guide with it, and nothing is announced; in a read-only log the
// profiles switch for the run but the guide stays as stored and that is said before the switch is
// announced. Once the log can be written the guide is stored with the rest of the activity.
void TestBandmapGuideStore::activityGuideRefused_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::newRow("other program") << "other program";
    QTest::newRow("read-only log") << "read-only log";
}

void TestBandmapGuideStore::activityGuideRefused()
{
    QFETCH(QString, refusal);

    storeGuides(true);
    ActivityProfilesManager manager;
    const auto activity = [](const char *guideId) {
        return ActivityProfile(QStringLiteral("Contest"),
                               QJsonDocument::fromJson(QByteArray(R"({"profiles": [{"profileType": 5, "name": ")")
                                                       + guideId + QByteArray(R"("}]})")));
    };
    // Current with the guide that is current already: nothing to store.
    manager.addProfile(QStringLiteral("Contest"), activity("a"));
    QVERIFY(manager.setCurProfile1(QStringLiteral("Contest")));
    QCOMPARE(storedGuide(), QStringLiteral("on a Alpha,Bravo"));

    QStringList heard;
    connect(&manager, &ActivityProfilesManager::bandmapGuideNotStored, this,
            [&heard](const QString &reason) { heard << QStringLiteral("guide not stored: ") + reason; });
    connect(&manager, &ActivityProfilesManager::changeFinished, this,
            [&heard](const QString &name) { heard << QStringLiteral("switched to ") + name; });
    QSignalSpy changed(Guide::instance(), &BandmapGuide::changed);

    manager.addProfile(QStringLiteral("Contest"), activity("b"));
    LogWriteTransaction::Outcome outcome;
    if (refusal == QLatin1String("other program")) {
        LogWriteLock lock(LogWriteLock::Holder::OtherProgram, m_db->dbPath());
        QVERIFY2(lock.hold(), qPrintable(lock.errorText()));
        QVERIFY(!manager.setAllProfiles(&outcome));
        lock.note(QStringLiteral("switch answered"));
        lock.release();
        QCOMPARE(lock.events(), QStringList({QStringLiteral("switch answered"), QStringLiteral("holder let go")}));
        QCOMPARE(outcome.reason(), QStringLiteral("another program holds the log for writing"));
        QCOMPARE(heard, QStringList());
    } else {
        reopen(LogDatabase::OpenMode::ReadOnly);
        QVERIFY(manager.setAllProfiles(&outcome));
        QCOMPARE(heard, QStringList({QStringLiteral("guide not stored: the log file is read-only"),
                                     QStringLiteral("switched to Contest")}));
        reopen(LogDatabase::OpenMode::ReadWrite);
    }
    QCOMPARE(changed.size(), 0);
    QCOMPARE(storedGuide(), QStringLiteral("on a Alpha,Bravo"));
    QCOMPARE(readGuide(), QStringLiteral("on a Alpha,Bravo"));

    heard.clear();
    QVERIFY(manager.setAllProfiles());
    QCOMPARE(heard, QStringList({QStringLiteral("switched to Contest")}));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(storedGuide(), QStringLiteral("on b Alpha,Bravo"));
}

QTEST_GUILESS_MAIN(TestBandmapGuideStore)
#include "tst_bandmapguidestore.moc"
