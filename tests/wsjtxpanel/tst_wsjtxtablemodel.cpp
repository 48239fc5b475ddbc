// The table of stations calling CQ: rows refreshed by later decodes, the grey of silent
// stations, aging at 180 s without a reset, the sort keys the panel sorts by, the callsign
// colours and tool tip, and the headers. The clock of the model is set by the test.

#include <memory>

#include <QAbstractItemModelTester>
#include <QColor>
#include <QSignalSpy>
#include <QTest>

#include "common/testdatabase.h"
#include "core/clubinfo.h"
#include "data/data.h"
#include "models/wsjtxtablemodel.h"
#include "wsjtxpaneltesthelpers.h"

namespace {

// The fixed receive and decode time every entry uses unless a test gives another; 12:00:15 is what
// Last Activity shows for a row that was never refreshed.
const QDateTime start(QDate(2026, 4, 1), QTime(12, 0, 15), Qt::UTC);

// Builds a CQ entry as the panel would hand it to the model: a NewEntity station in entity 291 on
// 20 m, 6234 km away, with the decode message doubling as the comment. Tests change single fields
// afterwards.
WsjtxEntry entry(const QString &callsign, const QString &grid = QStringLiteral("FN42"), int snr = -10,
                 const QDateTime &received = start)
{
    WsjtxEntry entry;
    entry.callsign = callsign;
    entry.grid = grid;
    // trimmed() drops the trailing space an empty grid would leave, so entry(call, QString())
    // gives "CQ K1ABC" rather than "CQ K1ABC ".
    entry.decode = WsjtxPanelTest::decode(QStringLiteral("CQ %1 %2").arg(callsign, grid).trimmed(), snr);
    // Last Activity displays the decode time, while greying and aging compare receivedTime with
    // the clock; both follow the same received argument.
    entry.decode.time = received.time();
    entry.comment = entry.decode.message;
    entry.receivedTime = received;
    entry.dateTime = received;
    entry.distance = 6234;
    entry.status = DxccStatus::NewEntity;
    entry.dxcc.country = QStringLiteral("United States");
    entry.dxcc.dxcc = 291;
    entry.freq = 14.074;
    entry.band = QStringLiteral("20m");
    return entry;
}

// Reads the callsign column in model row order, so a comparison checks both which rows remain and
// their order.
QStringList callsigns(const WsjtxTableModel &model)
{
    QStringList result;
    for (int row = 0; row < model.rowCount(); ++row)
        result << model.index(row, WsjtxTableModel::ColumnCallsign).data().toString();
    return result;
}

} // namespace

class TestWsjtxTableModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void laterDecodeRefreshesRow();
    void greyAfterMostOfAPeriod_data();
    void greyAfterMostOfAPeriod();
    void agingRemovesSilentRows_data();
    void agingRemovesSilentRows();
    void displayAndSortValues_data();
    void displayAndSortValues();
    void callsignCellColoursAndToolTip_data();
    void callsignCellColoursAndToolTip();
    void headers();
    void lookupsAndRemoval();
    void refreshStatusColors();

private:
    // The database and the Data singleton live for the whole run; init() gives each test its own
    // model and tester.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<WsjtxTableModel> m_model;
    // Checks every signal the model emits against the Qt model rules and reports through QtTest,
    // so a wrong begin/end pairing fails the running test.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    // The model's current time: the clock lambda reads it on every call, so assigning it moves
    // time without waiting.
    QDateTime m_now;
};

void TestWsjtxTableModel::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    // The colour checks below call Data directly, so the singleton must exist before any test
    // runs.
    QVERIFY(m_db->isValid());
    QVERIFY(Data::instance());
}

