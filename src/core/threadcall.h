#ifndef CORE_THREADCALL_H
#define CORE_THREADCALL_H

#include <functional>

class QObject;

// Runs fn on the thread of target and waits for it at most timeoutMs. Runs it directly when
// called on that thread or when the thread does not run. False when the wait timed out; fn
// then still runs later, so it must not capture anything of the caller's stack.
bool invokeAndWait(QObject *target, std::function<void()> fn, int timeoutMs);

#endif // CORE_THREADCALL_H
