// The QSO entry form's contest numbering and exchange link, its profile and activity boxes,
// contacts handed over by other programs, the band and satellite fields and the values other
// panels read, on a real database with the real country file. Stored rows are read back with
// SELECT; times are compared in whole seconds.

#include <cmath>
#include <memory>

#include <QComboBox>
#include <QCompleter>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringListModel>
#include <QTest>
#include <QTextEdit>
#include <QTimeEdit>

#include "common/formtestsetup.h"
#include "common/dialoganswerer.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "data/activityprofile.h"
#include "data/data.h"
#include "data/mainlayoutprofile.h"
#include "data/rigprofile.h"
#include "data/stationprofile.h"
#include "models/logbookmodel.h"
#include "ui/newcontactwidget.h"

namespace {

// Most fields read here are line edits.
template<typename T = QLineEdit>
T *child(const QWidget &form, const char *name)
{
    // Forwards to FormTestSetup::child with QLineEdit as the default type, so most lookups can
    // omit it.
    return FormTestSetup::child<T>(form, name);
}

// Runs the statement on the default connection and returns the first column of the first row; a
// failed query or an empty result gives an invalid QVariant.
QVariant firstValue(const QString &statement)
{
    QSqlQuery query;
    if (!query.exec(statement) || !query.next())
        return QVariant();
    return query.value(0);
}

// Only name, callsign and locator vary; the other fields are fixed values that getters reads back
// through the form's own-station getters.
StationProfile stationProfile(const QString &name, const QString &callsign, const QString &locator)
{
    StationProfile profile;
    profile.profile_name = name;
    profile.callsign = callsign;
    profile.locator = locator;
    profile.operator_name = QStringLiteral("Jana");
    profile.qth_name = QStringLiteral("Brno");
    profile.sig = QStringLiteral("CZSIG");
    profile.sig_info = QStringLiteral("42");
    profile.iota = QStringLiteral("EU-001");
    profile.sota = QStringLiteral("OK/JM-001");
    profile.wwff = QStringLiteral("OKFF-0001");
    profile.vucc = QStringLiteral("JN89,JN99");
    return profile;
}

// Layout columns for init: name, QTH, locator, contest ID and the four exchange fields, so every
// contest field the tests use is on the form.
const QList<int> contestRow = {LogbookModel::COLUMN_NAME_INTL,  LogbookModel::COLUMN_QTH_INTL,
                               LogbookModel::COLUMN_GRIDSQUARE, LogbookModel::COLUMN_CONTEST_ID,
                               LogbookModel::COLUMN_SRX,        LogbookModel::COLUMN_SRX_STRING,
                               LogbookModel::COLUMN_STX,        LogbookModel::COLUMN_STX_STRING};

// A fixed UTC day at the given time, so stored times compare in whole seconds; utc(0, 0, 0) is
// that day's midnight, before the 08:00 contact in prepareFromDigitalPanel.
QDateTime utc(int hour, int minute, int second, int ms = 0)
{
    return QDateTime(QDate(2024, 5, 1), QTime(hour, minute, second, ms), Qt::UTC);
}

} // namespace

using FormTestSetup::exec;
using FormTestSetup::externalContact;
using FormTestSetup::storedRow;
using FormTestSetup::textOf;
using FormTestSetup::useLayout;
using FormTestSetup::useRigs;
using FormTestSetup::useStations;

// The tests share one database opened in initTestCase; init resets the contest parameters, the
// remembered satellite name, propagation and frequency, the station, the rigs and the layout
// before each test.
class NewContactContestTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void serials_data();
    void serials();
    void perBandSerials();
    void stopContest();
    void exchangeLink_data();
    void exchangeLink();
    void linkedLocatorStoredUpperCase();
    void contestFieldsAndCompleters();

    void stationProfileBox_data();
    void stationProfileBox();
    void stationChangeLooksUpAgain();
    void rigProfileOffsetAndPower();
    void activityPresets_data();
    void activityPresets();
    void comboBaseData_data();
    void comboBaseData();

    void externalCompletion();
    void externalFormValues_data();
    void externalFormValues();
    void externalOtherCallsign();
    void externalNeverAsks();
    void externalRefused();
    void prepareFromDigitalPanel_data();
    void prepareFromDigitalPanel();
    void prepareInManualMode();

    void bands_data();
    void bands();
    void propagationMode();
    void typedFrequencyMovesBands();

    void power_data();
    void power();
    void getters();

private:
    // Both bands of a split pair as the rig reports them, by way of 20 m, a band no satellite
    // uses: no mixed pair of an old and a new band is seen between the two band updates.
    static void updateBands(NewContactWidget &form, double tx, double rx)
    {
        form.changeFrequency(VFO1, 14.1, 14.1, 14.1);
        // The last argument carries tx and the two before it rx.
        form.changeFrequency(VFO1, rx, rx, tx);
    }
    // True from startContactTimer until the contact timer is stopped, for example by saving an
    // external contact for the same callsign.
    static bool timing(const NewContactWidget &form) { return form.isQSOTimeStarted(); }
    static void setManual(NewContactWidget &form, bool on) { form.setManualMode(on); }
    static QString currentCallsign(const NewContactWidget &form) { return form.workingState().callsign; }

    // A contact typed and saved from the form on 14.025 MHz.
    static void typeAndSave(NewContactWidget &form, const QString &callsign)
    {
        // keyClicks types key by key, so the form reacts to the callsign as it does to an
        // operator's typing before saveContact stores it.
        QTest::keyClicks(child(form, "callsignEdit"), callsign);
        form.saveContact();
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DialogAnswerer> m_answerer;
};

void NewContactContestTest::initTestCase()
{
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);
}

void NewContactContestTest::init()
{
    QVERIFY(FormTestSetup::startEmpty());
    // Removing every stored sequence and choosing type 1 gives one sequence for all bands, read
    // with an empty band name; perBandSerials switches to type 2.
    QVERIFY(LogParam::removeContestSeqnos());
    QVERIFY(LogParam::setContestSeqnoType(1));
    QVERIFY(LogParam::setNewContactSatName(QString()));
    QVERIFY(LogParam::setNewContactPropMode(QString()));
    // 14.025 MHz is the frequency a new form opens on, putting saved contacts on 20 m.
    QVERIFY(LogParam::setNewContactFreq(14.025));
    useStations({stationProfile(QStringLiteral("Home"), QStringLiteral("OK1TST"), QStringLiteral("JN89"))},
                QStringLiteral("Home"));
    // No rig profile, so no rig offset or default power touches the form's frequency and power.
    QVERIFY(useRigs({}, QString()));
    useLayout(contestRow);
    // externalNeverAsks and externalRefused read answered() to check that no dialog came up.
    m_answerer = std::make_unique<DialogAnswerer>();
}

void NewContactContestTest::cleanup()
{
    m_answerer.reset();
}

// ---------------------------------------------------------------------------------------------
// Contest numbering

