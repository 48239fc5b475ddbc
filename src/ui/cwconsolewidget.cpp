#include "ui/cwconsolewidget.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.cwconsolewidget")

CWConsoleWidget::CWConsoleWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("CW Console"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

void CWConsoleWidget::cwKeySpeedIncrease()
{
    TUVO_TRACE_ENTRY;
}

void CWConsoleWidget::cwKeySpeedDecrease()
{
    TUVO_TRACE_ENTRY;
}

void CWConsoleWidget::cwShortcutProfileIncrease()
{
    TUVO_TRACE_ENTRY;
}

void CWConsoleWidget::cwShortcutProfileDecrease()
{
    TUVO_TRACE_ENTRY;
}

void CWConsoleWidget::registerContactWidget(NewContactWidget *contactWidget)
{
    qCDebug(lcParams) << contactWidget;
}
