/*
 * A console for sending Morse through the CWKeyer singleton. Typed text or a macro button's text
 * is uppercased, its angle-bracket tokens are replaced from the registered contact form, and the
 * result is sent with a trailing word space and echoed in the console. Keyer and rig connect and
 * disconnect handlers turn the controls on or off through allowMorseSending. The speed spin box's
 * valueChanged passes every speed to both keyer and rig. Profile combos are filled under a signal
 * blocker and then the change handler is called directly; the shortcut handler relabels seven
 * macro buttons and makes the F-key shortcuts on its first successful run.
 */
#include "ui/cwconsolewidget.h"

#include <QAction>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QTextCursor>
#include <QTimer>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "core/logwritetransaction.h"
#include "cwkey/cwkeyer.h"
#include "data/cwkeyprofile.h"
#include "data/cwshortcutprofile.h"
#include "rig/rig.h"
#include "ui/component/profilechoice.h"
#include "ui/component/repeatbutton.h"
#include "ui/component/storerefusal.h"
#include "ui/newcontactwidget.h"
#include "ui_cwconsolewidget.h"

TUVO_LOGGING_MODULE("tuvo.ui.cwconsolewidget")

namespace {

// The key profile combo is coloured green while a keyer is connected and red otherwise.
const QString connectedStyle = QStringLiteral("QComboBox {color: green}");
const QString disconnectedStyle = QStringLiteral("QComboBox {color: red}");
// Speed increase and decrease step the spin box by 2 WPM.
constexpr int speedStepWPM = 2;

// Serial numbers go out with at least three digits: 7 is keyed 007.
QString paddedSerial(const QString &serial)
{
    // Longer numbers are not cut: "1234" stays "1234".
    return serial.rightJustified(3, QLatin1Char('0'));
}

// Cut numbers: 9 is keyed N (and 0 T), which is shorter in Morse.
QString cutNines(QString text)
{
    return text.replace(QLatin1Char('9'), QLatin1Char('N'));
}

// A token and a function that reads its replacement from the form. The table's lambdas capture
// nothing, so they convert to this plain function pointer.
struct MacroToken
{
    QString token;
    QString (*value)(const NewContactWidget &form);
};

// In this order: a value inserted by an earlier token is searched by the later ones.
const QList<MacroToken> &macroTokens()
{
    // Built once on first use. Each token includes its brackets, so "<RST>" never matches inside
    // "<RSTN>" and "<MYSIG>" never matches inside "<MYSIGINFO>".
    static const QList<MacroToken> tokens = {
        {QStringLiteral("<DXCALL>"), [](const NewContactWidget &f) { return f.getCallsign().toUpper(); }},
        {QStringLiteral("<NAME>"), [](const NewContactWidget &f) { return f.getName().toUpper(); }},
        {QStringLiteral("<RST>"), [](const NewContactWidget &f) { return f.getRST().toUpper(); }},
        {QStringLiteral("<RSTN>"), [](const NewContactWidget &f) { return cutNines(f.getRST()); }},
        {QStringLiteral("<GREETING>"), [](const NewContactWidget &f) { return f.getGreeting().toUpper(); }},
        // Place names keep the case the operator typed.
        {QStringLiteral("<QTH>"), [](const NewContactWidget &f) { return f.getQTH(); }},
        {QStringLiteral("<MYCALL>"), [](const NewContactWidget &f) { return f.getMyCallsign().toUpper(); }},
        {QStringLiteral("<MYNAME>"), [](const NewContactWidget &f) { return f.getMyName().toUpper(); }},
        {QStringLiteral("<MYQTH>"), [](const NewContactWidget &f) { return f.getMyQTH().toUpper(); }},
        {QStringLiteral("<MYLOCATOR>"), [](const NewContactWidget &f) { return f.getMyLocator().toUpper(); }},
        {QStringLiteral("<MYGRID>"), [](const NewContactWidget &f) { return f.getMyLocator().toUpper(); }},
        {QStringLiteral("<MYSIG>"), [](const NewContactWidget &f) { return f.getMySIG().toUpper(); }},
        {QStringLiteral("<MYSIGINFO>"), [](const NewContactWidget &f) { return f.getMySIGInfo().toUpper(); }},
        {QStringLiteral("<MYIOTA>"), [](const NewContactWidget &f) { return f.getMyIOTA().toUpper(); }},
        {QStringLiteral("<MYSOTA>"), [](const NewContactWidget &f) { return f.getMySOTA().toUpper(); }},
        // Spelled with FT; it is the WWFF reference.
        {QStringLiteral("<MYWWFT>"), [](const NewContactWidget &f) { return f.getMyWWFT().toUpper(); }},
        {QStringLiteral("<MYVUCC>"), [](const NewContactWidget &f) { return f.getMyVUCC().toUpper(); }},
        {QStringLiteral("<MYPWR>"), [](const NewContactWidget &f) { return f.getMyPWR().toUpper(); }},
        {QStringLiteral("<EXCHSTR>"), [](const NewContactWidget &f) { return f.getSentExch().toUpper(); }},
        {QStringLiteral("<EXCHNR>"), [](const NewContactWidget &f) { return paddedSerial(f.getSentNr()); }},
        {QStringLiteral("<EXCHNRN>"),
         [](const NewContactWidget &f) {
             // For example, a sent number "90" is padded to "090", has its 9 cut to give "0N0",
             // and becomes "TNT".
             return cutNines(paddedSerial(f.getSentNr())).replace(QLatin1Char('0'), QLatin1Char('T'));
         }},
    };
    return tokens;
}

} // namespace

