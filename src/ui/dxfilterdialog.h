// Not UI_DXFILTERDIALOG_H: the header uic generates from the form guards itself with that.
#ifndef UI_DXFILTERDIALOG_H_INCLUDED
#define UI_DXFILTERDIALOG_H_INCLUDED

#include <QDialog>
#include <QList>

class QCheckBox;

namespace Ui {
class DxFilterDialog;
}

// Edits which cluster spots the DX panel lets through: bands, mode groups, the continents of
// the DX station and of the spotter, log statuses, member clubs and the de-duplication of
// repeated spots. Reads every filter setting when made and writes all of them on OK, whether
// changed or not; Cancel writes nothing. The caller reloads its filters after OK. GUI thread.
class DxFilterDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DxFilterDialog(QWidget *parent = nullptr);
    ~DxFilterDialog() override;

    void accept() override;

private:
    // One check box per enabled club list, six to a row, or a note that none is enabled; ticks
    // "Member" when a member list is stored.
    void generateMembershipCheckboxes();

    Ui::DxFilterDialog *m_ui = nullptr;
    QList<QCheckBox *> m_memberCheckBoxes;   // in creation order, owned by the dialog
};

#endif // UI_DXFILTERDIALOG_H_INCLUDED
