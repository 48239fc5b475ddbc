// The spot table of the DX-cluster panel: the model with its columns, colours and
// de-duplication, the full-text search and the search bar, and the 15-minute trend table.
#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QScreen>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <memory>

#include "common/formtestsetup.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "data/data.h"
#include "data/stationprofile.h"
#include "models/dxtablemodel.h"
#include "models/searchfilterproxymodel.h"
#include "ui/dxwidget.h"
#include "ui/newcontactwidget.h"

namespace {

// Fixed UTC reference time. Every spot built here is dated a number of seconds after it, so tests
// can compare exact times.
const QDateTime start(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

// Builds a spot at start plus secs seconds. Band and mode group are always 20m and CW whatever the
// frequency. No DXCC data or status is set, so tests that need a country or colour fill it in
// themselves.
DxSpot makeSpot(const QString &call, double freqMHz, int secs, const QString &spotter = QStringLiteral("OK1XYZ"),
                const QString &comment = QString())
{
    DxSpot spot;
    spot.callsign = call;
    spot.freq = freqMHz;
    spot.dateTime = start.addSecs(secs);
    spot.spotter = spotter;
    spot.comment = comment;
    spot.band = QStringLiteral("20m");
    spot.modeGroupString = QStringLiteral("CW");
    return spot;
}

// Reads the callsign column of each row in the model's current row order. For the spot model this
// is newest first, so the expected lists name the last-added spot first.
QStringList callsigns(const QAbstractItemModel *model)
{
    QStringList calls;
    for (int row = 0; row < model->rowCount(); ++row)
        calls << model->index(row, DxTableModel::ColumnCallsign).data().toString();
    return calls;
}

using Trend = DxWidget::TrendData;

QString cellText(QTableWidget *table, const QString &band, const QString &continent)
{
    // Rows follow this fixed band order of 11 bands, so "20m" is row 5 and "40m" is row 7. A band
    // outside the list gives -1 and then no item.
    const int row = int(QStringList({"6m", "10m", "12m", "15m", "17m", "20m", "30m", "40m", "60m", "80m", "160m"}).indexOf(band));
    const int column = int(Data::getContinentList().indexOf(continent));
    QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

// Returns an invalid colour when the cell has no item, so a missing item fails a colour or alpha
// comparison.
QColor cellColour(QTableWidget *table, int row, int column)
{
    QTableWidgetItem *item = table->item(row, column);
    return item ? item->background().color() : QColor();
}

} // namespace

// Test slots run in declaration order after initTestCase. init runs before each one.
class TestDxSpotTable : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void columnsAndHeaders();
    void callsignColours();
    void refreshStatusColorsAnnouncesColumn();
    void dedup_data();
    void dedup();
    void dedupWithSettings();
    void tableKeepsNewestRows_data();
    void tableKeepsNewestRows();
    void clearAndKeepSpots();
    void floodHoldsRepaintsOnly();

    void search_data();
    void search();
    void searchSkipsHiddenColumns();
    void searchBarTakesFormCallsign();
    void doubleClickTunesToShownRow();

    void trendSumsBothDirections();
    void trendColours();
    void trendArrows();
    void trendContinentChoice();
    void trendDoubleClickTunesBand();
    void constructionDoesNotRecalculate();
    void tunedBandMarked();

private:
    // The log database opened once for the whole run. It is kept alive here so every widget and
    // setting in the tests reads from it.
    std::unique_ptr<TestDatabase> m_db;
};

// Opens the test log before any slot. QVERIFY stops the run if that fails, since every later test
// needs the database.
void TestDxSpotTable::initTestCase()
{
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);
}

// Resets state before each test. Later tests construct fresh widgets that read stored settings, so
// clearing the trend continent, dedup flag, table layout and station list keeps one test from
// leaking into the next.
void TestDxSpotTable::init()
{
    QVERIFY(FormTestSetup::startEmpty());
    QVERIFY(LogParam::removeDXCTrendContinent());
    QVERIFY(LogParam::setDXCFilterDedup(false));
    QVERIFY(LogParam::setDXCDXTableState(QByteArray()));
    FormTestSetup::useStations({}, QString());
}

// ---- Model

void TestDxSpotTable::columnsAndHeaders()
{
    // The model tester checks model invariants on every signal the model emits during this test
    // and reports violations as QtTest failures.
    DxTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.columnCount(), 11);
    const QStringList headers{"Time",      "Callsign", "Frequency",         "Mode", "Spotter", "Comment",
                              "Continent", "Spotter Continent", "Band", "Member", "Country"};
    for (int column = 0; column < headers.size(); ++column)
        QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), headers.at(column));
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    QVERIFY(!model.headerData(1, Qt::Horizontal, Qt::ToolTipRole).isValid());

    DxSpot spot = makeSpot(QStringLiteral("DL1ABC"), 14.0251, 0, QStringLiteral("OK1XYZ"), QStringLiteral("tnx"));
    spot.dxcc = Data::instance()->lookupDxcc(spot.callsign);
    spot.dxcc_spotter = Data::instance()->lookupDxcc(spot.spotter);
    spot.dxMemberList = {ClubInfo(spot.callsign, QStringLiteral("1"), QDate(), QDate(), QStringLiteral("AGCW")),
                         ClubInfo(spot.callsign, QStringLiteral("2"), QDate(), QDate(), QStringLiteral("DARC"))};
    // The last two arguments act as the dedup time window in seconds and frequency window in kHz,
    // as the dedup cases show. With dedup off they have no effect here.
    QVERIFY(model.addEntry(spot, false, 3, 5));

    const auto text = [&model](int column) { return model.index(0, column).data().toString(); };
    // Time is shown with the log locale's long time format without a zone. The contains check
    // guards that the 12:00 hour is actually rendered.
    QCOMPARE(text(DxTableModel::ColumnTime), LogLocale().toString(spot.dateTime, LogLocale().formatTimeLongWithoutTZ()));
    QVERIFY(text(DxTableModel::ColumnTime).contains(QLatin1String("12")));
    QCOMPARE(text(DxTableModel::ColumnCallsign), QStringLiteral("DL1ABC"));
    // The frequency keeps four decimals, so 14.0251 MHz shows as "14.0251", not rounded to kHz.
    QCOMPARE(text(DxTableModel::ColumnFrequency), QStringLiteral("14.0251"));
    QCOMPARE(text(DxTableModel::ColumnMode), QStringLiteral("CW"));
    QCOMPARE(text(DxTableModel::ColumnSpotter), QStringLiteral("OK1XYZ"));
    QCOMPARE(text(DxTableModel::ColumnComment), QStringLiteral("tnx"));
    QCOMPARE(text(DxTableModel::ColumnContinent), QStringLiteral("EU"));
    QCOMPARE(text(DxTableModel::ColumnSpotterContinent), QStringLiteral("EU"));
    QCOMPARE(text(DxTableModel::ColumnBand), QStringLiteral("20m"));
    // Club memberships are shown as their club names joined by ", " in list order.
    QCOMPARE(text(DxTableModel::ColumnMember), QStringLiteral("AGCW, DARC"));
    QCOMPARE(text(DxTableModel::ColumnCountry), spot.dxcc.country);
    QVERIFY(!model.index(0, DxTableModel::ColumnFrequency).data(Qt::BackgroundRole).isValid());
    QVERIFY(!model.index(0, DxTableModel::ColumnTime).data(Qt::ToolTipRole).isValid());
}

