#include "core/logwritehold.h"

#include <QMetaObject>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.logwritehold")

LogWriteHold *LogWriteHold::instance()
{
    static LogWriteHold instance;
    return &instance;
}

void LogWriteHold::acquire()
{
    ++m_holds;
    qCDebug(lcRuntime) << "held" << m_holds;
}

void LogWriteHold::release()
{
    if (m_holds == 0)
        return;
    --m_holds;
    qCDebug(lcRuntime) << "released" << m_holds;
    if (m_holds > 0)
        return;
    // From the event loop: whoever waits starts its write after the holder has left its scope
    // (and committed), not inside the holder's destructor.
    QMetaObject::invokeMethod(
        this,
        [this]() {
            if (m_holds == 0)
                emit released();
        },
        Qt::QueuedConnection);
}

LogWriteHold::Scope::Scope()
{
    LogWriteHold::instance()->acquire();
}

LogWriteHold::Scope::~Scope()
{
    LogWriteHold::instance()->release();
}

#include "moc_logwritehold.cpp"
