// The completion every new contact gets before it is written, without a form: the form's
// choices come as plain values, the station profile from the real profile store, the solar
// indices from the real propagation source fed by a local server, on a real log with the real
// country file. Also what completing means for the contest: whether it starts one, the serial
// taken, and the exchange that would be lost.

#include <memory>

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTest>

#include "common/formtestsetup.h"
#include "common/httpfixtureserver.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "data/stationprofile.h"
#include "link/contactrecordbuilder.h"
#include "service/propconditions.h"

using FormTestSetup::textOf;
using Exchange = ContactRecordBuilder::Exchange;
// Registers Exchange with Qt's meta-type system, so QTest::addColumn<Exchange> and QFETCH can
// carry the whole struct as one cell of a data row.
Q_DECLARE_METATYPE(Exchange)

namespace {

// The one station profile both tests use: the completion rows expect its OK1TST callsign, JN89
// locator and Brno city in the own-station columns.
StationProfile homeStation()
{
    return FormTestSetup::stationInBrno(QStringLiteral("OK1TST"), QStringLiteral("JN89"));
}

// A record in the builder's own column layout, not the table's, holding a callsign, a fixed UTC
// start and 14.025 MHz; the exchange rows need no more than this.
QSqlRecord contact(const QString &callsign)
{
    QSqlRecord record = ContactRecordBuilder::contactColumns();
    record.setValue(QStringLiteral("callsign"), callsign);
    record.setValue(QStringLiteral("start_time"), QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));
    record.setValue(QStringLiteral("freq"), 14.025);
    return record;
}

} // namespace

class ContactRecordBuilderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void completion_data();
    void completion();
    void exchange_data();
    void exchange();

private:
    // Opened once for the whole run; init() empties it before each row, so rows never see each
    // other's contacts.
    std::unique_ptr<TestDatabase> m_db;
    // The solar XML the propagation source downloads: flux and K index, an A index that is no
    // number.
    std::unique_ptr<HttpFixtureServer> m_solar;
};

// Opens the log and starts the solar fixture server once; the server has to be up before
// completion() builds its PropConditions, which downloads from it.
void ContactRecordBuilderTest::initTestCase()
{
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);
    m_solar = FormTestSetup::serveSolarData();
    QVERIFY(m_solar);
}

// Runs before every row: an empty log, no stored contest serials, serial type 1, and "Home"
// holding homeStation() as the only and current profile.
void ContactRecordBuilderTest::init()
{
    QVERIFY(FormTestSetup::startEmpty());
    QVERIFY(LogParam::removeContestSeqnos());
    QVERIFY(LogParam::setContestSeqnoType(1));
    FormTestSetup::useStations({homeStation()}, QStringLiteral("Home"));
}

