#ifndef UI_SETTINGS_GUISETTINGSPAGE_H
#define UI_SETTINGS_GUISETTINGSPAGE_H

#include <QList>
#include <QString>

#include "ui/settings/settingspage.h"

class LogLocale;
class QColor;
class QPushButton;

// The GUI tab: time, date and unit formats, the colours that mark a contact's status, and the
// main window's keyboard shortcuts. The formats live outside the log and are written only once
// the log's transaction is committed. Shortcut edits change the main window's actions at once;
// the main window keeps or undoes them when the dialog closes.
class GuiSettingsPage : public SettingsPage
{
    // The dialog's texts, translated as one.
    Q_DECLARE_TR_FUNCTIONS(SettingsDialog)

public:
    // locale reads and writes the formats.
    GuiSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog, LogLocale &locale);
    ~GuiSettingsPage() override;

    // The custom date fields hidden, the shortcut table, a colour button per status.
    void setup() override;
    void read() override;
    bool write(LogWriteTransaction &transaction) override;
    void saved() override;

    void updateDateFormatResult();
    void restoreDefaultQsoStatusColors();

private:
    struct QsoStatusColorDefinition
    {
        QString key;
        QString title;
        QString description;
    };

    void setupShortcutEditor();
    void setupQsoStatusColorsTable();
    static QList<QsoStatusColorDefinition> qsoStatusColorDefinitions();
    QList<QPushButton *> qsoStatusColorButtons() const;
    void loadQsoStatusColors();
    // False when the log refused the colours.
    [[nodiscard]] bool saveQsoStatusColors() const;
    void chooseQsoStatusColor(QPushButton *button);
    QColor qsoStatusColorFromButton(const QPushButton *button) const;
    void setQsoStatusColorButton(QPushButton *button, const QColor &color) const;

    LogLocale &locale;
};

#endif // UI_SETTINGS_GUISETTINGSPAGE_H