// Spots are added at the same second, each one going to row 0. So the first-added new-entity spot
// ends at row 2, the dupe at row 1 and the unknown Q1ABC at row 0.
void TestDxSpotTable::callsignColours()
{
    DxTableModel model;
    DxSpot spot = makeSpot(QStringLiteral("DL1ABC"), 14.025, 0);
    spot.dxcc = Data::instance()->lookupDxcc(spot.callsign);
    spot.status = DxccStatus::NewEntity;
    DxSpot dupe = makeSpot(QStringLiteral("DL2ABC"), 14.026, 0);
    dupe.status = DxccStatus::NewEntity;
    dupe.dupeCount = 1;
    DxSpot unknown = makeSpot(QStringLiteral("Q1ABC"), 14.027, 0);
    QVERIFY(model.addEntry(spot, false, 3, 5));
    QVERIFY(model.addEntry(dupe, false, 3, 5));
    QVERIFY(model.addEntry(unknown, false, 3, 5));

    // Rows: the unknown station, the dupe, the new entity.
    const QModelIndex newEntity = model.index(2, DxTableModel::ColumnCallsign);
    // Only the callsign cell carries status colouring. The test reads it there and checks the text
    // colour is chosen to contrast with that background.
    const QColor background = newEntity.data(Qt::BackgroundRole).value<QColor>();
    QCOMPARE(background, Data::statusToColor(DxccStatus::NewEntity, false, QColor(Qt::transparent)));
    QVERIFY(background.alpha() > 0);
    QCOMPARE(newEntity.data(Qt::ForegroundRole).value<QColor>(),
             Data::textColorForBackground(background, QColor(), QColor()));
    QCOMPARE(newEntity.data(Qt::ToolTipRole).toString(),
             spot.dxcc.country + QStringLiteral(" [") + Data::statusToText(DxccStatus::NewEntity) + QStringLiteral("]"));

    const QColor dupeBackground = model.index(1, DxTableModel::ColumnCallsign).data(Qt::BackgroundRole).value<QColor>();
    // A nonzero dupeCount makes the model ask for the dupe variant of the status colour, which
    // must differ from the plain new-entity colour.
    QCOMPARE(dupeBackground, Data::statusToColor(DxccStatus::NewEntity, true, QColor(Qt::transparent)));
    QVERIFY(dupeBackground != background);

    // No colour for the unknown status: transparent, and the palette's text colour on it.
    const QModelIndex none = model.index(0, DxTableModel::ColumnCallsign);
    // A spot without a known status gets a fully transparent background, not an invalid colour.
    QCOMPARE(none.data(Qt::BackgroundRole).value<QColor>().alpha(), 0);
    QCOMPARE(none.data(Qt::ForegroundRole).value<QColor>(), Data::textColorForBackground(QColor(Qt::transparent), QColor(), QColor()));
}

// refreshStatusColors must repaint the whole callsign column with one dataChanged, not one signal
// per row.
void TestDxSpotTable::refreshStatusColorsAnnouncesColumn()
{
    DxWidget widget;
    auto *model = widget.findChild<DxTableModel *>(QStringLiteral("dxTableModel"));
    QVERIFY(model);
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);

    widget.refreshStatusColors();
    QCOMPARE(changes.size(), 0);   // nothing listed, nothing to repaint

    // Three spots one second apart at 14.01, 14.02 and 14.03 MHz, so none is a repeat.
    for (int i = 0; i < 3; ++i)
        QVERIFY(model->addEntry(makeSpot(QStringLiteral("DL%1ABC").arg(i), 14.01 + i * 0.01, i), false, 3, 5));
    widget.refreshStatusColors();
    // One signal spanning rows 0 to 2 of column 1 (the callsign column) with both colour roles.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.at(0).at(0).value<QModelIndex>(), model->index(0, 1));
    QCOMPARE(changes.at(0).at(1).value<QModelIndex>(), model->index(2, 1));
    const auto roles = changes.at(0).at(2).value<QList<int>>();
    QVERIFY(roles.contains(Qt::BackgroundRole) && roles.contains(Qt::ForegroundRole));
}

