#include "ui/dxwidget.h"

#include <QAction>
#include <QLabel>
#include <QMutex>
#include <QMutexLocker>
#include <QVBoxLayout>

#include "core/credentialregistry.h"
#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.dxwidget")

namespace {

// Function-local, so both exist before the registration below runs during static
// initialisation, whatever the order of the translation units.
QMutex &credentialMutex()
{
    static QMutex mutex;
    return mutex;
}

QList<CredentialDescriptor> &credentialList()
{
    static QList<CredentialDescriptor> list;
    return list;
}

const bool credentialsRegistered = [] {
    CredentialRegistry::instance()->add(&DxWidget::credentialDescriptors);
    return true;
}();

} // namespace

DxWidget::DxWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("DX Cluster"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);

    m_actionSearch = new QAction(tr("Search"), this);
    m_actionSearch->setObjectName(QStringLiteral("actionSearch"));
    m_actionSearch->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    m_actionSearch->setShortcutContext(Qt::ApplicationShortcut);
    m_actionSearch->setProperty("changeableshortcut", true);
    addAction(m_actionSearch);
    Q_UNUSED(credentialsRegistered);
}

void DxWidget::finalizeBeforeAppExit()
{
    TUVO_TRACE_ENTRY;
}

QList<CredentialDescriptor> DxWidget::credentialDescriptors()
{
    QMutexLocker locker(&credentialMutex());
    return credentialList();
}

void DxWidget::setCredentialDescriptors(const QList<CredentialDescriptor> &descriptors)
{
    QMutexLocker locker(&credentialMutex());
    credentialList() = descriptors;
}

void DxWidget::registerContactWidget(NewContactWidget *contactWidget)
{
    qCDebug(lcParams) << contactWidget;
}

void DxWidget::recalculateTrend()
{
    qCDebug(lcParams) << "recalculateTrend";
}

void DxWidget::setTunedFrequency(VFOID vfoid, double vfoFreq, double ritFreq, double xitFreq)
{
    qCDebug(lcParams) << "setTunedFrequency" << vfoid << vfoFreq << ritFreq << xitFreq;
}

void DxWidget::reloadSetting()
{
    qCDebug(lcParams) << "reloadSetting";
}

void DxWidget::refreshStatusColors()
{
    qCDebug(lcParams) << "refreshStatusColors";
}

void DxWidget::prepareQSOSpot(const QSqlRecord &record)
{
    qCDebug(lcParams) << "prepareQSOSpot" << record.value(QStringLiteral("callsign")).toString();
}

void DxWidget::setLastQSO(const QSqlRecord &record)
{
    qCDebug(lcParams) << "setLastQSO" << record.value(QStringLiteral("callsign")).toString();
}

void DxWidget::setDxTrend(const QHash<QString, QHash<QString, QHash<QString, int>>> &trend)
{
    qCDebug(lcParams) << "setDxTrend" << trend.size();
}
