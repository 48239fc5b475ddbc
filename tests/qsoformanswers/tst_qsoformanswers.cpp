// The QSO entry form and the answers about the station it shows: the callbook's (through the
// callbook manager and HamQTH played by a local server, its password in a real Secret Service)
// and the club member lists' (the real membership service, and its answer signal), on a real
// database with the real country file.

#include <memory>

#include <QIcon>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QTest>

#include "common/callbookfixture.h"
#include "common/dialoganswerer.h"
#include "common/testdatabase.h"
#include "qsoformanswers/formfixture.h"
#include "service/callbookmanager.h"
#include "core/logparam.h"
#include "service/membershipqe.h"
#include "service/hamqth/hamqthbase.h"
#include "service/qrzcom/qrzbase.h"
#include "ui/component/newcontacteditline.h"
#include "ui/newcontactwidget.h"

using ClubMap = QMap<QString, ClubStatusQuery::ClubInfo>;

// Registers the service enum so it can be a column of the data tables.
Q_DECLARE_METATYPE(CallbookFixture::Service)

using FormFixture::child;
using FormFixture::useStation;

namespace {

CallbookResponseData answerFor(const QString &call)
{
    // Only the callsign is set; every other field of the answer stays at its default, empty.
    CallbookResponseData data;
    data.call = call;
    return data;
}

ClubStatusQuery::ClubInfo club(ClubStatusQuery::ClubStatus status, const QString &memberId)
{
    ClubStatusQuery::ClubInfo info;
    info.status = status;
    info.memberId = memberId;
    return info;
}

QImage iconImage(const QIcon &icon)
{
    // QIcon has no equality operator, so icons are compared by the images of their 20x20 pixmaps.
    return icon.pixmap(QSize(20, 20)).toImage();
}

} // namespace

class QsoFormAnswersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void callbookName_data();
    void callbookName();
    void callbookFields_data();
    void callbookFields();
    void callbookMarks_data();
    void callbookMarks();
    void callbookEntityAndZones_data();
    void callbookEntityAndZones();
    void answerForAnotherCallsign_data();
    void answerForAnotherCallsign();
    void imageAddress();

    void queries_data();
    void queries();
    void searchSwitch_data();
    void searchSwitch();
    void loginFailureReevaluates();
    void lookupFromTheCallbook();
    void callbookValuesChecked_data();
    void callbookValuesChecked();

    void membership_data();
    void membership();
    void membershipForAnotherCallsign();
    void labelFitting_data();
    void labelFitting();

private:
    // Feeds an answer straight into the form, without a callbook lookup.
    static void answer(NewContactWidget &form, const CallbookResponseData &data) { form.setCallbookFields(data); }
    // Reads the pause flag from the form's working state.
    static bool paused(const NewContactWidget &form) { return form.workingState().callbookSearchPaused; }
    static QStringList memberList(const NewContactWidget &form) { return form.workingState().memberList; }
    // The member list's HTML for the first count clubs, with or without the trailing "...".
    static QString labelHtml(const NewContactWidget &form, int count, bool ellipsis)
    {
        return form.memberListLabelHtml(count, ellipsis);
    }
    // The pixel width the form computes for a given member-list HTML.
    static int htmlWidth(const NewContactWidget &form, const QString &html) { return form.memberListHtmlWidth(html); }
    // The label tells the form that it changed its size.
    static void fitLabel(NewContactWidget &form)
    {
        auto *label = child<QLabel>(form, "memberListLabel");
        // Old and new size are the same, so only the form's handling of the event is exercised,
        // not an actual change of size.
        QResizeEvent resized(label->size(), label->size());
        QCoreApplication::sendEvent(label, &resized);
    }

    // Returns the form's edit line for a field name as the tests use it.
    static NewContactEditLine *field(NewContactWidget &form, const QString &name);
    static void type(NewContactWidget &form, const QString &text)
    {
        // The keystrokes go into the callsign field and are appended to whatever it already holds.
        QTest::keyClicks(child<NewContactEditLine>(form, "callsignEdit"), text);
    }
    // The membership service answers in the order it was asked: once a later question has its
    // answer, an earlier one would have had its own.
    static void waitForMembershipQueue(QSignalSpy &spy);

    std::unique_ptr<TestDatabase> m_db;
    // HamQTH as the primary callbook, with an account (a callbook without one is not set up), or
    // no callbook.
    static void useHamQTH(bool use)
    {
        // Passing false selects no callbook and leaves the stored credentials as they are; only
        // true saves an account.
        QVERIFY(LogParam::setPrimaryCallbook(use ? QStringLiteral("hamqth") : QStringLiteral("none")));
        if (use)
            QVERIFY(HamQTHBase::saveUsernamePassword(QStringLiteral("op"), QStringLiteral("form-pass")));
    }

    // Answers every message box a test raises and records it, so tests can check what was shown.
    std::unique_ptr<DialogAnswerer> m_answerer;
    // The local server that plays the callbooks; each test gets a new one in init().
    std::unique_ptr<CallbookFixture> m_callbook;
};

// A name maps to its name plus "Edit" unless the table lists it, so "name" finds "nameEdit" and
// "qslvia" finds "qslViaEdit".
NewContactEditLine *QsoFormAnswersTest::field(NewContactWidget &form, const QString &name)
{
    // The test's names of the fields, where they differ from their object names.
    const QHash<QString, QString> objectNames = {{QStringLiteral("qslvia"), QStringLiteral("qslViaEdit")}};
    const QString objectName = objectNames.value(name, name + QStringLiteral("Edit"));
    return child<NewContactEditLine>(form, objectName.toLatin1().constData());
}

