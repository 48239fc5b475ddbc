// The QSO entry form while a contact is typed, timed and saved, on a real database with the
// real country file: the lookups each keystroke runs, the contact timer on a clock the test
// sets, and the record a save writes, read back with SELECT.

#include <cmath>
#include <memory>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QUrl>

#include "common/dialoganswerer.h"
#include "common/formtestsetup.h"
#include "common/httpfixtureserver.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "core/loglocale.h"
#include "core/logparam.h"
#include "data/data.h"
#include "data/mainlayoutprofile.h"
#include "data/stationprofile.h"
#include "models/logbookmodel.h"
#include "service/genericcallbook.h"
#include "service/propconditions.h"
#include "ui/component/basedoublespinbox.h"
#include "ui/newcontactwidget.h"

namespace {

using FormTestSetup::child;
using FormTestSetup::exec;
using FormTestSetup::textOf;
using FormTestSetup::useClassicLayout;
using FormTestSetup::useLayout;

// Builds a station profile in Brno with these calls and locator, and makes it the only profile and
// the current one.
void useStation(const QString &callsign, const QString &locator, const QString &operatorCall = QString())
{
    const StationProfile profile = FormTestSetup::stationInBrno(callsign, locator, operatorCall);
    FormTestSetup::useStations({profile}, profile.profile_name);
}

// No stored template: the built-in page applies.
void removeWebLookupTemplate()
{
    // The cache is cleared after the row goes, as the tests that follow read the template through
    // LogParam.
    QVERIFY(exec(QStringLiteral("DELETE FROM log_param WHERE name = 'callbook/weblookupurl'")));
    LogParam::clearCache();
}

// An earlier contact of the log; the trigger of the schema fills its base callsign.
void logContact(const QString &callsign, const QString &start, const QVariant &grid, const QString &notes,
                const QString &band = QStringLiteral("20m"), const QString &mode = QStringLiteral("CW"),
                int dxcc = 230, const QString &qslRcvd = QStringLiteral("N"), const QString &contest = QString())
{
    // Start and end share one value, the name, place, e-mail, web and DOK are fixed, and my_dxcc
    // is always 503.
    QSqlQuery query;
    QVERIFY(query.prepare(QStringLiteral(
        "INSERT INTO contacts (callsign, start_time, end_time, name_intl, qth_intl, gridsquare, notes_intl, email,"
        " web, darc_dok, band, mode, dxcc, freq, qsl_rcvd, contest_id, my_dxcc)"
        " VALUES (:call, :start, :start, 'Hans', 'Berlin', :grid, :notes, 'hans@example.org',"
        " 'https://example.org/hans', 'D01', :band, :mode, :dxcc, 14.02, :qsl, :contest, 503)")));
    query.bindValue(QStringLiteral(":call"), callsign);
    query.bindValue(QStringLiteral(":start"), start);
    query.bindValue(QStringLiteral(":grid"), grid);
    query.bindValue(QStringLiteral(":notes"), notes);
    query.bindValue(QStringLiteral(":band"), band);
    query.bindValue(QStringLiteral(":mode"), mode);
    query.bindValue(QStringLiteral(":dxcc"), dxcc);
    query.bindValue(QStringLiteral(":qsl"), qslRcvd);
    // An empty contest is written as NULL, not as an empty string.
    query.bindValue(QStringLiteral(":contest"), contest.isEmpty() ? QVariant() : QVariant(contest));
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    // The status cache is cleared after each insert; the tests log a contact and then expect the
    // form's status to take it into account.
    Data::instance()->clearDXCCStatusCache();
}

int countOf(const QString &text, const QString &part)
{
    // Used to prove that notes copied from the log appear once, not once per keystroke.
    return int(text.count(part));
}

QDateTime utc(const char *text)
{
    QDateTime time = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
    // The strings carry no zone, so without this they would be read as local time.
    // "2026-03-01T10:00:00" is then 10:00 UTC on any machine.
    time.setTimeSpec(Qt::UTC);
    return time;
}

// Whole seconds of a stored or sent time, whatever text form it has.
qint64 secondsOf(const QVariant &value)
{
    QDateTime time = value.toDateTime();
    // Text the variant cannot turn into a date-time is parsed as ISO instead, so both stored and
    // sent forms give seconds.
    if (!time.isValid())
        time = QDateTime::fromString(value.toString(), Qt::ISODate);
    return time.toSecsSinceEpoch();
}

// Stands in for the browser: QDesktopServices calls the slot "record" by name, so it has to be a
// slot.
class UrlRecorder : public QObject
{
    Q_OBJECT
public slots:
    void record(const QUrl &url) { urls << url; }

public:
    QList<QUrl> urls;
};

} // namespace

// Drives NewContactWidget through its widgets, found by object name, and reads results from
// labels, signals and the contacts table. init() gives each test an empty log, the station OK1TST
// at JN89 and the classic layout.
class NewContactLookupTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void typingChain_data();
    void typingChain();
    void notesAppearOnce();
    void trailingSpaceStartsTimer();
    void deletingClearsInformation();
    void position();
    void positionWithoutOwnLocator();
    void manualModeUsesDatedEntity();
    void statusTextsAndColours_data();
    void statusTextsAndColours();
    void dupeColourWins();
    void tablesFollowTheLog();
    void nearestStationOnFocus();
    void returnSavesOnlyWhileTiming();
    void webLookup();
    void webLookupUrl_data();
    void webLookupUrl();
    void greeting_data();
    void greeting();
    void partnerLocalTime_data();
    void partnerLocalTime();
    void escapeClosesAnOpenPopupFirst_data();
    void escapeClosesAnOpenPopupFirst();

    void timerRestartAndFreeze();
    void durationOverMidnight_data();
    void durationOverMidnight();
    void manualModeLeavesTimes();

    void emptyStationCallsignBlocks();
    void savedFields_data();
    void savedFields();
    void completionFromTheForm();
    void contactAddedIsStoredRow();
    void refusedInsertKeepsForm();
    void saveKeepsCarriedValues();
    void receivedExchangeOnlyForFormCallsign();

    void screenshot();

private:
    static QString currentCallsign(const NewContactWidget &form) { return form.workingState().callsign; }
    static CoordPrecision precision(const NewContactWidget &form) { return form.workingState().coordPrecision; }
    static double distance(const NewContactWidget &form) { return form.getQSODistance(); }
    static bool timing(const NewContactWidget &form) { return form.isQSOTimeStarted(); }
    // The lambda keeps the pointer, so a test moves the form's clock by assigning to its
    // QDateTime; that variable has to outlive the form's use of it.
    static void setClock(NewContactWidget &form, const QDateTime *now)
    {
        form.setUtcClock([now] { return *now; });
    }
    // A partner located in Tokyo, by a locator there.
    void locateInTokyo(NewContactWidget &form)
    {
        // DL1XYZ gives the entity, and PM95 then places the partner by locator.
        type(form, QStringLiteral("DL1XYZ"));
        child<QLineEdit>(form, "gridEdit")->setText(QStringLiteral("PM95"));
    }
    static QString greeting(const NewContactWidget &form) { return form.getGreeting(); }
    static void tick(NewContactWidget &form) { form.updateTimeOff(); }
    static void addAddlFields(NewContactWidget &form, QSqlRecord &record, const StationProfile &profile)
    {
        form.addAddlFields(record, profile);
    }
    static void gridChanged(NewContactWidget &form) { form.gridChanged(); }
    // The entity of the callsign looked up again, as a change of the station profiles does.
    static void setDxccInfo(NewContactWidget &form) { form.refreshStationProfileCombo(); }
    static void webLookup(NewContactWidget &form) { form.webLookup(); }

    void type(NewContactWidget &form, const QString &text)
    {
        // Sends one key event per character, so every keystroke runs the form's lookups;
        // callsignChanged fires once per character.
        QTest::keyClicks(child<QLineEdit>(form, "callsignEdit"), text);
    }

    // Opened once for the whole run; init() empties it before each test.
    std::unique_ptr<TestDatabase> m_db;
    // The solar XML the form's conditions download: flux and K index, an A index that is no number.
    std::unique_ptr<HttpFixtureServer> m_solar;
    // Answers every box, so that a save that asks never blocks a test.
    std::unique_ptr<DialogAnswerer> m_answerer;
};

void NewContactLookupTest::initTestCase()
{
    // The log and the solar fixture server are set up once; init() resets the log for each test.
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);
    m_solar = FormTestSetup::serveSolarData();
    QVERIFY(m_solar);
}