void TestDxSpotTable::dedup_data()
{
    QTest::addColumn<QList<DxSpot>>("listed");   // in arrival order
    QTest::addColumn<DxSpot>("spot");
    QTest::addColumn<bool>("dedup");
    QTest::addColumn<bool>("added");

    // One listed JA1ABC spot on 14.0250 MHz at second 0. Each row adds a second spot with dedup
    // on, a 3 s window and a 5 kHz window.
    const QList<DxSpot> one{makeSpot(QStringLiteral("JA1ABC"), 14.0250, 0)};
    QTest::newRow("0.2 kHz away within 3 s dropped") << one << makeSpot(QStringLiteral("JA1ABC"), 14.0252, 3) << true
                                                     << false;
    QTest::newRow("same second dropped") << one << makeSpot(QStringLiteral("JA1ABC"), 14.0250, 0) << true << false;
    // 14.0299 − 14.0250 = 4.9 kHz is inside the window. 14.0300 is exactly 5 kHz and counts as
    // different, so the frequency bound is exclusive.
    QTest::newRow("4.9 kHz away dropped") << one << makeSpot(QStringLiteral("JA1ABC"), 14.0299, 1) << true << false;
    QTest::newRow("exactly 5 kHz away added") << one << makeSpot(QStringLiteral("JA1ABC"), 14.0300, 1) << true << true;
    QTest::newRow("5 kHz below added") << one << makeSpot(QStringLiteral("JA1ABC"), 14.0200, 1) << true << true;
    // 4 s later is outside the 3 s window, while 3 s later (the first row) is still a repeat. So
    // the time bound includes its edge.
    QTest::newRow("4 s later added") << one << makeSpot(QStringLiteral("JA1ABC"), 14.0250, 4) << true << true;
    // The callsign comparison is case sensitive, so "ja1abc" is not a repeat of "JA1ABC".
    QTest::newRow("letter case differs added") << one << makeSpot(QStringLiteral("ja1abc"), 14.0250, 1) << true << true;
    QTest::newRow("dedup off adds the repeat") << one << makeSpot(QStringLiteral("JA1ABC"), 14.0250, 0) << false << true;

    // Other stations in between do not hide the repeat.
    const QList<DxSpot> busy{makeSpot(QStringLiteral("JA1ABC"), 14.0250, 0), makeSpot(QStringLiteral("DL1ABC"), 14.0100, 1),
                             makeSpot(QStringLiteral("K1ABC"), 14.0200, 2)};
    // The walk over rows does not stop at the newest row. It checks each row still inside the time
    // window, so JA1ABC three rows back is found.
    QTest::newRow("repeat behind other rows dropped") << busy << makeSpot(QStringLiteral("JA1ABC"), 14.0251, 3) << true
                                                      << false;
    // The walk ends at the first row older than the window.
    const QList<DxSpot> old{makeSpot(QStringLiteral("JA1ABC"), 14.0250, 0), makeSpot(QStringLiteral("DL1ABC"), 14.0100, -60)};
    // The newest row (DL1ABC at −60 s) is already outside the window of the new spot at +1 s. The
    // walk stops there and never reaches the matching JA1ABC at 0 s, so the repeat is added.
    QTest::newRow("walk ends at an older row") << old << makeSpot(QStringLiteral("JA1ABC"), 14.0250, 1) << true << true;
    // An older spot of an SH/DX answer arriving after live ones walks past the newer rows.
    const QList<DxSpot> live{makeSpot(QStringLiteral("JA1ABC"), 14.0250, 0), makeSpot(QStringLiteral("DL1ABC"), 14.0100, 30),
                             makeSpot(QStringLiteral("K1ABC"), 14.0200, 40)};
    // A spot dated −2 s is older than the rows at 30 s and 40 s. The walk moves past those newer
    // rows and still reaches JA1ABC at 0 s, 2 s away, so the spot is dropped.
    QTest::newRow("SH/DX spot walks past newer rows") << live << makeSpot(QStringLiteral("JA1ABC"), 14.0250, -2) << true
                                                      << false;
    QTest::newRow("SH/DX spot of another station added") << live << makeSpot(QStringLiteral("VK1ABC"), 14.0250, -2)
                                                          << true << true;
}

// The listed spots go in without dedup. Only the tested spot uses the row's dedup flag, so the
// setup never drops anything.
void TestDxSpotTable::dedup()
{
    QFETCH(QList<DxSpot>, listed);
    QFETCH(DxSpot, spot);
    QFETCH(bool, dedup);
    QFETCH(bool, added);

    DxTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (const DxSpot &entry : listed)
        QVERIFY(model.addEntry(entry, false, 3, 5));
    // Spied after setup so only the tested insertion is counted.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QCOMPARE(model.addEntry(spot, dedup, 3, 5), added);
    QCOMPARE(model.rowCount(), listed.size() + (added ? 1 : 0));
    QCOMPARE(inserted.size(), added ? 1 : 0);
    if (added) {
        // An added spot is always inserted at row 0, even the older SH/DX one, as argument 1 of
        // rowsInserted shows.
        QCOMPARE(inserted.at(0).at(1).toInt(), 0);
        QCOMPARE(model.getSpot(0).callsign, spot.callsign);
        QCOMPARE(model.getSpot(0).dateTime, spot.dateTime);
    }
}

// Expected row counts after adding n spots. Once the count would pass maxRows, trimRows of the
// oldest rows are dropped in one go, and the table then fills again.
void TestDxSpotTable::tableKeepsNewestRows_data()
{
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("rows");

    const int max = DxTableModel::maxRows;
    const int trim = DxTableModel::trimRows;
    QTest::newRow("one below the limit") << max - 1 << max - 1;
    QTest::newRow("at the limit") << max << max;
    // Adding spot max+1 removes trim rows, leaving max − trim, plus the new one: max − trim + 1.
    QTest::newRow("one past the limit") << max + 1 << max - trim + 1;
    QTest::newRow("full again") << max + trim << max;
    QTest::newRow("past it again") << max + trim + 1 << max - trim + 1;
    // After the first trim, every further trim additions refill to max. With k = 3·max − max spots
    // past the limit, rows are max − trim + (k − 1) mod trim + 1.
    QTest::newRow("three times the limit") << 3 * max << max - trim + (3 * max - max - 1) % trim + 1;
}

