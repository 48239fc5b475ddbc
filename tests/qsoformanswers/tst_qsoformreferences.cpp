// The QSO entry form's park, summit and area references, read from the reference tables of a
// real database, the park references of the POTA spot cache (filled from a local HTTP server
// that serves the activator list), and the nearest band-map spot with its references and the
// marks for the band map.

#include <memory>

#include <QApplication>
#include <QCompleter>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringListModel>
#include <QTest>

#include "common/dialoganswerer.h"
#include "common/httpfixtureserver.h"
#include "common/testdatabase.h"
#include "qsoformanswers/formfixture.h"
#include "core/logparam.h"
#include "data/data.h"
#include "data/stationprofile.h"
#include "ui/component/freqqspinbox.h"
#include "ui/component/multiselectcompleter.h"
#include "ui/component/newcontacteditline.h"
#include "ui/newcontactwidget.h"

using FormFixture::child;
using FormFixture::useStation;

namespace {

// Builds a spot at 14.025 MHz that carries one reference of each kind, and all of them are
// flagged. US-0002 is the directory park with no locator. OK/KR-001 is the summit Snezka and
// OKFF-0001 is the area Krkonose. The nearest-spot tests look for US-0002 among the park field's
// text changes to tell whether the spot's park was copied.
DxSpot spotOf(const QString &callsign)
{
    DxSpot spot;
    spot.callsign = callsign;
    spot.freq = 14.025;
    spot.potaRef = QStringLiteral("US-0002");
    spot.sotaRef = QStringLiteral("OK/KR-001");
    spot.iotaRef = QStringLiteral("EU-001");
    spot.wwffRef = QStringLiteral("OKFF-0001");
    // All four flags start set. referencesFromNearestSpot clears them one by one from its flags
    // column.
    spot.containsPOTA = spot.containsSOTA = spot.containsIOTA = spot.containsWWFF = true;
    return spot;
}

} // namespace

// Each test function builds its own NewContactWidget. The reference tables and the activator
// server are set up once for the whole run in initTestCase and shared by every test.
class QsoFormReferencesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void applying_data();
    void applying();
    void completers_data();
    void completers();
    void changeTakesOutWhatCameFromTheReference_data();
    void changeTakesOutWhatCameFromTheReference();
    void nothingTakenOutBeforeAReference();
    void rememberedAcrossContacts();

    void potaFromSpots_data();
    void potaFromSpots();
    void typedParkSurvives();
    void parkFromSpotLeavesWithTheSpot();
    void nearestSpotParkEmptiedWithoutActivatorSpot();

    void emptyNearestSpot();
    void nearestSpotColour_data();
    void nearestSpotColour();
    void nearestSpotIsPlainText();
    void nearestSpotDupeFollowsTheLog();
    void referencesFromNearestSpot_data();
    void referencesFromNearestSpot();
    void takingTheNearestStation();
    void marks_data();
    void marks();

private:
    // The optional fields these tests read, found by their object names.
    struct Fields
    {
        // The pointers point to children of the form passed in, so a Fields value must not outlive
        // that form.
        explicit Fields(const NewContactWidget &form)
            : gridEdit(child<NewContactEditLine>(form, "gridEdit"))
            , iotaEdit(child<NewContactEditLine>(form, "iotaEdit"))
            , potaEdit(child<NewContactEditLine>(form, "potaEdit"))
            , qthEdit(child<NewContactEditLine>(form, "qthEdit"))
            , sotaEdit(child<NewContactEditLine>(form, "sotaEdit"))
            , wwffEdit(child<NewContactEditLine>(form, "wwffEdit"))
        {
        }
        NewContactEditLine *gridEdit;
        NewContactEditLine *iotaEdit;
        NewContactEditLine *potaEdit;
        NewContactEditLine *qthEdit;
        NewContactEditLine *sotaEdit;
        NewContactEditLine *wwffEdit;
    };
    // The object name is the kind plus "Completer", so "pota" looks up "potaCompleter". The
    // Latin-1 byte array is a temporary that lives until the end of the full expression, so its
    // pointer stays valid for the whole child call.
    static QCompleter *completerOf(NewContactWidget &form, const QString &kind)
    {
        return child<QCompleter>(form, (kind + QStringLiteral("Completer")).toLatin1().constData());
    }
    // Builds "pota" into "potaEdit" in the same way. Because of this, the data tables' kind and
    // left columns must use the lower-case prefixes pota, sota and wwff.
    static NewContactEditLine *referenceEdit(NewContactWidget &form, const QString &kind)
    {
        return child<NewContactEditLine>(form, (kind + QStringLiteral("Edit")).toLatin1().constData());
    }
    // Reads the park the form remembers in its working state. rememberedAcrossContacts checks that
    // this value survives resetContact.
    static QString lastPark(const NewContactWidget &form) { return form.workingState().lastPOTA; }
    static void queryPota(NewContactWidget &form) { form.queryPota(); }
    static void useNearestCallsign(NewContactWidget &form) { form.useNearestCallsign(); }
    static void markContact(NewContactWidget &form) { form.markContact(); }
    static void refreshColours(NewContactWidget &form) { form.refreshCallsignsColors(); }
    // The blocker silences the spin box's own signals, so changing the frequency sets off none of
    // the form's reactions. A test that wants the park looked up again must call queryPota itself,
    // or type in the callsign after tuning.
    static void setFrequency(NewContactWidget &form, double mhz)
    {
        const QSignalBlocker blocker(child<QDoubleSpinBox>(form, "freqRXEdit"));
        // The blocker above lives until the function returns, so it covers this setValue call.
        child<QDoubleSpinBox>(form, "freqRXEdit")->setValue(mhz);
    }
    static void type(NewContactWidget &form, const QString &text)
    {
        // Key clicks go in at the cursor, so successive calls append. For example, "K1AB" followed
        // by "C" gives "K1ABC". Each character runs the form's per-keystroke handling, which a
        // plain setText on the callsign field would not.
        QTest::keyClicks(child<NewContactEditLine>(form, "callsignEdit"), text);
    }
    // Writes the reference and leaves the field, as the operator does.
    static void enterReference(NewContactWidget &form, const QString &kind, const QString &text)
    {
        NewContactEditLine *edit = referenceEdit(form, kind);
        edit->setText(text);
        // setText does not emit editingFinished, so the test emits it directly. This applies the
        // reference without the form being shown or focused.
        emit edit->editingFinished();
    }

    // Created in initTestCase and kept for the whole run, so every test's form reads the same
    // reference tables.
    std::unique_ptr<TestDatabase> m_db;
    // Kept alive for the whole run so the POTA spot cache can fetch the activator list whenever a
    // form asks for it.
    std::unique_ptr<HttpFixtureServer> m_server;
    // Created anew in init and destroyed in cleanup, so each test function gets its own instance.
    std::unique_ptr<DialogAnswerer> m_answerer;
};

