#include "ui/dxccsubmissiondialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

DXCCSubmissionDialog::DXCCSubmissionDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DXCCSubmissionDialog"));
    setWindowTitle(tr("DXCC Submission"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("DXCC Submission: not available in this version."), this));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
