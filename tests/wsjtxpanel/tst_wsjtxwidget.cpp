// The WSJT-X panel fed decodes and statuses as the receiver delivers them, on a small log with
// the real country file, club members and a POTA spot list of one activator: which messages
// are CQ calls, what an entry holds, each filter criterion alone and the "Filtered" label, how
// statuses clear the table and stand in for a rig, and the operator's clicks.

#include <memory>

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSqlField>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include "common/ctyfileloader.h"
#include "common/dialoganswerer.h"
#include "common/httpfixtureserver.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "core/loglocale.h"
#include "service/potaqe.h"
#include "app/startup.h"
#include "core/threadcall.h"
#include "data/callsign.h"
#include "data/data.h"
#include "data/gridsquare.h"
#include "models/wsjtxtablemodel.h"
#include "rig/righelpers.h"
#include "ui/wsjtxfilterdialog.h"
#include "wsjtxpaneltesthelpers.h"

using namespace WsjtxPanelTest;

namespace {

// The keys name which setting a filter_data row changes; filter() maps each to its LogParam
// setter, and "imperial distance" also switches the locale to miles.
const QString contregexpSetting = QStringLiteral("contregexp");
const QString dxccstatusSetting = QStringLiteral("dxccstatus");
const QString distanceSetting = QStringLiteral("distance");
const QString imperialDistanceSetting = QStringLiteral("imperial distance");
const QString snrSetting = QStringLiteral("snr");
const QString membersSetting = QStringLiteral("members");

// Every filter setting at its default, distances in km.
void defaultFilter()
{
    // NOTHING plus all seven continent codes, so every continent passes; leaving one out, as the
    // "six continents" row does, refuses its stations.
    QVERIFY(LogParam::setWsjtxFilterContRegExp(QStringLiteral("NOTHING|AF|AN|AS|EU|NA|OC|SA")));
    // The status mask every filter row starts from: the rows use 1 and 16 as single statuses and
    // 47, which is 63 without 16; 64 lies outside it and admits unknown status.
    QVERIFY(LogParam::setWsjtxFilterDxccStatus(63));
    QVERIFY(LogParam::setWsjtxFilterDistance(0));
    // -41 is the default floor: the panel does not count it as filtering, yet a -50 decode is
    // still not listed.
    QVERIFY(LogParam::setWsjtxFilterSNR(-41));
    QVERIFY(LogParam::setWsjtxFilterMemberLists({}));
    // Metric is restored here because the imperial rows switch it off, and the locale setting
    // would otherwise carry into later tests.
    LogLocale().setUseMetricFormat(true);
}

// One contact of the log, made from the home station's entity.
bool addContact(const QString &callsign, int dxcc, const QString &band, const QString &mode,
                const QString &contestId = QString())
{
    // The contact starts one hour before now, in the home entity 503 that entryFields checks; an
    // empty contest id is bound as NULL rather than as an empty string.
    return exec(QStringLiteral("INSERT INTO contacts (callsign, start_time, band, mode, dxcc, my_dxcc, contest_id)"
                               " VALUES (?, ?, ?, ?, ?, 503, ?)"),
                {callsign, QDateTime::currentDateTimeUtc().addSecs(-3600).toString(Qt::ISODate), band, mode, dxcc,
                 contestId.isEmpty() ? QVariant() : QVariant(contestId)});
}

} // namespace

class TestWsjtxWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void cqMessages_data();
    void cqMessages();
    void cqCallsFillTheTable();
    void knownStationIsRefreshed_data();
    void knownStationIsRefreshed();
    void entryFields_data();
    void entryFields();
    void potaActivator();
    void filter_data();
    void filter();
    void unknownStatusIsRefusedByDefault();
    void dupeIsSpottedButNotListed();
    void statusClearsAndSetsThePeriod();
    void statusStandsInForTheRig_data();
    void statusStandsInForTheRig();
    void storedContactRemovesItsRow_data();
    void storedContactRemovesItsRow();
    void doubleClickRepliesToTheRowShown_data();
    void doubleClickRepliesToTheRowShown();
    void callsignClicked_data();
    void callsignClicked();
    void selectionSurvivesTraffic();
    void refreshStatusColorsReannouncesRows();
    void filterDialogFromTheContextMenu_data();
    void filterDialogFromTheContextMenu();
    void headerStateIsKept();
    // Last: it starts and stops the rig worker.
    void statusWithRigConnected();

private:
    WsjtxWidget *makePanel();
    // Looks the table up by object name on each call, since makePanel replaces the panel.
    QTableView *view() const { return m_panel->findChild<QTableView *>(QStringLiteral("tableView")); }
    WsjtxTableModel *model() const
    {
        // The view shows a sort proxy; behind it is the WsjtxTableModel, whose rows keep insertion
        // order whatever the view's sort.
        return qobject_cast<WsjtxTableModel *>(qobject_cast<QSortFilterProxyModel *>(view()->model())->sourceModel());
    }
    QStringList tableCallsigns() const;
    bool labelShown() const
    {
        // isHidden rather than isVisible: most tests never show the panel, and isVisible would
        // then be false for every child.
        return !m_panel->findChild<QLabel *>(QStringLiteral("filteredLabel"))->isHidden();
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<HttpFixtureServer> m_pota;
    std::unique_ptr<WsjtxWidget> m_panel;
    // Records the panel's signals as text lines with their WsjtxEntry payloads in emission order;
    // clear() discards what came before a step.
    std::unique_ptr<PanelSignals> m_signals;
    // Testers for the proxy and for the source model, rebuilt with each panel.
    std::unique_ptr<QAbstractItemModelTester> m_proxyTester;
    std::unique_ptr<QAbstractItemModelTester> m_modelTester;
};

void TestWsjtxWidget::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // The real country file gives prefixes their entities and continents, which the status and
    // continent filter checks depend on.
    QVERIFY(CtyFileLoader::load(QStringLiteral(TUVO_TEST_DATA_DIR "/cty/cty.csv")));
    registerMetaTypes();
    // The home station is the spotter, the home entity and the grid every distance is measured
    // from.
    QVERIFY(useStation(homeStation()));
    // No member lists are enabled; the filter rows that need clubs set their own lists.
    QVERIFY(LogParam::setEnabledMemberlists({}));

    // The POTA spot cache reads its list once it starts: one activator on 20 m FT8.
    m_pota = std::make_unique<HttpFixtureServer>();
    QVERIFY(m_pota->listen());
    QFile spots(QStringLiteral(TUVO_TEST_DATA_DIR "/wsjtxpanel/pota-one-activator.json"));
    QVERIFY(spots.open(QIODevice::ReadOnly));
    HttpFixtureServer::Reply reply;
    reply.body = spots.readAll();
    m_pota->setReply(QStringLiteral("/spot/activator"), reply);
    QVERIFY(LogParam::setPotaActivatorSpotsURL(m_pota->url(QStringLiteral("/spot/activator"))));
    // The POTA cache loads the list asynchronously, so the test polls up to 10 s until K1ABC on
    // 14.074 MHz resolves to a reference; the POTA checks later assume the list is in.
    QTRY_VERIFY_WITH_TIMEOUT(
        !PotaQE::instance()->findReferenceId(Callsign(QStringLiteral("K1ABC")), 14.074).reference.isEmpty(), 10000);

    // Club members, and the entity of DL worked on 20 m in a digital mode other than FT8.
    QVERIFY(exec(QStringLiteral("INSERT INTO membership (callsign, member_id, valid_from, valid_to, clubid) VALUES"
                                " ('DL1ABC', '101', '20000101', '20991231', 'AGCW'),"
                                " ('K1ABC', '202', '20000101', '20991231', 'FOC')")));
    // This contact makes entity 230 Worked on 20 m for every digital mode; the cache is cleared so
    // statuses are worked out again with it.
    QVERIFY(addContact(QStringLiteral("DL9XYZ"), 230, QStringLiteral("20m"), QStringLiteral("RTTY")));
    Data::instance()->clearDXCCStatusCache();
}

