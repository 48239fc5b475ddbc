/*
 * Builds the one-line debug text of a WSJT-X entry. It takes the spot fields and the decode
 * message as labelled pieces, joined by single spaces, with numbers written as decimals and the
 * status as its integer value.
 */
#include "link/wsjtxentry.h"

#include <QStringList>

#include "data/bandplan.h"

QString WsjtxEntry::toString() const
{
    // The mode group comes from the entry's own mode: an FTx mode gives the FTx group string, and
    // any other mode gives the digital one.
    const QStringList parts{
        QStringLiteral("WsjtxEntry"),
        QStringLiteral("Country: ") + QString::number(dxcc.dxcc),
        QStringLiteral("CQZ: ") + QString::number(dxcc.cqz),
        QStringLiteral("ITUZ: ") + QString::number(dxcc.ituz),
        QStringLiteral("Status: ") + QString::number(int(status)),
        QStringLiteral("Band: ") + band,
        QStringLiteral("ModeGroup: ")
            + (BandPlan::isFTxMode(mode) ? BandPlan::MODE_GROUP_STRING_FTX : BandPlan::MODE_GROUP_STRING_DIGITAL),
        QStringLiteral("spotter Country: ") + QString::number(dxcc_spotter.dxcc),
        QStringLiteral("Continent: ") + dxcc.cont,
        QStringLiteral("Spotter Continent: ") + dxcc_spotter.cont,
        QStringLiteral("Callsign: ") + callsign,
        QStringLiteral("Message: ") + decode.message,
        QStringLiteral("DX Member: ") + memberList2StringList().join(QStringLiteral(", ")),
    };
    return parts.join(QLatin1Char(' '));
}
