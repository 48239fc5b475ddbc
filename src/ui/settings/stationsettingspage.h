#ifndef UI_SETTINGS_STATIONSETTINGSPAGE_H
#define UI_SETTINGS_STATIONSETTINGSPAGE_H

#include "ui/settings/profilesettingspage.h"

class QCompleter;
class QModelIndex;
class StartupAdiSettingsPage;
class StationProfilesManager;

// The Station tab: the station profile editor. A callsign typed fills in its country and
// zones; a SOTA, POTA or WWFF reference names the place and its locator, each falling back on
// the others when it is not known. The start-up ADI table chooses among these profiles and
// hears of every change of the list.
class StationSettingsPage : public ProfileSettingsPage
{
    // The dialog's texts, translated as one.
    Q_DECLARE_TR_FUNCTIONS(SettingsDialog)

public:
    StationSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog, StartupAdiSettingsPage &startupAdi);
    ~StationSettingsPage() override;

    // The profile list model, country combo, validators and completers.
    void setup() override;
    void read() override;
    void add() override;
    void clearForm() override;

    void deleteStationProfile();
    void doubleClickStationProfile(const QModelIndex &index);
    // Country and zones of the typed callsign; none when it is unknown.
    void stationCallsignChanged();
    void sotaChanged(const QString &text);
    void sotaEditFinished();
    void wwffChanged(const QString &text);
    void wwffEditFinished();
    void potaChanged(const QString &text);
    void potaEditFinished();

protected:
    bool filled() const override;

private:
    // Every line edit of the form.
    QList<QLineEdit *> formEdits() const;
    void refreshStationProfilesView();
    void updateCountyCompleter(int dxcc);
    void selectStationCountry(int dxcc);

    StationProfilesManager *stationProfManager;
    StartupAdiSettingsPage &startupAdi;
    // Parented to the dialog.
    QCompleter *iotaCompleter = nullptr;
    QCompleter *sotaCompleter = nullptr;
    QCompleter *wwffCompleter = nullptr;
    QCompleter *potaCompleter = nullptr;
    QCompleter *sigCompleter = nullptr;
    QCompleter *countyCompleter = nullptr;
    // Keep the three reference lookups from falling back on each other without end.
    bool sotaFallbackGuard = false;
    bool potaFallbackGuard = false;
    bool wwffFallbackGuard = false;
};

#endif // UI_SETTINGS_STATIONSETTINGSPAGE_H
