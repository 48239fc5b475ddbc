/*
 * Decides, before any web view is built, whether the web engine can start, and if not gives a
 * reason and a label to show in its place. On Unix it refuses only for an effective root user
 * whose sandbox is still on. The sandbox counts as off when the engine's own environment variables
 * or arguments say so. On other systems the reason is always empty.
 */
#include "ui/webenginesupport.h"

#include <QLabel>
#include <QStringList>

#include "core/debuglog.h"

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

TUVO_LOGGING_MODULE("tuvo.ui.webenginesupport")

namespace {

// The engine takes its own switches from the environment or from the arguments after
// "--webEngineArgs"; a bare "--no-sandbox" elsewhere on the command line does not reach it.
bool sandboxSwitchedOff()
{
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return true;
    // Flags are split on spaces and compared whole, so only an exact "--no-sandbox" token counts.
    if (qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").split(QLatin1Char(' '), Qt::SkipEmptyParts)
            .contains(QLatin1String("--no-sandbox")))
        return true;
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype engineArgs = arguments.indexOf(QLatin1String("--webEngineArgs"));
    // Only a switch after the marker counts: for "app --webEngineArgs --no-sandbox" the marker is
    // at 1 and the switch at 2, so this is true. A switch before the marker, or no marker at all,
    // gives false.
    return engineArgs >= 0 && arguments.indexOf(QLatin1String("--no-sandbox"), engineArgs + 1) > engineArgs;
}

} // namespace

QString WebEngineSupport::unavailableReason()
{
#if defined(Q_OS_UNIX)
    // The effective user id is tested, so a program run through setuid as root is refused too.
    if (geteuid() == 0 && !sandboxSwitchedOff()) {
        qCDebug(lcRuntime) << "root without the web engine's sandbox switch: no web views";
        return tr("The map cannot be shown: the web engine does not run for the root user while its "
                  "sandbox is on. Start Tuvo as a normal user, or with the environment variable "
                  "QTWEBENGINE_DISABLE_SANDBOX=1.");
    }
#endif
    return QString();
}

QLabel *WebEngineSupport::makeNotice(QWidget *parent)
{
    auto *label = new QLabel(unavailableReason(), parent);
    label->setObjectName(QStringLiteral("webEngineUnavailableLabel"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMargin(12);
    label->setTextFormat(Qt::PlainText);
    return label;
}
