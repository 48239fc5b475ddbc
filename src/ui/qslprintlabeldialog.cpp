#include "ui/qslprintlabeldialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

QSLPrintLabelDialog::QSLPrintLabelDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("QSLPrintLabelDialog"));
    setWindowTitle(tr("Print QSL Labels"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Print QSL Labels: not available in this version."), this));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
