#ifndef TESTS_DIALOGANSWERER_H
#define TESTS_DIALOGANSWERER_H

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <functional>

class QDialog;
class QTimer;

// Answers modal message boxes and dialogs that a test triggers. Many boxes have no parent and
// run their own event loop, so the answerer polls the top-level widgets from a timer, which
// keeps firing inside nested loops. Each box it answers is recorded.
class DialogAnswerer : public QObject
{
    Q_OBJECT
public:
    struct Answered
    {
        QString className;
        QString title;
        QString text;
        // How a message box shows its text (plain text, markup, or its guess).
        Qt::TextFormat textFormat = Qt::AutoText;
    };

    explicit DialogAnswerer(QObject *parent = nullptr);

    // The button pressed on message boxes; default: the box's escape or default button.
    void setMessageBoxButton(QMessageBox::StandardButton button) { m_button = button; }
    // Called for any other modal dialog; default: accept().
    void setDialogHandler(std::function<void(QDialog *)> handler) { m_dialogHandler = std::move(handler); }
    // Called with each record as it is answered (for example to print it from a child process).
    void setObserver(std::function<void(const Answered &)> observer) { m_observer = std::move(observer); }

    const QList<Answered> &answered() const { return m_answered; }
    // The message boxes among them, in order.
    QList<Answered> messageBoxes() const;
    void clear() { m_answered.clear(); }

    // Waits (processing events) until at least count boxes were answered.
    bool waitForAnswered(int count, int timeoutMs = 5000);

private:
    void poll();

    QTimer *m_timer = nullptr;
    QMessageBox::StandardButton m_button = QMessageBox::NoButton;
    std::function<void(QDialog *)> m_dialogHandler;
    std::function<void(const Answered &)> m_observer;
    QList<Answered> m_answered;
};

#endif // TESTS_DIALOGANSWERER_H