void QsoFormAnswersTest::waitForMembershipQueue(QSignalSpy &spy)
{
    // Asks about a marker callsign of its own; the spy must already be connected, and the wait of
    // up to 10 s ends once it has caught an answer for the marker.
    const QString marker = QStringLiteral("ZZ9MARK");
    MembershipQE::instance()->asyncQueryDetails(marker, QStringLiteral("20m"), QStringLiteral("CW"));
    const auto markerSeen = [&spy, &marker] {
        for (const QList<QVariant> &signal : std::as_const(spy)) {
            if (signal.at(0).toString() == marker)
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(markerSeen(), 10000);
}

void QsoFormAnswersTest::initTestCase()
{
    // The credential store names its entries after the application.
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    // One log for all tests; the membership service's singleton is also created once here and
    // shared by every test.
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);
    QVERIFY(MembershipQE::instance());
}

void QsoFormAnswersTest::init()
{
    QVERIFY(FormTestSetup::startEmpty());
    useStation();
    // The classic layout places every field these tests read.
    FormTestSetup::useClassicLayout();
    // Clears answers cached by an earlier row, so none is served to a later one.
    CallbookManager::clearCache();
    // Whatever a test configures is looked up here, never at the service.
    m_callbook = std::make_unique<CallbookFixture>();
    QVERIFY(m_callbook->start());
    // No primary callbook and blank HamQTH credentials, so every test starts without a callbook
    // account and the ones that need one set it up themselves.
    useHamQTH(false);
    QVERIFY(HamQTHBase::saveUsernamePassword(QString(), QString()));
    m_answerer = std::make_unique<DialogAnswerer>();
}

void QsoFormAnswersTest::cleanup()
{
    // The answerer goes first, then the callbook is switched back to none before the fixture
    // server is destroyed.
    m_answerer.reset();
    useHamQTH(false);
    m_callbook.reset();
}

// ---------------------------------------------------------------------------------------------
// The callbook's answer

void QsoFormAnswersTest::callbookName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("nameFmt");
    QTest::addColumn<QString>("fname");
    QTest::addColumn<QString>("lname");
    QTest::addColumn<QString>("nick");
    QTest::addColumn<QString>("expected");

    // The name is replaced when the field is empty or when its text occurs, in the same case, in
    // the formatted name, the full name or the nickname; otherwise what was typed stays.
    QTest::newRow("empty field: formatted name") << "" << "Hans Meier" << "Hans" << "Meier" << "Hansi" << "Hans Meier";
    QTest::newRow("start of the formatted name") << "Ha" << "Hans Meier" << "" << "" << "" << "Hans Meier";
    QTest::newRow("inside the full name only") << "ns M" << "MEIER, Hans" << "Hans" << "Meier" << ""
                                                << "MEIER, Hans";
    QTest::newRow("inside the nickname only") << "Hansi" << "Hans Meier" << "" << "" << "Hansi" << "Hans Meier";
    QTest::newRow("other case: kept") << "hans" << "Hans Meier" << "Hans" << "Meier" << "Hans" << "hans";
    QTest::newRow("unrelated: kept") << "Peter" << "Hans Meier" << "Hans" << "Meier" << "Hansi" << "Peter";
    QTest::newRow("longer than the answer: kept") << "Hans Meierhof" << "Hans Meier" << "" << "" << ""
                                                  << "Hans Meierhof";
    // Without a formatted name, the first and last name are joined with a blank even when one of
    // them is empty, so a first name alone gives "Hans "; with no names at all the nickname is
    // used.
    QTest::newRow("no formatted name: full name") << "" << "" << "Hans" << "Meier" << "Hansi" << "Hans Meier";
    QTest::newRow("first name alone ends in a blank") << "" << "" << "Hans" << "" << "Hansi" << "Hans ";
    QTest::newRow("last name alone starts with a blank") << "" << "" << "" << "Meier" << "" << " Meier";
    QTest::newRow("no names: nickname") << "" << "" << "" << "" << "Hansi" << "Hansi";
    QTest::newRow("typed part of the nickname, no names") << "Han" << "" << "" << "" << "Hansi" << "Hansi";
    QTest::newRow("nothing known: emptied") << "" << "" << "" << "" << "" << "";
}

void QsoFormAnswersTest::callbookName()
{
    QFETCH(QString, typed);
    QFETCH(QString, nameFmt);
    QFETCH(QString, fname);
    QFETCH(QString, lname);
    QFETCH(QString, nick);
    QFETCH(QString, expected);

    NewContactWidget form;
    // The callsign is typed first, because an answer is applied only for the callsign the form
    // holds.
    type(form, QStringLiteral("DL1ABC"));
    field(form, QStringLiteral("name"))->setText(typed);

    CallbookResponseData data = answerFor(QStringLiteral("DL1ABC"));
    data.name_fmt = nameFmt;
    data.fname = fname;
    data.lname = lname;
    data.nick = nick;
    answer(form, data);

    QCOMPARE(field(form, QStringLiteral("name"))->text(), expected);
}

void QsoFormAnswersTest::callbookFields_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    // Grid and QTH are replaced when empty or when their text lies, in the same case, inside the
    // callbook's value; the callbook's empty value never clears a field.
    QTest::newRow("grid empty") << "grid" << "" << "JO62QM" << "JO62QM";
    QTest::newRow("grid: square of the longer locator") << "grid" << "JO62" << "JO62QM" << "JO62QM";
    QTest::newRow("grid: field inside") << "grid" << "62QM" << "JO62QM" << "JO62QM";
    QTest::newRow("grid: other square kept") << "grid" << "JO61" << "JO62QM" << "JO61";
    QTest::newRow("grid: other case kept") << "grid" << "jo62" << "JO62QM" << "jo62";
    QTest::newRow("grid: callbook has none") << "grid" << "JO62QM" << "" << "JO62QM";
    QTest::newRow("qth empty") << "qth" << "" << "Berlin" << "Berlin";
    QTest::newRow("qth: start") << "qth" << "Ber" << "Berlin" << "Berlin";
    QTest::newRow("qth: other kept") << "qth" << "Potsdam" << "Berlin" << "Potsdam";

    // Each entry gives a field, a full callbook value and a part of it, and yields three rows:
    // empty field filled, filled field kept, nothing from the callbook.
    const char *onlyEmpty[][3] = {
        {"dok", "D01", "D0"},           {"iota", "EU-042", "EU-04"},
        {"email", "hans@example.org", "hans"}, {"county", "Harz", "Ha"},
        {"qslvia", "DL9ZZZ", "DL9"},    {"url", "https://example.org", "https"},
        {"state", "MA", "M"},
    };
    for (const auto &row : onlyEmpty) {
        QTest::addRow("%s empty: filled", row[0]) << row[0] << "" << row[1] << row[1];
        // Even a part of the callbook's value stays: these fields are only ever filled.
        QTest::addRow("%s filled: kept", row[0]) << row[0] << row[2] << row[1] << row[2];
        QTest::addRow("%s: callbook has none", row[0]) << row[0] << row[2] << "" << row[2];
    }
}

