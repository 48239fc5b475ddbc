#include "ui/helpactions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSslSocket>
#include <QStandardPaths>
#include <QSysInfo>

#include <hamlib/rig.h>

#include "core/debuglog.h"
#include "service/releasecheck.h"

TUVO_LOGGING_MODULE("tuvo.ui.helpactions")

QUrl HelpActions::whatsNewUrl()
{
    return QUrl(ReleaseCheck::repositoryWebUrl() + QStringLiteral("/releases/tag/v%0").arg(QStringLiteral(TUVO_VERSION)));
}

QUrl HelpActions::wikiUrl()
{
    return QUrl(ReleaseCheck::repositoryWebUrl() + QStringLiteral("/wiki"));
}

QUrl HelpActions::mailingListUrl()
{
    return QUrl(QStringLiteral("https://groups.io/g/tuvo"));
}

QUrl HelpActions::reportBugUrl()
{
    return QUrl(ReleaseCheck::repositoryWebUrl() + QStringLiteral("/blob/master/CONTRIBUTING.md#reporting-bugs"));
}

void HelpActions::openPage(const QUrl &url)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << url;

    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(url))
            showAddress(url);
        return;
    }
    // The toolkit would start the same opener and never hear how it ended: xdg-open ends with a
    // code other than 0 when nothing could open the page. The opener may also wait for the browser
    // it started; at the program's end the object goes with the application and the browser
    // stays. Both write where this program writes, never into a pipe that goes with the object.
    auto *process = new QProcess(qApp);
    process->setObjectName(QStringLiteral("pageOpener"));
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, url](int exitCode, QProcess::ExitStatus exitStatus) {
                         process->deleteLater();
                         if (exitStatus == QProcess::NormalExit && exitCode == 0)
                             return;
                         qCWarning(lcRuntime).noquote()
                             << "The page opener" << process->program() << "ended with"
                             << (exitStatus == QProcess::NormalExit ? QStringLiteral("exit code %1").arg(exitCode)
                                                                    : QStringLiteral("a crash"));
                         showAddress(url);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, url](QProcess::ProcessError error) {
        // A crash ends in finished too; an opener that started is left to end.
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        qCWarning(lcRuntime).noquote() << "The page opener" << process->program()
                                       << "did not start:" << process->errorString();
        showAddress(url);
    });
    process->start(opener, {QString::fromLatin1(url.toEncoded())});
}

void HelpActions::showAddress(const QUrl &url)
{
    TUVO_TRACE_ENTRY;

    // Without a browser to start (none installed, none the desktop names, none the opener could
    // start) the click would do nothing at all: the operator gets the address to open elsewhere.
    const QString address = url.toString();
    qCWarning(lcRuntime).noquote() << "No web browser could be started for" << address;
    QMessageBox box(QMessageBox::Warning, tr("Tuvo Warning"),
                    tr("No web browser could be started for this page. Its address, to open in a browser:\n\n%1")
                        .arg(address),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

void HelpActions::showWhatsNew()
{
    TUVO_TRACE_ENTRY;
    openPage(whatsNewUrl());
}

void HelpActions::showWikiHelp()
{
    TUVO_TRACE_ENTRY;
    openPage(wikiUrl());
}

void HelpActions::showMailingList()
{
    TUVO_TRACE_ENTRY;
    openPage(mailingListUrl());
}

void HelpActions::showReportBug()
{
    TUVO_TRACE_ENTRY;
    openPage(reportBugUrl());
}

QString HelpActions::aboutText()
{
    const QString system = QStringLiteral("%1 %2 (%3)")
                               .arg(QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture(),
                                    QGuiApplication::platformName());
    return tr("<h1>Tuvo %1</h1>"
              "<p>&copy; 2024-2026 The Tuvo developers</p>"
              "<p>Based on Qt %2<br/>%3<br/>%4<br/>%5</p>"
              "<p>Flags: <a href='http://www.famfamfam.com/lab/icons/flags/'>famfamfam flag icons</a> "
              "by Mark James<br/>"
              "Earth images: <a href='https://visibleearth.nasa.gov/'>NASA Visible Earth</a><br/>"
              "Time-zone lookup: <a href='https://www.npmjs.com/package/geo-tz'>geo-tz</a><br/>"
              "Time-zone borders: <a href='https://github.com/evansiroky/timezone-boundary-builder'>"
              "timezone-boundary-builder</a>, &copy; OpenStreetMap contributors</p>")
        .arg(QStringLiteral(TUVO_VERSION), QString::fromLatin1(qVersion()), QString::fromLatin1(rig_version()),
             QSslSocket::sslLibraryVersionString(), system);
}

void HelpActions::showAbout(QWidget *parent)
{
    TUVO_TRACE_ENTRY;
    QMessageBox::about(parent, tr("About"), aboutText());
}

void HelpActions::showUpdateDialog(const QString &newVersion, const QString &repoName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << newVersion << repoName;

    QMessageBox box;
    box.setWindowTitle(tr("A New Version"));
    // The version is the release feed's text: shown as it is, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(tr("A new version %1 is available.").arg(newVersion));
    box.setIcon(QMessageBox::Information);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.addButton(tr("Remind Me Later"), QMessageBox::ActionRole);
    QPushButton *download = box.addButton(tr("Download"), QMessageBox::ActionRole);
    box.exec();

    if (box.clickedButton() == download)
        openPage(ReleaseCheck::latestReleasePageUrl(repoName));
    else if (box.clickedButton() == box.button(QMessageBox::Ok))
        QSettings().setValue(QStringLiteral("seenversion"), newVersion);
}
