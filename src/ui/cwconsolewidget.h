#ifndef UI_CWCONSOLEWIDGET_H_INCLUDED
#define UI_CWCONSOLEWIDGET_H_INCLUDED

#include <memory>

#include <QPointer>
#include <QString>
#include <QWidget>

class NewContactWidget;
class QAbstractButton;
class QComboBox;

namespace Ui {
class CWConsoleWidget;
}

// The operator's CW desk: picks the CW key and shortcut profiles, sends the shortcut profile's
// seven macros with F1 to F7 (Shift repeats a macro at the rhythm the operator showed), sends
// typed text word by word or line by line, sets the key speed and halts sending. Shows what was
// sent and what the keyer echoes.
//
// GUI thread only. Text, speed and stop go to CWKeyer::instance(), whose slots queue the work
// to the keyer thread; the keyer's capability queries and the rig's Morse support answer from
// published copies without waiting. The keyer's and the rig's signals reach the slots below
// through connections the main window makes.
class CWConsoleWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CWConsoleWidget(QWidget *parent = nullptr);
    ~CWConsoleWidget() override;

    // The QSO form the macro tokens are filled from; none once it is gone.
    void registerContactWidget(const NewContactWidget *contactWidget);
    // Replaces the macro tokens ("<DXCALL>", "<RSTN>", "<EXCHNR>" ...) of an upper-cased text
    // in place with the values of the registered form. Without a form the text stays as it is.
    void expandMacros(QString &text) const;

signals:
    void cwKeyProfileChanged();
    void cwShortcutProfileChanged();

public slots:
    // Echo of the keyer; dropped while the echo console is disabled.
    void appendCWEchoText(const QString &text);
    void reloadSettings();
    void clearConsoles();
    // A speed the keyer reports: shown, not sent back to the keyer, and synced to the rig.
    void setWPM(int wpm);
    // ±2 WPM while the key can set its speed.
    void cwKeySpeedIncrease();
    void cwKeySpeedDecrease();
    // The next or previous shortcut profile, wrapping around.
    void cwShortcutProfileIncrease();
    void cwShortcutProfileDecrease();
    void rigConnectHandler();
    void rigDisconnectHandler();
    void cwKeyConnected(const QString &profileName);
    void cwKeyDisconnected();
    // Stops every repeating macro, then sending itself when the key can stop.
    void haltButtonPressed();
    // A button of the keying hardware: sends macro n (1 to 7); other numbers send nothing.
    void pressMacroButton(int n);
    void stopRepeateButtons();
    void cwKeyProfileComboChanged(const QString &profileName);
    void cwShortcutProfileComboChanged(const QString &profileName);
    void refreshKeyProfileCombo();
    void refreshShortcutProfileCombo();
    void cwKeySpeedChanged(int wpm);
    // Sends the send line, if any, and empties it.
    void cwSendButtonPressed(bool insertNewLine = true);
    // 2 (checked) is word mode.
    void sendWordSwitched(int state);
    void cwTextChanged(const QString &text);

private:
    // Upper-cases and expands the text, hands it with a trailing space (and the new line) to
    // the keyer and shows it in the sent console.
    void sendCWText(const QString &text, bool insertNewLine);
    void allowMorseSending(bool allow);
    void shortcutComboMove(int step);
    // 0 for macroButton1; -1 for a button without a number.
    static int getMacroButtonID(const QAbstractButton *button);
    void macroButtonClicked(QAbstractButton *button);
    static void showProfileNames(QComboBox *combo, const QStringList &names, const QString &current);
    bool getSendWordConfig() const;
    // Stores the send mode; false (and a box says why) when the log did not take it.
    bool saveSendWordConfig(bool state);

    std::unique_ptr<Ui::CWConsoleWidget> m_ui;
    bool m_cwKeyOnline = false;
    QPointer<const NewContactWidget> m_contactWidget;
    bool m_sendWord = false;
    bool m_shortcutsRegistered = false;
};

#endif // UI_CWCONSOLEWIDGET_H_INCLUDED