CWConsoleWidget::CWConsoleWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::CWConsoleWidget>())
{
    TUVO_TRACE_ENTRY;

    // Must run before the connects below, which use the widgets it creates.
    m_ui->setupUi(this);

    connect(m_ui->cwKeySpeedSpinBox, &QSpinBox::valueChanged, this, &CWConsoleWidget::cwKeySpeedChanged);
    connect(m_ui->cwKeyProfileCombo, &QComboBox::currentTextChanged, this,
            &CWConsoleWidget::cwKeyProfileComboChanged);
    connect(m_ui->cwShortcutProfileCombo, &QComboBox::currentTextChanged, this,
            &CWConsoleWidget::cwShortcutProfileComboChanged);
    connect(m_ui->cwSendEdit, &QLineEdit::returnPressed, this, [this] { cwSendButtonPressed(); });
    connect(m_ui->cwSendEdit, &QLineEdit::textChanged, this, &CWConsoleWidget::cwTextChanged);
    connect(m_ui->clearButton, &QPushButton::clicked, this, &CWConsoleWidget::clearConsoles);
    connect(m_ui->haltButton, &QPushButton::clicked, m_ui->actionHaltCW, &QAction::trigger);
    connect(m_ui->actionHaltCW, &QAction::triggered, this, &CWConsoleWidget::haltButtonPressed);

    connect(m_ui->macroButtonGroup, &QButtonGroup::buttonClicked, this, &CWConsoleWidget::macroButtonClicked);

    // showProfileNames casts the combo model to QStringListModel, so these models must stay in
    // place.
    m_ui->cwKeyProfileCombo->setModel(new QStringListModel(this));
    m_ui->cwShortcutProfileCombo->setModel(new QStringListModel(this));

    refreshKeyProfileCombo();
    // Applies the current shortcut profile and makes the function-key shortcuts.
    refreshShortcutProfileCombo();

    connect(m_ui->modeSwitch, &SwitchButton::stateChanged, this, &CWConsoleWidget::sendWordSwitched);
    // Loaded before setChecked, so the state the switch reports equals m_sendWord and
    // sendWordSwitched stores nothing.
    m_sendWord = getSendWordConfig();
    // The switch reports its state even when it does not change, which sets the label.
    m_ui->modeSwitch->setChecked(m_sendWord);

    // Makes the application-wide Alt+T live.
    addAction(m_ui->actionHaltCW);

    // Starts offline: red profile combo, sending controls disabled, and m_cwKeyOnline false.
    cwKeyDisconnected();
}

CWConsoleWidget::~CWConsoleWidget() = default;

void CWConsoleWidget::registerContactWidget(const NewContactWidget *contactWidget)
{
    qCDebug(lcParams) << contactWidget;
    // Not owned; expandMacros leaves text unchanged while this is null.
    m_contactWidget = contactWidget;
}

void CWConsoleWidget::expandMacros(QString &text) const
{
    TUVO_TRACE_ENTRY;

    if (!m_contactWidget)
        return;
    for (const MacroToken &token : macroTokens()) {
        // QString::replace changes every occurrence of the token, not only the first.
        if (text.contains(token.token))
            text.replace(token.token, token.value(*m_contactWidget));
    }
}

