/*
 * Defines the formatter ids and the multi-operator value that CabrilloFormat compares against, and
 * the choices for each header category and for the column formatter. Each Option pairs the value
 * written to the log with the label shown to the user. Labels go through tr, while values, metre
 * band names and plain modes stay untranslated. Every list is built anew on each call, in the
 * order it is shown.
 */
#include "logformat/cabrillooptions.h"

#include "core/debuglog.h"

// The same category as the Cabrillo format, so tracing of the option lists appears with its
// messages.
TUVO_LOGGING_MODULE("tuvo.logformat.cabrilloformat")

namespace {

// A value that is its own, untranslated label.
CabrilloOptions::Option plain(const char *value)
{
    // Value and label are the same Latin-1 text, e.g. "CW" and "CW", with no translation.
    return {QString::fromLatin1(value), QString::fromLatin1(value)};
}

} // namespace

// formatField compares a column's formatter with these exact texts; a column whose text matches
// none only loses its line breaks and is padded or cut to its width.
const QString CabrilloOptions::FORMATTER_FREQ_KHZ = QStringLiteral("freq_khz");
const QString CabrilloOptions::FORMATTER_TIME_HHMM = QStringLiteral("time_hhmm");
const QString CabrilloOptions::FORMATTER_DATE_YYYY_MM_DD = QStringLiteral("date_yyyy_mm_dd");
const QString CabrilloOptions::FORMATTER_RST_SHORT = QStringLiteral("rst_short");
const QString CabrilloOptions::FORMATTER_UPPER = QStringLiteral("upper");
const QString CabrilloOptions::FORMATTER_MODE_CABRILLO = QStringLiteral("mode_cabrillo");
const QString CabrilloOptions::FORMATTER_PADDED_NR = QStringLiteral("padded_nr");
// formatField does not handle this one; exportContact writes transmitterId for a multi-operator
// log and a single blank otherwise.
const QString CabrilloOptions::FORMATTER_TRANSMITTER_ID = QStringLiteral("transmitter_id");
// exportStart sets multi-operator only when the CATEGORY-OPERATOR value equals this text exactly.
const QString CabrilloOptions::OPERATOR_MULTI_OP = QStringLiteral("MULTI-OP");

QList<CabrilloOptions::Option> CabrilloOptions::operatorOptions()
{
    TUVO_TRACE_ENTRY;
    // The first text of each pair goes into the header line, and the second is only displayed.
    return {{QStringLiteral("SINGLE-OP"), tr("Single Operator")},
            {OPERATOR_MULTI_OP, tr("Multi Operator")},
            {QStringLiteral("CHECKLOG"), tr("Check Log")}};
}

QList<CabrilloOptions::Option> CabrilloOptions::assistedOptions()
{
    TUVO_TRACE_ENTRY;
    return {{QStringLiteral("NON-ASSISTED"), tr("Non-Assisted")},
            {QStringLiteral("ASSISTED"), tr("Assisted")}};
}

QList<CabrilloOptions::Option> CabrilloOptions::bandOptions()
{
    TUVO_TRACE_ENTRY;
    // These are CATEGORY-BAND values; QSO lines write a frequency above 30 MHz as a designator
    // instead, e.g. "144" where this list has "2M".
    return {{QStringLiteral("ALL"), tr("All Bands")},
            {QStringLiteral("160M"), QStringLiteral("160m")},
            {QStringLiteral("80M"), QStringLiteral("80m")},
            {QStringLiteral("40M"), QStringLiteral("40m")},
            {QStringLiteral("20M"), QStringLiteral("20m")},
            {QStringLiteral("15M"), QStringLiteral("15m")},
            {QStringLiteral("10M"), QStringLiteral("10m")},
            {QStringLiteral("6M"), QStringLiteral("6m")},
            {QStringLiteral("4M"), QStringLiteral("4m")},
            {QStringLiteral("2M"), tr("2m (144 MHz)")},
            {QStringLiteral("222"), tr("1.25m (222 MHz)")},
            {QStringLiteral("432"), tr("70cm (432 MHz)")},
            {QStringLiteral("902"), tr("33cm (902 MHz)")},
            {QStringLiteral("1.2G"), tr("23cm (1.2 GHz)")},
            {QStringLiteral("LIGHT"), tr("Light")},
            {QStringLiteral("VHF-3-BAND"), tr("VHF 3-Band")},
            {QStringLiteral("VHF-FM-ONLY"), tr("VHF FM Only")}};
}

