/*
 * Connects each signal of one CW key, or of the keyer, to a lambda that appends one tagged string
 * to the caller's list, so a test can compare a whole sequence at once. The context object decides
 * which thread the lambdas run on, and it ends the connections when it is destroyed. The lambdas
 * capture only the list pointer.
 */
#include "keyevents.h"

#include "cwkey/cwkeyer.h"
#include "cwkey/drivers/cwkey.h"

void recordKeyEvents(CWKey *key, QObject *context, QStringList *events)
{
    // Error and detail are joined with '|' so one entry holds both, as in "error:Connection
    // Error|Cannot open the Keyer connection".
    QObject::connect(key, &CWKey::keyError, context,
                     [events](const QString &error, const QString &detail) { *events << "error:" + error + '|' + detail; });
    QObject::connect(key, &CWKey::keyChangedWPMSpeed, context,
                     [events](int wpm) { *events << "wpm:" + QString::number(wpm); });
    QObject::connect(key, &CWKey::keyEchoText, context, [events](const QString &text) { *events << "echo:" + text; });
    // The four button signals of a key carry no number, so each lambda writes its own number in.
    // The keyer's single button signal carries the number as an argument, and both give the same
    // "button:<n>" form.
    QObject::connect(key, &CWKey::keyHWButton1Pressed, context, [events] { *events << QStringLiteral("button:1"); });
    QObject::connect(key, &CWKey::keyHWButton2Pressed, context, [events] { *events << QStringLiteral("button:2"); });
    QObject::connect(key, &CWKey::keyHWButton3Pressed, context, [events] { *events << QStringLiteral("button:3"); });
    QObject::connect(key, &CWKey::keyHWButton4Pressed, context, [events] { *events << QStringLiteral("button:4"); });
}

void recordKeyerEvents(CWKeyer *keyer, QObject *context, QStringList *events)
{
    QObject::connect(keyer, &CWKeyer::cwKeyDisconnected, context, [events] { *events << QStringLiteral("disconnected"); });
    // The profile name comes with the connect signal. The disconnect signal has no argument.
    QObject::connect(keyer, &CWKeyer::cwKeyConnected, context,
                     [events](const QString &name) { *events << "connected:" + name; });
    // Keyer errors take the same form as key errors, so one filter on "error:" finds either kind.
    QObject::connect(keyer, &CWKeyer::cwKeyerError, context,
                     [events](const QString &error, const QString &detail) { *events << "error:" + error + '|' + detail; });
    QObject::connect(keyer, &CWKeyer::cwKeyWPMChanged, context,
                     [events](int wpm) { *events << "wpm:" + QString::number(wpm); });
    QObject::connect(keyer, &CWKeyer::cwKeyEchoText, context, [events](const QString &text) { *events << "echo:" + text; });
    QObject::connect(keyer, &CWKeyer::cwKeyHWButton, context,
                     [events](int button) { *events << "button:" + QString::number(button); });
}
