#ifndef UI_COMPONENT_MODESUBMODEEDITOR_H
#define UI_COMPONENT_MODESUBMODEEDITOR_H

#include <QWidget>

class QAbstractItemDelegate;
class QComboBox;
class QEvent;
class QObject;
class ModeSelectionController;

// The cell editor of mode and submode: a mode box and a submode box side by side, the submode
// box listing only the submodes of the mode in the mode box. Every mode of the modes table is
// offered, enabled or not, since a stored contact may carry any of them. Without showMode the
// mode box is hidden but still drives the submode list.
class ModeSubmodeEditor : public QWidget
{
    Q_OBJECT
public:
    explicit ModeSubmodeEditor(bool showMode, QWidget *parent = nullptr);

    QComboBox *modeBox() const { return m_modeBox; }
    QComboBox *submodeBox() const { return m_submodeBox; }
    ModeSelectionController *controller() const { return m_controller; }

    // Selects the mode, refills the submodes for it and selects the submode; a text that is
    // not listed leaves that box's selection as it was.
    void setModeSubmode(const QString &mode, const QString &submode);

    // Makes filter (the delegate) see the events of both boxes before they do.
    void installBoxFilter(QObject *filter);

    // The keyboard commit of both cell delegates, for an event on one of the boxes: Return or
    // Enter on a box whose drop-down list is closed makes the delegate commit the box's parent
    // (the editor) and close it, and is consumed (true). Every other event is left to the box
    // or the view (false); Return in an open list picks the item there.
    static bool commitOnReturn(QAbstractItemDelegate *delegate, QObject *watched, QEvent *event);

private:
    QComboBox *m_modeBox = nullptr;
    QComboBox *m_submodeBox = nullptr;
    ModeSelectionController *m_controller = nullptr;
};

#endif // UI_COMPONENT_MODESUBMODEEDITOR_H
