// The logbook panel's callbook update of selected contacts over a migrated database: batch
// limits, the rules for each field, answers from the cache and later ones, callsigns not found
// or mismatched, login failures and errors, a contact the log refuses, cancel, and contacts found
// by id when the rows move.
// The callbook is HamQTH, played by a local server; its password lives in a real Secret Service.

#include <memory>

#include <QAction>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include "common/callbookfixture.h"
#include "common/dialoganswerer.h"
#include "common/testdatabase.h"
#include "common/unwritablelog.h"
#include "service/callbookmanager.h"
#include "core/logparam.h"
#include "service/hamqth/hamqthbase.h"
#include "service/qrzcom/qrzbase.h"
#include "models/logbookmodel.h"
#include "models/modeltesthelpers.h"
#include "ui/component/qtableqsoview.h"
#include "ui/logbookwidget.h"

namespace {

using LM = LogbookModel;
using ModelTest::exec;
using Ids = QList<qlonglong>;
using Reply = HttpFixtureServer::Reply;
// Enum value naming the callbook service in fixture calls and data rows; the QRZ.com value is
// taken locally where a test needs it.
constexpr auto HamQTH = CallbookFixture::HamQTH;
// Saved to the credential store once in initTestCase and set as the fixture account in each init,
// so logins succeed unless a test makes the fixture accept a different password, as the "login
// failed" row does.
const QString password = QStringLiteral("batch-pass");

// count contacts, id 1 the oldest; callsigns OK<id>A; nothing a callbook gives is stored.
bool generate(int count)
{
    // Deletes every contact first and runs the insert only if that succeeded, because &&
    // short-circuits. The recursive CTE yields i = 1..count, and each start_time is 2020-01-01
    // plus i minutes: id 1 is 00:01 and id 300 is 05:00. Columns not listed stay unset, which the
    // neighbour checks in fieldRules rely on.
    return exec(QStringLiteral("DELETE FROM contacts"))
           && exec(QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                  "INSERT INTO contacts (id, start_time, callsign, band, mode, dxcc) "
                  "SELECT i, strftime('%Y-%m-%dT%H:%M:%S.000Z', '2020-01-01', '+' || i || ' minutes'),"
                  " 'OK' || i || 'A', '20m', 'CW', 503 FROM n")
                                  .arg(count));
}

// Mirrors the pattern 'OK' || i || 'A' in generate, so id 12 gives "OK12A". Cache keys and fixture
// stations built with it belong to that contact.
QString callOf(qlonglong id)
{
    return QStringLiteral("OK%1A").arg(id);
}

// Returns one raw column value of one contact, so nullness survives for comparison.
QVariant stored(qlonglong id, const QString &column)
{
    QSqlQuery query;
    // The column name is spliced into the text because a placeholder cannot stand for an
    // identifier; only the id is bound.
    query.prepare(QStringLiteral("SELECT %1 FROM contacts WHERE id = :id").arg(column));
    query.bindValue(QStringLiteral(":id"), id);
    // A failed query or an absent row gives the non-null text "missing", which matches no expected
    // value and makes isNull() false.
    if (!query.exec() || !query.next())
        return QStringLiteral("missing");
    return query.value(0);
}

// Returns the ids matching a raw SQL condition in ascending order. No match gives an empty list,
// which compares equal to Ids{}.
Ids idsWhere(const QString &condition)
{
    Ids ids;
    // ORDER BY id keeps the result comparable with ascending lists such as the sorted expectation
    // in rowsMoveDuringBatch.
    QSqlQuery query(QStringLiteral("SELECT id FROM contacts WHERE %1 ORDER BY id").arg(condition));
    while (query.next())
        ids << query.value(0).toLongLong();
    return ids;
}

// Builds a response as the callbook manager caches it, from "key=value" strings whose keys are the
// response's member names.
CallbookResponseData answerFor(const QString &call, const QStringList &fields)
{
    CallbookResponseData data;
    data.call = call;
    // Maps each key to a pointer-to-member, so one loop can fill any of the listed QString
    // members.
    const QMap<QString, QString CallbookResponseData::*> members{
        {"nick", &CallbookResponseData::nick},         {"qth", &CallbookResponseData::qth},
        {"gridsquare", &CallbookResponseData::gridsquare}, {"qsl_via", &CallbookResponseData::qsl_via},
        {"cqz", &CallbookResponseData::cqz},           {"ituz", &CallbookResponseData::ituz},
        {"dok", &CallbookResponseData::dok},           {"iota", &CallbookResponseData::iota},
        {"email", &CallbookResponseData::email},       {"name_fmt", &CallbookResponseData::name_fmt},
        {"fname", &CallbookResponseData::fname},       {"lname", &CallbookResponseData::lname},
        {"us_state", &CallbookResponseData::us_state}, {"county", &CallbookResponseData::county},
        {"url", &CallbookResponseData::url}};
    for (const QString &field : fields) {
        const int equals = field.indexOf(u'=');
        data.*members.value(field.left(equals)) = field.mid(equals + 1);
    }
    return data;
}

// The same answer as the service's record.
CallbookFixture::Elements recordFor(const QString &call, const QStringList &fields)
{
    // Only email, qth and name_fmt are translated; name_fmt becomes the service element adr_name.
    const QMap<QString, QString> elements{{"email", "email"}, {"qth", "qth"}, {"name_fmt", "adr_name"}};
    // The callsign element comes first. For id 6 with {"qth=Right"} the record is
    // {{"callsign","OK6A"},{"qth","Right"}}.
    CallbookFixture::Elements record{{QStringLiteral("callsign"), call}};
    for (const QString &field : fields) {
        const int equals = field.indexOf(u'=');
        record.append({elements.value(field.left(equals)), field.mid(equals + 1)});
    }
    return record;
}

} // namespace