void QsoFormAnswersTest::callbookFields()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, before);
    QFETCH(QString, value);
    QFETCH(QString, expected);

    NewContactWidget form;
    type(form, QStringLiteral("DL1ABC"));
    NewContactEditLine *edit = field(form, fieldName);
    edit->setText(before);

    CallbookResponseData data = answerFor(QStringLiteral("DL1ABC"));
    // value() returns a null pointer for a name not in this map, so every field name of the data
    // table has to appear here.
    const QHash<QString, QString *> answerFields = {
        {QStringLiteral("grid"), &data.gridsquare}, {QStringLiteral("qth"), &data.qth},
        {QStringLiteral("dok"), &data.dok},         {QStringLiteral("iota"), &data.iota},
        {QStringLiteral("email"), &data.email},     {QStringLiteral("county"), &data.county},
        {QStringLiteral("qslvia"), &data.qsl_via},  {QStringLiteral("url"), &data.url},
        {QStringLiteral("state"), &data.us_state},
    };
    *answerFields.value(fieldName) = value;
    answer(form, data);

    QCOMPARE(edit->text(), expected);
    // When the text changed, the cursor must be back at position 0; when it did not, the position
    // is compared with itself, so it is not checked.
    QCOMPARE(edit->cursorPosition(), edit->text() == before ? edit->cursorPosition() : 0);
}

void QsoFormAnswersTest::callbookMarks_data()
{
    QTest::addColumn<QString>("eqsl");
    QTest::addColumn<QString>("lotw");
    QTest::addColumn<QString>("eqslMark");
    QTest::addColumn<QString>("lotwMark");

    // Only an exact upper-case "Y" shows a mark; lower case, blanks around it, "N" and empty all
    // show none.
    QTest::newRow("both Y") << "Y" << "Y" << "eQSL" << "LoTW";
    QTest::newRow("lower case y") << "y" << "y" << "" << "";
    QTest::newRow("N") << "N" << "N" << "" << "";
    QTest::newRow("empty") << "" << "" << "" << "";
    QTest::newRow("Y with a blank") << "Y " << " Y" << "" << "";
    QTest::newRow("only eQSL") << "Y" << "N" << "eQSL" << "";
    QTest::newRow("only LoTW") << "" << "Y" << "" << "LoTW";
}

void QsoFormAnswersTest::callbookMarks()
{
    QFETCH(QString, eqsl);
    QFETCH(QString, lotw);
    QFETCH(QString, eqslMark);
    QFETCH(QString, lotwMark);

    NewContactWidget form;
    type(form, QStringLiteral("DL1ABC"));
    CallbookResponseData data = answerFor(QStringLiteral("DL1ABC"));
    data.eqsl = eqsl;
    data.lotw = lotw;
    answer(form, data);

    // Typing "X" next appends it to the callsign, so the form holds another station, whose marks
    // must start empty.
    QCOMPARE(child<QLabel>(form, "eqslLabel")->text(), eqslMark);
    QCOMPARE(child<QLabel>(form, "lotwLabel")->text(), lotwMark);

    // The next station starts without marks.
    type(form, QStringLiteral("X"));
    QCOMPARE(child<QLabel>(form, "eqslLabel")->text(), QString());
    QCOMPARE(child<QLabel>(form, "lotwLabel")->text(), QString());
}

void QsoFormAnswersTest::callbookEntityAndZones_data()
{
    QTest::addColumn<QString>("dxcc");
    QTest::addColumn<QString>("cqz");
    QTest::addColumn<QString>("ituz");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("expectedCqz");
    QTest::addColumn<QString>("expectedItu");
    QTest::addColumn<bool>("lookedUpAgain");

    // Typed: DL1ABC, Germany (230, CQ 14, ITU 28); the operator then wrote 99 into both zones.
    QTest::newRow("same entity: no new lookup") << "230" << "" << "" << "Fed. Rep. of Germany" << "99" << "99"
                                                << false;
    // Entity 503 is another country: its name replaces the shown one and its country-file zones,
    // CQ 15 and ITU 28, overwrite the operator's 99.
    QTest::newRow("other entity: its country and zones") << "503" << "" << "" << "Czech Republic" << "15" << "28"
                                                         << true;
    // The callbook's own zones take precedence over the new entity's country-file zones.
    QTest::newRow("other entity, callbook zones win") << "503" << "16" << "29" << "Czech Republic" << "16" << "29"
                                                      << true;
    // With the same entity the form looks nothing up again, and only the callbook's non-empty CQ
    // zone replaces the operator's 99.
    QTest::newRow("same entity, callbook zones") << "230" << "15" << "" << "Fed. Rep. of Germany" << "15" << "99"
                                                 << false;
    // Entity 0, a non-numeric entity and no entity are ignored: country and zones stay as they
    // were.
    QTest::newRow("entity 0: ignored") << "0" << "" << "" << "Fed. Rep. of Germany" << "99" << "99" << false;
    QTest::newRow("no number: ignored") << "DL" << "" << "" << "Fed. Rep. of Germany" << "99" << "99" << false;
    QTest::newRow("no entity given") << "" << "" << "" << "Fed. Rep. of Germany" << "99" << "99" << false;
}

void QsoFormAnswersTest::callbookEntityAndZones()
{
    QFETCH(QString, dxcc);
    QFETCH(QString, cqz);
    QFETCH(QString, ituz);
    QFETCH(QString, country);
    QFETCH(QString, expectedCqz);
    QFETCH(QString, expectedItu);
    QFETCH(bool, lookedUpAgain);

    NewContactWidget form;
    type(form, QStringLiteral("DL1ABC"));
    // Before the answer, the entity comes from the country file for the typed prefix.
    QCOMPARE(child<QLabel>(form, "dxccInfo")->text(), QStringLiteral("Fed. Rep. of Germany"));
    field(form, QStringLiteral("cqz"))->setText(QStringLiteral("99"));
    field(form, QStringLiteral("itu"))->setText(QStringLiteral("99"));

    // Connected after typing, so only a newTarget caused by the answer counts.
    QSignalSpy targets(&form, &NewContactWidget::newTarget);
    CallbookResponseData data = answerFor(QStringLiteral("DL1ABC"));
    data.dxcc = dxcc;
    data.cqz = cqz;
    data.ituz = ituz;
    answer(form, data);

    QCOMPARE(child<QLabel>(form, "dxccInfo")->text(), country);
    QCOMPARE(field(form, QStringLiteral("cqz"))->text(), expectedCqz);
    QCOMPARE(field(form, QStringLiteral("itu"))->text(), expectedItu);
    // A new entity moves the partner to its centre.
    QCOMPARE(!targets.isEmpty(), lookedUpAgain);
}

