#ifndef UI_SETTINGS_LOGBOOKSERVICESSETTINGSPAGE_H
#define UI_SETTINGS_LOGBOOKSERVICESSETTINGSPAGE_H

#include <QList>
#include <QString>

#include <utility>

#include "ui/settings/settingspage.h"

class SettingsSecrets;

// The online logbooks of Sync && QSL: Club Log (with the program's application key), eQSL,
// HRDLog, QRZ.com (a key for the logbook and one per station callsign) and Wavelog. An
// upload switch can be on only while its account is complete.
class LogbookServicesSettingsPage : public SettingsPage
{
    // The dialog's texts, translated as one.
    Q_DECLARE_TR_FUNCTIONS(SettingsDialog)

public:
    // The accounts and keys are added to secrets.
    LogbookServicesSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog, SettingsSecrets &secrets);
    ~LogbookServicesSettingsPage() override;

    void setup() override;
    void read() override;
    bool write(LogWriteTransaction &transaction) override;

    // Asks before a Wavelog key changed here goes over plain http to another computer; false:
    // not saved.
    bool confirmPlainHttpKey();

    void clublogSettingChanged();
    void hrdlogSettingChanged();
    void qrzAddCallsignAPIKey();
    void qrzDelCallsignAPIKey();

private:
    void generateQRZAPICallsignTable();
    // The table's callsigns, inside the save's transaction; their keys are stored around it.
    // False when the log refused them.
    [[nodiscard]] bool saveQRZAPICallsignTable();
    // Callsign and key of each row that has both, the first row of a callsign only.
    QList<std::pair<QString, QString>> qrzKeyRows() const;

    SettingsSecrets &secrets;
};

#endif // UI_SETTINGS_LOGBOOKSERVICESSETTINGSPAGE_H