// The panel is rebuilt by makePanel in each test over the 300 contacts regenerated in init. The
// helpers find its widgets by object name, so they always reach the panel currently held.
class TestCallbookBatch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void batchLimit_data();
    void batchLimit();
    void emptySelectionFinishesAtOnce();
    void fieldRules_data();
    void fieldRules();
    void cachedAnswersFinishInsideFirstQuery();
    void notFoundAndMismatchLeaveRows();
    void failureEndsBatch_data();
    void failureEndsBatch();
    void refusedStoreEndsBatch_data();
    void refusedStoreEndsBatch();
    void cancelAborts();
    void rowsMoveDuringBatch();
    void panelClosedDuringBatch();
    void answerValuesChecked_data();
    void answerValuesChecked();
    void referencesDecodedBeforeUpperCase_data();
    void referencesDecodedBeforeUpperCase();
    void noCallbookSaysWhereToSetOneUp_data();
    void noCallbookSaysWhereToSetOneUp();

private:
    void makePanel();
    // Looked up on every call rather than kept, so it follows whichever panel m_panel holds.
    QTableQSOView *table() const { return m_panel->findChild<QTableQSOView *>(QStringLiteral("contactTable")); }
    // Cast from the table's model; the tests use it to fetch rows and read ids and cells.
    LogbookModel *model() const { return qobject_cast<LogbookModel *>(table()->model()); }
    QProgressDialog *progress() const
    {
        return m_panel->findChild<QProgressDialog *>(QStringLiteral("callbookProgressDialog"));
    }
    // Selects the contacts, loading rows until each is loaded.
    void selectIds(const Ids &ids);
    // Triggers the same action the panel's menu uses. cachedAnswersFinishInsideFirstQuery checks
    // the database right after this returns, before any event is processed.
    void runBatch() { m_panel->findChild<QAction *>(QStringLiteral("actionCallbookLookup"))->trigger(); }
    bool batchOver() const;
    // Message boxes shown, of that title or (empty) all.
    int boxes(const QString &title = QString()) const;

    // Created once in initTestCase and kept for the whole run; the other three members are rebuilt
    // per test and dropped in cleanup.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<LogbookWidget> m_panel;
    std::unique_ptr<DialogAnswerer> m_answerer;
    std::unique_ptr<CallbookFixture> m_fixture;
};

void TestCallbookBatch::initTestCase()
{
    // The credential store names its entries after the application.
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    // Must be valid before any callbook setting or password is written, since those go to the
    // log's parameters and the credential store.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // A single primary callbook with no secondary means every lookup goes to the one fixture
    // service, so request counts stay exact.
    QVERIFY(LogParam::setPrimaryCallbook(QStringLiteral("hamqth")));
    QVERIFY(LogParam::setSecondaryCallbook(QStringLiteral("none")));
    // The password is saved once for user "op"; noCallbookSaysWhereToSetOneUp relies on "nopass"
    // having no entry.
    QVERIFY(HamQTHBase::saveUsernamePassword(QStringLiteral("op"), password));
}

void TestCallbookBatch::init()
{
    // Stores an empty main-table state before any panel of this test is built.
    QVERIFY(LogParam::setLogbookMainTableState(QByteArray()));
    // A fresh fixture per test starts with no stations, no scripted replies and no recorded
    // requests, so counts start at zero.
    m_fixture = std::make_unique<CallbookFixture>();
    QVERIFY(m_fixture->start());
    m_fixture->setAccount(HamQTH, QStringLiteral("op"), password);
    // 300 contacts exceed what the table loads at first, so selecting high ids needs fetchMore,
    // and batchLimit can select up to 250.
    QVERIFY(generate(300));
    m_answerer = std::make_unique<DialogAnswerer>();
    // Every message box is answered Ok and recorded, which lets boxes() count them by title.
    m_answerer->setMessageBoxButton(QMessageBox::Ok);
    m_answerer->setDialogHandler([](QDialog *dialog) {
        // The progress dialog is left open so tests can read its label and maximum, click Cancel,
        // and use its disappearance as the end of the batch.
        if (!qobject_cast<QProgressDialog *>(dialog))
            dialog->accept();
    });
}

void TestCallbookBatch::cleanup()
{
    // The panel goes first so its batch and dialogs end before the answerer and fixture they talk
    // to are destroyed.
    m_panel.reset();
    m_answerer.reset();
    m_fixture.reset();
    // The cache is static; without clearing it, answers cached by one test would answer lookups in
    // the next.
    CallbookManager::clearCache();
    // Restores what answerValuesChecked, referencesDecodedBeforeUpperCase and
    // noCallbookSaysWhereToSetOneUp change, so later tests start with HamQTH and user "op".
    QVERIFY(LogParam::setPrimaryCallbook(QStringLiteral("hamqth")));
    QVERIFY(LogParam::setHamQTHUsername(QStringLiteral("op")));
}

// The panel's callbook manager starts with an empty cache: answers go into it afterwards.
void TestCallbookBatch::makePanel()
{
    m_panel = std::make_unique<LogbookWidget>();
    // A fixed size and a wait for exposure give a shown, laid-out table before rows are selected.
    m_panel->resize(1000, 500);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
}