void TestWsjtxWidget::init()
{
    // Each test starts from default filter settings and no saved header state, so the filter rows
    // and headerStateIsKept leave nothing behind.
    defaultFilter();
    QVERIFY(LogParam::setWsjtxWidgetState(QByteArray()));
}

void TestWsjtxWidget::cleanup()
{
    // The testers and the recorder go before the panel whose models and signals they watch.
    m_proxyTester.reset();
    m_modelTester.reset();
    m_signals.reset();
    m_panel.reset();
}

void TestWsjtxWidget::cleanupTestCase()
{
    m_pota.reset();
    m_db.reset();
}

WsjtxWidget *TestWsjtxWidget::makePanel()
{
    // The old testers and recorder are dropped before the old panel is replaced, since they refer
    // to it.
    m_proxyTester.reset();
    m_modelTester.reset();
    m_signals.reset();
    // Assigning the new panel destroys the previous one.
    m_panel = std::make_unique<WsjtxWidget>();
    m_signals = std::make_unique<PanelSignals>(m_panel.get());
    m_proxyTester = std::make_unique<QAbstractItemModelTester>(view()->model(),
                                                               QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_modelTester = std::make_unique<QAbstractItemModelTester>(model(),
                                                               QAbstractItemModelTester::FailureReportingMode::QtTest);
    return m_panel.get();
}

QStringList TestWsjtxWidget::tableCallsigns() const
{
    QStringList callsigns;
    // Source model order, not the order the view shows.
    for (const WsjtxEntry &entry : model()->getAllEntries())
        callsigns << entry.callsign;
    return callsigns;
}

// ---------------------------------------------------------------------------------------------
// Decodes

void TestWsjtxWidget::cqMessages_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("callsign");   // of the CQ spot; empty: no CQ spot
    QTest::addColumn<QString>("grid");

    // A word after CQ such as DX, POTA or a number is skipped; the callsign is the next word and
    // an optional grid follows it.
    QTest::newRow("plain") << "CQ Q1ABC FN42" << "Q1ABC" << "FN42";
    QTest::newRow("DX") << "CQ DX Q1ABC FN42" << "Q1ABC" << "FN42";
    QTest::newRow("activity") << "CQ POTA Q1ABC FN42" << "Q1ABC" << "FN42";
    QTest::newRow("three digits") << "CQ 145 Q1ABC FN42" << "Q1ABC" << "FN42";
    QTest::newRow("no grid, portable") << "CQ Q1ABC/P" << "Q1ABC/P" << "";
    QTest::newRow("DX without grid") << "CQ DX Q1ABC" << "Q1ABC" << "";
    // Only "CQ" in capitals starts a CQ call.
    QTest::newRow("lower case cq") << "cq Q1ABC FN42" << "" << "";
    QTest::newRow("mixed case Cq") << "Cq Q1ABC FN42" << "" << "";
    QTest::newRow("not a CQ") << "Q9XYZ Q1ABC FN42" << "" << "";
    QTest::newRow("CQ alone") << "CQ" << "" << "";
}

void TestWsjtxWidget::cqMessages()
{
    QFETCH(QString, message);
    QFETCH(QString, callsign);
    QFETCH(QString, grid);

    makePanel();
    // A status first gives the panel its dial frequency and mode; the signals it causes are
    // cleared so only those of the decode are counted.
    m_panel->statusReceived(status());
    m_signals->clear();
    m_panel->decodeReceived(decode(message));

    const QList<WsjtxEntry> spots = m_signals->entries(QStringLiteral("CQSpot"));
    if (callsign.isEmpty()) {
        QVERIFY2(spots.isEmpty(), qPrintable(m_signals->lines().join(u',')));
        return;
    }
    QCOMPARE(spots.size(), 1);
    QCOMPARE(spots.first().callsign, callsign);
    QCOMPARE(spots.first().grid, grid);
    // Without a grid there is no distance, reported as 0.
    if (grid.isEmpty())
        QCOMPARE(spots.first().distance, 0.0);
    else
        QVERIFY(spots.first().distance > 0);
}

void TestWsjtxWidget::cqCallsFillTheTable()
{
    makePanel();
    m_panel->statusReceived(status());
    m_signals->clear();
    // The lower-case cq gives nothing; DL1ABC and DL1ABC/P become separate rows, since the
    // portable suffix stays part of the callsign.
    for (const char *message : {"CQ DL1ABC JO62", "CQ DX K1ABC FN42", "cq DL2AAA JO62", "CQ JA1XYZ PM95",
                                "CQ DL1ABC/P", "CQ Q1ABC FN42"})
        m_panel->decodeReceived(decode(QString::fromLatin1(message)));

    // Q1ABC has no entity: spotted for the alerts, but no continent passes it.
    QCOMPARE(m_signals->lines(QStringLiteral("CQSpot")),
             (QStringList{"CQSpot DL1ABC", "CQSpot K1ABC", "CQSpot JA1XYZ", "CQSpot DL1ABC/P", "CQSpot Q1ABC"}));
    // filteredCQSpot is what fills the table: each spot that passes the filter, in the same order
    // as CQSpot.
    QCOMPARE(m_signals->lines(QStringLiteral("filteredCQSpot")),
             (QStringList{"filteredCQSpot DL1ABC", "filteredCQSpot K1ABC", "filteredCQSpot JA1XYZ",
                          "filteredCQSpot DL1ABC/P"}));
    QCOMPARE(tableCallsigns(), (QStringList{"DL1ABC", "K1ABC", "JA1XYZ", "DL1ABC/P"}));
    // Each CQ goes out as a spot before it is listed.
    QCOMPARE(m_signals->lines().mid(0, 2), (QStringList{"CQSpot DL1ABC", "filteredCQSpot DL1ABC"}));
    // The proxy shows every row of the source model; the view filters nothing further.
    QCOMPARE(view()->model()->rowCount(), 4);
}

