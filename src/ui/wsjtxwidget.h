#ifndef UI_WSJTXWIDGET_H
#define UI_WSJTXWIDGET_H

#include <QHash>
#include <QSqlRecord>
#include <QWidget>

#include "core/wsjtxentry.h"
#include "core/wsjtxmessage.h"
#include "rig/rig.h"
#include "ui/shutdownawarewidget.h"

// The WSJT-X panel as far as the alerts, the notifications and the main window need it: every
// CQ decode becomes a spot (entity, band, status and dupe count looked up, distance from the
// station's locator) and goes out through CQSpot, and the last CQ entry of each callsign is kept
// so a callsign picked on the map can be answered. The frequency and mode come from the last
// status of the same program; a decode before any status has neither. It shows no table yet, so
// it filters nothing and follows no frequency or mode: filteredCQSpot, updatedCQSpot,
// spotsCleared, frequencyChanged and modeChanged are declared for the main window and never
// emitted. GUI thread.
class WsjtxWidget : public QWidget, public ShutdownAwareWidget
{
    Q_OBJECT
public:
    explicit WsjtxWidget(QWidget *parent = nullptr);

    void finalizeBeforeAppExit() override;

public slots:
    void statusReceived(WsjtxStatus status);
    void decodeReceived(WsjtxDecode decode);
    void callsignClicked(QString callsign);

    // Until the panel shows its table each of these only writes its name to the debug log.
    void refreshStatusColors();
    void updateSpotsStatusWhenQSOAdded(const QSqlRecord &record);

signals:
    void CQSpot(WsjtxEntry entry);
    void filteredCQSpot(WsjtxEntry entry);
    void updatedCQSpot(WsjtxEntry entry);
    void spotsCleared();
    void reply(WsjtxEntry entry);
    void callsignSelected(QString callsign, QString grid, QString id);
    void frequencyChanged(VFOID vfoid, double vfoFreq, double ritFreq, double xitFreq);
    void modeChanged(VFOID vfoid, QString rawMode, QString mode, QString subMode, int width);

private:
    QHash<QString, WsjtxStatus> m_lastStatus;   // by program id
    QHash<QString, WsjtxEntry> m_lastCQ;        // by callsign
};

#endif // UI_WSJTXWIDGET_H
