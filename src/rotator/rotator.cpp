#include "rotator/rotator.h"

#include "core/debuglog.h"
#include "core/threadcall.h"

TUVO_LOGGING_MODULE("tuvo.rotator.rotator")

namespace {
constexpr int shutdownTimeoutMs = 5000;
}

Rotator::Rotator(QObject *parent)
    : QObject(parent)
{
    TUVO_TRACE_ENTRY;
}

Rotator *Rotator::instance()
{
    static Rotator instance;
    return &instance;
}

void Rotator::start()
{
    TUVO_TRACE_ENTRY;
}

void Rotator::shutdown()
{
    TUVO_TRACE_ENTRY;

    if (!invokeAndWait(this, [this] { shutdownImpl(); }, shutdownTimeoutMs))
        qCWarning(lcRuntime) << "Rotator shutdown did not finish within" << shutdownTimeoutMs << "ms";
}

void Rotator::shutdownImpl()
{
    TUVO_TRACE_ENTRY;
}
