#include "ui/bandmapwidget.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.bandmapwidget")

namespace {

// Entered in the constructor and left in the destructor: it never holds a dangling pointer.
QList<BandmapWidget *> &bandmapList()
{
    static QList<BandmapWidget *> list;
    return list;
}

} // namespace

BandmapWidget::BandmapWidget(QWidget *parent)
    : BandmapWidget(QString(), Band(), parent)
{
}

BandmapWidget::BandmapWidget(const QString &widgetID, const Band &band, QWidget *parent)
    : QWidget(parent),
      m_band(band)
{
    qCDebug(lcParams) << widgetID << band.name;

    setObjectName(widgetID.isEmpty() ? QStringLiteral("bandmapWidget") : widgetID);
    auto *layout = new QVBoxLayout(this);
    m_label = new QLabel(band.name.isEmpty() ? tr("Bandmap") : tr("Bandmap %1").arg(band.name), this);
    m_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_label);
    if (!widgetID.isEmpty())
        bandmapList().append(this);
}

BandmapWidget::~BandmapWidget()
{
    bandmapList().removeAll(this);
}

QList<BandmapWidget *> BandmapWidget::nonVfoBandmaps()
{
    return bandmapList();
}

void BandmapWidget::finalizeBeforeAppExit()
{
    TUVO_TRACE_ENTRY;
}

void BandmapWidget::update()
{
    TUVO_TRACE_ENTRY;
    QWidget::update();
}

void BandmapWidget::updateStations()
{
    TUVO_TRACE_ENTRY;
}

void BandmapWidget::updateTunedFrequency(VFOID vfoid, double vfoFreq, double ritFreq, double xitFreq)
{
    qCDebug(lcParams) << vfoid << vfoFreq << ritFreq << xitFreq;
}

void BandmapWidget::updateMode(VFOID vfoid, const QString &rawMode, const QString &mode, const QString &subMode,
                               int width)
{
    qCDebug(lcParams) << vfoid << rawMode << mode << subMode << width;
}

void BandmapWidget::recalculateDxccStatus()
{
    qCDebug(lcParams) << "recalculateDxccStatus";
}

void BandmapWidget::resetDupe()
{
    qCDebug(lcParams) << "resetDupe";
}

void BandmapWidget::recalculateDupe()
{
    qCDebug(lcParams) << "recalculateDupe";
}

void BandmapWidget::updateSpotsDupeWhenQSODeleted(const QSqlRecord &record)
{
    qCDebug(lcParams) << "updateSpotsDupeWhenQSODeleted" << record.value(QStringLiteral("callsign")).toString();
}

void BandmapWidget::updateSpotsDxccStatusWhenQSODeleted(const QSet<uint> &entities)
{
    qCDebug(lcParams) << "updateSpotsDxccStatusWhenQSODeleted" << entities;
}

void BandmapWidget::updateSpotsStatusWhenQSOAdded(const QSqlRecord &record)
{
    qCDebug(lcParams) << "updateSpotsStatusWhenQSOAdded" << record.value(QStringLiteral("callsign")).toString();
}

void BandmapWidget::addSpot(const DxSpot &spot)
{
    qCDebug(lcParams) << "addSpot" << spot.callsign;
}
