#include "ui/chatwidget.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/debuglog.h"
#include "service/vhcchat/vhcchat.h"

TUVO_LOGGING_MODULE("tuvo.ui.chatwidget")

ChatWidget::ChatWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("Chat"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    // The panel brings the chat client into the program, and with it the chat password's
    // place among the credentials that are exported or deleted together.
    qCDebug(lcRuntime) << "Chat rooms:" << VHCChat::chatRooms.size();
}

void ChatWidget::registerContactWidget(NewContactWidget *contactWidget)
{
    qCDebug(lcParams) << contactWidget;
}

void ChatWidget::reloadStationProfile()
{
    qCDebug(lcParams) << "reloadStationProfile";
}

void ChatWidget::recalculateDxccStatus()
{
    qCDebug(lcParams) << "recalculateDxccStatus";
}

void ChatWidget::resetDupe()
{
    qCDebug(lcParams) << "resetDupe";
}

void ChatWidget::recalculateDupe()
{
    qCDebug(lcParams) << "recalculateDupe";
}

void ChatWidget::updateSpotsDupeWhenQSODeleted(const QSqlRecord &record)
{
    qCDebug(lcParams) << "updateSpotsDupeWhenQSODeleted" << record.value(QStringLiteral("callsign")).toString();
}

void ChatWidget::updateSpotsDxccStatusWhenQSODeleted(const QSet<uint> &entities)
{
    qCDebug(lcParams) << "updateSpotsDxccStatusWhenQSODeleted" << entities;
}

void ChatWidget::updateSpotsStatusWhenQSOAdded(const QSqlRecord &record)
{
    qCDebug(lcParams) << "updateSpotsStatusWhenQSOAdded" << record.value(QStringLiteral("callsign")).toString();
}

void ChatWidget::setChatCallsign(const QString &callsign)
{
    qCDebug(lcParams) << "setChatCallsign" << callsign;
}