void QsoFormAnswersTest::answerForAnotherCallsign_data()
{
    QTest::addColumn<QString>("call");

    // The callsign is compared exactly: another station, another case, a suffix or an empty
    // callsign all count as another station.
    QTest::newRow("other station") << "DL1ABD";
    QTest::newRow("lower case") << "dl1abc";
    QTest::newRow("with a suffix") << "DL1ABC/P";
    QTest::newRow("empty") << "";
}

void QsoFormAnswersTest::answerForAnotherCallsign()
{
    QFETCH(QString, call);

    NewContactWidget form;
    type(form, QStringLiteral("DL1ABC"));
    // Connected after typing, so only signals caused by the answer count.
    QSignalSpy images(&form, &NewContactWidget::callboolImageUrl);

    CallbookResponseData data = answerFor(call);
    data.name_fmt = QStringLiteral("Hans");
    data.gridsquare = QStringLiteral("JO62QM");
    data.dxcc = QStringLiteral("503");
    data.eqsl = QStringLiteral("Y");
    data.image_url = QStringLiteral("https://example.org/dl1abc.jpg");
    answer(form, data);

    // None of the answer's name, grid, entity, eQSL mark or picture address is applied.
    QCOMPARE(field(form, QStringLiteral("name"))->text(), QString());
    QCOMPARE(field(form, QStringLiteral("grid"))->text(), QString());
    QCOMPARE(child<QLabel>(form, "dxccInfo")->text(), QStringLiteral("Fed. Rep. of Germany"));
    QCOMPARE(child<QLabel>(form, "eqslLabel")->text(), QString());
    QCOMPARE(images.count(), 0);
}

void QsoFormAnswersTest::imageAddress()
{
    NewContactWidget form;
    // The spy is connected before typing and cleared afterwards, so only the picture signals
    // caused by the answers are counted.
    QSignalSpy images(&form, &NewContactWidget::callboolImageUrl);
    type(form, QStringLiteral("DL1ABC"));
    images.clear();

    CallbookResponseData data = answerFor(QStringLiteral("DL1ABC"));
    data.image_url = QStringLiteral("https://example.org/dl1abc.jpg");
    answer(form, data);
    QCOMPARE(images.count(), 1);
    QCOMPARE(images.at(0).at(0).toString(), data.image_url);

    // An answer without a picture takes the last one away too.
    answer(form, answerFor(QStringLiteral("DL1ABC")));
    QCOMPARE(images.count(), 2);
    QCOMPARE(images.at(1).at(0).toString(), QString());

    // The next keystroke clears the callbook's results.
    answer(form, data);
    // Cleared after the answer, so only the signal caused by the next keystroke is counted.
    images.clear();
    type(form, QStringLiteral("X"));
    QCOMPARE(images.count(), 1);
    QCOMPARE(images.at(0).at(0).toString(), QString());
}

// ---------------------------------------------------------------------------------------------
// Asking the callbook and the member lists

void QsoFormAnswersTest::queries_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pause");
    QTest::addColumn<bool>("membershipAsked");
    QTest::addColumn<bool>("callbookAsked");

    // Both the callbook and the member lists are asked only from three characters on; the pause
    // stops the callbook alone.
    QTest::newRow("one character") << "D" << false << false << false;
    QTest::newRow("two characters") << "DL" << false << false << false;
    QTest::newRow("three characters") << "DL1" << false << true << true;
    QTest::newRow("whole callsign") << "DL1ABC" << false << true << true;
    QTest::newRow("paused: members only") << "DL1ABC" << true << true << false;
    QTest::newRow("paused, two characters") << "DL" << true << false << false;
}

void QsoFormAnswersTest::queries()
{
    QFETCH(QString, typed);
    QFETCH(bool, pause);
    QFETCH(bool, membershipAsked);
    QFETCH(bool, callbookAsked);

    // The cached answer comes back before queryCallsign returns.
    useHamQTH(true);
    NewContactWidget form;
    CallbookResponseData data = answerFor(typed);
    data.name_fmt = QStringLiteral("Hans Meier");
    // Cached under exactly the typed text, so the form's lookup is answered from the cache without
    // the callbook server.
    CallbookManager::cacheResult(typed, data);
    if (pause) {
        // A click on the status button pauses the callbook search; the row stops if the pause did
        // not take.
        child<QPushButton>(form, "callbookStatusButton")->click();
        QVERIFY(paused(form));
    }
    QSignalSpy members(MembershipQE::instance(), &MembershipQE::clubStatusResult);
    type(form, typed);
    // Typing alone fills nothing: the lookup waits for the field to be left.
    QCOMPARE(field(form, QStringLiteral("name"))->text(), QString());

    // Leaving the field.
    emit child<NewContactEditLine>(form, "callsignEdit")->editingFinished();

    QCOMPARE(field(form, QStringLiteral("name"))->text(), callbookAsked ? data.name_fmt : QString());
    const auto answersForTyped = [&members, &typed] {
        int count = 0;
        for (const QList<QVariant> &signal : std::as_const(members)) {
            if (signal.at(0).toString() == typed)
                ++count;
        }
        return count;
    };
    // Per the queue rule, once the marker's answer is in, an answer for the typed text would
    // already have arrived.
    waitForMembershipQueue(members);
    QCOMPARE(answersForTyped(), membershipAsked ? 1 : 0);

    // Leaving it again without a change asks both once more.
    field(form, QStringLiteral("name"))->clear();
    emit child<NewContactEditLine>(form, "callsignEdit")->editingFinished();
    QCOMPARE(field(form, QStringLiteral("name"))->text(), callbookAsked ? data.name_fmt : QString());
    members.clear();
    waitForMembershipQueue(members);
    QCOMPARE(answersForTyped(), membershipAsked ? 1 : 0);
}

