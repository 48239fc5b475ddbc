/*
 * Tests the release check and the Help actions against a local HTTP fixture and a recording URL
 * handler. Each check sets the fixture's reply for the release-feed path, runs
 * ReleaseCheck::checkNewVersion under a throwaway owner, and waits until its network manager has
 * been deleted before reading the offers and the warnings collected by a message handler. The
 * message boxes are answered from polling timers, because each box blocks in its own event loop.
 * For pages without a browser, BrowserOnlyFrom swaps PATH and the https handler so that only a
 * fake opener script, or nothing at all, can open the page, and the test checks whether the
 * address box appears.
 */
#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSslSocket>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <hamlib/rig.h>

#include <sys/stat.h>

#include "common/dialoganswerer.h"
#include "packfixture.h"
#include "common/httpfixtureserver.h"
#include "service/releasecheck.h"
#include "ui/helpactions.h"


class TestReleaseCheck : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void offer_data();
    void offer();
    void answerBeyondItsLimit();
    void updateBox_data();
    void updateBox();
    void updateBoxShowsTheTagAsText();
    void aboutText();
    void helpPages();
    void helpPageWithoutBrowser_data();
    void helpPageWithoutBrowser();
    void helpPageOpener_data();
    void helpPageOpener();

private:
    HttpFixtureServer *m_server = nullptr;
    UrlRecorder m_browser;
    QTemporaryDir m_noOpener;   // the search path: no opener of the desktop on it
};

namespace {
// The path of the release feed; the repository name is filled in both for the fixture's reply and
// for the check of the path that was requested.
const QString feedTarget = QStringLiteral("/repos/%1/releases/latest");
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

// Keeps only warnings of the version check, for the per-row counts, and hands every message on to
// the handler that was installed before.
void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QStringLiteral("Checking Version Error")))
        g_warnings.append(message);
    g_previous(type, context, message);
}

// Clicks a button of the first visible message box from a timer, so that it works inside the
// box's own event loop: "OK" is the standard button, any other text a button with that caption,
// an empty text closes the box.
void clickLater(const QString &buttonText, QString *boxTitle, QString *boxText, Qt::TextFormat *format = nullptr)
{
    // The timer is heap-allocated and deletes itself once a box has been found, so it outlives the
    // calling scope and keeps polling every 20 ms until a box is visible.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, buttonText, boxTitle, boxText, format] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            *boxTitle = box->windowTitle();
            *boxText = box->text();
            if (format)
                *format = box->textFormat();
            for (QAbstractButton *button : box->buttons()) {
                // "OK" is matched by role, since the standard button's caption may vary; any other
                // text is matched against the caption.
                const bool wanted = buttonText == QLatin1String("OK") ? button == box->button(QMessageBox::Ok)
                                                                       : button->text() == buttonText;
                if (!buttonText.isEmpty() && wanted) {
                    timer->deleteLater();
                    timer->stop();
                    button->click();
                    return;
                }
            }
            // No button matched, or the text was empty: the box is closed without a button being
            // pressed.
            box->close();
            timer->deleteLater();
            timer->stop();
            return;
        }
    });
    timer->start();
}
// While it exists, a page opens only through what lies in the folder, which is the whole search
// path: no browser is named and the test's URL handler (browser) is off for https.
class BrowserOnlyFrom
{
public:
    BrowserOnlyFrom(const QString &folder, UrlRecorder *browser)
        : m_browser(browser)
        , m_oldPath(qgetenv("PATH"))
        , m_oldBrowser(qgetenv("BROWSER"))
    {
        // With the handler gone, a https page no longer reaches the recorder; PATH then holds only
        // the given folder.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        qputenv("PATH", QFile::encodeName(folder));
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");
    }
    ~BrowserOnlyFrom()
    {
        qputenv("PATH", m_oldPath);
        // BROWSER is put back only when it was set before.
        if (!m_oldBrowser.isNull())
            qputenv("BROWSER", m_oldBrowser);
        // Puts the recorder back for https; the http handler is never touched here.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), m_browser, "record");
    }

private:
    UrlRecorder *m_browser;
    QByteArray m_oldPath;
    QByteArray m_oldBrowser;
};

} // namespace

