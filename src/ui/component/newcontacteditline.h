#ifndef UI_COMPONENT_NEWCONTACTEDITLINE_H
#define UI_COMPONENT_NEWCONTACTEDITLINE_H

#include <QLineEdit>

// The line edit of the contact form, made for typing a contact without the mouse. Entering a
// field by keyboard or mouse puts the cursor at the end with nothing selected and emits
// focusIn(); leaving it shows the start of the text again and emits focusOut(). Switching
// windows or opening a popup (completer list, context menu) emits neither and leaves the
// cursor alone.
class NewContactEditLine : public QLineEdit
{
    Q_OBJECT
public:
    explicit NewContactEditLine(QWidget *parent = nullptr);

    // Sets the text with the cursor at the start, so the beginning of a long value shows.
    void setText(const QString &text);
    // For fields where a space means nothing: the space bar moves to the next field.
    void setSpaceMovesFocus(bool on);

signals:
    void focusIn();
    void focusOut();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_spaceMovesFocus = false;
};

#endif // UI_COMPONENT_NEWCONTACTEDITLINE_H
