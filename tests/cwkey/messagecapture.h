#ifndef TESTS_CWKEY_MESSAGECAPTURE_H
#define TESTS_CWKEY_MESSAGECAPTURE_H

#include <QList>
#include <QMutex>
#include <QString>
#include <QtMessageHandler>

#include <functional>

// Records the messages the process logs, from every thread, while it lives; each still reaches
// the handler installed before (the test log). A hook, when set, runs on the logging thread
// before the message is recorded.
class MessageCapture
{
public:
    MessageCapture();
    ~MessageCapture();

    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    void setHook(std::function<void(QtMsgType, const QString &)> hook);
    // Messages of the type, oldest first.
    QStringList messages(QtMsgType type) const;
    bool contains(QtMsgType type, const QString &part) const;
    void clear();

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &msg);

    static MessageCapture *s_active;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_lock;
    QList<QPair<QtMsgType, QString>> m_messages;
    std::function<void(QtMsgType, const QString &)> m_hook;
};

#endif // TESTS_CWKEY_MESSAGECAPTURE_H
