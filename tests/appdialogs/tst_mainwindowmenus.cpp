// The File and Help menus of the main window reach the move, console and help operations.

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

#include <memory>

#include "common/dialoganswerer.h"
#include "packfixture.h"
#include "common/testdatabase.h"
#include "ui/helpactions.h"
#include "ui/mainwindow.h"


// A single MainWindow serves every row; https opens are routed to m_browser before the window is
// created, and removed after it is destroyed.
class TestMainWindowMenus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void menus_data();
    void menus();

private:
    std::unique_ptr<TestDatabase> m_log;
    std::unique_ptr<MainWindow> m_window;
    // Records each https address opened through QDesktopServices; cleared at the start of each
    // row.
    UrlRecorder m_browser;
};

void TestMainWindowMenus::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    m_log = std::make_unique<TestDatabase>();
    QVERIFY(m_log->isValid());
    // With this handler set, opening an https address calls m_browser's record slot instead of
    // starting a browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_browser, "record");
    m_window = std::make_unique<MainWindow>();
}

void TestMainWindowMenus::cleanupTestCase()
{
    m_window.reset();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    m_log.reset();
}

void TestMainWindowMenus::menus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    // An empty dialog means the action must open no dialog at all.
    QTest::addColumn<QString>("dialog");   // the class of the modal dialog it opens, if any
    QTest::addColumn<QUrl>("url");         // the address it opens, if any

    QTest::newRow("pack") << "menuFile" << "actionDumpDB" << "Pack Data && Settings" << "ExportPasswordDialog"
                          << QUrl();
    QTest::newRow("unpack") << "menuFile" << "actionLoadDB" << "Unpack Data && Settings" << "LoadDatabaseDialog"
                            << QUrl();
    QTest::newRow("developer tools") << "menuHelp" << "actionDeveloperTools" << "Developer Tools"
                                     << "DevToolsDialog" << QUrl();
    QTest::newRow("about") << "menuHelp" << "actionAbout" << "&About" << "QMessageBox" << QUrl();
    QTest::newRow("wiki") << "menuHelp" << "actionWikiHelp" << "&Wiki" << "" << HelpActions::wikiUrl();
    QTest::newRow("bug") << "menuHelp" << "actionReportBug" << "Report &Bug..." << "" << HelpActions::reportBugUrl();
    QTest::newRow("mailing list") << "menuHelp" << "actionMailingList" << "Mailing List..." << ""
                                  << HelpActions::mailingListUrl();
    QTest::newRow("what's new") << "menuHelp" << "actionWhatsNew" << "What's New" << "" << HelpActions::whatsNewUrl();
}

void TestMainWindowMenus::menus()
{
    QFETCH(QString, menu);
    QFETCH(QString, action);
    QFETCH(QString, text);
    QFETCH(QString, dialog);
    QFETCH(QUrl, url);

    auto *menuWidget = m_window->menuBar()->findChild<QMenu *>(menu);
    QVERIFY(menuWidget);
    QAction *found = nullptr;
    // Only actions placed directly in this menu are searched; with equal object names, the last
    // one wins.
    for (QAction *candidate : menuWidget->actions()) {
        if (candidate->objectName() == action)
            found = candidate;
    }
    QVERIFY2(found, qPrintable(action));
    QCOMPARE(found->text(), text);

    m_browser.opened.clear();
    DialogAnswerer answerer;
    // Every dialog the action opens is rejected at once, so trigger() returns.
    answerer.setDialogHandler([](QDialog *shown) { shown->reject(); });
    found->trigger();
    if (dialog.isEmpty()) {
        QCOMPARE(answerer.answered().size(), 0);
    } else {
        QCOMPARE(answerer.answered().size(), 1);
        QCOMPARE(answerer.answered().first().className, dialog);
        // Titled with the menu text as the menu draws it: no mnemonic mark, one ampersand.
        QString shown = text;
        // Replaces each '&' and the character after it with that character: "&About" becomes
        // "About" and "Pack Data && Settings" becomes "Pack Data & Settings".
        shown.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
        QCOMPARE(answerer.answered().first().title, shown);
    }
    // The action must open exactly its own address once, or nothing when url is empty.
    QCOMPARE(m_browser.opened, url.isEmpty() ? QList<QUrl>() : QList<QUrl>{url});
}

QTEST_MAIN(TestMainWindowMenus)
#include "tst_mainwindowmenus.moc"
