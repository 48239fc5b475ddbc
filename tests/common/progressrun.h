#ifndef TESTS_COMMON_PROGRESSRUN_H
#define TESTS_COMMON_PROGRESSRUN_H

#include <QDialog>
#include <QList>
#include <QProgressDialog>
#include <QWidget>

#include "common/dialoganswerer.h"

// Helpers for dialogs that run services one after another, each under a progress window.
namespace ProgressRun {

// The named child, or null with a warning.
template <typename T>
T *child(QWidget &parent, const char *name)
{
    auto *found = parent.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

// What the answerer met besides the progress windows: message boxes and other dialogs.
inline QList<DialogAnswerer::Answered> boxes(const DialogAnswerer &answerer)
{
    QList<DialogAnswerer::Answered> found;
    for (const auto &answered : answerer.answered()) {
        if (answered.className != QLatin1String("QProgressDialog"))
            found.append(answered);
    }
    return found;
}

// The progress window on show: one of an earlier step may still wait for its deletion.
inline QProgressDialog *visibleProgress(QWidget &dialog)
{
    for (auto *progress : dialog.findChildren<QProgressDialog *>()) {
        if (progress->isVisible())
            return progress;
    }
    return nullptr;
}

// The answerer accepts every dialog but the progress windows, which are left to the run.
inline void leaveProgress(DialogAnswerer &answerer)
{
    answerer.setDialogHandler([](QDialog *shown) {
        if (!qobject_cast<QProgressDialog *>(shown))
            shown->accept();
    });
}

} // namespace ProgressRun

#endif // TESTS_COMMON_PROGRESSRUN_H
