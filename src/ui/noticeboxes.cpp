/*
 * Turns operator notices into modal message boxes and progress reports into a QProgressDialog
 * owned by the returned object. Both depend on the application object being a QApplication.
 * Without one, a notice goes to the warning log as "title - text" and no progress object is
 * returned, so callers must accept null.
 */
#include "ui/noticeboxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.noticeboxes")

namespace {

bool haveWidgets()
{
    // qobject_cast yields null when the instance is a plain QCoreApplication, where no widget may
    // be created.
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

// Shown at once, without a modal loop; closed when destroyed.
class DialogProgress : public OperatorNotice::Progress
{
public:
    DialogProgress(const QString &label, int minimum, int maximum)
        : m_dialog(label, QString(), minimum, maximum)
    {
        m_dialog.show();
    }
    ~DialogProgress() override { m_dialog.close(); }

    void setValue(int value) override { m_dialog.setValue(value); }

private:
    QProgressDialog m_dialog;
};

} // namespace

void NoticeBoxes::show(OperatorNotice::Severity severity, const QString &title, const QString &text)
{
    TUVO_TRACE_ENTRY;

    if (!haveWidgets()) {
        qCWarning(lcRuntime).noquote() << title << "-" << text;
        return;
    }
    // Information stays the icon should severity hold a value outside the three cases.
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (severity) {
    case OperatorNotice::Severity::Information:
        icon = QMessageBox::Information;
        break;
    case OperatorNotice::Severity::Warning:
        icon = QMessageBox::Warning;
        break;
    case OperatorNotice::Severity::Critical:
        icon = QMessageBox::Critical;
        break;
    }
    // The texts name what came from outside (a club's id, a keyring's error): never markup.
    QMessageBox box(icon, title, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    // exec blocks in a local event loop until Ok is pressed.
    box.exec();
}

std::unique_ptr<OperatorNotice::Progress> NoticeBoxes::startProgress(const QString &label, int minimum, int maximum)
{
    TUVO_TRACE_ENTRY;

    // Callers get null here and must skip their progress updates.
    if (!haveWidgets())
        return nullptr;
    return std::make_unique<DialogProgress>(label, minimum, maximum);
}