void TestWsjtxTableModel::init()
{
    m_now = start;
    m_model = std::make_unique<WsjtxTableModel>();
    // The lambda captures this and returns m_now, so the model's time is whatever the test last
    // assigned.
    m_model->setClock([this] { return m_now; });
    m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestWsjtxTableModel::cleanup()
{
    // The tester goes before the model it watches, so it never points at a destroyed model.
    m_tester.reset();
    m_model.reset();
}

void TestWsjtxTableModel::laterDecodeRefreshesRow()
{
    WsjtxEntry first = entry(QStringLiteral("K1ABC"), QStringLiteral("FN42"), -10);
    first.dxMemberList = {ClubInfo(QStringLiteral("K1ABC"), QStringLiteral("123"), QDate(), QDate(),
                                   QStringLiteral("FOC"))};
    m_model->addOrReplaceEntry(first);
    m_model->addOrReplaceEntry(entry(QStringLiteral("DL1ABC"), QStringLiteral("JO62")));
    QCOMPARE(m_model->rowCount(), 2);

    // The spies start after both rows exist, so they count only the refresh.
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);

    // Heard again 15 s later without a grid, louder, and worked by now.
    WsjtxEntry later = entry(QStringLiteral("K1ABC"), QString(), -3, start.addSecs(15));
    // A CQ without a grid, as the panel would build it from "CQ DX K1ABC".
    later.decode.message = QStringLiteral("CQ DX K1ABC");
    later.comment = later.decode.message;
    later.status = DxccStatus::Worked;
    later.distance = 0;
    later.dxMemberList.clear();
    later.dupeCount = 2;
    // Same callsign as row 0, so the model must update that row in place instead of appending one.
    m_model->addOrReplaceEntry(later);

    QCOMPARE(inserted.size(), 0);
    QCOMPARE(m_model->rowCount(), 2);
    // One dataChanged spans row 0 from the callsign column to Last Activity; Last Message and
    // Member lie outside it because they keep the first decode's values.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), m_model->index(0, WsjtxTableModel::ColumnCallsign));
    QCOMPARE(changed.at(0).at(1).value<QModelIndex>(), m_model->index(0, WsjtxTableModel::ColumnLastActivity));

    const WsjtxEntry row = m_model->getEntry(QStringLiteral("K1ABC"));
    // The empty grid of the later decode does not overwrite FN42; only a non-empty grid replaces
    // it, as the end of this test shows.
    QCOMPARE(row.grid, QStringLiteral("FN42"));
    QCOMPARE(row.status, DxccStatus::Worked);
    // SNR, status, decode, received time and dupe count come from the newest decode.
    QCOMPARE(row.decode.snr, -3);
    QCOMPARE(row.decode.message, QStringLiteral("CQ DX K1ABC"));
    QCOMPARE(row.receivedTime, start.addSecs(15));
    QCOMPARE(row.dupeCount, quint64(2));
    // What the first decode made stays: its message, distance and clubs.
    QCOMPARE(row.comment, QStringLiteral("CQ K1ABC FN42"));
    QCOMPARE(row.distance, 6234.0);
    QCOMPARE(row.memberList2StringList(), QStringList{QStringLiteral("FOC")});

    // SNR shows the new value as text, Last Activity the new decode time 12:00:30 (start plus 15
    // s), Last Message the first comment and Member the kept club.
    QCOMPARE(m_model->index(0, WsjtxTableModel::ColumnSNR).data().toString(), QStringLiteral("-3"));
    QCOMPARE(m_model->index(0, WsjtxTableModel::ColumnLastActivity).data().toString(), QStringLiteral("12:00:30"));
    QCOMPARE(m_model->index(0, WsjtxTableModel::ColumnLastMessage).data().toString(), QStringLiteral("CQ K1ABC FN42"));
    QCOMPARE(m_model->index(0, WsjtxTableModel::ColumnMember).data().toString(), QStringLiteral("FOC"));

    // A later decode that gives a grid replaces it.
    m_model->addOrReplaceEntry(entry(QStringLiteral("K1ABC"), QStringLiteral("FN43"), -5, start.addSecs(30)));
    QCOMPARE(m_model->index(0, WsjtxTableModel::ColumnGrid).data().toString(), QStringLiteral("FN43"));
    // After three decodes of K1ABC the order is unchanged: a refresh never moves a row.
    QCOMPARE(callsigns(*m_model), (QStringList{QStringLiteral("K1ABC"), QStringLiteral("DL1ABC")}));
}

void TestWsjtxTableModel::greyAfterMostOfAPeriod_data()
{
    QTest::addColumn<float>("period");
    QTest::addColumn<int>("silentSeconds");
    QTest::addColumn<bool>("grey");

    // The rows bracket 80 % of the spot period: grey begins at 12 s of 15, 6 s of 7.5 and 96 s of
    // 120; the 179 s row shows the grey holds up to where aging takes over.
    QTest::newRow("FT8, just heard") << 15.0f << 0 << false;
    QTest::newRow("FT8, 11 s") << 15.0f << 11 << false;
    QTest::newRow("FT8, 12 s") << 15.0f << 12 << true;
    QTest::newRow("FT8, 13 s") << 15.0f << 13 << true;
    QTest::newRow("FT8, 179 s") << 15.0f << 179 << true;
    QTest::newRow("FT4, 5 s") << 7.5f << 5 << false;
    QTest::newRow("FT4, 6 s") << 7.5f << 6 << true;
    // 120 s is the model's own period before any mode is set.
    QTest::newRow("no mode yet, 95 s") << 120.0f << 95 << false;
    QTest::newRow("no mode yet, 96 s") << 120.0f << 96 << true;
}