void ContactRecordBuilderTest::completion_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("given");     // already in the record; invalid for none
    QTest::addColumn<QVariant>("expected");  // invalid for NULL

    // An invalid QVariant means "not preset" in the given column and "NULL or empty" in the
    // expected column.
    const QVariant none;
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    QTest::newRow("prefix") << "pfx" << none << QVariant("DK9");
    QTest::newRow("prefix given wins") << "pfx" << QVariant("XX1") << QVariant("XX1");
    QTest::newRow("qsl sent from the box") << "qsl_sent" << none << QVariant("Y");
    QTest::newRow("qsl sent date is today, local") << "qsl_sdate" << none << QVariant(today);
    QTest::newRow("lotw sent from the box") << "lotw_qsl_sent" << none << QVariant("Q");
    QTest::newRow("no lotw date") << "lotw_qslsdate" << none << none;
    QTest::newRow("received always N") << "qsl_rcvd" << QVariant("Y") << QVariant("N");
    QTest::newRow("dcl sent always N") << "dcl_qsl_sent" << QVariant("Y") << QVariant("N");
    QTest::newRow("own locator upper case") << "my_gridsquare" << none << QVariant("JN89");
    QTest::newRow("given own locator wins") << "my_gridsquare" << QVariant("JO70") << QVariant("JO70");
    QTest::newRow("power from the form") << "tx_pwr" << none << QVariant(100.0);
    // A given power of 0 counts as none, so the form's 100 W replaces it, while 5 W in the next
    // row stays.
    QTest::newRow("power 0 takes the form's") << "tx_pwr" << QVariant(0.0) << QVariant(100.0);
    QTest::newRow("power given wins") << "tx_pwr" << QVariant(5.0) << QVariant(5.0);
    QTest::newRow("band from freq") << "band" << none << QVariant("20m");
    QTest::newRow("station callsign upper") << "station_callsign" << none << QVariant("OK1TST");
    QTest::newRow("operator from the callsign") << "operator" << none << QVariant("OK1TST");
    QTest::newRow("own entity") << "my_dxcc" << none << QVariant(503);
    QTest::newRow("own country with it") << "my_country_intl" << none << QVariant("Czech Republic");
    QTest::newRow("own city") << "my_city_intl" << none << QVariant("Brno");
    QTest::newRow("own name") << "my_name_intl" << none << QVariant("Jana");
    QTest::newRow("own zone") << "my_cq_zone" << none << QVariant(15);
    QTest::newRow("own summit upper case") << "my_sota_ref" << none << QVariant("OK/JM-001");
    QTest::newRow("no pota in the profile") << "my_pota_ref" << none << none;
    QTest::newRow("solar flux") << "sfi" << none << QVariant(150);
    QTest::newRow("k index") << "k_index" << none << QVariant(2.5);
    QTest::newRow("a index not current") << "a_index" << none << none;
    QTest::newRow("given flux wins") << "sfi" << QVariant(90) << QVariant(90);
    // No rotator is set up, so the azimuth the record carried is left as it came.
    QTest::newRow("no rotator: no azimuth") << "ant_az" << QVariant(123.0) << QVariant(123.0);
    // The -1.0 only makes the expectation valid; the distance branch of completion() checks a
    // range instead of this value.
    QTest::newRow("distance replaced") << "distance" << QVariant(1.0) << QVariant(-1.0);
}

// Each row starts from the contacts table's own record, sets DK9ZZ on 14.025 MHz at JO62QM,
// presets the one column if given, completes it with the current profile and the form's choices,
// and checks only that column.
void ContactRecordBuilderTest::completion()
{
    QFETCH(QString, column);
    QFETCH(QVariant, given);
    QFETCH(QVariant, expected);

    PropConditions conditions;
    // Waits up to 10 s for the download from the fixture server; without it the sfi and k_index
    // rows would find no values to copy.
    QTRY_VERIFY_WITH_TIMEOUT(conditions.isKIndexValid(), 10000);
    ContactRecordBuilder builder;
    // builder is declared after conditions, so it is destroyed first and never holds a pointer to
    // a source that is gone.
    builder.setPropConditions(&conditions);
    ContactRecordBuilder::FormDefaults defaults;
    defaults.qslSent = QStringLiteral("Y");
    defaults.lotwQslSent = QStringLiteral("Q");
    defaults.powerW = 100.0;

    // Every table column is present and NULL, so setValue on any row's column finds its field.
    QSqlRecord record = QSqlDatabase::database().record(QStringLiteral("contacts"));
    record.setValue(QStringLiteral("callsign"), QStringLiteral("DK9ZZ"));
    record.setValue(QStringLiteral("freq"), 14.025);
    record.setValue(QStringLiteral("gridsquare"), QStringLiteral("JO62QM"));
    if (given.isValid())
        record.setValue(column, given);
    builder.addAddlFields(record, StationProfilesManager::instance()->getCurProfile1(), defaults);

    const QVariant actual = record.value(column);
    // A NULL and an empty string both pass, as with the A index, whose served value is no number.
    if (!expected.isValid()) {
        QVERIFY2(actual.isNull() || actual.toString().isEmpty(), qPrintable(actual.toString()));
    } else if (column == QLatin1String("distance")) {
        // JN89 to JO62QM: a fresh figure, not the one the record carried.
        QVERIFY(actual.toDouble() > 100.0 && actual.toDouble() < 500.0);
    } else if (column == QLatin1String("qsl_sdate")) {
        // Compared as a date; the expected string only marks the row as expecting a value.
        QCOMPARE(actual.toDate(), QDate::currentDate());
    } else if (expected.typeId() == QMetaType::Double) {
        // Numeric columns compare as doubles, e.g. k_index 2.5 or tx_pwr 100.0; other values
        // compare as text, so 503 matches "503".
        QCOMPARE(actual.toDouble(), expected.toDouble());
    } else {
        QCOMPARE(actual.toString(), expected.toString());
    }
}

