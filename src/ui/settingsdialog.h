#ifndef UI_SETTINGSDIALOG_H
#define UI_SETTINGSDIALOG_H

#include <QDialog>

// Stands in for the settings dialog until it is built: OK accepts, Cancel rejects, nothing is
// edited.
class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget *parent = nullptr);
};

#endif // UI_SETTINGSDIALOG_H
