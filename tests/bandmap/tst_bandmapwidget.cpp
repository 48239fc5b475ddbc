// The band map on a real database file, offscreen: the scale's geometry and scrolling, the
// shared spot store, the pacing of label rebuilds on a controlled clock, the upkeep of spot
// statuses as contacts come and go, clicks, markers and the guide overlay, and the extra windows
// with their menu, settings and wheel zoom.

#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QGraphicsLineItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QSqlField>
#include <QSqlRecord>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QWheelEvent>
#include <QTimer>
#include <QSqlQuery>

#include "app/startup.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "data/bandmapguide.h"
#include "data/bandplan.h"
#include "data/data.h"
#include "ui/bandmapwidget.h"

namespace {

// The clock the band maps read once initTestCase installs it; init puts it back to the same
// instant before each test, and tests move it forward by hand to age spots, pace rebuilds and pass
// the click guard.
QDateTime clockNow = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

// The band comes from the band plan for freq, so 14.02 gives 20m and 7.01 gives 40m; the time is
// the clock's at the call, so a spot made after advancing the clock is that much newer.
DxSpot makeSpot(const QString &callsign, double freq, const QString &group = QStringLiteral("CW"))
{
    DxSpot spot;
    spot.callsign = callsign;
    spot.freq = freq;
    spot.band = BandPlan::freq2Band(freq).name;
    spot.modeGroupString = group;
    spot.bandPlanMode = BandPlan::BAND_MODE_CW;
    spot.spotter = QStringLiteral("OK1XX");
    spot.dateTime = clockNow;
    spot.status = DxccStatus::NewEntity;
    return spot;
}

// A record holding just these four fields, each typed from its value, as the contact-added and
// contact-deleted slots receive it.
QSqlRecord contactRecord(const QString &callsign, int dxcc, const QString &band, const QString &mode)
{
    QSqlRecord record;
    const auto add = [&record](const QString &name, const QVariant &value) {
        // append adds an empty field of the value's type; setValue fills it by name afterwards.
        record.append(QSqlField(name, value.metaType()));
        record.setValue(name, value);
    };
    add(QStringLiteral("callsign"), callsign);
    add(QStringLiteral("dxcc"), dxcc);
    add(QStringLiteral("band"), band);
    add(QStringLiteral("mode"), mode);
    return record;
}

QStringList storeContents()
{
    QStringList list;
    // The store is static and shared by every window, so this reads the same map whichever window
    // added to it.
    const QMap<double, DxSpot> &store = BandmapWidget::spots();
    for (auto it = store.cbegin(); it != store.cend(); ++it)
        list << QStringLiteral("%1@%2").arg(it->callsign).arg(it.key(), 0, 'f', 4);
    return list;
}

QStringList sceneTexts(QGraphicsScene *scene)
{
    QStringList texts;
    // Only QGraphicsSimpleTextItem items are collected, in ascending stacking order; callers
    // filter and sort as they need.
    for (QGraphicsItem *item : scene->items(Qt::AscendingOrder)) {
        if (auto *text = qgraphicsitem_cast<QGraphicsSimpleTextItem *>(item))
            texts << text->text();
    }
    return texts;
}

QGraphicsSimpleTextItem *markerText(QGraphicsScene *scene, const QString &label)
{
    for (QGraphicsItem *item : scene->items()) {
        auto *text = qgraphicsitem_cast<QGraphicsSimpleTextItem *>(item);
        // Requiring MarkerFreqKey data keeps a scale label or other text with the same wording
        // from matching.
        if (text && text->text() == label && text->data(BandmapWidget::MarkerFreqKey).isValid())
            return text;
    }
    return nullptr;
}

void pressAt(QGraphicsScene *scene, const QPointF &pos, Qt::MouseButton button = Qt::LeftButton)
{
    // Both button and buttons are set so the scene sees a full press of that button; sending to
    // the scene skips the view.
    QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMousePress);
    event.setScenePos(pos);
    event.setButton(button);
    event.setButtons(button);
    QApplication::sendEvent(scene, &event);
}

// A wheel turn as the window system delivers it: passed on to the parents when ignored.
void spontaneousWheel(QWidget *target, const QPoint &local, int delta, Qt::KeyboardModifiers modifiers)
{
    // Vertical angle delta only, no pixel delta; the position is given both in the target's
    // coordinates and globally.
    QWheelEvent event(QPointF(local), QPointF(target->mapToGlobal(local)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(target, &event);
}

// The centre of an item in scene coordinates.
QPointF centreOf(const QGraphicsItem *item)
{
    return item->sceneBoundingRect().center();
}

} // namespace

// One VFO window at a time lives in m_vfo and extra windows in m_extra; the clock, guide switch,
// stored settings, contacts and the shared spot store are reset around each test so each starts
// from defaults.
class TestBandmapWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // geometry
    void stepAndDigits_data();
    void stepAndDigits();
    void scaleOf20m();
    void freqAndScenePositions_data();
    void freqAndScenePositions();
    void nothingDrawnAboveTheLimit_data();
    void nothingDrawnAboveTheLimit();
    void storedZoomIsClamped_data();
    void storedZoomIsClamped();

    // scrolling
    void scrollingWithoutCentreRX();
    void scrollingWithCentreRX();
    void zoomKeepsTheFocusFrequency();
    void zoomAndScrollSurviveBandSwitch();

    // the store
    void newSpotReplaces_data();
    void newSpotReplaces();
    void labelsStack();
    void nearestSpot_data();
    void nearestSpot();
    void aging_data();
    void aging();
    void storeKeepsNewestSpots_data();
    void storeKeepsNewestSpots();
    void rebuildPacing();

    // upkeep
    void contactAddedUpdatesSpots();
    void contactDeletedLowersDupe();
    void deletedEntitiesAndRecalculation();
    void dupeResetAndRecount();

    // clicks and markers
    void markerClickTunes_data();
    void markerClickTunes();
    void spotClickRepeatGuard();
    void toolTipsShowTextLiterally();
    void rxAndTxMarks();
    void guideDrawnBehindScale();

    // windows, menu, settings
    void extraWindowRegistry();
    void newWindowRequest();
    void clearBandInEveryWindow();
    void extraWindowsFollowSpots();
    void vfoWindowSkipsOpenedBand();
    void contextMenuNotOverItems();
    void contextMenuBands();
    void contextMenuSwitchesStored_data();
    void contextMenuSwitchesStored();
    void contextMenuGuides();
    void ctrlWheelZooms();
    void plainWheelScrolls();
    void agingAndExitStoreValues();

private:
    // A shown VFO window on the band of freq, the rig tuned there.
    BandmapWidget *makeVfo(double freq);
    QScrollBar *scrollBar(BandmapWidget *widget) const
    {
        return widget->findChild<QScrollArea *>(QStringLiteral("scrollArea"))->verticalScrollBar();
    }
    // Runs check on the menu that a context-menu request at pos opens, then closes it; false
    // when no menu opened.
    bool withMenu(BandmapWidget *widget, const QPoint &pos, const std::function<void(QMenu *)> &check);

    std::unique_ptr<TestDatabase> m_db;
    // Owns the VFO window; makeVfo replaces it and cleanup resets it after emptying the shared
    // store through it.
    std::unique_ptr<BandmapWidget> m_vfo;
    // QPointer so a window a test deletes itself turns null here and the delete in cleanup does
    // nothing.
    QList<QPointer<BandmapWidget>> m_extra;
};

void TestBandmapWidget::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    registerMetaTypes();
    // From here on the widgets read time from clockNow, so tests control it by changing that
    // value.
    BandmapWidget::setClock([] { return clockNow; });
}

void TestBandmapWidget::init()
{
    clockNow = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    // The guide switch is stored; off by default here so no guide item shows up in item counts
    // unless a test turns it on.
    QVERIFY(BandmapGuide::setEnabled(false));
}

void TestBandmapWidget::cleanup()
{
    // Extra windows go first; deleting the null data of a cleared QPointer is a no-op.
    for (const QPointer<BandmapWidget> &extra : std::as_const(m_extra))
        delete extra.data();
    m_extra.clear();
    // The store outlives any window, so it is emptied through the VFO window before that goes;
    // with no VFO window the store is left as it is.
    if (m_vfo)
        m_vfo->clearSpots();
    m_vfo.reset();
    QSqlQuery query;
    // Removes the stored band-map settings of every window id, zoom, scroll, aging and switches,
    // and every contact, so the next test starts from defaults.
    QVERIFY(query.exec(QStringLiteral("DELETE FROM log_param WHERE name LIKE 'bandmap/%'")));
    QVERIFY(query.exec(QStringLiteral("DELETE FROM contacts")));
    // The settings are read through a cache that the rows above bypassed.
    LogParam::clearCache();
    // Set through LogParam after the cache is cleared, so cache and rows agree.
    QVERIFY(LogParam::setContestId(QString()));
    QVERIFY(LogParam::setNewContactFreq(3.5));
}

void TestBandmapWidget::cleanupTestCase()
{
    // Clears the hook installed in initTestCase before the database goes.
    BandmapWidget::setClock({});
    m_db.reset();
}

// 290 by 400 gives a 270 by 380 view. QVERIFY cannot be used in a function returning a value,
// hence the warning. Tuning VFO1 to freq picks the band and draws it; processEvents lets layout
// and queued work settle first.
BandmapWidget *TestBandmapWidget::makeVfo(double freq)
{
    m_vfo = std::make_unique<BandmapWidget>();
    m_vfo->resize(290, 400);
    m_vfo->show();
    if (!QTest::qWaitForWindowExposed(m_vfo.get()))
        qWarning("the band map was never shown");
    m_vfo->updateTunedFrequency(VFO1, freq, freq, freq);
    QCoreApplication::processEvents();
    return m_vfo.get();
}

