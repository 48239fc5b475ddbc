#ifndef UI_COMPONENT_BOUNDEDSPINBOX_H
#define UI_COMPONENT_BOUNDEDSPINBOX_H

#include <QSpinBox>

// A whole-number spin box that keeps a number typed outside its range as typed, instead of
// dropping the key that leaves the range ("99999" would silently read "9999") or putting the
// last value back when the field is left. Such a text is not acceptable input: value() keeps the
// last number in range, and the form that owns the box refuses the typed one with a message
// naming the range (lowest() to maximum()). No signals of its own.
class BoundedSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit BoundedSpinBox(QWidget *parent = nullptr);

    // Whether the box shows a whole number outside minimum() to maximum().
    bool holdsOutOfRange() const;
    // The lowest number an operator may type: the minimum of a box with a special value text is
    // that text's, and the numbers start one above it.
    int lowest() const;

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The number a text holds without prefix and suffix; false when it holds none.
    bool typedNumber(const QString &text, qlonglong *number) const;
};

#endif // UI_COMPONENT_BOUNDEDSPINBOX_H
