#ifndef UI_BANDMAPWIDGET_H
#define UI_BANDMAPWIDGET_H

#include <QList>
#include <QWidget>

#include "data/bandplan.h"
#include "data/dxspot.h"
#include "rig/rig.h"
#include "ui/shutdownawarewidget.h"
#include <QSet>
#include <QSqlRecord>

class QLabel;

// Stands in for the band map until it is built: it shows its name and band and logs the calls
// the main window makes. A band map made with an empty id follows the rig (the window's own
// "bandmapWidget"); one made with an id shows a fixed band in a window of its own and is kept
// in a process-wide list, in order of creation, from its constructor to its destructor.
class BandmapWidget : public QWidget, public ShutdownAwareWidget
{
    Q_OBJECT
public:
    explicit BandmapWidget(QWidget *parent = nullptr);
    BandmapWidget(const QString &widgetID, const Band &band, QWidget *parent = nullptr);
    ~BandmapWidget() override;

    // Every band map with an id that still exists, oldest first.
    static QList<BandmapWidget *> nonVfoBandmaps();

    Band getBand() const { return m_band; }
    void finalizeBeforeAppExit() override;

public slots:
    void update();
    void updateStations();
    void updateTunedFrequency(VFOID vfoid, double vfoFreq, double ritFreq, double xitFreq);
    void updateMode(VFOID vfoid, const QString &rawMode, const QString &mode, const QString &subMode, int width);

    // Until the panel is built each of these only writes its name to the debug log.
    void recalculateDxccStatus();
    void resetDupe();
    void recalculateDupe();
    void updateSpotsDupeWhenQSODeleted(const QSqlRecord &record);
    void updateSpotsDxccStatusWhenQSODeleted(const QSet<uint> &entities);
    void updateSpotsStatusWhenQSOAdded(const QSqlRecord &record);
    void addSpot(const DxSpot &spot);

signals:
    void tuneDx(DxSpot spot);
    void requestNewNonVfoBandmapWindow(QString widgetID, QString bandName);
    void spotsUpdated();
    void nearestSpotFound(DxSpot spot);

private:
    Band m_band;
    QLabel *m_label = nullptr;
};

#endif // UI_BANDMAPWIDGET_H