// showContextMenu does not return while its menu is open, so the check runs from a 10 ms timer
// inside that nested loop: it finds the active popup, runs check once, guarded by opened, and
// closes the menu, which lets showContextMenu return. When no menu opens, showContextMenu returns
// before the first tick and the timer is stopped unfired.
bool TestBandmapWidget::withMenu(BandmapWidget *widget, const QPoint &pos, const std::function<void(QMenu *)> &check)
{
    bool opened = false;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || opened)
            return;
        opened = true;
        poll.stop();
        check(menu);
        menu->close();
    });
    poll.start();
    widget->showContextMenu(pos);
    poll.stop();
    return opened;
}

// ---------------------------------------------------------------- geometry

void TestBandmapWidget::stepAndDigits_data()
{
    // One row per band and zoom level, 32 bands times 7 zooms giving 224 rows. The step is the
    // zoom's base step times the band's multiplier and the digits depend on zoom alone; e.g. 10m
    // at zoom 2 expects 0.0025 × 10 = 0.025 MHz with 3 digits, 70cm at zoom 6 expects 0.0001 × 100
    // = 0.01 MHz with 4.
    QTest::addColumn<QString>("band");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("digits");

    // Each band's multiplier of the base step; every band of the table must be listed.
    const QList<std::pair<const char *, double>> multipliers = {
        {"2190m", 1},     {"630m", 1},     {"560m", 1},   {"160m", 1},     {"80m", 1},     {"60m", 1},
        {"40m", 1},       {"30m", 1},      {"20m", 1},    {"17m", 1},      {"15m", 1},     {"12m", 1},
        {"10m", 10},      {"8m", 10},      {"6m", 10},    {"4m", 10},      {"2m", 10},     {"1.25m", 10},
        {"70cm", 100},    {"33cm", 100},   {"23cm", 100}, {"13cm", 1000},  {"9cm", 1000},  {"6cm", 1000},
        {"3cm", 1000},    {"1.25cm", 1000}, {"6mm", 1000}, {"4mm", 10000}, {"2.5mm", 100}, {"2mm", 10000},
        {"1mm", 10000},   {"submm", 10000}};
    // Base steps in MHz for zoom 0 to 6, from 10 kHz down to 100 Hz, each paired with the label
    // digits below.
    const double base[] = {0.01, 0.005, 0.0025, 0.001, 0.0005, 0.00025, 0.0001};
    const int digits[] = {2, 3, 3, 3, 4, 4, 4};
    for (const auto &[band, multiplier] : multipliers) {
        for (int zoom = 0; zoom <= 6; ++zoom)
            QTest::addRow("%s zoom %d", band, zoom) << QString::fromLatin1(band) << zoom << base[zoom] * multiplier
                                                    << digits[zoom];
    }
}

void TestBandmapWidget::stepAndDigits()
{
    QFETCH(QString, band);
    QFETCH(int, zoom);
    QFETCH(double, step);
    QFETCH(int, digits);

    // Static so the band count is checked on the first data row only rather than 224 times.
    static bool tableChecked = false;
    if (!tableChecked) {
        tableChecked = true;
        // The table above covers the whole band table.
        QCOMPARE(BandPlan::bandsList(false, false).size(), 32);
    }
    // Stored under the VFO window's id before the widget exists, so setBand finds it for this
    // band.
    QVERIFY(LogParam::setBandmapZoom(QStringLiteral("bandmapWidget"), band, zoom));
    BandmapWidget widget;
    widget.setBand(BandPlan::bandName2Band(band), false);
    double gotStep = 0;
    int gotDigits = 0;
    widget.determineStepDigits(gotStep, gotDigits);
    QCOMPARE(gotStep, step);
    QCOMPARE(gotDigits, digits);
}

void TestBandmapWidget::scaleOf20m()
{
    // No zoom is stored after cleanup, so 20m opens at ZOOM_10KHZ.
    BandmapWidget *widget = makeVfo(14.2);
    QCOMPARE(widget->getBand().name, QStringLiteral("20m"));
    QCOMPARE(widget->zoom(), BandmapWidget::ZOOM_10KHZ);
    const QStringList labels = sceneTexts(widget->scene());
    QStringList scale;
    for (const QString &text : labels) {
        // Only labels starting with 14. are scale labels; markers and other texts are left out.
        if (text.startsWith(QLatin1String("14.")))
            scale << text;
    }
    // Sorted because scene order need not follow frequency; 14.00 to 14.35 in 50 kHz steps gives
    // eight labels.
    scale.sort();
    QCOMPARE(scale, QStringList({"14.00", "14.05", "14.10", "14.15", "14.20", "14.25", "14.30", "14.35"}));
    // 35 steps of 10 pixels: the last label sits on the tick at 350.
    for (QGraphicsItem *item : widget->scene()->items()) {
        auto *text = qgraphicsitem_cast<QGraphicsSimpleTextItem *>(item);
        if (text && text->text() == QLatin1String("14.35"))
            QCOMPARE(qRound(text->sceneBoundingRect().center().y()), 350);
    }
    auto *view = widget->findChild<QGraphicsView *>(QStringLiteral("graphicsView"));
    // The view is 20 pixels smaller each way than the 290 by 400 window.
    QCOMPARE(view->size(), QSize(270, 380));
}

void TestBandmapWidget::freqAndScenePositions_data()
{
    // At this zoom one kHz is one pixel: 14.025 lies 25 kHz above 14.0, at y 25. Frequencies
    // outside the band, even by 1 Hz, map to the origin rather than to an end.
    QTest::addColumn<double>("freq");
    QTest::addColumn<double>("y");
    QTest::newRow("band start") << 14.0 << 0.0;
    QTest::newRow("inside") << 14.025 << 25.0;
    QTest::newRow("band end") << 14.35 << 350.0;
    QTest::newRow("1 Hz below") << 13.999999 << 0.0;
    QTest::newRow("1 Hz above") << 14.350001 << 0.0;
}

void TestBandmapWidget::freqAndScenePositions()
{
    QFETCH(double, freq);
    QFETCH(double, y);
    BandmapWidget widget;
    // The widget is never shown; the conversion needs only the band and its default zoom.
    widget.setBand(BandPlan::bandName2Band(QStringLiteral("20m")), false);
    const QPointF point = widget.Freq2ScenePos(freq);
    QCOMPARE(point.x(), 0.0);
    QVERIFY2(qAbs(point.y() - y) < 1e-6, qPrintable(QString::number(point.y())));

    // Back from the scene: clamped to the band at both ends.
    QVERIFY(qAbs(widget.ScenePos2Freq(QPointF(0, 25)) - 14.025) < 1e-9);
    // 5000 lies beyond the 350 pixel scale and -3 before it, so they give 14.35 and 14.0.
    QCOMPARE(widget.ScenePos2Freq(QPointF(0, 5000)), 14.35);
    QCOMPARE(widget.ScenePos2Freq(QPointF(0, -3)), 14.0);
}

void TestBandmapWidget::nothingDrawnAboveTheLimit_data()
{
    // Two ways above the drawing limit: no band at all for 250000.5 MHz, hence the empty name, and
    // the submm band for 300001 MHz; neither window draws anything, not even a spot of its own
    // band.
    QTest::addColumn<double>("rx");
    QTest::addColumn<QString>("band");
    QTest::newRow("rx above 250000 MHz") << 250000.5 << "";
    QTest::newRow("band from 300000 MHz") << 300001.0 << "submm";
}

void TestBandmapWidget::nothingDrawnAboveTheLimit()
{
    QFETCH(double, rx);
    QFETCH(QString, band);
    // A new window opens where the rig was last tuned.
    {
        // Scoped so this widget is gone before m_vfo is made; only the frequency it was tuned to
        // carries over.
        BandmapWidget seed;
        seed.updateTunedFrequency(VFO1, rx, rx, rx);
    }
    m_vfo = std::make_unique<BandmapWidget>();
    QCOMPARE(m_vfo->getBand().name, band);
    QVERIFY(m_vfo->scene()->items().isEmpty());
    DxSpot spot = makeSpot(QStringLiteral("OK1AA"), rx);
    // Forced to the window's band name, empty in the first row, so the spot belongs to this
    // window.
    spot.band = band;
    m_vfo->addSpot(spot);
    m_vfo->update();
    // Even with the spot stored and a repaint asked for, the scene stays empty.
    QVERIFY(m_vfo->scene()->items().isEmpty());
    // Below the limit the same window draws.
    m_vfo->updateTunedFrequency(VFO1, 14.1, 14.1, 14.1);
    // Tuning to 14.1 moves this same window to 20m and the scene fills at once.
    QVERIFY(!m_vfo->scene()->items().isEmpty());
}

void TestBandmapWidget::storedZoomIsClamped_data()
{
    // Whatever is stored is read back as a zoom from 0 to 6: 9 becomes 6, -2 becomes 0, and text
    // that is no number becomes 0.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("zoom");
    QTest::newRow("9 reads as 6") << QVariant(9) << 6;
    QTest::newRow("-2 reads as 0") << QVariant(-2) << 0;
    QTest::newRow("6 stays") << QVariant(6) << 6;
    QTest::newRow("text reads as 0") << QVariant(QStringLiteral("wide")) << 0;
}

void TestBandmapWidget::storedZoomIsClamped()
{
    QFETCH(QVariant, stored);
    QFETCH(int, zoom);
    QVERIFY(LogParam::setBandmapZoom(QStringLiteral("bandmapWidget"), QStringLiteral("20m"), stored));
    BandmapWidget *widget = makeVfo(14.1);
    QCOMPARE(static_cast<int>(widget->zoom()), zoom);
    double step = 0;
    int digits = 0;
    widget->determineStepDigits(step, digits);
    QVERIFY(step > 0);
    // The scale is drawn and ends: a bounded number of items.
    QVERIFY(widget->scene()->items().size() < 2000);
}

// ---------------------------------------------------------------- scrolling

