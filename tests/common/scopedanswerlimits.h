#ifndef TESTS_SCOPEDANSWERLIMITS_H
#define TESTS_SCOPEDANSWERLIMITS_H

#include "service/onlineservice.h"

// While it lives, an answer of the kind may hold at most bytes and take at most overallMs in
// all (0 or less: each as it was); the limits in force before come back when it goes.
class ScopedAnswerLimits
{
public:
    ScopedAnswerLimits(OnlineService::AnswerKind kind, qint64 bytes, int overallMs = 0)
        : m_kind(kind)
        , m_bytes(OnlineService::answerLimitBytes(kind))
        , m_overallMs(OnlineService::overallTimeoutMs(kind))
    {
        if (bytes > 0)
            OnlineService::setAnswerLimitBytes(kind, bytes);
        if (overallMs > 0)
            OnlineService::setOverallTimeoutMs(kind, overallMs);
    }
    ~ScopedAnswerLimits()
    {
        OnlineService::setAnswerLimitBytes(m_kind, m_bytes);
        OnlineService::setOverallTimeoutMs(m_kind, m_overallMs);
    }
    ScopedAnswerLimits(const ScopedAnswerLimits &) = delete;
    ScopedAnswerLimits &operator=(const ScopedAnswerLimits &) = delete;

private:
    const OnlineService::AnswerKind m_kind;
    const qint64 m_bytes;
    const int m_overallMs;
};

#endif // TESTS_SCOPEDANSWERLIMITS_H
