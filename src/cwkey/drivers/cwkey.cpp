/*
 * Holds what every key driver shares. It covers the capability flags and their getters, and the
 * speed limits of 5..99 WPM that drivers may override. It also handles speed macros ("<", a run of
 * '+' or '-', ">"): removeSpeedMacros drops them, while walkSpeedMacros splits text at them and
 * moves currentWPM through applySpeedMacro. keyableText strips control characters from plain text
 * before a driver sends it.
 */
#include "cwkey/drivers/cwkey.h"

#include <QByteArray>
#include <QDebug>
#include <QRegularExpression>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.cwkey.driver.cwkey")

namespace {
constexpr int wpmPerSign = 5;
} // namespace

CWKey::CWKey(CWKeyModeID mode, int defaultSpeed, QObject *parent)
    : QObject(parent),
      keyMode(mode),
      defaultWPMSpeed(defaultSpeed),
      currentWPM(static_cast<short>(defaultSpeed))
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << int(mode) << defaultSpeed;
}

CWKey::~CWKey() = default;

bool CWKey::isNetworkKey(const CWKeyTypeID &type)
{
    TUVO_TRACE_ENTRY;

    const bool ret = type == CWDAEMON_KEYER || type == FLDIGI_KEYER;
    qCDebug(lcRuntime) << ret;
    return ret;
}

const QRegularExpression &CWKey::speedMacroRegEx()
{
    // Built once and shared by every caller.
    static const QRegularExpression regEx(QStringLiteral("<(\\++|-+)>"));
    return regEx;
}

QString CWKey::removeSpeedMacros(const QString &text)
{
    return QString(text).remove(speedMacroRegEx());
}

QString CWKey::keyableText(const QString &text)
{
    QString ret;
    ret.reserve(text.size());
    // Keeps U+0080 and above, but toLatin1 later turns anything outside Latin-1 into '?'.
    for (const QChar c : text)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            ret.append(c);
    return ret;
}

bool CWKey::canStopSending()
{
    return stopSendingCap;
}

bool CWKey::canEchoChar()
{
    return echoCharsCap;
}

bool CWKey::rigMustConnected()
{
    return rigMustConnectedCap;
}

bool CWKey::canSetSpeed()
{
    return canSetKeySpeed;
}

short CWKey::getMinWPM()
{
    return 5;
}

short CWKey::getMaxWPM()
{
    return 99;
}

void CWKey::printKeyCaps()
{
    qCDebug(lcRuntime) << "stopSendingCap" << stopSendingCap;
    qCDebug(lcRuntime) << "echoCharsCap" << echoCharsCap;
    qCDebug(lcRuntime) << "rigMustConnectedCap" << rigMustConnectedCap;
    qCDebug(lcRuntime) << "canSetKeySpeed" << canSetKeySpeed;
}

short CWKey::applySpeedMacro(const QString &run)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << run;

    // Example: at 20 WPM, "--" gives 10. "------" would give -10 and is clamped to getMinWPM(),
    // which is 5 in the base.
    const int step = run.startsWith(QLatin1Char('+')) ? wpmPerSign : -wpmPerSign;
    // In int: a long run must not wrap a short before the clamp.
    const int wanted = int(currentWPM) + int(qMin<qsizetype>(run.size(), 1000)) * step;
    // The clamp uses the driver's virtual limits, so each driver's own range applies.
    currentWPM = static_cast<short>(qMax(int(getMinWPM()), qMin(wanted, int(getMaxWPM()))));
    return currentWPM;
}

void CWKey::walkSpeedMacros(const QString &text, const std::function<void(const QByteArray &)> &sendPlain,
                            const std::function<void(short)> &sendSpeed)
{
    // Runs that are empty after removing control characters never reach sendPlain.
    const auto plain = [&sendPlain](QStringView plainText) {
        const QByteArray bytes = keyableText(plainText.toString()).toLatin1();
        if (!bytes.isEmpty())
            sendPlain(bytes);
    };

    qsizetype pos = 0;
    QRegularExpressionMatchIterator it = speedMacroRegEx().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // Example: "CQ <+>DE" at 20 WPM calls sendPlain("CQ "), then sendSpeed(25), then
        // sendPlain("DE").
        plain(QStringView(text).mid(pos, match.capturedStart() - pos));
        sendSpeed(applySpeedMacro(match.captured(1)));
        pos = match.capturedEnd();
    }
    plain(QStringView(text).mid(pos));
}

#include "moc_cwkey.cpp"
