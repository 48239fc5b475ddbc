// The three windows that hold a callbook manager, built with HamQTH chosen as the callbook and
// its password in a real Secret Service or missing: the QSO form, the logbook panel and the QSO
// detail dialog. Nothing runs inside their constructors (no event posted before them, no read
// of the credential store); once events run, the password is read once and each window shows
// what was found: the form's search icon, the panel's Update from Callbook, the dialog's Lookup
// button.

#include <memory>

#include <QAction>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>

#include "callbook/callbookevents.h"
#include "common/callbookfixture.h"
#include "common/dialoganswerer.h"
#include "common/formtestsetup.h"
#include "common/logrecorder.h"
#include "common/testdatabase.h"
#include "common/webviewtestmain.h"
#include "core/logparam.h"
#include "service/callbookmanager.h"
#include "service/hamqth/hamqthbase.h"
#include "ui/logbookwidget.h"
#include "ui/newcontactwidget.h"
#include "ui/qsodetaildialog.h"

namespace {

const QString password = QStringLiteral("windows-pass");
const QString setUpText = QStringLiteral(
    "No callbook is set up, or it refused the login. Choose HamQTH or QRZ.com as the primary callbook and "
    "enter its user name and password in File > Settings, on the page Callbook, then try again.");

QSqlRecord firstContact()
{
    QSqlQuery query(QStringLiteral("SELECT * FROM contacts WHERE id = 1"));
    return query.next() ? query.record() : QSqlRecord();
}

QPushButton *buttonLabelled(const QWidget &window, const QString &text)
{
    const QList<QPushButton *> buttons = window.findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->text() == text)
            return button;
    }
    qFatal("no button %s", qPrintable(text));
    return nullptr;
}

} // namespace

class TestCallbookWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void checkedOnceTheWindowStands_data();
    void checkedOnceTheWindowStands();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<LogRecorder> m_log;
    std::unique_ptr<CallbookFixture> m_fixture;
    std::unique_ptr<DialogAnswerer> m_answerer;
};

void TestCallbookWindows::initTestCase()
{
    // The credential store names its entries after the application.
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);
    m_log = std::make_unique<LogRecorder>();
    QVERIFY(HamQTHBase::saveUsernamePassword(QStringLiteral("op"), password));
    QVERIFY(LogParam::setPrimaryCallbook(QStringLiteral("hamqth")));
    QVERIFY(LogParam::setSecondaryCallbook(QStringLiteral("none")));
}

void TestCallbookWindows::init()
{
    QVERIFY(FormTestSetup::startEmpty());
    FormTestSetup::useHomeStation();
    FormTestSetup::useClassicLayout();
    QVERIFY(FormTestSetup::exec(QStringLiteral(
        "INSERT INTO contacts (id, start_time, end_time, callsign, freq, band, mode, dxcc) VALUES "
        "(1, '2024-01-05T10:00:00.000Z', '2024-01-05T10:05:00.000Z', 'DL1ABC', 14.025, '20m', 'CW', 230)")));
    CallbookManager::clearCache();
    // Nothing is asked here; whatever would be goes to the local server.
    m_fixture = std::make_unique<CallbookFixture>();
    QVERIFY(m_fixture->start());
    m_fixture->setAccount(CallbookFixture::HamQTH, QStringLiteral("op"), password);
    m_answerer = std::make_unique<DialogAnswerer>();
    m_answerer->setMessageBoxButton(QMessageBox::Ok);
}

void TestCallbookWindows::cleanup()
{
    m_answerer.reset();
    m_fixture.reset();
    QVERIFY(LogParam::setHamQTHUsername(QStringLiteral("op")));
}

void TestCallbookWindows::checkedOnceTheWindowStands_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("user");   // the HamQTH user name; only "op" has a password stored
    QTest::addColumn<bool>("active");

    for (const char *window : {"QSO form", "logbook panel", "QSO detail"}) {
        QTest::addRow("%s, with the password", window) << window << "op" << true;
        QTest::addRow("%s, without a password", window) << window << "nopass" << false;
    }
}

void TestCallbookWindows::checkedOnceTheWindowStands()
{
    QFETCH(QString, window);
    QFETCH(QString, user);
    QFETCH(bool, active);

    QVERIFY(LogParam::setHamQTHUsername(user));
    const QSqlRecord contact = firstContact();
    QVERIFY(!contact.isEmpty());

    // An event posted before the window is built runs inside its constructor if that runs an
    // event loop, as a read of the credential store does.
    QObject context;
    bool earlierEventRan = false;
    QTimer::singleShot(0, &context, [&earlierEventRan] { earlierEventRan = true; });
    m_log->clear();
    std::unique_ptr<QWidget> built;
    if (window == QLatin1String("QSO form"))
        built = std::make_unique<NewContactWidget>();
    else if (window == QLatin1String("logbook panel"))
        built = std::make_unique<LogbookWidget>();
    else
        built = std::make_unique<QSODetailDialog>(contact);
    QVERIFY(!earlierEventRan);
    QCOMPARE(CallbookEvents::credentialStoreKeys(*m_log), QStringList());

    // Until the password is read the user name counts.
    QPushButton *searchIcon = nullptr;
    QPushButton *lookup = nullptr;
    if (window == QLatin1String("QSO form")) {
        searchIcon = FormTestSetup::child<QPushButton>(*built, "callbookStatusButton");
        QCOMPARE(searchIcon->toolTip(), QStringLiteral("Callbook search is active"));
    } else if (window == QLatin1String("QSO detail")) {
        buttonLabelled(*built, QStringLiteral("&Edit"))->click();
        lookup = buttonLabelled(*built, QStringLiteral("&Lookup"));
        QVERIFY(lookup->isEnabled());
    }

    // Once events run the password is read, once.
    QTRY_VERIFY(earlierEventRan);
    QTRY_COMPARE(CallbookEvents::credentialStoreKeys(*m_log), QStringList{QStringLiteral("HamQTH")});
    QCoreApplication::processEvents();
    QCOMPARE(CallbookEvents::credentialStoreKeys(*m_log), QStringList{QStringLiteral("HamQTH")});

    if (searchIcon) {
        QCOMPARE(searchIcon->toolTip(), active ? QStringLiteral("Callbook search is active")
                                               : QStringLiteral("Callbook search is inactive"));
        const QString icon = active ? QStringLiteral(":/icons/search-globe_green.svg")
                                    : QStringLiteral(":/icons/search-globe_red.svg");
        QCOMPARE(searchIcon->icon().pixmap(20, 20).toImage(), QIcon(icon).pixmap(20, 20).toImage());
    } else if (lookup) {
        QCOMPARE(lookup->isEnabled(), active);
    } else {
        // Update from Callbook with nothing selected: ends at once, or says where to set one up.
        built->findChild<QAction *>(QStringLiteral("actionCallbookLookup"))->trigger();
        if (active) {
            QCOMPARE(m_answerer->answered().size(), 0);
        } else {
            QTRY_COMPARE(m_answerer->answered().size(), 1);
            QCOMPARE(m_answerer->answered().at(0).text, setUpText);
        }
        QCOMPARE(m_fixture->requests(CallbookFixture::HamQTH).size(), 0);
    }
    // Nothing more was read.
    QCOMPARE(CallbookEvents::credentialStoreKeys(*m_log), QStringList{QStringLiteral("HamQTH")});
}

// The QSO detail dialog holds a web view.
TUVO_WEBVIEW_TEST_MAIN(TestCallbookWindows)
#include "tst_callbookwindows.moc"