void NewContactLookupTest::init()
{
    // Each test starts from an empty log with the built-in web lookup page, one Brno station and
    // the classic layout.
    QVERIFY(FormTestSetup::startEmpty());
    removeWebLookupTemplate();
    useStation(QStringLiteral("OK1TST"), QStringLiteral("JN89"));
    useClassicLayout();
    // A fresh answerer for each test, so answered() holds only the dialogs of that test.
    m_answerer = std::make_unique<DialogAnswerer>();
}

void NewContactLookupTest::cleanup()
{
    m_answerer.reset();
    // Removes the https handler that webLookup installs, so the recorder does not outlive its
    // test.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

// ---------------------------------------------------------------------------------------------
// Lookups while typing

void NewContactLookupTest::typingChain_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("qth");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("dok");
    QTest::addColumn<QString>("filter");

    // Two characters give the entity only. The filter is checked from three characters up, so an
    // empty filter here is never compared.
    QTest::newRow("two characters: entity only") << "DL" << "Fed. Rep. of Germany" << "" << "" << "" << "" << "";
    // The only earlier contact is DL1ABC, so only its base callsign brings name, place, locator
    // and DOK.
    QTest::newRow("plain call: everything") << "DL1ABC" << "Fed. Rep. of Germany" << "Hans" << "Berlin"
                                            << "JO62QM" << "D01" << "DL1ABC";
    QTest::newRow("lower case typed") << "dl1abc" << "Fed. Rep. of Germany" << "Hans" << "Berlin" << "JO62QM"
                                      << "D01" << "DL1ABC";
    // A /P suffix or a foreign prefix keeps the name but not the place, locator or DOK, and
    // filters by the base callsign DL1ABC.
    QTest::newRow("portable: no place") << "DL1ABC/P" << "Fed. Rep. of Germany" << "Hans" << "" << "" << ""
                                        << "DL1ABC";
    QTest::newRow("abroad: no place") << "OK/DL1ABC" << "Czech Republic" << "Hans" << "" << "" << "" << "DL1ABC";
    QTest::newRow("not in the log") << "DK9ZZ" << "Fed. Rep. of Germany" << "" << "" << "" << "" << "";
    // A single space is the entity label when there is no entity; Q1 has two characters, so no
    // filter is checked.
    QTest::newRow("no entity") << "Q1" << " " << "" << "" << "" << "" << "";
}

void NewContactLookupTest::typingChain()
{
    QFETCH(QString, typed);
    QFETCH(QString, country);
    QFETCH(QString, name);
    QFETCH(QString, qth);
    QFETCH(QString, grid);
    QFETCH(QString, dok);
    QFETCH(QString, filter);

    logContact(QStringLiteral("DL1ABC"), QStringLiteral("2024-05-01T10:00:00"), QStringLiteral("JO62QM"),
               QStringLiteral("Old friend"));

    NewContactWidget form;
    QSignalSpy filters(&form, &NewContactWidget::filterCallsign);
    QSignalSpy changes(&form, &NewContactWidget::callsignChanged);
    type(form, typed);

    QCOMPARE(currentCallsign(form), typed.toUpper());
    // One callsignChanged per typed character, the last carrying the upper-case text.
    QCOMPARE(changes.count(), typed.size());
    QCOMPARE(changes.last().at(0).toString(), typed.toUpper());
    QCOMPARE(child<QLabel>(form, "dxccInfo")->text(), country);
    // Flag, status and CQ zone are filled exactly when an entity was found.
    const bool known = country != QLatin1String(" ");
    QCOMPARE(child<QLabel>(form, "flagView")->pixmap().isNull(), !known);
    QCOMPARE(child<QLabel>(form, "dxccStatus")->text().isEmpty(), !known);
    QCOMPARE(child<QLineEdit>(form, "cqzEdit")->text().isEmpty(), !known);
    QCOMPARE(child<QLineEdit>(form, "nameEdit")->text(), name);
    QCOMPARE(child<QLineEdit>(form, "qthEdit")->text(), qth);
    QCOMPARE(child<QLineEdit>(form, "gridEdit")->text(), grid);
    QCOMPARE(child<QLineEdit>(form, "dokEdit")->text(), dok);
    // E-mail and name both come from the earlier contact, so they appear together.
    QCOMPARE(child<QLineEdit>(form, "emailEdit")->text().isEmpty(), name.isEmpty());
    // The earlier note must appear once when the contact was found, and not at all otherwise.
    QCOMPARE(countOf(child<QTextEdit>(form, "noteEdit")->toPlainText(), QStringLiteral("Old friend")),
             name.isEmpty() ? 0 : 1);
    if (typed.size() >= 3) {
        QVERIFY(!filters.isEmpty());
        QCOMPARE(filters.last().at(0).toString(), filter);
    }
}

void NewContactLookupTest::notesAppearOnce()
{
    logContact(QStringLiteral("DL1ABC"), QStringLiteral("2024-05-01T10:00:00"), QStringLiteral("JO62QM"),
               QStringLiteral("Old friend\nQSL via bureau"));
    // A contact whose locator is NULL is found by the base callsign alone.
    logContact(QStringLiteral("DL2XYZ"), QStringLiteral("2024-05-01T10:00:00"), QVariant(), QStringLiteral("Loud"));

    NewContactWidget form;
    auto *note = child<QTextEdit>(form, "noteEdit");
    // The operator's own text is first and the cursor is at its end, where the copied notes must
    // go.
    note->setPlainText(QStringLiteral("mine "));
    note->moveCursor(QTextCursor::End);

    type(form, QStringLiteral("DL1ABC/P"));
    // The notes are added once, after the operator's text, although the callsign was typed in
    // eight keystrokes.
    QCOMPARE(note->toPlainText(), QStringLiteral("mine Old friend\nQSL via bureau"));

    // Back to another station: the first one's notes go, the operator's stay.
    child<QLineEdit>(form, "callsignEdit")->clear();
    type(form, QStringLiteral("DL2XYZ"));
    // Changing station drops the first station's notes and keeps the operator's text.
    QCOMPARE(note->toPlainText(), QStringLiteral("mine Loud"));
    // DL2XYZ's locator is NULL, so the field stays empty while the name still comes from
    // logContact.
    QCOMPARE(child<QLineEdit>(form, "gridEdit")->text(), QString());
    QCOMPARE(child<QLineEdit>(form, "nameEdit")->text(), QStringLiteral("Hans"));
}

void NewContactLookupTest::trailingSpaceStartsTimer()
{
    NewContactWidget form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *callsignEdit = child<QLineEdit>(form, "callsignEdit");
    callsignEdit->setFocus();
    QSignalSpy changes(&form, &NewContactWidget::callsignChanged);

    type(form, QStringLiteral("OK2AB "));
    // The trailing space is taken out of the field and starts the contact timer; only the five
    // letters count as changes.
    QCOMPARE(callsignEdit->text(), QStringLiteral("OK2AB"));
    QCOMPARE(changes.count(), 5);
    QVERIFY(timing(form));
    // The focus check applies only when the widget after rstRcvdEdit in the focus chain is a line
    // edit.
    QWidget *next = child<QWidget>(form, "rstRcvdEdit")->nextInFocusChain();
    if (qobject_cast<QLineEdit *>(next))
        QCOMPARE(QApplication::focusWidget(), next);

    // A lone space in an empty field is taken out and nothing else happens.
    form.resetContact();
    changes.clear();
    callsignEdit->setFocus();
    type(form, QStringLiteral(" "));
    // The lone space leaves the field empty, sends no change and starts no timer.
    QCOMPARE(callsignEdit->text(), QString());
    QCOMPARE(changes.count(), 0);
    QVERIFY(!timing(form));
}