void CWConsoleWidget::appendCWEchoText(const QString &text)
{
    qCDebug(lcParams) << "appendCWEchoText" << text;

    QTextEdit *echo = m_ui->cwEchoConsoleText;
    // allowMorseSending enables the echo console only when the keyer can echo characters;
    // otherwise echoed text is dropped.
    if (!echo->isEnabled())
        return;
    // Moves to the end first, so echoed text is appended even if the operator clicked elsewhere in
    // the console.
    echo->moveCursor(QTextCursor::End);
    echo->insertPlainText(text);
}

void CWConsoleWidget::reloadSettings()
{
    qCDebug(lcParams) << "reloadSettings";

    refreshKeyProfileCombo();
    refreshShortcutProfileCombo();
}

void CWConsoleWidget::clearConsoles()
{
    TUVO_TRACE_ENTRY;

    m_ui->cwConsoleText->clear();
    m_ui->cwEchoConsoleText->clear();
}

void CWConsoleWidget::setWPM(int wpm)
{
    qCDebug(lcParams) << "setWPM" << wpm;

    // Shown only: the keyer already has this speed.
    {
        // The blocker stops valueChanged from reaching cwKeySpeedChanged, so the keyer is not set
        // again; the rig is still synced below.
        const QSignalBlocker blocker(m_ui->cwKeySpeedSpinBox);
        m_ui->cwKeySpeedSpinBox->setValue(wpm);
    }
    Rig::instance()->syncKeySpeed(qint16(wpm));
}

void CWConsoleWidget::cwKeySpeedIncrease()
{
    TUVO_TRACE_ENTRY;

    // Goes through the spin box, so its range clamps the new speed and valueChanged sends it to
    // keyer and rig.
    if (CWKeyer::instance()->canSetSpeed())
        m_ui->cwKeySpeedSpinBox->setValue(m_ui->cwKeySpeedSpinBox->value() + speedStepWPM);
}

void CWConsoleWidget::cwKeySpeedDecrease()
{
    TUVO_TRACE_ENTRY;

    if (CWKeyer::instance()->canSetSpeed())
        m_ui->cwKeySpeedSpinBox->setValue(m_ui->cwKeySpeedSpinBox->value() - speedStepWPM);
}

void CWConsoleWidget::cwShortcutProfileIncrease()
{
    TUVO_TRACE_ENTRY;
    shortcutComboMove(1);
}

void CWConsoleWidget::cwShortcutProfileDecrease()
{
    TUVO_TRACE_ENTRY;
    shortcutComboMove(-1);
}

void CWConsoleWidget::rigConnectHandler()
{
    qCDebug(lcParams) << "rigConnectHandler";

    // Nothing to do until a keyer is online.
    if (!m_cwKeyOnline)
        return;

    const int wpm = m_ui->cwKeySpeedSpinBox->value();
    // A keyer that needs the rig can send only once the rig supports Morse over CAT. Sending is
    // then enabled, the speed is set and the "Rig must be connected" hint is cleared. Otherwise
    // only the rig's key speed is synced.
    if (CWKeyer::instance()->rigMustConnected() && Rig::instance()->isMorseOverCatSupported()) {
        allowMorseSending(true);
        CWKeyer::instance()->setSpeed(short(wpm));
        m_ui->cwSendEdit->setPlaceholderText(QString());
        return;
    }
    Rig::instance()->syncKeySpeed(qint16(wpm));
}

void CWConsoleWidget::rigDisconnectHandler()
{
    qCDebug(lcParams) << "rigDisconnectHandler";

    // A keyer that does not depend on the rig keeps its state when the rig goes away.
    if (!CWKeyer::instance()->rigMustConnected())
        return;
    allowMorseSending(false);
    if (m_cwKeyOnline)
        m_ui->cwSendEdit->setPlaceholderText(tr("Rig must be connected"));
}

