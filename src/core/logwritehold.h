#ifndef CORE_LOGWRITEHOLD_H
#define CORE_LOGWRITEHOLD_H

#include <QObject>

// Tells that a long write of the log is under way on the GUI thread: an import run whose
// transaction stays open while events are processed (for its progress). Other writers that
// events may start meanwhile (a contact handed over by another program, the start-up recovery's
// own import) must not write into that transaction nor start a second run inside it: they ask
// isHeld() and go on at released().
//
// GUI thread only. Holds nest; released() is emitted (queued, from the event loop) once the last
// hold has ended.
class LogWriteHold : public QObject
{
    Q_OBJECT
public:
    static LogWriteHold *instance();

    bool isHeld() const { return m_holds > 0; }

    // Holds the log for its lifetime.
    class Scope
    {
    public:
        Scope();
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
    };

signals:
    void released();

private:
    LogWriteHold() = default;
    void acquire();
    void release();

    int m_holds = 0;
};

#endif // CORE_LOGWRITEHOLD_H