QList<CabrilloOptions::Option> CabrilloOptions::modeOptions()
{
    TUVO_TRACE_ENTRY;
    // These are header modes; QSO lines use the mode formatter's CW, FM, RY, PH or DG instead.
    return {plain("CW"), plain("SSB"), plain("RTTY"), plain("FM"),
            {QStringLiteral("DIGI"), tr("Digital")},
            {QStringLiteral("MIXED"), tr("Mixed")}};
}

QList<CabrilloOptions::Option> CabrilloOptions::powerOptions()
{
    TUVO_TRACE_ENTRY;
    return {{QStringLiteral("HIGH"), tr("High")},
            {QStringLiteral("LOW"), tr("Low")},
            {QStringLiteral("QRP"), tr("QRP")}};
}

QList<CabrilloOptions::Option> CabrilloOptions::stationOptions()
{
    TUVO_TRACE_ENTRY;
    return {{QStringLiteral("FIXED"), tr("Fixed")},
            {QStringLiteral("MOBILE"), tr("Mobile")},
            {QStringLiteral("PORTABLE"), tr("Portable")},
            {QStringLiteral("ROVER"), tr("Rover")},
            {QStringLiteral("ROVER-LIMITED"), tr("Rover Limited")},
            {QStringLiteral("ROVER-UNLIMITED"), tr("Rover Unlimited")},
            {QStringLiteral("EXPEDITION"), tr("Expedition")},
            {QStringLiteral("HQ"), tr("HQ")},
            {QStringLiteral("SCHOOL"), tr("School")},
            {QStringLiteral("DISTRIBUTED"), tr("Distributed")}};
}

QList<CabrilloOptions::Option> CabrilloOptions::transmitterOptions()
{
    TUVO_TRACE_ENTRY;
    return {{QStringLiteral("ONE"), tr("One")},
            {QStringLiteral("TWO"), tr("Two")},
            {QStringLiteral("LIMITED"), tr("Limited")},
            {QStringLiteral("UNLIMITED"), tr("Unlimited")},
            {QStringLiteral("SWL"), tr("SWL")}};
}

QList<CabrilloOptions::Option> CabrilloOptions::timeOptions()
{
    TUVO_TRACE_ENTRY;
    return {{QStringLiteral("6-HOURS"), tr("6 Hours")},
            {QStringLiteral("12-HOURS"), tr("12 Hours")},
            {QStringLiteral("24-HOURS"), tr("24 Hours")}};
}

QList<CabrilloOptions::Option> CabrilloOptions::overlayOptions()
{
    TUVO_TRACE_ENTRY;
    return {{QStringLiteral("CLASSIC"), tr("Classic")},
            {QStringLiteral("ROOKIE"), tr("Rookie")},
            {QStringLiteral("TB-WIRES"), tr("TB Wires")},
            {QStringLiteral("NOVICE-TECH"), tr("Novice/Tech")},
            {QStringLiteral("OVER-50"), tr("Over 50")}};
}

QList<CabrilloOptions::Option> CabrilloOptions::formatterOptions()
{
    TUVO_TRACE_ENTRY;
    // The null value stands for no formatter, which leaves the text as stored apart from line
    // breaks and width.
    return {{QString(), tr("Text (left-aligned)")},
            {FORMATTER_FREQ_KHZ, tr("Frequency (kHz)")},
            {FORMATTER_TIME_HHMM, tr("Time (HHMM)")},
            {FORMATTER_DATE_YYYY_MM_DD, tr("Date (YYYY-MM-DD)")},
            {FORMATTER_RST_SHORT, tr("RST Short (drop last digit)")},
            {FORMATTER_UPPER, tr("Uppercase")},
            {FORMATTER_MODE_CABRILLO, tr("Mode (Cabrillo)")},
            {FORMATTER_PADDED_NR, tr("Zero-Padded Nr.")},
            {FORMATTER_TRANSMITTER_ID, tr("Transmitter ID")}};
}
