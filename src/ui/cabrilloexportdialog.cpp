#include "ui/cabrilloexportdialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

CabrilloExportDialog::CabrilloExportDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CabrilloExportDialog"));
    setWindowTitle(tr("Export Cabrillo"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Export Cabrillo: not available in this version."), this));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
