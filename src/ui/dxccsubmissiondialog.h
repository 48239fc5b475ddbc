#ifndef UI_DXCCSUBMISSIONDIALOG_H
#define UI_DXCCSUBMISSIONDIALOG_H

#include <QDialog>

// The preparation of a DXCC award submission. So far it prepares nothing: it only closes.
class DXCCSubmissionDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DXCCSubmissionDialog(QWidget *parent = nullptr);
};

#endif // UI_DXCCSUBMISSIONDIALOG_H
