/*
 * Draws one band as a vertical frequency scale in a QGraphicsScene, with mode-group shading, guide
 * ranges, RX/TX triangles, emergency and IBP markers and one clickable label per DX spot. Clicks
 * become tuneDx or direct rig commands. All windows share one process-wide registry that holds the
 * spot store keyed by frequency, the VFO window and the extra windows. Only the VFO window adds,
 * ages and re-rates spots; extra windows redraw from the same store. update rebuilds the whole
 * scene and ends in updateStations, which replaces only the spot items, and a timer reruns
 * updateStations when spots are pending or the full refresh interval has passed.
 */
#include "ui/bandmapwidget.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QActionGroup>
#include <QApplication>
#include <QFontMetricsF>
#include <QGraphicsObject>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QWheelEvent>

#include "core/debuglog.h"
#include "core/logwritetransaction.h"
#include "data/emergencyfrequency.h"
#include "data/ibpbeacon.h"
#include "core/logparam.h"
#include "core/loglocale.h"
#include "data/bandmapguide.h"
#include "data/data.h"
#include "data/rigprofile.h"
#include "ui/bandmapguidedialog.h"
#include "ui/component/storerefusal.h"
#include "ui/component/viewstatestore.h"
#include "ui_bandmapwidget.h"

TUVO_LOGGING_MODULE("tuvo.ui.bandmapwidget")

namespace {

// Above this RX frequency nothing is drawn; update and updateStations leave the scene empty.
constexpr double MaxDrawnFreqMHz = 250000.0;
// Bands starting at or above this are not drawn either.
constexpr double FirstUndrawnBandStartMHz = 300000.0;
// A new spot removes earlier spots of the same callsign within ±5 kHz of its frequency.
constexpr double DuplicateWindowMHz = 0.005;
// nearestSpot looks no further than ±1 kHz from the RX frequency.
constexpr double NearestWindowMHz = 0.001;
// A second click on the same spot within 3 s does not tune again.
constexpr qint64 RepeatGuardMs = 3000;
const QColor ScaleColor(192, 192, 192);

// Process-wide state of all band maps. Windows enter the registry in their constructor and
// leave it in their destructor, so it never holds a dangling pointer.
struct BandmapRegistry
{
    // Extra windows, each named by its own id; removed in their destructors.
    QList<BandmapWidget *> nonVfo;
    // The window built without an id; a later one replaces it, and its destructor clears it only
    // while it is still this one.
    BandmapWidget *vfo = nullptr;
    // One spot per exact frequency: inserting at a taken key replaces the spot there.
    QMap<double, DxSpot> spots;
    // Last VFO1 frequency seen, used as the starting frequency of each new window.
    double lastVfoFreq = 0.0;
    // Empty means the system clock; a test sets it through setClock.
    std::function<QDateTime()> clock;
};

// Function-local static: built on first use and shared by every window.
BandmapRegistry &registry()
{
    static BandmapRegistry r;
    return r;
}

// A spot's label: the callsign, " @ " and the spot time, drawn as plain text in one colour.
// It stands in for a rich-text item, whose text document made a rebuild of a busy band take
// most of a second; what the operator sees and clicks is the same.
class SpotLabelItem : public QGraphicsObject
{
public:
    // The size is measured once from the metrics, so paint and boundingRect need no font work.
    SpotLabelItem(const QString &text, const QFont &font, const QFontMetricsF &metrics, const QColor &color)
        : m_text(text),
          m_font(font),
          m_color(color),
          m_size(metrics.horizontalAdvance(text), metrics.height()),
          m_ascent(metrics.ascent())
    {
    }

    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), m_size); }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setFont(m_font);
        painter->setPen(m_color);
        // The baseline sits one ascent down, so the glyph tops start at the item's top edge within
        // boundingRect.
        painter->drawText(QPointF(0, m_ascent), m_text);
    }

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
    QSizeF m_size;
    qreal m_ascent;
};

} // namespace

// ---------------------------------------------------------------- GraphicsScene

GraphicsScene::GraphicsScene(QObject *parent)
    : QGraphicsScene(parent)
{
    // Every rebuild replaces all labels: a spatial index costs more to keep than it saves on
    // the few look-ups a click makes.
    setItemIndexMethod(QGraphicsScene::NoIndex);
}

// Presses are all accepted and only the left button acts. The topmost item is taken: a marker box
// or its text carries MarkerFreqKey and tunes the rig, and a spot label carries "freq" and tunes
// the spot. The callsign is the label up to its first space, so "K1ABC @ 12:34" gives "K1ABC".
void GraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    TUVO_TRACE_ENTRY;
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;

    QGraphicsItem *item = itemAt(event->scenePos(), QTransform());
    if (!item)
        return;
    if (item->data(BandmapWidget::MarkerFreqKey).isValid()) {
        emit markerClicked(item->data(BandmapWidget::MarkerFreqKey).toDouble(),
                           item->data(BandmapWidget::MarkerModeKey).toString(),
                           item->data(BandmapWidget::MarkerSubmodeKey).toString());
        return;
    }
    QGraphicsObject *object = item->toGraphicsObject();
    if (!object)
        return;
    const QVariant freq = object->property("freq");
    if (!freq.isValid())
        return;
    const QString text = object->property("plainText").toString();
    emit spotClicked(text.split(QLatin1Char(' ')).constFirst(), freq.toDouble(),
                     static_cast<BandPlan::BandPlanMode>(object->property("bandmode").toInt()));
}

// Double clicks are accepted and do nothing more.
void GraphicsScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    TUVO_TRACE_ENTRY;
    event->accept();
}

// ---------------------------------------------------------------- construction

BandmapWidget::BandmapWidget(QWidget *parent)
    : BandmapWidget(QString(), Band(), parent)
{
}