void TestDxSpotTable::tableKeepsNewestRows()
{
    QFETCH(int, added);
    QFETCH(int, rows);

    // Each spot is told by its time: spot n arrives n seconds after the start. The model tester
    // watches the last rows going in, and the rows going out with them.
    DxTableModel model;
    std::unique_ptr<QAbstractItemModelTester> tester;
    for (int n = 0; n < added; ++n) {
        // The tester is attached only before the last two inserts, so it checks those inserts and
        // any trim they cause, not every earlier insert.
        if (n == added - 2)
            tester = std::make_unique<QAbstractItemModelTester>(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(model.addEntry(makeSpot(QStringLiteral("JA%1A").arg(n), 14.0 + n * 1e-5, n), false, 3, 5));
    }

    QCOMPARE(model.rowCount(), rows);
    // Row 0 is the last spot (second added − 1), and the bottom row is the oldest kept. This
    // proves the trim removes the oldest rows.
    QCOMPARE(model.getSpot(0).dateTime, start.addSecs(added - 1));
    QCOMPARE(model.getSpot(rows - 1).dateTime, start.addSecs(added - rows));
    QCOMPARE(model.index(rows - 1, DxTableModel::ColumnCallsign).data().toString(),
             QStringLiteral("JA%1A").arg(added - rows));
    // Repeats are still found among the rows kept.
    QVERIFY(!model.addEntry(makeSpot(QStringLiteral("JA%1A").arg(added - 1), 14.0 + (added - 1) * 1e-5, added), true, 3, 5));
}

// The widget reads its dedup windows from the stored settings: 10 s and 1 kHz here.
void TestDxSpotTable::dedupWithSettings()
{
    QVERIFY(LogParam::setDXCFilterDedup(true));
    QVERIFY(LogParam::setDXCFilterDedupTime(10));
    QVERIFY(LogParam::setDXCFilterDedupFreq(1));
    DxWidget widget;
    QVERIFY(!widget.isFilterEnabled());   // dedup is no filter
    auto *model = widget.findChild<QAbstractItemModel *>(QStringLiteral("dxTableModel"));
    // processDxSpot takes the frequency in kHz as text, and the DX callsign is the third argument.
    widget.processDxSpot(QStringLiteral("DL1XYZ"), QStringLiteral("14025.0"), QStringLiteral("JA1ABC"), QString(), start);
    // 0.5 kHz away after 8 s is inside both windows and is dropped.
    widget.processDxSpot(QStringLiteral("DL1XYZ"), QStringLiteral("14025.5"), QStringLiteral("JA1ABC"), QString(),
                         start.addSecs(8));
    // Exactly 1 kHz from the first spot, so it is outside the exclusive frequency window and is
    // listed. Two JA1ABC rows remain.
    widget.processDxSpot(QStringLiteral("DL1XYZ"), QStringLiteral("14026.0"), QStringLiteral("JA1ABC"), QString(),
                         start.addSecs(9));
    QCOMPARE(callsigns(model), QStringList({"JA1ABC", "JA1ABC"}));
}

// Clearing must respect the current view page, and the keep-spots choice must be stored.
void TestDxSpotTable::clearAndKeepSpots()
{
    DxWidget widget;
    auto *model = widget.findChild<QAbstractItemModel *>(QStringLiteral("dxTableModel"));
    widget.processDxSpot(QStringLiteral("DL1XYZ"), QStringLiteral("14025.0"), QStringLiteral("JA1ABC"), QString());
    QCOMPARE(model->rowCount(), 1);

    // On the trend page the clear action leaves the spots.
    widget.viewModeChanged(5);
    // With view mode 5 (the trend page) the clear leaves the spot model untouched.
    widget.actionClear();
    QCOMPARE(model->rowCount(), 1);
    // Back on page 0 the same action empties the model.
    widget.viewModeChanged(0);
    widget.actionClear();
    QCOMPARE(model->rowCount(), 0);

    QVERIFY(!widget.getKeepQSOs());
    auto *keep = widget.findChild<QAction *>(QStringLiteral("actionKeepSpots"));
    QVERIFY(keep && !keep->isChecked());
    // Triggering the action stores the choice right away, so a new widget below starts with it
    // checked.
    keep->trigger();
    QVERIFY(LogParam::getDXCKeepQSOs());
    DxWidget again;
    QVERIFY(again.findChild<QAction *>(QStringLiteral("actionKeepSpots"))->isChecked());
    // init does not reset this flag, so the test puts it back for the tests that follow.
    QVERIFY(LogParam::setDXCKeepQSOs(false));
}

// ---- Search

// Under a flood the spot table takes every spot at once, paints them at most once per interval,
// and shows them all once an interval passes without a spot.
void TestDxSpotTable::floodHoldsRepaintsOnly()
{
    // The window must be shown and exposed so that painting can be compared pixel by pixel.
    DxWidget widget;
    widget.resize(900, 600);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    auto *table = widget.findChild<QTableView *>(QStringLiteral("dxTable"));
    QVERIFY(table);
    // What the window shows: the offscreen screen reads the window's painted buffer.
    const auto shown = [&widget, table] {
        // Grabs the painted window and crops it to the table's area, so the images compare only
        // what the table shows.
        const QImage window = widget.screen()->grabWindow(widget.winId()).toImage();
        return window.copy(QRect(table->mapTo(&widget, QPoint(0, 0)), table->size()));
    };
    const auto listSpot = [&widget](int i) {
        widget.processDxSpot(QStringLiteral("K1XYZ"), QString::number(14000 + 10 * i), QStringLiteral("JA%1ABC").arg(i),
                             QString());
    };

    QElapsedTimer interval;
    interval.start();
    // Up to spotsPaintedAtOnce spots, each one is painted as it comes, and no hold starts.
    for (int i = 0; i < DxWidget::spotsPaintedAtOnce; ++i) {
        listSpot(i);
        QCoreApplication::processEvents();
        QVERIFY(!widget.spotRepaintsHeld());
    }
    // The last of them laid out and painted (the layout waits for a zero timer).
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const QImage fewSpots = shown();
    // One spot past that count inside the interval starts the hold. The model still takes the spot
    // at once.
    listSpot(DxWidget::spotsPaintedAtOnce);
    QCoreApplication::processEvents();
    // If listing took a whole interval the hold may already be over, so the checks below would not
    // hold and the test skips instead.
    if (interval.elapsed() >= DxWidget::spotRepaintIntervalMs)
        QSKIP("the machine was too slow to list the spots within one interval");

    QVERIFY(widget.spotRepaintsHeld());
    QCOMPARE(table->model()->rowCount(), DxWidget::spotsPaintedAtOnce + 1);
    QCOMPARE(table->model()->index(0, DxTableModel::ColumnCallsign).data().toString(),
             QStringLiteral("JA%1ABC").arg(DxWidget::spotsPaintedAtOnce));
    // While held, the pixels equal the image taken before the last spot, even though the model has
    // a new row 0.
    QCOMPARE(shown(), fewSpots);

    // After an interval with no spot the hold ends by itself, and the new spot reaches the screen.
    QTRY_VERIFY(!widget.spotRepaintsHeld());
    QTRY_VERIFY(shown() != fewSpots);
}

// Expected rows for a search string and a list of skipped columns, newest first.
void TestDxSpotTable::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("skipped");
    QTest::addColumn<QStringList>("shown");

    // The four spots go in as DL1ABC, OK1XYZ, JA1ABC, K1ABC, so the unfiltered order is reversed.
    QTest::newRow("empty shows all") << "" << QList<int>() << QStringList({"K1ABC", "JA1ABC", "OK1XYZ", "DL1ABC"});
    // "dl" matches the DL1ABC callsign, JA1ABC's spotter "Dl5xx" and K1ABC's comment "heard in
    // DL". OK1XYZ has none of them.
    QTest::newRow("dl in callsign, spotter or comment") << "dl" << QList<int>() << QStringList({"K1ABC", "JA1ABC", "DL1ABC"});
    QTest::newRow("upper case alike") << "DL" << QList<int>() << QStringList({"K1ABC", "JA1ABC", "DL1ABC"});
    // Skipping column 5 (Comment) loses only K1ABC, whose match came from its comment.
    QTest::newRow("comment skipped") << "dl" << QList<int>({5}) << QStringList({"JA1ABC", "DL1ABC"});
    // The match runs on the displayed frequency text, so "14.0300" finds the K1ABC row.
    QTest::newRow("frequency text") << "14.0300" << QList<int>() << QStringList({"K1ABC"});
    QTest::newRow("no match") << "zz9" << QList<int>() << QStringList();
    // With every column skipped no row is shown, even for an empty search.
    QTest::newRow("every column skipped") << "" << QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) << QStringList();
}