void TestBandmapWidget::scrollingWithoutCentreRX()
{
    // Zoom 6 on 20m makes the scene taller than 10000 pixels, so there is room to scroll both
    // ways.
    QVERIFY(LogParam::setBandmapCenterRX(QStringLiteral("bandmapWidget"), false));
    QVERIFY(LogParam::setBandmapZoom(QStringLiteral("bandmapWidget"), QStringLiteral("20m"), 6));
    BandmapWidget *widget = makeVfo(14.0);
    QScrollBar *bar = scrollBar(widget);
    // The scroll range appears only after layout, hence the retry.
    QTRY_VERIFY(bar->maximum() > 10000);

    bar->setValue(2000);
    // Inside the visible area: no movement.
    const double inside = widget->ScenePos2Freq(QPointF(0, 2000 + 150));
    widget->updateTunedFrequency(VFO1, inside, inside, inside);
    // Gives any deferred scroll time to happen before the value is checked.
    QTest::qWait(400);
    QCOMPARE(bar->value(), 2000);

    // Above it: shown 40 pixels below the top.
    const double above = widget->ScenePos2Freq(QPointF(0, 1000));
    widget->updateTunedFrequency(VFO1, above, above, above);
    // Scene y 1000 lies above the visible top at 2000, so the bar moves to 960.
    QTRY_COMPARE(bar->value(), 1000 - 40);
}

// Center RX is on by default, since cleanup removed the stored switch. Each frequency ends 50
// pixels above the middle: with the window 400 high, y 3000 scrolls to 3000 − (200 − 50) = 2850.
// The three heights move the view down, up and down again.
void TestBandmapWidget::scrollingWithCentreRX()
{
    QVERIFY(LogParam::setBandmapZoom(QStringLiteral("bandmapWidget"), QStringLiteral("20m"), 6));
    BandmapWidget *widget = makeVfo(14.0);
    QVERIFY(widget->centerRX());
    QScrollBar *bar = scrollBar(widget);
    QTRY_VERIFY(bar->maximum() > 10000);
    for (const int y : {3000, 1200, 2500}) {
        const double freq = widget->ScenePos2Freq(QPointF(0, y));
        widget->updateTunedFrequency(VFO1, freq, freq, freq);
        // The frequency 50 pixels above the middle.
        QTRY_COMPARE(bar->value(), y - (widget->height() / 2 - 50));
    }
}

void TestBandmapWidget::zoomKeepsTheFocusFrequency()
{
    QVERIFY(LogParam::setBandmapCenterRX(QStringLiteral("bandmapWidget"), false));
    QVERIFY(LogParam::setBandmapZoom(QStringLiteral("bandmapWidget"), QStringLiteral("20m"), 4));
    BandmapWidget *widget = makeVfo(14.0);
    QScrollBar *bar = scrollBar(widget);
    QTRY_VERIFY(bar->maximum() > 3000);
    bar->setValue(3000);
    // Measured once at scroll 3000 and zoom 4; every later zoom is checked against this same
    // frequency.
    const double before = widget->visibleCentreFreq();
    auto *slider = widget->findChild<QSlider *>(QStringLiteral("zoomSlider"));
    // Zooming in twice and then far out; the allowed drift is one step of the new zoom, so the
    // check widens as the zoom coarsens.
    for (const int zoom : {5, 6, 2}) {
        slider->setValue(zoom);
        QCOMPARE(static_cast<int>(widget->zoom()), zoom);
        double step;
        int digits;
        widget->determineStepDigits(step, digits);
        QTRY_VERIFY2(qAbs(widget->visibleCentreFreq() - before) <= step,
                     qPrintable(QString::number(widget->visibleCentreFreq(), 'f', 6)));
    }
}

// The zoom and the visible centre are stored per band when the band changes, and restored when the
// window comes back to that band.
void TestBandmapWidget::zoomAndScrollSurviveBandSwitch()
{
    QVERIFY(LogParam::setBandmapCenterRX(QStringLiteral("bandmapWidget"), false));
    BandmapWidget *widget = makeVfo(14.0);
    widget->findChild<QSlider *>(QStringLiteral("zoomSlider"))->setValue(5);
    QScrollBar *bar = scrollBar(widget);
    QTRY_VERIFY(bar->maximum() > 3000);
    bar->setValue(2500);
    const double centre = widget->visibleCentreFreq();

    // Moving to 40m writes 20m's zoom 5 and centre frequency; 40m has nothing stored and opens at
    // zoom 0.
    widget->updateTunedFrequency(VFO1, 7.1, 7.1, 7.1);
    QCOMPARE(widget->getBand().name, QStringLiteral("40m"));
    QCOMPARE(LogParam::getBandmapZoom(QStringLiteral("bandmapWidget"), QStringLiteral("20m"), 0).toInt(), 5);
    QVERIFY(qAbs(LogParam::getBandmapScrollFreq(QStringLiteral("bandmapWidget"), QStringLiteral("20m")) - centre)
            < 1e-9);
    QCOMPARE(static_cast<int>(widget->zoom()), 0);

    // Back on 20 m through a frequency that is visible there: the old view returns.
    widget->updateTunedFrequency(VFO1, centre, centre, centre);
    QCOMPARE(widget->getBand().name, QStringLiteral("20m"));
    QCOMPARE(static_cast<int>(widget->zoom()), 5);
    QCOMPARE(widget->findChild<QSlider *>(QStringLiteral("zoomSlider"))->value(), 5);
    // 0.00025 MHz is one step at zoom 5 on 20m, base step times multiplier 1, the most the
    // restored centre may drift.
    QTRY_VERIFY(qAbs(widget->visibleCentreFreq() - centre) <= 0.00025);
}

// ---------------------------------------------------------------- the store

void TestBandmapWidget::newSpotReplaces_data()
{
    // The store keys spots by frequency. A repeat of the same callsign, compared without case,
    // within 5 kHz either way replaces the old spot, taking the new frequency and spelling; 6 kHz
    // apart both stay. Another callsign replaces only on the very same frequency; 1 kHz apart both
    // stay.
    QTest::addColumn<QString>("firstCall");
    QTest::addColumn<double>("firstFreq");
    QTest::addColumn<QString>("secondCall");
    QTest::addColumn<double>("secondFreq");
    QTest::addColumn<QStringList>("kept");

    QTest::newRow("same call 4 kHz away") << "OK1AA" << 14.020 << "OK1AA" << 14.024 << QStringList{"OK1AA@14.0240"};
    QTest::newRow("same call 5 kHz away") << "OK1AA" << 14.020 << "OK1AA" << 14.025 << QStringList{"OK1AA@14.0250"};
    QTest::newRow("same call 6 kHz away")
        << "OK1AA" << 14.020 << "OK1AA" << 14.026 << QStringList{"OK1AA@14.0200", "OK1AA@14.0260"};
    QTest::newRow("same call 4 kHz below") << "OK1AA" << 14.024 << "OK1AA" << 14.020 << QStringList{"OK1AA@14.0200"};
    QTest::newRow("other call same frequency") << "OK1AA" << 14.020 << "DL1BB" << 14.020 << QStringList{"DL1BB@14.0200"};
    QTest::newRow("other call 1 kHz away")
        << "OK1AA" << 14.020 << "DL1BB" << 14.021 << QStringList{"OK1AA@14.0200", "DL1BB@14.0210"};
    QTest::newRow("lower-case repeat") << "OK1AA" << 14.020 << "ok1aa" << 14.0205 << QStringList{"ok1aa@14.0205"};
}

void TestBandmapWidget::newSpotReplaces()
{
    QFETCH(QString, firstCall);
    QFETCH(double, firstFreq);
    QFETCH(QString, secondCall);
    QFETCH(double, secondFreq);
    QFETCH(QStringList, kept);
    // Only the store is checked; the tuned frequency just gives the window a band.
    BandmapWidget *widget = makeVfo(14.1);
    widget->addSpot(makeSpot(firstCall, firstFreq));
    widget->addSpot(makeSpot(secondCall, secondFreq));
    QCOMPARE(storeContents(), kept);
}

// Two spots 100 Hz apart would overlap: the first label is centred on its frequency, the second is
// pushed 5 pixels below the first label's bottom, and each line still starts on its own frequency
// at x 17.
void TestBandmapWidget::labelsStack()
{
    BandmapWidget *widget = makeVfo(14.1);
    widget->addSpot(makeSpot(QStringLiteral("OK1AA"), 14.025));
    // The second spot gets a time 2 s after the first.
    clockNow = clockNow.addSecs(2);
    widget->addSpot(makeSpot(QStringLiteral("DL1BB"), 14.0251));
    // Rebuilds now instead of waiting for the paced tick.
    widget->updateStations();
    const QList<QGraphicsObject *> texts = widget->spotTexts();
    const QList<QGraphicsLineItem *> lines = widget->spotLines();
    QCOMPARE(texts.size(), 2);
    QCOMPARE(lines.size(), 2);
    const QRectF first = texts.at(0)->sceneBoundingRect();
    const QRectF second = texts.at(1)->sceneBoundingRect();
    QCOMPARE(first.center().y(), 25.0);
    QVERIFY(qAbs(second.center().y() - (first.bottom() + 5)) < 1e-9);
    // Each line starts at its own frequency and ends at its label's centre.
    QCOMPARE(lines.at(0)->line().p1(), QPointF(17, 25));
    QVERIFY(qAbs(lines.at(1)->line().p1().y() - 25.1) < 1e-9);
    QVERIFY(qAbs(lines.at(1)->line().p2().y() - second.center().y()) < 1e-9);
    // The plain text starts with the callsign and then the spot's time, 12:00 on the controlled
    // clock.
    QVERIFY(texts.at(0)->property("plainText").toString().startsWith(QLatin1String("OK1AA @ 12")));
}

void TestBandmapWidget::nearestSpot_data()
{
    QTest::addColumn<QList<double>>("spots");
    QTest::addColumn<double>("rx");
    QTest::addColumn<double>("nearest");   // 0: an empty spot

    // Rig at 14.0253: 14.025 is 300 Hz off and 14.026 700 Hz; equal distances of 500 Hz go to the
    // lower spot; a single spot 1.7 kHz off is too far and counts as none.
    QTest::newRow("closer one") << QList<double>{14.025, 14.026} << 14.0253 << 14.025;
    QTest::newRow("exact") << QList<double>{14.025, 14.0253} << 14.0253 << 14.0253;
    QTest::newRow("tie goes to the lower") << QList<double>{14.0245, 14.0255} << 14.025 << 14.0245;
    QTest::newRow("only one 1.7 kHz away") << QList<double>{14.027} << 14.0253 << 0.0;
    QTest::newRow("none") << QList<double>{} << 14.0253 << 0.0;
}