void NewContactLookupTest::deletingClearsInformation()
{
    NewContactWidget form;
    type(form, QStringLiteral("DL1ABC"));
    QVERIFY(!child<QLabel>(form, "distanceInfo")->text().isEmpty());
    QVERIFY(!child<QLabel>(form, "partnerLocTimeInfo")->text().isEmpty());
    // The dupe label is shown and the form's first timer started, so the clearing below can be
    // checked against them.
    child<QWidget>(form, "dupeLabel")->setVisible(true);
    form.findChild<QTimer *>()->start(500);

    QSignalSpy targets(&form, &NewContactWidget::newTarget);
    QSignalSpy changes(&form, &NewContactWidget::callsignChanged);
    child<QLineEdit>(form, "callsignEdit")->clear();

    // The information labels are emptied, and the entity label goes back to a single space, as for
    // no entity.
    for (const char *name : {"distanceInfo", "bearingInfo", "partnerLocTimeInfo", "dxccStatus"})
        QVERIFY2(child<QLabel>(form, name)->text().isEmpty(), name);
    QCOMPARE(child<QLabel>(form, "dxccInfo")->text(), QStringLiteral(" "));
    QVERIFY(child<QLabel>(form, "flagView")->pixmap().isNull());
    QCOMPARE(child<QLineEdit>(form, "cqzEdit")->text(), QString());
    QCOMPARE(child<QLineEdit>(form, "ituEdit")->text(), QString());
    QVERIFY(std::isnan(distance(form)));
    // One newTarget with NaN as latitude tells listeners there is no position, and one
    // callsignChanged with empty text.
    QCOMPARE(targets.count(), 1);
    QVERIFY(std::isnan(targets.at(0).at(0).toDouble()));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toString(), QString());
    QVERIFY(!timing(form));
    // The dupe label is not hidden by clearing the callsign.
    QVERIFY(!child<QWidget>(form, "dupeLabel")->isHidden());
}

void NewContactLookupTest::position()
{
    NewContactWidget form;
    type(form, QStringLiteral("DK9ZZ"));
    // With no locator the position is the entity's centre, shown in km with a long-path bearing.
    QCOMPARE(precision(form), COORD_DXCC);
    const QString centre = child<QLabel>(form, "distanceInfo")->text();
    QVERIFY(centre.endsWith(QStringLiteral(" km")));
    QVERIFY(child<QLabel>(form, "bearingInfo")->text().contains(QStringLiteral("° (LP: ")));

    QSignalSpy targets(&form, &NewContactWidget::newTarget);
    child<QLineEdit>(form, "gridEdit")->setText(QStringLiteral("JO40"));
    QCOMPARE(precision(form), COORD_GRID);
    const QString fromGrid = child<QLabel>(form, "distanceInfo")->text();
    QVERIFY(fromGrid != centre);
    QCOMPARE(targets.count(), 1);
    // JO40 is the centre of its square: J gives 0° and 4 adds 8°, plus 1° to the middle, so 9.0°
    // east; O gives 50° and 0 adds nothing, plus 0.5°, so 50.5° north.
    QCOMPARE(targets.at(0).at(0).toDouble(), 50.5);
    QCOMPARE(targets.at(0).at(1).toDouble(), 9.0);

    // A DXCC lookup afterwards leaves the locator's position.
    setDxccInfo(form);
    // The locator's position and precision survive the fresh entity lookup.
    QCOMPARE(child<QLabel>(form, "distanceInfo")->text(), fromGrid);
    QCOMPARE(precision(form), COORD_GRID);

    child<QLineEdit>(form, "gridEdit")->clear();
    // Without the locator the form falls back to the entity's centre and shows the same distance
    // as before.
    QCOMPARE(precision(form), COORD_DXCC);
    QCOMPARE(child<QLabel>(form, "distanceInfo")->text(), centre);
}

void NewContactLookupTest::positionWithoutOwnLocator()
{
    // A station with no locator has nothing to measure distance, bearing or local time from.
    useStation(QStringLiteral("OK1TST"), QString());
    NewContactWidget form;
    QSignalSpy targets(&form, &NewContactWidget::newTarget);
    type(form, QStringLiteral("DK9ZZ"));
    child<QLineEdit>(form, "gridEdit")->setText(QStringLiteral("JO40"));
    QCOMPARE(child<QLabel>(form, "distanceInfo")->text(), QString());
    QCOMPARE(child<QLabel>(form, "bearingInfo")->text(), QString());
    QCOMPARE(child<QLabel>(form, "partnerLocTimeInfo")->text(), QString());
    QCOMPARE(child<QLabel>(form, "dxccInfo")->text(), QStringLiteral("Fed. Rep. of Germany"));
    // Only the "no position" of a prefix without entity went out.
    for (const QList<QVariant> &target : std::as_const(targets))
        QVERIFY(std::isnan(target.at(0).toDouble()));
}

void NewContactLookupTest::manualModeUsesDatedEntity()
{
    // A prefix that named another entity until 1990.
    QVERIFY(exec(QStringLiteral("DELETE FROM dxcc_prefixes_clublog")));
    // Y2 is tied to 229 until the end of 1990-10-02 and to 230 from 1990-10-03.
    QVERIFY(exec(QStringLiteral("DELETE FROM dxcc_entities_clublog WHERE id IN (229, 230)")));
    QVERIFY(exec(QStringLiteral(
        "INSERT INTO dxcc_entities_clublog (id, name, prefix, deleted, cont, cqz, ituz, lat, lon)"
        " VALUES (229, 'German Democratic Republic', 'Y2', 1, 'EU', 14, 28, 52.0, 13.0),"
        " (230, 'Federal Republic of Germany', 'DL', 0, 'EU', 14, 28, 51.0, 10.0)")));
    QVERIFY(exec(QStringLiteral(
        "INSERT INTO dxcc_prefixes_clublog (prefix, exact, dxcc, cqz, cont, lat, lon, start, \"end\")"
        " VALUES ('Y2', 0, 229, 14, 'EU', 52.0, 13.0, NULL, '1990-10-02T23:59:59+00:00'),"
        " ('Y2', 0, 230, 14, 'EU', 51.0, 10.0, '1990-10-03T00:00:00+00:00', NULL)")));

    NewContactWidget form;
    // Manual mode makes the date editable and marks its label orange.
    form.setManualMode(true);
    auto *date = child<QDateEdit>(form, "dateEdit");
    QVERIFY(!date->isReadOnly());
    QCOMPARE(child<QLabel>(form, "dateLabel")->styleSheet(), QStringLiteral("background-color: orange;"));
    date->setDate(QDate(1989, 6, 1));
    // In 1989 Y2 belongs to the entity whose period ends in 1990.
    type(form, QStringLiteral("Y21AB"));
    QCOMPARE(child<QLabel>(form, "dxccInfo")->text(), QStringLiteral("German Democratic Republic"));

    // A date the operator types asks again.
    date->setDate(QDate(1995, 6, 1));
    QCOMPARE(child<QLabel>(form, "dxccInfo")->text(), QStringLiteral("Federal Republic of Germany"));

    // Out of manual mode the date is read-only again and the label plain; the lookup uses the
    // form's own date, and its name differs from the one inserted above.
    form.setManualMode(false);
    QVERIFY(date->isReadOnly());
    QCOMPARE(child<QLabel>(form, "dateLabel")->styleSheet(), QString());
    type(form, QStringLiteral("Y21AB"));
    QCOMPARE(child<QLabel>(form, "dxccInfo")->text(), QStringLiteral("Fed. Rep. of Germany"));
}

void NewContactLookupTest::statusTextsAndColours_data()
{
    QTest::addColumn<QString>("logged");  // band:mode:qsl of the earlier contact, or empty
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");

    // The form is on 80m in CW, checked below. 20m:CW differs in band, 80m:SSB in mode, and
    // 20m:SSB in both; 80m:CW is worked, and with 'Y' received it is confirmed.
    QTest::newRow("nothing logged") << "" << "New Entity!" << int(DxccStatus::NewEntity);
    QTest::newRow("other band") << "20m:CW:N" << "New Band!" << int(DxccStatus::NewBand);
    QTest::newRow("other mode") << "80m:SSB:N" << "New Mode!" << int(DxccStatus::NewMode);
    QTest::newRow("other band and mode") << "20m:SSB:N" << "New Band & Mode!" << int(DxccStatus::NewBandMode);
    QTest::newRow("worked") << "80m:CW:N" << "Worked" << int(DxccStatus::Worked);
    QTest::newRow("confirmed") << "80m:CW:Y" << "Confirmed" << int(DxccStatus::Confirmed);
}

