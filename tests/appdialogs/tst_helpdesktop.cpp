// The built tuvo program on a display of its own, where no web browser can be started: nothing on
// its search path and none named, or an opener of the desktop (xdg-open) that finds nothing to
// open the page with. The pages of its Help menu, chosen with the keyboard, each show a box with
// the page's address instead of doing nothing.

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "common/testdatabase.h"
#include "common/tuvodesktop.h"
#include "ui/helpactions.h"

namespace {

// The started program runs in this namespace, and so on the database of this process.
const QString programNamespace = QStringLiteral("helpdesktop");

} // namespace

class TestHelpDesktop : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pageWithoutBrowser_data();
    void pageWithoutBrowser();
};

void TestHelpDesktop::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-") + programNamespace);
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
}

void TestHelpDesktop::pageWithoutBrowser_data()
{
    QTest::addColumn<bool>("opener");

    QTest::newRow("nothing to start") << false;
    // Exits as xdg-open does when no program can open the page.
    QTest::newRow("opener finds nothing to open the page") << true;
}

void TestHelpDesktop::pageWithoutBrowser()
{
    QFETCH(bool, opener);

    TestDatabase database;
    QVERIFY(prepareDesktopLog(database));
    database.close();
    // The program's search path: empty, or only the opener, which writes down each address.
    QTemporaryDir searchPath;
    QVERIFY(searchPath.isValid());
    const QString asked = searchPath.filePath(QStringLiteral("asked"));
    if (opener) {
        QFile script(searchPath.filePath(QStringLiteral("xdg-open")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\nexit 3\n").arg(asked).toUtf8());
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }

    TuvoDesktop desktop;
    const auto evidence = qScopeGuard([&desktop] { desktop.keepEvidenceOfFailure(); });
    QVERIFY2(desktop.start({QStringLiteral("--namespace"), programNamespace},
                           {QStringLiteral("PATH=") + searchPath.path(), QStringLiteral("BROWSER="),
                            QStringLiteral("DEFAULT_BROWSER=")}),
             qPrintable(desktop.errorString()));

    // Help > Wiki, then Help > Report Bug: the same box, each with its own address.
    const QList<QPair<QString, QUrl>> pages{{QStringLiteral("w"), HelpActions::wikiUrl()},
                                            {QStringLiteral("b"), HelpActions::reportBugUrl()}};
    for (const auto &[entryKey, address] : pages) {
        QVERIFY2(desktop.openFromMenu(QStringLiteral("alt+h"), entryKey, QStringLiteral("^Tuvo Warning$")),
                 qPrintable(desktop.errorString()));
        const QByteArray said = "No web browser could be started for " + address.toEncoded();
        QVERIFY2(desktop.waitForOutput(said, 30000), desktop.output().right(4000).constData());
        QVERIFY(desktop.sendKeys({QStringLiteral("Return")}));
        QVERIFY2(desktop.waitForWindow(QStringLiteral("^Tuvo Warning$"), 30000, false),
                 qPrintable(desktop.errorString()));
        QVERIFY(desktop.focusMainWindow());
    }
    QCOMPARE(desktop.stop(), 0);
    if (opener) {
        QFile addresses(asked);
        QVERIFY(addresses.open(QIODevice::ReadOnly));
        QCOMPARE(addresses.readAll(), HelpActions::wikiUrl().toEncoded() + '\n' + HelpActions::reportBugUrl().toEncoded() + '\n');
    }
}

QTEST_MAIN(TestHelpDesktop)
#include "tst_helpdesktop.moc"
