#ifndef UI_COMPONENT_SELECTIONCONTROL_H
#define UI_COMPONENT_SELECTIONCONTROL_H

#include <QAbstractButton>

// A checkable button that reports every change of its check state, by click or by
// setChecked(), as stateChanged() and hands it to applyState() of the subclass, which draws.
class SelectionControl : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SelectionControl(QWidget *parent = nullptr);

signals:
    // Qt::Checked (2) or Qt::Unchecked (0).
    void stateChanged(int state);

protected:
    virtual void applyState(int state) = 0;

    void checkStateSet() override;
    void nextCheckState() override;
    void enterEvent(QEnterEvent *event) override;

private:
    void reportState();
};

#endif // UI_COMPONENT_SELECTIONCONTROL_H