void CWConsoleWidget::cwKeyConnected(const QString &profileName)
{
    qCDebug(lcParams) << "cwKeyConnected" << profileName;

    QComboBox *combo = m_ui->cwKeyProfileCombo;
    combo->setStyleSheet(connectedStyle);
    // Blocked so that showing the connected profile does not run cwKeyProfileComboChanged and
    // choose the profile again.
    if (combo->currentText() != profileName) {
        const QSignalBlocker blocker(combo);
        combo->setCurrentText(profileName);
    }
    allowMorseSending(true);
    // Not blocked: a new value goes to the keyer and the rig.
    m_ui->cwKeySpeedSpinBox->setValue(CWKeyProfilesManager::instance()->getCurProfile1().default_speed);
    m_cwKeyOnline = true;
    m_ui->cwSendEdit->setPlaceholderText(QString());
}

void CWConsoleWidget::cwKeyDisconnected()
{
    qCDebug(lcParams) << "cwKeyDisconnected";

    m_ui->cwKeyProfileCombo->setStyleSheet(disconnectedStyle);
    allowMorseSending(false);
    clearConsoles();
    m_cwKeyOnline = false;
}

void CWConsoleWidget::haltButtonPressed()
{
    qCDebug(lcParams) << "haltButtonPressed";

    // Every repeating macro stops: a repetition left running would key the transmitter
    // again after the operator halted.
    stopRepeateButtons();
    // The button is enabled only while sending is allowed and the keyer can stop sending.
    if (m_ui->haltButton->isEnabled())
        CWKeyer::instance()->immediatelyStop();
}

void CWConsoleWidget::pressMacroButton(int n)
{
    qCDebug(lcParams) << "pressMacroButton" << n;

    const CWShortcutProfile profile = CWShortcutProfilesManager::instance()->getCurProfile1();
    // n counts from 1: n = 1 sends macros[0]. Numbers outside the profile's macros do nothing.
    const int index = n - 1;
    if (index >= 0 && index < profile.macros.size())
        sendCWText(profile.macros.at(index), true);
}

void CWConsoleWidget::stopRepeateButtons()
{
    qCDebug(lcParams) << "stopRepeateButtons";

    const QList<QAbstractButton *> buttons = m_ui->macroButtonGroup->buttons();
    for (QAbstractButton *button : buttons) {
        if (auto *repeat = qobject_cast<RepeatButton *>(button))
            repeat->stop();
    }
}

void CWConsoleWidget::cwKeyProfileComboChanged(const QString &profileName)
{
    qCDebug(lcParams) << "cwKeyProfileComboChanged" << profileName;

    // When ProfileChoice::choose returns false, no change signal is emitted.
    if (!ProfileChoice::choose(CWKeyProfilesManager::instance(), profileName, m_ui->cwKeyProfileCombo, this,
                               tr("the CW keyer profile")))
        return;
    emit cwKeyProfileChanged();
}

void CWConsoleWidget::cwShortcutProfileComboChanged(const QString &profileName)
{
    qCDebug(lcParams) << "cwShortcutProfileComboChanged" << profileName;

    CWShortcutProfilesManager *manager = CWShortcutProfilesManager::instance();
    if (!ProfileChoice::choose(manager, profileName, m_ui->cwShortcutProfileCombo, this, tr("the CW shortcut profile")))
        return;
    const CWShortcutProfile profile = manager->getCurProfile1();

    const QList<RepeatButton *> buttons = {m_ui->macroButton1, m_ui->macroButton2, m_ui->macroButton3,
                                           m_ui->macroButton4, m_ui->macroButton5, m_ui->macroButton6,
                                           m_ui->macroButton7};
    for (int i = 0; i < buttons.size(); ++i) {
        RepeatButton *button = buttons.at(i);
        // Labels read "F3" and a line break followed by the short description. value(i) gives an
        // empty text where the profile has fewer entries.
        button->setText(QStringLiteral("F%1\n%2").arg(i + 1).arg(profile.shortDescs.value(i)));
        button->setToolTip(profile.macros.value(i));
        // The rhythm of one profile's macro is no rhythm for the next profile's.
        button->stop();
        button->resetInterval();
        if (!m_shortcutsRegistered) {
            // F1 to F7 are consecutive key codes, so button i gets F(i+1), and the same key with
            // Shift starts repeating.
            const QKeySequence key(Qt::Key_F1 + i);
            const QKeySequence shiftKey(Qt::SHIFT | (Qt::Key_F1 + i));
            // Parented to the button, so each shortcut is deleted with it; window context makes
            // the keys work anywhere in this window.
            auto *plain = new QShortcut(key, button);
            plain->setContext(Qt::WindowShortcut);
            connect(plain, &QShortcut::activated, button, &RepeatButton::handleClick);
            auto *repeat = new QShortcut(shiftKey, button);
            repeat->setContext(Qt::WindowShortcut);
            connect(repeat, &QShortcut::activated, button, &RepeatButton::repeatClick);
        }
    }
    // Set only after all seven buttons have shortcuts, so later profile changes only relabel them.
    m_shortcutsRegistered = true;
    emit cwShortcutProfileChanged();
}