// An empty id builds the VFO window, which registers as vfo and shows the bottom row; any other id
// builds an extra window that registers in nonVfo. The start frequency is the last VFO frequency,
// or the new-contact frequency when none was seen. RX and TX take the RIT and XIT offsets of the
// current rig profile.
BandmapWidget::BandmapWidget(const QString &widgetID, const Band &band, QWidget *parent)
    : QWidget(parent),
      ui(new Ui::BandmapWidget),
      m_scene(new GraphicsScene(this)),
      m_updateStationTimer(new QTimer(this)),
      m_locale(new LogLocale),
      m_isNonVfo(!widgetID.isEmpty())
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << widgetID << band.name;

    ui->setupUi(this);
    // The object name keys every LogParam band-map setting, so it is set before any of them is
    // read.
    setObjectName(m_isNonVfo ? widgetID : QStringLiteral("bandmapWidget"));

    double freq = registry().lastVfoFreq;
    if (freq == 0.0)
        freq = LogParam::getNewContactFreq();
    const RigProfile profile = RigProfilesManager::instance()->getCurProfile1();
    m_rxFreq = freq + profile.rit_offset;
    m_txFreq = freq + profile.xit_offset;
    const QString mode = LogParam::getNewContactMode();
    const QString submode = LogParam::getNewContactSubmode();

    m_centerRX = LogParam::getBandmapCenterRX(objectName());
    m_showEmergency = LogParam::getBandmapShowEmergency(objectName());
    m_showIBP = LogParam::getBandmapShowIBP(objectName());

    if (m_isNonVfo) {
        ui->bottomRow->setHidden(true);
        ui->clearAllButton->setHidden(true);
        registry().nonVfo.append(this);
    } else {
        registry().vfo = this;
        ui->clearSpotOlderSpin->setValue(LogParam::getBandmapSpotAging(objectName()));
    }

    // A band with no name, designator or edges falls back to the band of the RX frequency; false
    // means nothing of a previous band is saved.
    setBand(isEmptyBand(band) ? BandPlan::freq2Band(m_rxFreq) : band, false);

    m_scene->setFocusOnTouch(false);
    connect(m_scene, &GraphicsScene::spotClicked, this, &BandmapWidget::spotClicked);
    connect(m_scene, &GraphicsScene::markerClicked, this, &BandmapWidget::markerClicked);
    connect(ui->scrollArea->verticalScrollBar(), &QScrollBar::rangeChanged, this, &BandmapWidget::focusZoomFreq);
    connect(BandmapGuide::instance(), &BandmapGuide::changed, this, &BandmapWidget::update);
    // The scene's top is the view's top, so scroll values are scene heights.
    ui->graphicsView->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ui->graphicsView->setScene(m_scene);
    // Wheel events reach the view's viewport first and the view only when it passes them on.
    ui->graphicsView->installEventFilter(this);
    ui->graphicsView->viewport()->installEventFilter(this);
    connect(m_updateStationTimer, &QTimer::timeout, this, &BandmapWidget::updateStationTimer);
    // The timer fires every m_minRebuildIntervalMs; updateStationTimer decides whether a rebuild
    // is due.
    m_updateStationTimer->start(m_minRebuildIntervalMs);

    connect(ui->graphicsView, &QWidget::customContextMenuRequested, this, &BandmapWidget::showContextMenu);
    connect(ui->clearAllButton, &QPushButton::clicked, this, &BandmapWidget::clearSpots);
    connect(ui->newBandmapButton, &QPushButton::clicked, this, &BandmapWidget::clickNewBandmapWindow);
    connect(ui->zoomSlider, &QSlider::valueChanged, this, &BandmapWidget::setZoom);
    connect(ui->clearBandButton, &QPushButton::clicked, this, &BandmapWidget::clearWidgetBand);
    connect(ui->clearSpotOlderSpin, &QSpinBox::valueChanged, this, &BandmapWidget::spotAgingChanged);

    updateMode(VFO1, QString(), mode, submode, 0);
    // A mode without a group leaves the scale undrawn so far.
    if (m_scene->items().isEmpty())
        update();
    // Draws the RX/TX marks and scrolls to them when the frequency lies in the band; for the VFO
    // window it can also switch bands.
    updateTunedFrequency(VFO1, freq, m_rxFreq, m_txFreq);
    ui->zoomSlider->blockSignals(true);
    // Signals are blocked so that setting the slider does not run setZoom and move the scroll
    // position.
    ui->zoomSlider->setValue(m_zoom);
    ui->zoomSlider->blockSignals(false);
}

// Leaves the registry so it holds no pointer to this window; m_locale and ui are owned raw and
// deleted here.
BandmapWidget::~BandmapWidget()
{
    TUVO_TRACE_ENTRY;
    m_updateStationTimer->stop();
    registry().nonVfo.removeAll(this);
    if (registry().vfo == this)
        registry().vfo = nullptr;
    delete m_locale;
    delete ui;
}

// Returns a copy, so a caller's loop is not disturbed by windows that open or close.
QList<BandmapWidget *> BandmapWidget::nonVfoBandmaps()
{
    return registry().nonVfo;
}

BandmapWidget *BandmapWidget::vfoBandmap()
{
    return registry().vfo;
}

const QMap<double, DxSpot> &BandmapWidget::spots()
{
    return registry().spots;
}

// Passing an empty function restores the system clock.
void BandmapWidget::setClock(std::function<QDateTime()> clock)
{
    registry().clock = std::move(clock);
}

QDateTime BandmapWidget::nowUtc()
{
    return registry().clock ? registry().clock().toUTC() : QDateTime::currentDateTimeUtc();
}

qint64 BandmapWidget::nowMs()
{
    return nowUtc().toMSecsSinceEpoch();
}

bool BandmapWidget::isEmptyBand(const Band &band)
{
    return band.name.isEmpty() && band.satDesignator.isEmpty() && band.start == 0.0 && band.end == 0.0;
}

// True for extra windows, which never change the shared spot store's contents or status.
bool BandmapWidget::skipOnNonVfo() const
{
    if (!m_isNonVfo)
        return false;
    qCDebug(lcRuntime) << "NonVFO widget - skipping";
    return true;
}

// True only when both the zoom and the scroll frequency were stored.
bool BandmapWidget::finalizeBeforeAppExit()
{
    TUVO_TRACE_ENTRY;
    return saveState();
}

// ---------------------------------------------------------------- geometry

void BandmapWidget::determineStepDigits(double &step, int &digits) const
{
    static constexpr double baseSteps[] = {0.01, 0.005, 0.0025, 0.001, 0.0005, 0.00025, 0.0001};
    static constexpr int baseDigits[] = {2, 3, 3, 3, 4, 4, 4};
    const int level = std::clamp(static_cast<int>(m_zoom), 0, 6);
    step = baseSteps[level];
    digits = baseDigits[level];

    const double start = m_band.start;
    if (start >= 28.0 && start < 420.0)
        step *= 10.0;
    if (start >= 420.0 && start < 2300.0)
        step *= 100.0;
    else if (start == 119980.0)
        step *= 100.0;
    else if (start >= 2300.0 && start < 75500.0)
        step *= 1000.0;
    else if (start == 75500.0 || start >= 142000.0)
        step *= 10000.0;
}

QPointF BandmapWidget::Freq2ScenePos(const double freq) const
{
    if (freq < m_band.start || freq > m_band.end)
        return QPointF(0, 0);
    double step;
    int digits;
    determineStepDigits(step, digits);
    return QPointF(0, (freq - m_band.start) / step * m_pixelsPerStep);
}

// Inverse of Freq2ScenePos, clamped to the band edges.
double BandmapWidget::ScenePos2Freq(const QPointF &point) const
{
    double step;
    int digits;
    determineStepDigits(step, digits);
    const double freq = point.y() / m_pixelsPerStep * step + m_band.start;
    return std::max(std::min(freq, m_band.end), m_band.start);
}

