#include "ui/qslgallerydialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

QSLGalleryDialog::QSLGalleryDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("QSLGalleryDialog"));
    setWindowTitle(tr("QSL Gallery"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("QSL Gallery: not available in this version."), this));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