void TestWsjtxWidget::knownStationIsRefreshed_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("refreshes");

    // A message that is not a CQ counts when its second word is a station already in the table.
    QTest::newRow("report to a station in the table") << "K1ABC DL1ABC R-05" << true;
    QTest::newRow("final of a station in the table") << "K1ABC DL1ABC RR73" << true;
    QTest::newRow("station not in the table") << "K1ABC Q9XYZ R-05" << false;
    QTest::newRow("first word only") << "DL1ABC" << false;
    // Two spaces leave an empty second word, so nothing matches.
    QTest::newRow("two spaces") << "K1ABC  DL1ABC R-05" << false;
    QTest::newRow("lower case") << "K1ABC dl1abc R-05" << false;
}

void TestWsjtxWidget::knownStationIsRefreshed()
{
    QFETCH(QString, message);
    QFETCH(bool, refreshes);

    makePanel();
    m_panel->statusReceived(status());
    m_panel->decodeReceived(decode(QStringLiteral("CQ DL1ABC JO62"), -15));
    // Kept to check that the distance survives the refresh.
    const WsjtxEntry before = model()->getEntry(QStringLiteral("DL1ABC"));
    m_signals->clear();

    m_panel->decodeReceived(decode(message, -3));

    if (!refreshes) {
        QVERIFY2(m_signals->lines().isEmpty(), qPrintable(m_signals->lines().join(u',')));
        QCOMPARE(model()->getEntry(QStringLiteral("DL1ABC")).decode.snr, -15);
        return;
    }
    // A refresh emits no CQSpot, only filteredCQSpot and updatedCQSpot for the station, in that
    // order.
    QCOMPARE(m_signals->lines(), (QStringList{"filteredCQSpot DL1ABC", "updatedCQSpot DL1ABC"}));
    const WsjtxEntry sent = m_signals->entries(QStringLiteral("updatedCQSpot")).first();
    // The refresh entry has no grid, distance or club list of its own, because the message carries
    // no grid, but entity, status and SNR are worked out anew.
    QVERIFY(sent.grid.isEmpty());
    QCOMPARE(sent.distance, 0.0);
    QCOMPARE(sent.comment, message);
    QVERIFY(sent.dxMemberList.isEmpty());
    QCOMPARE(sent.dxcc.dxcc, 230);
    QCOMPARE(sent.status, DxccStatus::Worked);
    QCOMPARE(sent.decode.snr, -3);

    // The row keeps its grid, distance and first message; it takes the new SNR.
    const WsjtxEntry row = model()->getEntry(QStringLiteral("DL1ABC"));
    QCOMPARE(row.grid, QStringLiteral("JO62"));
    QCOMPARE(row.distance, before.distance);
    QCOMPARE(row.comment, QStringLiteral("CQ DL1ABC JO62"));
    QCOMPARE(row.decode.snr, -3);
    QCOMPARE(model()->rowCount(), 1);
}

void TestWsjtxWidget::entryFields_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("bandPlanMode");
    QTest::addColumn<QString>("modeGroup");

    // FT8, FT4 and FT2 map to band plan modes of their own in group FTx; the other modes are plain
    // digital.
    QTest::newRow("FT8") << "FT8" << int(BandPlan::BAND_MODE_FT8) << "FTx";
    QTest::newRow("FT4") << "FT4" << int(BandPlan::BAND_MODE_FT4) << "FTx";
    QTest::newRow("FT2") << "FT2" << int(BandPlan::BAND_MODE_FT2) << "FTx";
    QTest::newRow("JT65") << "JT65" << int(BandPlan::BAND_MODE_DIGITAL) << "DIGITAL";
    QTest::newRow("MSK144") << "MSK144" << int(BandPlan::BAND_MODE_DIGITAL) << "DIGITAL";
    // The mode is matched case-sensitively, so "ft8" falls to digital while entry.mode keeps the
    // text as sent.
    QTest::newRow("lower-case ft8") << "ft8" << int(BandPlan::BAND_MODE_DIGITAL) << "DIGITAL";
}

void TestWsjtxWidget::entryFields()
{
    QFETCH(QString, mode);
    QFETCH(int, bandPlanMode);
    QFETCH(QString, modeGroup);

    makePanel();
    // A dial frequency of 14074000 Hz becomes 14.074 MHz and band 20m in the entry.
    m_panel->statusReceived(status(14074000, mode));
    // The received time is the wall clock at the decode, so readings taken before and after
    // bracket it, compared in whole seconds.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    m_panel->decodeReceived(decode(QStringLiteral("CQ DL1ABC JO62"), -12));
    const QDateTime after = QDateTime::currentDateTimeUtc();

    const QList<WsjtxEntry> spots = m_signals->entries(QStringLiteral("CQSpot"));
    QCOMPARE(spots.size(), 1);
    const WsjtxEntry entry = spots.first();

    QCOMPARE(entry.callsign, QStringLiteral("DL1ABC"));
    QCOMPARE(entry.grid, QStringLiteral("JO62"));
    QCOMPARE(entry.mode, mode);
    QCOMPARE(int(entry.bandPlanMode), bandPlanMode);
    QCOMPARE(entry.modeGroupString, modeGroup);
    QCOMPARE(entry.freq, 14.074);
    // A WSJT-X spot has no transmit frequency.
    QCOMPARE(entry.freqTX, 0.0);
    QCOMPARE(entry.band, QStringLiteral("20m"));
    QCOMPARE(entry.comment, QStringLiteral("CQ DL1ABC JO62"));
    QCOMPARE(entry.decode.message, QStringLiteral("CQ DL1ABC JO62"));
    QCOMPARE(entry.decode.snr, -12);
    // The decode time comes from the decode itself, not from the wall clock.
    QCOMPARE(entry.decode.time, QTime(12, 0, 15));
    QCOMPARE(entry.decode.id, QStringLiteral("WSJT-X"));
    QCOMPARE(entry.receivedTime.timeSpec(), Qt::UTC);
    QVERIFY(entry.receivedTime.toSecsSinceEpoch() >= before.toSecsSinceEpoch()
            && entry.receivedTime.toSecsSinceEpoch() <= after.toSecsSinceEpoch());
    QCOMPARE(entry.dateTime.timeSpec(), Qt::UTC);
    // dateTime and receivedTime are the same instant.
    QCOMPARE(entry.dateTime.toSecsSinceEpoch(), entry.receivedTime.toSecsSinceEpoch());

    // The spotter is the home station, upper-cased; its entity's names and zones are the profile's.
    QCOMPARE(entry.spotter, QStringLiteral("OK1TUV"));
    QCOMPARE(entry.dxcc_spotter.dxcc, 503);
    QCOMPARE(entry.dxcc_spotter.country, QStringLiteral("Czech Republic (home)"));
    QCOMPARE(entry.dxcc_spotter.cqz, 14);
    QCOMPARE(entry.dxcc_spotter.ituz, 27);
    QCOMPARE(entry.dxcc_spotter.cont, QStringLiteral("EU"));
    QCOMPARE(entry.dxcc_spotter.prefix, QStringLiteral("OK"));

    QCOMPARE(entry.dxcc.dxcc, 230);
    QCOMPARE(entry.dxcc.cont, QStringLiteral("EU"));
    // The entity was worked on 20 m in RTTY: the slot counts every digital mode.
    QCOMPARE(entry.status, DxccStatus::Worked);
    // The status must equal what Data reports for entity 230 on 20m in the DIGITAL group, the slot
    // an FT8 decode is looked up in.
    QCOMPARE(entry.status, Data::instance()->dxccStatus(230, QStringLiteral("20m"), QStringLiteral("DIGITAL")));
    QCOMPARE(entry.dupeCount, quint64(0));
    // Club lists come from the membership table: DL1ABC belongs to one club.
    QCOMPARE(entry.memberList2StringList(), QStringList{QStringLiteral("AGCW")});

    double km = 0;
    // The distance from the home grid JO70FD to JO62, rounded to whole km, is what the entry must
    // hold.
    QVERIFY(Gridsquare(QStringLiteral("JO70FD")).distanceTo(Gridsquare(QStringLiteral("JO62")), km));
    QCOMPARE(entry.distance, double(qRound(km)));
    // A plain CQ carries no activity references at all.
    QVERIFY(entry.potaRef.isEmpty());
    QVERIFY(!entry.containsPOTA);
    QVERIFY(!entry.containsSOTA && !entry.containsWWFF && !entry.containsIOTA);
}