// Rebuilds the whole scene. The spot items and both marks are deleted before clear(), which
// deletes all items, so that their stored pointers never dangle. Steps and labels, guide strip,
// marks, markers and spots are then redrawn in that order.
void BandmapWidget::update()
{
    TUVO_TRACE_ENTRY;

    m_updateStationTimer->setInterval(m_minRebuildIntervalMs);
    clearAllCallsignFromScene();
    clearFreqMark(&m_rxMark);
    clearFreqMark(&m_txMark);
    m_scene->clear();

    if (m_rxFreq > MaxDrawnFreqMHz || m_band.start >= FirstUndrawnBandStartMHz)
        return;

    double step;
    int digits;
    determineStepDigits(step, digits);
    const double start = m_band.start;
    // Rounded, so a span that is not an exact multiple of the step still gives a whole count.
    const int steps = static_cast<int>(std::lround((m_band.end - start) / step));
    // A number about twice the band end, wider than any scale label; it sizes the guide strip and
    // the scene's left edge. For 14.0–14.35 at 0.01, 35 steps give "14.70".
    const QString widthText = QString::number(steps * step + m_band.end, 'f', digits);

    // 30 px of margin below the last tick; updateStations subtracts it again when labels run
    // further down.
    m_scaleHeight = steps * m_pixelsPerStep + 30;
    ui->graphicsView->setFixedSize(270, static_cast<int>(m_scaleHeight));

    drawGuideOverlay(step, widthText);

    // The ticks share one path and each run of shaded steps one rectangle: the picture is the
    // same as one item per step, but the densest bands draw thousands of steps.
    QPainterPath ticks;
    const QColor shadeColor(102, 153, 255, 100);
    int shadeFrom = -1;
    const auto closeShade = [&](int upTo) {
        if (shadeFrom < 0)
            return;
        auto *rect = m_scene->addRect(0, shadeFrom * m_pixelsPerStep, m_pixelsPerStep,
                                      (upTo - shadeFrom) * m_pixelsPerStep, Qt::NoPen, QBrush(shadeColor));
        rect->setZValue(-1);
        shadeFrom = -1;
    };
    const QFont font = QApplication::font();
    for (int i = 0; i <= steps; ++i) {
        const double y = i * m_pixelsPerStep;
        const double freq = start + i * step;
        // A step is shaded when the mode group of its lower frequency is the current one. The last
        // tick starts no step and is never shaded, and with no current group nothing is.
        const bool shaded = !m_currentModeGroup.isEmpty() && i < steps
                            && BandPlan::freq2BandModeGroupString(freq) == m_currentModeGroup;
        if (shaded && shadeFrom < 0)
            shadeFrom = i;
        else if (!shaded)
            closeShade(i);

        // Every fifth tick is 15 px long instead of 10 and carries its frequency, right-aligned 5
        // px left of the scale.
        const bool major = i % 5 == 0;
        ticks.moveTo(0, y);
        ticks.lineTo(major ? 15 : 10, y);
        if (major) {
            auto *label = m_scene->addSimpleText(QString::number(freq, 'f', digits), font);
            label->setBrush(QApplication::palette().color(QPalette::Text));
            const QRectF rect = label->boundingRect();
            label->setPos(-rect.width() - 5, y - rect.height() / 2);
        }
    }
    // Closes a shaded run that reaches the band end.
    closeShade(steps);
    m_scene->addPath(ticks, QPen(ScaleColor));

    // A zero-width rect whose left edge moves left by 10 px for each character of widthText.
    m_scene->setSceneRect(135 - 10 * widthText.size(), 0, 0, steps * m_pixelsPerStep + 10);

    drawTXRXMarks(step);
    drawEmergencyMarkers(step);
    drawIBPMarkers(step);
    updateStations();
}

// Changes zoom while keeping a frequency in place: the RX frequency when centring, else the
// visible centre. Animation is off so that scrollToFreq sets the bar at once. The kept frequency
// also waits in m_focusZoomFreq for focusZoomFreq, which runs when the redraw changes the scroll
// range.
void BandmapWidget::setZoom(int zoom)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << zoom;

    m_focusOffset = height() / 2 - 50;
    m_focusZoomFreq = m_centerRX ? m_rxFreq : visibleCentreFreq();
    m_zoom = static_cast<BandmapZoom>(std::clamp(zoom, 0, 6));
    setBandmapAnimation(false);
    update();
    scrollToFreq(m_focusZoomFreq);
    setBandmapAnimation(true);
}

// Runs when the scroll range changes after a redraw. It puts the waiting frequency m_focusOffset
// pixels below the top, clamped to the range, and then clears it so later range changes do not
// move the view. Zero means nothing waits.
void BandmapWidget::focusZoomFreq(int, int)
{
    TUVO_TRACE_ENTRY;
    if (m_focusZoomFreq <= 0.0)
        return;
    stopScrollAnimation();
    QScrollBar *bar = ui->scrollArea->verticalScrollBar();
    const double value = Freq2ScenePos(m_focusZoomFreq).y() - m_focusOffset;
    bar->setValue(static_cast<int>(std::clamp(value, 0.0, static_cast<double>(bar->maximum()))));
    m_focusZoomFreq = 0.0;
}

// With centring on, y goes h/2 − 50 below the top. Otherwise the bar moves only when y is above
// the visible top (to 40 px above y) or beyond h − 80 below it. For h 600, value 1000 and y 1600,
// the end is 60 + 1000 + 60 = 1120, which leaves y 480 px below the top.
void BandmapWidget::scrollToFreq(double freq)
{
    TUVO_TRACE_ENTRY;

    // The nearest pixel: a frequency read from a pixel comes back to the same pixel.
    const int y = static_cast<int>(std::lround(Freq2ScenePos(freq).y()));
    QScrollBar *bar = ui->scrollArea->verticalScrollBar();
    const int h = height();
    const int v = bar->value();
    int end = v;
    if (m_centerRX)
        end = y - (h / 2 - 50);
    else if (y < v)
        end = y - 40;
    else if (y > h - 80 + v)
        end = (y - (h - 60 + v)) + v + 60;

    stopScrollAnimation();
    // Without animation the value is set at once: a zero-length animation would still wait
    // for the event loop, and a redraw that follows would see the old position.
    if (!m_animated) {
        bar->setValue(end);
        return;
    }
    // Parented to this widget and deleted when it stops; m_scrollAnimation lets the next scroll
    // stop it first.
    auto *animation = new QPropertyAnimation(bar, "value", this);
    animation->setDuration(300);
    animation->setStartValue(v);
    animation->setEndValue(end);
    m_scrollAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void BandmapWidget::stopScrollAnimation()
{
    // Stopping deletes it (it was started to delete itself when stopped).
    if (m_scrollAnimation)
        m_scrollAnimation->stop();
}

// Reads the frequency h/2 − 50 below the scroll top, the same spot where scrollToFreq centres the
// RX frequency.
double BandmapWidget::visibleCentreFreq() const
{
    const int v = ui->scrollArea->verticalScrollBar()->value();
    const QPointF scenePoint = ui->graphicsView->mapToScene(QPoint(0, v + height() / 2 - 50));
    const double freq = ScenePos2Freq(scenePoint);
    qCDebug(lcRuntime) << "Centre freq" << freq;
    return freq;
}

// When asked, it stores the old band's zoom and scroll position before m_band changes, since
// saveState reads m_band. It then takes the new band's saved zoom, and its saved scroll frequency
// as the frequency for focusZoomFreq to restore. It does not redraw; callers follow with update.
void BandmapWidget::setBand(const Band &band, bool saveCurrent)
{
    TUVO_TRACE_ENTRY;

    if (saveCurrent)
        ViewStateStore::store(QStringLiteral("band map zoom and position"), [this] { return saveState(); });
    m_band = band;
    m_zoom = getSavedZoom(band);
    m_focusZoomFreq = getSavedScrollFreq(band);
    m_focusOffset = height() / 2 - 50;
    ui->zoomSlider->blockSignals(true);
    ui->zoomSlider->setValue(m_zoom);
    ui->zoomSlider->blockSignals(false);
    if (parentWidget())
        parentWidget()->setWindowTitle(tr("Bandmap") + QLatin1Char(' ') + band.name);
}

void BandmapWidget::setBandmapAnimation(bool animated)
{
    m_animated = animated;
}

// Stored under this window's object name and the band name.
bool BandmapWidget::saveCurrentZoom()
{
    TUVO_TRACE_ENTRY;
    return LogParam::setBandmapZoom(objectName(), m_band.name, static_cast<int>(m_zoom));
}

// The VFO window's zoom for the band is the default for any window without its own value, and 0
// when neither is stored.
BandmapWidget::BandmapZoom BandmapWidget::getSavedZoom(const Band &band) const
{
    const QVariant vfoZoom = LogParam::getBandmapZoom(QStringLiteral("bandmapWidget"), band.name, 0);
    const QVariant zoom = LogParam::getBandmapZoom(objectName(), band.name, vfoZoom);
    // A stored level outside the seven known ones would leave the step undefined.
    return static_cast<BandmapZoom>(std::clamp(zoom.toInt(), 0, 6));
}

bool BandmapWidget::saveCurrentScrollFreq()
{
    TUVO_TRACE_ENTRY;
    return LogParam::setBandmapScrollFreq(objectName(), m_band.name, visibleCentreFreq());
}

double BandmapWidget::getSavedScrollFreq(const Band &band) const
{
    return LogParam::getBandmapScrollFreq(objectName(), band.name);
}

// && stops early: when the zoom is not stored, the scroll frequency is not tried.
bool BandmapWidget::saveState()
{
    TUVO_TRACE_ENTRY;
    return saveCurrentZoom() && saveCurrentScrollFreq();
}

// Only the mode group counts: a mode of the same group, or any change of raw mode, submode or
// width, draws nothing.
void BandmapWidget::updateMode(VFOID vfoid, const QString &rawMode, const QString &mode, const QString &subMode,
                               int width)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << vfoid << rawMode << mode << subMode << width;

    const QString group = BandPlan::modeToModeGroup(mode);
    if (group == m_currentModeGroup)
        return;
    m_currentModeGroup = group;
    update();
}

