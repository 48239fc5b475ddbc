/*
 * Builds the debug-log text of a DX spot and streams it into QDebug. toString lists labelled
 * fields in a fixed order and joins them with blanks: entity number, zones, status as an integer,
 * mode group, band, continents, callsign, TX frequency, comment, club ids and the four
 * reference/flag pairs. The stream operator writes that text unquoted and restores the stream's
 * own settings afterwards.
 */
#include "data/dxspot.h"

QString DxSpot::toString() const
{
    // Booleans are spelled out as words so the log reads "POTA present: true".
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    // freqTX prints with six significant digits, e.g. 14.02354 becomes "14.0235"; club ids come in
    // list order, separated by ", ".
    const QStringList parts{
        QStringLiteral("DxSpot"),
        QStringLiteral("Country: ") + QString::number(dxcc.dxcc),
        QStringLiteral("CQZ: ") + QString::number(dxcc.cqz),
        QStringLiteral("ITUZ: ") + QString::number(dxcc.ituz),
        QStringLiteral("Status: ") + QString::number(int(status)),
        QStringLiteral("ModeGroup: ") + modeGroupString,
        QStringLiteral("Band: ") + band,
        QStringLiteral("spotter Country: ") + QString::number(dxcc_spotter.dxcc),
        QStringLiteral("Continent: ") + dxcc.cont,
        QStringLiteral("Spotter Continent: ") + dxcc_spotter.cont,
        QStringLiteral("Callsign: ") + callsign,
        QStringLiteral("FreqTX: ") + QString::number(freqTX, 'g', 6),
        QStringLiteral("Message: ") + comment,
        QStringLiteral("DX Member: ") + memberList2StringList().join(QStringLiteral(", ")),
        QStringLiteral("POTA: ") + potaRef,
        QStringLiteral("POTA present: ") + flag(containsPOTA),
        QStringLiteral("SOTA: ") + sotaRef,
        QStringLiteral("SOTA present: ") + flag(containsSOTA),
        QStringLiteral("WWFF: ") + wwffRef,
        QStringLiteral("WWFF present: ") + flag(containsWWFF),
        QStringLiteral("IOTA: ") + iotaRef,
        QStringLiteral("IOTA present: ") + flag(containsIOTA),
    };
    // Every part is followed by a blank, the last one too.
    QString text;
    for (const QString &part : parts)
        text += part + QLatin1Char(' ');
    return text;
}

QDebug operator<<(QDebug debug, const DxSpot &spot)
{
    // Restores the caller's quote and spacing settings when it goes out of scope, so later output
    // on the same stream is unaffected.
    QDebugStateSaver saver(debug);
    // noquote keeps the text from being wrapped in quotation marks.
    debug.noquote().nospace() << spot.toString();
    return debug;
}
