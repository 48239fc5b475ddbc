#include "ui/wsjtxwidget.h"

#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "core/debuglog.h"
#include "data/bandplan.h"
#include "data/data.h"
#include "data/gridsquare.h"
#include "data/stationprofile.h"

TUVO_LOGGING_MODULE("tuvo.ui.wsjtxswidget")

WsjtxWidget::WsjtxWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("wsjtxWidget"));
    // Until the decode table exists the dock shows whose panel it is, never a blank area.
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("WSJT-X"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

void WsjtxWidget::statusReceived(WsjtxStatus status)
{
    TUVO_TRACE_ENTRY;
    m_lastStatus.insert(status.id, status);
}

void WsjtxWidget::decodeReceived(WsjtxDecode decode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << decode.toString();

    // "CQ [modifier] CALL [GRID]": the grid is the last word when it is one (RR73 is not).
    QStringList words = decode.message.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2 || words.constFirst() != QLatin1String("CQ"))
        return;
    static const QRegularExpression gridWord(QStringLiteral("^[A-R]{2}[0-9]{2}$"));
    QString grid;
    if (words.size() > 2 && words.constLast() != QLatin1String("RR73") && gridWord.match(words.constLast()).hasMatch())
        grid = words.takeLast();
    const QString callsign = words.constLast();

    const WsjtxStatus status = m_lastStatus.value(decode.id);
    const StationProfile profile = StationProfilesManager::instance()->getCurProfile1();
    Data *data = Data::instance();

    WsjtxEntry entry;
    entry.callsign = callsign;
    entry.grid = grid;
    entry.decode = decode;
    entry.mode = status.mode;
    entry.receivedTime = QDateTime::currentDateTimeUtc();
    entry.dateTime = entry.receivedTime;
    entry.freq = double(status.dialFreq + decode.deltaFrequency) / 1e6;
    entry.band = status.dialFreq ? BandPlan::freq2Band(entry.freq).name : QString();
    entry.modeGroupString = BandPlan::isFTxMode(entry.mode) ? BandPlan::MODE_GROUP_STRING_FTX
                                                            : BandPlan::MODE_GROUP_STRING_DIGITAL;
    entry.bandPlanMode = BandPlan::freq2BandMode(entry.freq);
    entry.comment = decode.message;
    entry.spotter = profile.callsign;
    entry.dxcc = data->lookupDxcc(callsign);
    entry.dxcc_spotter = profile.callsign.isEmpty() ? DxccEntity() : data->lookupDxcc(profile.callsign);
    entry.status = data->dxccStatus(entry.dxcc.dxcc, entry.band, entry.modeGroupString);
    entry.dupeCount = Data::countDupe(callsign, entry.band, entry.mode);
    if (!grid.isEmpty())
        Gridsquare(profile.locator).distanceTo(Gridsquare(grid), entry.distance);

    m_lastCQ.insert(callsign, entry);
    emit CQSpot(entry);
}

// As a click in the table would: the station's own CQ is answered and the form prepared.
void WsjtxWidget::callsignClicked(QString callsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << "callsignClicked" << callsign;

    const auto it = m_lastCQ.constFind(callsign);
    if (it == m_lastCQ.constEnd())
        return;
    const WsjtxEntry entry = it.value();
    emit reply(entry);
    emit callsignSelected(entry.callsign, entry.grid, entry.decode.id);
}

void WsjtxWidget::refreshStatusColors()
{
    qCDebug(lcParams) << "refreshStatusColors";
}

void WsjtxWidget::updateSpotsStatusWhenQSOAdded(const QSqlRecord &record)
{
    qCDebug(lcParams) << "updateSpotsStatusWhenQSOAdded" << record.value(QStringLiteral("callsign")).toString();
}

void WsjtxWidget::finalizeBeforeAppExit()
{
    qCDebug(lcParams) << "finalizeBeforeAppExit";
}
