#include "app/terminationrequest.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.terminationrequest")

namespace {

std::atomic<bool> requestMade{false};

// New dialogs are looked for this often once the request is made.
constexpr int dismissIntervalMs = 100;
// Dialogs opened one inside another are ended from the top, several in one pass.
constexpr int dismissedPerPass = 16;

QWidget *openModalOrPopup()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::activeModalWidget();
}

} // namespace

TerminationRequest::TerminationRequest(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    TUVO_TRACE_ENTRY;
    m_timer->setInterval(dismissIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &TerminationRequest::dismissOpen);
}

TerminationRequest::~TerminationRequest() = default;

bool TerminationRequest::isRequested()
{
    return requestMade.load();
}

void TerminationRequest::request()
{
    TUVO_TRACE_ENTRY;

    if (m_requested)
        return;
    m_requested = true;
    requestMade.store(true);
    qCInfo(lcRuntime) << "Termination requested; open dialogs are ended";
    // Timers fire inside every modal loop, so a dialog that opens later is met there.
    m_timer->start();
    dismissOpen();
}

void TerminationRequest::dismiss(QWidget *widget)
{
    TUVO_TRACE_ENTRY;

    if (!widget)
        return;
    qCDebug(lcParams) << widget->metaObject()->className() << widget->windowTitle();

    if (auto *progress = qobject_cast<QProgressDialog *>(widget)) {
        // Its rejection would only hide it: the work it watches goes on unless cancelled.
        progress->cancel();
        return;
    }
    if (auto *box = qobject_cast<QMessageBox *>(widget)) {
        // A box answers Escape with the button it chose for it; one without such a button
        // ignores the key and is rejected, which no caller takes for a yes.
        QPointer<QMessageBox> guard(box);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &escape);
        if (guard && guard->isVisible())
            guard->reject();
        return;
    }
    if (auto *dialog = qobject_cast<QDialog *>(widget)) {
        dialog->reject();
        return;
    }
    widget->close();
}

void TerminationRequest::dismissOpen()
{
    for (int i = 0; i < dismissedPerPass; ++i) {
        QWidget *open = openModalOrPopup();
        if (!open)
            break;
        QPointer<QWidget> guard(open);
        dismiss(open);
        // One that refuses to go (hidden again at once, say) is met again on the next pass
        // instead of holding this one.
        if (guard && openModalOrPopup() == guard)
            break;
    }
    if (!m_settled && !openModalOrPopup()) {
        m_settled = true;
        emit settled();
    }
}

#include "moc_terminationrequest.cpp"