void QsoFormAnswersTest::searchSwitch_data()
{
    QTest::addColumn<bool>("configured");
    // The HamQTH account: "both" a user name and its password, "no user name" (the password
    // of the previous one still stored), "no password" (a user name with none stored),
    // "neither".
    QTest::addColumn<QString>("account");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<bool>("returnSaves");

    const QString green = QStringLiteral(":/icons/search-globe_green.svg");
    const QString orange = QStringLiteral(":/icons/search-globe_orange.svg");
    const QString red = QStringLiteral(":/icons/search-globe_red.svg");
    const QString active = QStringLiteral("Callbook search is active");
    const QString inactive = QStringLiteral("Callbook search is inactive");

    const QString both = QStringLiteral("both");
    // Without a callbook the button stays red and inactive whatever the clicks, never pauses, and
    // Return saves.
    QTest::newRow("no callbook") << false << both << 0 << red << inactive << false << true;
    QTest::newRow("no callbook, clicked: stays red") << false << both << 1 << red << inactive << false << true;
    QTest::newRow("no callbook, clicked twice") << false << both << 2 << red << inactive << false << true;
    // With a callbook each click toggles the pause: odd counts are paused and orange, even counts
    // active and green, and Return saves only while paused.
    QTest::newRow("callbook") << true << both << 0 << green << active << false << false;
    QTest::newRow("callbook, paused") << true << both << 1 << orange << inactive << true << true;
    QTest::newRow("callbook, paused and resumed") << true << both << 2 << green << active << false << false;
    QTest::newRow("callbook, clicked three times") << true << both << 3 << orange << inactive << true << true;
    // A callbook without its account is not set up: nothing to pause either.
    for (const char *account : {"no user name", "no password", "neither"}) {
        QTest::addRow("callbook, %s", account) << true << account << 0 << red << inactive << false << true;
        QTest::addRow("callbook, %s, clicked: stays red", account)
            << true << account << 1 << red << inactive << false << true;
    }
}

void QsoFormAnswersTest::searchSwitch()
{
    QFETCH(bool, configured);
    QFETCH(QString, account);
    QFETCH(int, clicks);
    QFETCH(QString, icon);
    QFETCH(QString, toolTip);
    QFETCH(bool, paused);
    QFETCH(bool, returnSaves);

    useHamQTH(configured);
    // A full account is saved first and then taken apart: "no user name" clears only the user
    // name, "no password" switches to a user name with nothing stored, and "neither" blanks both.
    QVERIFY(HamQTHBase::saveUsernamePassword(QStringLiteral("op"), QStringLiteral("form-pass")));
    if (account == QLatin1String("no user name")) {
        QVERIFY(LogParam::setHamQTHUsername(QString()));
    } else if (account == QLatin1String("no password")) {
        QVERIFY(LogParam::setHamQTHUsername(QStringLiteral("nopass")));
    } else if (account == QLatin1String("neither")) {
        QVERIFY(HamQTHBase::saveUsernamePassword(QString(), QString()));
        QCOMPARE(HamQTHBase::getPasswd(), QString());
    }
    // The stored user name must be empty exactly for the "no user name" and "neither" accounts.
    QCOMPARE(HamQTHBase::getUsername().isEmpty(), account == QLatin1String("no user name")
                                                      || account == QLatin1String("neither"));
    NewContactWidget form;
    QPushButton *button = child<QPushButton>(form, "callbookStatusButton");
    // The form stands before the password is read: a user name alone shows green until then.
    const bool named = configured && (account == QLatin1String("both") || account == QLatin1String("no password"));
    QCOMPARE(iconImage(button->icon()), iconImage(QIcon(named ? QStringLiteral(":/icons/search-globe_green.svg")
                                                              : QStringLiteral(":/icons/search-globe_red.svg"))));
    // Once events run it is read, and a user name without its password turns the icon red.
    QCoreApplication::processEvents();
    QTRY_COMPARE(button->toolTip(), configured && account == QLatin1String("both")
                                        ? QStringLiteral("Callbook search is active")
                                        : QStringLiteral("Callbook search is inactive"));
    // Clicking a red button must change nothing, which the rows for unconfigured callbooks check.
    for (int i = 0; i < clicks; ++i)
        button->click();

    const QImage expected = iconImage(QIcon(icon));
    QVERIFY(!expected.isNull());
    QCOMPARE(iconImage(button->icon()), expected);
    QCOMPARE(button->toolTip(), toolTip);
    QCOMPARE(QsoFormAnswersTest::paused(form), paused);

    // Return in the callsign field saves only while no callbook answer is awaited.
    QSignalSpy added(&form, &NewContactWidget::contactAdded);
    type(form, QStringLiteral("OK2XYZ"));
    // Return goes to the callsign field just typed, so a save can only come from that key.
    QTest::keyClick(child<NewContactEditLine>(form, "callsignEdit"), Qt::Key_Return);
    QCOMPARE(added.count(), returnSaves ? 1 : 0);

    // A callbook that goes away (settings changed) stops the pause.
    useHamQTH(false);
    // The form picks up the switched-off callbook only when it rereads the settings.
    form.readGlobalSettings();
    QCOMPARE(iconImage(button->icon()), iconImage(QIcon(QStringLiteral(":/icons/search-globe_red.svg"))));
    QVERIFY(!QsoFormAnswersTest::paused(form));
}

void QsoFormAnswersTest::loginFailureReevaluates()
{
    useHamQTH(true);
    // The stored password differs from the one the server accepts, so the login is refused.
    QVERIFY(HamQTHBase::saveUsernamePassword(QStringLiteral("op"), QStringLiteral("old-password")));
    m_callbook->setAccount(CallbookFixture::HamQTH, QStringLiteral("op"), QStringLiteral("new-password"));
    NewContactWidget form;
    QPushButton *button = child<QPushButton>(form, "callbookStatusButton");
    // A stored account makes the search show active as soon as the form is built, before any
    // login.
    QCOMPARE(button->toolTip(), QStringLiteral("Callbook search is active"));

    type(form, QStringLiteral("DL1ABC"));
    emit child<NewContactEditLine>(form, "callsignEdit")->editingFinished();
    // The refused login leaves no callbook active.
    QVERIFY(m_answerer->waitForAnswered(1));
    QCOMPARE(m_answerer->answered().at(0).title, QStringLiteral("Tuvo Error"));
    QCOMPARE(m_answerer->answered().at(0).text, QStringLiteral("HamQTH Callbook login failed"));
    // The callsign field stays enabled after the failure, so the operator can go on typing.
    QVERIFY(child<QWidget>(form, "callsignEdit")->isEnabled());

    QTRY_COMPARE(button->toolTip(), QStringLiteral("Callbook search is inactive"));
    QCOMPARE(iconImage(button->icon()), iconImage(QIcon(QStringLiteral(":/icons/search-globe_red.svg"))));
    QSignalSpy added(&form, &NewContactWidget::contactAdded);
    QTest::keyClick(child<NewContactEditLine>(form, "callsignEdit"), Qt::Key_Return);
    // With no callbook left to wait for, Return in the callsign field saves at once.
    QCOMPARE(added.count(), 1);
}

