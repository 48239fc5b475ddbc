#include "ui/dxwidget.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.dxwidget")

DxWidget::DxWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("DX Cluster"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

void DxWidget::registerContactWidget(NewContactWidget *contactWidget)
{
    qCDebug(lcParams) << contactWidget;
}