void TestBandmapWidget::nearestSpot()
{
    QFETCH(QList<double>, spots);
    QFETCH(double, rx);
    QFETCH(double, nearest);
    BandmapWidget *widget = makeVfo(14.1);
    int n = 0;
    for (const double freq : spots)
        widget->addSpot(makeSpot(QStringLiteral("OK%1AA").arg(++n), freq));
    // Spying starts after the spots are in, so only announcements caused by the tuning below are
    // counted.
    QSignalSpy announced(widget, &BandmapWidget::nearestSpotFound);
    widget->updateTunedFrequency(VFO1, rx, rx, rx);
    const DxSpot found = widget->nearestSpot(rx);
    QCOMPARE(found.freq, nearest);
    // With nothing near, an empty spot is announced only when the window leaves a spot it had
    // announced; if tuning to rx emitted nothing, the window first tunes onto ZZ9ZZ, 2 kHz below
    // rx, and back, which must emit the empty spot.
    if (nearest == 0.0) {
        QVERIFY(found.callsign.isEmpty());
        // The window tuned from a spot to none announces the empty spot.
        if (announced.isEmpty()) {
            widget->addSpot(makeSpot(QStringLiteral("ZZ9ZZ"), 14.0233));
            widget->updateTunedFrequency(VFO1, 14.0233, 14.0233, 14.0233);
            QCOMPARE(announced.constLast().at(0).value<DxSpot>().callsign, QStringLiteral("ZZ9ZZ"));
            widget->updateTunedFrequency(VFO1, rx, rx, rx);
        }
        QVERIFY(!announced.isEmpty());
        QVERIFY(announced.constLast().at(0).value<DxSpot>().callsign.isEmpty());
    } else {
        // A spot in range is announced exactly once for the tuning.
        QCOMPARE(announced.size(), 1);
        QCOMPARE(announced.constLast().at(0).value<DxSpot>().freq, nearest);
    }
}

void TestBandmapWidget::aging_data()
{
    QTest::addColumn<int>("limitMinutes");
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("removed");
    // A spot whose age reaches the limit exactly is removed, 599 s against 10 minutes stays, and a
    // limit of 0 keeps even month-old spots.
    QTest::newRow("exactly 10 min") << 10 << 600 << true;
    QTest::newRow("a second younger") << 10 << 599 << false;
    QTest::newRow("older") << 10 << 3600 << true;
    QTest::newRow("never") << 0 << 86400 * 30 << false;
}

void TestBandmapWidget::aging()
{
    QFETCH(int, limitMinutes);
    QFETCH(int, ageSeconds);
    QFETCH(bool, removed);
    BandmapWidget *widget = makeVfo(14.1);
    // The spin box sets the window's age limit in minutes.
    widget->findChild<QSpinBox *>(QStringLiteral("clearSpotOlderSpin"))->setValue(limitMinutes);
    DxSpot spot = makeSpot(QStringLiteral("OK1AA"), 14.02);
    spot.dateTime = clockNow.addSecs(-ageSeconds);
    widget->addSpot(spot);
    // A fresh spot on another band must survive every row.
    widget->addSpot(makeSpot(QStringLiteral("DL1BB"), 7.02));
    widget->updateStations();
    QCOMPARE(BandmapWidget::spots().contains(14.02), !removed);
    QVERIFY(BandmapWidget::spots().contains(7.02));
}

void TestBandmapWidget::storeKeepsNewestSpots_data()
{
    // When an added spot takes the store past maxStoredSpots, the storeTrimSpots oldest go, so the
    // size saws between max + 1 − trim and max. Trace: max + 1 spots leave max + 1 − trim; trim −
    // 1 more fill it to max again, the max + trim row; one more trims again. For 2·max spots, the
    // max − 1 spots after the first trim leave their remainder modulo trim on top.
    QTest::addColumn<int>("added");
    QTest::addColumn<bool>("oneTime");   // every spot of the same second
    QTest::addColumn<int>("kept");

    const int max = BandmapWidget::maxStoredSpots;
    const int trim = BandmapWidget::storeTrimSpots;
    QTest::newRow("at the limit") << max << false << max;
    QTest::newRow("one past the limit") << max + 1 << false << max + 1 - trim;
    QTest::newRow("full again") << max + trim << false << max;
    QTest::newRow("past it again") << max + trim + 1 << false << max + 1 - trim;
    QTest::newRow("twice the limit") << 2 * max << false << max + 1 - trim + (2 * max - max - 1) % trim;
    // All spots carry the same time, so which old ones go is left unchecked; only the count and
    // the newest are.
    QTest::newRow("all of one second") << max + 1 << true << max + 1 - trim;
}

void TestBandmapWidget::storeKeepsNewestSpots()
{
    QFETCH(int, added);
    QFETCH(bool, oneTime);
    QFETCH(int, kept);

    // Aging off, the rig on 20 m and the spots 20 Hz apart from 7 MHz up: only the store's own
    // bound acts.
    BandmapWidget *widget = makeVfo(14.1);
    widget->findChild<QSpinBox *>(QStringLiteral("clearSpotOlderSpin"))->setValue(0);
    const auto spotAt = [oneTime](int n) {
        // Each spot has its own callsign and sits 20 Hz above the last, so none replaces another;
        // without oneTime each is one second newer, making frequency order the same as age order.
        DxSpot spot = makeSpot(QStringLiteral("JA%1A").arg(n), 7.0 + n * 2e-5);
        spot.dateTime = oneTime ? clockNow : clockNow.addSecs(n);
        return spot;
    };
    for (int n = 0; n < added; ++n)
        widget->addSpot(spotAt(n));

    const QMap<double, DxSpot> &store = BandmapWidget::spots();
    QCOMPARE(store.size(), kept);
    // The newest spot is always there; without equal times, exactly the oldest went.
    QVERIFY(store.contains(spotAt(added - 1).freq));
    if (!oneTime) {
        QVERIFY(store.contains(spotAt(added - kept).freq));
        QVERIFY(!store.contains(spotAt(added - kept - 1).freq) || added == kept);
        // The store's lowest frequency is its oldest survivor here, the first spot left after the
        // trims.
        QCOMPARE(store.first().callsign, QStringLiteral("JA%1A").arg(added - kept));
    }
}

// A spot after a quiet spell rebuilds at once and stamps lastStationUpdate; later ones only count
// as pending until the tick. Trace: rebuild at T, spots at T+300 and T+600 ms wait, the tick at
// T+1000 rebuilds both. Idle, the tick rebuilds only 20000 ms after the last rebuild: 19999 ms is
// too early.
void TestBandmapWidget::rebuildPacing()
{
    BandmapWidget *widget = makeVfo(14.1);
    // Five seconds past the build in makeVfo, so the next spot rebuilds at once.
    clockNow = clockNow.addSecs(5);
    // The first spot after a quiet second: at once.
    widget->addSpot(makeSpot(QStringLiteral("OK1AA"), 14.02));
    QCOMPARE(widget->spotTexts().size(), 1);
    QCOMPARE(widget->lastStationUpdate(), clockNow.toMSecsSinceEpoch());
    QCOMPARE(widget->pendingSpots(), 0u);

    // A burst waits for the tick.
    clockNow = clockNow.addMSecs(300);
    widget->addSpot(makeSpot(QStringLiteral("DL1BB"), 14.03));
    clockNow = clockNow.addMSecs(300);
    widget->addSpot(makeSpot(QStringLiteral("G3CC"), 14.04));
    QCOMPARE(widget->spotTexts().size(), 1);
    QCOMPARE(widget->pendingSpots(), 2u);
    // A spot of another band counts nothing here.
    widget->addSpot(makeSpot(QStringLiteral("F5DD"), 7.01));
    QCOMPARE(widget->pendingSpots(), 2u);
    // This tick falls 300 + 300 + 400 = 1000 ms after the rebuild at the first spot.
    clockNow = clockNow.addMSecs(400);
    widget->updateStationTimer();
    QCOMPARE(widget->spotTexts().size(), 3);
    QCOMPARE(widget->pendingSpots(), 0u);

    // Idle: the tick rebuilds only every 20 s.
    const qint64 rebuilt = widget->lastStationUpdate();
    clockNow = clockNow.addMSecs(19999);
    widget->updateStationTimer();
    QCOMPARE(widget->lastStationUpdate(), rebuilt);
    clockNow = clockNow.addMSecs(1);
    widget->updateStationTimer();
    QCOMPARE(widget->lastStationUpdate(), clockNow.toMSecsSinceEpoch());
}

// ---------------------------------------------------------------- upkeep

