#include "ui/onlinemapwidget.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.onlinemapwidget")

OnlineMapWidget::OnlineMapWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("Online Map"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

void OnlineMapWidget::changeTheme(int themeMode, bool isDark)
{
    qCDebug(lcParams) << themeMode << isDark;
}

void OnlineMapWidget::registerContactWidget(NewContactWidget *contactWidget)
{
    qCDebug(lcParams) << contactWidget;
}