void TestDxSpotTable::search()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, skipped);
    QFETCH(QStringList, shown);

    DxTableModel model;
    SearchFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The spotters and comment are picked so that "dl" matches through a different column on each
    // row.
    QVERIFY(model.addEntry(makeSpot(QStringLiteral("DL1ABC"), 14.0100, 0), false, 3, 5));
    QVERIFY(model.addEntry(makeSpot(QStringLiteral("OK1XYZ"), 14.0200, 1, QStringLiteral("OK2AA")), false, 3, 5));
    QVERIFY(model.addEntry(makeSpot(QStringLiteral("JA1ABC"), 14.0250, 2, QStringLiteral("Dl5xx")), false, 3, 5));
    QVERIFY(model.addEntry(makeSpot(QStringLiteral("K1ABC"), 14.0300, 3, QStringLiteral("W1AW"), QStringLiteral("heard in DL")),
                           false, 3, 5));

    // Skipped columns are set before the string. The search string change is what refilters the
    // proxy here.
    proxy.setSearchSkippedCols(skipped);
    proxy.setSearchString(text);
    // Compared through the proxy, so the order is the source order with non-matching rows removed.
    QCOMPARE(callsigns(&proxy), shown);
    // And back to all rows.
    proxy.setSearchSkippedCols({});
    proxy.setSearchString(QString());
    QCOMPARE(proxy.rowCount(), 4);
}

void TestDxSpotTable::searchSkipsHiddenColumns()
{
    DxWidget widget;
    // Columns 6 to 10 are hidden on a fresh installation, and so never searched.
    QCOMPARE(widget.hiddenDxTableColumns(), QList<int>({6, 7, 8, 9, 10}));
    auto *proxy = widget.findChild<SearchFilterProxyModel *>(QStringLiteral("searchProxy"));
    QVERIFY(proxy);
    // The proxy's skipped columns follow the table's hidden columns from construction.
    QCOMPARE(proxy->searchSkippedCols(), QList<int>({6, 7, 8, 9, 10}));

    widget.processDxSpot(QStringLiteral("K1XYZ"), QStringLiteral("14025.0"), QStringLiteral("JA1ABC"), QString());
    // "japan" can only match the country column, which is hidden, so the row is filtered out.
    // "k1x" matches the visible spotter.
    widget.setSearch(QStringLiteral("japan"));   // the country column
    QCOMPARE(proxy->rowCount(), 0);
    widget.setSearch(QStringLiteral("k1x"));
    QCOMPARE(proxy->rowCount(), 1);
    widget.setSearch(QString());

    // A stored layout brings its hidden columns back, and the search follows it.
    auto *table = widget.findChild<QTableView *>(QStringLiteral("dxTable"));
    // Country shown and Spotter hidden, then the layout is stored on exit and read by the next
    // widget.
    table->showColumn(DxTableModel::ColumnCountry);
    table->hideColumn(DxTableModel::ColumnSpotter);
    widget.finalizeBeforeAppExit();
    DxWidget restored;
    // The restored widget hides 4 (Spotter) instead of 10 (Country), and its search skips exactly
    // those columns.
    QCOMPARE(restored.hiddenDxTableColumns(), QList<int>({4, 6, 7, 8, 9}));
    auto *restoredProxy = restored.findChild<SearchFilterProxyModel *>(QStringLiteral("searchProxy"));
    QCOMPARE(restoredProxy->searchSkippedCols(), QList<int>({4, 6, 7, 8, 9}));
    restored.processDxSpot(QStringLiteral("K1XYZ"), QStringLiteral("14025.0"), QStringLiteral("JA1ABC"), QString());
    restored.setSearch(QStringLiteral("japan"));
    // Now the country text matches and the hidden spotter does not: the reverse of the fresh
    // widget.
    QCOMPARE(restoredProxy->rowCount(), 1);
    restored.setSearch(QStringLiteral("k1x"));
    QCOMPARE(restoredProxy->rowCount(), 0);
}