void TestBandmapWidget::contactAddedUpdatesSpots()
{
    // A contact for DL1AA, entity 230, on 20m CW: the entity's spots are judged again by band and
    // mode group, the spot of that callsign gets a dupe count, and the labels are redrawn.
    BandmapWidget *widget = makeVfo(14.1);
    const int entity = 230;
    DxSpot cw = makeSpot(QStringLiteral("DL1AA"), 14.02, QStringLiteral("CW"));
    DxSpot phone = makeSpot(QStringLiteral("DL2BB"), 14.2, QStringLiteral("PHONE"));
    DxSpot ftx = makeSpot(QStringLiteral("DL3CC"), 14.074, QStringLiteral("FTx"));
    DxSpot otherBand = makeSpot(QStringLiteral("DL4DD"), 7.01, QStringLiteral("CW"));
    DxSpot otherEntity = makeSpot(QStringLiteral("OK1EE"), 14.03, QStringLiteral("CW"));
    for (DxSpot *spot : {&cw, &phone, &ftx, &otherBand})
        spot->dxcc.dxcc = entity;
    otherEntity.dxcc.dxcc = 503;
    for (const DxSpot &spot : {cw, phone, ftx, otherBand, otherEntity})
        widget->addSpot(spot);

    // A contest id and dupe type make the added contact count towards dupes.
    QVERIFY(LogParam::setContestId(QStringLiteral("TEST")));
    QVERIFY(LogParam::setContestDupeType(2));
    widget->updateStations();
    // Spying starts only after the rebuild, so it sees announcements from the contact handling
    // alone.
    QSignalSpy announced(widget, &BandmapWidget::nearestSpotFound);
    widget->updateSpotsStatusWhenQSOAdded(contactRecord(QStringLiteral("DL1AA"), entity, QStringLiteral("20m"),
                                                       QStringLiteral("CW")));
    const QMap<double, DxSpot> &store = BandmapWidget::spots();
    QCOMPARE(store.value(14.02).status, DxccStatus::Worked);
    // Judged in their own mode groups: still a new mode on this band.
    QCOMPARE(store.value(14.2).status, DxccStatus::NewMode);
    QCOMPARE(store.value(14.074).status, DxccStatus::NewMode);
    // The entity was worked only on 20m, so its 40m spot becomes a new band.
    QCOMPARE(store.value(7.01).status, DxccStatus::NewBand);
    // Entity 503 is untouched by a contact with 230.
    QCOMPARE(store.value(14.03).status, DxccStatus::NewEntity);
    QCOMPARE(store.value(14.02).dupeCount, 1u);
    QCOMPARE(store.value(14.2).dupeCount, 0u);
    // The labels were rebuilt with the new colours.
    const QColor worked = Data::statusToColor(DxccStatus::Worked, true, Qt::black);
    bool found = false;
    for (QGraphicsObject *text : widget->spotTexts()) {
        if (text->property("plainText").toString().startsWith(QLatin1String("DL1AA"))) {
            QCOMPARE(text->property("color").value<QColor>(), worked);
            found = true;
        }
    }
    QVERIFY(found);

    // The nearest spot's callsign was worked: announced again, forced.
    widget->updateTunedFrequency(VFO1, 14.02, 14.02, 14.02);
    announced.clear();
    widget->updateSpotsStatusWhenQSOAdded(contactRecord(QStringLiteral("DL1AA"), entity, QStringLiteral("20m"),
                                                       QStringLiteral("CW")));
    QCOMPARE(announced.size(), 1);
    QCOMPARE(store.value(14.02).dupeCount, 2u);
}

// Deleting a contact lowers by one the dupe count of spots of its callsign on its band only: DL1AA
// on 20m drops from 2 to 1, DL1AB stays, and a 40m deletion leaves the 20m spot alone.
void TestBandmapWidget::contactDeletedLowersDupe()
{
    BandmapWidget *widget = makeVfo(14.1);
    QVERIFY(LogParam::setContestId(QStringLiteral("TEST")));
    QVERIFY(LogParam::setContestDupeType(2));
    DxSpot spot = makeSpot(QStringLiteral("DL1AA"), 14.02);
    spot.dupeCount = 2;
    widget->addSpot(spot);
    DxSpot other = makeSpot(QStringLiteral("DL1AB"), 14.03);
    other.dupeCount = 1;
    widget->addSpot(other);
    widget->updateSpotsDupeWhenQSODeleted(contactRecord(QStringLiteral("DL1AA"), 230, QStringLiteral("20m"),
                                                       QStringLiteral("CW")));
    QCOMPARE(BandmapWidget::spots().value(14.02).dupeCount, 1u);
    QCOMPARE(BandmapWidget::spots().value(14.03).dupeCount, 1u);
    widget->updateSpotsDupeWhenQSODeleted(contactRecord(QStringLiteral("DL1AA"), 230, QStringLiteral("40m"),
                                                       QStringLiteral("CW")));
    QCOMPARE(BandmapWidget::spots().value(14.02).dupeCount, 1u);
}

void TestBandmapWidget::deletedEntitiesAndRecalculation()
{
    // The rig sits on 14.02, so DL1AA is the nearest spot and any change to it is announced.
    BandmapWidget *widget = makeVfo(14.02);
    DxSpot a = makeSpot(QStringLiteral("DL1AA"), 14.02);
    a.dxcc.dxcc = 230;
    a.status = DxccStatus::Worked;
    DxSpot b = makeSpot(QStringLiteral("OK1BB"), 14.03);
    b.dxcc.dxcc = 503;
    b.status = DxccStatus::Worked;
    widget->addSpot(a);
    widget->addSpot(b);
    // The log holds no contact: what the log says is "new entity".
    QSignalSpy announced(widget, &BandmapWidget::nearestSpotFound);
    // An empty list of deleted entities changes nothing and announces nothing.
    widget->updateSpotsDxccStatusWhenQSODeleted({});
    QCOMPARE(BandmapWidget::spots().value(14.02).status, DxccStatus::Worked);
    QCOMPARE(announced.size(), 0);
    // Only spots of the listed entity are judged again against the log, which holds no contacts,
    // so DL1AA becomes new while OK1BB keeps its old status.
    widget->updateSpotsDxccStatusWhenQSODeleted({230});
    QCOMPARE(BandmapWidget::spots().value(14.02).status, DxccStatus::NewEntity);
    QCOMPARE(BandmapWidget::spots().value(14.03).status, DxccStatus::Worked);
    QCOMPARE(announced.size(), 1);
    QCOMPARE(announced.constLast().at(0).value<DxSpot>().callsign, QStringLiteral("DL1AA"));
    // A full recalculation reaches every spot, OK1BB included, and announces the nearest again.
    widget->recalculateDxccStatus();
    QCOMPARE(BandmapWidget::spots().value(14.03).status, DxccStatus::NewEntity);
    QCOMPARE(announced.size(), 2);
}

void TestBandmapWidget::dupeResetAndRecount()
{
    BandmapWidget *widget = makeVfo(14.1);
    DxSpot spot = makeSpot(QStringLiteral("DL1AA"), 14.02);
    spot.dupeCount = 3;
    widget->addSpot(spot);
    // Counts are zeroed even with no contest set.
    widget->resetDupe();
    QCOMPARE(BandmapWidget::spots().value(14.02).dupeCount, 0u);

    // A contest contact of the callsign on the band makes it a dupe again on recount.
    QVERIFY(LogParam::setContestId(QStringLiteral("TEST")));
    QVERIFY(LogParam::setContestDupeType(2));
    // The contact at 11:00 falls after this 10:00 dupe start and shares the contest id, band and
    // callsign of the spot.
    QVERIFY(LogParam::setContestDupeDate(QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC)));
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("INSERT INTO contacts (callsign, start_time, end_time, band, mode, freq, "
                                      "contest_id) VALUES ('DL1AA', '2026-03-01T11:00:00', '2026-03-01T11:01:00', "
                                      "'20m', 'CW', 14.02, 'TEST')")));
    widget->recalculateDupe();
    QCOMPARE(BandmapWidget::spots().value(14.02).dupeCount, 1u);
}

// ---------------------------------------------------------------- clicks and markers

void TestBandmapWidget::markerClickTunes_data()
{
    // SOS on 80m tunes 3.76 MHz in SSB with LSB as submode; IBP on 20m tunes 14.1 MHz in CW with
    // no submode.
    QTest::addColumn<double>("rx");
    QTest::addColumn<QString>("label");
    QTest::addColumn<double>("freq");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("submode");
    QTest::newRow("SOS on 80 m") << 3.7 << "SOS" << 3.76 << "SSB" << "LSB";
    QTest::newRow("IBP on 20 m") << 14.1 << "IBP" << 14.1 << "CW" << "";
}

void TestBandmapWidget::markerClickTunes()
{
    QFETCH(double, rx);
    QFETCH(QString, label);
    QFETCH(double, freq);
    QFETCH(QString, mode);
    QFETCH(QString, submode);
    BandmapWidget *widget = makeVfo(rx);
    QGraphicsSimpleTextItem *text = markerText(widget->scene(), label);
    QVERIFY(text);
    // The pointing hand marks the marker as clickable.
    QCOMPARE(text->cursor().shape(), Qt::PointingHandCursor);
    // The scene emits frequency, mode and submode in that order.
    QSignalSpy clicked(widget->scene(), &GraphicsScene::markerClicked);
    pressAt(widget->scene(), centreOf(text));
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.at(0).at(0).toDouble(), freq);
    QCOMPARE(clicked.at(0).at(1).toString(), mode);
    QCOMPARE(clicked.at(0).at(2).toString(), submode);
    // A right press and a double click do nothing.
    pressAt(widget->scene(), centreOf(text), Qt::RightButton);
    QCOMPARE(clicked.size(), 1);

    // Switched off, the marker is gone.
    if (label == QLatin1String("SOS"))
        widget->emergencyMarkersActionChecked(false);
    else
        widget->ibpMarkersActionChecked(false);
    // Switching off redraws the scene at once, without waiting for another tune.
    QVERIFY(!markerText(widget->scene(), label));
}

// Presses on the same spot label within 3000 ms tune only once, while another label tunes at once.
// Trace: label 0 at T and T+2999 gives one tuneDx; label 1 at T+2999 a second; label 1 again at
// T+5999, 3000 ms after its own press, a third.
void TestBandmapWidget::spotClickRepeatGuard()
{
    BandmapWidget *widget = makeVfo(14.1);
    widget->addSpot(makeSpot(QStringLiteral("OK1AA"), 14.02));
    widget->addSpot(makeSpot(QStringLiteral("DL1BB"), 14.2));
    widget->updateStations();
    QSignalSpy tuned(widget, &BandmapWidget::tuneDx);
    const QList<QGraphicsObject *> texts = widget->spotTexts();
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts.at(0)->cursor().shape(), Qt::PointingHandCursor);

    pressAt(widget->scene(), centreOf(texts.at(0)));
    clockNow = clockNow.addMSecs(2999);
    pressAt(widget->scene(), centreOf(texts.at(0)));
    QCOMPARE(tuned.size(), 1);
    QCOMPARE(tuned.at(0).at(0).value<DxSpot>().callsign, QStringLiteral("OK1AA"));
    QCOMPARE(tuned.at(0).at(0).value<DxSpot>().freq, 14.02);
    // Another label at once, then the first again after the guard.
    pressAt(widget->scene(), centreOf(texts.at(1)));
    QCOMPARE(tuned.size(), 2);
    clockNow = clockNow.addMSecs(3000);
    pressAt(widget->scene(), centreOf(texts.at(1)));
    QCOMPARE(tuned.size(), 3);
    // A press on the scale's empty part sends nothing.
    pressAt(widget->scene(), QPointF(5, 300));
    QCOMPARE(tuned.size(), 3);
}

