#include "ui/alertwidget.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.alertwidget")

AlertWidget::AlertWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_label);
    updateLabel();
}

int AlertWidget::alertCount() const
{
    return static_cast<int>(m_alerts.size());
}

void AlertWidget::addAlert(const SpotAlert &alert)
{
    qCDebug(lcParams) << alert.source << alert.ruleNameList << alert.spot.callsign;
    m_alerts.append(alert);
    updateLabel();
}

void AlertWidget::clearAllAlerts()
{
    TUVO_TRACE_ENTRY;
    m_alerts.clear();
    updateLabel();
    emit alertsCleared();
}

void AlertWidget::showEditRules()
{
    TUVO_TRACE_ENTRY;
}

void AlertWidget::updateLabel()
{
    m_label->setText(tr("Alerts: %1").arg(m_alerts.size()));
}

void AlertWidget::recalculateDxccStatus()
{
    qCDebug(lcParams) << "recalculateDxccStatus";
}

void AlertWidget::resetDupe()
{
    qCDebug(lcParams) << "resetDupe";
}

void AlertWidget::recalculateDupe()
{
    qCDebug(lcParams) << "recalculateDupe";
}

void AlertWidget::updateSpotsDupeWhenQSODeleted(const QSqlRecord &record)
{
    qCDebug(lcParams) << "updateSpotsDupeWhenQSODeleted" << record.value(QStringLiteral("callsign")).toString();
}

void AlertWidget::updateSpotsDxccStatusWhenQSODeleted(const QSet<uint> &entities)
{
    qCDebug(lcParams) << "updateSpotsDxccStatusWhenQSODeleted" << entities;
}

void AlertWidget::updateSpotsStatusWhenQSOAdded(const QSqlRecord &record)
{
    qCDebug(lcParams) << "updateSpotsStatusWhenQSOAdded" << record.value(QStringLiteral("callsign")).toString();
}
