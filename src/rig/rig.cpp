#include "rig/rig.h"

#include "core/debuglog.h"
#include "core/threadcall.h"

TUVO_LOGGING_MODULE("tuvo.rig.rig")

namespace {
constexpr int shutdownTimeoutMs = 5000;
}

Rig::Rig(QObject *parent)
    : QObject(parent)
{
    TUVO_TRACE_ENTRY;
}

Rig *Rig::instance()
{
    static Rig instance;
    return &instance;
}

void Rig::start()
{
    TUVO_TRACE_ENTRY;
}

void Rig::shutdown()
{
    TUVO_TRACE_ENTRY;

    if (!invokeAndWait(this, [this] { shutdownImpl(); }, shutdownTimeoutMs))
        qCWarning(lcRuntime) << "Rig shutdown did not finish within" << shutdownTimeoutMs << "ms";
}

void Rig::shutdownImpl()
{
    TUVO_TRACE_ENTRY;
}