void NewContactContestTest::serials_data()
{
    // storedID is the contest ID remembered before the form opens, typedID the one in the form,
    // shownSerial what is typed into the sent number. When the IDs differ, letter case included,
    // the save starts a contest: the contact gets 1, not 017, and the field shows 002. With the
    // same ID the shown number is stored and the next is one higher, 999 giving 1000; a
    // storedSerial of 0 leaves stx unchecked.
    QTest::addColumn<QString>("storedID");
    QTest::addColumn<QString>("typedID");
    QTest::addColumn<QString>("shownSerial");
    QTest::addColumn<int>("storedSerial");
    QTest::addColumn<QString>("nextShown");
    QTest::addColumn<bool>("starts");

    QTest::newRow("new ID starts at one") << "" << "CQ-WW-CW" << "017" << 1 << "002" << true;
    QTest::newRow("other ID starts again") << "CQ-WPX-CW" << "CQ-WW-CW" << "017" << 1 << "002" << true;
    QTest::newRow("letter case is another contest") << "cq-ww-cw" << "CQ-WW-CW" << "017" << 1 << "002" << true;
    QTest::newRow("same ID goes on") << "CQ-WW-CW" << "CQ-WW-CW" << "017" << 17 << "018" << false;
    QTest::newRow("edited to 050") << "CQ-WW-CW" << "CQ-WW-CW" << "050" << 50 << "051" << false;
    QTest::newRow("four digits") << "CQ-WW-CW" << "CQ-WW-CW" << "999" << 999 << "1000" << false;
    // x1 is no number: the sequence starts over and the field shows 001.
    QTest::newRow("not a number restarts at one") << "CQ-WW-CW" << "CQ-WW-CW" << "x1" << 0 << "001" << false;
}

void NewContactContestTest::serials()
{
    QFETCH(QString, storedID);
    QFETCH(QString, typedID);
    QFETCH(QString, shownSerial);
    QFETCH(int, storedSerial);
    QFETCH(QString, nextShown);
    QFETCH(bool, starts);

    QVERIFY(LogParam::setContestId(storedID));
    NewContactWidget form;
    QSignalSpy started(&form, &NewContactWidget::contestStarted);
    // Set by program: the form takes the ID as it stands when saving.
    child(form, "contestIDEdit")->setText(typedID);
    child(form, "stxEdit")->setText(shownSerial);
    typeAndSave(form, QStringLiteral("DL1ABC"));

    const QSqlRecord row = storedRow(QStringLiteral("callsign = 'DL1ABC'"));
    QVERIFY(!row.isEmpty());
    QCOMPARE(row.value(QStringLiteral("contest_id")).toString(), typedID);
    if (storedSerial > 0)
        QCOMPARE(row.value(QStringLiteral("stx")).toInt(), storedSerial);
    QCOMPARE(child(form, "stxEdit")->text(), nextShown);
    // The single sequence in LogParam holds the number now shown, e.g. 18 after storing 17.
    QCOMPARE(LogParam::getContestSeqno(QString()), nextShown.toInt());
    QCOMPARE(LogParam::getContestId(), typedID);
    QCOMPARE(started.count(), starts ? 1 : 0);
    // A start reports the ID and a start time equal, in whole seconds, to the stored contact's
    // start_time, and that time also becomes the contest's dupe date.
    if (starts) {
        QCOMPARE(started.at(0).at(0).toString(), typedID);
        const qint64 start = row.value(QStringLiteral("start_time")).toDateTime().toSecsSinceEpoch();
        QCOMPARE(started.at(0).at(1).toDateTime().toSecsSinceEpoch(), start);
        QCOMPARE(LogParam::getContestDupeDate().toSecsSinceEpoch(), start);
    }

    // The same ID again never restarts, whatever the first save did.
    typeAndSave(form, QStringLiteral("DL2ABC"));
    // The count is unchanged: the second save stores the number the first one left in the field,
    // e.g. 2 after a start.
    QCOMPARE(started.count(), starts ? 1 : 0);
    QCOMPARE(storedRow(QStringLiteral("callsign = 'DL2ABC'")).value(QStringLiteral("stx")).toInt(),
             nextShown.toInt());
}

// With type 2 each band keeps its own counter under its band name. On 20 m two saves from 001
// leave 003 shown and the counter at 3; on 40 m the field shows 001, the contact stores 1 and the
// 40 m counter becomes 2, while 20 m stays at 3.
void NewContactContestTest::perBandSerials()
{
    QVERIFY(LogParam::setContestId(QStringLiteral("TEST")));
    QVERIFY(LogParam::setContestSeqnoType(2));
    NewContactWidget form;
    child(form, "contestIDEdit")->setText(QStringLiteral("TEST"));
    auto *rx = child<QDoubleSpinBox>(form, "freqRXEdit");

    rx->setValue(14.025);
    QCOMPARE(child(form, "stxEdit")->text(), QStringLiteral("001"));
    typeAndSave(form, QStringLiteral("DL1ABC"));
    typeAndSave(form, QStringLiteral("DL2ABC"));
    QCOMPARE(child(form, "stxEdit")->text(), QStringLiteral("003"));
    QCOMPARE(LogParam::getContestSeqno(QStringLiteral("20m")), 3);

    // Another band shows its own next number, "001" while it has none.
    rx->setValue(7.010);
    QCOMPARE(child(form, "stxEdit")->text(), QStringLiteral("001"));
    typeAndSave(form, QStringLiteral("DL3ABC"));
    QCOMPARE(storedRow(QStringLiteral("callsign = 'DL3ABC'")).value(QStringLiteral("stx")).toInt(), 1);
    QCOMPARE(LogParam::getContestSeqno(QStringLiteral("40m")), 2);
    QCOMPARE(LogParam::getContestSeqno(QStringLiteral("20m")), 3);

    rx->setValue(14.030);
    // Back on 20 m the field shows that band's 003 again.
    QCOMPARE(child(form, "stxEdit")->text(), QStringLiteral("003"));
    // A number the operator typed stays while the rig moves within the band.
    child(form, "stxEdit")->setText(QStringLiteral("050"));
    // All four frequencies stay inside 20 m, from just above the last value to near the band's
    // top.
    for (double freq : {14.0301, 14.0302, 14.150, 14.349})
        rx->setValue(freq);
    QCOMPARE(child(form, "stxEdit")->text(), QStringLiteral("050"));
    // The single sequence was never touched.
    QCOMPARE(LogParam::getContestSeqno(QString()), 1);
}

// One save remembers the ID and sets the dupe date; with a second callsign typed the field shows
// 002. Stopping resets the sent number to 001, forgets the ID and the dupe date, deletes every
// sequence row in log_param and clears the callsign, while the ID field keeps its text.
void NewContactContestTest::stopContest()
{
    NewContactWidget form;
    child(form, "contestIDEdit")->setText(QStringLiteral("CQ-WW-CW"));
    typeAndSave(form, QStringLiteral("DL1ABC"));
    QCOMPARE(LogParam::getContestId(), QStringLiteral("CQ-WW-CW"));
    QVERIFY(LogParam::getContestDupeDate().isValid());
    QTest::keyClicks(child(form, "callsignEdit"), QStringLiteral("DL2ABC"));
    QCOMPARE(child(form, "stxEdit")->text(), QStringLiteral("002"));

    form.stopContest();
    QCOMPARE(child(form, "stxEdit")->text(), QStringLiteral("001"));
    QCOMPARE(LogParam::getContestId(), QString());
    QVERIFY(!LogParam::getContestDupeDate().isValid());
    // The LIKE pattern matches every sequence row, the single one and those per band.
    QVERIFY(firstValue(QStringLiteral("SELECT COUNT(*) FROM log_param WHERE name LIKE 'contest/seqnos/%'"))
                .toInt()
            == 0);
    QCOMPARE(child(form, "callsignEdit")->text(), QString());
    // The field keeps the ID: saving with it starts the contest again.
    QCOMPARE(child(form, "contestIDEdit")->text(), QStringLiteral("CQ-WW-CW"));
    QSignalSpy started(&form, &NewContactWidget::contestStarted);
    typeAndSave(form, QStringLiteral("DL3ABC"));
    QCOMPARE(started.count(), 1);
}