// Keeps the RX frequency in view at the new height, by the same rule as scrollToFreq.
void BandmapWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    scrollToFreq(m_rxFreq);
}

// ---------------------------------------------------------------- spots

void BandmapWidget::addSpot(const DxSpot &spot)
{
    qCDebug(lcParams) << "addSpot" << spot.callsign << spot.freq;
    if (skipOnNonVfo())
        return;

    removeDuplicates(spot);
    registry().spots.insert(spot.freq, spot);
    if (registry().spots.size() > maxStoredSpots)
        trimStore();

    if (spot.band == m_band.name) {
        // Equivalent to "less than m_minRebuildIntervalMs since the last rebuild".
        if (nowMs() - m_minRebuildIntervalMs < m_lastStationUpdate)
            increasePendingSpots();
        else
            updateStations();
    }
    for (BandmapWidget *other : std::as_const(registry().nonVfo)) {
        if (other->m_band.name == spot.band)
            other->increasePendingSpots();
    }
}

void BandmapWidget::removeDuplicates(const DxSpot &spot)
{
    QMap<double, DxSpot> &store = registry().spots;
    // From the first key at or above freq − 5 kHz through freq + 5 kHz: a K1ABC spot at 14.025
    // removes K1ABC from 14.020 to 14.030.
    auto it = store.lowerBound(spot.freq - DuplicateWindowMHz);
    while (it != store.end() && it.key() <= spot.freq + DuplicateWindowMHz) {
        // Callsigns are compared without regard to case.
        if (it->callsign.compare(spot.callsign, Qt::CaseInsensitive) == 0)
            it = store.erase(it);
        else
            ++it;
    }
}

// Removes exactly storeTrimSpots of the oldest spots, so the store must hold at least that many.
// nth_element finds the storeTrimSpots-th smallest time. Every older spot goes, and of spots with
// exactly that time only enough go, in frequency order, to make up the count. With a count of 3
// and times 5, 1, 5, 2, 5, the spots timed 1 and 2 go with the lowest-frequency spot timed 5.
void BandmapWidget::trimStore()
{
    QMap<double, DxSpot> &store = registry().spots;
    // The time below which the oldest storeTrimSpots spots lie; spots of that very time go
    // too, so at least that many leave.
    // A spot without a time counts as the oldest.
    const auto timeOf = [](const DxSpot &stored) {
        return stored.dateTime.isValid() ? stored.dateTime.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    };
    QList<qint64> times;
    times.reserve(store.size());
    for (const DxSpot &stored : std::as_const(store))
        times << timeOf(stored);
    const auto cut = times.begin() + (storeTrimSpots - 1);
    std::nth_element(times.begin(), cut, times.end());
    const qint64 newestDropped = *cut;
    // Of the spots of exactly that time only as many go as make up the number.
    qsizetype sameTimeDropped = storeTrimSpots - std::count_if(times.cbegin(), times.cend(), [newestDropped](qint64 time) {
                                    return time < newestDropped;
                                });
    for (auto it = store.begin(); it != store.end();) {
        const qint64 time = timeOf(*it);
        if (time < newestDropped || (time == newestDropped && sameTimeDropped-- > 0))
            it = store.erase(it);
        else
            ++it;
    }
    qCDebug(lcRuntime) << "Spot store trimmed to" << store.size();
}

// Empties the shared store and redraws this window; other windows drop their labels at their next
// rebuild.
void BandmapWidget::clearSpots()
{
    TUVO_TRACE_ENTRY;
    registry().spots.clear();
    updateStations();
    updateNearestSpot(false);
}

void BandmapWidget::increasePendingSpots()
{
    ++m_pendingSpots;
}

// Rebuilds when spots are pending, or when m_fullRefreshIntervalMs has passed since the last
// rebuild.
void BandmapWidget::updateStationTimer()
{
    if (m_pendingSpots > 0 || nowMs() - m_fullRefreshIntervalMs >= m_lastStationUpdate)
        updateStations();
}

// Only the VFO window ages spots. The spin box holds minutes, and 0 turns aging off; a spot goes
// once its time plus the limit is not after now.
void BandmapWidget::spotAging()
{
    if (skipOnNonVfo())
        return;
    const qint64 limitSecs = static_cast<qint64>(ui->clearSpotOlderSpin->value()) * 60;
    if (limitSecs <= 0)
        return;
    const QDateTime now = nowUtc();
    QMap<double, DxSpot> &store = registry().spots;
    for (auto it = store.begin(); it != store.end();) {
        if (it->dateTime.addSecs(limitSecs) <= now)
            it = store.erase(it);
        else
            ++it;
    }
}

void BandmapWidget::clearAllCallsignFromScene()
{
    // Newest first: the scene finds each item near the end of its list.
    for (auto it = m_spotTexts.crbegin(); it != m_spotTexts.crend(); ++it)
        delete *it;
    for (auto it = m_spotLines.crbegin(); it != m_spotLines.crend(); ++it)
        delete *it;
    m_spotTexts.clear();
    m_spotLines.clear();
}