void CWConsoleWidget::refreshKeyProfileCombo()
{
    TUVO_TRACE_ENTRY;

    CWKeyProfilesManager *manager = CWKeyProfilesManager::instance();
    QComboBox *combo = m_ui->cwKeyProfileCombo;
    // The blocker keeps the refill and the current-text change from calling the handler midway.
    // The handler is then called once, directly, with the final text.
    const QSignalBlocker blocker(combo);
    showProfileNames(combo, manager->profileNameList(), manager->getCurProfile1().profile_name);
    cwKeyProfileComboChanged(combo->currentText());
}

void CWConsoleWidget::refreshShortcutProfileCombo()
{
    TUVO_TRACE_ENTRY;

    CWShortcutProfilesManager *manager = CWShortcutProfilesManager::instance();
    QComboBox *combo = m_ui->cwShortcutProfileCombo;
    const QSignalBlocker blocker(combo);
    showProfileNames(combo, manager->profileNameList(), manager->getCurProfile1().profile_name);
    cwShortcutProfileComboChanged(combo->currentText());
}

void CWConsoleWidget::showProfileNames(QComboBox *combo, const QStringList &names, const QString &current)
{
    qobject_cast<QStringListModel *>(combo->model())->setStringList(names);
    // With no current profile name, the first profile is shown; otherwise the named one is.
    if (current.isEmpty() && !names.isEmpty())
        combo->setCurrentIndex(0);
    else
        combo->setCurrentText(current);
}

void CWConsoleWidget::cwKeySpeedChanged(int wpm)
{
    qCDebug(lcParams) << "cwKeySpeedChanged" << wpm;

    // Every accepted spin box value goes to both the keyer and the rig.
    CWKeyer::instance()->setSpeed(short(wpm));
    Rig::instance()->syncKeySpeed(qint16(wpm));
}

void CWConsoleWidget::cwSendButtonPressed(bool insertNewLine)
{
    qCDebug(lcParams) << "cwSendButtonPressed" << insertNewLine;

    const QString text = m_ui->cwSendEdit->text();
    // An empty field sends nothing.
    if (text.isEmpty())
        return;
    sendCWText(text, insertNewLine);
    // clear() emits textChanged with an empty text, which does not end in a space, so word mode
    // does not send again.
    m_ui->cwSendEdit->clear();
}

void CWConsoleWidget::sendWordSwitched(int state)
{
    qCDebug(lcParams) << "sendWordSwitched" << state;

    // The switch also reports the state it was set to at the start: only a change is stored.
    const bool sendWord = state == Qt::Checked;
    // A refused store leaves m_sendWord and the label unchanged.
    if (sendWord != m_sendWord && !saveSendWordConfig(sendWord)) {
        // Put back once the switch has ended its own click, which draws the state it reported.
        QTimer::singleShot(0, this, [this] {
            const QSignalBlocker blocker(m_ui->modeSwitch);
            m_ui->modeSwitch->setChecked(m_sendWord);
        });
        return;
    }
    m_sendWord = sendWord;
    // The label shows "Word" in word mode and "Whole" otherwise.
    m_ui->sendModeLabel->setText(m_sendWord ? tr("Word") : tr("Whole"));
}

void CWConsoleWidget::cwTextChanged(const QString &text)
{
    qCDebug(lcParams) << "cwTextChanged" << text << text.endsWith(QLatin1Char(' ')) << text.size() << m_sendWord;

    // Word mode: each word goes out as soon as the space after it is typed.
    if (m_sendWord && text.endsWith(QLatin1Char(' ')))
        cwSendButtonPressed(false);
}

