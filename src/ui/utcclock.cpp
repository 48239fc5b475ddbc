/*
 * Holds a replaceable clock in a function-local static; now() converts its result to UTC, else
 * reads the system UTC clock.
 */
#include "ui/utcclock.h"

namespace {

std::function<QDateTime()> &source()
{
    static std::function<QDateTime()> clock;
    return clock;
}

} // namespace

namespace UtcClock {

QDateTime now()
{
    return source() ? source()().toUTC() : QDateTime::currentDateTimeUtc();
}

void setSource(std::function<QDateTime()> clock)
{
    source() = std::move(clock);
}

} // namespace UtcClock