// Callsign, spotter and comment go into a rich-text tooltip with <, > and & escaped, so markup
// shows as text; the label's plain text keeps the raw callsign.
void TestBandmapWidget::toolTipsShowTextLiterally()
{
    BandmapWidget *widget = makeVfo(14.1);
    DxSpot spot = makeSpot(QStringLiteral("OK1AA<i>"), 14.02);
    spot.spotter = QStringLiteral("DL&1");
    spot.comment = QStringLiteral("<img src=x><b>hi</b>");
    widget->addSpot(spot);
    widget->updateStations();
    QCOMPARE(widget->spotTexts().size(), 1);
    const QString tip = widget->spotTexts().constFirst()->toolTip();
    QCOMPARE(tip, QStringLiteral("<b>OK1AA&lt;i&gt;</b> de DL&amp;1<br/>14.020 MHz; CW<br/>"
                                 "&lt;img src=x&gt;&lt;b&gt;hi&lt;/b&gt;"));
    QVERIFY(widget->spotTexts().constFirst()->property("plainText").toString().startsWith(
        QLatin1String("OK1AA<i> @ 12")));

    // A guide label from an imported file: also literal.
    BandmapGuide::Profile guide;
    // A guide range's label goes through the same escaping, followed by the range with six
    // decimals.
    guide.id = BandmapGuide::newProfileId();
    guide.title = QStringLiteral("Plan");
    guide.ranges = {{14.0, 14.07, QColor(Qt::red), QStringLiteral("<u>CW</u>")}};
    QVERIFY(BandmapGuide::saveProfiles({guide}));
    QVERIFY(BandmapGuide::setCurrentProfileId(guide.id));
    QVERIFY(BandmapGuide::setEnabled(true));
    QString guideTip;
    for (QGraphicsItem *item : widget->scene()->items()) {
        // Guide ranges are the scene's items at z value −20.
        if (item->zValue() == -20)
            guideTip = item->toolTip();
    }
    QCOMPARE(guideTip, QStringLiteral("&lt;u&gt;CW&lt;/u&gt;<br/>14.000000 - 14.070000 MHz"));
    // Empties the stored guides for later tests; init switches the guide off again.
    QVERIFY(BandmapGuide::saveProfiles({}));
}

void TestBandmapWidget::rxAndTxMarks()
{
    BandmapWidget *widget = makeVfo(14.1);
    // Collects the fill colours of the polygon marks: the green one for RX and a red one when TX
    // differs.
    const auto marks = [widget] {
        QList<QColor> colours;
        for (QGraphicsItem *item : widget->scene()->items()) {
            if (auto *mark = qgraphicsitem_cast<QGraphicsPolygonItem *>(item))
                colours << mark->brush().color();
        }
        return colours;
    };
    // At 14.1 with all frequencies equal only the green mark is drawn.
    QCOMPARE(marks(), QList<QColor>{QColor(30, 180, 30)});
    // Only the last frequency argument moves, to 14.2: a red mark joins the green one.
    widget->updateTunedFrequency(VFO1, 14.1, 14.1, 14.2);
    QCOMPARE(marks().size(), 2);
    QVERIFY(marks().contains(QColor(255, 0, 0)));
    // TX equal to RX again: only the green mark.
    widget->updateTunedFrequency(VFO1, 14.1, 14.1, 14.1);
    QCOMPARE(marks(), QList<QColor>{QColor(30, 180, 30)});
    // TX outside the band: no red mark.
    widget->updateTunedFrequency(VFO1, 14.1, 14.1, 21.1);
    QCOMPARE(marks(), QList<QColor>{QColor(30, 180, 30)});
}

void TestBandmapWidget::guideDrawnBehindScale()
{
    // Three ranges against 20m: one overlapping the band's start, one inside with no label, and
    // one on 15m that must not show here.
    BandmapGuide::Profile guide;
    guide.id = BandmapGuide::newProfileId();
    guide.title = QStringLiteral("Plan");
    guide.ranges = {{13.9, 14.07, QColor(Qt::red), QStringLiteral("CW")},
                    {14.1, 14.125, QColor(Qt::green), QString()},
                    {21.0, 21.1, QColor(Qt::blue), QStringLiteral("15m")}};
    QVERIFY(BandmapGuide::saveProfiles({guide}));
    QVERIFY(BandmapGuide::setCurrentProfileId(guide.id));
    QVERIFY(BandmapGuide::setEnabled(true));
    BandmapWidget *widget = makeVfo(14.2);
    QList<QGraphicsRectItem *> ranges;
    for (QGraphicsItem *item : widget->scene()->items(Qt::AscendingOrder)) {
        if (item->zValue() == -20)
            ranges << qgraphicsitem_cast<QGraphicsRectItem *>(item);
    }
    QCOMPARE(ranges.size(), 2);
    std::sort(ranges.begin(), ranges.end(),
              [](QGraphicsRectItem *a, QGraphicsRectItem *b) { return a->rect().top() < b->rect().top(); });
    // Clipped to the band start, left of the scale labels, translucent.
    QCOMPARE(ranges.at(0)->rect().top(), 0.0);
    // 14.0 to 14.07 is 70 kHz, 70 pixels at the default zoom; the part below 14.0 is cut off.
    QVERIFY(qAbs(ranges.at(0)->rect().height() - 70) < 1e-6);
    QVERIFY(ranges.at(0)->rect().right() <= -12);
    QCOMPARE(ranges.at(0)->brush().color().alpha(), 100);
    // 14.1 lies 100 kHz above the band start, at y 100.
    QVERIFY(qAbs(ranges.at(1)->rect().top() - 100) < 1e-6);
    QVERIFY(ranges.at(1)->toolTip().isEmpty());

    // Switched off, nothing is drawn.
    QVERIFY(BandmapGuide::setEnabled(false));
    for (QGraphicsItem *item : widget->scene()->items())
        QVERIFY(item->zValue() != -20);
    QVERIFY(BandmapGuide::saveProfiles({}));
}

// ---------------------------------------------------------------- windows, menu, settings

void TestBandmapWidget::extraWindowRegistry()
{
    // vfoBandmap returns the window built without an id; windows built with an id and band
    // register in nonVfoBandmaps instead, hide the bottom row and Clear All, and keep Clear Band.
    BandmapWidget *vfo = makeVfo(14.1);
    QCOMPARE(BandmapWidget::vfoBandmap(), vfo);
    auto *extra = new BandmapWidget(QStringLiteral("bandmap42"), BandPlan::bandName2Band(QStringLiteral("40m")));
    m_extra << extra;
    QVERIFY(extra->isNonVfo());
    QCOMPARE(extra->objectName(), QStringLiteral("bandmap42"));
    QCOMPARE(extra->getBand().name, QStringLiteral("40m"));
    QVERIFY(extra->findChild<QWidget *>(QStringLiteral("bottomRow"))->isHidden());
    QVERIFY(extra->findChild<QWidget *>(QStringLiteral("clearAllButton"))->isHidden());
    QVERIFY(!extra->findChild<QWidget *>(QStringLiteral("clearBandButton"))->isHidden());
    QCOMPARE(BandmapWidget::nonVfoBandmaps(), QList<BandmapWidget *>{extra});

    // Its settings live under its own name.
    extra->centerRXActionChecked(false);
    QVERIFY(!LogParam::getBandmapCenterRX(QStringLiteral("bandmap42")));
    QVERIFY(LogParam::getBandmapCenterRX(QStringLiteral("bandmapWidget")));
    // An extra window keeps its band when the rig leaves it.
    extra->updateTunedFrequency(VFO1, 14.1, 14.1, 14.1);
    QCOMPARE(extra->getBand().name, QStringLiteral("40m"));
    QVERIFY(!extra->isRigInBand());

    // Deleting the window removes it from the registry and turns its QPointer in m_extra null;
    // resetting m_vfo clears vfoBandmap likewise.
    delete extra;
    QVERIFY(BandmapWidget::nonVfoBandmaps().isEmpty());
    m_vfo.reset();
    QCOMPARE(BandmapWidget::vfoBandmap(), nullptr);
}

// The new-window button emits an id and the current band; a window built from them picks up the
// VFO window's zoom for that band.
void TestBandmapWidget::newWindowRequest()
{
    BandmapWidget *vfo = makeVfo(14.1);
    vfo->findChild<QSlider *>(QStringLiteral("zoomSlider"))->setValue(4);
    QSignalSpy requested(vfo, &BandmapWidget::requestNewNonVfoBandmapWindow);
    // The id comes from the system clock, not clockNow, so it is bracketed by real times taken
    // around the click.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    QTest::mouseClick(vfo->findChild<QPushButton *>(QStringLiteral("newBandmapButton")), Qt::LeftButton);
    QCOMPARE(requested.size(), 1);
    const QString id = requested.at(0).at(0).toString();
    QVERIFY(id.startsWith(QLatin1String("bandmap")));
    // mid(7) skips the seven letters of bandmap, leaving the milliseconds since the epoch.
    const qint64 stamp = id.mid(7).toLongLong();
    QVERIFY(stamp >= before && stamp <= QDateTime::currentMSecsSinceEpoch());
    QCOMPARE(requested.at(0).at(1).toString(), QStringLiteral("20m"));

    auto *extra = new BandmapWidget(id, BandPlan::bandName2Band(QStringLiteral("20m")));
    m_extra << extra;
    // The new id has no zoom of its own stored for 20m, yet opens at the VFO window's 4.
    QCOMPARE(static_cast<int>(extra->zoom()), 4);
    // A band the VFO window never zoomed starts at 0.
    extra->setBand(BandPlan::bandName2Band(QStringLiteral("17m")), false);
    QCOMPARE(static_cast<int>(extra->zoom()), 0);
}