void CWConsoleWidget::sendCWText(const QString &text, bool insertNewLine)
{
    qCDebug(lcParams) << "sendCWText" << text << insertNewLine;

    // Uppercased before expansion, so tokens typed in lower case still match. Replacements
    // inserted afterwards keep their own case, which lets <QTH> keep the operator's case.
    QString upper = text.toUpper();
    expandMacros(upper);
    qCDebug(lcRuntime) << "CW text" << upper;

    const QString lineEnd = insertNewLine ? QStringLiteral("\n") : QString();
    // The keyer always gets a word space after the text, so that the next text keys apart.
    CWKeyer::instance()->sendText(upper + QLatin1Char(' ') + lineEnd);

    QString shown = upper + lineEnd;
    // Each line break is shown with a visible mark in front of it, so a sent line end can be seen
    // in the console.
    shown.replace(QLatin1Char('\n'), QStringLiteral("\u23CE\n"));
    m_ui->cwConsoleText->moveCursor(QTextCursor::End);
    m_ui->cwConsoleText->insertPlainText(shown);
}

void CWConsoleWidget::allowMorseSending(bool allow)
{
    qCDebug(lcParams) << "allowMorseSending" << allow;

    CWKeyer *keyer = CWKeyer::instance();
    // These three are also gated on what the keyer can do, so they can stay disabled while sending
    // is allowed.
    m_ui->cwEchoConsoleText->setEnabled(allow && keyer->canEchoChar());
    m_ui->haltButton->setEnabled(allow && keyer->canStopSending());
    m_ui->cwKeySpeedSpinBox->setEnabled(allow && keyer->canSetSpeed());

    m_ui->clearButton->setEnabled(allow);
    m_ui->cwConsoleText->setEnabled(allow);
    m_ui->cwSendEdit->setEnabled(allow);
    m_ui->cwShortcutProfileCombo->setEnabled(allow);
    m_ui->modeSwitch->setEnabled(allow);

    const QList<QAbstractButton *> buttons = m_ui->macroButtonGroup->buttons();
    for (QAbstractButton *button : buttons) {
        if (auto *repeat = qobject_cast<RepeatButton *>(button))
            repeat->stop();
        button->setEnabled(allow);
    }
}

void CWConsoleWidget::shortcutComboMove(int step)
{
    qCDebug(lcParams) << "shortcutComboMove" << step;

    QComboBox *combo = m_ui->cwShortcutProfileCombo;
    const int count = combo->count();
    const int index = combo->currentIndex();
    // Does nothing with an empty combo, no current item, or a step of a whole count or more.
    if (count <= 0 || index == -1 || step >= count)
        return;
    // Wraps both ways: back from the first is the last, on from the last is the first.
    combo->setCurrentIndex((count + (index + step) % count) % count);
}

int CWConsoleWidget::getMacroButtonID(const QAbstractButton *button)
{
    QString name = button->objectName();
    // "macroButton3" gives 3 − 1 = 2. A name without a number converts to 0 and gives −1, which
    // the callers ignore.
    return name.remove(QStringLiteral("macroButton")).toInt() - 1;
}

void CWConsoleWidget::macroButtonClicked(QAbstractButton *button)
{
    const int index = getMacroButtonID(button);
    qCDebug(lcRuntime) << "Clicked number" << index;

    const CWShortcutProfile profile = CWShortcutProfilesManager::instance()->getCurProfile1();
    // Same 0-based range check as pressMacroButton.
    if (index >= 0 && index < profile.macros.size())
        sendCWText(profile.macros.at(index), true);

    // At most the clicked button keeps repeating.
    const QList<QAbstractButton *> buttons = m_ui->macroButtonGroup->buttons();
    for (QAbstractButton *other : buttons) {
        auto *repeat = qobject_cast<RepeatButton *>(other);
        // Stops every other repeating button; the clicked one keeps its own state.
        if (repeat && other != button)
            repeat->stop();
    }
}

bool CWConsoleWidget::getSendWordConfig() const
{
    return LogParam::getCWConsoleSendWord();
}

bool CWConsoleWidget::saveSendWordConfig(bool state)
{
    // The write runs inside a LogWriteTransaction. On refusal the operator is told through
    // StoreRefusal, and the caller gets false.
    const LogWriteTransaction::Outcome outcome =
        LogWriteTransaction::store([state] { return LogParam::setCWConsoleSendWord(state); });
    if (!outcome.stored)
        StoreRefusal::tell(this, tr("the send mode"), outcome);
    return outcome.stored;
}

#include "moc_cwconsolewidget.cpp"