// Replaces only the spot lines and labels, after aging the store. Labels go in frequency order,
// each at least 5 px below the bottom of the one before. A line runs from the spot's tick at x 17
// to the label's centre at x 40. Two spots at y 100 with 16 px labels are centred at 100 and 113.
// The scene and view then grow to hold labels past the scale end; the pending count is reset and
// the time stamped.
void BandmapWidget::updateStations()
{
    TUVO_TRACE_ENTRY;

    m_updateStationTimer->setInterval(m_minRebuildIntervalMs);
    clearAllCallsignFromScene();
    spotAging();

    // The same limits as update, so a band that is not drawn gets no labels.
    if (m_rxFreq <= MaxDrawnFreqMHz && m_band.start < FirstUndrawnBandStartMHz) {
        const QColor defaultColor = QApplication::palette().color(QPalette::Text);
        const QString timeFormat = m_locale->formatTimeShort();
        double step;
        int digits;
        determineStepDigits(step, digits);
        const QFont font = QApplication::font();
        const QFontMetricsF metrics(font);
        const QPen linePen(ScaleColor);
        const QCursor hand(Qt::PointingHandCursor);

        const QMap<double, DxSpot> &store = registry().spots;
        double lastBottom = 0.0;
        for (auto it = store.lowerBound(m_band.start); it != store.end() && it.key() <= m_band.end; ++it) {
            const DxSpot &spot = it.value();
            const double y = (spot.freq - m_band.start) / step * m_pixelsPerStep;
            const double centre = std::max(y, lastBottom + 5);

            QGraphicsLineItem *line = m_scene->addLine(17, y, 40, centre, linePen);
            m_spotLines.append(line);

            const QString text = spot.callsign + QStringLiteral(" @ ") + m_locale->toString(spot.dateTime, timeFormat);
            // The colour follows the spot's status and whether its dupe count is non-zero.
            const QColor color = Data::statusToColor(spot.status, spot.dupeCount != 0, defaultColor);
            auto *label = new SpotLabelItem(text, font, metrics, color);
            const double halfHeight = label->boundingRect().height() / 2;
            label->setPos(40, centre - halfHeight);
            label->setCursor(hand);
            label->setFlags(label->flags() | QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsFocusable);
            // These properties are what GraphicsScene::mousePressEvent reads back on a click.
            label->setProperty("freq", spot.freq);
            label->setProperty("bandmode", static_cast<int>(spot.bandPlanMode));
            label->setProperty("plainText", text);
            label->setProperty("color", color);

            QString unit;
            unsigned char freqDigits = 0;
            const double value = Data::MHz2UserFriendlyFreq(spot.freq, unit, freqDigits);
            // The tooltip is rich text, so each field from a spot is HTML-escaped.
            label->setToolTip(QStringLiteral("<b>%1</b> de %2<br/>%3 %4; %5<br/>%6")
                                  .arg(spot.callsign.toHtmlEscaped(), spot.spotter.toHtmlEscaped(),
                                       QString::number(value, 'f', freqDigits), unit.toHtmlEscaped(),
                                       spot.modeGroupString.toHtmlEscaped(), spot.comment.toHtmlEscaped()));
            m_scene->addItem(label);
            m_spotTexts.append(label);
            lastBottom = centre + halfHeight;
        }

        // The scale height already holds the margin below the last tick; labels that run
        // past the scale get the same margin below the last one.
        const double bottom = std::max(m_scaleHeight - 30, lastBottom);
        QRectF rect = m_scene->sceneRect();
        rect.setBottom(bottom + 10);
        m_scene->setSceneRect(rect);
        ui->graphicsView->setFixedSize(270, static_cast<int>(bottom + 30));
    }

    m_pendingSpots = 0;
    m_lastStationUpdate = nowMs();
    // Only the VFO window emits spotsUpdated.
    if (!m_isNonVfo)
        emit spotsUpdated();
}

// An exact key wins. Otherwise the closest spot within ±1 kHz is chosen, keys ascending, so a tie
// keeps the lower frequency. No spot in the window gives an empty DxSpot.
DxSpot BandmapWidget::nearestSpot(const double freq) const
{
    const QMap<double, DxSpot> &store = registry().spots;
    const auto exact = store.constFind(freq);
    if (exact != store.cend())
        return exact.value();

    auto best = store.cend();
    double bestDistance = 0.0;
    for (auto it = store.lowerBound(freq - NearestWindowMHz); it != store.cend() && it.key() <= freq + NearestWindowMHz;
         ++it) {
        const double distance = std::abs(it.key() - freq);
        // Distances within a millihertz are a tie, which the lower frequency wins.
        if (best == store.cend() || distance < bestDistance - 1e-9) {
            best = it;
            bestDistance = distance;
        }
    }
    return best == store.cend() ? DxSpot() : best.value();
}

// Emits only when the nearest callsign differs from the last one emitted, unless forced; leaving
// all spots emits the empty spot once.
void BandmapWidget::updateNearestSpot(bool force)
{
    TUVO_TRACE_ENTRY;
    if (skipOnNonVfo())
        return;
    const DxSpot spot = nearestSpot(m_rxFreq);
    if (!force && spot.callsign == m_lastNearestSpot.callsign)
        return;
    m_lastNearestSpot = spot;
    emit nearestSpotFound(spot);
}

// ---------------------------------------------------------------- log upkeep

void BandmapWidget::updateSpotsStatusWhenQSOAdded(const QSqlRecord &record)
{
    const QString callsign = record.value(QStringLiteral("callsign")).toString();
    qCDebug(lcParams) << "updateSpotsStatusWhenQSOAdded" << callsign;
    if (skipOnNonVfo())
        return;

    const int dxcc = record.value(QStringLiteral("dxcc")).toInt();
    const QString band = record.value(QStringLiteral("band")).toString();
    const QString modeGroup = BandPlan::modeToDXCCModeGroup(record.value(QStringLiteral("mode")).toString());

    for (DxSpot &spot : registry().spots) {
        // Each spot is judged in its own mode group: a phone spot of an entity just worked in
        // CW on the band is still a new mode. A spot without a group takes the contact's.
        QString spotGroup = spot.modeGroupString == BandPlan::MODE_GROUP_STRING_FTX
                                ? BandPlan::MODE_GROUP_STRING_DIGITAL
                                : spot.modeGroupString;
        if (spotGroup.isEmpty())
            spotGroup = modeGroup;
        spot.status = Data::dxccNewStatusWhenQSOAdded(spot.status, spot.dxcc.dxcc, spot.band, spotGroup, dxcc, band,
                                                      modeGroup);
        if (spot.callsign == callsign)
            spot.dupeCount = Data::dupeNewCountWhenQSOAdded(spot.dupeCount, spot.band, spot.modeGroupString, band,
                                                            modeGroup);
    }
    updateStations();
    if (callsign == m_lastNearestSpot.callsign)
        updateNearestSpot(true);
}

// An updated contact changes no spot.
void BandmapWidget::updateSpotsStatusWhenQSOUpdated(const QSqlRecord &record)
{
    Q_UNUSED(record)
    TUVO_TRACE_ENTRY;
}

// Only the dupe counts of spots with exactly the deleted callsign change, and no redraw follows
// here; spots with a zero count are skipped.
void BandmapWidget::updateSpotsDupeWhenQSODeleted(const QSqlRecord &record)
{
    const QString callsign = record.value(QStringLiteral("callsign")).toString();
    qCDebug(lcParams) << "updateSpotsDupeWhenQSODeleted" << callsign;
    if (skipOnNonVfo())
        return;

    const QString band = record.value(QStringLiteral("band")).toString();
    const QString modeGroup = BandPlan::modeToDXCCModeGroup(record.value(QStringLiteral("mode")).toString());
    for (DxSpot &spot : registry().spots) {
        if (spot.dupeCount != 0 && spot.callsign == callsign)
            spot.dupeCount = Data::dupeNewCountWhenQSODelected(spot.dupeCount, spot.band, spot.modeGroupString,
                                                               band, modeGroup);
    }
}