// Each row in the tables is there for one case. US-0001 has a lower-case locator that the form
// shows in upper case. US-0002 has no locator and US-9999 has no name. US-0003 and DE-0001 serve
// the remembered-park and typed-park tests. The summit W1/HA-001 has no name. Of the areas,
// OKFF-0001 has "-" as its island, GIFF-0002 has a lower-case island and KFF-0001 has none.
void QsoFormReferencesTest::initTestCase()
{
    // The lists must be there before the lookup object reads them for the completers.
    m_db = FormTestSetup::openLog({
        QStringLiteral(
            "INSERT INTO pota_directory (reference, name, active, entityID, locationDesc, latitude, longitude, grid) VALUES"
            " ('US-0001', 'Acadia National Park', 1, 291, 'US-ME', 44.31, -68.2, 'fn54rh'),"
            " ('US-0002', 'Park Without Grid', 1, 291, 'US-ME', 0, 0, ''),"
            " ('US-0003', 'Another Park', 1, 291, 'US-ME', 0, 0, 'FN44'),"
            " ('US-9999', '', 1, 291, 'US-ME', 0, 0, 'FN54'),"
            " ('DE-0001', 'Harz', 1, 230, 'DE-NI', 51.7, 10.6, 'JO51')"),
        QStringLiteral(
            "INSERT INTO sota_summits (summit_code, association_name, region_name, summit_name, altm, altft,"
            " gridref1, gridref2, longitude, latitude, points, bonus_points, valid_from, valid_to) VALUES"
            " ('OK/KR-001', 'Czech Republic', 'Krkonose', 'Snezka', 1603, 5259, 15.7397, 50.736, 15.7397, 50.736,"
            "  10, 3, '2010-01-01', '2099-12-31'),"
            " ('OK/KR-002', 'Czech Republic', 'Krkonose', 'Studnicni hora', 1554, 5098, 0, 0, 15.71, 50.73,"
            "  10, 3, '2010-01-01', '2099-12-31'),"
            " ('W1/HA-001', 'USA', 'Maine', '', 1606, 5267, 0, 0, -68.9, 45.9, 10, 3, '2010-01-01', '2099-12-31')"),
        QStringLiteral(
            "INSERT INTO wwff_directory (reference, status, name, program, dxcc, state, county, continent, iota,"
            " iaruLocator, latitude, longitude, iucncat, valid_from, valid_to) VALUES"
            " ('OKFF-0001', 'active', 'Krkonose', 'OKFF', '503', '', '', 'EU', '-', 'JO70', 50.7, 15.6, 'II',"
            "  '2010-01-01', ''),"
            " ('GIFF-0002', 'active', 'Rathlin Island', 'GIFF', '265', '', '', 'EU', 'eu-122', 'IO65', 55.3, -6.2, '',"
            "  '2010-01-01', ''),"
            " ('KFF-0001', 'active', 'Acadia', 'KFF', '291', 'ME', '', 'NA', '', 'FN54', 44.3, -68.2, 'II',"
            "  '2010-01-01', '')"),
    });
    // If the log cannot be opened, the check stops initTestCase, and with it the whole run.
    QVERIFY(m_db);

    // The POTA spot cache reads the activator list once it starts.
    m_server = FormTestSetup::serveActivators();
    // The served list spots K1ABC in US-0001 on 14.244, 14.062 and 7.062 MHz. The spot-based tests
    // depend on this.
    QVERIFY(m_server);
}

void QsoFormReferencesTest::init()
{
    // A failed check in init skips the test function that follows, so no test runs on a log that
    // did not start empty.
    QVERIFY(FormTestSetup::startEmpty());
    useStation();
    FormTestSetup::useClassicLayout();
    m_answerer = std::make_unique<DialogAnswerer>();
}

void QsoFormReferencesTest::cleanup()
{
    m_answerer.reset();
}

// ---------------------------------------------------------------------------------------------
// Applying a reference

