#ifndef UI_COMPONENT_NEWCONTACTRSTEDITLINE_H
#define UI_COMPONENT_NEWCONTACTRSTEDITLINE_H

#include "ui/component/newcontacteditline.h"

// A signal-report field: up to seven non-blank characters (an input mask), and on focus the
// cursor stands where the operator is expected to type, e.g. before the middle digit of "599".
class NewContactRSTEditLine : public NewContactEditLine
{
    Q_OBJECT
public:
    explicit NewContactRSTEditLine(QWidget *parent = nullptr);

    // Hides QLineEdit::setMaxLength: the mask must follow the length, or a longer mask would
    // still let more characters in.
    void setMaxLength(int length);
    // Character position of the cursor after the field gains focus.
    void setFocusCursorPosition(int position);

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    int m_focusCursorPosition = 0;
};

#endif // UI_COMPONENT_NEWCONTACTRSTEDITLINE_H