// A null set re-rates every spot; otherwise only spots whose entity is in the set. The status
// comes from Data::dxccStatus for the spot's entity, band and mode group.
void BandmapWidget::recomputeStatus(const QSet<uint> *entities)
{
    Data *data = Data::instance();
    for (DxSpot &spot : registry().spots) {
        if (entities && !entities->contains(static_cast<uint>(spot.dxcc.dxcc)))
            continue;
        spot.status = data->dxccStatus(spot.dxcc.dxcc, spot.band, spot.modeGroupString);
    }
}

// An empty set changes nothing and draws nothing.
void BandmapWidget::updateSpotsDxccStatusWhenQSODeleted(const QSet<uint> &entities)
{
    qCDebug(lcParams) << "updateSpotsDxccStatusWhenQSODeleted" << entities;
    if (skipOnNonVfo() || entities.isEmpty())
        return;
    recomputeStatus(&entities);
    updateStations();
    updateNearestSpot(true);
}

void BandmapWidget::recalculateDxccStatus()
{
    qCDebug(lcParams) << "recalculateDxccStatus";
    if (skipOnNonVfo())
        return;
    recomputeStatus(nullptr);
    updateStations();
    updateNearestSpot(true);
}

// Sets every stored spot's dupe count to zero and redraws.
void BandmapWidget::resetDupe()
{
    qCDebug(lcParams) << "resetDupe";
    if (skipOnNonVfo())
        return;
    for (DxSpot &spot : registry().spots)
        spot.dupeCount = 0;
    updateStations();
}

// Counts each spot's dupes anew from its callsign, band and mode group.
void BandmapWidget::recalculateDupe()
{
    qCDebug(lcParams) << "recalculateDupe";
    if (skipOnNonVfo())
        return;
    for (DxSpot &spot : registry().spots)
        spot.dupeCount = Data::countDupe(spot.callsign, spot.band, spot.modeGroupString);
    updateStations();
}

// ---------------------------------------------------------------- rig, marks and markers

void BandmapWidget::updateTunedFrequency(VFOID vfoid, double vfoFreq, double ritFreq, double xitFreq)
{
    qCDebug(lcParams) << vfoid << vfoFreq << ritFreq << xitFreq;
    if (vfoid == VFO2)
        return;

    // Recorded even when the frequency lies outside the band, so new windows start there.
    registry().lastVfoFreq = vfoFreq;
    m_rigInBand = m_band.start <= ritFreq && ritFreq <= m_band.end;

    const auto keepBand = [this] {
        if (m_rxFreq == 0.0)
            m_rxFreq = getSavedScrollFreq(m_band);
        if (m_txFreq == 0.0)
            m_txFreq = getSavedScrollFreq(m_band);
    };

    if (m_rigInBand) {
        m_rxFreq = ritFreq;
        m_txFreq = xitFreq;
        drawMarkers(ritFreq);
    } else if (m_isNonVfo) {
        keepBand();
    } else {
        const Band newBand = BandPlan::freq2Band(ritFreq);
        if (!newBand.name.isEmpty() && !isAlreadyOpened(newBand)) {
            m_rxFreq = ritFreq;
            m_txFreq = xitFreq;
            m_rigInBand = true;
            // Stores the old band's zoom and position before switching; update then draws the new
            // band.
            setBand(newBand, true);
            update();
        } else {
            keepBand();
        }
    }
    if (!m_isNonVfo)
        updateNearestSpot(false);

    if (!m_rigInBand) {
        clearFreqMark(&m_rxMark);
        clearFreqMark(&m_txMark);
    }
}

void BandmapWidget::drawMarkers(double freq)
{
    double step;
    int digits;
    determineStepDigits(step, digits);
    drawTXRXMarks(step);
    scrollToFreq(freq);
}

// RX is green. TX is red only when it lies in the band and differs from RX; otherwise any old TX
// mark goes.
void BandmapWidget::drawTXRXMarks(double step)
{
    if (!m_rigInBand || m_rxFreq > MaxDrawnFreqMHz || m_band.start >= FirstUndrawnBandStartMHz)
        return;
    drawFreqMark(m_rxFreq, step, QColor(30, 180, 30), &m_rxMark);
    if (m_txFreq >= m_band.start && m_txFreq <= m_band.end && m_txFreq != m_rxFreq)
        drawFreqMark(m_txFreq, step, QColor(255, 0, 0), &m_txMark);
    else
        clearFreqMark(&m_txMark);
}

// The previous mark is deleted first, so each pointer owns at most one triangle. The triangle's
// tip is at x −1 on the frequency's y and points at the scale.
void BandmapWidget::drawFreqMark(double freq, double step, const QColor &color, QGraphicsPolygonItem **mark)
{
    Q_UNUSED(step)
    clearFreqMark(mark);
    if (freq < m_band.start || freq > m_band.end)
        return;
    const int y = static_cast<int>(Freq2ScenePos(freq).y());
    const QPolygonF triangle({QPointF(-1, y), QPointF(-7, y - 7), QPointF(-7, y + 7)});
    *mark = m_scene->addPolygon(triangle, Qt::NoPen, QBrush(color));
}

// Deleting an item removes it from the scene; a null mark is fine.
void BandmapWidget::clearFreqMark(QGraphicsPolygonItem **mark)
{
    delete *mark;
    *mark = nullptr;
}

// Draws one SOS marker for the emergency entry that inBand returns for this band. An LSB or USB
// entry tunes mode SSB with that sideband as submode, any other entry tunes its own mode.
void BandmapWidget::drawEmergencyMarkers(double step)
{
    if (!m_showEmergency)
        return;
    const EmergencyFreqEntry *entry = EmergencyFrequency::inBand(m_band.start, m_band.end);
    if (!entry)
        return;
    const bool sideband = entry->mode == QLatin1String("LSB") || entry->mode == QLatin1String("USB");
    const FrequencyMarkerStyle style{tr("SOS"), QColor(220, 40, 40), QColor(185, 28, 28), QColor(220, 30, 30),
                                     EmergencyFrequency::TOLERANCE_MHZ};
    drawLabeledFrequencyMarker(entry->freq, step, style, sideband ? QStringLiteral("SSB") : entry->mode,
                               sideband ? entry->mode : QString());
}

// Draws a CW marker for each beacon frequency in the band, with a glow 1 kHz each side.
void BandmapWidget::drawIBPMarkers(double step)
{
    if (!m_showIBP)
        return;
    const FrequencyMarkerStyle style{tr("IBP"), QColor(80, 170, 255), QColor(30, 136, 229), QColor(80, 170, 255),
                                     0.001};
    for (const IBPBeacon::Band &beacon : IBPBeacon::bands()) {
        if (beacon.freq >= m_band.start && beacon.freq <= m_band.end)
            drawLabeledFrequencyMarker(beacon.freq, step, style, QStringLiteral("CW"), QString());
    }
}

