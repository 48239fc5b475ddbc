#ifndef UI_COMPONENT_FREQQSPINBOX_H
#define UI_COMPONENT_FREQQSPINBOX_H

#include <QList>
#include <QTimer>

#include "ui/component/basedoublespinbox.h"

struct Band;

// A frequency field in MHz. Page Up/Down and Ctrl + wheel jump between the starts of the
// enabled bands; a read-only box behaves as a plain spin box. debouncedValueChanged() is the
// signal to act on (to retune a rig): with the debounce on, a burst of changes yields one
// signal, the interval after the last change, carrying the last value. GUI thread only.
class FreqQSpinBox : public BaseDoubleSpinBox
{
    Q_OBJECT
public:
    explicit FreqQSpinBox(QWidget *parent = nullptr);
    ~FreqQSpinBox() override;

    // Switching off sends a pending value at once.
    void setDebounceEnabled(bool on);
    // Milliseconds; a negative interval counts as 0 (no delay).
    void setDebounceInterval(int ms);
    // Whether the text stays selected after a step or a band jump (default true).
    void setSelectAllOnStep(bool on);

    void stepBy(int steps) override;

signals:
    void debouncedValueChanged(double valueMHz);

public slots:
    // Reads the enabled bands again, so that band changes in the settings take effect.
    void loadBands();
    void onValueChangedImmediate(double valueMHz);
    void flushDebounced();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void jumpToNextBand();
    void jumpToPreviousBand();

    QList<Band> m_bands;   // ascending by start
    bool m_selectAllOnStep = true;
    QTimer m_debounceTimer;
    int m_debounceIntervalMs = 150;
    bool m_debounceEnabled = false;
    double m_pendingValue = 0.0;
    bool m_hasPendingValue = false;
};

#endif // UI_COMPONENT_FREQQSPINBOX_H
