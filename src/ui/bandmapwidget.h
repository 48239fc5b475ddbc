#ifndef UI_BANDMAPWIDGET_H_INCLUDED
#define UI_BANDMAPWIDGET_H_INCLUDED

#include <functional>

#include <QColor>
#include <QDateTime>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QSqlRecord>
#include <QWidget>

class QPropertyAnimation;

#include "data/bandplan.h"
#include "data/dxspot.h"
#include "rig/rig.h"
#include "ui/shutdownawarewidget.h"

namespace Ui {
class BandmapWidget;
}

class QGraphicsItem;
class QGraphicsPolygonItem;
class QGraphicsLineItem;
class QTimer;
class LogLocale;

// The scene of one band map. A left press on a marker asks to tune the rig there; on a spot
// label it names the spot. Double clicks do nothing, so the view never starts editing.
class GraphicsScene : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit GraphicsScene(QObject *parent = nullptr);

signals:
    void spotClicked(const QString &callsign, double freq, BandPlan::BandPlanMode mode);
    void markerClicked(double freq, const QString &mode, const QString &submode);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
};

// The band map: one band as a vertical scale (lowest frequency on top) with the spots beside
// it, coloured by their log status, the rig's RX and TX marks, the emergency and beacon
// markers and the current guide behind the scale.
//
// The window made with an empty id ("bandmapWidget") follows the rig from band to band and
// owns the process-wide spot store: only it adds, ages and updates spots. Windows made with an
// id keep the band they were opened on and only show the store. GUI thread only.
class BandmapWidget : public QWidget, public ShutdownAwareWidget
{
    Q_OBJECT
public:
    // Higher levels show fewer MHz per pixel; stored per band as the integer level.
    enum BandmapZoom
    {
        ZOOM_10KHZ = 0,
        ZOOM_5KHZ = 1,
        ZOOM_2K5HZ = 2,
        ZOOM_1KHZ = 3,
        ZOOM_500HZ = 4,
        ZOOM_250HZ = 5,
        ZOOM_100HZ = 6
    };
    Q_ENUM(BandmapZoom)

    // The look of a labelled frequency marker; halfWidth in MHz.
    struct FrequencyMarkerStyle
    {
        QString label;
        QColor lineColor;
        QColor labelBackground;
        QColor glowColor;
        double halfWidth;
    };

    // Item data keys of the markers' label box and text: where a click tunes the rig.
    static constexpr int MarkerFreqKey = 257;
    static constexpr int MarkerModeKey = 258;
    static constexpr int MarkerSubmodeKey = 259;

    // The spot store holds at most maxStoredSpots spots: a skimmer feed with aging off must not
    // grow it without end. Beyond it the oldest spots go, storeTrimSpots at a time.
    static constexpr int maxStoredSpots = 20000;
    static constexpr int storeTrimSpots = 1000;

    explicit BandmapWidget(QWidget *parent = nullptr);
    BandmapWidget(const QString &widgetID, const Band &band, QWidget *parent = nullptr);
    ~BandmapWidget() override;

    // Every extra band map that still exists, oldest first.
    static QList<BandmapWidget *> nonVfoBandmaps();
    // The window that follows the rig, or nullptr.
    static BandmapWidget *vfoBandmap();
    // Redraws every band map: the VFO window first, then the extra ones in creation order.
    static void refreshAllBandmaps();
    // The spot store shared by all windows, ascending by frequency.
    static const QMap<double, DxSpot> &spots();
    // The clock read as "now" by the rebuild pacing, the aging and the repeat guard of clicks;
    // an empty function restores the system clock. For tests and the benchmark.
    static void setClock(std::function<QDateTime()> clock);

    Band getBand() const { return m_band; }
    bool isNonVfo() const { return m_isNonVfo; }
    bool isAlreadyOpened(const Band &band) const;
    bool finalizeBeforeAppExit() override;

    // Geometry (see the scale drawing): frequencies in MHz, 10 pixels per step.
    void determineStepDigits(double &step, int &digits) const;
    QPointF Freq2ScenePos(const double freq) const;
    double ScenePos2Freq(const QPointF &point) const;
    double visibleCentreFreq() const;
    void scrollToFreq(double freq);
    void setBand(const Band &band, bool saveCurrent);
    void setBandmapAnimation(bool animated);
    // The view's zoom and position for the band shown; false when not stored.
    [[nodiscard]] bool saveCurrentZoom();
    BandmapZoom getSavedZoom(const Band &band) const;
    [[nodiscard]] bool saveCurrentScrollFreq();
    double getSavedScrollFreq(const Band &band) const;
    [[nodiscard]] bool saveState();
    BandmapZoom zoom() const { return m_zoom; }
    double rxFreq() const { return m_rxFreq; }
    double txFreq() const { return m_txFreq; }
    bool isRigInBand() const { return m_rigInBand; }
    bool centerRX() const { return m_centerRX; }