// Each row: the contest running, the exchange fields the form places (a missing one is not
// placed), the station in the form, and what the record and the form's next steps are.
void ContactRecordBuilderTest::exchange_data()
{
    // Each row stores this as the running contest ID before completing.
    QTest::addColumn<QString>("running");   // the stored contest ID
    QTest::addColumn<Exchange>("fields");
    QTest::addColumn<QString>("formCallsign");
    QTest::addColumn<QString>("contestID");   // of the record; and the form's, accents removed
    QTest::addColumn<bool>("startsContest");
    QTest::addColumn<QString>("stx");         // of the record
    // Completion.sentSerial is optional; value_or(-1) turns an empty one into -1.
    QTest::addColumn<int>("sentSerial");      // -1: none taken
    QTest::addColumn<QString>("srx");
    QTest::addColumn<QString>("srxString");
    QTest::addColumn<QString>("rxPwr");
    QTest::addColumn<bool>("lost");

    const QString test = QStringLiteral("TEST");
    const QString form = QStringLiteral("DK9ZZ");
    Exchange all;
    all.contestID = test;
    all.srx = QStringLiteral("042");
    all.stx = QStringLiteral("050");
    all.srxString = QStringLiteral("jo62");
    all.stxString = QStringLiteral("15");
    all.rxPwr = QStringLiteral("400");

    // The running ID matches, so no contest starts and the form's "050" stays, giving serial 50.
    QTest::newRow("running contest: the serial shown")
        << test << all << form << test << false << "050" << 50 << "042" << "jo62" << "400" << false;
    // "OLD" differs from TEST, so a new contest starts and the serial restarts at 001.
    QTest::newRow("new contest: the first serial")
        << "OLD" << all << form << test << true << "001" << 1 << "042" << "jo62" << "400" << false;
    // The IDs are compared with letter case, so "test" against "TEST" also starts a contest.
    QTest::newRow("other letter case: a new contest")
        << "test" << all << form << test << true << "001" << 1 << "042" << "jo62" << "400" << false;
    // The form shows another station than the record's DK9ZZ, so its received exchange, power
    // included, is not copied.
    QTest::newRow("another station: not its received exchange")
        << test << all << "OK2XYZ" << test << false << "050" << 50 << "" << "" << "" << false;
    Exchange upper = all;
    upper.srxStringUpperCase = true;
    QTest::newRow("received exchange mirrors the locator")
        << test << upper << form << test << false << "050" << 50 << "042" << "JO62" << "400" << false;
    Exchange accents = all;
    accents.contestID = QStringLiteral("TÉST");
    // TÉST loses its accent and becomes TEST, matching the running contest.
    QTest::newRow("contest ID without accents")
        << test << accents << form << test << false << "050" << 50 << "042" << "jo62" << "400" << false;
    Exchange noSerial = all;
    // reset() leaves stx unplaced, so no serial is taken and stx stays empty.
    noSerial.stx.reset();
    QTest::newRow("serial not placed: none taken")
        << test << noSerial << form << test << false << "" << -1 << "042" << "jo62" << "400" << false;
    Exchange text = all;
    text.stx = QStringLiteral("abc");
    // The text "abc" is kept in stx, but the serial taken from it is 0.
    QTest::newRow("a serial that is no number counts as 0")
        << test << text << form << test << false << "abc" << 0 << "042" << "jo62" << "400" << false;
    Exchange noContest = all;
    noContest.contestID = QString();
    // Without a contest ID no exchange field is written, yet rx_pwr still is, and the placed
    // values are reported lost.
    QTest::newRow("no contest ID: nothing of the exchange")
        << test << noContest << form << "" << false << "" << -1 << "" << "" << "400" << true;
    Exchange onlySerial;
    onlySerial.contestID = QString();
    onlySerial.stx = QString();
    // Even a placed but empty serial is enough for the exchange to count as lost.
    QTest::newRow("no contest ID, an empty serial placed: lost")
        << test << onlySerial << form << "" << false << "" << -1 << "" << "" << "" << true;
    // contestID keeps its default, which these rows expect to give no contest ID; with every
    // placed field empty, nothing is reported lost.
    Exchange emptyTexts;
    emptyTexts.srx = QString();
    emptyTexts.srxString = QString();
    emptyTexts.stxString = QString();
    QTest::newRow("no contest ID, empty fields: nothing lost")
        << test << emptyTexts << form << "" << false << "" << -1 << "" << "" << "" << false;
}