void TestReleaseCheck::initTestCase()
{
    // A page would go to the desktop's opener where there is one: the tests see the pages through
    // the URL handler below, or through an opener of their own.
    QVERIFY(m_noOpener.isValid());
    // The search path is an empty folder, so a page can never reach a real desktop opener.
    qputenv("PATH", QFile::encodeName(m_noOpener.path()));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    m_server = new HttpFixtureServer(this);
    QVERIFY(m_server->listen());
    // Points the release check at the fixture server by a stored setting.
    QSettings().setValue(QStringLiteral("releasefeed/baseurl"), m_server->url(QString()));
    // Both schemes go to the recorder's record slot, which collects the URLs in the order they
    // were opened.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_browser, "record");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_browser, "record");
    g_previous = qInstallMessageHandler(collectWarnings);
}

void TestReleaseCheck::init()
{
    m_browser.opened.clear();
    g_warnings.clear();
    // No version counts as seen at the start of a row unless the row sets one.
    QSettings().remove(QStringLiteral("seenversion"));
}

void TestReleaseCheck::cleanupTestCase()
{
    qInstallMessageHandler(g_previous);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

void TestReleaseCheck::offer_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("seen");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<int>("warnings");

    // A body whose tag is "v" followed by the running version; an equal tag offers nothing.
    const QByteArray running = "{\"tag_name\":\"v" TUVO_VERSION "\"}";
    QTest::newRow("equal tag") << 200 << running << "" << "" << 0;
    QTest::newRow("equal tag, another seen") << 200 << running << "v9.9.9" << "" << 0;
    QTest::newRow("newer tag") << 200 << QByteArray("{\"tag_name\":\"v0.52.0\",\"name\":\"x\"}") << "" << "v0.52.0" << 0;
    QTest::newRow("newer tag already seen") << 200 << QByteArray("{\"tag_name\":\"v0.52.0\"}") << "v0.52.0" << "" << 0;
    QTest::newRow("newer than the seen one") << 200 << QByteArray("{\"tag_name\":\"v0.53.0\"}") << "v0.52.0"
                                             << "v0.53.0" << 0;
    // An older tag is still offered: any tag that differs from the running version and from the
    // seen one counts.
    QTest::newRow("older tag") << 200 << QByteArray("{\"tag_name\":\"v0.40.0\"}") << "" << "v0.40.0" << 0;
    QTest::newRow("tag without v") << 200 << QByteArray("{\"tag_name\":\"" TUVO_VERSION "\"}") << ""
                                   << QStringLiteral(TUVO_VERSION) << 0;
    QTest::newRow("upper-case V") << 200 << QByteArray("{\"tag_name\":\"V" TUVO_VERSION "\"}") << ""
                                  << QStringLiteral("V" TUVO_VERSION) << 0;
    QTest::newRow("missing tag") << 200 << QByteArray("{\"name\":\"v0.52.0\"}") << "" << "" << 0;
    QTest::newRow("tag not a text") << 200 << QByteArray("{\"tag_name\":52}") << "" << "" << 0;
    QTest::newRow("empty tag") << 200 << QByteArray("{\"tag_name\":\"\"}") << "" << "" << 0;
    // Malformed or non-object JSON, an empty body and HTTP errors each give one warning and no
    // offer; a missing, non-text or empty tag gives neither.
    QTest::newRow("bad JSON") << 200 << QByteArray("{\"tag_name\":") << "" << "" << 1;
    QTest::newRow("JSON array") << 200 << QByteArray("[{\"tag_name\":\"v0.52.0\"}]") << "" << "" << 1;
    QTest::newRow("empty body") << 200 << QByteArray() << "" << "" << 1;
    QTest::newRow("HTTP 404") << 404 << QByteArray("{\"tag_name\":\"v0.52.0\"}") << "" << "" << 1;
    QTest::newRow("HTTP 500") << 500 << QByteArray("{\"tag_name\":\"v0.52.0\"}") << "" << "" << 1;
    // Only a version is offered as one.
    QTest::newRow("tag with a suffix") << 200 << QByteArray("{\"tag_name\":\"v0.52.0-rc1\"}") << "" << "v0.52.0-rc1" << 0;
    // A tag holding markup or other characters, a plain word or a number with too many parts is
    // not offered, while a hyphenated suffix is.
    QTest::newRow("tag in markup") << 200 << QByteArray("{\"tag_name\":\"<b>v0.52.0</b>\"}") << "" << "" << 0;
    QTest::newRow("version and a picture")
        << 200 << QByteArray("{\"tag_name\":\"v0.52.0<img src='file:///etc/hostname'>\"}") << "" << "" << 0;
    QTest::newRow("a word") << 200 << QByteArray("{\"tag_name\":\"latest\"}") << "" << "" << 0;
    QTest::newRow("a long number") << 200 << QByteArray("{\"tag_name\":\"v1.2.3.4.5.6\"}") << "" << "" << 0;
    // A bad answer is logged by its head only.
    QTest::newRow("1 MB of no JSON") << 200 << QByteArray(1024 * 1024, 'x') << "" << "" << 1;
}