// Draws a glow band, a 2 px line across the scale and a rounded label box at x 157. The glow's
// half height is the marker's half width in pixels, at most 15: at a 0.001 MHz step the IBP's 1
// kHz half width is one step. Box and text both carry the tune data, so a click on either tunes.
void BandmapWidget::drawLabeledFrequencyMarker(double freq, double step, const FrequencyMarkerStyle &style,
                                               const QString &mode, const QString &submode)
{
    if (freq < m_band.start || freq > m_band.end)
        return;
    const double y = (freq - m_band.start) / step * m_pixelsPerStep;
    const double glow = std::min(style.halfWidth / step * m_pixelsPerStep, 15.0);

    QLinearGradient gradient(0, y - glow, 0, y + glow);
    const auto glowAt = [&style](int alpha) {
        QColor color = style.glowColor;
        color.setAlpha(alpha);
        return color;
    };
    gradient.setColorAt(0.0, glowAt(0));
    gradient.setColorAt(0.35, glowAt(70));
    gradient.setColorAt(0.5, glowAt(115));
    gradient.setColorAt(0.65, glowAt(70));
    gradient.setColorAt(1.0, glowAt(0));
    m_scene->addRect(0, y - glow, 157, 2 * glow, Qt::NoPen, QBrush(gradient));

    m_scene->addLine(0, y, 157, y, QPen(QBrush(style.lineColor), 2, Qt::SolidLine));

    QFont font = QApplication::font();
    font.setPointSize(7);
    font.setWeight(QFont::Bold);
    auto *text = new QGraphicsSimpleTextItem(style.label);
    text->setFont(font);
    const QPalette palette = QApplication::palette();
    // Text colour chosen to contrast with the label box.
    text->setBrush(Data::textColorForBackground(style.labelBackground, palette.color(QPalette::Text),
                                                palette.color(QPalette::Base)));
    const QRectF textRect = text->boundingRect();

    QPainterPath boxPath;
    boxPath.addRoundedRect(QRectF(157, y - 7, textRect.width() + 10, 14), 4, 4);
    QGraphicsPathItem *box = m_scene->addPath(boxPath, Qt::NoPen, QBrush(style.labelBackground));
    box->setZValue(1);
    m_scene->addItem(text);
    text->setPos(157 + 5, y - 7 + (14 - textRect.height()) / 2);
    text->setZValue(2);

    setMarkerTuneData(box, freq, mode, submode);
    setMarkerTuneData(text, freq, mode, submode);
}

// Marks the item as a tuning target through the three data keys that mousePressEvent reads; a null
// item is ignored.
void BandmapWidget::setMarkerTuneData(QGraphicsItem *item, double freq, const QString &mode,
                                      const QString &submode) const
{
    if (!item)
        return;
    item->setCursor(Qt::PointingHandCursor);
    item->setData(MarkerFreqKey, freq);
    item->setData(MarkerModeKey, mode);
    item->setData(MarkerSubmodeKey, submode);
}

// Draws the current guide's ranges as a strip left of the scale labels, behind everything, at
// alpha 100. Ranges are clipped to the band and at least 1 px high. A range that only touches a
// band edge is skipped, and only ranges with a label get a tooltip.
void BandmapWidget::drawGuideOverlay(double step, const QString &widthText)
{
    if (!BandmapGuide::isEnabled())
        return;
    const BandmapGuide::Profile profile = BandmapGuide::currentProfile();
    if (profile.ranges.isEmpty())
        return;
    const double textWidth = QFontMetricsF(QApplication::font()).horizontalAdvance(widthText);
    for (const BandmapGuide::Range &range : profile.ranges) {
        if (range.to <= m_band.start || range.from >= m_band.end)
            continue;
        const double lo = std::max(m_band.start, range.from);
        const double hi = std::min(range.to, m_band.end);
        const double y = (lo - m_band.start) / step * m_pixelsPerStep;
        const double h = std::max((hi - m_band.start) / step * m_pixelsPerStep - y, 1.0);
        QColor color = range.color;
        color.setAlpha(100);
        auto *rect = m_scene->addRect(-12 - (textWidth + 8), y, textWidth + 8, h, Qt::NoPen, QBrush(color));
        rect->setZValue(-20);
        if (!range.label.isEmpty()) {
            // Guide labels come from imported files: shown as text, never as markup.
            rect->setToolTip(QStringLiteral("%1<br/>%2 - %3 MHz")
                                 .arg(range.label.toHtmlEscaped(), QString::number(range.from, 'f', 6),
                                      QString::number(range.to, 'f', 6)));
        }
    }
}

// ---------------------------------------------------------------- clicks

void BandmapWidget::spotClicked(const QString &callsign, double freq, BandPlan::BandPlanMode mode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign << freq << mode;
    qCDebug(lcRuntime) << "Last Tuned DX" << m_lastTunedDxCallsign << m_lastTunedDxFreq;

    const qint64 now = nowMs();
    const bool repeat = now - m_lastTunedAtMs < RepeatGuardMs;
    if (repeat && callsign == m_lastTunedDxCallsign && freq == m_lastTunedDxFreq)
        return;

    const QMap<double, DxSpot> &store = registry().spots;
    const auto it = store.constFind(freq);
    emit tuneDx(it == store.cend() ? DxSpot() : it.value());
    m_lastTunedDxCallsign = callsign;
    m_lastTunedDxFreq = freq;
    m_lastTunedAtMs = now;
}

void BandmapWidget::markerClicked(double freq, const QString &mode, const QString &submode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << freq << mode << submode;
    // Whole hertz: 3.76 MHz times a million is not exactly 3760000 in binary.
    Rig::instance()->setFrequency(static_cast<double>(std::llround(freq * 1e6)));
    Rig::instance()->setMode(mode, submode, false);
}

// ---------------------------------------------------------------- windows, menu, settings

bool BandmapWidget::isAlreadyOpened(const Band &band) const
{
    for (const BandmapWidget *other : std::as_const(registry().nonVfo)) {
        if (other->isVisible() && other->m_band == band)
            return true;
    }
    return false;
}

// Fully rebuilds the VFO window and every extra window.
void BandmapWidget::refreshAllBandmaps()
{
    TUVO_TRACE_ENTRY;
    if (registry().vfo)
        registry().vfo->update();
    const QList<BandmapWidget *> extra = registry().nonVfo;
    for (BandmapWidget *bandmap : extra)
        bandmap->update();
}

void BandmapWidget::clickNewBandmapWindow()
{
    TUVO_TRACE_ENTRY;
    // The id is the time in milliseconds, so two windows asked for within one millisecond would
    // get the same id.
    const QString id = QStringLiteral("bandmap%1").arg(QDateTime::currentMSecsSinceEpoch());
    // The new window starts at this one's zoom.
    ViewStateStore::store(QStringLiteral("band map zoom"), [this] { return saveCurrentZoom(); });
    emit requestNewNonVfoBandmapWindow(id, m_band.name);
}

// Removes every spot in this band's range from the shared store, so every window loses them. The
// VFO window redraws here; nearest-spot updating does nothing on extra windows.
void BandmapWidget::clearWidgetBand()
{
    TUVO_TRACE_ENTRY;
    QMap<double, DxSpot> &store = registry().spots;
    auto it = store.lowerBound(m_band.start);
    while (it != store.end() && it.key() <= m_band.end)
        it = store.erase(it);
    if (registry().vfo)
        registry().vfo->updateStations();
    // The extra windows not reached through the VFO window's signal see the change too.
    if (m_isNonVfo)
        updateStations();
    updateNearestSpot(false);
}

