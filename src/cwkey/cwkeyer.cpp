#include "cwkey/cwkeyer.h"

#include <QTimer>

#include "core/debuglog.h"
#include "core/threadcall.h"

TUVO_LOGGING_MODULE("tuvo.cwkey.cwkeyer")

namespace {
constexpr int shutdownTimeoutMs = 5000;
}

CWKeyer::CWKeyer(QObject *parent)
    : QObject(parent)
{
    TUVO_TRACE_ENTRY;
}

CWKeyer *CWKeyer::instance()
{
    static CWKeyer instance;
    return &instance;
}

void CWKeyer::start()
{
    TUVO_TRACE_ENTRY;

    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &CWKeyer::update);
    m_timer->start(1000);
}

void CWKeyer::update()
{
}

void CWKeyer::shutdown()
{
    TUVO_TRACE_ENTRY;

    if (!invokeAndWait(this, [this] { shutdownImpl(); }, shutdownTimeoutMs))
        qCWarning(lcRuntime) << "CWKeyer shutdown did not finish within" << shutdownTimeoutMs << "ms";
}

void CWKeyer::shutdownImpl()
{
    TUVO_TRACE_ENTRY;

    if (m_timer)
        m_timer->stop();
}