void TestWsjtxWidget::potaActivator()
{
    makePanel();
    m_panel->statusReceived(status(14074000));
    m_panel->decodeReceived(decode(QStringLiteral("CQ POTA K1ABC FN42")));
    m_panel->decodeReceived(decode(QStringLiteral("CQ POTA DL1ABC JO62")));

    const QList<WsjtxEntry> spots = m_signals->entries(QStringLiteral("CQSpot"));
    QCOMPARE(spots.size(), 2);
    // The reference is looked up by callsign and frequency in the POTA list and appended to the
    // comment after " [+] POTA ".
    QCOMPARE(spots.at(0).potaRef, QStringLiteral("US-0001"));
    QVERIFY(spots.at(0).containsPOTA);
    QCOMPARE(spots.at(0).comment, QStringLiteral("CQ POTA K1ABC FN42 [+] POTA US-0001"));
    // "CQ POTA" alone makes no reference; DL1ABC is not in the list.
    QVERIFY(spots.at(1).potaRef.isEmpty());
    QVERIFY(!spots.at(1).containsPOTA);
    QCOMPARE(spots.at(1).comment, QStringLiteral("CQ POTA DL1ABC JO62"));
    // Row 0 is K1ABC, the first added, and its Last Message shows the extended comment.
    QCOMPARE(model()->index(0, WsjtxTableModel::ColumnLastMessage).data().toString(),
             QStringLiteral("CQ POTA K1ABC FN42 [+] POTA US-0001"));

    // The activator is spotted on 20 m only: on 40 m the same call is no park.
    m_panel->statusReceived(status(7074000));
    m_panel->decodeReceived(decode(QStringLiteral("CQ POTA K1ABC FN42")));
    QVERIFY(m_signals->entries(QStringLiteral("CQSpot")).last().potaRef.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Filter

void TestWsjtxWidget::filter_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("snr");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<bool>("filtered");

    // An empty setting leaves every filter at its default.
    const QVariant none;
    QTest::newRow("defaults") << "" << none << "CQ DL1ABC JO62" << -10 << true << false;
    // The defaults also pass a station without a grid.
    QTest::newRow("defaults, no grid") << "" << none << "CQ DL1ABC/P" << -10 << true << false;

    QTest::newRow("Europe, from Europe") << contregexpSetting << QVariant("NOTHING|EU") << "CQ DL1ABC JO62" << -10 << true << true;
    // K1ABC's entity lies in North America, outside the pattern.
    QTest::newRow("Europe, from North America") << contregexpSetting << QVariant("NOTHING|EU") << "CQ K1ABC FN42" << -10
                                                << false << true;
    // The continent pattern matches whatever the case.
    QTest::newRow("pattern in lower case") << contregexpSetting << QVariant("nothing|eu") << "CQ DL1ABC JO62" << -10 << true
                                           << true;
    // NOTHING alone matches no continent, so every station is refused while the filter counts as
    // set.
    QTest::newRow("no continent") << contregexpSetting << QVariant("NOTHING") << "CQ DL1ABC JO62" << -10 << false << true;
    // SA is missing, so the PY station is refused.
    QTest::newRow("six continents") << contregexpSetting << QVariant("NOTHING|AF|AN|AS|EU|NA|OC") << "CQ PY1ABC GG87" << -10
                                    << false << true;

    // 1 admits only new entities: DL1ABC's entity is Worked, K1ABC's is new.
    QTest::newRow("new entities only, worked entity") << dxccstatusSetting << QVariant(1u) << "CQ DL1ABC JO62" << -10 << false
                                                      << true;
    QTest::newRow("new entities only, new entity") << dxccstatusSetting << QVariant(1u) << "CQ K1ABC FN42" << -10 << true
                                                   << true;
    QTest::newRow("worked only, worked entity") << dxccstatusSetting << QVariant(16u) << "CQ DL1ABC JO62" << -10 << true << true;
    // 47 is 63 without 16, so only Worked stations are refused.
    QTest::newRow("all but worked, worked entity") << dxccstatusSetting << QVariant(47u) << "CQ DL1ABC JO62" << -10 << false
                                                   << true;

    // The distance is a minimum: at 400 km, 281 km is refused and 496 km passes.
    QTest::newRow("400 km, 281 km away") << distanceSetting << QVariant(400) << "CQ DL1ABC JO62" << -10 << false << true;
    QTest::newRow("400 km, 496 km away") << distanceSetting << QVariant(400) << "CQ DL1ABC JN47" << -10 << true << true;
    // Without a grid the distance is 0, refused by any minimum above zero.
    QTest::newRow("1 km, no grid") << distanceSetting << QVariant(1) << "CQ DL1ABC/P" << -10 << false << true;
    // In miles the same 400 is about 644 km, so 496 km is now refused and 1094 km passes.
    QTest::newRow("400 miles, 496 km away") << imperialDistanceSetting << QVariant(400) << "CQ DL1ABC JN47" << -10 << false
                                            << true;
    QTest::newRow("400 miles, 1094 km away") << imperialDistanceSetting << QVariant(400) << "CQ G4ABC IO91" << -10 << true
                                             << true;
    // Zero in either unit is the default and filters nothing.
    QTest::newRow("0 miles, no grid") << imperialDistanceSetting << QVariant(0) << "CQ DL1ABC/P" << -10 << true << false;

    // The SNR floor is inclusive: at -10 a -10 decode passes and -11 does not.
    QTest::newRow("SNR -10, at -10") << snrSetting << QVariant(-10) << "CQ DL1ABC JO62" << -10 << true << true;
    QTest::newRow("SNR -10, at -11") << snrSetting << QVariant(-10) << "CQ DL1ABC JO62" << -11 << false << true;
    QTest::newRow("SNR -40, at -41") << snrSetting << QVariant(-40) << "CQ DL1ABC JO62" << -41 << false << true;
    // At the default -41 the label stays hidden, but -50 is below the floor and not listed.
    QTest::newRow("SNR -41, at -50") << snrSetting << QVariant(-41) << "CQ DL1ABC JO62" << -50 << false << false;

    // With DUMMYCLUB as the only entry nobody is listed, member or not; adding AGCW admits AGCW
    // members only.
    QTest::newRow("placeholder alone, member") << membersSetting << QVariant(QStringList{"DUMMYCLUB"}) << "CQ DL1ABC JO62"
                                               << -10 << false << true;
    QTest::newRow("placeholder alone, no member") << membersSetting << QVariant(QStringList{"DUMMYCLUB"}) << "CQ JA1XYZ PM95"
                                                  << -10 << false << true;
    QTest::newRow("AGCW, member") << membersSetting << QVariant(QStringList{"DUMMYCLUB", "AGCW"}) << "CQ DL1ABC JO62" << -10
                                  << true << true;
    QTest::newRow("AGCW, member of another club") << membersSetting << QVariant(QStringList{"DUMMYCLUB", "AGCW"})
                                                  << "CQ K1ABC FN42" << -10 << false << true;
}

void TestWsjtxWidget::filter()
{
    QFETCH(QString, setting);
    QFETCH(QVariant, value);
    QFETCH(QString, message);
    QFETCH(int, snr);
    QFETCH(bool, listed);
    QFETCH(bool, filtered);

    // The settings are written before makePanel, and the label check right after construction
    // shows the panel has taken them in by then.
    if (setting == contregexpSetting)
        QVERIFY(LogParam::setWsjtxFilterContRegExp(value.toString()));
    else if (setting == dxccstatusSetting)
        QVERIFY(LogParam::setWsjtxFilterDxccStatus(value.toUInt()));
    else if (setting == distanceSetting)
        QVERIFY(LogParam::setWsjtxFilterDistance(value.toInt()));
    else if (setting == imperialDistanceSetting) {
        // Only the unit changes; the number is stored as given.
        LogLocale().setUseMetricFormat(false);
        QVERIFY(LogParam::setWsjtxFilterDistance(value.toInt()));
    } else if (setting == snrSetting)
        QVERIFY(LogParam::setWsjtxFilterSNR(value.toInt()));
    else if (setting == membersSetting)
        QVERIFY(LogParam::setWsjtxFilterMemberLists(value.toStringList()));

    makePanel();
    QCOMPARE(labelShown(), filtered);
    QCOMPARE(m_panel->isFilterEnabled(), filtered);
    m_panel->statusReceived(status());
    m_signals->clear();
    m_panel->decodeReceived(decode(message, snr));

    // Every CQ is spotted for the alerts, listed or not.
    QCOMPARE(m_signals->entries(QStringLiteral("CQSpot")).size(), 1);
    // Only spots that pass reach filteredCQSpot and the table.
    QCOMPARE(m_signals->entries(QStringLiteral("filteredCQSpot")).size(), listed ? 1 : 0);
    QCOMPARE(model()->rowCount(), listed ? 1 : 0);
}

void TestWsjtxWidget::unknownStatusIsRefusedByDefault()
{
    // Without the mode table no status can be worked out.
    QVERIFY(exec(QStringLiteral("ALTER TABLE modes RENAME TO modes_hidden")));
    // The guard restores the table and clears the cache even when a check below fails, so later
    // tests get statuses again.
    auto restore = qScopeGuard([] {
        exec(QStringLiteral("ALTER TABLE modes_hidden RENAME TO modes"));
        Data::instance()->clearDXCCStatusCache();
    });
    // Cleared so statuses are worked out against the missing table.
    Data::instance()->clearDXCCStatusCache();

    makePanel();
    m_panel->statusReceived(status());
    m_panel->decodeReceived(decode(QStringLiteral("CQ DL1ABC JO62")));
    QCOMPARE(m_signals->entries(QStringLiteral("CQSpot")).size(), 1);
    QCOMPARE(m_signals->entries(QStringLiteral("CQSpot")).first().status, DxccStatus::UnknownStatus);
    // Unknown status is outside mask 63: the station is spotted but not listed.
    QCOMPARE(model()->rowCount(), 0);

    // Adding 64 admits unknown status; a new panel is built so it takes the changed setting.
    QVERIFY(LogParam::setWsjtxFilterDxccStatus(63 | 64));
    makePanel();
    m_panel->statusReceived(status());
    m_panel->decodeReceived(decode(QStringLiteral("CQ DL1ABC JO62")));
    QCOMPARE(tableCallsigns(), QStringList{QStringLiteral("DL1ABC")});
}

void TestWsjtxWidget::dupeIsSpottedButNotListed()
{
    // A contest with dupes counted per band and mode group since an hour and a half ago.
    QVERIFY(addContact(QStringLiteral("JA1XYZ"), 339, QStringLiteral("20m"), QStringLiteral("FT8"),
                       QStringLiteral("TEST-CONTEST")));
    QVERIFY(LogParam::setContestId(QStringLiteral("TEST-CONTEST")));
    QVERIFY(LogParam::setContestDupeType(3));
    // The contact made an hour ago by addContact falls after this dupe date.
    QVERIFY(LogParam::setContestDupeDate(QDateTime::currentDateTimeUtc().addSecs(-5400)));
    // The QVERIFY calls in the guard run at scope exit; putting the contest settings and rows back
    // keeps this dupe out of later tests.
    auto restore = qScopeGuard([] {
        QVERIFY(LogParam::setContestId(QString()));
        QVERIFY(LogParam::removeContestDupeDate());
        exec(QStringLiteral("DELETE FROM contacts WHERE contest_id = 'TEST-CONTEST'"));
        Data::instance()->clearDXCCStatusCache();
    });

    makePanel();
    m_panel->statusReceived(status());
    m_panel->decodeReceived(decode(QStringLiteral("CQ JA1XYZ PM95")));
    m_panel->decodeReceived(decode(QStringLiteral("CQ K1ABC FN42")));

    const QList<WsjtxEntry> spots = m_signals->entries(QStringLiteral("CQSpot"));
    QCOMPARE(spots.size(), 2);
    // The dupe counts once and is still spotted for the alerts, but only K1ABC reaches the table.
    QCOMPARE(spots.at(0).dupeCount, quint64(1));
    QCOMPARE(spots.at(1).dupeCount, quint64(0));
    QCOMPARE(m_signals->lines(QStringLiteral("filteredCQSpot")), QStringList{QStringLiteral("filteredCQSpot K1ABC")});
    QCOMPARE(tableCallsigns(), QStringList{QStringLiteral("K1ABC")});

    // On 40 m the contact of 20 m is no dupe.
    m_panel->statusReceived(status(7074000));
    m_panel->decodeReceived(decode(QStringLiteral("CQ JA1XYZ PM95")));
    // The band change cleared the table, and on 40 m JA1XYZ is listed again.
    QCOMPARE(tableCallsigns(), QStringList{QStringLiteral("JA1XYZ")});
}

// ---------------------------------------------------------------------------------------------
// Status

void TestWsjtxWidget::statusClearsAndSetsThePeriod()
{
    makePanel();
    // Before any status the period is 120 s.
    QCOMPARE(model()->spotPeriod(), 120.0f);

    // The first status brings a dial frequency and a mode: both clear the table.
    m_panel->statusReceived(status(14074000, QStringLiteral("FT8")));
    // A frequency change and a mode change each clear the table, so the first status clears twice;
    // FT8 sets a 15 s period.
    QCOMPARE(m_signals->lines(QStringLiteral("spotsCleared")).size(), 2);
    QCOMPARE(model()->spotPeriod(), 15.0f);
    QVERIFY(m_signals->lines(QStringLiteral("callsignSelected")).isEmpty());

    m_panel->decodeReceived(decode(QStringLiteral("CQ DL1ABC JO62")));
    m_panel->decodeReceived(decode(QStringLiteral("CQ K1ABC FN42")));
    QCOMPARE(model()->rowCount(), 2);

    // The same status again changes nothing.
    m_signals->clear();
    m_panel->statusReceived(status(14074000, QStringLiteral("FT8")));
    QVERIFY(m_signals->lines(QStringLiteral("spotsCleared")).isEmpty());
    QVERIFY(m_signals->lines(QStringLiteral("callsignSelected")).isEmpty());
    QCOMPARE(model()->rowCount(), 2);

    // The operator picks a station in WSJT-X, then its grid arrives.
    m_signals->clear();
    // A DX call without a grid, then the grid, then the same pair again: callsignSelected fires
    // only on a change and carries call, grid and source, an empty grid leaving two spaces.
    m_panel->statusReceived(status(14074000, QStringLiteral("FT8"), QStringLiteral("DL1ABC")));
    m_panel->statusReceived(status(14074000, QStringLiteral("FT8"), QStringLiteral("DL1ABC"), QStringLiteral("JO62")));
    m_panel->statusReceived(status(14074000, QStringLiteral("FT8"), QStringLiteral("DL1ABC"), QStringLiteral("JO62")));
    QCOMPARE(m_signals->lines(QStringLiteral("callsignSelected")),
             (QStringList{"callsignSelected DL1ABC  WSJT-X", "callsignSelected DL1ABC JO62 WSJT-X"}));
    QVERIFY(m_signals->lines(QStringLiteral("spotsCleared")).isEmpty());
    QCOMPARE(model()->rowCount(), 2);

    // Another dial frequency: the table empties and the band follows.
    m_signals->clear();
    m_panel->statusReceived(status(7074000, QStringLiteral("FT8"), QStringLiteral("DL1ABC"), QStringLiteral("JO62")));
    // Only the frequency changed, so one clear; the unchanged DX call and grid select nothing.
    QCOMPARE(m_signals->lines(QStringLiteral("spotsCleared")).size(), 1);
    QCOMPARE(model()->rowCount(), 0);
    m_panel->decodeReceived(decode(QStringLiteral("CQ DL1ABC JO62")));
    // New decodes take the band and frequency of the latest status.
    QCOMPARE(model()->getEntry(QStringLiteral("DL1ABC")).band, QStringLiteral("40m"));
    QCOMPARE(model()->getEntry(QStringLiteral("DL1ABC")).freq, 7.074);

    // Another mode: the table empties and the period follows.
    m_signals->clear();
    m_panel->statusReceived(status(7074000, QStringLiteral("FT4"), QStringLiteral("DL1ABC"), QStringLiteral("JO62")));
    QCOMPARE(m_signals->lines(QStringLiteral("spotsCleared")).size(), 1);
    QCOMPARE(model()->rowCount(), 0);
    // FT4 gives a 7.5 s period.
    QCOMPARE(model()->spotPeriod(), 7.5f);
}

void TestWsjtxWidget::statusStandsInForTheRig_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("modeChanged");

    // The lines are compared word for word with the recorder's text: FT4 and Q65 are reported as
    // MFSK with their name as submode, FT8 and JT65 as themselves, and lower-case ft8 as FT8 next
    // to the raw text.
    QTest::newRow("FT8") << "FT8" << "modeChanged 0 FT8 FT8 - 0";
    QTest::newRow("FT4, a submode of MFSK") << "FT4" << "modeChanged 0 FT4 MFSK FT4 0";
    QTest::newRow("Q65, a submode of MFSK") << "Q65" << "modeChanged 0 Q65 MFSK Q65 0";
    QTest::newRow("JT65") << "JT65" << "modeChanged 0 JT65 JT65 - 0";
    QTest::newRow("lower case") << "ft8" << "modeChanged 0 ft8 FT8 - 0";
}