void QsoFormReferencesTest::applying_data()
{
    // Each row writes the three reference fields, then leaves the field named in the left column.
    // The remaining columns are what the QTH, locator, altitude label and island show afterwards.
    QTest::addColumn<QString>("pota");
    QTest::addColumn<QString>("sota");
    QTest::addColumn<QString>("wwff");
    QTest::addColumn<QString>("left");   // the field the operator leaves
    QTest::addColumn<QString>("qth");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("altitude");
    QTest::addColumn<QString>("iota");

    // Before: no QTH, locator JN89AA, island EU-999.
    const QString park = QStringLiteral("Acadia National Park");
    const QString summit = QStringLiteral("Snezka");
    // US-0001 writes its name and its locator, upper-cased from fn54rh to FN54RH. The island
    // EU-999 stays because a park writes no island.
    QTest::newRow("park") << "US-0001" << "" << "" << "pota" << park << "FN54RH" << "" << "EU-999";
    QTest::newRow("park with location") << "US-0001@US-ME" << "" << "" << "pota" << park << "FN54RH" << ""
                                        << "EU-999";
    QTest::newRow("park in lower case") << "us-0001" << "" << "" << "pota" << park << "FN54RH" << "" << "EU-999";
    // Text after "@" is not looked up as a reference, so "@US-0001" writes nothing, while
    // "US-0001@US-ME" still applies US-0001.
    QTest::newRow("location only") << "@US-0001" << "" << "" << "pota" << "" << "JN89AA" << "" << "EU-999";
    QTest::newRow("park without a locator") << "US-0002" << "" << "" << "pota" << "Park Without Grid" << "JN89AA"
                                            << "" << "EU-999";
    // A park without a name writes nothing at all: the locator stays JN89AA even though US-9999
    // has FN54.
    QTest::newRow("park without a name") << "US-9999" << "" << "" << "pota" << "" << "JN89AA" << "" << "EU-999";
    // If the park in the field left is unknown, the summit is tried next and then the area. The
    // summit writes its name, a locator and its altitude, for example 1603 m.
    QTest::newRow("unknown park: the summit") << "XX-0000" << "OK/KR-001" << "" << "pota" << summit << "JO70UR"
                                              << "1603 m" << "EU-999";
    // An area writes its name and its island (eu-122 becomes EU-122), and it empties the locator
    // the operator had.
    QTest::newRow("unknown park: the area") << "XX-0000" << "" << "GIFF-0002" << "pota" << "Rathlin Island" << ""
                                            << "" << "EU-122";
    QTest::newRow("unknown park: summit before area") << "XX-0000" << "OK/KR-001" << "GIFF-0002" << "pota"
                                                      << summit << "JO70UR" << "1603 m" << "EU-999";
    QTest::newRow("empty park field: the summit") << "" << "OK/KR-001" << "" << "pota" << summit << "JO70UR"
                                                  << "1603 m" << "EU-999";
    QTest::newRow("summit in lower case") << "" << "ok/kr-001" << "" << "sota" << summit << "JO70UR" << "1603 m"
                                          << "EU-999";
    // A summit without a name also writes nothing, not even its altitude of 1606.
    QTest::newRow("summit without a name") << "" << "W1/HA-001" << "" << "sota" << "" << "JN89AA" << ""
                                           << "EU-999";
    // When the summit field is left, the fallback order is park, then area.
    QTest::newRow("unknown summit: park before area") << "US-0001" << "XX/YY-001" << "GIFF-0002" << "sota" << park
                                                      << "FN54RH" << "" << "EU-999";
    QTest::newRow("unknown summit: the area") << "XX-0000" << "XX/YY-001" << "GIFF-0002" << "sota"
                                              << "Rathlin Island" << "" << "" << "EU-122";
    QTest::newRow("area without island") << "" << "" << "OKFF-0001" << "wwff" << "Krkonose" << "" << ""
                                         << "EU-999";
    QTest::newRow("area with island in lower case") << "" << "" << "giff-0002" << "wwff" << "Rathlin Island" << ""
                                                    << "" << "EU-122";
    QTest::newRow("area with empty island") << "" << "" << "KFF-0001" << "wwff" << "Acadia" << "" << "" << "EU-999";
    // When the area field is left, the fallback order is summit, then park.
    QTest::newRow("unknown area: summit before park") << "US-0001" << "OK/KR-001" << "XXFF-0001" << "wwff"
                                                      << summit << "JO70UR" << "1603 m" << "EU-999";
    QTest::newRow("unknown area: the park") << "US-0001" << "" << "XXFF-0001" << "wwff" << park << "FN54RH" << ""
                                            << "EU-999";
    // With no known reference anywhere, everything stays as it was and the altitude label is
    // empty.
    QTest::newRow("nothing valid") << "XX-0000" << "XX/YY-001" << "XXFF-0001" << "wwff" << "" << "JN89AA" << ""
                                   << "EU-999";
}

void QsoFormReferencesTest::applying()
{
    QFETCH(QString, pota);
    QFETCH(QString, sota);
    QFETCH(QString, wwff);
    QFETCH(QString, left);
    QFETCH(QString, qth);
    QFETCH(QString, grid);
    QFETCH(QString, altitude);
    QFETCH(QString, iota);

    NewContactWidget form;
    const Fields d(form);
    // The locator and island are filled in first so that each row shows whether a reference
    // overwrites them or leaves them alone.
    d.gridEdit->setText(QStringLiteral("JN89AA"));
    d.iotaEdit->setText(QStringLiteral("EU-999"));
    // setText only writes the fields. No reference is applied until the editingFinished emitted
    // below.
    d.potaEdit->setText(pota);
    d.sotaEdit->setText(sota);
    d.wwffEdit->setText(wwff);

    // Only the field named by left reacts. For example, "pota" emits the signal of potaEdit.
    emit referenceEdit(form, left)->editingFinished();

    QCOMPARE(d.qthEdit->text(), qth);
    QCOMPARE(d.gridEdit->text(), grid);
    // The altitude appears as the summit's height followed by " m" (1603 gives "1603 m"). It stays
    // empty for parks and areas.
    QCOMPARE(child<QLabel>(form, "AMLSInfo")->text(), altitude);
    QCOMPARE(d.iotaEdit->text(), iota);
    // The references themselves stay as typed.
    QCOMPARE(d.potaEdit->text(), pota);
    QCOMPARE(d.sotaEdit->text(), sota);
    QCOMPARE(d.wwffEdit->text(), wwff);
}

void QsoFormReferencesTest::completers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("offered");

    // Each row types a lower-case prefix and expects the upper-case reference from the directory
    // as the first match.
    QTest::newRow("park") << "pota" << "us-" << "US-0001";
    QTest::newRow("summit") << "sota" << "ok/" << "OK/KR-001";
    QTest::newRow("area") << "wwff" << "gif" << "GIFF-0002";
}