void TestWsjtxTableModel::greyAfterMostOfAPeriod()
{
    QFETCH(float, period);
    QFETCH(int, silentSeconds);
    QFETCH(bool, grey);

    // Only periods other than 120 s are set, so the 120 s rows check the model's default.
    if (period != 120.0f)
        m_model->setSpotPeriod(period);
    m_model->addOrReplaceEntry(entry(QStringLiteral("K1ABC")));
    // Part-seconds do not count: 11.9 s is 11 s.
    m_now = start.addSecs(silentSeconds).addMSecs(900);

    // The callsign cell keeps its status colour whether the row is grey or not; grey touches only
    // the other columns.
    const QColor status = Data::statusToColor(DxccStatus::NewEntity, false, QColor(Qt::transparent));
    QCOMPARE(m_model->index(0, WsjtxTableModel::ColumnCallsign).data(Qt::BackgroundRole).value<QColor>(), status);
    // From the grid column to the last, a silent station gets dark grey, and a heard one has no
    // background value at all rather than a transparent colour.
    for (int column = WsjtxTableModel::ColumnGrid; column < WsjtxTableModel::ColumnCount; ++column) {
        const QVariant background = m_model->index(0, column).data(Qt::BackgroundRole);
        if (grey)
            QCOMPARE(background.value<QColor>(), QColor(Qt::darkGray));
        else
            QVERIFY2(!background.isValid(), qPrintable(QString::number(column)));
    }
}

void TestWsjtxTableModel::agingRemovesSilentRows_data()
{
    QTest::addColumn<QList<int>>("silentSeconds");   // per row, when aging runs
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("removals");                // rowsRemoved signals

    // 180 s of silence stays: only rows silent more than 180 whole seconds are removed.
    QTest::newRow("nothing aged") << QList<int>{0, 90, 179, 180} << QStringList{"R0", "R1", "R2", "R3"} << 0;
    QTest::newRow("181 s goes, 180 s stays") << QList<int>{181, 180} << QStringList{"R1"} << 1;
    QTest::newRow("every row") << QList<int>{300, 181, 500} << QStringList{} << 1;
    // Aged rows 0–1, 3 and 5 form three separate runs, so removal emits one rowsRemoved per
    // contiguous run; in "every row" all rows are one run and so one signal.
    QTest::newRow("runs of aged rows") << QList<int>{200, 190, 10, 181, 0, 600}
                                       << QStringList{"R2", "R4"} << 3;
    QTest::newRow("last row only") << QList<int>{5, 5, 182} << QStringList{"R0", "R1"} << 1;
}

void TestWsjtxTableModel::agingRemovesSilentRows()
{
    QFETCH(QList<int>, silentSeconds);
    QFETCH(QStringList, left);
    QFETCH(int, removals);

    // Receive times are laid out backwards from one aging instant well after start.
    const QDateTime agingAt = start.addSecs(1000);
    for (int i = 0; i < silentSeconds.size(); ++i) {
        // Part-seconds do not count: 180.9 s is 180 s.
        const QDateTime received = agingAt.addSecs(-silentSeconds.at(i)).addMSecs(-900);
        m_model->addOrReplaceEntry(entry(QStringLiteral("R%1").arg(i), QStringLiteral("FN42"), -10, received));
    }
    m_now = agingAt;

    // The reset spy checks that aging removes rows one run at a time instead of resetting the
    // model.
    QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy removed(m_model.get(), &QAbstractItemModel::rowsRemoved);
    m_model->spotAging();

    QCOMPARE(callsigns(*m_model), left);
    QCOMPARE(removed.size(), removals);
    QCOMPARE(reset.size(), 0);
}