// Spots of all bands share one store; Clear Band in the 40m window drops only the 40m spots from
// it and both windows rebuild, then Clear All empties the store.
void TestBandmapWidget::clearBandInEveryWindow()
{
    BandmapWidget *vfo = makeVfo(14.1);
    auto *extra = new BandmapWidget(QStringLiteral("bandmap7"), BandPlan::bandName2Band(QStringLiteral("40m")));
    m_extra << extra;
    extra->show();
    QVERIFY(QTest::qWaitForWindowExposed(extra));
    // The windows are linked here by hand: each rebuild of the VFO window rebuilds the extra one.
    connect(vfo, &BandmapWidget::spotsUpdated, extra, &BandmapWidget::updateStations);
    vfo->addSpot(makeSpot(QStringLiteral("OK1AA"), 14.02));
    vfo->addSpot(makeSpot(QStringLiteral("DL1BB"), 7.01));
    vfo->addSpot(makeSpot(QStringLiteral("DL2BB"), 7.3));
    vfo->updateStations();
    // Only the two 40m spots show in the 40m window.
    QCOMPARE(extra->spotTexts().size(), 2);
    QTest::mouseClick(extra->findChild<QPushButton *>(QStringLiteral("clearBandButton")), Qt::LeftButton);
    QCOMPARE(storeContents(), QStringList{"OK1AA@14.0200"});
    QCOMPARE(extra->spotTexts().size(), 0);
    QCOMPARE(vfo->spotTexts().size(), 1);

    // Clear All empties the store.
    QTest::mouseClick(vfo->findChild<QPushButton *>(QStringLiteral("clearAllButton")), Qt::LeftButton);
    QVERIFY(BandmapWidget::spots().isEmpty());
    QCOMPARE(vfo->spotTexts().size(), 0);
}

// A 40m extra window beside the 20m VFO window, both fed from the one store.
void TestBandmapWidget::extraWindowsFollowSpots()
{
    BandmapWidget *vfo = makeVfo(14.1);
    auto *extra = new BandmapWidget(QStringLiteral("bandmap8"), BandPlan::bandName2Band(QStringLiteral("40m")));
    m_extra << extra;
    connect(vfo, &BandmapWidget::spotsUpdated, extra, &BandmapWidget::updateStations);
    extra->updateStations();

    // A spot of the extra window's band only raises its counter; its tick shows it.
    clockNow = clockNow.addSecs(5);
    // Five seconds of quiet, yet the VFO window does not rebuild for a 40m spot, so the extra
    // window only counts it.
    vfo->addSpot(makeSpot(QStringLiteral("DL1BB"), 7.01));
    QCOMPARE(extra->pendingSpots(), 1u);
    QCOMPARE(extra->spotTexts().size(), 0);
    // A 20m spot rebuilds the VFO window at once and, through spotsUpdated, the extra window too,
    // clearing its count.
    vfo->addSpot(makeSpot(QStringLiteral("OK1AA"), 14.02));
    // The VFO window's rebuild of its own spot rebuilt the extra window too.
    QCOMPARE(extra->pendingSpots(), 0u);
    QCOMPARE(extra->spotTexts().size(), 1);
    clockNow = clockNow.addMSecs(100);
    vfo->addSpot(makeSpot(QStringLiteral("DL2CC"), 7.02));
    QCOMPARE(extra->pendingSpots(), 1u);
    // The extra window's own tick shows its pending 40m spot.
    extra->updateStationTimer();
    QCOMPARE(extra->spotTexts().size(), 2);
    QCOMPARE(extra->pendingSpots(), 0u);
    // Spots added to an extra window are refused.
    extra->addSpot(makeSpot(QStringLiteral("G3XX"), 7.03));
    QVERIFY(!BandmapWidget::spots().contains(7.03));
}

void TestBandmapWidget::vfoWindowSkipsOpenedBand()
{
    BandmapWidget *vfo = makeVfo(14.1);
    auto *extra = new BandmapWidget(QStringLiteral("bandmap9"), BandPlan::bandName2Band(QStringLiteral("40m")));
    m_extra << extra;
    extra->show();
    QVERIFY(QTest::qWaitForWindowExposed(extra));
    vfo->updateTunedFrequency(VFO1, 7.1, 7.1, 7.1);
    QCOMPARE(vfo->getBand().name, QStringLiteral("20m"));
    QVERIFY(!vfo->isRigInBand());
    for (QGraphicsItem *item : vfo->scene()->items())
        QVERIFY(!qgraphicsitem_cast<QGraphicsPolygonItem *>(item));
    extra->updateTunedFrequency(VFO1, 7.1, 7.1, 7.1);
    QVERIFY(extra->isRigInBand());

    extra->hide();
    vfo->updateTunedFrequency(VFO1, 7.1, 7.1, 7.1);
    QCOMPARE(vfo->getBand().name, QStringLiteral("40m"));
    QVERIFY(vfo->isRigInBand());
}

// Right-clicks over a marker or a spot label open no menu; only an empty part of the scene does.
void TestBandmapWidget::contextMenuNotOverItems()
{
    // 3.7 MHz puts 80m with its SOS marker on screen.
    BandmapWidget *vfo = makeVfo(3.7);
    auto *view = vfo->findChild<QGraphicsView *>(QStringLiteral("graphicsView"));
    QGraphicsSimpleTextItem *sos = markerText(vfo->scene(), QStringLiteral("SOS"));
    QVERIFY(sos);
    // Scene points are mapped to view coordinates, the position showContextMenu takes.
    const QPoint overMarker = view->mapFromScene(centreOf(sos));
    const auto nothing = [](QMenu *) {};
    QVERIFY(!withMenu(vfo, overMarker, nothing));
    vfo->addSpot(makeSpot(QStringLiteral("OK1AA"), 3.52));
    vfo->updateStations();
    const QPoint overLabel = view->mapFromScene(centreOf(vfo->spotTexts().constFirst()));
    QVERIFY(!withMenu(vfo, overLabel, nothing));
    // Scene point (100, 250) is checked to hold no item before it serves as the empty spot.
    const QPoint empty = view->mapFromScene(QPointF(100, 250));
    QVERIFY(!view->itemAt(empty));
    int entries = 0;
    QVERIFY(withMenu(vfo, empty, [&entries](QMenu *menu) { entries = menu->actions().size(); }));
    // Seven actions, the separator counted.
    QCOMPARE(entries, 7);
}

void TestBandmapWidget::contextMenuBands()
{
    BandmapWidget *vfo = makeVfo(14.1);
    auto *view = vfo->findChild<QGraphicsView *>(QStringLiteral("graphicsView"));
    const QPoint empty = view->mapFromScene(QPointF(100, 250));
    QStringList texts, bands, checked;
    QList<bool> switches;
    // Collects the top-level entries, separators as -, the states of the checkable ones, and from
    // the first entry's submenu every band name and the checked ones.
    QVERIFY(withMenu(vfo, empty, [&](QMenu *menu) {
        for (QAction *action : menu->actions()) {
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
            if (action->isCheckable())
                switches << action->isChecked();
        }
        for (QAction *action : menu->actions().constFirst()->menu()->actions()) {
            bands << action->text();
            if (action->isChecked())
                checked << action->text();
        }
    }));
    QCOMPARE(texts, QStringList({"Show Band", "Center RX", "Show Emergency Frequencies", "Show IBP Frequencies", "-",
                                 "Show Guide", "Edit Guide..."}));
    // Center RX, emergency and IBP markers are all on by default.
    QCOMPARE(switches, QList<bool>({true, true, true}));
    QStringList enabled;
    // The submenu must offer exactly this band list in this order, with the window's band the only
    // one checked.
    for (const Band &band : BandPlan::bandsList(false, true))
        enabled << band.name;
    QCOMPARE(bands, enabled);
    QCOMPARE(checked, QStringList{"20m"});

    // Choosing a band stores the old band's view and redraws on the new one.
    vfo->findChild<QSlider *>(QStringLiteral("zoomSlider"))->setValue(3);
    QVERIFY(withMenu(vfo, empty, [](QMenu *menu) {
        for (QAction *action : menu->actions().constFirst()->menu()->actions()) {
            if (action->text() == QLatin1String("15m"))
                action->trigger();
        }
    }));
    QCOMPARE(vfo->getBand().name, QStringLiteral("15m"));
    QCOMPARE(LogParam::getBandmapZoom(QStringLiteral("bandmapWidget"), QStringLiteral("20m"), 0).toInt(), 3);
    // The stored scroll frequency lies in 20m, at or above its start.
    QVERIFY(LogParam::getBandmapScrollFreq(QStringLiteral("bandmapWidget"), QStringLiteral("20m")) >= 14.0);
    QVERIFY(sceneTexts(vfo->scene()).contains(QStringLiteral("21.00")));
}

void TestBandmapWidget::contextMenuSwitchesStored_data()
{
    // entry indexes the top-level menu, 1 Center RX, 2 emergency markers and 3 IBP markers; key
    // names which stored switch to read back.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("key");
    QTest::newRow("centre RX") << 1 << "centerrx";
    QTest::newRow("emergency") << 2 << "showemergency";
    QTest::newRow("beacons") << 3 << "showibp";
}