// Opens only over empty background, never over an item. Choosing a band stores the current zoom
// and position, switches and redraws. In the guide submenu, "Off" is checked while guides are
// disabled; without a current id the first guide counts as current.
void BandmapWidget::showContextMenu(const QPoint &pos)
{
    TUVO_TRACE_ENTRY;
    if (ui->graphicsView->itemAt(pos))
        return;

    QMenu menu(this);
    QMenu *bandMenu = menu.addMenu(tr("Show Band"));
    const QList<Band> bands = BandPlan::bandsList(false, true);
    for (const Band &band : bands) {
        QAction *action = bandMenu->addAction(band.name);
        if (band == m_band) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        connect(action, &QAction::triggered, this, [this, band] {
            setBand(band, true);
            update();
        });
    }

    QAction *centerAction = menu.addAction(tr("Center RX"));
    centerAction->setCheckable(true);
    centerAction->setChecked(m_centerRX);
    connect(centerAction, &QAction::triggered, this, &BandmapWidget::centerRXActionChecked);

    QAction *emergencyAction = menu.addAction(tr("Show Emergency Frequencies"));
    emergencyAction->setCheckable(true);
    emergencyAction->setChecked(m_showEmergency);
    connect(emergencyAction, &QAction::triggered, this, &BandmapWidget::emergencyMarkersActionChecked);

    QAction *ibpAction = menu.addAction(tr("Show IBP Frequencies"));
    ibpAction->setCheckable(true);
    ibpAction->setChecked(m_showIBP);
    connect(ibpAction, &QAction::triggered, this, &BandmapWidget::ibpMarkersActionChecked);

    menu.addSeparator();

    QMenu *guideMenu = menu.addMenu(tr("Show Guide"));
    const bool guidesEnabled = BandmapGuide::isEnabled();
    QAction *offAction = guideMenu->addAction(tr("Off"));
    offAction->setCheckable(true);
    offAction->setChecked(!guidesEnabled);
    connect(offAction, &QAction::triggered, this, [this] { chooseGuide(false, QString()); });
    const QList<BandmapGuide::Profile> guides = BandmapGuide::profiles();
    if (guides.isEmpty()) {
        QAction *none = guideMenu->addAction(tr("No Guide"));
        none->setEnabled(false);
    } else {
        guideMenu->addSeparator();
        QString currentId = BandmapGuide::currentProfileId();
        if (currentId.isEmpty())
            currentId = guides.constFirst().id;
        for (const BandmapGuide::Profile &guide : guides) {
            QAction *action = guideMenu->addAction(guide.title);
            action->setCheckable(true);
            action->setChecked(guidesEnabled && guide.id == currentId);
            const QString id = guide.id;
            connect(action, &QAction::triggered, this, [this, id] { chooseGuide(true, id); });
        }
    }

    QAction *editAction = menu.addAction(tr("Edit Guide..."));
    connect(editAction, &QAction::triggered, this, &BandmapWidget::editGuide);

    menu.exec(ui->graphicsView->mapToGlobal(pos));
}

void BandmapWidget::chooseGuide(bool enabled, const QString &profileId)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << enabled << profileId;

    // The menu is gone: the band maps draw what is stored either way.
    LogWriteTransaction::Outcome outcome;
    if (!BandmapGuide::setGuide(enabled, profileId, &outcome)) {
        StoreRefusal::tell(this, tr("the bandmap guide"), outcome);
        return;
    }
    refreshAllBandmaps();
}

// Runs the write as one LogWriteTransaction, tells the operator when it was refused, and returns
// whether it was stored.
bool BandmapWidget::storeMenuChoice(const QString &what, const std::function<bool()> &write)
{
    const LogWriteTransaction::Outcome outcome = LogWriteTransaction::store(write);
    if (!outcome.stored)
        StoreRefusal::tell(this, what, outcome);
    return outcome.stored;
}

// The window changes only after the choice is stored. A waiting focus frequency is dropped so it
// cannot pull the view away, and turning centring on scrolls to RX at once.
void BandmapWidget::centerRXActionChecked(bool on)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << on;
    if (!storeMenuChoice(tr("Center RX"), [this, on] { return LogParam::setBandmapCenterRX(objectName(), on); }))
        return;
    m_centerRX = on;
    m_focusZoomFreq = 0.0;
    if (on)
        scrollToFreq(m_rxFreq);
}

void BandmapWidget::emergencyMarkersActionChecked(bool on)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << on;
    if (!storeMenuChoice(tr("Show Emergency Frequencies"),
                         [this, on] { return LogParam::setBandmapShowEmergency(objectName(), on); }))
        return;
    m_showEmergency = on;
    update();
}

void BandmapWidget::ibpMarkersActionChecked(bool on)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << on;
    if (!storeMenuChoice(tr("Show IBP Frequencies"),
                         [this, on] { return LogParam::setBandmapShowIBP(objectName(), on); }))
        return;
    m_showIBP = on;
    update();
}

// Opens the guide editor modally; after OK every band map redraws with the stored guides.
void BandmapWidget::editGuide()
{
    TUVO_TRACE_ENTRY;
    BandmapGuideDialog dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        refreshAllBandmaps();
}

// When the new limit is not stored, the spin box goes back to the stored value with its signals
// blocked, so this slot does not run again.
void BandmapWidget::spotAgingChanged(int value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << value;
    if (storeMenuChoice(tr("the spot age limit"),
                        [this, value] { return LogParam::setBandmapSpotAging(objectName(), value); }))
        return;
    const QSignalBlocker blocker(ui->clearSpotOlderSpin);
    ui->clearSpotOlderSpin->setValue(LogParam::getBandmapSpotAging(objectName()));
}

// Ctrl+wheel on the view or its viewport moves zoom by one slider step in the wheel's direction,
// and is consumed even at the slider's ends. The frequency under the cursor keeps its distance
// from the view top: a cursor at scene y 800 with the bar at 600 keeps that frequency 200 px down.
// Other wheel events pass on.
bool BandmapWidget::eventFilter(QObject *object, QEvent *event)
{
    if ((object == ui->graphicsView || object == ui->graphicsView->viewport()) && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() == Qt::ControlModifier) {
            QScrollBar *bar = ui->scrollArea->verticalScrollBar();
            const QPoint viewPos = ui->graphicsView->mapFromGlobal(wheel->globalPosition().toPoint());
            const QPointF scenePos = ui->graphicsView->mapToScene(viewPos);
            const int offset = static_cast<int>(scenePos.y()) - bar->value();
            const double freq = ScenePos2Freq(scenePos);
            const int before = ui->zoomSlider->value();
            const int after =
                std::clamp(before + (wheel->angleDelta().y() > 0 ? 1 : -1) * ui->zoomSlider->singleStep(),
                           ui->zoomSlider->minimum(), ui->zoomSlider->maximum());
            if (after != before) {
                // The frequency under the cursor stays under it; with centre RX the RX
                // frequency stays centred, as the slider keeps it.
                ui->zoomSlider->blockSignals(true);
                ui->zoomSlider->setValue(after);
                ui->zoomSlider->blockSignals(false);
                if (m_centerRX) {
                    setZoom(after);
                } else {
                    // No clamp is needed: the value already lies within the slider's range.
                    m_zoom = static_cast<BandmapZoom>(after);
                    m_focusZoomFreq = freq;
                    m_focusOffset = offset;
                    // The redraw changes the scroll range, which brings the focus back.
                    update();
                }
            }
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(object, event);
}

#include "moc_bandmapwidget.cpp"