// ---------------------------------------------------------------------------------------------
// Received exchange link

void NewContactContestTest::exchangeLink_data()
{
    // column is the field the received exchange is linked to; validator says whether the exchange
    // takes that field's validator, upperCase whether its style sheet shows upper case. -1 and the
    // mode column link no line edit, so the exchange is emptied.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("validator");
    QTest::addColumn<bool>("upperCase");

    QTest::newRow("locator") << int(LogbookModel::COLUMN_GRIDSQUARE) << "gridEdit" << true << true;
    QTest::newRow("CQ zone") << int(LogbookModel::COLUMN_CQZ) << "cqzEdit" << true << false;
    QTest::newRow("ITU zone") << int(LogbookModel::COLUMN_ITUZ) << "ituEdit" << true << false;
    QTest::newRow("state") << int(LogbookModel::COLUMN_STATE) << "stateEdit" << false << false;
    QTest::newRow("age") << int(LogbookModel::COLUMN_AGE) << "ageEdit" << true << false;
    QTest::newRow("name") << int(LogbookModel::COLUMN_NAME_INTL) << "nameEdit" << false << false;
    QTest::newRow("QTH") << int(LogbookModel::COLUMN_QTH_INTL) << "qthEdit" << false << false;
    QTest::newRow("received power") << int(LogbookModel::COLUMN_RX_PWR) << "rx_pwrEdit" << true << false;
    QTest::newRow("no link") << -1 << "" << false << false;
    QTest::newRow("a column outside the table") << int(LogbookModel::COLUMN_MODE) << "" << false << false;
}

void NewContactContestTest::exchangeLink()
{
    QFETCH(int, column);
    QFETCH(QString, field);
    QFETCH(bool, validator);
    QFETCH(bool, upperCase);

    NewContactWidget form;
    QLineEdit *exchange = child(form, "srx_stringEdit");
    // A link to another field first: the new link replaces it.
    QLineEdit *state = child(form, "stateEdit");
    // First linked to state, so each row also checks that a new link, or none, replaces the old
    // one.
    form.changeSRXStringLink(LogbookModel::COLUMN_STATE);

    exchange->setText(QStringLiteral("stale"));
    // Object names are plain char strings, hence toLatin1.
    QLineEdit *linked = field.isEmpty() ? nullptr : child(form, field.toLatin1().constData());
    if (linked)
        linked->setText(QStringLiteral("15"));
    // Linking copies the linked field's 15 into the exchange, replacing the stale text; with no
    // linked field the exchange is emptied.
    form.changeSRXStringLink(column);

    QCOMPARE(exchange->text(), linked ? QStringLiteral("15") : QString());
    QCOMPARE(exchange->validator() != nullptr, validator);
    // The very validator object of the linked field, not just an equal one.
    if (linked && validator)
        QCOMPARE(exchange->validator(), linked->validator());
    QCOMPARE(exchange->styleSheet().contains(QLatin1String("uppercase")), upperCase);

    // The old link is gone.
    if (linked != state) {
        // Skipped in the state row, where the old and the new link are one field.
        const QString before = exchange->text();
        state->setText(QStringLiteral("TX"));
        QCOMPARE(exchange->text(), before);
        // Typing into the exchange no longer reaches the state field either.
        exchange->setText(QStringLiteral("99"));
        QCOMPARE(state->text(), QStringLiteral("TX"));
    }
    if (!linked)
        return;

    // Both ways, each change copied exactly once.
    QSignalSpy exchangeChanges(exchange, &QLineEdit::textChanged);
    QSignalSpy linkedChanges(linked, &QLineEdit::textChanged);
    linked->setText(QStringLiteral("16"));
    QCOMPARE(exchange->text(), QStringLiteral("16"));
    exchange->setText(QStringLiteral("17"));
    QCOMPARE(linked->text(), QStringLiteral("17"));
    // One textChanged each: the mirrored copy does not bounce back as a second change.
    QCOMPARE(exchangeChanges.count(), 1);
    QCOMPARE(linkedChanges.count(), 1);

    // Back to no link: the exchange is emptied and follows nothing.
    form.changeSRXStringLink(-1);
    QCOMPARE(exchange->text(), QString());
    // The validator and the upper-case style sheet go with the link.
    QCOMPARE(exchange->validator(), nullptr);
    QCOMPARE(exchange->styleSheet(), QString());
    linked->setText(QStringLiteral("18"));
    QCOMPARE(exchange->text(), QString());
}

// The exchange and the linked locator hold the text as typed in lower case, yet both columns are
// stored in upper case.
void NewContactContestTest::linkedLocatorStoredUpperCase()
{
    QVERIFY(LogParam::setContestId(QStringLiteral("TEST")));
    NewContactWidget form;
    child(form, "contestIDEdit")->setText(QStringLiteral("TEST"));
    form.changeSRXStringLink(LogbookModel::COLUMN_GRIDSQUARE);
    QTest::keyClicks(child(form, "callsignEdit"), QStringLiteral("DL1ABC"));
    // Lower case typed into the exchange reaches the grid field unchanged.
    child(form, "srx_stringEdit")->setText(QStringLiteral("jo62qm"));
    QCOMPARE(child(form, "gridEdit")->text(), QStringLiteral("jo62qm"));
    form.saveContact();
    const QSqlRecord row = storedRow(QStringLiteral("callsign = 'DL1ABC'"));
    QCOMPARE(row.value(QStringLiteral("srx_string")).toString(), QStringLiteral("JO62QM"));
    QCOMPARE(row.value(QStringLiteral("gridsquare")).toString(), QStringLiteral("JO62QM"));
}

