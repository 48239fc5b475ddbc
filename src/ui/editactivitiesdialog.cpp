#include "ui/editactivitiesdialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

EditActivitiesDialog::EditActivitiesDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EditActivitiesDialog"));
    setWindowTitle(tr("Activities"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Activities"), this));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