void QsoFormReferencesTest::completers()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(QString, offered);

    NewContactWidget form;
    NewContactEditLine *edit = referenceEdit(form, kind);
    QCompleter *completer = completerOf(form, kind);
    QVERIFY(completer);
    // No completer is attached until the reference has enough characters.
    QCOMPARE(edit->completer(), nullptr);

    // The index i counts from zero, so the completer appears with the third character. For "us-",
    // it is absent after "u" and "s" and present after "-".
    for (int i = 0; i < typed.size(); ++i) {
        QTest::keyClicks(edit, typed.mid(i, 1));
        QCOMPARE(edit->completer(), i >= 2 ? completer : nullptr);
    }
    // It offers the list the lookup object read, whatever the case typed.
    completer->setCompletionPrefix(typed);
    QVERIFY(completer->completionCount() > 0);
    QCOMPARE(completer->currentCompletion(), offered);

    // Going back to two characters takes the completer off, and typing the last character again
    // puts the same completer back.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), typed.left(2));
    QCOMPARE(edit->completer(), nullptr);
    QTest::keyClicks(edit, typed.right(1));
    QCOMPARE(edit->completer(), completer);
}

void QsoFormReferencesTest::changeTakesOutWhatCameFromTheReference_data()
{
    // Each row applies a reference and may overwrite the QTH or the locator. It then removes one
    // character of the reference and expects only the fields the operator changed to remain.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("qthTyped");    // null: left as the reference wrote it
    QTest::addColumn<QString>("gridTyped");
    QTest::addColumn<QString>("qth");
    QTest::addColumn<QString>("grid");

    // Untouched, the summit's QTH and locator both go when the reference changes.
    QTest::newRow("summit untouched") << "sota" << "OK/KR-001" << QString() << QString() << "" << "";
    QTest::newRow("summit, QTH edited") << "sota" << "OK/KR-001" << "Snezka hut" << QString() << "Snezka hut" << "";
    QTest::newRow("summit, locator edited") << "sota" << "OK/KR-001" << QString() << "JO70UQ" << "" << "JO70UQ";
    QTest::newRow("park untouched") << "pota" << "US-0001" << QString() << QString() << "" << "";
    QTest::newRow("park, QTH edited") << "pota" << "US-0001" << "Bar Harbor" << QString() << "Bar Harbor" << "";
    QTest::newRow("park, locator edited") << "pota" << "US-0001" << QString() << "FN54RG" << "" << "FN54RG";
    // An area writes no locator; a locator typed afterwards goes with the area's QTH.
    QTest::newRow("area untouched") << "wwff" << "OKFF-0001" << QString() << "JO70" << "" << "";
    QTest::newRow("area, QTH edited") << "wwff" << "OKFF-0001" << "Pec" << "JO70" << "Pec" << "JO70";
}

void QsoFormReferencesTest::changeTakesOutWhatCameFromTheReference()
{
    QFETCH(QString, kind);
    QFETCH(QString, reference);
    QFETCH(QString, qthTyped);
    QFETCH(QString, gridTyped);
    QFETCH(QString, qth);
    QFETCH(QString, grid);

    NewContactWidget form;
    const Fields d(form);
    enterReference(form, kind, reference);
    // Makes sure the reference really wrote a QTH. Otherwise the emptiness checks below would pass
    // without anything being taken out.
    QVERIFY(!d.qthEdit->text().isEmpty());
    // A null string means the column was not used. An empty string would overwrite the field with
    // nothing.
    if (!qthTyped.isNull())
        d.qthEdit->setText(qthTyped);
    if (!gridTyped.isNull())
        d.gridEdit->setText(gridTyped);

    // One character of the reference taken back.
    QTest::keyClick(referenceEdit(form, kind), Qt::Key_End);
    QTest::keyClick(referenceEdit(form, kind), Qt::Key_Backspace);

    QCOMPARE(d.qthEdit->text(), qth);
    QCOMPARE(d.gridEdit->text(), grid);
    // The altitude label is empty afterwards in every row, the summit rows included.
    QCOMPARE(child<QLabel>(form, "AMLSInfo")->text(), QString());
}

// Before any reference was applied nothing came from one: the operator's locator stays.
void QsoFormReferencesTest::nothingTakenOutBeforeAReference()
{
    // A new form is built on each pass, so no reference has been applied in it before "XX" is
    // typed.
    for (const QString &kind : {QStringLiteral("pota"), QStringLiteral("sota"), QStringLiteral("wwff")}) {
        NewContactWidget form;
        const Fields d(form);
        d.gridEdit->setText(QStringLiteral("JO60"));
        QTest::keyClicks(referenceEdit(form, kind), QStringLiteral("XX"));
        QCOMPARE(d.gridEdit->text(), QStringLiteral("JO60"));
        QCOMPARE(d.qthEdit->text(), QString());
    }
}

void QsoFormReferencesTest::rememberedAcrossContacts()
{
    NewContactWidget form;
    const Fields d(form);
    enterReference(form, QStringLiteral("pota"), QStringLiteral("US-0001"));
    // The park wrote its name, as in the applying rows.
    QCOMPARE(d.qthEdit->text(), QStringLiteral("Acadia National Park"));

    // The reset empties the park field but keeps US-0001 as the remembered park.
    form.resetContact();
    QCOMPARE(lastPark(form), QStringLiteral("US-0001"));
    QCOMPARE(d.potaEdit->text(), QString());

    // The next contact's QTH happens to be the park's name: a new park text takes it out.
    type(form, QStringLiteral("K2XYZ"));
    // Both fields are written with setText, with no editingFinished. Changing the park text alone
    // is enough to empty the QTH.
    d.qthEdit->setText(QStringLiteral("Acadia National Park"));
    d.potaEdit->setText(QStringLiteral("US-0003"));
    QCOMPARE(d.qthEdit->text(), QString());

    // Leaving the field applies the new park and remembers it.
    emit d.potaEdit->editingFinished();
    QCOMPARE(d.qthEdit->text(), QStringLiteral("Another Park"));
    QCOMPARE(d.gridEdit->text(), QStringLiteral("FN44"));
    QCOMPARE(lastPark(form), QStringLiteral("US-0003"));
}

