// Not UI_PLATFORMSETTINGSDIALOG_H: the header uic generates from the form guards itself with that.
#ifndef UI_PLATFORMSETTINGSDIALOG_H_INCLUDED
#define UI_PLATFORMSETTINGSDIALOG_H_INCLUDED

#include <QDialog>
#include <QList>

#include "core/platformparametermanager.h"

class QLineEdit;
class QPushButton;

namespace Ui {
class PlatformSettingsDialog;
}

// One row per machine-specific value of a database packed on another platform: the value it
// had there as a hint, and a field for the value that fits here (empty keeps the setting for
// later). Platform parameters take the first rows, profile parameters follow. The caller
// fills it once with setParameters() and reads both lists back after acceptance.
class PlatformSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PlatformSettingsDialog(QWidget *parent = nullptr);
    ~PlatformSettingsDialog() override;

    void setParameters(const QList<PlatformParameter> &parameters, const QList<ProfileParameter> &profileParameters);
    // The given lists with newValue taken from each row's field.
    QList<PlatformParameter> getParameters() const;
    QList<ProfileParameter> getProfilePortParameters() const;

public slots:
    void browseForPath(int row);

private:
    // The field of a row, or null when the row has none.
    QLineEdit *rowEdit(int row) const;
    void addValueCell(int row, const QString &placeholder, bool withBrowse, bool serialPort);

    Ui::PlatformSettingsDialog *ui;
    QPushButton *m_continueButton = nullptr;
    QList<PlatformParameter> m_parameters;
    QList<ProfileParameter> m_profileParameters;
    int m_platformRowCount = 0;
};

#endif // UI_PLATFORMSETTINGSDIALOG_H_INCLUDED
