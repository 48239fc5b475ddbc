#include "ui/component/repaintholder.h"

#include <QWidget>

RepaintHolder::RepaintHolder(QWidget *widget, int intervalMs, int paintedAtOnce, QObject *parent)
    : QObject(parent)
    , m_widget(widget)
    , m_paintedAtOnce(paintedAtOnce)
{
    m_timer.setInterval(intervalMs);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &RepaintHolder::intervalEnded);
}

void RepaintHolder::changed()
{
    if (!m_widget)
        return;
    if (!m_timer.isActive()) {
        m_changesInInterval = 0;
        m_timer.start();
    }
    if (++m_changesInInterval > m_paintedAtOnce && m_widget->updatesEnabled())
        m_widget->setUpdatesEnabled(false);
}

bool RepaintHolder::holding() const
{
    return m_widget && !m_widget->updatesEnabled();
}

void RepaintHolder::intervalEnded()
{
    if (!m_widget)
        return;
    if (m_widget->updatesEnabled()) {
        m_changesInInterval = 0;   // a quiet interval: changes are painted as they come again
        return;
    }
    // One repaint shows the changes made meanwhile; the flood may go on.
    m_widget->setUpdatesEnabled(true);
    m_changesInInterval = m_paintedAtOnce;
    m_timer.start();
}

#include "moc_repaintholder.cpp"