// The window is shown and active so isVisible and hasFocus can hold. The four exchange fields are
// disabled with a tooltip while the contest ID is empty and enabled without one once it is typed;
// a program's setText changes nothing until setContestFieldsState runs.
void NewContactContestTest::contestFieldsAndCompleters()
{
    // SIG is added so its field and completer are on the form.
    useLayout(contestRow + QList<int>{LogbookModel::COLUMN_SIG_INTL});
    NewContactWidget form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QLineEdit *contest = child(form, "contestIDEdit");
    const QList<QLineEdit *> exchange = {child(form, "srxEdit"),
                                         child(form, "srx_stringEdit"), child(form, "stxEdit"),
                                         child(form, "stx_stringEdit")};
    // True when each field's enabled state equals enabled and its tooltip is empty exactly when it
    // is enabled.
    const auto allEnabled = [&exchange](bool enabled) {
        for (QLineEdit *field : exchange) {
            if (field->isEnabled() != enabled || field->toolTip().isEmpty() == !enabled)
                return false;
        }
        return true;
    };
    QVERIFY(allEnabled(false));
    QCOMPARE(exchange.at(0)->toolTip(), QStringLiteral("Contest ID must be filled in to activate"));

    QTest::keyClicks(contest, QStringLiteral("XYZ-TEST"));
    QVERIFY(allEnabled(true));
    for (QLineEdit *field : exchange)
        QVERIFY(field->isVisible());
    contest->selectAll();
    // Deleting the whole ID by key disables the fields again.
    QTest::keyClick(contest, Qt::Key_Delete);
    QVERIFY(allEnabled(false));

    // Set by the program: the state follows only when asked.
    contest->setText(QStringLiteral("XYZ-TEST"));
    QVERIFY(allEnabled(false));
    form.setContestFieldsState();
    QVERIFY(allEnabled(true));

    // What the contact just saved used is offered at the next focus.
    QVERIFY(LogParam::setContestId(QStringLiteral("XYZ-TEST")));
    form.findChild<QLineEdit *>(QStringLiteral("sigEdit"))->setText(QStringLiteral("MYSIG"));
    typeAndSave(form, QStringLiteral("DL1ABC"));
    // Focus goes elsewhere first so focusing the contest field is a fresh focus-in; QTRY_VERIFY
    // waits because focus changes arrive through events.
    child(form, "callsignEdit")->setFocus();
    contest->setFocus();
    QTRY_VERIFY(contest->hasFocus());
    // The completer must hold a QStringListModel, or qobject_cast gives null and the next check
    // fails.
    auto *contestModel = qobject_cast<QStringListModel *>(contest->completer()->model());
    QVERIFY(contestModel);
    QVERIFY(contestModel->stringList().contains(QStringLiteral("XYZ-TEST")));
    QLineEdit *sig = child(form, "sigEdit");
    sig->setFocus();
    QTRY_VERIFY(sig->hasFocus());
    auto *sigModel = qobject_cast<QStringListModel *>(sig->completer()->model());
    QVERIFY(sigModel);
    QVERIFY(sigModel->stringList().contains(QStringLiteral("MYSIG")));
}

// ---------------------------------------------------------------------------------------------
// Profiles and activities

void NewContactContestTest::stationProfileBox_data()
{
    // profiles is how many profiles exist, current the one selected beforehand, shown the one the
    // box and the manager must end on.
    QTest::addColumn<int>("profiles");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("shown");

    QTest::newRow("none selected: the first becomes current") << 2 << "" << "Alpha";
    QTest::newRow("the selected one") << 2 << "Beta" << "Beta";
    QTest::newRow("no profiles") << 0 << "" << "";
}

void NewContactContestTest::stationProfileBox()
{
    QFETCH(int, profiles);
    QFETCH(QString, current);
    QFETCH(QString, shown);

    QList<StationProfile> list;
    // Beta is added before Alpha, so a current Alpha in the first row shows the first profile is
    // picked by name, not by insertion order.
    if (profiles > 0) {
        list << stationProfile(QStringLiteral("Beta"), QStringLiteral("OK2TST"), QStringLiteral("JN99"))
             << stationProfile(QStringLiteral("Alpha"), QStringLiteral("OK1TST"), QStringLiteral("JN89"));
    }
    useStations(list, current);
    NewContactWidget form;
    auto *box = child<QComboBox>(form, "stationProfileCombo");
    QCOMPARE(box->count(), profiles);
    QCOMPARE(box->currentText(), shown);
    QCOMPARE(StationProfilesManager::instance()->getCurProfile1().profile_name, shown);
    // The callsign comes from the current profile and is empty when there is none.
    QCOMPARE(form.getMyCallsign(), profiles ? StationProfilesManager::instance()->getCurProfile1().callsign : QString());
}

// The distance label must be recomputed when the station changes: the second profile sits at
// another locator, so the text must differ and stay filled.
void NewContactContestTest::stationChangeLooksUpAgain()
{
    useStations({stationProfile(QStringLiteral("Home"), QStringLiteral("OK1TST"), QStringLiteral("JN89")),
                 stationProfile(QStringLiteral("Far"), QStringLiteral("VK2TST"), QStringLiteral("QF56"))},
                QStringLiteral("Home"));
    NewContactWidget form;
    QTest::keyClicks(child(form, "callsignEdit"), QStringLiteral("DL1ABC"));
    const QString nearDistance = child<QLabel>(form, "distanceInfo")->text();
    QVERIFY(!nearDistance.isEmpty());
    child<QComboBox>(form, "stationProfileCombo")->setCurrentText(QStringLiteral("Far"));
    QCOMPARE(StationProfilesManager::instance()->getCurProfile1().profile_name, QStringLiteral("Far"));
    QVERIFY(!child<QLabel>(form, "distanceInfo")->text().isEmpty());
    QVERIFY(child<QLabel>(form, "distanceInfo")->text() != nearDistance);
}

