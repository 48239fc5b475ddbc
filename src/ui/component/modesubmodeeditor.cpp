/*
 * Builds the mode/submode cell editor: two combo boxes in a margin-free row, bound to a
 * ModeSelectionController that lists every mode. Each change of the mode text runs
 * applyCurrentMode, so the submode list follows the mode. commitOnReturn is a static helper that
 * delegates call from their event filters to commit on Return or Enter.
 */
#include "ui/component/modesubmodeeditor.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>

#include "ui/component/modeselectioncontroller.h"

ModeSubmodeEditor::ModeSubmodeEditor(bool showMode, QWidget *parent)
    : QWidget(parent)
    , m_modeBox(new QComboBox(this))
    , m_submodeBox(new QComboBox(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_modeBox);
    layout->addWidget(m_submodeBox);

    // All options off: every mode is listed, an empty submode list disables the box rather than
    // hiding it, no submode is preselected and there is no fallback mode.
    m_controller = new ModeSelectionController(m_modeBox, m_submodeBox, false, false, false, false, this);
    connect(m_modeBox, &QComboBox::currentTextChanged, m_controller, &ModeSelectionController::applyCurrentMode);

    if (!showMode)
        m_modeBox->hide();
    // The view focuses the editor when it opens; typing should reach the box shown first.
    setFocusProxy(showMode ? m_modeBox : m_submodeBox);
}

void ModeSubmodeEditor::setModeSubmode(const QString &mode, const QString &submode)
{
    m_modeBox->setCurrentText(mode);
    // Called directly so the submode list is filled for this mode even when setting the text
    // emitted no change signal.
    m_controller->applyCurrentMode();
    m_submodeBox->setCurrentText(submode);
}

void ModeSubmodeEditor::installBoxFilter(QObject *filter)
{
    m_modeBox->installEventFilter(filter);
    m_submodeBox->installEventFilter(filter);
}

bool ModeSubmodeEditor::commitOnReturn(QAbstractItemDelegate *delegate, QObject *watched, QEvent *event)
{
    const auto *box = qobject_cast<QComboBox *>(watched);
    if (!box || event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // While the drop-down list is open, Return belongs to the list.
    if (box->view() && box->view()->isVisible())
        return false;
    // Both boxes are children of the editor, so the parent is the widget the view opened.
    QWidget *editor = box->parentWidget();
    if (!editor)
        return false;
    // Commit comes before close, so the pair is written while the editor still exists.
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor);
    return true;
}

#include "moc_modesubmodeeditor.cpp"