// A switch toggled from an extra window's menu is stored under that window's id only.
void TestBandmapWidget::contextMenuSwitchesStored()
{
    QFETCH(int, entry);
    QFETCH(QString, key);
    BandmapWidget *vfo = makeVfo(14.1);
    auto *extra = new BandmapWidget(QStringLiteral("bandmap11"), BandPlan::bandName2Band(QStringLiteral("20m")));
    m_extra << extra;
    // Reads the switch under test as stored for a window id.
    const auto stored = [&key](const QString &id) {
        if (key == QLatin1String("centerrx"))
            return LogParam::getBandmapCenterRX(id);
        if (key == QLatin1String("showemergency"))
            return LogParam::getBandmapShowEmergency(id);
        return LogParam::getBandmapShowIBP(id);
    };
    auto *view = extra->findChild<QGraphicsView *>(QStringLiteral("graphicsView"));
    const QPoint empty = view->mapFromScene(QPointF(100, 250));
    bool wasChecked = false;
    // Records the action's state before triggering it, so each call flips the switch once.
    const auto flip = [&](QMenu *menu) {
        QAction *action = menu->actions().at(entry);
        wasChecked = action->isChecked();
        action->trigger();
    };
    QVERIFY(withMenu(extra, empty, flip));
    // The switch starts on and goes off for bandmap11 only; the VFO window's value is unchanged.
    QVERIFY(wasChecked);
    QVERIFY(!stored(QStringLiteral("bandmap11")));
    QVERIFY(stored(QStringLiteral("bandmapWidget")));
    // A second flip turns it back on for the extra window.
    QVERIFY(withMenu(extra, empty, flip));
    QVERIFY(!wasChecked);
    QVERIFY(stored(QStringLiteral("bandmap11")));
    Q_UNUSED(vfo)
}

// The Show Guide submenu lists Off, then each stored profile by title; choosing one enables the
// guides and makes it current.
void TestBandmapWidget::contextMenuGuides()
{
    BandmapWidget *vfo = makeVfo(14.1);
    auto *view = vfo->findChild<QGraphicsView *>(QStringLiteral("graphicsView"));
    const QPoint empty = view->mapFromScene(QPointF(100, 250));
    // Each entry of "Show Guide" as text, "[x]" when checked, "(off)" when disabled.
    const auto guideEntries = [&] {
        QStringList entries;
        // Entry 5 of the top-level menu is Show Guide; the list also records when no menu opened.
        const bool opened = withMenu(vfo, empty, [&entries](QMenu *menu) {
            for (QAction *action : menu->actions().at(5)->menu()->actions()) {
                QString text = action->isSeparator() ? QStringLiteral("-") : action->text();
                if (action->isChecked())
                    text += QStringLiteral(" [x]");
                if (!action->isEnabled())
                    text += QStringLiteral(" (off)");
                entries << text;
            }
        });
        if (!opened)
            entries << QStringLiteral("no menu");
        return entries;
    };
    // Triggers entry index of the submenu; a failing QVERIFY returns from the lambda only.
    const auto choose = [&](int index) {
        QVERIFY(withMenu(vfo, empty, [index](QMenu *menu) { menu->actions().at(5)->menu()->actions().at(index)->trigger(); }));
    };

    // No guides stored: "Off" and the disabled "No Guide".
    QVERIFY(BandmapGuide::saveProfiles({}));
    // With nothing stored, Off is checked and the only other entry is disabled.
    QCOMPARE(guideEntries(), QStringList({"Off [x]", "No Guide (off)"}));

    // Guides enabled without a current id: the first is checked.
    BandmapGuide::Profile first = BandmapGuide::exampleProfile();
    BandmapGuide::Profile second;
    second.id = BandmapGuide::newProfileId();
    second.title = QStringLiteral("Mine");
    second.ranges = {{14.0, 14.1, QColor(Qt::red), QStringLiteral("Low")}};
    QVERIFY(BandmapGuide::saveProfiles({first, second}));
    // An empty current id with guides enabled checks the first profile.
    QVERIFY(BandmapGuide::setCurrentProfileId(QString()));
    QVERIFY(BandmapGuide::setEnabled(true));
    QCOMPARE(guideEntries(), QStringList({"Off", "-", first.title + QStringLiteral(" [x]"), "Mine"}));

    // Choosing one while off: enabled, current and drawn in every band map.
    QVERIFY(BandmapGuide::setEnabled(false));
    // An extra window, so the choice can be seen reaching more than one band map.
    auto *extra = new BandmapWidget(QStringLiteral("bandmap12"), BandPlan::bandName2Band(QStringLiteral("20m")));
    m_extra << extra;
    // Index 3 is Mine, after Off, the separator and the example profile.
    choose(3);
    QVERIFY(BandmapGuide::isEnabled());
    QCOMPARE(BandmapGuide::currentProfileId(), second.id);
    for (BandmapWidget *widget : {vfo, extra}) {
        int drawn = 0;
        for (QGraphicsItem *item : widget->scene()->items())
            drawn += item->zValue() == -20 ? 1 : 0;
        // Mine's single range, 14.0 to 14.1, lies in 20m, giving one guide item in each window.
        QCOMPARE(drawn, 1);
    }
    QCOMPARE(guideEntries(), QStringList({"Off", "-", first.title, "Mine [x]"}));
    // Choosing Off disables the guides.
    choose(0);
    QVERIFY(!BandmapGuide::isEnabled());
    QVERIFY(BandmapGuide::saveProfiles({}));
}

// Ctrl with the wheel moves the zoom one level per 120 notch, up zooming in, and scrolls so the
// frequency under the cursor stays within one step of it; at zoom 6 a further notch up does
// nothing.
void TestBandmapWidget::ctrlWheelZooms()
{
    // Center RX off so tuning does not move the view during the test.
    QVERIFY(LogParam::setBandmapCenterRX(QStringLiteral("bandmapWidget"), false));
    QVERIFY(LogParam::setBandmapZoom(QStringLiteral("bandmapWidget"), QStringLiteral("20m"), 3));
    BandmapWidget *vfo = makeVfo(14.0);
    QScrollBar *bar = scrollBar(vfo);
    QTRY_VERIFY(bar->maximum() > 1000);
    bar->setValue(1200);
    auto *view = vfo->findChild<QGraphicsView *>(QStringLiteral("graphicsView"));
    auto *slider = vfo->findChild<QSlider *>(QStringLiteral("zoomSlider"));

    const auto wheel = [&](int delta, int viewY, Qt::KeyboardModifiers modifiers) {
        spontaneousWheel(view->viewport(), QPoint(100, viewY), delta, modifiers);
    };
    // The frequency under the cursor stays under it, at several heights and both directions.
    for (const auto &[delta, zoom] : {std::pair{120, 4}, std::pair{120, 5}, std::pair{-120, 4}}) {
        // From zoom 3 the notches go up to 4, up to 5 and down to 4; the reference point sits 120
        // pixels below the scroll value.
        const int viewY = bar->value() + 120;
        const double under = vfo->ScenePos2Freq(view->mapToScene(QPoint(100, viewY)));
        wheel(delta, viewY, Qt::ControlModifier);
        QCOMPARE(slider->value(), zoom);
        QCOMPARE(static_cast<int>(vfo->zoom()), zoom);
        double step;
        int digits;
        vfo->determineStepDigits(step, digits);
        QTRY_VERIFY2(qAbs(vfo->ScenePos2Freq(view->mapToScene(QPoint(100, bar->value() + 120))) - under) <= step,
                     qPrintable(QString::number(under, 'f', 6)));
    }

    // At 6, up stays at 6 and nothing scrolls.
    slider->setValue(6);
    QTRY_VERIFY(bar->maximum() > 10000);
    const int value = bar->value();
    // Zoom 6 is the top: the notch leaves the zoom where it is and the view does not scroll
    // either.
    wheel(120, value + 100, Qt::ControlModifier);
    QCOMPARE(slider->value(), 6);
    QTest::qWait(50);
    QCOMPARE(bar->value(), value);
}

// Without Ctrl the wheel is left to the scroll area: a notch down, −120, scrolls further into the
// band and the zoom stays at 6.
void TestBandmapWidget::plainWheelScrolls()
{
    QVERIFY(LogParam::setBandmapCenterRX(QStringLiteral("bandmapWidget"), false));
    QVERIFY(LogParam::setBandmapZoom(QStringLiteral("bandmapWidget"), QStringLiteral("20m"), 6));
    BandmapWidget *vfo = makeVfo(14.0);
    QScrollBar *bar = scrollBar(vfo);
    QTRY_VERIFY(bar->maximum() > 1000);
    bar->setValue(500);
    auto *view = vfo->findChild<QGraphicsView *>(QStringLiteral("graphicsView"));
    spontaneousWheel(view->viewport(), QPoint(100, 600), -120, Qt::NoModifier);
    QTRY_VERIFY(bar->value() > 500);
    QCOMPARE(static_cast<int>(vfo->zoom()), 6);
}

void TestBandmapWidget::agingAndExitStoreValues()
{
    QVERIFY(LogParam::setBandmapCenterRX(QStringLiteral("bandmapWidget"), false));
    BandmapWidget *vfo = makeVfo(14.0);
    // The age limit is stored as soon as the spin box changes.
    vfo->findChild<QSpinBox *>(QStringLiteral("clearSpotOlderSpin"))->setValue(25);
    QCOMPARE(LogParam::getBandmapSpotAging(QStringLiteral("bandmapWidget")), 25);
    vfo->findChild<QSlider *>(QStringLiteral("zoomSlider"))->setValue(5);
    QScrollBar *bar = scrollBar(vfo);
    QTRY_VERIFY(bar->maximum() > 2000);
    bar->setValue(2000);
    const double centre = vfo->visibleCentreFreq();
    // Writes the current band's zoom and visible centre, as a band switch does.
    vfo->finalizeBeforeAppExit();
    QCOMPARE(LogParam::getBandmapZoom(QStringLiteral("bandmapWidget"), QStringLiteral("20m"), 0).toInt(), 5);
    QCOMPARE(LogParam::getBandmapScrollFreq(QStringLiteral("bandmapWidget"), QStringLiteral("20m")), centre);
    // A new VFO window reads the age limit back.
    m_vfo.reset();
    BandmapWidget *again = makeVfo(14.0);
    QCOMPARE(again->findChild<QSpinBox *>(QStringLiteral("clearSpotOlderSpin"))->value(), 25);
}

QTEST_MAIN(TestBandmapWidget)
#include "tst_bandmapwidget.moc"