void TestWsjtxWidget::statusStandsInForTheRig()
{
    QFETCH(QString, mode);
    QFETCH(QString, modeChanged);

    // No rig may be connected here; statusWithRigConnected runs last so that this holds.
    QVERIFY(!Rig::instance()->isRigConnected());
    makePanel();
    m_panel->statusReceived(status(14074000, mode));
    // The dial frequency in MHz, printed once for each frequency field of the signal.
    const QString frequency = QStringLiteral("frequencyChanged 0 14.074000 14.074000 14.074000");
    QCOMPARE(m_signals->lines(QStringLiteral("modeChanged")), QStringList{modeChanged});
    QCOMPARE(m_signals->lines(QStringLiteral("frequencyChanged")), QStringList{frequency});
    // The mode first, then the frequency, after the table was cleared.
    QCOMPARE(m_signals->lines().mid(m_signals->lines().size() - 2), (QStringList{modeChanged, frequency}));

    // Every status, changed or not.
    m_signals->clear();
    m_panel->statusReceived(status(14074000, mode));
    // An unchanged status clears nothing but still reports mode and frequency, exactly those two
    // lines.
    QCOMPARE(m_signals->lines(), (QStringList{modeChanged, frequency}));
}

void TestWsjtxWidget::statusWithRigConnected()
{
    // The profile manager is created before the rig thread starts; startRigThread sets rigThread.
    RigProfilesManager::instance();
    startRigThread();
    QVERIFY(rigThread);
    RigTest::selectProfile(RigTest::dummyProfile(QStringLiteral("Dummy")));
    Rig::instance()->open();
    auto stop = qScopeGuard([] {
        Rig::instance()->close();
        // An empty call waited for on the rig's thread lets queued work finish before shutdown;
        // then the thread stops and no profile is left selected.
        invokeAndWait(Rig::instance(), [] {}, 10000);
        Rig::instance()->shutdown();
        stopWorkerThread(rigThread, QStringLiteral("Rig"));
        RigTest::selectNoProfile();
    });
    // Connecting the dummy rig is asynchronous, so the test polls up to 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(Rig::instance()->isRigConnected(), 10000);

    makePanel();
    m_panel->statusReceived(status(14074000, QStringLiteral("FT8")));
    m_panel->statusReceived(status(14074000, QStringLiteral("FT8")));
    m_panel->statusReceived(status(7074000, QStringLiteral("FT4")));
    // With a rig connected the panel reports neither mode nor frequency.
    QVERIFY(m_signals->lines(QStringLiteral("modeChanged")).isEmpty());
    QVERIFY(m_signals->lines(QStringLiteral("frequencyChanged")).isEmpty());
    // The panel still follows WSJT-X itself.
    QCOMPARE(m_signals->lines(QStringLiteral("spotsCleared")).size(), 4);
    m_panel->decodeReceived(decode(QStringLiteral("CQ DL1ABC JO62")));
    // The band still comes from the WSJT-X status.
    QCOMPARE(model()->getEntry(QStringLiteral("DL1ABC")).band, QStringLiteral("40m"));
}

