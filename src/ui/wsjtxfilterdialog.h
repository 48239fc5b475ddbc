// Not UI_WSJTXFILTERDIALOG_H: the header uic generates from the form guards itself with that.
#ifndef UI_WSJTXFILTERDIALOG_H_INCLUDED
#define UI_WSJTXFILTERDIALOG_H_INCLUDED

#include <QDialog>
#include <QList>

#include "core/loglocale.h"

class QCheckBox;

namespace Ui {
class WsjtxFilterDialog;
}

// Edits which CQ calls enter the WSJT-X panel's table: log statuses, continents, a minimum
// distance (in the user's unit) and SNR, and the clubs whose members pass. Reads the five
// filter settings when made and writes all five on OK; Cancel writes nothing. GUI thread.
class WsjtxFilterDialog : public QDialog
{
    Q_OBJECT
public:
    explicit WsjtxFilterDialog(QWidget *parent = nullptr);
    ~WsjtxFilterDialog() override;

public slots:
    void accept() override;

private:
    // One check box per enabled club list, three to a row, or a note that none is enabled.
    void generateMembershipCheckboxes();

    Ui::WsjtxFilterDialog *m_ui = nullptr;
    QList<QCheckBox *> m_memberCheckBoxes;
    LogLocale m_locale;
};

#endif // UI_WSJTXFILTERDIALOG_H_INCLUDED