void TestCallbookBatch::selectIds(const Ids &ids)
{
    QItemSelectionModel *selection = table()->selectionModel();
    // The selection is cleared once, so only the given ids end up selected, in the given order.
    selection->clearSelection();
    for (qlonglong id : ids) {
        int row = 0;
        for (;; ++row) {
            // Loads more rows only when the scan passes the loaded count. Every id restarts at row
            // 0, so the scan grows with the row's position.
            while (row >= model()->rowCount() && model()->canFetchMore())
                model()->fetchMore();
            // Fails when all rows are loaded and the id is still not found.
            QVERIFY(row < model()->rowCount());
            if (model()->index(row, LM::COLUMN_ID).data(Qt::EditRole).toLongLong() == id)
                break;
        }
        // Select with Rows adds the whole row to the earlier ones rather than replacing them.
        selection->select(model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

bool TestCallbookBatch::batchOver() const
{
    // True both after a batch ends and when none started, as with an empty selection or a refused
    // start.
    return !progress();
}

int TestCallbookBatch::boxes(const QString &title) const
{
    int count = 0;
    for (const auto &answered : m_answerer->answered())
        count += answered.className == QLatin1String("QMessageBox") && (title.isEmpty() || answered.title == title);
    return count;
}

void TestCallbookBatch::batchLimit_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("runs");

    // Rows around the limit: 100 still runs and 101 is refused with one warning, as is 250.
    QTest::newRow("1") << 1 << true;
    QTest::newRow("99") << 99 << true;
    QTest::newRow("100") << 100 << true;
    QTest::newRow("101") << 101 << false;
    QTest::newRow("250") << 250 << false;
}

void TestCallbookBatch::batchLimit()
{
    QFETCH(int, selected);
    QFETCH(bool, runs);

    makePanel();
    Ids ids;
    for (qlonglong id = 1; id <= selected; ++id) {
        ids << id;
        // Every contact is answered from the cache, so a run stores its e-mail without any network
        // request.
        CallbookManager::cacheResult(callOf(id), answerFor(callOf(id), {"email=op@example.org"}));
    }
    selectIds(ids);
    runBatch();
    // The selection is cleared by the action whether the batch runs or is refused.
    QVERIFY(!table()->selectionModel()->hasSelection());
    QTRY_VERIFY(batchOver());
    // A refused batch stores nothing, not even for the first 100 contacts.
    QCOMPARE(idsWhere(QStringLiteral("email IS NOT NULL")), runs ? ids : Ids{});
    QCOMPARE(boxes(QStringLiteral("Tuvo Warning")), runs ? 0 : 1);
    if (!runs)
        QCOMPARE(m_answerer->answered().constLast().text, QStringLiteral("Each batch supports up to 100 QSOs."));
    // Every answer came from the cache.
    QCOMPARE(m_fixture->server().requests().size(), 0);
}

void TestCallbookBatch::emptySelectionFinishesAtOnce()
{
    makePanel();
    runBatch();
    // Right after the trigger the progress dialog is either absent or hidden.
    QVERIFY(!progress() || !progress()->isVisible());
    QTRY_VERIFY(batchOver());
    QCOMPARE(boxes(), 0);
}

void TestCallbookBatch::fieldRules_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("before");
    QTest::addColumn<QStringList>("answer");
    QTest::addColumn<QVariant>("after");

    // A default QVariant is null; bound as before, it writes SQL NULL.
    const QVariant null;
    // Grid rules: a longer answer that starts with the stored square replaces it (JN89 to JN89AB),
    // a shorter one or one elsewhere keeps the stored value, and an empty column is filled.
    QTest::newRow("grid longer") << "gridsquare" << QVariant("JN89") << QStringList{"gridsquare=JN89AB"} << QVariant("JN89AB");
    QTest::newRow("grid shorter") << "gridsquare" << QVariant("JN89AB") << QStringList{"gridsquare=JN89"} << QVariant("JN89AB");
    QTest::newRow("grid elsewhere") << "gridsquare" << QVariant("JN89") << QStringList{"gridsquare=JO60AB"} << QVariant("JN89");
    QTest::newRow("grid empty") << "gridsquare" << null << QStringList{"gridsquare=JO60"} << QVariant("JO60");
    QTest::newRow("grid not answered") << "gridsquare" << QVariant("JN89") << QStringList{} << QVariant("JN89");
    // Zones differ from the grid rule: an answered zone replaces a different stored zone, and only
    // an unanswered one leaves it.
    QTest::newRow("ITU zone differs") << "ituz" << QVariant(28) << QStringList{"ituz=29"} << QVariant(29);
    QTest::newRow("ITU zone not answered") << "ituz" << QVariant(28) << QStringList{} << QVariant(28);
    QTest::newRow("ITU zone empty") << "ituz" << null << QStringList{"ituz=28"} << QVariant(28);
    QTest::newRow("CQ zone differs") << "cqz" << QVariant(15) << QStringList{"cqz=14"} << QVariant(14);
    // Name rules: "AB" is a prefix of "AB CD" and is extended, while "XY" is not and is kept. A
    // first name alone gives "AB " with a trailing space, and a last name alone gives " CD".
    QTest::newRow("name extended") << "name_intl" << QVariant("AB") << QStringList{"name_fmt=AB CD"} << QVariant("AB CD");
    QTest::newRow("name other") << "name_intl" << QVariant("XY") << QStringList{"name_fmt=AB CD"} << QVariant("XY");
    QTest::newRow("name first only") << "name_intl" << null << QStringList{"fname=AB"} << QVariant("AB ");
    QTest::newRow("name last only") << "name_intl" << null << QStringList{"lname=CD"} << QVariant(" CD");
    QTest::newRow("name from both") << "name_intl" << QVariant("CD") << QStringList{"fname=AB", "lname=CD"}
                                    << QVariant("AB CD");
    // A nickname fills an empty name, and "Bob" is replaced by "Bobby", which it begins.
    QTest::newRow("name nick") << "name_intl" << null << QStringList{"nick=Bobby"} << QVariant("Bobby");
    QTest::newRow("name nick holds stored") << "name_intl" << QVariant("Bob") << QStringList{"nick=Bobby"}
                                            << QVariant("Bobby");
    // The prefix check is case-sensitive: "ab" is not extended to "AB CD".
    QTest::newRow("name case differs") << "name_intl" << QVariant("ab") << QStringList{"name_fmt=AB CD"} << QVariant("ab");
    // E-mail, QTH and state are only filled when empty and are never overwritten.
    QTest::newRow("e-mail kept") << "email" << QVariant("me@example.org") << QStringList{"email=cb@example.org"}
                                 << QVariant("me@example.org");
    QTest::newRow("e-mail filled") << "email" << null << QStringList{"email=cb@example.org"} << QVariant("cb@example.org");
    QTest::newRow("QTH filled") << "qth_intl" << null << QStringList{"qth=Brno"} << QVariant("Brno");
    QTest::newRow("QTH kept") << "qth_intl" << QVariant("Praha") << QStringList{"qth=Brno"} << QVariant("Praha");
    QTest::newRow("DOK filled") << "darc_dok" << null << QStringList{"dok=B01"} << QVariant("B01");
    QTest::newRow("IOTA filled") << "iota" << null << QStringList{"iota=EU-001"} << QVariant("EU-001");
    QTest::newRow("county filled") << "cnty" << null << QStringList{"county=Essex"} << QVariant("Essex");
    QTest::newRow("QSL via filled") << "qsl_via" << null << QStringList{"qsl_via=DL1ABC"} << QVariant("DL1ABC");
    QTest::newRow("web filled") << "web" << null << QStringList{"url=https://example.org"} << QVariant("https://example.org");
    QTest::newRow("state filled") << "state" << null << QStringList{"us_state=MA"} << QVariant("MA");
    QTest::newRow("state kept") << "state" << QVariant("CT") << QStringList{"us_state=MA"} << QVariant("CT");
}

void TestCallbookBatch::fieldRules()
{
    QFETCH(QString, column);
    QFETCH(QVariant, before);
    QFETCH(QStringList, answer);
    QFETCH(QVariant, after);

    QSqlQuery set;
    // Contact 7 is changed before the panel exists, so the panel loads the value the row starts
    // with.
    set.prepare(QStringLiteral("UPDATE contacts SET %1 = :value WHERE id = 7").arg(column));
    set.bindValue(QStringLiteral(":value"), before);
    QVERIFY(set.exec());

    makePanel();
    CallbookManager::cacheResult(callOf(7), answerFor(callOf(7), answer));
    int updated = 0;
    // One contact can be announced at most once. Zero is allowed, as when nothing is answered.
    connect(m_panel.get(), &LogbookWidget::contactUpdated, this, [&updated] { ++updated; });
    selectIds({7});
    runBatch();
    QTRY_VERIFY(batchOver());
    // Text and nullness are compared separately because a null value and an empty string have the
    // same toString().
    QCOMPARE(stored(7, column).toString(), after.toString());
    QCOMPARE(stored(7, column).isNull(), after.isNull());
    QVERIFY(updated <= 1);
    // The neighbours are untouched.
    QCOMPARE(stored(6, column).isNull(), true);
    QCOMPARE(stored(8, column).isNull(), true);
}

void TestCallbookBatch::cachedAnswersFinishInsideFirstQuery()
{
    makePanel();
    // All three answers are cached, so the batch needs no network request.
    for (qlonglong id : {3, 5, 9})
        CallbookManager::cacheResult(callOf(id), answerFor(callOf(id), {"qth=Brno", "name_fmt=Jan"}));
    Ids updated;
    connect(m_panel.get(), &LogbookWidget::contactUpdated, this,
            [&updated](QSqlRecord &record) { updated << record.value(QStringLiteral("id")).toLongLong(); });
    selectIds({9, 3, 5});
    runBatch();
    // Everything happened inside the call.
    QCOMPARE(idsWhere(QStringLiteral("qth_intl = 'Brno' AND name_intl = 'Jan'")), (Ids{3, 5, 9}));
    // Announcements follow the selection order 9, 3, 5, while the database check above lists ids
    // ascending.
    QCOMPARE(updated, (Ids{9, 3, 5}));
    QTRY_VERIFY(batchOver());
    QCOMPARE(boxes(), 0);
}

void TestCallbookBatch::notFoundAndMismatchLeaveRows()
{
    // 4: the cache answers for another callsign; 5: unknown; 6: found later.
    makePanel();
    // The cached answer is keyed by "OK4A" but carries "OK4AB", so it counts as a mismatch.
    // Contact 5 is neither cached nor a fixture station, so it is not found; neither case shows a
    // box.
    CallbookManager::cacheResult(callOf(4), answerFor(QStringLiteral("OK4AB"), {"qth=Wrong"}));
    m_fixture->addStation(HamQTH, callOf(6), recordFor(callOf(6), {"qth=Right"}));
    selectIds({4, 5, 6});
    runBatch();
    // A progress dialog exists right after the trigger because contacts 5 and 6 wait on the
    // service.
    QVERIFY(progress());
    QTRY_VERIFY(batchOver());
    QCOMPARE(idsWhere(QStringLiteral("qth_intl IS NOT NULL")), (Ids{6}));
    QCOMPARE(stored(6, QStringLiteral("qth_intl")).toString(), QStringLiteral("Right"));
    QCOMPARE(boxes(), 0);
    // A login, then one lookup each for 5 and 6.
    QCOMPARE(m_fixture->requests(HamQTH).size(), 3);
}

void TestCallbookBatch::failureEndsBatch_data()
{
    QTest::addColumn<QString>("accepted");   // the password the service accepts
    QTest::addColumn<QByteArray>("loginAnswer");   // empty: as the service answers
    QTest::addColumn<QStringList>("messages");

    // A refused login is told twice: as such, and as the service's error.
    QTest::newRow("login failed") << "another" << QByteArray()
                                  << QStringList{"HamQTH Callbook login failed",
                                                 "Callbook error: HamQTH - Wrong user name or password"};
    // The login gets a scripted error document instead of a session, so the lookup of contact 11
    // fails.
    QTest::newRow("error") << password
                           << QByteArray("<HamQTH><session><error>Service unavailable</error></session></HamQTH>")
                           << QStringList{"Callbook error: HamQTH - Service unavailable"};
    // The service's words are shown as they are: no link, no bold text, no picture.
    QTest::newRow("error in markup")
        << password
        << QByteArray("<HamQTH><session><error><![CDATA[<b>Down</b> <a href='https://example.org'>see</a> "
                      "<img src='file:///etc/hostname'>]]></error></session></HamQTH>")
        << QStringList{"Callbook error: HamQTH - <b>Down</b> <a href='https://example.org'>see</a> "
                       "<img src='file:///etc/hostname'>"};
}

void TestCallbookBatch::failureEndsBatch()
{
    QFETCH(QString, accepted);
    QFETCH(QByteArray, loginAnswer);
    QFETCH(QStringList, messages);

    // With "another", the fixture refuses the stored password; with the real one, only the
    // scripted reply makes the login fail.
    m_fixture->setAccount(HamQTH, QStringLiteral("op"), accepted);
    if (!loginAnswer.isEmpty())
        m_fixture->script(HamQTH, {Reply{200, loginAnswer, false, {}}});
    // The first contact comes from the cache; the second meets the failure; the third is never asked.
    makePanel();
    CallbookManager::cacheResult(callOf(10), answerFor(callOf(10), {"qth=Brno"}));
    CallbookManager::cacheResult(callOf(12), answerFor(callOf(12), {"qth=Brno"}));
    selectIds({10, 11, 12});
    runBatch();
    // Waits for one or two error boxes, as the row lists, since the failure arrives through the
    // event loop.
    QTRY_COMPARE(boxes(QStringLiteral("Tuvo Error")), messages.size());
    QTRY_VERIFY(batchOver());
    QStringList texts;
    for (const auto &answered : m_answerer->answered()) {
        if (answered.className == QLatin1String("QMessageBox"))
            texts << answered.text;
    }
    QCOMPARE(texts, messages);
    // The last box holds the service's text.
    QCOMPARE(m_answerer->answered().constLast().textFormat, Qt::PlainText);
    // Only 10, answered before the failure, is stored; 12 is cached but never applied, and the
    // single request is the login.
    QCOMPARE(idsWhere(QStringLiteral("qth_intl IS NOT NULL")), (Ids{10}));
    QCOMPARE(m_fixture->requests(HamQTH).size(), 1);
}

void TestCallbookBatch::refusedStoreEndsBatch_data()
{
    QTest::addColumn<QString>("cause");   // "lock": another connection holds the log; "row": the log refuses OK11A
    QTest::addColumn<Ids>("updated");
    QTest::addColumn<QString>("told");    // the box names the contact and the cause

    QTest::newRow("held by another") << "lock" << Ids{}
                                     << "callbook data of OK10A and of the contacts after it was not stored: "
                                        "another program holds the log for writing";
    QTest::newRow("one contact refused") << "row" << Ids{10}
                                         << "callbook data of OK11A and of the contacts after it was not stored: "
                                            "kept by the operator";
}

// The log refuses a contact's callbook data: at once, without waiting for another writer. The
// batch ends there with one box that says why; the contacts before it keep their update and are
// announced, the rest are left as they are, and the table shows what the log holds.
void TestCallbookBatch::refusedStoreEndsBatch()
{
    QFETCH(QString, cause);
    QFETCH(Ids, updated);
    QFETCH(QString, told);

    makePanel();
    for (qlonglong id : {10, 11, 12})
        CallbookManager::cacheResult(callOf(id), answerFor(callOf(id), {"qth=Brno"}));
    Ids announced;
    connect(m_panel.get(), &LogbookWidget::contactUpdated, this,
            [&announced](QSqlRecord &record) { announced << record.value(QStringLiteral("id")).toLongLong(); });
    // The lock is taken only for "lock"; for "row", a temporary trigger aborts any update of
    // contact 11 with its own message.
    UnwritableLog lock(*m_db, UnwritableLog::Way::Lock);
    if (cause == QLatin1String("lock"))
        QVERIFY(lock.begin());
    else
        QVERIFY(exec(QStringLiteral("CREATE TEMP TRIGGER keep_contact BEFORE UPDATE ON main.contacts WHEN old.id = 11 "
                                    "BEGIN SELECT RAISE(ABORT, 'kept by the operator'); END")));
    // The guard drops the temporary trigger on every exit, even after a failed check, so later
    // tests on the same connection can update contact 11. IF EXISTS makes it harmless in the lock
    // case.
    const auto dropTrigger = qScopeGuard([] { exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.keep_contact")); });

    selectIds({10, 11, 12});
    runBatch();
    QTRY_VERIFY(batchOver());
    QTRY_COMPARE(boxes(QStringLiteral("Tuvo Warning")), 1);
    QVERIFY2(m_answerer->answered().constLast().text.contains(told), qPrintable(m_answerer->answered().constLast().text));
    // Released before the database and table checks read the log.
    lock.end();
    QCOMPARE(idsWhere(QStringLiteral("qth_intl IS NOT NULL")), updated);
    QCOMPARE(announced, updated);
    // Reselecting each contact compares the QTH cell the table shows with the stored value, so no
    // row shows data the log refused.
    for (qlonglong id : {10, 11, 12}) {
        selectIds({id});
        const QModelIndex selected = table()->selectionModel()->selectedRows(LM::COLUMN_QTH_INTL).constFirst();
        QCOMPARE(selected.data().toString(), stored(id, QStringLiteral("qth_intl")).toString());
    }
    QCOMPARE(boxes(), 1);
}

void TestCallbookBatch::cancelAborts()
{
    // The login never gets an answer.
    m_fixture->script(HamQTH, {Reply{200, QByteArray(), false, {}, true}});
    m_fixture->addStation(HamQTH, callOf(20), recordFor(callOf(20), {"qth=Brno"}));
    m_fixture->addStation(HamQTH, callOf(21), recordFor(callOf(21), {"qth=Brno"}));
    makePanel();
    selectIds({20, 21});
    runBatch();
    QProgressDialog *dialog = progress();
    QVERIFY(dialog);
    QCOMPARE(dialog->labelText(), QStringLiteral("QSOs Update Progress"));
    // The maximum equals the number of selected contacts, here 2.
    QCOMPARE(dialog->maximum(), 2);
    QVERIFY(dialog->isModal() || dialog->windowModality() == Qt::WindowModal);
    auto *cancel = dialog->findChild<QPushButton *>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    // Waits until the login reaches the server, so Cancel interrupts an open request.
    QTRY_COMPARE(m_fixture->requests(HamQTH).size(), 1);
    cancel->click();
    QTRY_VERIFY(batchOver());
    QVERIFY(m_fixture->server().roundTripAfterStoreRead());
    QCOMPARE(idsWhere(QStringLiteral("qth_intl IS NOT NULL")), Ids{});
    QCOMPARE(boxes(), 0);
    // The cancelled lookup is not sent after all, and asking again sends it anew.
    QCOMPARE(m_fixture->requests(HamQTH).size(), 1);
    // A fresh batch for contact 20 completes and stores its QTH, so cancelling leaves nothing that
    // blocks later lookups.
    selectIds({20});
    runBatch();
    QTRY_VERIFY(batchOver());
    QCOMPARE(idsWhere(QStringLiteral("qth_intl IS NOT NULL")), Ids{20});
}

void TestCallbookBatch::rowsMoveDuringBatch()
{
    // Selected contacts in rows past the 256 that stay loaded after each answer; a contact saved
    // mid-batch moves every row down by one.
    const Ids chosen{295, 200, 44, 10, 3};
    // Stations for 1 to 301 include the contact inserted mid-batch, so a row shifted into a chosen
    // row's place would find an answer and show up below.
    for (qlonglong id = 1; id <= 301; ++id)
        m_fixture->addStation(HamQTH, callOf(id), recordFor(callOf(id), {"email=op@example.org", "qth=Brno"}));
    makePanel();
    selectIds(chosen);
    runBatch();
    QVERIFY(exec(QStringLiteral("INSERT INTO contacts (id, start_time, callsign, band, mode) "
                                "VALUES (301, '2021-01-01T00:00:00.000Z', 'OK301A', '20m', 'CW')")));
    // Reloads the table while the batch waits on the service, which shifts every loaded row down
    // by one.
    m_panel->updateTable();
    // A longer timeout covers the login and five network lookups.
    QTRY_VERIFY_WITH_TIMEOUT(batchOver(), 15000);
    Ids expected = chosen;
    std::sort(expected.begin(), expected.end());
    QCOMPARE(idsWhere(QStringLiteral("email = 'op@example.org' AND qth_intl = 'Brno'")), expected);
    // Nothing outside the chosen ids got data, including contact 301 and the rows next to the
    // chosen ones.
    QCOMPARE(idsWhere(QStringLiteral("email IS NOT NULL OR qth_intl IS NOT NULL")), expected);
}

void TestCallbookBatch::panelClosedDuringBatch()
{
    m_fixture->addStation(HamQTH, callOf(30), recordFor(callOf(30), {"qth=Brno"}));
    // The answer comes only once the panel is gone.
    m_fixture->script(HamQTH, {Reply{200, QByteArray("<HamQTH><session><session_id>s-1</session_id></session></HamQTH>"),
                                     true, {}}});
    makePanel();
    selectIds({30});
    runBatch();
    QVERIFY(progress());
    QTRY_COMPARE(m_fixture->requests(HamQTH).size(), 1);
    m_panel.reset();
    m_fixture->server().releaseStalled();
    QVERIFY(m_fixture->server().roundTripAfterStoreRead());
    QCOMPARE(idsWhere(QStringLiteral("qth_intl IS NOT NULL")), Ids{});
    QCOMPARE(m_fixture->requests(HamQTH).size(), 1);
    QCOMPARE(boxes(), 0);
}

// Needed so QTest data columns and QFETCH can hold the service enum.
Q_DECLARE_METATYPE(CallbookFixture::Service)

void TestCallbookBatch::answerValuesChecked_data()
{
    QTest::addColumn<CallbookFixture::Service>("service");
    QTest::addColumn<CallbookFixture::Elements>("record");
    QTest::addColumn<QString>("storedGrid");
    // cqz, ituz, gridsquare, qth_intl and name_intl afterwards; "-" for none.
    QTest::addColumn<QStringList>("after");

    constexpr auto QRZ = CallbookFixture::QRZ;
    // cq "abc" and itu 999 are rejected, so the stored 14 and 28 stay; the answer has no grid, so
    // JO62 stays; Berlin fills the QTH.
    QTest::newRow("HamQTH: zones of letters and 999")
        << HamQTH << CallbookFixture::Elements{{"callsign", "dl1abc"}, {"cq", "abc"}, {"itu", "999"}, {"qth", "Berlin"}}
        << "JO62" << QStringList{"14", "28", "JO62", "Berlin", "-"};
    // The marked-up locator is not stored, so the grid stays NULL and ITU 99 is rejected. The
    // picture is dropped from the name, leaving "Hans Meier".
    QTest::newRow("HamQTH: locator in markup, ITU 99, a picture in the name")
        << HamQTH
        << CallbookFixture::Elements{{"callsign", "dl1abc"}, {"grid", "<b>JJ00</b>ZZ"}, {"itu", "99"},
                                     {"adr_name", "Hans<img src='file:///etc/hostname'> Meier"}}
        << "" << QStringList{"14", "28", "-", "-", "Hans Meier"};
    // NOTAGRID, CQ 77 and ITU 0 are all rejected, and the QTH with a control character is not
    // stored, while the clean name is.
    QTest::newRow("QRZ.com: NOTAGRID, CQ 77, ITU 0, a control character in the QTH")
        << QRZ
        << CallbookFixture::Elements{{"call", "dl1abc"}, {"grid", "NOTAGRID"}, {"cqzone", "77"}, {"ituzone", "0"},
                                     {"addr2", "Berlin&#1;"}, {"name_fmt", "Hans Meier"}}
        << "" << QStringList{"14", "28", "-", "-", "Hans Meier"};
    // "jo62qm" extends the stored JO62 and is stored upper-cased; the valid zones 15 and 29
    // replace 14 and 28.
    QTest::newRow("QRZ.com: valid values")
        << QRZ
        << CallbookFixture::Elements{{"call", "dl1abc"}, {"grid", "jo62qm"}, {"cqzone", "15"}, {"ituzone", "29"},
                                     {"addr2", "Berlin"}}
        << "JO62" << QStringList{"15", "29", "JO62QM", "Berlin", "-"};
}

void TestCallbookBatch::answerValuesChecked()
{
    QFETCH(CallbookFixture::Service, service);
    QFETCH(CallbookFixture::Elements, record);
    QFETCH(QString, storedGrid);
    QFETCH(QStringList, after);

    // Switching to QRZ.com needs the primary callbook, stored credentials and a fixture account;
    // cleanup restores HamQTH.
    if (service == CallbookFixture::QRZ) {
        QVERIFY(LogParam::setPrimaryCallbook(QStringLiteral("qrzcom")));
        QVERIFY(QRZBase::saveUsernamePassword(QStringLiteral("op"), password));
        m_fixture->setAccount(CallbookFixture::QRZ, QStringLiteral("op"), password);
    }
    // The record's callsign is lower case, and the contacts are still updated, so the case of the
    // answered callsign does not cause a mismatch.
    m_fixture->addStation(service, QStringLiteral("DL1ABC"), record);
    // Four contacts of one station with valid zones; the answer of the first is cached for the rest.
    QVERIFY(exec(QStringLiteral("UPDATE contacts SET callsign = 'DL1ABC', cqz = 14, ituz = 28, gridsquare = %1 "
                                "WHERE id BETWEEN 7 AND 10")
                     .arg(storedGrid.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + storedGrid + QLatin1Char('\''))));
    makePanel();
    selectIds({7, 8, 9, 10});
    runBatch();
    QTRY_VERIFY_WITH_TIMEOUT(batchOver(), 15000);
    QCOMPARE(boxes(), 0);

    const QStringList columns{"cqz", "ituz", "gridsquare", "qth_intl", "name_intl"};
    for (qlonglong id = 7; id <= 10; ++id) {
        QStringList values;
        for (const QString &column : columns) {
            const QVariant value = stored(id, column);
            values << (value.isNull() ? QStringLiteral("-") : value.toString());
        }
        QCOMPARE(values, after);
    }
    // A login and one lookup.
    QCOMPARE(m_fixture->requests(service).size(), 2);
}

void TestCallbookBatch::referencesDecodedBeforeUpperCase_data()
{
    QTest::addColumn<CallbookFixture::Service>("service");
    // The element's text as the service means it; the fixture escapes it once more for XML,
    // as both services send character references of their values.
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("expected");

    constexpr auto QRZ = CallbookFixture::QRZ;
    // Worked case: the fixture sends "ja1aaa &amp;amp; ja1bbb". XML parsing yields "&amp;",
    // decoding that yields "&", and only then is the route upper-cased. Upper-casing first would
    // give "&AMP;", which no longer decodes.
    QTest::newRow("HamQTH: QSL route, upper-cased") << HamQTH << "qsl_via" << "ja1aaa &amp; ja1bbb" << "qsl_via"
                                                    << "JA1AAA & JA1BBB";
    QTest::newRow("HamQTH: QSL route with &#39;, upper-cased")
        << HamQTH << "qsl_via" << "via o&#39;brien" << "qsl_via" << "VIA O'BRIEN";
    // Names and QTH are decoded the same way but keep their case.
    QTest::newRow("HamQTH: name, case kept") << HamQTH << "adr_name" << "Jan &amp; Eva O&#39;Hara" << "name_intl"
                                             << "Jan & Eva O'Hara";
    QTest::newRow("HamQTH: QTH with &lt;, case kept") << HamQTH << "qth" << "Brno &lt; 5 km" << "qth_intl"
                                                      << "Brno < 5 km";
    QTest::newRow("QRZ.com: name, case kept") << QRZ << "name_fmt" << "Jan &amp; Eva O&#39;Hara" << "name_intl"
                                              << "Jan & Eva O'Hara";
}

void TestCallbookBatch::referencesDecodedBeforeUpperCase()
{
    QFETCH(CallbookFixture::Service, service);
    QFETCH(QString, element);
    QFETCH(QString, text);
    QFETCH(QString, column);
    QFETCH(QString, expected);

    if (service == CallbookFixture::QRZ) {
        QVERIFY(LogParam::setPrimaryCallbook(QStringLiteral("qrzcom")));
        QVERIFY(QRZBase::saveUsernamePassword(QStringLiteral("op"), password));
        m_fixture->setAccount(CallbookFixture::QRZ, QStringLiteral("op"), password);
    }
    // The two services name the callsign element differently.
    const QString callElement = service == HamQTH ? QStringLiteral("callsign") : QStringLiteral("call");
    m_fixture->addStation(service, QStringLiteral("DL1ABC"), {{callElement, "dl1abc"}, {element, text}});
    QVERIFY(exec(QStringLiteral("UPDATE contacts SET callsign = 'DL1ABC' WHERE id = 7")));
    makePanel();
    selectIds({7});
    runBatch();
    QTRY_VERIFY_WITH_TIMEOUT(batchOver(), 15000);
    QCOMPARE(boxes(), 0);
    QCOMPARE(stored(7, column).toString(), expected);
}

void TestCallbookBatch::noCallbookSaysWhereToSetOneUp_data()
{
    QTest::addColumn<QString>("primary");
    QTest::addColumn<bool>("refused");
    // Combines each way a callbook can be unusable with building the panel with and without
    // showing it first.
    QTest::addColumn<QString>("user");   // the HamQTH user name; only "op" has a password stored
    // Update from Callbook is chosen before any event has run since the panel was built, so
    // before the password check its constructor left for later.
    QTest::addColumn<bool>("atOnce");

    QTest::newRow("none chosen") << "none" << false << "op" << false;
    QTest::newRow("a name no callbook has") << "callbook" << false << "op" << false;
    QTest::newRow("login refused before") << "hamqth" << true << "op" << false;
    QTest::newRow("HamQTH without a user name") << "hamqth" << false << "" << false;
    QTest::newRow("HamQTH without a password") << "hamqth" << false << "nopass" << false;
    QTest::newRow("none chosen, at once") << "none" << false << "op" << true;
    QTest::newRow("HamQTH without a user name, at once") << "hamqth" << false << "" << true;
    QTest::newRow("HamQTH without a password, at once") << "hamqth" << false << "nopass" << true;
}

void TestCallbookBatch::noCallbookSaysWhereToSetOneUp()
{
    QFETCH(QString, primary);
    QFETCH(bool, refused);
    QFETCH(QString, user);
    QFETCH(bool, atOnce);

    QVERIFY(LogParam::setPrimaryCallbook(primary));
    // An empty name, or "nopass" with no stored password, leaves HamQTH without credentials.
    QVERIFY(LogParam::setHamQTHUsername(user));
    m_fixture->addStation(HamQTH, callOf(5), recordFor(callOf(5), {"qth=Brno"}));
    if (refused)
        m_fixture->setAccount(HamQTH, QStringLiteral("op"), QStringLiteral("another"));
    if (atOnce)
        m_panel = std::make_unique<LogbookWidget>();
    else
        makePanel();
    if (refused) {
        // Contact 4 is no fixture station; the first batch serves only to have the login refused
        // with its two error boxes.
        selectIds({4});
        runBatch();
        QTRY_COMPARE(boxes(QStringLiteral("Tuvo Error")), 2);
        QTRY_VERIFY(batchOver());
        // Cleared so the check below counts only the box of the second attempt.
        m_answerer->clear();
    }
    // Taken after any refused login, so the second attempt is checked for sending nothing.
    const int requests = int(m_fixture->requests(HamQTH).size());

    selectIds({5, 6});
    runBatch();
    // Exactly one dialog, the information box, is expected.
    QTRY_COMPARE(m_answerer->answered().size(), 1);
    const DialogAnswerer::Answered box = m_answerer->answered().at(0);
    QCOMPARE(box.className, QStringLiteral("QMessageBox"));
    QCOMPARE(box.title, QStringLiteral("Tuvo Information"));
    QCOMPARE(box.text, QStringLiteral("No callbook is set up, or it refused the login. Choose HamQTH or QRZ.com as the "
                                      "primary callbook and enter its user name and password in File > Settings, on the "
                                      "page Callbook, then try again."));
    QCOMPARE(box.textFormat, Qt::PlainText);
    // No batch ran; the selection stays for a second try.
    QVERIFY(batchOver());
    // Both selected rows are still selected, unlike after a batch that ran.
    QCOMPARE(table()->selectionModel()->selectedRows().size(), 2);
    QCOMPARE(int(m_fixture->requests(HamQTH).size()), requests);
    QCOMPARE(idsWhere(QStringLiteral("qth_intl IS NOT NULL")), Ids{});
}

// QTEST_MAIN supplies the application object and main(); the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestCallbookBatch)
#include "tst_callbookbatch.moc"
