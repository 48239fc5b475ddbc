#include "cwkey/drivers/cwkey.h"

#include <QDebug>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.cwkey.driver.cwkey")

namespace {
constexpr int highestKnownValue = 4;

int knownOrLast(int value)
{
    if (value >= 0 && value <= highestKnownValue)
        return value;
    qCWarning(lcRuntime) << "Unknown Mode" << value;
    return highestKnownValue;
}
} // namespace

CWKey::CWKeyTypeID CWKey::intToTypeID(int value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << value;
    return static_cast<CWKeyTypeID>(knownOrLast(value));
}

CWKey::CWKeyModeID CWKey::intToModeID(int value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << value;
    return static_cast<CWKeyModeID>(knownOrLast(value));
}