// ---------------------------------------------------------------------------------------------
// Park references of the activator spots

void QsoFormReferencesTest::potaFromSpots_data()
{
    // Each row tunes first, then types a callsign, and expects the park the spot cache gives. An
    // empty value means no park.
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<double>("mhz");
    QTest::addColumn<QString>("reference");

    // K1ABC is spotted on 14.244, 14.062 and 7.062 MHz, always in US-0001.
    QTest::newRow("on the spot") << "K1ABC" << 14.244 << "US-0001";
    // A spot counts within 5 kHz on either side, boundaries included. For example, 14.239 and
    // 14.249 are exactly 5 kHz from 14.244 and match, while 14.2389 and 14.2491 are 5.1 kHz away
    // and do not.
    QTest::newRow("5.1 kHz below") << "K1ABC" << 14.2389 << "";
    QTest::newRow("5 kHz below") << "K1ABC" << 14.239 << "US-0001";
    QTest::newRow("2 kHz below") << "K1ABC" << 14.242 << "US-0001";
    QTest::newRow("0.5 kHz above") << "K1ABC" << 14.2445 << "US-0001";
    QTest::newRow("4.9 kHz above") << "K1ABC" << 14.2489 << "US-0001";
    QTest::newRow("5 kHz above") << "K1ABC" << 14.249 << "US-0001";
    QTest::newRow("5.1 kHz above") << "K1ABC" << 14.2491 << "";
    // At 7.062 the frequency is on another spot of the same station, which also gives US-0001.
    QTest::newRow("other spot of the station") << "K1ABC" << 7.062 << "US-0001";
    // The /P suffix is matched to the spotted K1ABC.
    QTest::newRow("portable, same station") << "K1ABC/P" << 14.244 << "US-0001";
    QTest::newRow("other station") << "K1ABD" << 14.244 << "";
    QTest::newRow("not on the air") << "K1ABC" << 3.5 << "";
}

void QsoFormReferencesTest::potaFromSpots()
{
    QFETCH(QString, callsign);
    QFETCH(double, mhz);
    QFETCH(QString, reference);

    NewContactWidget form;
    // The frequency is set before typing because typing runs the lookup against the current
    // frequency, and setFrequency itself starts nothing.
    setFrequency(form, mhz);
    type(form, callsign);

    const Fields d(form);
    QCOMPARE(d.potaEdit->text(), reference);
    // The park found is applied at once.
    QCOMPARE(d.qthEdit->text(), reference.isEmpty() ? QString() : QStringLiteral("Acadia National Park"));
}

void QsoFormReferencesTest::typedParkSurvives()
{
    NewContactWidget form;
    const Fields d(form);
    // At 14.3 the nearest K1ABC spot, on 14.244, is 56 kHz away, so the spots give no park.
    setFrequency(form, 14.3);
    type(form, QStringLiteral("K1AB"));
    // The park is typed by hand and applied by leaving the field, which writes the name Harz.
    QTest::keyClicks(d.potaEdit, QStringLiteral("DE-0001"));
    emit d.potaEdit->editingFinished();
    QCOMPARE(d.qthEdit->text(), QStringLiteral("Harz"));

    // Keystrokes of a station without a spot near, and tuning (each band update asks again).
    type(form, QStringLiteral("C"));
    QCOMPARE(d.potaEdit->text(), QStringLiteral("DE-0001"));
    type(form, QStringLiteral("/P"));
    QCOMPARE(d.potaEdit->text(), QStringLiteral("DE-0001"));
    QTest::keyClicks(d.qthEdit, QStringLiteral("Harz"));
    // None of these frequencies is within 5 kHz of a K1ABC spot. 14.25 is 6 kHz above 14.244 and
    // 14.2389 is 5.1 kHz below it. On each one, asking again must keep the typed park and the QTH.
    for (const double mhz : {14.25, 14.2389, 7.0, 3.5}) {
        setFrequency(form, mhz);
        queryPota(form);
        QCOMPARE(d.potaEdit->text(), QStringLiteral("DE-0001"));
        QCOMPARE(d.qthEdit->text(), QStringLiteral("Harz"));
    }

    // A spot of the station on the frequency is its park, whatever was typed.
    setFrequency(form, 14.244);
    queryPota(form);
    QCOMPARE(d.potaEdit->text(), QStringLiteral("US-0001"));
}

void QsoFormReferencesTest::parkFromSpotLeavesWithTheSpot()
{
    NewContactWidget form;
    const Fields d(form);
    setFrequency(form, 14.244);
    type(form, QStringLiteral("K1ABC"));
    QCOMPARE(d.potaEdit->text(), QStringLiteral("US-0001"));
    // The park from the spot was applied, writing its locator FN54RH.
    QCOMPARE(d.gridEdit->text(), QStringLiteral("FN54RH"));

    // Tuned away: the park goes, and with it what it wrote.
    setFrequency(form, 14.3);
    queryPota(form);
    QCOMPARE(d.potaEdit->text(), QString());
    QCOMPARE(d.qthEdit->text(), QString());
    QCOMPARE(d.gridEdit->text(), QString());

    // Back on the spot, then the operator corrects the park: the correction stays.
    setFrequency(form, 14.244);
    queryPota(form);
    QCOMPARE(d.potaEdit->text(), QStringLiteral("US-0001"));
    // End, Backspace and "3" turn US-0001 into US-0003 by keystrokes, so the operator now owns the
    // park.
    QTest::keyClick(d.potaEdit, Qt::Key_End);
    QTest::keyClick(d.potaEdit, Qt::Key_Backspace);
    QTest::keyClicks(d.potaEdit, QStringLiteral("3"));
    setFrequency(form, 14.3);
    queryPota(form);
    QCOMPARE(d.potaEdit->text(), QStringLiteral("US-0003"));

    // In the next contact the operator types the park a spot wrote before: it is the operator's.
    setFrequency(form, 14.244);
    queryPota(form);
    QCOMPARE(d.potaEdit->text(), QStringLiteral("US-0001"));
    // The spot's park is back before the reset, so the next contact starts right after a spot had
    // written US-0001.
    form.resetContact();
    setFrequency(form, 14.3);
    // At 14.3 there is no spot. The callsign is completed with "C" only after the park is typed,
    // so that keystroke runs the lookup against a park the operator wrote.
    type(form, QStringLiteral("K1AB"));
    QTest::keyClicks(d.potaEdit, QStringLiteral("US-0001"));
    type(form, QStringLiteral("C"));
    queryPota(form);
    QCOMPARE(d.potaEdit->text(), QStringLiteral("US-0001"));
}