void TestDxSpotTable::searchBarTakesFormCallsign()
{
    // A home station is needed for the contact form to take a callsign.
    FormTestSetup::useHomeStation();
    NewContactWidget form;
    DxWidget widget;
    widget.registerContactWidget(&form);
    widget.show();
    auto *edit = widget.findChild<QLineEdit *>(QStringLiteral("searchEdit"));
    auto *close = widget.findChild<QPushButton *>(QStringLiteral("searchCloseButton"));
    auto *proxy = widget.findChild<SearchFilterProxyModel *>(QStringLiteral("searchProxy"));
    QVERIFY(edit && close && proxy);
    QVERIFY(edit->isHidden() && close->isHidden());

    widget.processDxSpot(QStringLiteral("K1XYZ"), QStringLiteral("14025.0"), QStringLiteral("JA1ABC"), QString());
    widget.processDxSpot(QStringLiteral("K1XYZ"), QStringLiteral("14026.0"), QStringLiteral("DL1ABC"), QString());
    widget.processDxSpot(QStringLiteral("JA1ABC"), QStringLiteral("14027.0"), QStringLiteral("VK2ABC"), QString());

    // Typing lower case into the form gives an upper-case callsign, and that is what the search
    // bar will take.
    QTest::keyClicks(FormTestSetup::child<QLineEdit>(form, "callsignEdit"), QStringLiteral("ja1abc"));
    QCOMPARE(form.getCallsign(), QStringLiteral("JA1ABC"));

    // Ctrl+D opens the bar with the form's callsign.
    widget.findChild<QAction *>(QStringLiteral("actionSearch"))->trigger();
    QVERIFY(!edit->isHidden() && !close->isHidden());
    QCOMPARE(edit->text(), QStringLiteral("JA1ABC"));
    // The search finds JA1ABC both as a DX callsign and as the spotter of VK2ABC. VK2ABC is newer
    // and comes first.
    QCOMPARE(callsigns(proxy), QStringList({"VK2ABC", "JA1ABC"}));

    // Closing hides the bar, empties the text and drops the filter, so all three spots return.
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(edit->isHidden());
    QCOMPARE(edit->text(), QString());
    QCOMPARE(proxy->rowCount(), 3);

    // Toggled again without a registered form: an empty search.
    widget.registerContactWidget(nullptr);
    // setSearchVisible toggles the bar. With no form registered it opens empty.
    widget.setSearchVisible();
    QVERIFY(!edit->isHidden());
    QCOMPARE(edit->text(), QString());
    QTest::keyClicks(edit, QStringLiteral("dl1"));
    QCOMPARE(callsigns(proxy), QStringList({"DL1ABC"}));
    // The second toggle hides the bar again and also drops the "dl1" filter.
    widget.setSearchVisible();
    QVERIFY(edit->isHidden());
    QCOMPARE(proxy->rowCount(), 3);
}

// Double-clicking must tune to the spot in the filtered view, not the source row with the same
// number.
void TestDxSpotTable::doubleClickTunesToShownRow()
{
    DxWidget widget;
    widget.processDxSpot(QStringLiteral("K1XYZ"), QStringLiteral("14025.0"), QStringLiteral("JA1ABC"), QString());
    widget.processDxSpot(QStringLiteral("K1XYZ"), QStringLiteral("7026.0"), QStringLiteral("DL1ABC"), QString());
    // In the source DL1ABC is row 0 as the newer spot. The filter leaves JA1ABC as the only shown
    // row.
    widget.setSearch(QStringLiteral("ja1"));
    auto *table = widget.findChild<QTableView *>(QStringLiteral("dxTable"));
    QCOMPARE(table->model()->rowCount(), 1);

    QList<DxSpot> tuned;
    connect(&widget, &DxWidget::tuneDx, this, [&tuned](const DxSpot &spot) { tuned << spot; });
    // Proxy row 0 maps back to source row 1, so the emitted spot is JA1ABC.
    widget.entryDoubleClicked(table->model()->index(0, 2));
    QCOMPARE(tuned.size(), 1);
    QCOMPARE(tuned.at(0).callsign, QStringLiteral("JA1ABC"));
}

// ---- Trend

void TestDxSpotTable::trendSumsBothDirections()
{
    // Fixes the home continent so the table is built for EU regardless of the station list.
    QVERIFY(LogParam::setDXCTrendContinent(QStringLiteral("EU")));
    DxWidget widget;
    auto *table = widget.findChild<QTableWidget *>(QStringLiteral("trendTable"));
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 11);
    QCOMPARE(table->columnCount(), 7);
    QCOMPARE(table->verticalHeaderItem(0)->text(), QStringLiteral("6m"));
    QCOMPARE(table->verticalHeaderItem(10)->text(), QStringLiteral("160m"));
    QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("EU"));

    Trend trend;
    trend[QStringLiteral("EU")][QStringLiteral("NA")][QStringLiteral("20m")] = 5;   // heard from EU in NA
    trend[QStringLiteral("NA")][QStringLiteral("EU")][QStringLiteral("20m")] = 3;   // heard from NA in EU
    trend[QStringLiteral("EU")][QStringLiteral("EU")][QStringLiteral("40m")] = 7;
    trend[QStringLiteral("AS")][QStringLiteral("EU")][QStringLiteral("15m")] = 2;
    trend[QStringLiteral("AS")][QStringLiteral("NA")][QStringLiteral("15m")] = 50;  // not about Europe
    trend[QStringLiteral("XX")][QStringLiteral("EU")][QStringLiteral("99m")] = 9;   // no row or column
    // The trend is indexed as [first continent][second continent][band] with a spot count.
    widget.setDxTrend(trend);

    // A continent's cell sums both directions with the home continent: EU→NA 5 plus NA→EU 3 gives
    // 8.
    QCOMPARE(cellText(table, QStringLiteral("20m"), QStringLiteral("NA")), QStringLiteral("8"));
    // EU with itself is counted once, so 7 is not doubled.
    QCOMPARE(cellText(table, QStringLiteral("40m"), QStringLiteral("EU")), QStringLiteral("7"));
    QCOMPARE(cellText(table, QStringLiteral("15m"), QStringLiteral("AS")), QStringLiteral("2"));
    // AS→NA does not involve Europe, so its 50 spots show nowhere. The unknown "XX" continent and
    // "99m" band are ignored.
    QCOMPARE(cellText(table, QStringLiteral("15m"), QStringLiteral("NA")), QString());
    QCOMPARE(cellText(table, QStringLiteral("160m"), QStringLiteral("SA")), QString());

    auto *corner = table->findChild<QLabel *>(QStringLiteral("trendCornerLabel"));
    QVERIFY(corner);
    // The corner label names the home continent the rows are read from.
    QCOMPARE(corner->text(), QStringLiteral("EU →"));
    QCOMPARE(table->item(0, 0)->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(table->item(0, 0)->foreground().color(), QColor(Qt::black));
}