void TestReleaseCheck::offer()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, seen);
    QFETCH(QString, offered);
    QFETCH(int, warnings);

    if (!seen.isEmpty())
        QSettings().setValue(QStringLiteral("seenversion"), seen);
    HttpFixtureServer::Reply reply;
    reply.status = status;
    reply.body = body;
    m_server->setReply(feedTarget.arg(ReleaseCheck::repositoryName()), reply);
    const int requestsBefore = int(m_server->requests().size());

    QObject owner;
    QStringList offers;
    QString repo;
    ReleaseCheck::checkNewVersion(&owner, [&](const QString &version, const QString &repoName) {
        offers.append(version);
        repo = repoName;
    });
    // The check owns exactly one network manager while the request is pending.
    QCOMPARE(owner.findChildren<QNetworkAccessManager *>().size(), 1);
    // Answered: the manager (and with it the reply) is gone.
    QTRY_COMPARE_WITH_TIMEOUT(owner.findChildren<QNetworkAccessManager *>().size(), 0, 10000);
    QCOMPARE(m_server->requests().size(), requestsBefore + 1);
    QCOMPARE(m_server->requests().last().target, feedTarget.arg(ReleaseCheck::repositoryName()).toUtf8());

    // An offer is made at most once, and the repository passed along is the one that was asked.
    QCOMPARE(offers, offered.isEmpty() ? QStringList() : QStringList{offered});
    if (!offered.isEmpty())
        QCOMPARE(repo, ReleaseCheck::repositoryName());
    QCOMPARE(g_warnings.size(), warnings);
    // Checks that no warning grows with the size of the body; the 1 MB row would otherwise log it
    // whole.
    for (const QString &warning : std::as_const(g_warnings))
        QVERIFY2(warning.size() < 1000, qPrintable(warning.left(200)));
}

void TestReleaseCheck::answerBeyondItsLimit()
{
    // An answer that never ends: stopped at the limit of a page, with a warning that says so.
    HttpFixtureServer::Reply reply;
    // The body opens a string that is never closed, so no tag can be read from it.
    reply.body = "{\"tag_name\":\"v0.52.0\",\"body\":\"";
    reply.fillerBytes = -1;
    m_server->setReply(feedTarget.arg(ReleaseCheck::repositoryName()), reply);
    QObject owner;
    QStringList offers;
    ReleaseCheck::checkNewVersion(&owner, [&](const QString &version, const QString &) { offers.append(version); });
    // The reply keeps coming until the check gives up, hence the longer 60 s wait.
    QTRY_COMPARE_WITH_TIMEOUT(owner.findChildren<QNetworkAccessManager *>().size(), 0, 60000);
    QVERIFY(offers.isEmpty());
    QCOMPARE(g_warnings.size(), 1);
    QVERIFY2(g_warnings.first().contains(QStringLiteral("larger than")), qPrintable(g_warnings.first()));
}

void TestReleaseCheck::updateBox_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("opened");

    // OK stores the offered version as seen; Download opens the release page instead, and Remind
    // Me Later does neither.
    QTest::newRow("OK") << "OK" << "v0.52.0" << false;
    QTest::newRow("Download") << "Download" << "" << true;
    QTest::newRow("Remind Me Later") << "Remind Me Later" << "" << false;
}

void TestReleaseCheck::updateBox()
{
    QFETCH(QString, button);
    QFETCH(QString, stored);
    QFETCH(bool, opened);

    QString title;
    QString text;
    // Armed before the box opens, because showUpdateDialog blocks until the timer presses the
    // button.
    clickLater(button, &title, &text);
    HelpActions::showUpdateDialog(QStringLiteral("v0.52.0"), QStringLiteral("someone/project"));
    QCOMPARE(title, QStringLiteral("A New Version"));
    QCOMPARE(text, QStringLiteral("A new version v0.52.0 is available."));
    QCOMPARE(QSettings().value(QStringLiteral("seenversion")).toString(), stored);
    QCOMPARE(m_browser.opened,
             opened ? QList<QUrl>{QUrl(QStringLiteral("https://github.com/someone/project/releases/latest"))}
                    : QList<QUrl>());
}