void NewContactLookupTest::statusTextsAndColours()
{
    QFETCH(QString, logged);
    QFETCH(QString, text);
    QFETCH(int, status);

    if (!logged.isEmpty()) {
        // The parts are band, mode and QSL received, logged for the same entity as logContact's
        // default.
        const QStringList parts = logged.split(QLatin1Char(':'));
        logContact(QStringLiteral("DL7QQ"), QStringLiteral("2024-05-01T10:00:00"), QStringLiteral("JO62"),
                   QString(), parts.at(0), parts.at(1), 230, parts.at(2));
    }

    NewContactWidget form;
    child<QComboBox>(form, "modeEdit")->setCurrentText(QStringLiteral("CW"));
    // The rows above rely on the form being on 80m.
    QCOMPARE(child<QLabel>(form, "bandRXLabel")->text(), QStringLiteral("80m"));
    type(form, QStringLiteral("DK9ZZ"));
    QCOMPARE(child<QLabel>(form, "dxccStatus")->text(), text);

    const QColor expected = Data::statusToColor(DxccStatus(status), false, QColor());
    const QColor shown = child<QLineEdit>(form, "callsignEdit")->palette().color(QPalette::Text);
    // A status without a colour, or a fully transparent one, leaves the palette's text colour in
    // place.
    if (expected.isValid() && expected.alpha() > 0)
        QCOMPARE(shown, expected);
    else
        QCOMPARE(shown, QPalette().color(QPalette::Text));
}

void NewContactLookupTest::dupeColourWins()
{
    // Dupes are checked in TEST-CONTEST from 2024-01-01; the earlier contact is in that contest
    // after that date.
    QVERIFY(LogParam::setContestId(QStringLiteral("TEST-CONTEST")));
    QVERIFY(LogParam::setContestDupeType(0));
    QVERIFY(LogParam::setContestDupeDate(utc("2024-01-01T00:00:00")));
    logContact(QStringLiteral("DK9ZZ"), QStringLiteral("2024-05-01T10:00:00"), QStringLiteral("JO62"), QString(),
               QStringLiteral("20m"), QStringLiteral("CW"), 230, QStringLiteral("N"), QStringLiteral("TEST-CONTEST"));

    NewContactWidget form;
    child<QComboBox>(form, "modeEdit")->setCurrentText(QStringLiteral("CW"));
    type(form, QStringLiteral("DK9ZZ"));
    // The dupe label is shown while the status text still reads New Band, because the form is on
    // 80m.
    QVERIFY(!child<QWidget>(form, "dupeLabel")->isHidden());
    QCOMPARE(child<QLabel>(form, "dxccStatus")->text(), QStringLiteral("New Band!"));
    // With the dupe flag set, statusToColor gives the callsign's colour.
    QCOMPARE(child<QLineEdit>(form, "callsignEdit")->palette().color(QPalette::Text),
             Data::statusToColor(DxccStatus::NewBand, true, QColor()));

    // Another station is no dupe.
    child<QLineEdit>(form, "callsignEdit")->clear();
    form.resetContact();
    type(form, QStringLiteral("DK9ZY"));
    // A callsign without an earlier contest contact leaves the dupe label hidden.
    QVERIFY(child<QWidget>(form, "dupeLabel")->isHidden());
}

void NewContactLookupTest::tablesFollowTheLog()
{
    // Joins the display text of every cell with "|", so a change in any one cell changes the whole
    // string.
    const auto render = [](const QWidget *table) {
        const QAbstractItemModel *model = static_cast<const QAbstractItemView *>(table)->model();
        QStringList cells;
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
        }
        return cells.join(u'|');
    };

    NewContactWidget form;
    auto *entityTable = child<QWidget>(form, "dxccTableWidget");
    auto *stationTable = child<QWidget>(form, "stationTableWidget");
    type(form, QStringLiteral("DK9ZZ"));
    // Queued work runs before the first picture of the tables is taken; the later checks wait with
    // QTRY.
    QCoreApplication::processEvents();
    const QString entityBefore = render(entityTable);
    const QString stationBefore = render(stationTable);

    // The same subject looked up again once the log changed: both tables are read again.
    logContact(QStringLiteral("DK9ZZ"), QStringLiteral("2024-05-01T10:00:00"), QStringLiteral("JO62"), QString(),
               QStringLiteral("80m"), QStringLiteral("CW"));
    // Looks up the same callsign again, with no new typing.
    setDxccInfo(form);
    QTRY_VERIFY(render(entityTable) != entityBefore);
    QTRY_VERIFY(render(stationTable) != stationBefore);
}

void NewContactLookupTest::nearestStationOnFocus()
{
    NewContactWidget form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The nearby station's call is set by hand, and focus on the sent report must take it into the
    // callsign.
    child<QLabel>(form, "nearStationLabel")->setText(QStringLiteral("OK2XYZ"));
    child<QWidget>(form, "rstSentEdit")->setFocus();
    QTRY_COMPARE(currentCallsign(form), QStringLiteral("OK2XYZ"));
    QCOMPARE(child<QLabel>(form, "dxccInfo")->text(), QStringLiteral("Czech Republic"));
}

void NewContactLookupTest::returnSavesOnlyWhileTiming()
{
    NewContactWidget form;
    QSignalSpy added(&form, &NewContactWidget::contactAdded);
    type(form, QStringLiteral("OK2XYZ"));
    auto *received = child<QLineEdit>(form, "rstRcvdEdit");

    // Return without a running contact timer saves nothing and keeps the callsign.
    QTest::keyClick(received, Qt::Key_Return);
    QCOMPARE(added.count(), 0);
    QCOMPARE(currentCallsign(form), QStringLiteral("OK2XYZ"));

    form.startContactTimer();
    QTest::keyClick(received, Qt::Key_Return);
    // With the timer running, Return saves once and empties the form.
    QCOMPARE(added.count(), 1);
    QCOMPARE(currentCallsign(form), QString());
}

void NewContactLookupTest::webLookup()
{
    UrlRecorder browser;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "record");
    // The macro sits in the path, before a query string that must survive.
    QVERIFY(LogParam::setCallbookWebLookupURL(QStringLiteral("https://callbook.example.org/db/<DXCALL>?x=1")));

    NewContactWidget form;
    webLookup(form);
    QCOMPARE(browser.urls.count(), 0);  // no callsign, no page

    type(form, QStringLiteral("DL/OK1ABC"));
    webLookup(form);
    QCOMPARE(browser.urls.count(), 1);
    // The slash of DL/OK1ABC is encoded as %2F in the path, and ?x=1 is kept.
    QCOMPARE(browser.urls.at(0).toString(QUrl::FullyEncoded),
             QStringLiteral("https://callbook.example.org/db/DL%2FOK1ABC?x=1"));
}

void NewContactLookupTest::webLookupUrl_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("urlTemplate");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("expected");

    // With nothing stored and nothing given, the built-in page applies; replace = false returns it
    // with the macro left in.
    QTest::newRow("built-in page") << "" << "" << true << "https://www.qrz.com/lookup/OK1ABC";
    QTest::newRow("built-in, not replaced") << "" << "" << false << "https://www.qrz.com/lookup/<DXCALL>";
    // Every occurrence of the macro is replaced, not only the first.
    QTest::newRow("stored template") << "https://a.example/<DXCALL>/<DXCALL>" << "" << true
                                     << "https://a.example/OK1ABC/OK1ABC";
    // A template passed in wins over the stored one.
    QTest::newRow("given template wins") << "https://a.example/<DXCALL>" << "https://b.example/?c=<DXCALL>" << true
                                         << "https://b.example/?c=OK1ABC";
    QTest::newRow("no macro") << "" << "https://b.example/" << true << "https://b.example/";
    // Only upper-case <DXCALL> is a macro; <dxcall> stays as written.
    QTest::newRow("macro case matters") << "" << "https://b.example/<dxcall>" << true << "https://b.example/<dxcall>";
}

void NewContactLookupTest::webLookupUrl()
{
    QFETCH(QString, stored);
    QFETCH(QString, urlTemplate);
    QFETCH(bool, replace);
    QFETCH(QString, expected);

    // init() removed any stored template, so an empty row value means none is stored.
    if (!stored.isEmpty())
        QVERIFY(LogParam::setCallbookWebLookupURL(stored));
    QCOMPARE(GenericCallbook::getWebLookupURL(QStringLiteral("OK1ABC"), urlTemplate, replace), expected);
}

