#include "ui/chatwidget.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.chatwidget")

ChatWidget::ChatWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("Chat"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

void ChatWidget::registerContactWidget(NewContactWidget *contactWidget)
{
    qCDebug(lcParams) << contactWidget;
}