void QsoFormReferencesTest::nearestSpotParkEmptiedWithoutActivatorSpot()
{
    // The lookup runs at two frequencies: 3.5 MHz, where K1ABC has no activator spot, and 14.244
    // MHz, which is on its spot.
    for (const double mhz : {3.5, 14.244}) {
        NewContactWidget form;
        const Fields d(form);
        setFrequency(form, mhz);
        form.setNearestSpot(spotOf(QStringLiteral("K1ABC")));
        // The spy is attached after setNearestSpot, so it records only the park texts caused by
        // typing.
        QSignalSpy parks(d.potaEdit, &QLineEdit::textChanged);

        type(form, QStringLiteral("K1ABC"));
        QVERIFY(!parks.isEmpty());
        QStringList written;
        for (const QList<QVariant> &signal : std::as_const(parks))
            written << signal.at(0).toString();
        // Copied from the nearest spot, then the activator spots' answer.
        QVERIFY2(written.contains(QStringLiteral("US-0002")), qPrintable(written.join(QLatin1Char(','))));
        // The park copied from the nearest spot does not stay. At 3.5 it is emptied, and at 14.244
        // the activator spot's US-0001 replaces it.
        QCOMPARE(d.potaEdit->text(), mhz == 3.5 ? QString() : QStringLiteral("US-0001"));
    }
}

// ---------------------------------------------------------------------------------------------
// The nearest band-map spot

void QsoFormReferencesTest::emptyNearestSpot()
{
    NewContactWidget form;
    QLabel *label = child<QLabel>(form, "nearStationLabel");
    // The label's colour before any spot is the reference for "plain".
    const QColor plain = label->palette().color(QPalette::WindowText);

    form.setNearestSpot(spotOf(QStringLiteral("OK2XYZ")));
    QCOMPARE(label->text(), QStringLiteral("OK2XYZ"));
    // A spotted callsign gets a status colour that differs from the plain one.
    QVERIFY(label->palette().color(QPalette::WindowText) != plain);

    // A default DxSpot counts as no nearest station: the text empties and the plain colour comes
    // back.
    form.setNearestSpot(DxSpot());
    QCOMPARE(label->text(), QString());
    QCOMPARE(label->palette().color(QPalette::WindowText), plain);

    // A form reset keeps the nearest station.
    form.setNearestSpot(spotOf(QStringLiteral("OK2XYZ")));
    form.resetContact();
    QCOMPARE(label->text(), QStringLiteral("OK2XYZ"));
}

void QsoFormReferencesTest::nearestSpotColour_data()
{
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<quint64>("dupes");
    QTest::addColumn<bool>("uncoloured");  // the operator took the new-entity colour away
    QTest::addColumn<QColor>("colour");    // invalid: the label's own colour

    // Both colours come from the status colours now configured, one without the dupe flag and one
    // with it. The check makes sure the rows can tell them apart.
    const QColor newEntity = Data::statusToColor(DxccStatus::NewEntity, false, QColor());
    const QColor dupe = Data::statusToColor(DxccStatus::NewEntity, true, QColor());
    QVERIFY(newEntity.isValid() && dupe.isValid() && newEntity != dupe);

    QTest::newRow("new entity") << "OK2XYZ" << quint64(0) << false << newEntity;
    // Any non-zero dupe count gives the dupe colour, whether it is 1 or 7, and whatever the entity
    // status.
    QTest::newRow("dupe wins") << "OK2XYZ" << quint64(1) << false << dupe;
    QTest::newRow("many dupes") << "OK2XYZ" << quint64(7) << false << dupe;
    QTest::newRow("no entity, dupe") << "Q1ZZ" << quint64(1) << false << dupe;
    // With the new-entity colour taken away, the label keeps its own colour, but a dupe is still
    // coloured.
    QTest::newRow("status without colour") << "OK2XYZ" << quint64(0) << true << QColor();
    QTest::newRow("status without colour, dupe") << "OK2XYZ" << quint64(1) << true << dupe;
}

void QsoFormReferencesTest::nearestSpotColour()
{
    QFETCH(QString, callsign);
    QFETCH(quint64, dupes);
    QFETCH(bool, uncoloured);
    QFETCH(QColor, colour);

    // Configures a value for the new-entity colour that statusToColor turns into an invalid
    // colour, as the following check confirms.
    if (uncoloured) {
        Data::applyConfiguredStatusColor({{QStringLiteral("newEntity"), QStringLiteral("#00ff0000")}},
                                         QStringLiteral("newEntity"), DxccStatus::NewEntity);
        QVERIFY(!Data::statusToColor(DxccStatus::NewEntity, false, QColor()).isValid());
    }
    // The guard reloads the status colours whenever the function returns, including when a
    // QCOMPARE fails and returns early, so later rows and tests see the normal colours.
    const auto restore = qScopeGuard([] { Data::reloadQsoStatusColors(); });

    NewContactWidget form;
    QLabel *label = child<QLabel>(form, "nearStationLabel");
    // The palette is copied before the spot is set, to give the expected colour for each group.
    const QPalette plain = label->palette();
    DxSpot spot = spotOf(callsign);
    spot.dupeCount = dupes;
    form.setNearestSpot(spot);

    QCOMPARE(label->text(), callsign);
    // All three colour groups are checked, so the colour has to be set for each of them and not
    // only for the active one.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(label->palette().color(group, QPalette::WindowText),
                 colour.isValid() ? colour : plain.color(group, QPalette::WindowText));
}

