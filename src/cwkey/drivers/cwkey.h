#ifndef CWKEY_DRIVERS_CWKEY_H
#define CWKEY_DRIVERS_CWKEY_H

#include <QObject>
#include <QString>

#include <functional>

#include "data/cwkeytype.h"

class QByteArray;
class QRegularExpression;

// Base of every way of keying CW. The keyer worker builds one driver from the selected CW key
// profile, calls it only on the keyer thread under its own lock and relays its signals.
// Failures go out through keyError (short title, then the reason) and lastError().
class CWKey : public QObject, public CWKeyType
{
    Q_OBJECT
public:
    // CWKeyTypeID, CWKeyModeID and their conversions from stored numbers (intToTypeID,
    // intToModeID) come from CWKeyType, which the profiles use.

    CWKey(CWKeyModeID mode, int defaultSpeed, QObject *parent = nullptr);
    ~CWKey() override;

    // True for the keys reached over the network (cwdaemon, fldigi).
    static bool isNetworkKey(const CWKeyTypeID &type);

    // "<", a run of "+" or a run of "-", ">"; capture 1 is the run of signs.
    static const QRegularExpression &speedMacroRegEx();
    // The text without its speed macros; everything else, blanks included, stays.
    static QString removeSpeedMacros(const QString &text);
    // The text without the characters below U+0020 and without U+007F: plain text must
    // never reach a device as one of its commands.
    static QString keyableText(const QString &text);

    virtual bool open() = 0;
    virtual bool close() = 0;
    // May contain speed macros.
    virtual bool sendText(const QString &text) = 0;
    virtual bool setWPM(const short wpm) = 0;
    // Empty when nothing failed.
    virtual QString lastError() = 0;
    virtual bool immediatelyStop() = 0;
    virtual bool canStopSending();
    virtual bool canEchoChar();
    virtual bool rigMustConnected();
    virtual bool canSetSpeed();
    virtual short getMinWPM();
    virtual short getMaxWPM();

    // Logs the four capability flags; drivers call it after setting them.
    void printKeyCaps();
    // Moves currentWPM by 5 WPM per sign of run (a capture of speedMacroRegEx), kept within
    // getMinWPM()..getMaxWPM(), and returns the new speed.
    short applySpeedMacro(const QString &run);

signals:
    void keyError(QString error, QString errorDetail);
    void keyChangedWPMSpeed(int wpm);
    void keyEchoText(QString text);
    void keyHWButton1Pressed();
    void keyHWButton2Pressed();
    void keyHWButton3Pressed();
    void keyHWButton4Pressed();

protected:
    // Walks text in order, for drivers that key speed macros: each run of plain text between
    // macros goes to sendPlain as Latin-1 without control characters (runs left empty are
    // skipped); each macro moves currentWPM (applySpeedMacro) and gives the new speed to
    // sendSpeed.
    void walkSpeedMacros(const QString &text, const std::function<void(const QByteArray &)> &sendPlain,
                         const std::function<void(short)> &sendSpeed);

    CWKeyModeID keyMode;
    int defaultWPMSpeed;
    short currentWPM;
    bool stopSendingCap = false;
    bool echoCharsCap = false;
    bool rigMustConnectedCap = false;
    bool canSetKeySpeed = false;
};

#endif // CWKEY_DRIVERS_CWKEY_H
