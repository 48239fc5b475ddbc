#include "ui/uploadqsodialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

UploadQSODialog::UploadQSODialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("UploadQSODialog"));
    setWindowTitle(tr("Upload QSOs"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Upload QSOs: not available in this version."), this));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
