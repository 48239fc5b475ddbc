#include "ui/downloadqsldialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

DownloadQSLDialog::DownloadQSLDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DownloadQSLDialog"));
    setWindowTitle(tr("Download QSLs"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Download QSLs: not available in this version."), this));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
