#include "ui/awardsdialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

AwardsDialog::AwardsDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AwardsDialog"));
    setWindowTitle(tr("Awards"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Awards: not available in this version."), this));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
