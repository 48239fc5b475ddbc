#include "ui/qsodetaildialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

QSODetailDialog::QSODetailDialog(const QSqlRecord &qso, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("QSODetailDialog"));
    setWindowTitle(tr("QSO Detail"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(qso.value(QStringLiteral("callsign")).toString() + u' '
                                     + qso.value(QStringLiteral("start_time")).toString(),
                                 this));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
