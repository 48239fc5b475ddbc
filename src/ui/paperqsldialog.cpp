#include "ui/paperqsldialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

PaperQSLDialog::PaperQSLDialog(const QSqlRecord &qso, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PaperQSLDialog"));
    setWindowTitle(tr("Paper QSL"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(qso.value(QStringLiteral("callsign")).toString(), this));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
