#ifndef UI_SETTINGS_STARTUPADISETTINGSPAGE_H
#define UI_SETTINGS_STARTUPADISETTINGSPAGE_H

#include <QList>
#include <QSet>
#include <QString>

#include "ui/settings/settingspage.h"

struct AdifRecoveryConfig;
class LogLocale;
class QStandardItem;
class QStandardItemModel;
class StationProfilesManager;

// The Startup ADI tab of Sync && QSL: the ADI files read at each start, each for one station
// profile, and the QSL-sent defaults of what they bring. A file whose profile is gone stays
// off. Each file keeps its read position until it leaves the list or changes its profile.
class StartupAdiSettingsPage : public SettingsPage
{
    // The dialog's texts, translated as one.
    Q_DECLARE_TR_FUNCTIONS(SettingsDialog)

public:
    // locale formats the time of each file's last reading.
    StartupAdiSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog, const LogLocale &locale);
    ~StartupAdiSettingsPage() override;

    void setup() override;
    void read() override;
    bool write(LogWriteTransaction &transaction) override;

    // The texts of the QSL-sent codes a row offers, both ways; an unknown code reads as
    // "Queued" and an unknown text as "Q".
    static QString qslSentStatusText(const QString &code);
    static QString qslSentStatusFromText(const QString &text);

    // The station profile list changed: the rows offer the new names and are checked again.
    void stationProfilesChanged();
    void addAdifRecoveryFile();
    void removeAdifRecoveryFile();

private:
    void setupAdifRecoveryTab();
    void fillAdifRecoveryQslSentCombos();
    void loadAdifRecoveryQslSentDefaults();
    void refreshAdifRecoveryProfileDelegate();
    void appendAdifRecoveryRow(const AdifRecoveryConfig &config);
    void updateAdifRecoveryPathState(QStandardItem *item);
    void checkAdifRecoveryRows();
    void adifRecoveryItemChanged(QStandardItem *item);
    void loadAdifRecoveryTable();
    QList<AdifRecoveryConfig> collectAdifRecoveryConfigs() const;
    // False when the log refused a row.
    [[nodiscard]] bool saveAdifRecoveryTable();

    const LogLocale &locale;
    StationProfilesManager *stationProfManager;
    // Parented to the dialog.
    QStandardItemModel *adifRecoveryModel = nullptr;
    // Read-position keys of the rows as loaded, and of the rows removed since.
    QSet<QString> adifRecoveryLoadedKeys;
    QSet<QString> adifRecoveryRemovedKeys;
};

#endif // UI_SETTINGS_STARTUPADISETTINGSPAGE_H
