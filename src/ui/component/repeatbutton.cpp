#include "ui/component/repeatbutton.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>

#include <limits>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.component.repeatbutton")

namespace {

constexpr int progressStepMs = 20;

} // namespace

RepeatButton::RepeatButton(QWidget *parent)
    : QPushButton(parent)
    , m_repeatTimer(new QTimer(this))
{
    TUVO_TRACE_ENTRY;

    connect(m_repeatTimer, &QTimer::timeout, this, &RepeatButton::onTimeout);
    connect(&m_progressTimer, &QTimer::timeout, this, &RepeatButton::updateProgress);

    // The fill takes the colour the style gives a progress bar, so that it reads as progress.
    QProgressBar styleProbe;
    m_progressColor = styleProbe.palette().color(QPalette::Highlight);
    m_progressColor.setAlpha(128);
}

bool RepeatButton::isRepeating() const
{
    return m_repeatTimer->isActive();
}

void RepeatButton::handleClick()
{
    TUVO_TRACE_ENTRY;

    plainClick();
}

void RepeatButton::repeatClick()
{
    TUVO_TRACE_ENTRY;

    if (m_repeatTimer->isActive())
        return;
    startRepeat();
    click();
}

void RepeatButton::stop()
{
    TUVO_TRACE_ENTRY;

    m_repeatTimer->stop();
    m_progressTimer.stop();
    m_progress = 0;
    update();
}

void RepeatButton::resetInterval()
{
    TUVO_TRACE_ENTRY;

    m_lastClickTime = QDateTime();
    m_intervalMs = 0;
}

void RepeatButton::onTimeout()
{
    TUVO_TRACE_ENTRY;

    click();
    m_progressClock.restart();
}

void RepeatButton::updateProgress()
{
    // While the interval is unknown (resetInterval during a repeat) there is nothing to divide
    // by: the fill stays where it is.
    if (!m_repeatTimer->isActive() || m_intervalMs <= 0)
        return;
    const qint64 percent = m_progressClock.elapsed() * 100 / m_intervalMs;
    m_progress = int(qMin<qint64>(percent, 100));
    update();
}

void RepeatButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QPushButton::mousePressEvent(event);
        return;
    }
    if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) {
        // The ordinary click follows on release.
        startRepeat();
        QPushButton::mousePressEvent(event);
        return;
    }
    // Clicks on the press, without the pressed look, so no second click comes on release.
    plainClick();
    event->accept();
}

void RepeatButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    if (!m_repeatTimer->isActive())
        return;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_progressColor);
    painter.drawRect(0, 0, m_progress * width() / 100, height());
}

void RepeatButton::plainClick()
{
    m_lastClickTime = QDateTime::currentDateTimeUtc();
    if (m_repeatTimer->isActive()) {
        // A click while repeating only stops; the interval stays for the next Shift click.
        qCDebug(lcRuntime) << "Repeat stopped by a click";
        stop();
        return;
    }
    m_intervalMs = 0;
    click();
}

void RepeatButton::startRepeat()
{
    if (m_intervalMs == 0) {
        if (m_lastClickTime.isNull()) {
            qCDebug(lcRuntime) << "No earlier click - nothing to repeat";
            return;
        }
        m_intervalMs = int(qMin<qint64>(m_lastClickTime.msecsTo(QDateTime::currentDateTimeUtc()),
                                        std::numeric_limits<int>::max()));
    }
    if (m_intervalMs <= 0)
        return;

    qCDebug(lcRuntime) << "Repeating every" << m_intervalMs << "ms";
    m_repeatTimer->start(m_intervalMs);
    m_progressTimer.start(progressStepMs);
    m_progressClock.start();
}

#include "moc_repeatbutton.cpp"
