/*
 * Converts stored integers into the keyer type and mode enums and logs a warning for any value
 * outside 0 to 4. A type number is passed through unchanged either way, while an unknown mode
 * number is replaced by 4.
 */
#include "data/cwkeytype.h"

#include "core/debuglog.h"

// The conversions came from the keyer's driver base and log under its name.
TUVO_LOGGING_MODULE("tuvo.cwkey.driver.cwkey")

namespace {

constexpr int highestKnownValue = 4;

bool isKnown(int value)
{
    return value >= 0 && value <= highestKnownValue;
}

} // namespace

CWKeyType::CWKeyTypeID CWKeyType::intToTypeID(int value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << value;

    if (!isKnown(value))
        qCWarning(lcRuntime) << "Unknown Mode" << value;
    return static_cast<CWKeyTypeID>(value);
}

CWKeyType::CWKeyModeID CWKeyType::intToModeID(int value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << value;

    if (isKnown(value))
        return static_cast<CWKeyModeID>(value);
    qCWarning(lcRuntime) << "Unknown Mode" << value;
    return static_cast<CWKeyModeID>(highestKnownValue);
}
