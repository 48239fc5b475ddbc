#ifndef UI_NOTICEBOXES_H
#define UI_NOTICEBOXES_H

#include "core/operatornotice.h"

// The operator's notices from the layers below the widgets as message boxes without a parent,
// and their progress as a progress dialog without a cancel button. In a process without
// widgets a notice is logged and no progress is shown. GUI thread.
class NoticeBoxes : public OperatorNotice::Handler
{
public:
    void show(OperatorNotice::Severity severity, const QString &title, const QString &text) override;
    std::unique_ptr<OperatorNotice::Progress> startProgress(const QString &label, int minimum, int maximum) override;
};

#endif // UI_NOTICEBOXES_H