// Background intensity scales with the logarithm of the count relative to the largest count on the
// page.
void TestDxSpotTable::trendColours()
{
    QVERIFY(LogParam::setDXCTrendContinent(QStringLiteral("EU")));
    DxWidget widget;
    auto *table = widget.findChild<QTableWidget *>(QStringLiteral("trendTable"));

    // Max 0: every cell empty and transparent.
    Trend none;
    // The only count is zero, so the maximum is 0. Cells are empty and transparent rather than
    // divided by zero.
    none[QStringLiteral("EU")][QStringLiteral("NA")][QStringLiteral("20m")] = 0;
    widget.setDxTrend(none);
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            QCOMPARE(table->item(row, column)->text(), QString());
            QCOMPARE(cellColour(table, row, column).alpha(), 0);
        }
    }

    Trend trend;
    trend[QStringLiteral("EU")][QStringLiteral("NA")][QStringLiteral("20m")] = 99;
    trend[QStringLiteral("EU")][QStringLiteral("AS")][QStringLiteral("20m")] = 9;
    trend[QStringLiteral("EU")][QStringLiteral("AF")][QStringLiteral("20m")] = 1;
    widget.setDxTrend(trend);
    const int row20 = 5;
    // Continent columns read here: 4 is NA, 2 is AS, 0 is AF. The red channel is
    // 255·ln(n+1)/ln(max+1): 99 gives 255, 9 gives 255·ln10/ln100 = 127, 1 gives 255·ln2/ln100 ≈
    // 38.
    QCOMPARE(cellColour(table, row20, 4), QColor(255, 255, 0, 255));          // the maximum: yellow
    QCOMPARE(cellColour(table, row20, 2), QColor(127, 255, 0, 255));          // 255 ln 10 / ln 100
    QCOMPARE(cellColour(table, row20, 0), QColor(38, 255, 0, 255));           // 255 ln 2 / ln 100
    QCOMPARE(cellColour(table, row20, 3).alpha(), 0);                         // no spots: transparent
    // Empty cells keep green at 255 with zero alpha, so only the alpha marks them as blank.
    QCOMPARE(cellColour(table, row20, 3).green(), 255);
}

// Each recalculation compares counts with the previous data for the same home continent.
void TestDxSpotTable::trendArrows()
{
    QVERIFY(LogParam::setDXCTrendContinent(QStringLiteral("EU")));
    DxWidget widget;
    auto *table = widget.findChild<QTableWidget *>(QStringLiteral("trendTable"));
    const QString band = QStringLiteral("20m");

    Trend first;
    first[QStringLiteral("EU")][QStringLiteral("NA")][band] = 4;
    first[QStringLiteral("EU")][QStringLiteral("AS")][band] = 4;
    first[QStringLiteral("EU")][QStringLiteral("AF")][band] = 4;
    widget.setDxTrend(first);
    // Nothing to compare with yet.
    QCOMPARE(cellText(table, band, QStringLiteral("NA")), QStringLiteral("4"));

    // NA rose from 4 to 6, AS fell from 4 to 2, and AF stayed at 4.
    Trend second;
    second[QStringLiteral("EU")][QStringLiteral("NA")][band] = 6;
    second[QStringLiteral("EU")][QStringLiteral("AS")][band] = 2;
    second[QStringLiteral("EU")][QStringLiteral("AF")][band] = 4;
    widget.setDxTrend(second);
    QCOMPARE(cellText(table, band, QStringLiteral("NA")), QStringLiteral("6 (↗)"));
    QCOMPARE(cellText(table, band, QStringLiteral("AS")), QStringLiteral("2 (↘)"));
    // An unchanged count shows no arrow. A continent absent from both datasets stays empty.
    QCOMPARE(cellText(table, band, QStringLiteral("AF")), QStringLiteral("4"));
    QCOMPARE(cellText(table, band, QStringLiteral("OC")), QString());

    // Gone to zero: only the arrow.
    Trend third;
    third[QStringLiteral("EU")][QStringLiteral("NA")][band] = 6;
    widget.setDxTrend(third);
    // AS dropped from 2 to 0. The count is left out and only the falling arrow remains.
    QCOMPARE(cellText(table, band, QStringLiteral("AS")), QStringLiteral(" (↘)"));

    // Another continent: no arrows on that recalculation, arrows again on the next data.
    widget.setTrendContinent(QStringLiteral("NA"));
    QCOMPARE(table->findChild<QLabel *>(QStringLiteral("trendCornerLabel"))->text(), QStringLiteral("NA →"));
    // Changing the home continent recalculates at once without arrows: NA home sees the EU→NA 6 as
    // a plain "6".
    QCOMPARE(cellText(table, band, QStringLiteral("EU")), QStringLiteral("6"));
    Trend fourth;
    fourth[QStringLiteral("EU")][QStringLiteral("NA")][band] = 9;
    widget.setDxTrend(fourth);
    // The next data compares against that recalculation for NA: 6 to 9 rises.
    QCOMPARE(cellText(table, band, QStringLiteral("EU")), QStringLiteral("9 (↗)"));
}