void NewContactLookupTest::greeting_data()
{
    QTest::addColumn<QString>("now");  // UTC; the partner is in Tokyo, 9 hours ahead
    QTest::addColumn<bool>("located");
    QTest::addColumn<QString>("expected");

    // Tokyo is UTC+9: 19:59 UTC is 04:59 there, so GE. GM runs from 05:00 to 11:59, GA from 12:00
    // to 17:59, and GE from 18:00 to 04:59.
    QTest::newRow("04:59") << "2026-06-01T19:59:00" << true << "GE";
    QTest::newRow("05:00") << "2026-06-01T20:00:00" << true << "GM";
    QTest::newRow("11:59") << "2026-06-02T02:59:59" << true << "GM";
    QTest::newRow("12:00") << "2026-06-02T03:00:00" << true << "GA";
    QTest::newRow("17:59") << "2026-06-02T08:59:59" << true << "GA";
    QTest::newRow("18:00") << "2026-06-02T09:00:00" << true << "GE";
    QTest::newRow("00:00") << "2026-06-01T15:00:00" << true << "GE";
    // Without a located partner, 00:00 UTC (09:00 in Tokyo) must give GE, not the GM that Tokyo's
    // hour would give.
    QTest::newRow("not located, morning there") << "2026-06-02T00:00:00" << false << "GE";
}

void NewContactLookupTest::greeting()
{
    QFETCH(QString, now);
    QFETCH(bool, located);
    QFETCH(QString, expected);

    NewContactWidget form;
    // The form reads this fixed time through setClock for the greeting.
    const QDateTime clock = utc(now.toLatin1().constData());
    setClock(form, &clock);
    if (located)
        locateInTokyo(form);
    QCOMPARE(greeting(form), expected);
}

// What the operator reads beside the distance: the partner's clock with its zone named once.
void NewContactLookupTest::partnerLocalTime_data()
{
    QTest::addColumn<QString>("now");  // UTC
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QTime>("local");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("greeting");

    // Prague is UTC+2 in summer (10:00 becomes 12:00, GA) and UTC+1 in winter (11:00, GM).
    QTest::newRow("Prague in summer") << "2026-07-01T10:00:00" << "JO70" << QTime(12, 0) << "CEST" << "GA";
    QTest::newRow("Prague in winter") << "2026-01-15T10:00:00" << "JO70" << QTime(11, 0) << "CET" << "GM";
    QTest::newRow("Tokyo") << "2026-07-01T03:00:00" << "PM95" << QTime(12, 0) << "JST" << "GA";
    // 10:30 UTC at UTC+4 is 14:30. With no abbreviation for the zone, the offset is shown instead.
    QTest::newRow("Dubai: no abbreviation") << "2026-07-01T10:30:00" << "LL75PE" << QTime(14, 30) << "UTC+04:00"
                                            << "GA";
}

void NewContactLookupTest::partnerLocalTime()
{
    QFETCH(QString, now);
    QFETCH(QString, grid);
    QFETCH(QTime, local);
    QFETCH(QString, zone);
    QFETCH(QString, greeting);

    NewContactWidget form;
    const QDateTime clock = utc(now.toLatin1().constData());
    setClock(form, &clock);
    type(form, QStringLiteral("DL1XYZ"));
    child<QLineEdit>(form, "gridEdit")->setText(grid);

    const LogLocale locale;
    // The label holds the partner's time in the locale's long format without zone, then the zone,
    // then the greeting in brackets.
    QCOMPARE(child<QLabel>(form, "partnerLocTimeInfo")->text(),
             local.toString(locale.formatTimeLongWithoutTZ()) + QLatin1Char(' ') + zone + QStringLiteral(" (")
                 + greeting + QLatin1Char(')'));
}

// Escape closes an open drop-down, completer or menu and leaves the contact as typed; with
// nothing open it resets the form. The key travels as a key of the window system: through the
// shortcut check to the widget Qt gives it to.
void NewContactLookupTest::escapeClosesAnOpenPopupFirst_data()
{
    QTest::addColumn<QString>("popup");

    QTest::newRow("mode drop-down") << "mode";
    QTest::newRow("contest-ID completer") << "contest";
    QTest::newRow("menu") << "menu";
    QTest::newRow("nothing open") << "";
}

void NewContactLookupTest::escapeClosesAnOpenPopupFirst()
{
    QFETCH(QString, popup);

    NewContactWidget form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *callsign = child<QLineEdit>(form, "callsignEdit");
    auto *mode = child<QComboBox>(form, "modeEdit");
    auto *contest = child<QLineEdit>(form, "contestIDEdit");
    type(form, QStringLiteral("DL1ABC"));
    // Escape on an open drop-down must not pick another mode, so the mode is kept here for
    // comparison.
    const QString modeBefore = mode->currentText();

    // Created for every row, but it opens only in the "menu" row.
    QMenu menu(&form);
    if (popup == QLatin1String("mode")) {
        mode->showPopup();
    } else if (popup == QLatin1String("contest")) {
        // The field's tab comes to the front, and the field takes the focus as a click gives it.
        for (QWidget *page = contest; page && page != &form; page = page->parentWidget()) {
            if (auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget()))
                stack->setCurrentWidget(page);
        }
        contest->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(contest->hasFocus());
        // Typing into the contest field is what brings up its completer.
        QTest::keyClicks(contest, QStringLiteral("CQ-W"));
    } else if (popup == QLatin1String("menu")) {
        menu.addAction(QStringLiteral("Copy"));
        menu.popup(form.mapToGlobal(QPoint(20, 20)));
    }
    // Escape is sent only once the popup really is active, so it is the popup that takes the key.
    if (!popup.isEmpty())
        QTRY_VERIFY(QApplication::activePopupWidget());

    // Sent to the window rather than a widget, so it passes Qt's shortcut handling as a real key
    // would.
    QTest::keyClick(form.windowHandle(), Qt::Key_Escape);

    QTRY_VERIFY(!QApplication::activePopupWidget());
    if (popup.isEmpty()) {
        // With nothing open, Escape resets the form.
        QCOMPARE(callsign->text(), QString());
        return;
    }
    // With a popup open, Escape only closes it: callsign, entity, mode and typed contest text all
    // stay.
    QCOMPARE(callsign->text(), QStringLiteral("DL1ABC"));
    QCOMPARE(child<QLabel>(form, "dxccInfo")->text(), QStringLiteral("Fed. Rep. of Germany"));
    QCOMPARE(mode->currentText(), modeBefore);
    QCOMPARE(contest->text(), popup == QLatin1String("contest") ? QStringLiteral("CQ-W") : QString());
}

// ---------------------------------------------------------------------------------------------
// Timing

void NewContactLookupTest::timerRestartAndFreeze()
{
    NewContactWidget form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QDateTime now = utc("2026-03-01T10:00:00");
    setClock(form, &now);
    auto *timeOn = child<QTimeEdit>(form, "timeOnEdit");
    auto *duration = child<QTimeEdit>(form, "qsoDurationEdit");
    type(form, QStringLiteral("OK2XYZ"));

    // F8 starts the contact at the clock's 10:00:00.
    QTest::keyClick(child<QLineEdit>(form, "callsignEdit"), Qt::Key_F8);
    QVERIFY(timing(form));
    QCOMPARE(timeOn->time(), QTime(10, 0, 0));
    now = now.addSecs(40);
    // The clock moves 40 s, and one tick shows that duration.
    tick(form);
    QCOMPARE(duration->time(), QTime(0, 0, 40));

    // A second F8 starts the contact again.
    QTest::keyClick(child<QLineEdit>(form, "callsignEdit"), Qt::Key_F8);
    // The restart takes the current clock, 10:00:40, and sets the duration back to zero.
    QCOMPARE(timeOn->time(), QTime(10, 0, 40));
    QCOMPARE(duration->time(), QTime(0, 0, 0));

    now = now.addSecs(75);
    // 75 s after the restart F9 stops the timer at 0:01:15, with no style on the duration.
    QTest::keyClick(child<QLineEdit>(form, "callsignEdit"), Qt::Key_F9);
    QVERIFY(!timing(form));
    QCOMPARE(duration->time(), QTime(0, 1, 15));
    QCOMPARE(duration->styleSheet(), QString());
    now = now.addSecs(30);
    QCoreApplication::processEvents();
    // The clock moves on 30 s, but the stopped duration stays frozen.
    QCOMPARE(duration->time(), QTime(0, 1, 15));

    // Saved after F9: the timer no longer runs, so the contact starts and ends at the save.
    QSignalSpy added(&form, &NewContactWidget::contactAdded);
    form.saveContact();
    QCOMPARE(added.count(), 1);
    const QSqlRecord record = added.at(0).at(0).value<QSqlRecord>();
    // The save happens at 10:00:40 + 75 s + 30 s = 10:02:25, which is both start and end.
    QCOMPARE(secondsOf(record.value(QStringLiteral("start_time"))), now.toSecsSinceEpoch());
    QCOMPARE(secondsOf(record.value(QStringLiteral("end_time"))), now.toSecsSinceEpoch());
}