// Offsets shift the remembered 7.010 MHz: RX 7.010 + 0.0015 = 7.0115 MHz and TX 7.010 − 0.001 =
// 7.009 MHz, compared in whole hertz through qRound so floating-point noise cannot fail them.
// Plain has no offsets and 100 W.
void NewContactContestTest::rigProfileOffsetAndPower()
{
    RigProfile plain;
    plain.profile_name = QStringLiteral("Plain");
    plain.default_pwr = 100;
    RigProfile offset;
    offset.profile_name = QStringLiteral("Offset");
    offset.rit_offset = 0.0015;
    offset.xit_offset = -0.001;
    offset.default_pwr = 5;
    QVERIFY(useRigs({plain, offset}, QString()));
    QVERIFY(LogParam::setNewContactFreq(7.010));

    NewContactWidget form;
    auto *box = child<QComboBox>(form, "rigEdit");
    // None selected: the first in name order is made current.
    QCOMPARE(box->currentText(), QStringLiteral("Offset"));
    QCOMPARE(RigProfilesManager::instance()->getCurProfile1().profile_name, QStringLiteral("Offset"));
    QCOMPARE(qRound(child<QDoubleSpinBox>(form, "freqRXEdit")->value() * 1e6), 7011500);
    QCOMPARE(qRound(child<QDoubleSpinBox>(form, "freqTXEdit")->value() * 1e6), 7009000);
    QCOMPARE(child<QDoubleSpinBox>(form, "powerEdit")->value(), 5.0);
    QCOMPARE(form.getBand(), QStringLiteral("40m"));

    QSignalSpy changed(&form, &NewContactWidget::rigProfileChanged);
    // One rigProfileChanged, and both frequencies return to 7.010 MHz with Plain's 100 W.
    box->setCurrentText(QStringLiteral("Plain"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(RigProfilesManager::instance()->getCurProfile1().profile_name, QStringLiteral("Plain"));
    QCOMPARE(qRound(child<QDoubleSpinBox>(form, "freqRXEdit")->value() * 1e6), 7010000);
    QCOMPARE(qRound(child<QDoubleSpinBox>(form, "freqTXEdit")->value() * 1e6), 7010000);
    QCOMPARE(child<QDoubleSpinBox>(form, "powerEdit")->value(), 100.0);

    // In manual mode the box sets the power only.
    setManual(form, true);
    // In manual mode only the 5 W is taken; the current profile stays Plain and no signal fires.
    box->setCurrentText(QStringLiteral("Offset"));
    QCOMPARE(child<QDoubleSpinBox>(form, "powerEdit")->value(), 5.0);
    QCOMPARE(RigProfilesManager::instance()->getCurProfile1().profile_name, QStringLiteral("Plain"));
    QCOMPARE(changed.count(), 1);
    setManual(form, false);
    // Leaving manual mode shows the current Plain again.
    QCOMPARE(box->currentText(), QStringLiteral("Plain"));
    QVERIFY(useRigs({}, QString()));
}

void NewContactContestTest::activityPresets_data()
{
    // Preset keys are column numbers as text, converted back in activityPresets; a null value
    // counts as no preset. The form starts at Ionoscatter, so a row that keeps it shows no
    // propagation was preset; exchangeEnabled follows whether a contest ID got filled.
    QTest::addColumn<QVariantMap>("presets");
    QTest::addColumn<QString>("contest");
    QTest::addColumn<QString>("propagation");
    QTest::addColumn<QString>("satName");
    QTest::addColumn<bool>("exchangeEnabled");

    QTest::newRow("contest ID only") << QVariantMap{{QStringLiteral("50"), QStringLiteral("ARRL-FD")}} << "ARRL-FD"
                                     << "Ionoscatter" << "" << true;
    QTest::newRow("satellite") << QVariantMap{{QStringLiteral("115"), QStringLiteral("Satellite")},
                                              {QStringLiteral("132"), QStringLiteral("QO-100")}}
                               << "" << "Satellite" << "QO-100" << false;
    QTest::newRow("null value is no preset") << QVariantMap{{QStringLiteral("50"), QVariant()}} << ""
                                             << "Ionoscatter" << "" << false;
    QTest::newRow("unknown activity") << QVariantMap() << "" << "Ionoscatter" << "" << false;
}

void NewContactContestTest::activityPresets()
{
    QFETCH(QVariantMap, presets);
    QFETCH(QString, contest);
    QFETCH(QString, propagation);
    QFETCH(QString, satName);
    QFETCH(bool, exchangeEnabled);

    ActivityProfile activity;
    activity.profile_name = QStringLiteral("Activity");
    // Each key becomes a LogbookModel::ColumnID carrying its value.
    for (auto it = presets.cbegin(); it != presets.cend(); ++it)
        activity.fieldValues.insert(LogbookModel::ColumnID(it.key().toInt()), it.value());
    ActivityProfilesManager::instance()->addProfile(activity.profile_name, activity);

    NewContactWidget form;
    auto *propagationBox = child<QComboBox>(form, "propagationModeEdit");
    propagationBox->setCurrentText(QStringLiteral("Ionoscatter"));
    QCOMPARE(propagationBox->currentText(), QStringLiteral("Ionoscatter"));
    // An empty map applies a name never registered, so nothing may change.
    form.setValuesFromActivity(presets.isEmpty() ? QStringLiteral("Nothing") : activity.profile_name);

    QCOMPARE(child(form, "contestIDEdit")->text(), contest);
    QCOMPARE(propagationBox->currentText(), propagation);
    QCOMPARE(child(form, "satNameEdit")->text(), satName);
    QCOMPARE(child(form, "stxEdit")->isEnabled(), exchangeEnabled);
    // Removed so later tests see no such activity.
    ActivityProfilesManager::instance()->removeProfile(activity.profile_name);
}

void NewContactContestTest::comboBaseData_data()
{
    // setComboBaseData selects the item whose data equals the text exactly; lower case, unknown or
    // empty text leaves the box on the R set just before.
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("selected");

    QTest::newRow("yes") << "Y" << "Y";
    QTest::newRow("queued") << "Q" << "Q";
    QTest::newRow("other letter case") << "y" << "R";
    QTest::newRow("unknown") << "X" << "R";
    QTest::newRow("empty") << "" << "R";
}

void NewContactContestTest::comboBaseData()
{
    QFETCH(QString, data);
    QFETCH(QString, selected);

    NewContactWidget form;
    auto *box = child<QComboBox>(form, "qslSentBox");
    // Starting from R lets the unmatched rows show that the choice is left as it was.
    NewContactWidget::setComboBaseData(box, QStringLiteral("R"));
    QCOMPARE(box->currentData().toString(), QStringLiteral("R"));
    NewContactWidget::setComboBaseData(box, data);
    QCOMPARE(box->currentData().toString(), selected);
}

// ---------------------------------------------------------------------------------------------
// Contacts from other programs

void NewContactContestTest::externalCompletion()
{
    // The first contact runs without a contest: dxcc comes from the country file and
    // station_callsign from the current station profile.
    NewContactWidget form;
    QSignalSpy added(&form, &NewContactWidget::contactAdded);

    // Completed on the form's road as the store completes it (its own tests check how), and
    // announced by the form with the row's own id.
    form.saveExternalContact(externalContact(QStringLiteral("JA1ABC"), utc(11, 1, 0), 14.074, QStringLiteral("20m")));
    QSqlRecord row = storedRow(QStringLiteral("callsign = 'JA1ABC'"));
    QCOMPARE(row.value(QStringLiteral("dxcc")).toInt(), 339);
    QCOMPARE(row.value(QStringLiteral("station_callsign")).toString(), QStringLiteral("OK1TST"));
    // contactAdded fires once, carrying the inserted row with the same id as the stored one.
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.at(0).at(0).value<QSqlRecord>().value(QStringLiteral("id")).toLongLong(),
             row.value(QStringLiteral("id")).toLongLong());

    // The form's contest carries its sent exchange into the contact and advances.
    QVERIFY(LogParam::setContestId(QStringLiteral("TEST")));
    child(form, "contestIDEdit")->setText(QStringLiteral("TEST"));
    // With a contest running the form's sent number 010 is stored as 10 and its sent exchange as
    // 15, the received number 077 is not taken, and the field then shows 011.
    child(form, "stxEdit")->setText(QStringLiteral("010"));
    child(form, "stx_stringEdit")->setText(QStringLiteral("15"));
    child(form, "srxEdit")->setText(QStringLiteral("077"));
    form.saveExternalContact(externalContact(QStringLiteral("W1AW"), utc(11, 2, 0), 14.074, QStringLiteral("20m")));
    row = storedRow(QStringLiteral("callsign = 'W1AW'"));
    QCOMPARE(row.value(QStringLiteral("stx")).toInt(), 10);
    QCOMPARE(row.value(QStringLiteral("stx_string")).toString(), QStringLiteral("15"));
    QVERIFY(row.value(QStringLiteral("srx")).isNull());
    QCOMPARE(child(form, "stxEdit")->text(), QStringLiteral("011"));
}

void NewContactContestTest::externalFormValues_data()
{
    QTest::addColumn<QString>("recordGrid");
    QTest::addColumn<QString>("storedGrid");
    QTest::addColumn<bool>("place");

    // The form holds the same callsign with a six-character locator. A record locator that is
    // empty, equal, or the same square in any case gives way to the form's longer one, while a
    // longer record locator is kept. place says whether QTH, state and IOTA come from the form;
    // for another square they do not.
    QTest::newRow("longer form locator of the square") << "JO62" << "JO62QM" << true;
    QTest::newRow("lower-case square") << "jo62" << "JO62QM" << true;
    QTest::newRow("no locator") << "" << "JO62QM" << true;
    QTest::newRow("same locator") << "JO62QM" << "JO62QM" << true;
    QTest::newRow("longer record locator") << "JO62QM45" << "JO62QM45" << true;
    QTest::newRow("another square") << "JN89" << "JN89" << false;
}

void NewContactContestTest::externalFormValues()
{
    QFETCH(QString, recordGrid);
    QFETCH(QString, storedGrid);
    QFETCH(bool, place);

    NewContactWidget form;
    QTest::keyClicks(child(form, "callsignEdit"), QStringLiteral("DL1ABC"));
    // The contact timer runs before saving, so the save can be seen stopping it.
    form.startContactTimer();
    QVERIFY(timing(form));
    child(form, "nameEdit")->setText(QStringLiteral("Hans"));
    child(form, "qthEdit")->setText(QStringLiteral("Berlin"));
    child(form, "gridEdit")->setText(QStringLiteral("JO62QM"));
    child(form, "cqzEdit")->setText(QStringLiteral("14"));
    // Emptied so the stored ITU zone shows whether an empty form field beats the record's 28.
    child(form, "ituEdit")->setText(QString());
    child(form, "emailEdit")->setText(QStringLiteral("hans@example.org"));
    child(form, "dokEdit")->setText(QStringLiteral("D01"));
    child(form, "stateEdit")->setText(QStringLiteral("BE"));
    child(form, "iotaEdit")->setText(QStringLiteral("EU-042"));

    QSqlRecord record = externalContact(QStringLiteral("DL1ABC"), utc(12, 0, 0), 14.074, QStringLiteral("20m"));
    record.setValue(QStringLiteral("gridsquare"), recordGrid);
    record.setValue(QStringLiteral("ituz"), 28);
    form.saveExternalContact(record);

    const QSqlRecord row = storedRow(QStringLiteral("callsign = 'DL1ABC'"));
    QVERIFY(!row.isEmpty());
    // Saving for the same callsign stops the timer yet leaves the form filled.
    QVERIFY(!timing(form));
    // Name, e-mail and DOK are taken from the form in every row.
    QCOMPARE(textOf(row, "name_intl"), QStringLiteral("Hans"));
    QCOMPARE(textOf(row, "email"), QStringLiteral("hans@example.org"));
    QCOMPARE(textOf(row, "darc_dok"), QStringLiteral("D01"));
    QCOMPARE(textOf(row, "gridsquare"), storedGrid);
    QCOMPARE(textOf(row, "qth_intl"), place ? QStringLiteral("Berlin") : QString());
    QCOMPARE(textOf(row, "state"), place ? QStringLiteral("BE") : QString());
    QCOMPARE(textOf(row, "iota"), place ? QStringLiteral("EU-042") : QString());
    // The form's zones win, the emptied ITU zone too; another square keeps the entity's.
    QCOMPARE(textOf(row, "cqz"), place ? QStringLiteral("14") : QStringLiteral("14"));
    QCOMPARE(textOf(row, "ituz"), place ? QString() : QStringLiteral("28"));
    // The form is not reset.
    QCOMPARE(child(form, "callsignEdit")->text(), QStringLiteral("DL1ABC"));
    QCOMPARE(child(form, "nameEdit")->text(), QStringLiteral("Hans"));
}

// A record for another callsign takes nothing from the form: name and locator stay empty, the
// timer keeps running and the typed callsign stays.
void NewContactContestTest::externalOtherCallsign()
{
    NewContactWidget form;
    QTest::keyClicks(child(form, "callsignEdit"), QStringLiteral("DL1ABC"));
    form.startContactTimer();
    child(form, "nameEdit")->setText(QStringLiteral("Hans"));
    child(form, "gridEdit")->setText(QStringLiteral("JO62QM"));
    form.saveExternalContact(externalContact(QStringLiteral("OK2XYZ"), utc(12, 0, 0), 14.074, QStringLiteral("20m")));
    const QSqlRecord row = storedRow(QStringLiteral("callsign = 'OK2XYZ'"));
    QVERIFY(!row.isEmpty());
    QVERIFY(timing(form));
    QCOMPARE(textOf(row, "name_intl"), QString());
    QCOMPARE(textOf(row, "gridsquare"), QString());
    QCOMPARE(child(form, "callsignEdit")->text(), QStringLiteral("DL1ABC"));
}

void NewContactContestTest::externalNeverAsks()
{
    NewContactWidget form;
    // Exchange fields filled without a contest ID: the form's own save would warn.
    child(form, "srxEdit")->setText(QStringLiteral("5"));
    // Without a contest ID these fields are not stored: stx_string stays null.
    child(form, "stx_stringEdit")->setText(QStringLiteral("599"));
    QSignalSpy added(&form, &NewContactWidget::contactAdded);
    form.saveExternalContact(externalContact(QStringLiteral("OK2XYZ"), utc(12, 0, 0), 14.074, QStringLiteral("20m")));
    QCOMPARE(added.count(), 1);
    // The pause gives any queued dialog time to appear before answered() is read.
    QTest::qWait(200);
    QVERIFY(m_answerer->answered().isEmpty());
    QVERIFY(storedRow(QStringLiteral("callsign = 'OK2XYZ'")).value(QStringLiteral("stx_string")).isNull());
}

// An insert trigger aborts every insert into contacts: the save fails with no contactAdded and no
// dialog, and the same record saves once the trigger is dropped.
void NewContactContestTest::externalRefused()
{
    QVERIFY(exec(QStringLiteral("CREATE TRIGGER refuse_contacts BEFORE INSERT ON contacts"
                                " BEGIN SELECT RAISE(ABORT, 'the log is closed'); END")));
    NewContactWidget form;
    QSignalSpy added(&form, &NewContactWidget::contactAdded);
    form.saveExternalContact(externalContact(QStringLiteral("OK2XYZ"), utc(12, 0, 0), 14.074, QStringLiteral("20m")));
    QCOMPARE(added.count(), 0);
    QTest::qWait(100);
    QVERIFY(m_answerer->answered().isEmpty());
    QVERIFY(exec(QStringLiteral("DROP TRIGGER refuse_contacts")));
    form.saveExternalContact(externalContact(QStringLiteral("OK2XYZ"), utc(12, 0, 0), 14.074, QStringLiteral("20m")));
    QCOMPARE(added.count(), 1);
}

void NewContactContestTest::prepareFromDigitalPanel_data()
{
    // previous says whether the earlier contact's name is filled. Without a grid it is filled only
    // for the upper-case client string of the third row; the lower-case spelling of the last row
    // is not matched.
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("client");
    QTest::addColumn<bool>("previous");

    QTest::newRow("with grid") << "DL1ABC" << "JO62" << "WSJT-X" << true;
    QTest::newRow("no grid") << "DL1ABC" << "" << "WSJT-X" << false;
    QTest::newRow("no grid from WRITELOG") << "DL1ABC" << "" << "WRITELOG 12" << true;
    QTest::newRow("no grid, writelog in lower case") << "DL1ABC" << "" << "writelog" << false;
}

void NewContactContestTest::prepareFromDigitalPanel()
{
    QFETCH(QString, callsign);
    QFETCH(QString, grid);
    QFETCH(QString, client);
    QFETCH(bool, previous);

    // A contest runs, so that a repeat is a dupe.
    QVERIFY(LogParam::setContestId(QStringLiteral("TEST")));
    // Midnight of the test day, before the earlier contact at 08:00, so that contact counts toward
    // dupes.
    QVERIFY(LogParam::setContestDupeDate(utc(0, 0, 0)));
    NewContactWidget form;
    form.saveExternalContact(externalContact(QStringLiteral("DL1ABC"), utc(8, 0, 0), 14.074, QStringLiteral("20m")));
    // Sets name and locator on every stored row; only the earlier contact exists.
    QVERIFY(exec(QStringLiteral("UPDATE contacts SET name_intl = 'Hans', gridsquare = 'JO62QM'")));
    // Same frequency and mode as the stored contact.
    child<QDoubleSpinBox>(form, "freqRXEdit")->setValue(14.074);
    child<QComboBox>(form, "modeEdit")->setCurrentText(QStringLiteral("FT8"));
    QTest::keyClicks(child(form, "callsignEdit"), QStringLiteral("OK2XYZ"));
    // Another callsign and a comment stand for an unfinished contact.
    child(form, "commentEdit")->setText(QStringLiteral("old"));

    // The prepared callsign replaces the typed one, the comment is cleared, the country is looked
    // up and the dupe label shows.
    form.prepareWSJTXQSO(callsign, grid, client);
    QCOMPARE(currentCallsign(form), callsign);
    QCOMPARE(child(form, "callsignEdit")->text(), callsign);
    QCOMPARE(child(form, "commentEdit")->text(), QString());
    QCOMPARE(child<QLabel>(form, "dxccInfo")->text(), QStringLiteral("Fed. Rep. of Germany"));
    QVERIFY(!child<QLabel>(form, "dupeLabel")->isHidden());
    QCOMPARE(child(form, "nameEdit")->text(), previous ? QStringLiteral("Hans") : QString());
    // The locator field may hold more than the given square, so only its start is compared.
    if (!grid.isEmpty())
        QVERIFY(child(form, "gridEdit")->text().startsWith(grid));
}

void NewContactContestTest::prepareInManualMode()
{
    // In manual mode preparing a contact changes nothing: the typed callsign stays and the locator
    // stays empty.
    NewContactWidget form;
    setManual(form, true);
    QTest::keyClicks(child(form, "callsignEdit"), QStringLiteral("OK2XYZ"));
    form.prepareWSJTXQSO(QStringLiteral("DL1ABC"), QStringLiteral("JO62"), QStringLiteral("WSJT-X"));
    QCOMPARE(child(form, "callsignEdit")->text(), QStringLiteral("OK2XYZ"));
    QCOMPARE(child(form, "gridEdit")->text(), QString());
    setManual(form, false);
}

// ---------------------------------------------------------------------------------------------
// Bands and satellite fields

void NewContactContestTest::bands_data()
{
    // A satellite row first sets a U/V pair, so before is the mode that pair shows. A listed pair
    // names the mode by uplink then downlink band; a 20 m side, an unlisted pair or an out-of-band
    // side keeps before. 0.9 MHz lies outside every band and shows OOB!.
    QTest::addColumn<QString>("propagation");
    QTest::addColumn<double>("tx");
    QTest::addColumn<double>("rx");
    QTest::addColumn<QString>("rxBand");
    QTest::addColumn<QString>("txBand");
    QTest::addColumn<QString>("satMode");

    const QString before = QStringLiteral("U/V (435 / 145)");
    QTest::newRow("out of every band") << "" << 0.9 << 0.9 << "OOB!" << "OOB!" << "";
    QTest::newRow("V/U") << "Satellite" << 145.9 << 435.8 << "70cm" << "2m" << "V/U (145 / 435)";
    QTest::newRow("U/U") << "Satellite" << 435.1 << 435.8 << "70cm" << "70cm" << "U/U (435 / 435)";
    QTest::newRow("20m uplink keeps the mode") << "Satellite" << 14.1 << 435.8 << "70cm" << "20m" << before;
    QTest::newRow("20m downlink keeps the mode") << "Satellite" << 145.9 << 14.1 << "20m" << "2m" << before;
    QTest::newRow("pair not listed keeps the mode") << "Satellite" << 28.5 << 145.9 << "2m" << "10m" << before;
    QTest::newRow("out of band keeps the mode") << "Satellite" << 0.9 << 145.9 << "2m" << "OOB!" << before;
    QTest::newRow("not satellite: no mode") << "Ionoscatter" << 145.9 << 435.8 << "70cm" << "2m" << "";
}

void NewContactContestTest::bands()
{
    QFETCH(QString, propagation);
    QFETCH(double, tx);
    QFETCH(double, rx);
    QFETCH(QString, rxBand);
    QFETCH(QString, txBand);
    QFETCH(QString, satMode);

    NewContactWidget form;
    auto *mode = child<QComboBox>(form, "satModeEdit");
    child<QComboBox>(form, "propagationModeEdit")->setCurrentText(propagation);
    if (propagation == QLatin1String("Satellite")) {
        // Uplink 435.1 MHz and downlink 145.9 MHz give the U/V starting mode.
        updateBands(form, 435.1, 145.9);
        QCOMPARE(mode->currentText(), QStringLiteral("U/V (435 / 145)"));
    }
    updateBands(form, tx, rx);
    QCOMPARE(child<QLabel>(form, "bandRXLabel")->text(), rxBand);
    QCOMPARE(child<QLabel>(form, "bandTXLabel")->text(), txBand);
    // getBand reports the RX band.
    QCOMPARE(form.getBand(), rxBand);
    QCOMPARE(mode->currentText(), satMode);
}

// Choosing Satellite enables mode and name, and a typed name is remembered in LogParam at once.
// Any other propagation clears and disables both fields but keeps the remembered name, which comes
// back with Satellite while the mode is recomputed from the bands still set.
void NewContactContestTest::propagationMode()
{
    NewContactWidget form;
    auto *propagation = child<QComboBox>(form, "propagationModeEdit");
    auto *mode = child<QComboBox>(form, "satModeEdit");
    QLineEdit *name = child(form, "satNameEdit");
    propagation->setCurrentText(QStringLiteral("Satellite"));
    QVERIFY(mode->isEnabled());
    QVERIFY(name->isEnabled());
    name->setText(QStringLiteral("QO-100"));
    QCOMPARE(LogParam::getNewContactSatName(), QStringLiteral("QO-100"));
    updateBands(form, 145.9, 435.8);
    QCOMPARE(mode->currentText(), QStringLiteral("V/U (145 / 435)"));

    propagation->setCurrentText(QStringLiteral("Ionoscatter"));
    QCOMPARE(mode->currentIndex(), -1);
    QCOMPARE(name->text(), QString());
    QVERIFY(!mode->isEnabled());
    QVERIFY(!name->isEnabled());
    // Clearing the field does not forget the name.
    QCOMPARE(LogParam::getNewContactSatName(), QStringLiteral("QO-100"));

    propagation->setCurrentText(QStringLiteral("Satellite"));
    QCOMPARE(name->text(), QStringLiteral("QO-100"));
    QCOMPARE(mode->currentText(), QStringLiteral("V/U (145 / 435)"));

    // A new form remembers it too.
    propagation->setCurrentText(QString());
    // A second form fills the name from LogParam when switched to Satellite.
    NewContactWidget second;
    child<QComboBox>(second, "propagationModeEdit")->setCurrentText(QStringLiteral("Satellite"));
    QCOMPARE(child(second, "satNameEdit")->text(), QStringLiteral("QO-100"));
}

// Each typed RX value moves both band labels; 7.2999 MHz is still 40 m and 0.9 MHz is out of band.
void NewContactContestTest::typedFrequencyMovesBands()
{
    NewContactWidget form;
    auto *rx = child<QDoubleSpinBox>(form, "freqRXEdit");
    auto *tx = child<QDoubleSpinBox>(form, "freqTXEdit");
    const struct
    {
        double freq;
        const char *band;
    } steps[] = {{7.010, "40m"}, {7.2999, "40m"}, {10.120, "30m"}, {14.0, "20m"}, {144.3, "2m"}, {0.9, "OOB!"}};
    for (const auto &step : steps) {
        // Set with signals on, so the form's frequency handling runs as for typing.
        rx->setValue(step.freq);
        QCOMPARE(child<QLabel>(form, "bandRXLabel")->text(), QString::fromLatin1(step.band));
        QCOMPARE(child<QLabel>(form, "bandTXLabel")->text(), QString::fromLatin1(step.band));
        // The hidden transmit field follows, so the contact is stored on the typed frequency.
        QCOMPARE(qRound(tx->value() * 1e6), qRound(step.freq * 1e6));
    }
}

// ---------------------------------------------------------------------------------------------
// Values for other panels

void NewContactContestTest::power_data()
{
    // getMyPWR text: below 1 W one decimal, 0.66 giving 0.7 and 0.96 giving 1.0; from 1 W whole
    // watts, 99.6 giving 100; zero gives 0.
    QTest::addColumn<double>("watts");
    QTest::addColumn<QString>("text");

    QTest::newRow("half a watt") << 0.5 << "0.5";
    QTest::newRow("0.66 W") << 0.66 << "0.7";
    QTest::newRow("0.96 W") << 0.96 << "1.0";
    QTest::newRow("one watt") << 1.0 << "1";
    QTest::newRow("5 W") << 5.0 << "5";
    QTest::newRow("99.6 W") << 99.6 << "100";
    QTest::newRow("100 W") << 100.0 << "100";
    QTest::newRow("none") << 0.0 << "0";
}

void NewContactContestTest::power()
{
    QFETCH(double, watts);
    QFETCH(QString, text);

    NewContactWidget form;
    child<QDoubleSpinBox>(form, "powerEdit")->setValue(watts);
    QCOMPARE(form.getMyPWR(), text);
}

// The first form has partner and exchange typed and the station from init's Home profile; the
// second part hides the contest fields and removes the station.
void NewContactContestTest::getters()
{
    {
        NewContactWidget form;
        QTest::keyClicks(child(form, "callsignEdit"), QStringLiteral("dl1abc"));
        child(form, "nameEdit")->setText(QStringLiteral("Hans"));
        child(form, "qthEdit")->setText(QStringLiteral("Berlin"));
        child(form, "stxEdit")->setText(QStringLiteral("005"));
        child(form, "stx_stringEdit")->setText(QStringLiteral("15"));
        child<QComboBox>(form, "modeEdit")->setCurrentText(QStringLiteral("CW"));
        // Typed in lower case, read back in upper case.
        QCOMPARE(form.getCallsign(), QStringLiteral("DL1ABC"));
        QCOMPARE(form.getName(), QStringLiteral("Hans"));
        QCOMPARE(form.getQTH(), QStringLiteral("Berlin"));
        QCOMPARE(form.getRST(), child(form, "rstSentEdit")->text());
        QCOMPARE(form.getMode(), QStringLiteral("CW"));
        QCOMPARE(form.getSentNr(), QStringLiteral("005"));
        QCOMPARE(form.getSentExch(), QStringLiteral("15"));
        QCOMPARE(form.getMyCallsign(), QStringLiteral("OK1TST"));
        QCOMPARE(form.getMyName(), QStringLiteral("Jana"));
        QCOMPARE(form.getMyQTH(), QStringLiteral("Brno"));
        QCOMPARE(form.getMyLocator(), QStringLiteral("JN89"));
        QCOMPARE(form.getMySIG(), QStringLiteral("CZSIG"));
        QCOMPARE(form.getMySIGInfo(), QStringLiteral("42"));
        QCOMPARE(form.getMyIOTA(), QStringLiteral("EU-001"));
        QCOMPARE(form.getMySOTA(), QStringLiteral("OK/JM-001"));
        QCOMPARE(form.getMyWWFT(), QStringLiteral("OKFF-0001"));
        QCOMPARE(form.getMyVUCC(), QStringLiteral("JN89,JN99"));
        // Bearing and distance of the located partner.
        QVERIFY(!std::isnan(form.getQSOBearing()));
        // Before the label is set by hand, the bearing to the looked-up partner lies between 270
        // and 360 degrees.
        QVERIFY(form.getQSOBearing() > 270.0 && form.getQSOBearing() < 360.0);
        QVERIFY(form.getQSODistance() > 0.0);
        // getQSOBearing reads the label: the leading 12.5 is taken and the long-path part ignored;
        // text without a number gives 0.
        child<QLabel>(form, "bearingInfo")->setText(QStringLiteral("12.5° (LP: 192.5°)"));
        QCOMPARE(form.getQSOBearing(), 12.5);
        child<QLabel>(form, "bearingInfo")->setText(QStringLiteral("n/a°"));
        QCOMPARE(form.getQSOBearing(), 0.0);
        // After resetContact both values are NaN, meaning no partner.
        form.resetContact();
        QVERIFY(std::isnan(form.getQSOBearing()));
        QVERIFY(std::isnan(form.getQSODistance()));
    }

    // Contest fields hidden and no station profile: empty texts.
    useLayout({LogbookModel::COLUMN_NAME_INTL});
    useStations({}, QString());
    NewContactWidget form;
    child(form, "stxEdit")->setText(QStringLiteral("005"));
    child(form, "stx_stringEdit")->setText(QStringLiteral("15"));
    // Text in hidden contest fields is not reported.
    QCOMPARE(form.getSentNr(), QString());
    QCOMPARE(form.getSentExch(), QString());
    // With no station profile every own-station getter gives an empty string.
    for (const QString &value : {form.getMyCallsign(), form.getMyName(), form.getMyQTH(), form.getMyLocator(),
                                 form.getMySIG(), form.getMySIGInfo(), form.getMyIOTA(), form.getMySOTA(),
                                 form.getMyWWFT(), form.getMyVUCC()})
        QCOMPARE(value, QString());
}

QTEST_MAIN(NewContactContestTest)
#include "tst_qsoformcontest.moc"
