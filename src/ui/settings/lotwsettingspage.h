#ifndef UI_SETTINGS_LOTWSETTINGSPAGE_H
#define UI_SETTINGS_LOTWSETTINGSPAGE_H

#include <QtGlobal>

#include "ui/settings/settingspage.h"

class QTimer;
class SettingsSecrets;
struct TQSLVersion;

// The LoTW tab of Sync && QSL: the account and the TQSL program that signs the uploads. The
// page shows which TQSL answers, asked off the window's thread once the typing pauses; an
// empty path lets the LoTW service find TQSL itself.
class LotwSettingsPage : public SettingsPage
{
    // The dialog's texts, translated as one.
    Q_DECLARE_TR_FUNCTIONS(SettingsDialog)

public:
    // The LoTW account is added to secrets.
    LotwSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog, SettingsSecrets &secrets);
    ~LotwSettingsPage() override;

    void setup() override;
    void read() override;
    bool write(LogWriteTransaction &transaction) override;

    void tqslPathBrowse();
    void tqslAutoDetect();

private:
    // Asks TQSL for its version off the window's thread; the label changes when it answers.
    void updateTQSLVersionLabel();
    void showTQSLVersion(const QString &path, bool autoDetected, const TQSLVersion &version);

    SettingsSecrets &secrets;
    // Parented to the dialog.
    QTimer *tqslVersionTimer = nullptr;
    // Each TQSL question gets the next number; an answer to an older one is dropped.
    quint64 tqslVersionRequest = 0;
};

#endif // UI_SETTINGS_LOTWSETTINGSPAGE_H
