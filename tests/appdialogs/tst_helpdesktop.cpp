// The built tuvo program on a display of its own, where no web browser can be started (nothing on
// its search path, none named): the pages of its Help menu, chosen with the keyboard, each show a
// box with the page's address instead of doing nothing.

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
    void pageWithoutBrowser();
};

void TestHelpDesktop::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-") + programNamespace);
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
}

void TestHelpDesktop::pageWithoutBrowser()
{
    TestDatabase database;
    QVERIFY(prepareDesktopLog(database));
    database.close();
    QTemporaryDir emptyPath;
    QVERIFY(emptyPath.isValid());

    TuvoDesktop desktop;
    const auto evidence = qScopeGuard([&desktop] { desktop.keepEvidenceOfFailure(); });
    QVERIFY2(desktop.start({QStringLiteral("--namespace"), programNamespace},
                           {QStringLiteral("PATH=") + emptyPath.path(), QStringLiteral("BROWSER="),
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
}

QTEST_MAIN(TestHelpDesktop)
#include "tst_helpdesktop.moc"