// The home continent comes from the stored choice, else from the active station profile's
// location.
void TestDxSpotTable::trendContinentChoice()
{
    // The station's own continent while nothing is stored.
    StationProfile home;
    home.profile_name = QStringLiteral("Home");
    home.callsign = QStringLiteral("JA1TST");
    home.locator = QStringLiteral("PM95");
    // A profile with a PM95 locator. The corner label below shows it gives AS as home.
    FormTestSetup::useStations({home}, home.profile_name);

    DxWidget widget;
    auto *table = widget.findChild<QTableWidget *>(QStringLiteral("trendTable"));
    Trend trend;
    trend[QStringLiteral("AS")][QStringLiteral("NA")][QStringLiteral("20m")] = 5;
    trend[QStringLiteral("EU")][QStringLiteral("NA")][QStringLiteral("20m")] = 7;
    widget.setDxTrend(trend);
    auto *corner = table->findChild<QLabel *>(QStringLiteral("trendCornerLabel"));
    // AS home reads the AS→NA 5 spots, not the EU→NA 7.
    QCOMPARE(corner->text(), QStringLiteral("AS →"));
    QCOMPARE(cellText(table, QStringLiteral("20m"), QStringLiteral("NA")), QStringLiteral("5"));

    // A continent from the menu is stored; "Auto" removes it.
    auto *europe = widget.findChild<QAction *>(QStringLiteral("actionContinentEU"));
    auto *automatic = widget.findChild<QAction *>(QStringLiteral("actionContinentAuto"));
    QVERIFY(europe && automatic && automatic->isChecked());
    // Picking EU stores it and recalculates, so the NA cell now shows the EU→NA 7.
    europe->trigger();
    QCOMPARE(LogParam::getDXCTrendContinent(QStringLiteral("none")), QStringLiteral("EU"));
    QCOMPARE(corner->text(), QStringLiteral("EU →"));
    QCOMPARE(cellText(table, QStringLiteral("20m"), QStringLiteral("NA")), QStringLiteral("7"));
    // A new widget reads the stored EU choice and checks its menu action.
    DxWidget again;
    QVERIFY(again.findChild<QAction *>(QStringLiteral("actionContinentEU"))->isChecked());

    // Auto removes the stored value, so the default "none" comes back and the home is again taken
    // from the station: AS.
    automatic->trigger();
    QCOMPARE(LogParam::getDXCTrendContinent(QStringLiteral("none")), QStringLiteral("none"));
    QCOMPARE(corner->text(), QStringLiteral("AS →"));

    // A change of station profile rebuilds the table for the new home.
    StationProfile moved = home;
    moved.profile_name = QStringLiteral("Moved");
    moved.callsign = QStringLiteral("DL1TST");
    moved.locator = QStringLiteral("JO62");
    FormTestSetup::useStations({home, moved}, moved.profile_name);
    // The recalculation re-reads the active profile. JO62 gives EU as home.
    widget.recalculateTrend();
    QCOMPARE(corner->text(), QStringLiteral("EU →"));
}

// Each cell of a row asks to tune that row's band.
void TestDxSpotTable::trendDoubleClickTunesBand()
{
    DxWidget widget;
    QSignalSpy tuned(&widget, &DxWidget::tuneBand);
    auto *table = widget.findChild<QTableWidget *>(QStringLiteral("trendTable"));
    // Row 7 is 40m. All seven continent columns give the same band.
    for (int column = 0; column < table->columnCount(); ++column)
        emit table->cellDoubleClicked(7, column);
    // Row 0 is 6m.
    emit table->cellDoubleClicked(0, 3);
    QCOMPARE(tuned.size(), 8);
    for (int i = 0; i < 7; ++i)
        QCOMPARE(tuned.at(i).at(0).toString(), QStringLiteral("40m"));
    QCOMPARE(tuned.at(7).at(0).toString(), QStringLiteral("6m"));
}

// The trend table stays empty until the first trend data arrives.
void TestDxSpotTable::constructionDoesNotRecalculate()
{
    QVERIFY(LogParam::setDXCTrendContinent(QStringLiteral("EU")));
    DxWidget widget;
    auto *table = widget.findChild<QTableWidget *>(QStringLiteral("trendTable"));
    // Neither the corner label nor any cell item exists yet, although a continent is stored.
    QVERIFY(!table->findChild<QLabel *>(QStringLiteral("trendCornerLabel")));
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column)
            QVERIFY(!table->item(row, column));
    }
}

// The row header of the band the receive VFO is tuned to is marked with a solid dark-gray
// background.
void TestDxSpotTable::tunedBandMarked()
{
    DxWidget widget;
    auto *table = widget.findChild<QTableWidget *>(QStringLiteral("trendTable"));
    // The plain brush of a header that was never marked, used to check that a mark is removed.
    const QBrush plain = table->horizontalHeaderItem(0)->background();
    const auto marked = [table] {
        QStringList bands;
        for (int row = 0; row < table->rowCount(); ++row) {
            // A header counts as marked only with both the dark-gray colour and a solid pattern.
            if (table->verticalHeaderItem(row)->background().color() == QColor(Qt::darkGray)
                && table->verticalHeaderItem(row)->background().style() == Qt::SolidPattern)
                bands << table->verticalHeaderItem(row)->text();
        }
        return bands;
    };

    widget.setTunedFrequency(VFO1, 14.074, 14.074, 14.074);
    QCOMPARE(marked(), QStringList({"20m"}));
    widget.setTunedFrequency(VFO1, 7.074, 7.074, 7.074);
    QCOMPARE(marked(), QStringList({"40m"}));
    // Moving to 40m gives 20m's header (row 5) back its plain brush instead of leaving it marked.
    QCOMPARE(table->verticalHeaderItem(5)->background(), plain);
    widget.setTunedFrequency(VFO2, 14.074, 14.074, 14.074);   // the transmit VFO changes nothing
    QCOMPARE(marked(), QStringList({"40m"}));
    // 9.5 MHz falls in no listed band, so no row is marked, and the earlier 40m mark is cleared.
    widget.setTunedFrequency(VFO1, 9.5, 9.5, 9.5);   // outside every band
    QCOMPARE(marked(), QStringList());
}

// Creates the application object the widget tests need and runs every slot.
QTEST_MAIN(TestDxSpotTable)

#include "tst_dxspottable.moc"