void QsoFormReferencesTest::nearestSpotIsPlainText()
{
    NewContactWidget form;
    QLabel *label = child<QLabel>(form, "nearStationLabel");
    // The callsign contains markup. The label has to show it literally and not render it.
    const QString hostile = QStringLiteral("<img src=x><b>OK2XYZ</b>");
    form.setNearestSpot(spotOf(hostile));
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), hostile);
}

void QsoFormReferencesTest::nearestSpotDupeFollowsTheLog()
{
    // Sets up a contest whose dupe date is earlier than the contact inserted below, so that
    // contact counts for the dupe check.
    QVERIFY(LogParam::setContestId(QStringLiteral("TEST-CONTEST")));
    QVERIFY(LogParam::setContestDupeType(0));
    QVERIFY(LogParam::setContestDupeDate(QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC)));
    QSqlQuery insert;
    QVERIFY(insert.prepare(QStringLiteral(
        "INSERT INTO contacts (callsign, start_time, end_time, band, mode, dxcc, freq, contest_id, my_dxcc)"
        " VALUES ('OK2XYZ', '2024-05-01T10:00:00', '2024-05-01T10:00:00', '20m', 'CW', 503, 14.02,"
        " 'TEST-CONTEST', 503)")));
    QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));

    NewContactWidget form;
    // The mode matches the logged CW contact.
    child<QComboBox>(form, "modeEdit")->setCurrentText(QStringLiteral("CW"));
    QLabel *label = child<QLabel>(form, "nearStationLabel");
    form.setNearestSpot(spotOf(QStringLiteral("OK2XYZ")));
    const QColor dupe = Data::statusToColor(DxccStatus::NewEntity, true, QColor());
    // The spot's own dupe count is zero and nothing has asked the log yet, so the label does not
    // show the dupe colour.
    QVERIFY(label->palette().color(QPalette::WindowText) != dupe);

    // The log says it is a dupe of the contest.
    refreshColours(form);
    QCOMPARE(label->palette().color(QPalette::WindowText), dupe);

    // Another station spotted: it is judged anew.
    form.setNearestSpot(spotOf(QStringLiteral("OK2XYY")));
    refreshColours(form);
    QVERIFY(label->palette().color(QPalette::WindowText) != dupe);

    // Takes the contest back out of the log parameters so later tests start without one.
    QVERIFY(LogParam::setContestId(QString()));
    QVERIFY(LogParam::removeContestDupeDate());
}

void QsoFormReferencesTest::referencesFromNearestSpot_data()
{
    // Each row sets a nearest spot whose flags select which references it carries, then types a
    // callsign at 3.5 MHz, where there is no activator spot.
    QTest::addColumn<QString>("spotCallsign");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("flags");   // which references the spot carries: P S I W
    QTest::addColumn<QString>("sota");
    QTest::addColumn<QString>("iota");
    QTest::addColumn<QString>("wwff");
    QTest::addColumn<QString>("qth");
    QTest::addColumn<bool>("parkCopied");

    // Before: summit OK/XX-999 and area XXFF-0009 typed (neither in the lists). The island is
    // a callbook field: every keystroke empties it.
    // With all four the park's removal (no activator spot) falls back to the copied summit.
    QTest::newRow("nearest station: all copied, fields overwritten")
        << "OK2XYZ" << "OK2XYZ" << "PSIW" << "OK/KR-001" << "EU-001" << "OKFF-0001" << "Snezka" << true;
    QTest::newRow("other station: nothing") << "OK2XYZ" << "OK2XYA" << "PSIW" << "OK/XX-999" << ""
                                            << "XXFF-0009" << "" << false;
    // The spot's callsign must match the typed one exactly. A lower-case spot callsign copies
    // nothing.
    QTest::newRow("label in lower case: nothing") << "ok2xyz" << "OK2XYZ" << "PSIW" << "OK/XX-999" << ""
                                                  << "XXFF-0009" << "" << false;
    QTest::newRow("no references flagged") << "OK2XYZ" << "OK2XYZ" << "" << "OK/XX-999" << "" << "XXFF-0009"
                                           << "" << false;
    // A copied summit is also applied, writing its name Snezka into the QTH.
    QTest::newRow("summit only") << "OK2XYZ" << "OK2XYZ" << "S" << "OK/KR-001" << "" << "XXFF-0009" << "Snezka"
                                 << false;
    QTest::newRow("island only") << "OK2XYZ" << "OK2XYZ" << "I" << "OK/XX-999" << "EU-001" << "XXFF-0009" << ""
                                 << false;
    QTest::newRow("area only") << "OK2XYZ" << "OK2XYZ" << "W" << "OK/XX-999" << "" << "OKFF-0001" << "Krkonose"
                               << false;
    // The copied US-0002 is removed again for lack of an activator spot, and its name goes with
    // it, so the QTH ends up empty.
    QTest::newRow("park only: its name goes with it") << "OK2XYZ" << "OK2XYZ" << "P" << "OK/XX-999" << ""
                                                      << "XXFF-0009" << "" << true;
}

