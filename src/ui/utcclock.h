#ifndef UI_UTCCLOCK_H
#define UI_UTCCLOCK_H

#include <QDateTime>

#include <functional>

// The one source of "now" for the panels that draw the sun (the image map's night side and the
// clock): the system clock in UTC, or a source a test sets so that those panels run at fixed
// instants. GUI thread only.
namespace UtcClock {

QDateTime now();

// An empty source brings back the system clock.
void setSource(std::function<QDateTime()> source);

} // namespace UtcClock

#endif // UI_UTCCLOCK_H
