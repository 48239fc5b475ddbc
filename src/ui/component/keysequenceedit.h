#ifndef UI_COMPONENT_KEYSEQUENCEEDIT_H
#define UI_COMPONENT_KEYSEQUENCEEDIT_H

#include <QKeySequence>
#include <QWidget>

class QKeySequenceEdit;
class QPushButton;

// A key-sequence recorder with a clear button beside it.
class KeySequenceEdit : public QWidget
{
    Q_OBJECT
public:
    explicit KeySequenceEdit(QWidget *parent = nullptr);

    QKeySequence keySequence() const;
    void setKeySequence(const QKeySequence &sequence);

    QKeySequenceEdit *recorder() const { return keySequenceEdit; }
    QPushButton *clearButton() const { return button; }

signals:
    // The recorder finished recording a sequence.
    void editingFinished();
    // The clear button emptied the recorder.
    void clearPress();

private:
    QKeySequenceEdit *keySequenceEdit;
    QPushButton *button;
};

#endif // UI_COMPONENT_KEYSEQUENCEEDIT_H
