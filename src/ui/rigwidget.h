#ifndef UI_RIGWIDGET_H_INCLUDED
#define UI_RIGWIDGET_H_INCLUDED

#include <QString>
#include <QWidget>

#include "rig/rig.h"

class HRDLogUploader;
class QColor;
class QLabel;
class QSqlTableModel;
class QStringListModel;

namespace Ui {
class RigWidget;
}

// The rig panel: shows what the rig reports (frequency, TX frequency in split, mode, VFO,
// power, PTT, RIT and XIT), lets the operator pick the rig profile, band and mode and tune by
// editing the frequency, and keeps each band's last frequency in the band table. Badges tell
// what the current frequency is: its band-map guide range, an emergency or beacon frequency.
// Every minute, while a rig is online and HRDLog on-air reporting is on, the last frequency and
// mode go to HRDLog.
//
// GUI thread only. The rig's signals arrive queued from the rig thread and reach the slots of
// the same name; commands go to Rig::instance() in Hz and return at once. Frequencies shown
// and taken here are MHz.
class RigWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RigWidget(QWidget *parent = nullptr);
    ~RigWidget() override;

signals:
    // The operator chose another rig profile here; emitted after the selectors show it.
    void rigProfileChanged();

public slots:
    // Only the VFO frequency is used; VFO2 is the transmit VFO of split operation.
    void updateFrequency(VFOID vfoid, double vfoFreq, double ritFreq, double xitFreq);
    void updateSplit(VFOID, bool on);
    void updateMode(VFOID, const QString &rawMode, const QString &mode, const QString &submode, int width);
    void updatePWR(VFOID, double watts);
    void updateVFO(VFOID, const QString &vfoName);
    void updateXIT(VFOID, double offsetMHz);
    void updateRIT(VFOID, double offsetMHz);
    void updatePTT(VFOID, bool on);

    void bandComboChanged(const QString &bandName);
    void modeComboChanged(const QString &rawMode);
    void rigProfileComboChanged(const QString &profileName);
    void refreshRigProfileCombo();
    void refreshBandCombo();
    void refreshModeCombo();
    void reloadSettings();
    void rigConnected();
    void rigDisconnected();
    // The link to the rig was lost and the rig worker opens it again: said above the panel
    // until the rig is back or closed. The texts tell what failed last.
    void rigReconnecting(const QString &error, const QString &errorDetail);
    void bandUp();
    void bandDown();
    void sendOnAirState();
    void setBand(const QString &bandName);
    void freqChanged(double freqMHz);
    void txFreqChanged(double freqMHz);

private:
    void saveLastSeenFreq();
    void resetRigInfo();
    void updateFrequencyInfoLabels(double freqMHz);
    void updateBandmapGuideLabel(double freqMHz);
    void updateImportantFrequencyLabels(double freqMHz);
    void showBadge(QLabel *label, const QString &text, const QString &toolTip, const QColor &color);
    static void clearBadge(QLabel *label);
    void updatePTTVisibility(bool getPTT);

    const int onAirIntervalSec = 60;
    double lastSeenFreq = 0;   // MHz: the current VFO's frequency of the last report
    QString currentMode;       // the mode (not the raw mode) of the last report
    bool rigOnline = false;
    bool split = false;
    Ui::RigWidget *ui;
    QLabel *linkStateLabel = nullptr;   // "Reconnecting..." while a lost link is opened again
    HRDLogUploader *hrdLogUploader;
    QSqlTableModel *bandTableModel = nullptr;
    QStringListModel *rigProfileModel = nullptr;
    QStringListModel *modeModel = nullptr;
};

#endif // UI_RIGWIDGET_H_INCLUDED
