// The main window on a desktop without a Secret Service (no session bus): a feature that asks
// for a password gets none and the window goes on. The operator sees one notice that does not
// block, and a status-bar line naming each service that asked; the settings dialog opens on a
// configured service without a box in front of it.

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QStatusBar>
#include <QTest>

#include <memory>

#include "common/dialoganswerer.h"
#include "common/formtestsetup.h"
#include "common/testdatabase.h"
#include "core/credentialstore.h"
#include "core/logparam.h"
#include "service/eqsl/eqslbase.h"
#include "ui/mainwindow.h"

class TestMainWindowNoKeyring : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void oneNoticeThenStatusLines();
    void settingsOpenWithoutBoxes();

private:
    QList<QMessageBox *> notices() const
    {
        return m_window->findChildren<QMessageBox *>(QStringLiteral("credentialStoreNotice"));
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DialogAnswerer> m_answerer;
    std::unique_ptr<MainWindow> m_window;
};

void TestMainWindowNoKeyring::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"), "needs a process without a session bus");
    qunsetenv("DISPLAY");
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    FormTestSetup::useHomeStation();
    QVERIFY(FormTestSetup::noClubListsAtStart());
    FormTestSetup::noPropagationDownloads();
    m_answerer = std::make_unique<DialogAnswerer>();
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestMainWindowNoKeyring::cleanupTestCase()
{
    m_window.reset();
    m_answerer.reset();
    m_db.reset();
}

void TestMainWindowNoKeyring::oneNoticeThenStatusLines()
{
    QVERIFY(notices().isEmpty());
    QCOMPARE(CredentialStore::instance()->getPassword(QStringLiteral("eQSL"), QStringLiteral("op1")), QString());
    QCOMPARE(notices().size(), 1);
    QMessageBox *notice = notices().constFirst();
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->windowModality(), Qt::NonModal);
    QVERIFY(!notice->isModal());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY2(notice->text().contains(QLatin1String("Passwords cannot be read or stored")), qPrintable(notice->text()));
    QVERIFY2(m_window->statusBar()->currentMessage().contains(QLatin1String("eQSL")),
             qPrintable(m_window->statusBar()->currentMessage()));

    // Another feature asks: no second notice, its own line.
    QCOMPARE(CredentialStore::instance()->savePassword(QStringLiteral("HamQTH"), QStringLiteral("op1"),
                                                       QStringLiteral("secret")),
             1);
    QCOMPARE(notices().size(), 1);
    QVERIFY2(m_window->statusBar()->currentMessage().contains(QLatin1String("HamQTH")),
             qPrintable(m_window->statusBar()->currentMessage()));
    QVERIFY(!m_window->statusBar()->currentMessage().contains(QLatin1String("secret")));
    QVERIFY(m_answerer->answered().isEmpty());
    notice->close();
}

void TestMainWindowNoKeyring::settingsOpenWithoutBoxes()
{
    // Services with a user name: the dialog reads their passwords as it opens.
    QVERIFY(LogParam::setLotwUsername(QStringLiteral("ok1tst")));
    QVERIFY(EQSLBase::saveUsernamePassword(QStringLiteral("OK1TST"), QString()));
    m_answerer->clear();
    m_answerer->setDialogHandler([](QDialog *dialog) { dialog->reject(); });
    m_window->findChild<QAction *>(QStringLiteral("actionSettings"))->trigger();
    QVERIFY(m_answerer->waitForAnswered(1, 30000));
    QCOMPARE(m_answerer->answered().size(), 1);
    QCOMPARE(m_answerer->answered().constFirst().className, QStringLiteral("SettingsDialog"));
}

QTEST_MAIN(TestMainWindowNoKeyring)
#include "tst_mainwindownokeyring.moc"