void QsoFormAnswersTest::lookupFromTheCallbook()
{
    useHamQTH(true);
    QVERIFY(HamQTHBase::saveUsernamePassword(QStringLiteral("op"), QStringLiteral("form-pass")));
    m_callbook->setAccount(CallbookFixture::HamQTH, QStringLiteral("op"), QStringLiteral("form-pass"));
    // The server's record has the callsign and locator in lower case; the form is expected to show
    // the locator in upper case.
    m_callbook->addStation(CallbookFixture::HamQTH, QStringLiteral("DL1ABC"),
                           {{"callsign", "dl1abc"}, {"adr_name", "Hans Meier"}, {"qth", "Berlin"}, {"grid", "jo62qm"}});
    NewContactWidget form;
    QPushButton *button = child<QPushButton>(form, "callbookStatusButton");
    const QImage green = iconImage(QIcon(QStringLiteral(":/icons/search-globe_green.svg")));
    QCOMPARE(button->toolTip(), QStringLiteral("Callbook search is active"));
    QCOMPARE(iconImage(button->icon()), green);

    // Typed, then the edit ended with Return, which does not save while the callbook is asked.
    QSignalSpy added(&form, &NewContactWidget::contactAdded);
    type(form, QStringLiteral("DL1ABC"));
    QTest::keyClick(child<NewContactEditLine>(form, "callsignEdit"), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(field(form, QStringLiteral("name"))->text(), QStringLiteral("Hans Meier"), 15000);
    QCOMPARE(field(form, QStringLiteral("qth"))->text(), QStringLiteral("Berlin"));
    QCOMPARE(field(form, QStringLiteral("grid"))->text(), QStringLiteral("JO62QM"));
    QCOMPARE(added.count(), 0);
    // A login and one lookup; the callbook stays active.
    QCOMPARE(m_callbook->requests(CallbookFixture::HamQTH).size(), 2);
    QCOMPARE(button->toolTip(), QStringLiteral("Callbook search is active"));
    QCOMPARE(iconImage(button->icon()), green);
    QVERIFY(m_answerer->answered().isEmpty());
}

void QsoFormAnswersTest::callbookValuesChecked_data()
{
    QTest::addColumn<CallbookFixture::Service>("service");
    QTest::addColumn<CallbookFixture::Elements>("record");
    // Locator, CQ zone, ITU zone, name and QTH: shown once the answer is in, and stored.
    QTest::addColumn<QStringList>("expected");

    // DL1ABC lies in Germany: CQ zone 14, ITU zone 28 from the country file.
    constexpr auto HamQTH = CallbookFixture::HamQTH;
    constexpr auto QRZ = CallbookFixture::QRZ;
    // Invalid zones, whether letters, 999, 99, 77 or 0, fall back to the country file's 14 and 28.
    QTest::newRow("HamQTH: zones of letters and 999")
        << HamQTH << CallbookFixture::Elements{{"callsign", "dl1abc"}, {"cq", "abc"}, {"itu", "999"}, {"qth", "Berlin"}}
        << QStringList{"", "14", "28", "", "Berlin"};
    // A locator wrapped in markup is dropped altogether, while the markup in the name is removed
    // and the text around it kept.
    QTest::newRow("HamQTH: locator in markup, ITU 99, a picture in the name")
        << HamQTH
        << CallbookFixture::Elements{{"callsign", "dl1abc"}, {"grid", "<b>JJ00</b>ZZ"}, {"itu", "99"},
                                     {"adr_name", "Hans<img src='file:///etc/hostname'> Meier"}}
        << QStringList{"", "14", "28", "Hans Meier", ""};
    // A locator that is not one is dropped, and a QTH holding a control character is left empty,
    // not cleaned.
    QTest::newRow("QRZ.com: NOTAGRID, CQ 77, ITU 0, a control character in the QTH")
        << QRZ
        << CallbookFixture::Elements{{"call", "dl1abc"}, {"grid", "NOTAGRID"}, {"cqzone", "77"}, {"ituzone", "0"},
                                     {"addr2", "Berlin&#1;"}, {"name_fmt", "Hans Meier"}}
        << QStringList{"", "14", "28", "Hans Meier", ""};
    QTest::newRow("QRZ.com: an unknown entity keeps the country file's")
        << QRZ << CallbookFixture::Elements{{"call", "dl1abc"}, {"dxcc", "999"}, {"addr2", "Berlin"}}
        << QStringList{"", "14", "28", "", "Berlin"};
    // Valid values are taken, the locator in upper case.
    QTest::newRow("QRZ.com: valid values")
        << QRZ
        << CallbookFixture::Elements{{"call", "dl1abc"}, {"grid", "jo62qm"}, {"cqzone", "15"}, {"ituzone", "29"},
                                     {"addr2", "Berlin"}}
        << QStringList{"JO62QM", "15", "29", "", "Berlin"};
}

void QsoFormAnswersTest::callbookValuesChecked()
{
    QFETCH(CallbookFixture::Service, service);
    QFETCH(CallbookFixture::Elements, record);
    QFETCH(QStringList, expected);

    // HamQTH goes through useHamQTH; QRZ.com is made primary directly and given its own
    // credentials.
    if (service == CallbookFixture::HamQTH) {
        useHamQTH(true);
        QVERIFY(HamQTHBase::saveUsernamePassword(QStringLiteral("op"), QStringLiteral("form-pass")));
    } else {
        QVERIFY(LogParam::setPrimaryCallbook(QStringLiteral("qrzcom")));
        QVERIFY(QRZBase::saveUsernamePassword(QStringLiteral("op"), QStringLiteral("form-pass")));
    }
    m_callbook->setAccount(service, QStringLiteral("op"), QStringLiteral("form-pass"));
    m_callbook->addStation(service, QStringLiteral("DL1ABC"), record);

    NewContactWidget form;
    QSignalSpy added(&form, &NewContactWidget::contactAdded);
    type(form, QStringLiteral("DL1ABC"));
    const QString country = child<QLabel>(form, "dxccInfo")->text();
    QVERIFY(!country.trimmed().isEmpty());
    QTest::keyClick(child<NewContactEditLine>(form, "callsignEdit"), Qt::Key_Return);
    // Waits for the two requests, a login and one lookup, before the fields are read.
    QTRY_COMPARE_WITH_TIMEOUT(m_callbook->requests(service).size(), 2, 15000);
    const auto shown = [&form] {
        QStringList texts;
        for (const char *name : {"grid", "cqz", "itu", "name", "qth"})
            texts << field(form, QString::fromLatin1(name))->text();
        return texts;
    };
    QTRY_COMPARE_WITH_TIMEOUT(shown(), expected, 15000);
    // The callbook's answer must not change the entity the country file gave.
    QCOMPARE(child<QLabel>(form, "dxccInfo")->text(), country);

    form.saveContact();
    QCOMPARE(added.count(), 1);
    const QSqlRecord stored = FormTestSetup::storedRow(QStringLiteral("callsign = 'DL1ABC'"));
    QStringList texts;
    // The stored columns must hold exactly what the form showed, in the same order as the fields.
    for (const char *column : {"gridsquare", "cqz", "ituz", "name_intl", "qth_intl"})
        texts << FormTestSetup::textOf(stored, column);
    QCOMPARE(texts, expected);
    // Checking the values must not raise any message box.
    QVERIFY(m_answerer->answered().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Club membership

void QsoFormAnswersTest::membership_data()
{
    QTest::addColumn<ClubMap>("clubs");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("toolTipRows");
    QTest::addColumn<QStringList>("memberIds");   // skcc, uksmg, fists afterwards
    QTest::addColumn<QStringList>("before");      // skcc, uksmg, fists before the answer

    // Three empty texts, one each for the SKCC, UKSMG and FISTS fields.
    const QStringList none = {QString(), QString(), QString()};

    // Entries follow the ids' order, the QMap's key order, and each status has its colour; the
    // tooltip adds a "#" and the member id after each club.
    QTest::newRow("id order, colours")
        << ClubMap{{QStringLiteral("UKSMG"), club(ClubStatusQuery::WorkedClub, QStringLiteral("123"))},
                   {QStringLiteral("SKCC"), club(ClubStatusQuery::NewClub, QStringLiteral("4567T"))}}
        << QStringList{"<font color='#ff3a09'>SKCC</font>", "<font color='#ffa500'>UKSMG</font>"}
        << "<tr><td><font color='#ff3a09'>SKCC</font></td><td>&nbsp;&nbsp;#4567T</td></tr>"
           "<tr><td><font color='#ffa500'>UKSMG</font></td><td>&nbsp;&nbsp;#123</td></tr>"
        << QStringList{"4567T", "123", ""} << none;
    // Confirmed and unknown status get no colour, and a club without a member id gets no second
    // cell.
    QTest::newRow("no colour: plain id, no member id: no cell")
        << ClubMap{{QStringLiteral("AGCW"), club(ClubStatusQuery::ConfirmedClub, QString())},
                   {QStringLiteral("FISTS"), club(ClubStatusQuery::UnknownStatusClub, QStringLiteral("9"))}}
        << QStringList{"AGCW", "FISTS"}
        << "<tr><td>AGCW</td></tr><tr><td>FISTS</td><td>&nbsp;&nbsp;#9</td></tr>"
        << QStringList{"", "", "9"} << none;
    // Markup in club and member ids is escaped, and an id that is not one of the three clubs fills
    // no field.
    QTest::newRow("markup in ids is text")
        << ClubMap{{QStringLiteral("<b>X&Y"), club(ClubStatusQuery::NewBandClub, QStringLiteral("<i>1"))}}
        << QStringList{"<font color='#4cc850'>&lt;b&gt;X&amp;Y</font>"}
        << "<tr><td><font color='#4cc850'>&lt;b&gt;X&amp;Y</font></td><td>&nbsp;&nbsp;#&lt;i&gt;1</td></tr>"
        << none << none;
    // Member ids go only into empty fields: the UKSMG field is filled, while the SKCC and FISTS
    // values already there stay.
    QTest::newRow("member ids only into empty fields")
        << ClubMap{{QStringLiteral("SKCC"), club(ClubStatusQuery::ConfirmedClub, QStringLiteral("111"))},
                   {QStringLiteral("UKSMG"), club(ClubStatusQuery::ConfirmedClub, QStringLiteral("222"))},
                   {QStringLiteral("FISTS"), club(ClubStatusQuery::ConfirmedClub, QStringLiteral("333"))}}
        << QStringList{"FISTS", "SKCC", "UKSMG"}
        << "<tr><td>FISTS</td><td>&nbsp;&nbsp;#333</td></tr><tr><td>SKCC</td><td>&nbsp;&nbsp;#111</td></tr>"
           "<tr><td>UKSMG</td><td>&nbsp;&nbsp;#222</td></tr>"
        << QStringList{"999", "222", "888"} << QStringList{"999", "", "888"};
    // Club ids match the fields in any case, and an empty member id leaves its field empty; in
    // QMap order upper case sorts first, so "Fists" comes before "skcc".
    QTest::newRow("club ids in any case fill the fields")
        << ClubMap{{QStringLiteral("skcc"), club(ClubStatusQuery::ConfirmedClub, QStringLiteral("5"))},
                   {QStringLiteral("Fists"), club(ClubStatusQuery::ConfirmedClub, QStringLiteral(""))}}
        << QStringList{"Fists", "skcc"} << "<tr><td>Fists</td></tr><tr><td>skcc</td><td>&nbsp;&nbsp;#5</td></tr>"
        << QStringList{"5", "", ""} << none;
    QTest::newRow("no clubs") << ClubMap() << QStringList() << QString() << none << none;
}

void QsoFormAnswersTest::membership()
{
    QFETCH(ClubMap, clubs);
    QFETCH(QStringList, entries);
    QFETCH(QString, toolTipRows);
    QFETCH(QStringList, memberIds);
    QFETCH(QStringList, before);

    NewContactWidget form;
    // Wide enough for every club.
    child<QLabel>(form, "memberListLabel")->resize(2000, 20);
    type(form, QStringLiteral("OK1ABC"));
    const QStringList idFields = {QStringLiteral("skcc"), QStringLiteral("uksmg"), QStringLiteral("fists")};
    for (int i = 0; i < idFields.size(); ++i)
        field(form, idFields.at(i))->setText(before.at(i));

    // The result signal is emitted by hand for the typed callsign, so no real query is involved.
    emit MembershipQE::instance()->clubStatusResult(QStringLiteral("OK1ABC"), clubs);

    QCOMPARE(memberList(form), entries);
    QLabel *label = child<QLabel>(form, "memberListLabel");
    // The label joins the entries with three non-breaking spaces; an empty list also leaves the
    // tooltip empty.
    QCOMPARE(label->text(), entries.join(QStringLiteral("&nbsp;&nbsp;&nbsp;")));
    if (entries.isEmpty())
        QCOMPARE(label->toolTip(), QString());
    else
        QCOMPARE(label->toolTip(), QStringLiteral("<qt><b>Member</b><table cellspacing='2' cellpadding='0'>")
                                       + toolTipRows + QStringLiteral("</table></qt>"));
    for (int i = 0; i < idFields.size(); ++i)
        QCOMPARE(field(form, idFields.at(i))->text(), memberIds.at(i));

    // The next keystroke belongs to another station.
    type(form, QStringLiteral("X"));
    QVERIFY(memberList(form).isEmpty());
    QCOMPARE(label->text(), QString());
    QCOMPARE(label->toolTip(), QString());
}

void QsoFormAnswersTest::membershipForAnotherCallsign()
{
    NewContactWidget form;
    type(form, QStringLiteral("OK1ABC"));
    const ClubMap clubs = {{QStringLiteral("SKCC"), club(ClubStatusQuery::WorkedClub, QStringLiteral("1"))}};

    // Answers for a shorter callsign, the same one in lower case, or an empty one are ignored, and
    // the form's list, label and SKCC field stay empty.
    for (const QString &other : {QStringLiteral("OK1AB"), QStringLiteral("ok1abc"), QString()}) {
        emit MembershipQE::instance()->clubStatusResult(other, clubs);
        QVERIFY(memberList(form).isEmpty());
        QCOMPARE(child<QLabel>(form, "memberListLabel")->text(), QString());
        QCOMPARE(field(form, QStringLiteral("skcc"))->text(), QString());
    }

    // The real service answers for the callsign it was asked about.
    QSignalSpy answered(MembershipQE::instance(), &MembershipQE::clubStatusResult);
    // Leaving the field sends a real query, and the wait of up to 10 s ends once an answer for the
    // typed callsign arrives.
    emit child<NewContactEditLine>(form, "callsignEdit")->editingFinished();
    const auto answeredForForm = [&answered] {
        for (const QList<QVariant> &signal : std::as_const(answered)) {
            if (signal.at(0).toString() == QLatin1String("OK1ABC"))
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(answeredForForm(), 10000);
}

void QsoFormAnswersTest::labelFitting_data()
{
    QTest::addColumn<int>("fitting");     // clubs shown; -1: all of them without "..."
    QTest::addColumn<int>("extra");       // pixels added to the width that text needs
    QTest::addColumn<int>("expected");    // clubs expected; -1: all of them without "..."

    // Exactly the width a text needs, or more, shows that text; one pixel less drops to the next
    // shorter text with "...", and "..." alone stays even when the label is narrower than it.
    QTest::newRow("all, exactly") << -1 << 0 << -1;
    QTest::newRow("all, wider") << -1 << 50 << -1;
    for (int n = 3; n >= 0; --n) {
        QTest::addRow("%d and ..., exactly", n) << n << 0 << n;
        QTest::addRow("%d and ..., one more pixel", n) << n << 1 << n;
    }
    // One pixel short of all of them: the longest text with "..." that still fits.
    QTest::newRow("all less one pixel") << -1 << -1 << 3;
    QTest::newRow("one club less one pixel") << 1 << -1 << 0;
    QTest::newRow("narrower than ...") << 0 << -3 << 0;
}

void QsoFormAnswersTest::labelFitting()
{
    QFETCH(int, fitting);
    QFETCH(int, extra);
    QFETCH(int, expected);

    NewContactWidget form;
    type(form, QStringLiteral("OK1ABC"));
    const ClubMap clubs = {{QStringLiteral("AGCW"), club(ClubStatusQuery::ConfirmedClub, QString())},
                           {QStringLiteral("DARC"), club(ClubStatusQuery::WorkedClub, QString())},
                           {QStringLiteral("FISTS"), club(ClubStatusQuery::ConfirmedClub, QString())},
                           {QStringLiteral("SKCC"), club(ClubStatusQuery::NewClub, QString())}};
    QLabel *label = child<QLabel>(form, "memberListLabel");
    // Not laid out yet: only "...".
    label->resize(0, 20);
    emit MembershipQE::instance()->clubStatusResult(QStringLiteral("OK1ABC"), clubs);
    QCOMPARE(label->text(), QStringLiteral("..."));
    // All four clubs stay in the list even when the label shows only "...".
    QCOMPARE(memberList(form).size(), 4);

    const auto textFor = [&form](int count) {
        // A negative count stands for all four clubs without "...".
        return count < 0 ? labelHtml(form, 4, false) : labelHtml(form, count, true);
    };
    // The widths grow with each club, and "..." is narrower than the last club.
    for (int n = 0; n < 4; ++n)
        QVERIFY(htmlWidth(form, textFor(n)) < htmlWidth(form, textFor(n + 1)));
    QVERIFY(htmlWidth(form, textFor(3)) < htmlWidth(form, textFor(-1)));

    label->resize(htmlWidth(form, textFor(fitting)) + extra, 20);
    // The label has to have no frame or margins here, so the width its contents get is the width
    // set.
    QCOMPARE(label->contentsRect().width(), htmlWidth(form, textFor(fitting)) + extra);
    fitLabel(form);
    QCOMPARE(label->text(), textFor(expected));
    // The text ends in "..." exactly when not all clubs fit.
    QVERIFY(label->text().endsWith(QStringLiteral("...")) == (expected >= 0));
}

QTEST_MAIN(QsoFormAnswersTest)
#include "tst_qsoformanswers.moc"