void TestReleaseCheck::updateBoxShowsTheTagAsText()
{
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    clickLater(QStringLiteral("Remind Me Later"), &title, &text, &format);
    HelpActions::showUpdateDialog(QStringLiteral("<b>v0.52.0</b>"), QStringLiteral("someone/project"));
    // The markup of the tag appears literally, since the box uses plain text.
    QCOMPARE(text, QStringLiteral("A new version <b>v0.52.0</b> is available."));
    QCOMPARE(format, Qt::PlainText);
}

void TestReleaseCheck::aboutText()
{
    const QString text = HelpActions::aboutText();
    QVERIFY(text.startsWith(QStringLiteral("<h1>Tuvo " TUVO_VERSION "</h1>")));
    // Four lines follow the Qt version: the rig library version, the SSL library version, and the
    // OS name with the CPU architecture and the platform name in brackets.
    const QRegularExpression libraries(QStringLiteral("<p>Based on Qt ([^<]+)<br/>([^<]+)<br/>([^<]+)<br/>([^<]+)</p>"));
    const QRegularExpressionMatch match = libraries.match(text);
    QVERIFY2(match.hasMatch(), qPrintable(text));
    QCOMPARE(match.captured(1), QString::fromLatin1(qVersion()));
    QCOMPARE(match.captured(2), QString::fromLatin1(rig_version()));
    QVERIFY2(match.captured(2).contains(QStringLiteral("4.5.4")), qPrintable(match.captured(2)));
    QCOMPARE(match.captured(3), QSslSocket::sslLibraryVersionString());
    QCOMPARE(match.captured(4), QStringLiteral("%1 %2 (offscreen)")
                                    .arg(QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture()));

    DialogAnswerer answerer;
    // The About box must be the only box answered, showing exactly the text built above.
    HelpActions::showAbout(nullptr);
    QCOMPARE(answerer.answered().size(), 1);
    QCOMPARE(answerer.answered().first().title, QStringLiteral("About"));
    QCOMPARE(answerer.answered().first().text, text);
}

void TestReleaseCheck::helpPages()
{
    HelpActions::showWhatsNew();
    HelpActions::showWikiHelp();
    HelpActions::showMailingList();
    HelpActions::showReportBug();
    const QString repo = ReleaseCheck::repositoryWebUrl();
    // The four actions open their pages in order; What's New opens the release tag of the running
    // version.
    QCOMPARE(m_browser.opened,
             (QList<QUrl>{QUrl(repo + QStringLiteral("/releases/tag/v" TUVO_VERSION)), HelpActions::wikiUrl(),
                          HelpActions::mailingListUrl(), HelpActions::reportBugUrl()}));
    QCOMPARE(HelpActions::reportBugUrl().fragment(), QStringLiteral("reporting-bugs"));
    QVERIFY(HelpActions::reportBugUrl().toString().startsWith(repo + QLatin1Char('/')));
    QVERIFY(HelpActions::wikiUrl().isValid());
    QCOMPARE(HelpActions::mailingListUrl().scheme(), QStringLiteral("https"));
}

void TestReleaseCheck::helpPageWithoutBrowser_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QUrl>("address");

    QTest::newRow("Wiki") << "wiki" << HelpActions::wikiUrl();
    QTest::newRow("Report Bug") << "bug" << HelpActions::reportBugUrl();
    QTest::newRow("Mailing List") << "list" << HelpActions::mailingListUrl();
    QTest::newRow("What's New") << "new" << HelpActions::whatsNewUrl();
}

void TestReleaseCheck::helpPageWithoutBrowser()
{
    QFETCH(QString, page);
    QFETCH(QUrl, address);

    // No browser to start: no handler of the test, no program on the search path, none named.
    QTemporaryDir emptyPath;
    QVERIFY(emptyPath.isValid());
    // An empty folder: no program to start, no handler of the test, no BROWSER variable.
    const BrowserOnlyFrom browsers(emptyPath.path(), &m_browser);

    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    Qt::TextInteractionFlags interaction;
    QTimer timer;
    timer.setInterval(20);
    // Records the first visible box's title, text, format and interaction flags, then presses OK
    // so the action can return.
    connect(&timer, &QTimer::timeout, &timer, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            title = box->windowTitle();
            text = box->text();
            format = box->textFormat();
            interaction = box->textInteractionFlags();
            timer.stop();
            box->button(QMessageBox::Ok)->click();
            return;
        }
    });
    timer.start();
    if (page == QLatin1String("wiki"))
        HelpActions::showWikiHelp();
    else if (page == QLatin1String("bug"))
        HelpActions::showReportBug();
    else if (page == QLatin1String("list"))
        HelpActions::showMailingList();
    else
        HelpActions::showWhatsNew();

    // The box gives the address to copy, as plain text the operator can select.
    QCOMPARE(title, QStringLiteral("Tuvo Warning"));
    // The address follows a blank line, so it stands alone in the box for copying.
    QCOMPARE(text, QStringLiteral("No web browser could be started for this page. Its address, to open in a browser:\n\n")
                       + address.toString());
    QCOMPARE(format, Qt::PlainText);
    QVERIFY(interaction.testFlag(Qt::TextSelectableByMouse));
    QVERIFY(interaction.testFlag(Qt::TextSelectableByKeyboard));
    QVERIFY(m_browser.opened.isEmpty());
}