void NewContactLookupTest::durationOverMidnight_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QTime>("shown");

    // The shown duration is a time of day, so it wraps at 24 h: 86401 s shows as 00:00:01.
    QTest::newRow("23:59:30 to 00:00:40") << "2026-03-01T23:59:30" << 70 << QTime(0, 1, 10);
    QTest::newRow("23:59:59 to 00:00:00") << "2026-03-01T23:59:59" << 1 << QTime(0, 0, 1);
    QTest::newRow("00:00:00 to 00:00:00") << "2026-03-02T00:00:00" << 0 << QTime(0, 0, 0);
    QTest::newRow("12:00:00 to 23:59:59") << "2026-03-02T12:00:00" << 43199 << QTime(11, 59, 59);
    // The display wraps, but the stored times are a full day and a second apart.
    QTest::newRow("a day and a second wraps") << "2026-03-02T08:00:00" << 86401 << QTime(0, 0, 1);
}

void NewContactLookupTest::durationOverMidnight()
{
    QFETCH(QString, start);
    QFETCH(int, seconds);
    QFETCH(QTime, shown);

    NewContactWidget form;
    QDateTime now = utc(start.toLatin1().constData());
    setClock(form, &now);
    type(form, QStringLiteral("OK2XYZ"));
    form.startContactTimer();
    now = now.addSecs(seconds);
    tick(form);
    QCOMPARE(child<QTimeEdit>(form, "qsoDurationEdit")->time(), shown);

    QSignalSpy added(&form, &NewContactWidget::contactAdded);
    form.saveContact();
    QCOMPARE(added.count(), 1);
    const QSqlRecord record = added.at(0).at(0).value<QSqlRecord>();
    // The stored difference is the real length, whatever the display shows.
    QCOMPARE(secondsOf(record.value(QStringLiteral("end_time"))) - secondsOf(record.value(QStringLiteral("start_time"))),
             qint64(seconds));
}

void NewContactLookupTest::manualModeLeavesTimes()
{
    NewContactWidget form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QDateTime now = utc("2026-03-01T10:00:00");
    setClock(form, &now);
    form.setManualMode(true);
    auto *date = child<QDateEdit>(form, "dateEdit");
    auto *timeOn = child<QTimeEdit>(form, "timeOnEdit");
    auto *duration = child<QTimeEdit>(form, "qsoDurationEdit");
    // In manual mode the duration takes focus from the keyboard as well; after leaving manual
    // mode, only a click gives it focus.
    QCOMPARE(duration->focusPolicy(), Qt::StrongFocus);
    // 29 February 2020 at 23:50 plus 15 minutes ends at 00:05 on 1 March.
    date->setDate(QDate(2020, 2, 29));
    timeOn->setTime(QTime(23, 50, 0));
    duration->setTime(QTime(0, 15, 0));
    type(form, QStringLiteral("OK2XYZ"));

    now = now.addSecs(100);
    // F8, F9 and Escape leave the typed date, start and duration as they are, while the clock has
    // moved 100 s.
    for (Qt::Key key : {Qt::Key_F8, Qt::Key_F9, Qt::Key_Escape}) {
        QTest::keyClick(child<QLineEdit>(form, "callsignEdit"), key);
        QCOMPARE(date->date(), QDate(2020, 2, 29));
        QCOMPARE(timeOn->time(), QTime(23, 50, 0));
        QCOMPARE(duration->time(), QTime(0, 15, 0));
    }
    QCOMPARE(currentCallsign(form), QString());  // Escape still cleared the contact

    type(form, QStringLiteral("OK2XYZ"));
    QSignalSpy added(&form, &NewContactWidget::contactAdded);
    form.saveContact();
    QCOMPARE(added.count(), 1);
    const QSqlRecord record = added.at(0).at(0).value<QSqlRecord>();
    // The saved contact uses the typed times, not the clock's.
    QCOMPARE(secondsOf(record.value(QStringLiteral("start_time"))), utc("2020-02-29T23:50:00").toSecsSinceEpoch());
    QCOMPARE(secondsOf(record.value(QStringLiteral("end_time"))), utc("2020-03-01T00:05:00").toSecsSinceEpoch());
    form.setManualMode(false);
    QCOMPARE(duration->focusPolicy(), Qt::ClickFocus);
}

// ---------------------------------------------------------------------------------------------
// Saving

void NewContactLookupTest::emptyStationCallsignBlocks()
{
    // A station with an empty callsign, so saving must be refused.
    useStation(QString(), QStringLiteral("JN89"));
    NewContactWidget form;
    type(form, QStringLiteral("OK2XYZ"));
    QSignalSpy added(&form, &NewContactWidget::contactAdded);
    form.saveContact();
    // The refusal is a dialog, answered by m_answerer, after which nothing is added and the
    // callsign stays.
    QVERIFY(m_answerer->waitForAnswered(1));
    QCOMPARE(m_answerer->answered().at(0).title, QStringLiteral("Tuvo Error"));
    QCOMPARE(m_answerer->answered().at(0).text, QStringLiteral("Your callsign is empty. Please, set your Station Profile"));
    QCOMPARE(added.count(), 0);
    QCOMPARE(currentCallsign(form), QStringLiteral("OK2XYZ"));
    QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM contacts"));
    QVERIFY(query.next());
    // The log stays empty.
    QCOMPARE(query.value(0).toInt(), 0);
}

void NewContactLookupTest::savedFields_data()
{
    QTest::addColumn<QString>("widget");    // object name; "" for none
    QTest::addColumn<QString>("value");     // typed into it
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("stored");   // read back; invalid for NULL

    // An invalid QVariant means the column must be NULL.
    const QVariant null;
    QTest::newRow("callsign") << "" << "" << "callsign" << QVariant("DK9ZZ");
    QTest::newRow("name and its ASCII twin") << "nameEdit" << "Jürgen" << "name_intl" << QVariant("Jürgen");
    // The ASCII twin drops the accent: "Jürgen" is stored as "Jurgen".
    QTest::newRow("name ASCII") << "nameEdit" << "Jürgen" << "name" << QVariant("Jurgen");
    QTest::newRow("empty name stays NULL") << "nameEdit" << "" << "name_intl" << null;
    QTest::newRow("locator upper case") << "gridEdit" << "jo62qm" << "gridsquare" << QVariant("JO62QM");
    // JN89 is also the station's locator, so the distance is 0, within savedFields' tolerance of
    // 0.5.
    QTest::newRow("distance from locators") << "gridEdit" << "JN89" << "distance" << QVariant(0.0);
    // With no locator, no distance is stored, although the entity gives a position on screen.
    QTest::newRow("no distance from the entity") << "" << "" << "distance" << null;
    // Zones start at 1: no zone is stored as none, never as 0.
    QTest::newRow("empty CQ zone is left empty") << "cqzEdit" << "" << "cqz" << null;
    QTest::newRow("empty ITU zone is left empty") << "ituEdit" << "" << "ituz" << null;
    // 0 is treated like an empty zone and stored as NULL.
    QTest::newRow("CQ zone 0 is left empty") << "cqzEdit" << "0" << "cqz" << null;
    QTest::newRow("first CQ zone") << "cqzEdit" << "1" << "cqz" << QVariant(1);
    QTest::newRow("last CQ zone") << "cqzEdit" << "40" << "cqz" << QVariant(40);
    QTest::newRow("zone") << "ituEdit" << "28" << "ituz" << QVariant(28);
    QTest::newRow("country from the entity") << "" << "" << "country" << QVariant("Fed. Rep. of Germany");
    QTest::newRow("dxcc from the entity") << "" << "" << "dxcc" << QVariant(230);
    QTest::newRow("county without accents") << "countyEdit" << "Zürich" << "cnty" << QVariant("Zurich");
    QTest::newRow("iota upper case") << "iotaEdit" << "eu-001" << "iota" << QVariant("EU-001");
    QTest::newRow("sota upper case") << "sotaEdit" << "dm/ni-001" << "sota_ref" << QVariant("DM/NI-001");
    QTest::newRow("dok upper case") << "dokEdit" << "d01" << "darc_dok" << QVariant("D01");
    QTest::newRow("qsl via upper case") << "qslViaEdit" << "dl1zz" << "qsl_via" << QVariant("DL1ZZ");
    QTest::newRow("age above 0") << "ageEdit" << "42" << "age" << QVariant(42);
    // Age 0 is stored as NULL, like an empty age.
    QTest::newRow("age 0 stays NULL") << "ageEdit" << "0" << "age" << null;
    QTest::newRow("comment twin") << "commentEdit" << "très bien" << "comment" << QVariant("tres bien");
    QTest::newRow("sent report") << "rstSentEdit" << "579" << "rst_sent" << QVariant("579");
    // The form's default frequency lies in 80m, and the band is taken from it.
    QTest::newRow("band from the frequency") << "" << "" << "band" << QVariant("80m");
    QTest::newRow("same rx frequency: no rx band") << "" << "" << "band_rx" << null;
    QTest::newRow("same rx frequency: no rx freq") << "" << "" << "freq_rx" << null;
    // An RX frequency apart from TX gets its own band, 7.01 MHz in 40m; 4.2 MHz lies in no band,
    // so NULL.
    QTest::newRow("rx frequency apart") << "freqRXEdit" << "7.01" << "band_rx" << QVariant("40m");
    QTest::newRow("out of every band: NULL") << "freqRXEdit" << "4.2" << "band_rx" << null;
    QTest::newRow("note") << "noteEdit" << "line one\nline two" << "notes_intl" << QVariant("line one\nline two");
}

