#ifndef UI_COMPONENT_BASEDOUBLESPINBOX_H
#define UI_COMPONENT_BASEDOUBLESPINBOX_H

#include <QDoubleSpinBox>

// A decimal spin box whose separator is always the point, whatever the user's locale: it
// works in the C locale and drops the comma key, so "7,5" can never be read as 75 or 7.5
// depending on who types it. No signals of its own.
class BaseDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit BaseDoubleSpinBox(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

#endif // UI_COMPONENT_BASEDOUBLESPINBOX_H