// Sets the running contest and a stored serial of 7, completes the contact record, and checks the
// returned Completion, the record's exchange columns, and that the stored contest state is
// unchanged.
void ContactRecordBuilderTest::exchange()
{
    QFETCH(QString, running);
    QFETCH(Exchange, fields);
    QFETCH(QString, formCallsign);
    QFETCH(QString, contestID);
    QFETCH(bool, startsContest);
    QFETCH(QString, stx);
    QFETCH(int, sentSerial);
    QFETCH(QString, srx);
    QFETCH(QString, srxString);
    QFETCH(QString, rxPwr);
    QFETCH(bool, lost);

    QVERIFY(LogParam::setContestId(running));
    // Stores serial 7 under the empty key so the last check can show completing takes no serial
    // from the log.
    QVERIFY(LogParam::setContestSeqno(7, QString()));
    ContactRecordBuilder::FormDefaults defaults;
    defaults.callsign = formCallsign;
    defaults.exchange = fields;
    QSqlRecord record = contact(QStringLiteral("DK9ZZ"));
    const ContactRecordBuilder::Completion done =
        ContactRecordBuilder().addAddlFields(record, homeStation(), defaults);

    QCOMPARE(done.contestID, contestID);
    QCOMPARE(done.startsContest, startsContest);
    QCOMPARE(done.sentSerial.value_or(-1), sentSerial);
    QCOMPARE(done.exchangeLost, lost);
    QCOMPARE(textOf(record, "contest_id"), contestID);
    QCOMPARE(textOf(record, "stx"), stx);
    QCOMPARE(textOf(record, "srx"), srx);
    QCOMPARE(textOf(record, "srx_string"), srxString);
    // The form's sent text "15" reaches the record only when a contest ID is written.
    QCOMPARE(textOf(record, "stx_string"), contestID.isEmpty() ? QString() : QStringLiteral("15"));
    QCOMPARE(textOf(record, "rx_pwr"), rxPwr);
    // Completing decides; the contest and its serials are the form's to change.
    QCOMPARE(LogParam::getContestId(), running);
    QCOMPARE(LogParam::getContestSeqno(QString()), 7);
}

// Supplies main() with the application object the event-driven waits need; the .moc include builds
// Q_OBJECT for a class declared in this .cpp.
QTEST_MAIN(ContactRecordBuilderTest)
#include "tst_contactrecordbuilder.moc"