void NewContactLookupTest::savedFields()
{
    QFETCH(QString, widget);
    QFETCH(QString, value);
    QFETCH(QString, column);
    QFETCH(QVariant, stored);

    NewContactWidget form;
    type(form, QStringLiteral("DK9ZZ"));
    if (!widget.isEmpty()) {
        QWidget *target = form.findChild<QWidget *>(widget);
        QVERIFY2(target, qPrintable(widget));
        // Line edits and text edits are set directly; the frequency spin boxes need the other one
        // restored afterwards.
        if (auto *edit = qobject_cast<QLineEdit *>(target))
            edit->setText(value);
        else if (auto *note = qobject_cast<QTextEdit *>(target))
            note->setPlainText(value);
        else if (auto *spin = qobject_cast<QDoubleSpinBox *>(target)) {
            // An edited field moves the other one too; as in split, the other keeps its value.
            auto *other = form.findChild<QDoubleSpinBox *>(
                widget == QLatin1String("freqRXEdit") ? QStringLiteral("freqTXEdit") : QStringLiteral("freqRXEdit"));
            const double kept = other ? other->value() : 0.0;
            spin->setValue(value.toDouble());
            if (other && other != spin) {
                // The restore is done with signals blocked, so it does not move the edited box
                // back.
                const QSignalBlocker blocker(other);
                other->setValue(kept);
            }
        }
    }
    QSignalSpy added(&form, &NewContactWidget::contactAdded);
    form.saveContact();
    QCOMPARE(added.count(), 1);

    QSqlQuery query;
    // The column name is quoted. init() empties the log, so the one row read is the contact just
    // saved.
    QVERIFY(query.exec(QStringLiteral("SELECT \"%1\" FROM contacts").arg(column)));
    QVERIFY(query.next());
    const QVariant actual = query.value(0);
    // NULL must be NULL, a double must be within 0.5, and anything else is compared as text, so 42
    // and "42" agree.
    if (!stored.isValid())
        QVERIFY2(actual.isNull(), qPrintable(actual.toString()));
    else if (stored.typeId() == QMetaType::Double)
        QVERIFY2(qAbs(actual.toDouble() - stored.toDouble()) < 0.5, qPrintable(actual.toString()));
    else
        QCOMPARE(actual.toString(), stored.toString());
}

// What the form offers the completion of a record: its QSL sent choices, its power, the solar
// indices of the conditions it was given, and the profile passed. The completion's own rules
// are the record builder's tests.
void NewContactLookupTest::completionFromTheForm()
{
    NewContactWidget form;
    PropConditions conditions;
    // Waits up to 10 s for the conditions to load from the fixture server before they are handed
    // to the form.
    QTRY_VERIFY_WITH_TIMEOUT(conditions.isKIndexValid(), 10000);
    form.assignPropConditions(&conditions);
    child<QComboBox>(form, "qslSentBox")->setCurrentIndex(child<QComboBox>(form, "qslSentBox")->findData("Y"));
    child<QComboBox>(form, "lotwQslSentBox")->setCurrentIndex(child<QComboBox>(form, "lotwQslSentBox")->findData("Q"));
    child<QDoubleSpinBox>(form, "powerEdit")->setValue(100.0);

    // A record with every contacts column and no values; only callsign, frequency and locator are
    // set.
    QSqlRecord record = QSqlDatabase::database().record(QStringLiteral("contacts"));
    record.setValue(QStringLiteral("callsign"), QStringLiteral("DK9ZZ"));
    record.setValue(QStringLiteral("freq"), 14.025);
    record.setValue(QStringLiteral("gridsquare"), QStringLiteral("JO62QM"));
    addAddlFields(form, record, StationProfilesManager::instance()->getCurProfile1());

    QCOMPARE(textOf(record, "qsl_sent"), QStringLiteral("Y"));
    // With QSL sent 'Y', the sent date is today.
    QCOMPARE(record.value(QStringLiteral("qsl_sdate")).toDate(), QDate::currentDate());
    QCOMPARE(textOf(record, "lotw_qsl_sent"), QStringLiteral("Q"));
    QCOMPARE(record.value(QStringLiteral("tx_pwr")).toDouble(), 100.0);
    // The flux of 150 and K index of 2.5 come from the fixture's XML.
    QCOMPARE(record.value(QStringLiteral("sfi")).toInt(), 150);
    QCOMPARE(record.value(QStringLiteral("k_index")).toDouble(), 2.5);
    QCOMPARE(textOf(record, "station_callsign"), QStringLiteral("OK1TST"));
    QCOMPARE(textOf(record, "my_city_intl"), QStringLiteral("Brno"));
}

void NewContactLookupTest::contactAddedIsStoredRow()
{
    NewContactWidget form;
    type(form, QStringLiteral("DK9ZZ"));
    child<QLineEdit>(form, "nameEdit")->setText(QStringLiteral("Jürgen"));
    QSignalSpy added(&form, &NewContactWidget::contactAdded);
    form.saveContact();
    QCOMPARE(added.count(), 1);
    const QSqlRecord sent = added.at(0).at(0).value<QSqlRecord>();
    // The record sent with contactAdded begins with the id of the stored row.
    QCOMPARE(sent.fieldName(0), QStringLiteral("id"));

    QSqlQuery query;
    QVERIFY(query.prepare(QStringLiteral("SELECT * FROM contacts WHERE id = ?")));
    query.addBindValue(sent.value(0));
    QVERIFY(query.exec());
    QVERIFY(query.next());
    const QSqlRecord stored = query.record();
    // Same columns in the same order as SELECT * returns.
    QCOMPARE(sent.count(), stored.count());
    for (int i = 0; i < stored.count(); ++i) {
        const QString name = stored.fieldName(i);
        QCOMPARE(sent.fieldName(i), name);
        // Times are compared in whole seconds, as the sent and stored text forms may differ.
        if (name.endsWith(QLatin1String("_time"))) {
            QCOMPARE(secondsOf(sent.value(i)), secondsOf(stored.value(i)));
        } else if (sent.isNull(i)) {
            // Columns the save left alone hold the table's default, if any.
            continue;
        } else {
            // A value passes when it matches as text or as a number.
            QVERIFY2(sent.value(i).toString() == stored.value(i).toString()
                         || sent.value(i).toDouble() == stored.value(i).toDouble(),
                     qPrintable(name));
        }
    }

    // Two saves, two rows, each announced with its own id.
    type(form, QStringLiteral("DK9ZY"));
    form.saveContact();
    QCOMPARE(added.count(), 2);
    // The second save is announced with the next id.
    QCOMPARE(added.at(1).at(0).value<QSqlRecord>().value(0).toLongLong(), sent.value(0).toLongLong() + 1);
}