    DxSpot nearestSpot(const double freq) const;
    void updateNearestSpot(bool force);
    unsigned int pendingSpots() const { return m_pendingSpots; }
    qint64 lastStationUpdate() const { return m_lastStationUpdate; }
    GraphicsScene *scene() const { return m_scene; }
    // The label items of the spots now drawn, in ascending frequency.
    QList<QGraphicsObject *> spotTexts() const { return m_spotTexts; }
    QList<QGraphicsLineItem *> spotLines() const { return m_spotLines; }

public slots:
    void update();
    void setZoom(int zoom);
    void focusZoomFreq(int min, int max);
    void updateMode(VFOID vfoid, const QString &rawMode, const QString &mode, const QString &subMode, int width);

    void addSpot(const DxSpot &spot);
    void clearSpots();
    void updateStations();
    void updateStationTimer();
    void increasePendingSpots();
    void updateTunedFrequency(VFOID vfoid, double vfoFreq, double ritFreq, double xitFreq);
    void updateSpotsStatusWhenQSOAdded(const QSqlRecord &record);
    void updateSpotsStatusWhenQSOUpdated(const QSqlRecord &record);
    void updateSpotsDupeWhenQSODeleted(const QSqlRecord &record);
    void updateSpotsDxccStatusWhenQSODeleted(const QSet<uint> &entities);
    void recalculateDxccStatus();
    void resetDupe();
    void recalculateDupe();
    void spotClicked(const QString &callsign, double freq, BandPlan::BandPlanMode mode);
    void markerClicked(double freq, const QString &mode, const QString &submode);

    void clickNewBandmapWindow();
    void clearWidgetBand();
    void showContextMenu(const QPoint &pos);
    void centerRXActionChecked(bool on);
    void emergencyMarkersActionChecked(bool on);
    void ibpMarkersActionChecked(bool on);
    void editGuide();
    void spotAgingChanged(int value);

signals:
    void tuneDx(DxSpot spot);
    void nearestSpotFound(DxSpot spot);
    void spotsUpdated();
    void requestNewNonVfoBandmapWindow(QString widgetID, QString bandName);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Stores the guide chosen in the menu; a box says why when it was not stored.
    void chooseGuide(bool enabled, const QString &profileId);
    // Stores one choice of the panel's menu or spin box in a write that does not wait for
    // another writer; a box names what when it was not stored, and false is returned.
    bool storeMenuChoice(const QString &what, const std::function<bool()> &write);

    void stopScrollAnimation();
    static qint64 nowMs();
    static QDateTime nowUtc();

    void removeDuplicates(const DxSpot &spot);
    // Drops the oldest spots of a full store.
    static void trimStore();
    void spotAging();
    void clearAllCallsignFromScene();
    // Recomputes the status of every spot (or of those whose entity is in entities).
    void recomputeStatus(const QSet<uint> *entities);
    void drawMarkers(double freq);
    void drawTXRXMarks(double step);
    void drawFreqMark(double freq, double step, const QColor &color, QGraphicsPolygonItem **mark);
    void clearFreqMark(QGraphicsPolygonItem **mark);
    void drawEmergencyMarkers(double step);
    void drawIBPMarkers(double step);
    void drawLabeledFrequencyMarker(double freq, double step, const FrequencyMarkerStyle &style,
                                    const QString &mode, const QString &submode);
    void setMarkerTuneData(QGraphicsItem *item, double freq, const QString &mode, const QString &submode) const;
    void drawGuideOverlay(double step, const QString &widthText);
    // Whether a band record is empty: no name, no designator, no edges.
    static bool isEmptyBand(const Band &band);
    // "NonVFO widget - skipping" and true on an extra window.
    bool skipOnNonVfo() const;

    Ui::BandmapWidget *ui;
    GraphicsScene *m_scene = nullptr;
    QTimer *m_updateStationTimer = nullptr;
    LogLocale *m_locale = nullptr;
    bool m_isNonVfo = false;

    Band m_band;
    BandmapZoom m_zoom = ZOOM_10KHZ;
    int m_pixelsPerStep = 10;
    double m_rxFreq = 0.0;
    double m_txFreq = 0.0;
    bool m_centerRX = true;
    double m_focusZoomFreq = 0.0;
    int m_focusOffset = 0;
    bool m_animated = true;
    // The scroll still running, if any: a newer scroll position must replace it, or its
    // remaining ticks would pull the view back to where it was heading.
    QPointer<QPropertyAnimation> m_scrollAnimation;
    double m_scaleHeight = 0.0;
    QString m_currentModeGroup;

    bool m_rigInBand = false;
    QGraphicsPolygonItem *m_rxMark = nullptr;
    QGraphicsPolygonItem *m_txMark = nullptr;
    QList<QGraphicsLineItem *> m_spotLines;
    QList<QGraphicsObject *> m_spotTexts;
    unsigned int m_pendingSpots = 0;
    qint64 m_lastStationUpdate = 0;
    int m_minRebuildIntervalMs = 1000;
    int m_fullRefreshIntervalMs = 20000;
    QString m_lastTunedDxCallsign;
    double m_lastTunedDxFreq = 0.0;
    qint64 m_lastTunedAtMs = 0;
    DxSpot m_lastNearestSpot;
    bool m_showEmergency = true;
    bool m_showIBP = true;
};

Q_DECLARE_METATYPE(BandmapWidget::BandmapZoom)

#endif // UI_BANDMAPWIDGET_H_INCLUDED
