/*
 * admit passes each kind's first linesPerKind lines and counts the rest; takeOmittedLines reports
 * those counts, then clears them.
 */
#include "logformat/loglinecap.h"

LogLineCap::LogLineCap(int linesPerKind)
    : m_linesPerKind(linesPerKind)
{
}

bool LogLineCap::admit(const QString &kind)
{
    qint64 &written = m_written[kind];
    if (written < m_linesPerKind) {
        ++written;
        return true;
    }
    qint64 &omitted = m_omitted[kind];
    // Old count zero: a kind joins m_order only on its first omitted line.
    if (omitted++ == 0)
        m_order.append(kind);
    return false;
}

QStringList LogLineCap::takeOmittedLines()
{
    QStringList lines;
    for (const QString &kind : std::as_const(m_order))
        lines << QStringLiteral("... and %1 more like this (%2)").arg(m_omitted.value(kind)).arg(kind);
    m_order.clear();
    m_omitted.clear();
    return lines;
}