void QsoFormReferencesTest::referencesFromNearestSpot()
{
    QFETCH(QString, spotCallsign);
    QFETCH(QString, typed);
    QFETCH(QString, flags);
    QFETCH(QString, sota);
    QFETCH(QString, iota);
    QFETCH(QString, wwff);
    QFETCH(QString, qth);
    QFETCH(bool, parkCopied);

    NewContactWidget form;
    const Fields d(form);
    d.sotaEdit->setText(QStringLiteral("OK/XX-999"));
    d.wwffEdit->setText(QStringLiteral("XXFF-0009"));
    // At 3.5 MHz no activator spot is near, so any park that ends up in the field must have come
    // from the nearest spot.
    setFrequency(form, 3.5);
    DxSpot spot = spotOf(spotCallsign);
    spot.containsPOTA = flags.contains(QLatin1Char('P'));
    spot.containsSOTA = flags.contains(QLatin1Char('S'));
    spot.containsIOTA = flags.contains(QLatin1Char('I'));
    spot.containsWWFF = flags.contains(QLatin1Char('W'));
    form.setNearestSpot(spot);
    QSignalSpy parks(d.potaEdit, &QLineEdit::textChanged);

    type(form, typed);

    QCOMPARE(d.sotaEdit->text(), sota);
    QCOMPARE(d.iotaEdit->text(), iota);
    QCOMPARE(d.wwffEdit->text(), wwff);
    QCOMPARE(d.qthEdit->text(), qth);
    bool copied = false;
    // A row counts as copied if US-0002 appeared at any point in the park field's text changes,
    // even though the field is empty at the end.
    for (const QList<QVariant> &signal : std::as_const(parks))
        copied = copied || signal.at(0).toString() == QLatin1String("US-0002");
    QCOMPARE(copied, parkCopied);
    // No activator spot of the station: the copied park does not stay.
    QCOMPARE(d.potaEdit->text(), QString());
}

void QsoFormReferencesTest::takingTheNearestStation()
{
    NewContactWidget form;
    // The form is shown and made active so that focus can be checked.
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Focus is put elsewhere first, so the later check shows that taking the nearest station moves
    // focus to the callsign.
    child<QWidget>(form, "rstRcvdEdit")->setFocus();
    QSignalSpy changes(&form, &NewContactWidget::callsignChanged);

    form.setNearestSpot(spotOf(QStringLiteral("OK2XYZ")));
    useNearestCallsign(form);
    QCOMPARE(child<NewContactEditLine>(form, "callsignEdit")->text(), QStringLiteral("OK2XYZ"));
    // The entity is looked up for the callsign taken, as if it had been typed.
    QCOMPARE(child<QLabel>(form, "dxccInfo")->text(), QStringLiteral("Czech Republic"));
    // The last emission carries the new callsign.
    QCOMPARE(changes.last().at(0).toString(), QStringLiteral("OK2XYZ"));
    // Its references came along.
    QCOMPARE(Fields(form).sotaEdit->text(), QStringLiteral("OK/KR-001"));
    // QTRY_COMPARE polls, because the focus change may arrive through the event loop.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(child<NewContactEditLine>(form, "callsignEdit")));

    // No nearest station: the form's callsign goes.
    form.setNearestSpot(DxSpot());
    useNearestCallsign(form);
    QCOMPARE(child<NewContactEditLine>(form, "callsignEdit")->text(), QString());
    QCOMPARE(changes.last().at(0).toString(), QString());
    // With no callsign, the entity label is a single space, not an empty string.
    QCOMPARE(child<QLabel>(form, "dxccInfo")->text(), QStringLiteral(" "));
}

void QsoFormReferencesTest::marks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("mhz");
    QTest::addColumn<QString>("callsign");   // empty: no mark
    QTest::addColumn<QString>("band");

    // With no callsign, no mark is sent.
    QTest::newRow("no callsign") << "" << 14.025 << "" << "";
    // The typed lower case comes out upper case in the mark.
    QTest::newRow("20 m, lower case") << "ok2xyz" << 14.025 << "OK2XYZ" << "20m";
    QTest::newRow("band edge") << "OK2XYZ" << 14.0 << "OK2XYZ" << "20m";
    QTest::newRow("2 m") << "OK2XYZ/P" << 144.3 << "OK2XYZ/P" << "2m";
    // A frequency outside every band is still marked, but with an empty band.
    QTest::newRow("outside every band") << "OK2XYZ" << 13.5 << "OK2XYZ" << "";
}

void QsoFormReferencesTest::marks()
{
    QFETCH(QString, typed);
    QFETCH(double, mhz);
    QFETCH(QString, callsign);
    QFETCH(QString, band);

    NewContactWidget form;
    setFrequency(form, mhz);
    // setText is used rather than keystrokes, so no per-keystroke lookup runs before the mark.
    child<NewContactEditLine>(form, "callsignEdit")->setText(typed);
    // The spy is attached after the setup, so it counts only marks sent by markContact.
    QSignalSpy marked(&form, &NewContactWidget::markQSO);

    // The two readings bracket the call, so the mark's UTC time must lie between them, to the
    // second.
    const qint64 before = QDateTime::currentDateTimeUtc().toSecsSinceEpoch();
    markContact(form);
    const qint64 after = QDateTime::currentDateTimeUtc().toSecsSinceEpoch();

    if (callsign.isEmpty()) {
        QCOMPARE(marked.count(), 0);
        return;
    }
    QCOMPARE(marked.count(), 1);
    const DxSpot spot = marked.at(0).at(0).value<DxSpot>();
    QCOMPARE(spot.callsign, callsign);
    QCOMPARE(spot.freq, mhz);
    QCOMPARE(spot.band, band);
    QCOMPARE(spot.dateTime.timeSpec(), Qt::UTC);
    QVERIFY(spot.dateTime.toSecsSinceEpoch() >= before && spot.dateTime.toSecsSinceEpoch() <= after);
    // Everything besides callsign, frequency, band and time is left at its default: unknown
    // status, no TX frequency, no spotter or comment, no references and no dupes.
    QCOMPARE(spot.status, DxccStatus::UnknownStatus);
    QCOMPARE(spot.freqTX, 0.0);
    QVERIFY(spot.spotter.isEmpty() && spot.comment.isEmpty());
    QVERIFY(!spot.containsPOTA && !spot.containsSOTA && !spot.containsIOTA && !spot.containsWWFF);
    QCOMPARE(spot.dupeCount, quint64(0));
}

// Creates the application object and runs the private slots in the order they are declared. The
// moc include that follows is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(QsoFormReferencesTest)
#include "tst_qsoformreferences.moc"