// ---------------------------------------------------------------------------------------------
// The operator

void TestWsjtxWidget::storedContactRemovesItsRow_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("left");

    QTest::newRow("station in the table") << "DL1ABC" << QStringList{"K1ABC", "JA1XYZ"};
    QTest::newRow("last row") << "JA1XYZ" << QStringList{"DL1ABC", "K1ABC"};
    // Matching is case-sensitive, so the lower-case call removes nothing.
    QTest::newRow("lower case") << "dl1abc" << QStringList{"DL1ABC", "K1ABC", "JA1XYZ"};
    QTest::newRow("other station") << "G4ABC" << QStringList{"DL1ABC", "K1ABC", "JA1XYZ"};
}

void TestWsjtxWidget::storedContactRemovesItsRow()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, left);

    makePanel();
    m_panel->statusReceived(status());
    for (const char *message : {"CQ DL1ABC JO62", "CQ K1ABC FN42", "CQ JA1XYZ PM95"})
        m_panel->decodeReceived(decode(QString::fromLatin1(message)));

    // A record holding only the callsign field is enough for the panel to find the row.
    QSqlRecord record;
    record.append(QSqlField(QStringLiteral("callsign"), QMetaType(QMetaType::QString)));
    record.setValue(QStringLiteral("callsign"), stored);
    m_panel->updateSpotsStatusWhenQSOAdded(record);
    QCOMPARE(tableCallsigns(), left);
}