void TestWsjtxTableModel::displayAndSortValues_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<double>("distance");
    QTest::addColumn<QVariant>("display");
    QTest::addColumn<QVariant>("sortKey");

    QTest::newRow("callsign") << int(WsjtxTableModel::ColumnCallsign) << 6234.0 << QVariant("K1ABC") << QVariant("K1ABC");
    QTest::newRow("grid") << int(WsjtxTableModel::ColumnGrid) << 6234.0 << QVariant("FN42") << QVariant("FN42");
    QTest::newRow("distance") << int(WsjtxTableModel::ColumnDistance) << 6234.0 << QVariant(6234.0) << QVariant(6234.0);
    // Without a distance the cell shows nothing, yet it still sorts as 0.0.
    QTest::newRow("no distance") << int(WsjtxTableModel::ColumnDistance) << 0.0 << QVariant() << QVariant(0.0);
    // SNR displays as text but sorts as an int, so -7 orders numerically among other SNRs.
    QTest::newRow("SNR") << int(WsjtxTableModel::ColumnSNR) << 6234.0 << QVariant("-7") << QVariant(-7);
    // Last Activity sorts by its QTime, not by the "12:00:15" text.
    QTest::newRow("last activity") << int(WsjtxTableModel::ColumnLastActivity) << 6234.0 << QVariant("12:00:15")
                                   << QVariant(QTime(12, 0, 15));
    QTest::newRow("last message") << int(WsjtxTableModel::ColumnLastMessage) << 6234.0
                                  << QVariant("CQ K1ABC FN42") << QVariant("CQ K1ABC FN42");
    // Club names are joined with ", " in the order of the member list.
    QTest::newRow("member") << int(WsjtxTableModel::ColumnMember) << 6234.0 << QVariant("AGCW, FOC")
                            << QVariant("AGCW, FOC");
}

void TestWsjtxTableModel::displayAndSortValues()
{
    QFETCH(int, column);
    QFETCH(double, distance);
    QFETCH(QVariant, display);
    QFETCH(QVariant, sortKey);

    WsjtxEntry row = entry(QStringLiteral("K1ABC"), QStringLiteral("FN42"), -7);
    row.distance = distance;
    row.dxMemberList = {ClubInfo(QStringLiteral("K1ABC"), QStringLiteral("1"), QDate(), QDate(), QStringLiteral("AGCW")),
                        ClubInfo(QStringLiteral("K1ABC"), QStringLiteral("2"), QDate(), QDate(), QStringLiteral("FOC"))};
    m_model->addOrReplaceEntry(row);

    const QModelIndex index = m_model->index(0, column);
    const QVariant shown = index.data(Qt::DisplayRole);
    // When no display value is expected only validity is compared, so an empty cell passes.
    QCOMPARE(shown.isValid(), display.isValid());
    if (display.isValid())
        QCOMPARE(shown, display);
    // UserRole holds the sort key; comparing the metaType first fails a key whose type changed
    // even if its value would convert to an equal one.
    const QVariant key = index.data(Qt::UserRole);
    QCOMPARE(key.metaType(), sortKey.metaType());
    QCOMPARE(key, sortKey);
}

void TestWsjtxTableModel::callsignCellColoursAndToolTip_data()
{
    QTest::addColumn<DxccStatus>("status");
    QTest::addColumn<quint64>("dupeCount");
    QTest::addColumn<QString>("toolTip");

    // The tool tip is the country followed by the status name in brackets.
    QTest::newRow("new entity") << DxccStatus::NewEntity << quint64(0) << "United States [New Entity]";
    QTest::newRow("new band and mode") << DxccStatus::NewBandMode << quint64(0) << "United States [New Band&Mode]";
    QTest::newRow("worked") << DxccStatus::Worked << quint64(0) << "United States [Worked]";
    QTest::newRow("confirmed") << DxccStatus::Confirmed << quint64(0) << "United States [Confirmed]";
    QTest::newRow("unknown") << DxccStatus::UnknownStatus << quint64(0) << "United States [Unknown]";
    // A dupe keeps its status in the tool tip; only the colours change, through the dupe flag
    // given to statusToColor.
    QTest::newRow("dupe") << DxccStatus::NewEntity << quint64(1) << "United States [New Entity]";
}

void TestWsjtxTableModel::callsignCellColoursAndToolTip()
{
    QFETCH(DxccStatus, status);
    QFETCH(quint64, dupeCount);
    QFETCH(QString, toolTip);

    WsjtxEntry row = entry(QStringLiteral("K1ABC"));
    row.status = status;
    row.dupeCount = dupeCount;
    m_model->addOrReplaceEntry(row);

    const QModelIndex callsign = m_model->index(0, WsjtxTableModel::ColumnCallsign);
    // The expected colours come from the Data helpers themselves, with transparent as the fallback
    // and the dupe flag set whenever dupeCount is nonzero.
    const QColor background = Data::statusToColor(status, dupeCount != 0, QColor(Qt::transparent));
    QCOMPARE(callsign.data(Qt::BackgroundRole).value<QColor>(), background);
    // The text colour is the one Data picks for that background, with default colours as the
    // fallback arguments.
    QCOMPARE(callsign.data(Qt::ForegroundRole).value<QColor>(),
             Data::textColorForBackground(background, QColor(), QColor()));
    QCOMPARE(callsign.data(Qt::ToolTipRole).toString(), toolTip);
    // The other cells have neither colours of their own nor a tool tip while the station is heard.
    const QModelIndex grid = m_model->index(0, WsjtxTableModel::ColumnGrid);
    QVERIFY(!grid.data(Qt::ForegroundRole).isValid());
    QVERIFY(!grid.data(Qt::ToolTipRole).isValid());
    QVERIFY(!grid.data(Qt::BackgroundRole).isValid());
}