void NewContactLookupTest::refusedInsertKeepsForm()
{
    // Every insert into contacts now aborts with this message.
    QVERIFY(exec(QStringLiteral("CREATE TRIGGER refuse_contacts BEFORE INSERT ON contacts"
                                " BEGIN SELECT RAISE(ABORT, 'the log is closed'); END")));
    NewContactWidget form;
    type(form, QStringLiteral("DK9ZZ"));
    child<QLineEdit>(form, "nameEdit")->setText(QStringLiteral("Hans"));
    child<QTextEdit>(form, "noteEdit")->setPlainText(QStringLiteral("keep me"));
    QSignalSpy added(&form, &NewContactWidget::contactAdded);
    form.saveContact();
    QVERIFY(m_answerer->waitForAnswered(1));
    QCOMPARE(m_answerer->answered().at(0).title, QStringLiteral("Tuvo Error"));
    // The driver's message reaches the operator in the error dialog.
    QVERIFY2(m_answerer->answered().at(0).text.contains(QStringLiteral("the log is closed")),
             qPrintable(m_answerer->answered().at(0).text));
    // Nothing is announced, and every field the operator filled stays.
    QCOMPARE(added.count(), 0);
    QCOMPARE(currentCallsign(form), QStringLiteral("DK9ZZ"));
    QCOMPARE(child<QLineEdit>(form, "nameEdit")->text(), QStringLiteral("Hans"));
    QCOMPARE(child<QTextEdit>(form, "noteEdit")->toPlainText(), QStringLiteral("keep me"));

    // Once the log takes contacts again, the same form saves.
    QVERIFY(exec(QStringLiteral("DROP TRIGGER refuse_contacts")));
    // The same form saves once the trigger is gone, with no retyping.
    form.saveContact();
    QCOMPARE(added.count(), 1);
}

void NewContactLookupTest::saveKeepsCarriedValues()
{
    // The layout shows the name, contest, serial and RX power fields this test fills.
    useLayout({LogbookModel::COLUMN_NAME_INTL, LogbookModel::COLUMN_CONTEST_ID, LogbookModel::COLUMN_STX,
               LogbookModel::COLUMN_SRX, LogbookModel::COLUMN_RX_PWR});
    // The contest runs already: its serial goes on from the field.
    QVERIFY(LogParam::setContestId(QStringLiteral("CQ-WW-SSB")));
    NewContactWidget form;
    // RX and TX are the same 14.025 MHz, which gives 20m.
    child<QDoubleSpinBox>(form, "freqRXEdit")->setValue(14.025);
    child<QDoubleSpinBox>(form, "freqTXEdit")->setValue(14.025);
    child<QComboBox>(form, "modeEdit")->setCurrentText(QStringLiteral("SSB"));
    child<QDoubleSpinBox>(form, "powerEdit")->setValue(50.0);
    auto *qslSent = child<QComboBox>(form, "qslSentBox");
    qslSent->setCurrentIndex(qslSent->findData(QStringLiteral("R")));
    child<QLineEdit>(form, "contestIDEdit")->setText(QStringLiteral("CQ-WW-SSB"));
    child<QLineEdit>(form, "stxEdit")->setText(QStringLiteral("007"));
    type(form, QStringLiteral("DK9ZZ"));
    child<QLineEdit>(form, "srxEdit")->setText(QStringLiteral("123"));
    child<QLineEdit>(form, "gridEdit")->setText(QStringLiteral("JO62"));

    QSignalSpy added(&form, &NewContactWidget::contactAdded);
    form.saveContact();
    QCOMPARE(added.count(), 1);
    const QSqlRecord record = added.at(0).at(0).value<QSqlRecord>();
    QCOMPARE(record.value(QStringLiteral("contest_id")).toString(), QStringLiteral("CQ-WW-SSB"));
    QCOMPARE(record.value(QStringLiteral("srx")).toString(), QStringLiteral("123"));
    QCOMPARE(record.value(QStringLiteral("stx")).toString(), QStringLiteral("007"));
    QCOMPARE(record.value(QStringLiteral("band")).toString(), QStringLiteral("20m"));

    // Frequency, mode, power, QSL sent and contest carry over to the next contact.
    QCOMPARE(child<QDoubleSpinBox>(form, "freqRXEdit")->value(), 14.025);
    QCOMPARE(child<QComboBox>(form, "modeEdit")->currentText(), QStringLiteral("SSB"));
    QCOMPARE(child<QDoubleSpinBox>(form, "powerEdit")->value(), 50.0);
    QCOMPARE(qslSent->currentData().toString(), QStringLiteral("R"));
    QCOMPARE(child<QLineEdit>(form, "contestIDEdit")->text(), QStringLiteral("CQ-WW-SSB"));
    // The sent serial field is filled again after the save.
    QVERIFY(!child<QLineEdit>(form, "stxEdit")->text().isEmpty());
    // The partner's fields are emptied.
    for (const char *name : {"callsignEdit", "nameEdit", "qthEdit", "gridEdit", "srxEdit"})
        QVERIFY2(child<QLineEdit>(form, name)->text().isEmpty(), name);
}

void NewContactLookupTest::receivedExchangeOnlyForFormCallsign()
{
    useLayout({LogbookModel::COLUMN_CONTEST_ID, LogbookModel::COLUMN_SRX, LogbookModel::COLUMN_STX,
               LogbookModel::COLUMN_RX_PWR});
    QVERIFY(LogParam::setContestId(QStringLiteral("TEST")));
    NewContactWidget form;
    child<QLineEdit>(form, "contestIDEdit")->setText(QStringLiteral("TEST"));
    type(form, QStringLiteral("DK9ZZ"));
    child<QLineEdit>(form, "srxEdit")->setText(QStringLiteral("042"));
    child<QLineEdit>(form, "rx_pwrEdit")->setText(QStringLiteral("400"));
    child<QLineEdit>(form, "stxEdit")->setText(QStringLiteral("005"));

    const StationProfile profile = StationProfilesManager::instance()->getCurProfile1();
    // One record for the form's callsign DK9ZZ and one for another callsign, both completed from
    // the same form.
    for (const QString &call : {QStringLiteral("DK9ZZ"), QStringLiteral("OK2XYZ")}) {
        QSqlRecord record = QSqlDatabase::database().record(QStringLiteral("contacts"));
        record.setValue(QStringLiteral("callsign"), call);
        addAddlFields(form, record, profile);
        const bool own = call == QLatin1String("DK9ZZ");
        // The received serial and RX power go only into the record for the form's callsign.
        QCOMPARE(textOf(record, "srx"), own ? QStringLiteral("042") : QString());
        QCOMPARE(textOf(record, "rx_pwr"), own ? QStringLiteral("400") : QString());
        // Each contact takes the next serial.
        QCOMPARE(record.value(QStringLiteral("stx")).toString(), own ? QStringLiteral("005") : QStringLiteral("006"));
        // The contest goes into every record.
        QCOMPARE(record.value(QStringLiteral("contest_id")).toString(), QStringLiteral("TEST"));
    }
}

void NewContactLookupTest::screenshot()
{
    logContact(QStringLiteral("DL1ABC"), QStringLiteral("2024-05-01T10:00:00"), QStringLiteral("JO62QM"),
               QStringLiteral("Old friend"));
    NewContactWidget form;
    form.resize(1100, 420);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    type(form, QStringLiteral("DL1ABC"));
    QCoreApplication::processEvents();

    QCOMPARE(child<QLabel>(form, "dxccInfo")->text(), QStringLiteral("Fed. Rep. of Germany"));
    // Flag and status must be visible and filled before the picture is taken.
    QVERIFY(child<QLabel>(form, "flagView")->isVisible());
    QVERIFY(!child<QLabel>(form, "flagView")->pixmap().isNull());
    QVERIFY(child<QLabel>(form, "dxccStatus")->isVisible());
    QVERIFY(!child<QLabel>(form, "dxccStatus")->text().isEmpty());

    const QImage image = form.grab().toImage();
    Screenshot shot(QStringLiteral("qsoform-lookup.png"));
    QVERIFY(shot.save(image));
    // The flag is drawn: the picture holds more than the window's background.
    QSet<QRgb> colours;
    const QRect flag(child<QLabel>(form, "flagView")->mapTo(&form, QPoint(0, 0)),
                     child<QLabel>(form, "flagView")->size());
    // Every second pixel inside the flag label is sampled. More than two distinct colours means
    // more than the background was drawn.
    for (int y = flag.top(); y < flag.bottom(); y += 2) {
        for (int x = flag.left(); x < flag.right(); x += 2)
            colours.insert(image.pixel(x, y));
    }
    QVERIFY2(colours.size() > 2, "no flag drawn");
}

QTEST_MAIN(NewContactLookupTest)
#include "tst_qsoformlookup.moc"