void TestWsjtxWidget::doubleClickRepliesToTheRowShown_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QString>("firstShown");

    // With SNRs -9, -15 and -3, ascending puts K1ABC first and descending JA1XYZ; JA1XYZ is also
    // the farthest from the home grid.
    QTest::newRow("SNR ascending") << int(WsjtxTableModel::ColumnSNR) << Qt::AscendingOrder << "K1ABC";
    QTest::newRow("SNR descending") << int(WsjtxTableModel::ColumnSNR) << Qt::DescendingOrder << "JA1XYZ";
    QTest::newRow("distance descending") << int(WsjtxTableModel::ColumnDistance) << Qt::DescendingOrder << "JA1XYZ";
    QTest::newRow("callsign ascending") << int(WsjtxTableModel::ColumnCallsign) << Qt::AscendingOrder << "DL1ABC";
}

void TestWsjtxWidget::doubleClickRepliesToTheRowShown()
{
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QString, firstShown);

    makePanel();
    // The panel must be shown and exposed so the view has geometry for visualRect and the click.
    m_panel->resize(600, 300);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    m_panel->statusReceived(status());
    m_panel->decodeReceived(decode(QStringLiteral("CQ DL1ABC JO62"), -9));
    m_panel->decodeReceived(decode(QStringLiteral("CQ K1ABC FN42"), -15));
    m_panel->decodeReceived(decode(QStringLiteral("CQ JA1XYZ PM95"), -3));

    view()->sortByColumn(column, order);
    m_signals->clear();
    // Row 0 of the proxy is the row shown on top after sorting; clicking its grid cell shows the
    // whole row answers, not only the callsign cell.
    const QRect cell = view()->visualRect(view()->model()->index(0, WsjtxTableModel::ColumnGrid));
    doubleClick(view()->viewport(), cell.center());

    const QList<WsjtxEntry> replies = m_signals->entries(QStringLiteral("reply"));
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies.first().callsign, firstShown);
    // The reply carries the stored decode of the row shown, mapped through the proxy to its source
    // row.
    QCOMPARE(replies.first().decode.message, model()->getEntry(firstShown).decode.message);
    // A double click replies without emitting callsignSelected.
    QVERIFY(m_signals->lines(QStringLiteral("callsignSelected")).isEmpty());
}

void TestWsjtxWidget::callsignClicked_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("station in the table") << "DL1ABC"
                                          << QStringList{"callsignSelected DL1ABC JO62 WSJT-X", "reply DL1ABC"};
    // The later "CQ K1ABC" had no grid, but the row kept FN42, and that is what the selection
    // sends.
    QTest::newRow("station refreshed without grid") << "K1ABC"
                                                    << QStringList{"callsignSelected K1ABC FN42 WSJT-X", "reply K1ABC"};
    // Q1ABC was spotted but filtered out; a click acts only on rows in the table.
    QTest::newRow("spotted, filtered out") << "Q1ABC" << QStringList{};
    QTest::newRow("never heard") << "ZL1ZZZ" << QStringList{};
    QTest::newRow("lower case") << "dl1abc" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestWsjtxWidget::callsignClicked()
{
    QFETCH(QString, clicked);
    QFETCH(QStringList, expected);

    makePanel();
    m_panel->statusReceived(status());
    for (const char *message : {"CQ DL1ABC JO62", "CQ K1ABC FN42", "CQ K1ABC", "CQ Q1ABC FN42"})
        m_panel->decodeReceived(decode(QString::fromLatin1(message)));
    m_signals->clear();

    m_panel->callsignClicked(clicked);
    // A click on a listed call emits callsignSelected, then reply; anything else emits nothing.
    QCOMPARE(m_signals->lines(), expected);
    if (!expected.isEmpty())
        QCOMPARE(m_signals->entries(QStringLiteral("reply")).first().decode.message,
                 model()->getEntry(clicked).decode.message);
}