void TestWsjtxTableModel::headers()
{
    // Seven columns in enum order; columnCount must equal the list's size.
    const QStringList expected{"Callsign", "Gridsquare", "Distance", "SNR", "Last Activity", "Last Message", "Member"};
    QCOMPARE(m_model->columnCount(), expected.size());
    for (int column = 0; column < expected.size(); ++column) {
        QCOMPARE(m_model->headerData(column, Qt::Horizontal).toString(), expected.at(column));
        QVERIFY(!m_model->headerData(column, Qt::Horizontal, Qt::ToolTipRole).isValid());
    }
    // A section past the last column gives an invalid variant, not an empty string.
    QVERIFY(!m_model->headerData(expected.size(), Qt::Horizontal).isValid());

    m_model->addOrReplaceEntry(entry(QStringLiteral("K1ABC")));
    // Rows have no vertical header text or tool tip, even while a row exists.
    QVERIFY(!m_model->headerData(0, Qt::Vertical).isValid());
    QVERIFY(!m_model->headerData(0, Qt::Vertical, Qt::ToolTipRole).isValid());
}

void TestWsjtxTableModel::lookupsAndRemoval()
{
    m_model->addOrReplaceEntry(entry(QStringLiteral("K1ABC")));
    // A lower-case callsign is kept as given, to show that lookups do not fold case.
    m_model->addOrReplaceEntry(entry(QStringLiteral("q1abc"), QStringLiteral("JO62")));
    m_model->addOrReplaceEntry(entry(QStringLiteral("DL1ABC"), QStringLiteral("JO62")));

    // getEntry returns a default entry with an empty callsign when nothing matches; "k1abc" misses
    // K1ABC, so lookups are case-sensitive.
    QVERIFY(m_model->getEntry(QStringLiteral("ZL1ZZZ")).callsign.isEmpty());
    QVERIFY(m_model->getEntry(QStringLiteral("k1abc")).callsign.isEmpty());
    // A lookup by index uses only the row: column 3 of row 2 still gives DL1ABC.
    QCOMPARE(m_model->getEntry(m_model->index(2, 3)).callsign, QStringLiteral("DL1ABC"));
    // callsignExists takes an entry and compares its callsign by the same case rule.
    QVERIFY(m_model->callsignExists(entry(QStringLiteral("q1abc"))));
    QVERIFY(!m_model->callsignExists(entry(QStringLiteral("Q1ABC"))));
    QCOMPARE(m_model->getAllEntries().size(), 3);

    QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelAboutToBeReset);
    // A callsign that differs only in case removes nothing; the next call removes row 0, and
    // neither resets the model.
    m_model->removeSpot(QStringLiteral("Q1ABC"));
    QCOMPARE(callsigns(*m_model), (QStringList{"K1ABC", "q1abc", "DL1ABC"}));
    m_model->removeSpot(QStringLiteral("K1ABC"));
    QCOMPARE(callsigns(*m_model), (QStringList{"q1abc", "DL1ABC"}));
    QCOMPARE(reset.size(), 0);

    // clear() is the one step here that resets the model, counted once by the spy.
    m_model->clear();
    QCOMPARE(m_model->rowCount(), 0);
    QCOMPARE(reset.size(), 1);
}

void TestWsjtxTableModel::refreshStatusColors()
{
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    // With no rows there is nothing to announce, so no dataChanged at all.
    m_model->refreshStatusColors();
    QCOMPARE(changed.size(), 0);

    for (const QString &callsign : {QStringLiteral("K1ABC"), QStringLiteral("DL1ABC"), QStringLiteral("JA1ABC")})
        m_model->addOrReplaceEntry(entry(callsign));
    changed.clear();
    m_model->refreshStatusColors();
    // One signal covers the callsign column of all three rows and carries only the background and
    // foreground roles.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), m_model->index(0, 0));
    QCOMPARE(changed.at(0).at(1).value<QModelIndex>(), m_model->index(2, 0));
    QList<int> roles = changed.at(0).at(2).value<QList<int>>();
    // The roles are sorted first, since their order in the signal is not what is tested.
    std::sort(roles.begin(), roles.end());
    QCOMPARE(roles, (QList<int>{Qt::BackgroundRole, Qt::ForegroundRole}));
}

QTEST_MAIN(TestWsjtxTableModel)
#include "tst_wsjtxtablemodel.moc"