void TestReleaseCheck::helpPageOpener_data()
{
    QTest::addColumn<QString>("ending");   // the fake opener's last line; empty: no opener
    QTest::addColumn<bool>("boxShown");

    // Exit code 0 counts as opened; a non-zero exit or a crash of the opener shows the box.
    QTest::newRow("opener opens the page") << "exit 0" << false;
    // As xdg-open does when no program can open the page.
    QTest::newRow("opener finds nothing to open it") << "exit 3" << true;
    QTest::newRow("opener crashes") << "kill -SEGV $$" << true;
    QTest::newRow("no opener, no browser") << "" << true;
}

// The desktop's opener on the search path: the page goes to it, and the window's thread goes on
// while it runs; how it ended decides whether the box with the address shows.
void TestReleaseCheck::helpPageOpener()
{
    QFETCH(QString, ending);
    QFETCH(bool, boxShown);

    // The fake opener writes down the address it got, then waits until the test lets it end.
    QTemporaryDir openerDir;
    QVERIFY(openerDir.isValid());
    const QString asked = openerDir.filePath(QStringLiteral("asked"));
    const QString release = openerDir.filePath(QStringLiteral("release"));
    if (!ending.isEmpty()) {
        QFile opener(openerDir.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        // The script writes its argument to "asked", then blocks reading the FIFO until the test
        // writes to it, then runs the row's last line.
        opener.write(QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\nread line < '%2'\n%3\n")
                         .arg(asked, release, ending)
                         .toUtf8());
        opener.close();
        QVERIFY(opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // A FIFO rather than a plain file, so that the read in the script really waits for the
        // test.
        QCOMPARE(::mkfifo(QFile::encodeName(release).constData(), 0600), 0);
    }
    const BrowserOnlyFrom browsers(openerDir.path(), &m_browser);

    QStringList boxes;
    QTimer answerer;
    answerer.setInterval(20);
    // Unlike the timers above, this one keeps polling after a box, so a second box would be
    // counted too.
    connect(&answerer, &QTimer::timeout, &answerer, [&boxes] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->isVisible()) {
                boxes << box->windowTitle() + QLatin1Char('|') + box->text();
                box->button(QMessageBox::Ok)->click();
            }
        }
    });
    answerer.start();

    HelpActions::showWikiHelp();
    // The opener runs as a QProcess child of the application named "pageOpener"; its removal shows
    // that its end was handled.
    const auto openers = [] { return qApp->findChildren<QProcess *>(QStringLiteral("pageOpener")); };
    if (!ending.isEmpty()) {
        // Back while the opener still runs (it waits for the test): nothing to say yet.
        QVERIFY(boxes.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(asked), 30000);
        QFile go(release);
        QVERIFY(go.open(QIODevice::WriteOnly));
        // Lets the script read its line and reach the row's ending.
        go.write("go\n");
        go.close();
        QFile address(asked);
        QVERIFY(address.open(QIODevice::ReadOnly));
        // echo adds a newline after the encoded URL.
        QCOMPARE(address.readAll(), HelpActions::wikiUrl().toEncoded() + '\n');
    }
    // The box appears only after the opener has ended, so it is waited for.
    if (boxShown)
        QTRY_COMPARE_WITH_TIMEOUT(boxes.size(), 1, 30000);
    // Its end was heard.
    QTRY_VERIFY_WITH_TIMEOUT(openers().isEmpty(), 30000);
    QCOMPARE(boxes, boxShown ? QStringList{QStringLiteral("Tuvo Warning|No web browser could be started for this "
                                                          "page. Its address, to open in a browser:\n\n")
                                           + HelpActions::wikiUrl().toString()}
                             : QStringList());
    // No row may reach the recorder, because the https handler is off while BrowserOnlyFrom lives.
    QVERIFY(m_browser.opened.isEmpty());
}

QTEST_MAIN(TestReleaseCheck)
#include "tst_releasecheck.moc"