// The operator's pick stays while stations keep calling, are refreshed and leave.
void TestWsjtxWidget::selectionSurvivesTraffic()
{
    makePanel();
    m_panel->resize(600, 300);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    m_panel->statusReceived(status());
    for (const char *message : {"CQ DL1ABC JO62", "CQ K1ABC FN42", "CQ JA1XYZ PM95"})
        m_panel->decodeReceived(decode(QString::fromLatin1(message)));

    // Gives the selected callsign, or the count when not exactly one row is selected.
    const auto selected = [this] {
        const QModelIndexList rows = view()->selectionModel()->selectedRows(WsjtxTableModel::ColumnCallsign);
        return rows.size() == 1 ? rows.first().data().toString() : QStringLiteral("%1 rows").arg(rows.size());
    };
    // The view is sorted, so the test searches for K1ABC's shown row instead of assuming it.
    for (int row = 0; row < view()->model()->rowCount(); ++row) {
        if (view()->model()->index(row, WsjtxTableModel::ColumnCallsign).data() == QStringLiteral("K1ABC"))
            view()->selectRow(row);
    }
    QCOMPARE(selected(), QStringLiteral("K1ABC"));

    // A new row, a message that refreshes K1ABC as its second word, and a repeated status must all
    // leave the selection alone.
    m_panel->decodeReceived(decode(QStringLiteral("CQ VK2ABC QF56")));
    m_panel->decodeReceived(decode(QStringLiteral("OK1TUV K1ABC -12")));
    m_panel->statusReceived(status());
    QCOMPARE(selected(), QStringLiteral("K1ABC"));

    // Stations logged meanwhile leave the table around it.
    QSqlRecord record;
    record.append(QSqlField(QStringLiteral("callsign"), QMetaType(QMetaType::QString)));
    for (const QString &logged : {QStringLiteral("DL1ABC"), QStringLiteral("VK2ABC")}) {
        record.setValue(QStringLiteral("callsign"), logged);
        m_panel->updateSpotsStatusWhenQSOAdded(record);
    }
    QCOMPARE(tableCallsigns(), (QStringList{"K1ABC", "JA1XYZ"}));
    QCOMPARE(selected(), QStringLiteral("K1ABC"));
}

void TestWsjtxWidget::refreshStatusColorsReannouncesRows()
{
    makePanel();
    // With no rows the refresh only announces the clearing.
    m_panel->refreshStatusColors();
    QCOMPARE(m_signals->lines(), QStringList{QStringLiteral("spotsCleared")});

    m_panel->statusReceived(status());
    for (const char *message : {"CQ DL1ABC JO62", "CQ K1ABC FN42", "CQ JA1XYZ PM95"})
        m_panel->decodeReceived(decode(QString::fromLatin1(message)));
    m_signals->clear();
    m_panel->refreshStatusColors();
    // The clearing comes first, then every row is sent again through filteredCQSpot in source
    // order, and all rows stay.
    QCOMPARE(m_signals->lines(), (QStringList{"spotsCleared", "filteredCQSpot DL1ABC", "filteredCQSpot K1ABC",
                                              "filteredCQSpot JA1XYZ"}));
    QCOMPARE(model()->rowCount(), 3);
}

void TestWsjtxWidget::filterDialogFromTheContextMenu_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

void TestWsjtxWidget::filterDialogFromTheContextMenu()
{
    QFETCH(bool, accept);

    makePanel();
    m_panel->statusReceived(status());
    m_panel->decodeReceived(decode(QStringLiteral("CQ DL1ABC JO62")));
    QVERIFY(!labelShown());

    // The view offers its actions as its context menu, the filter action first.
    const QList<QAction *> actions = view()->actions();
    QCOMPARE(view()->contextMenuPolicy(), Qt::ActionsContextMenu);
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions.at(0)->text(), QStringLiteral("Filter..."));
    QCOMPARE(actions.at(1)->text(), QStringLiteral("Column Visibility..."));

    // DialogAnswerer catches the modal dialog the action opens and runs the handler on it; the
    // class name is recorded to prove which dialog appeared.
    DialogAnswerer answerer;
    QString seen;
    answerer.setDialogHandler([&seen, accept](QDialog *dialog) {
        seen = QString::fromLatin1(dialog->metaObject()->className());
        if (!accept) {
            dialog->reject();
            return;
        }
        // The SNR spin box is set before accepting, so OK saves -5.
        dialog->findChild<QSpinBox *>(QStringLiteral("snrSpinBox"))->setValue(-5);
        dialog->accept();
    });
    m_signals->clear();
    actions.at(0)->trigger();

    QCOMPARE(seen, QStringLiteral("WsjtxFilterDialog"));
    if (accept) {
        QCOMPARE(LogParam::getWsjtxFilterSNR(), -5);
        // Accepting stores the setting, clears the table once and shows the label, since the panel
        // now filters.
        QCOMPARE(m_signals->lines(), QStringList{QStringLiteral("spotsCleared")});
        QCOMPARE(model()->rowCount(), 0);
        QVERIFY(labelShown());
        // The new filter holds from the next decode on.
        m_panel->decodeReceived(decode(QStringLiteral("CQ DL1ABC JO62"), -10));
        // -10 is below the new floor of -5, so it is not listed.
        QCOMPARE(model()->rowCount(), 0);
    } else {
        // Cancel keeps the default -41, emits nothing and leaves the row in place.
        QCOMPARE(LogParam::getWsjtxFilterSNR(), -41);
        QVERIFY(m_signals->lines().isEmpty());
        QCOMPARE(model()->rowCount(), 1);
        QVERIFY(!labelShown());
    }
}

void TestWsjtxWidget::headerStateIsKept()
{
    makePanel();
    // At first the newest activity is on top.
    QHeaderView *header = view()->horizontalHeader();
    QCOMPARE(header->sortIndicatorSection(), int(WsjtxTableModel::ColumnLastActivity));
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QVERIFY(header->sectionsMovable());

    // Hiding, moving, resizing and sorting each touch a different part of the header state.
    header->setSectionHidden(WsjtxTableModel::ColumnMember, true);
    header->moveSection(header->visualIndex(WsjtxTableModel::ColumnLastMessage), 0);
    header->resizeSection(WsjtxTableModel::ColumnCallsign, 150);
    view()->sortByColumn(WsjtxTableModel::ColumnSNR, Qt::AscendingOrder);
    // finalizeBeforeAppExit writes the header state into LogParam, which init emptied.
    m_panel->finalizeBeforeAppExit();
    QVERIFY(!LogParam::getWsjtxWidgetState().isEmpty());

    // A new panel reads the saved state when it is built.
    makePanel();
    header = view()->horizontalHeader();
    QVERIFY(header->isSectionHidden(WsjtxTableModel::ColumnMember));
    QCOMPARE(header->visualIndex(WsjtxTableModel::ColumnLastMessage), 0);
    QCOMPARE(header->sectionSize(WsjtxTableModel::ColumnCallsign), 150);
    QCOMPARE(header->sortIndicatorSection(), int(WsjtxTableModel::ColumnSNR));
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);

    // The restored sort is the one the rows follow.
    m_panel->statusReceived(status());
    m_panel->decodeReceived(decode(QStringLiteral("CQ DL1ABC JO62"), -9));
    m_panel->decodeReceived(decode(QStringLiteral("CQ K1ABC FN42"), -15));
    // Under SNR ascending, K1ABC at -15 comes above DL1ABC at -9.
    QCOMPARE(view()->model()->index(0, WsjtxTableModel::ColumnCallsign).data().toString(), QStringLiteral("K1ABC"));
}

QTEST_MAIN(TestWsjtxWidget)
#include "tst_wsjtxwidget.moc"
