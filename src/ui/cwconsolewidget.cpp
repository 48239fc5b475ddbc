#include "ui/cwconsolewidget.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.cwconsolewidget")

CWConsoleWidget::CWConsoleWidget(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("CW Console"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);

    m_actionHaltCW = new QAction(tr("Halt CW"), this);
    m_actionHaltCW->setObjectName(QStringLiteral("actionHaltCW"));
    m_actionHaltCW->setShortcut(QKeySequence(QStringLiteral("Alt+T")));
    m_actionHaltCW->setShortcutContext(Qt::ApplicationShortcut);
    m_actionHaltCW->setProperty("changeableshortcut", true);
    addAction(m_actionHaltCW);
    connect(m_actionHaltCW, &QAction::triggered, this, &CWConsoleWidget::haltButtonPressed);
}

void CWConsoleWidget::cwKeySpeedIncrease()
{
    TUVO_TRACE_ENTRY;
}

void CWConsoleWidget::cwKeySpeedDecrease()
{
    TUVO_TRACE_ENTRY;
}

void CWConsoleWidget::cwShortcutProfileIncrease()
{
    TUVO_TRACE_ENTRY;
}

void CWConsoleWidget::cwShortcutProfileDecrease()
{
    TUVO_TRACE_ENTRY;
}

void CWConsoleWidget::registerContactWidget(NewContactWidget *contactWidget)
{
    qCDebug(lcParams) << contactWidget;
}

void CWConsoleWidget::rigConnectHandler()
{
    qCDebug(lcParams) << "rigConnectHandler";
}

void CWConsoleWidget::rigDisconnectHandler()
{
    qCDebug(lcParams) << "rigDisconnectHandler";
}

void CWConsoleWidget::setWPM(int wpm)
{
    qCDebug(lcParams) << "setWPM" << wpm;
}

void CWConsoleWidget::appendCWEchoText(const QString &text)
{
    qCDebug(lcParams) << "appendCWEchoText" << text;
}

void CWConsoleWidget::cwKeyConnected(const QString &profileName)
{
    qCDebug(lcParams) << "cwKeyConnected" << profileName;
}

void CWConsoleWidget::cwKeyDisconnected()
{
    qCDebug(lcParams) << "cwKeyDisconnected";
}

void CWConsoleWidget::pressMacroButton(int button)
{
    qCDebug(lcParams) << "pressMacroButton" << button;
}

void CWConsoleWidget::haltButtonPressed()
{
    qCDebug(lcParams) << "haltButtonPressed";
}

void CWConsoleWidget::reloadSettings()
{
    qCDebug(lcParams) << "reloadSettings";
}

void CWConsoleWidget::stopRepeateButtons()
{
    qCDebug(lcParams) << "stopRepeateButtons";
}
