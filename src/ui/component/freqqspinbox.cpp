/*
 * Frequency spin box that passes value changes through a debounce stage and adds jumps between
 * band starts. Every valueChanged reaches onValueChangedImmediate, which either emits
 * debouncedValueChanged at once or stores the value and restarts a single-shot timer whose timeout
 * calls flushDebounced. The band jumps walk the list last read by loadBands and rely on it being
 * sorted by start.
 */
#include "ui/component/freqqspinbox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

#include "core/debuglog.h"
#include "data/bandplan.h"

TUVO_LOGGING_MODULE("tuvo.ui.component.freqqspinbox")

FreqQSpinBox::FreqQSpinBox(QWidget *parent)
    : BaseDoubleSpinBox(parent)
{
    TUVO_TRACE_ENTRY;

    loadBands();
    m_debounceTimer.setSingleShot(true);
    connect(&m_debounceTimer, &QTimer::timeout, this, &FreqQSpinBox::flushDebounced);
    connect(this, &QDoubleSpinBox::valueChanged, this, &FreqQSpinBox::onValueChangedImmediate);
}

FreqQSpinBox::~FreqQSpinBox() = default;

void FreqQSpinBox::loadBands()
{
    TUVO_TRACE_ENTRY;

    m_bands = BandPlan::bandsList(false, true);
}

void FreqQSpinBox::onValueChangedImmediate(double valueMHz)
{
    if (!m_debounceEnabled) {
        emit debouncedValueChanged(valueMHz);
        return;
    }
    m_pendingValue = valueMHz;
    m_hasPendingValue = true;
    if (m_debounceIntervalMs != 0) {
        // Restarting the timer at every change means only the last value of a burst is emitted,
        // one interval after it.
        m_debounceTimer.start(m_debounceIntervalMs);
        return;
    }
    // An interval of 0 emits at once even with debounce on, clearing the pending flag so a later
    // flush sends nothing.
    m_hasPendingValue = false;
    emit debouncedValueChanged(valueMHz);
}

void FreqQSpinBox::flushDebounced()
{
    // With nothing pending (already sent or never set), a timeout or a switch-off emits nothing.
    if (!m_hasPendingValue)
        return;
    m_hasPendingValue = false;
    emit debouncedValueChanged(m_pendingValue);
}

void FreqQSpinBox::setDebounceEnabled(bool on)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << on;

    if (on == m_debounceEnabled)
        return;
    m_debounceEnabled = on;
    if (on)
        return;
    // Stops the timer before flushing, so no timeout fires after debounce is switched off.
    m_debounceTimer.stop();
    flushDebounced();
}

void FreqQSpinBox::setDebounceInterval(int ms)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << ms;

    m_debounceIntervalMs = qMax(0, ms);
}

void FreqQSpinBox::setSelectAllOnStep(bool on)
{
    m_selectAllOnStep = on;
    if (!on)
        lineEdit()->deselect();
}

void FreqQSpinBox::stepBy(int steps)
{
    BaseDoubleSpinBox::stepBy(steps);
    // Clears any selection the step left when select-all is switched off.
    if (!m_selectAllOnStep)
        lineEdit()->deselect();
}

void FreqQSpinBox::jumpToNextBand()
{
    if (m_bands.isEmpty())
        return;
    const double current = value();
    for (const Band &band : std::as_const(m_bands)) {
        // The first start strictly above the value wins: from 14.2 with starts 7.0, 14.0 and 21.0
        // that is 21.0; at or above the last start nothing changes.
        if (band.start > current) {
            setValue(band.start);
            if (m_selectAllOnStep)
                selectAll();
            return;
        }
    }
}

void FreqQSpinBox::jumpToPreviousBand()
{
    if (m_bands.isEmpty())
        return;
    const double current = value();
    // Below the lowest band the jump goes up to it rather than nowhere.
    double target = m_bands.first().start;
    // Keeps the last start strictly below the value: from 14.2 with starts 7.0, 14.0 and 21.0 the
    // target is 14.0, and from exactly 14.0 it is 7.0.
    for (const Band &band : std::as_const(m_bands)) {
        if (band.start < current)
            target = band.start;
    }
    setValue(target);
    if (m_selectAllOnStep)
        selectAll();
}

void FreqQSpinBox::keyPressEvent(QKeyEvent *event)
{
    // A read-only box lets Page Up and Page Down fall through to the base handling.
    if (!isReadOnly()) {
        if (event->key() == Qt::Key_PageUp) {
            jumpToNextBand();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_PageDown) {
            jumpToPreviousBand();
            event->accept();
            return;
        }
    }
    BaseDoubleSpinBox::keyPressEvent(event);
}

void FreqQSpinBox::wheelEvent(QWheelEvent *event)
{
    if (!isReadOnly() && (event->modifiers() & Qt::ControlModifier)) {
        // Any upward turn jumps up; any other, including a purely horizontal one with a y delta of
        // 0, jumps down.
        if (event->angleDelta().y() > 0)
            jumpToNextBand();
        else
            jumpToPreviousBand();
        event->accept();
        return;
    }
    // Calls QAbstractSpinBox directly, so wheel handling in BaseDoubleSpinBox is skipped here.
    QAbstractSpinBox::wheelEvent(event);
}

#include "moc_freqqspinbox.cpp"
