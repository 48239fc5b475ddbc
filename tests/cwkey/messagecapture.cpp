/*
 * Installs a process-wide Qt message handler while one object lives and keeps the handler it
 * replaced, which the destructor puts back. Each message is stored with its type under a mutex,
 * because logging can come from any thread. Readers take a copy under the same lock.
 */
#include "messagecapture.h"

#include <QMutexLocker>
#include <QStringList>

// The static handler gets no user data, so it finds the live capture through this pointer.
MessageCapture *MessageCapture::s_active = nullptr;

MessageCapture::MessageCapture()
{
    s_active = this;
    m_previous = qInstallMessageHandler(&MessageCapture::handler);
}

MessageCapture::~MessageCapture()
{
    qInstallMessageHandler(m_previous);
    s_active = nullptr;
}

void MessageCapture::setHook(std::function<void(QtMsgType, const QString &)> hook)
{
    QMutexLocker locker(&m_lock);
    m_hook = std::move(hook);
}

QStringList MessageCapture::messages(QtMsgType type) const
{
    QMutexLocker locker(&m_lock);
    QStringList ret;
    for (const auto &[t, text] : m_messages)
        if (t == type)
            ret << text;
    return ret;
}

bool MessageCapture::contains(QtMsgType type, const QString &part) const
{
    const QStringList list = messages(type);
    for (const QString &text : list)
        if (text.contains(part))
            return true;
    return false;
}

void MessageCapture::clear()
{
    QMutexLocker locker(&m_lock);
    m_messages.clear();
}

void MessageCapture::handler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    MessageCapture *self = s_active;
    if (!self)
        return;
    // The hook is copied under the lock and called without it. A hook that logs again, or reads
    // messages, then does not block on the non-recursive mutex.
    std::function<void(QtMsgType, const QString &)> hook;
    {
        QMutexLocker locker(&self->m_lock);
        hook = self->m_hook;
    }
    if (hook)
        hook(type, msg);
    {
        QMutexLocker locker(&self->m_lock);
        self->m_messages.append({type, msg});
    }
    // Forwarding comes last, so the message still appears in the earlier handler's output after it
    // is recorded.
    if (self->m_previous)
        self->m_previous(type, context, msg);
}
