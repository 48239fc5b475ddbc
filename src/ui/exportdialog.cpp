#include "ui/exportdialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

ExportDialog::ExportDialog(const QList<QSqlRecord> &qsos, QWidget *parent)
    : QDialog(parent),
      m_qsos(qsos)
{
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(tr("Export Selected QSOs"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("%n QSO(s)", nullptr, int(qsos.size())), this));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
