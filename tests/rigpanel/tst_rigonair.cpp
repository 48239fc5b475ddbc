// The HRDLog on-air report: the settings and the upload code in a real Secret Service, the
// form posted to a local HTTP server, the answers, and the rig panel sending it while the
// in-process Hamlib dummy rig is connected.

#include <cmath>
#include <limits>
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QMutex>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "app/startup.h"
#include "common/dialoganswerer.h"
#include "common/httpfixtureserver.h"
#include "common/testdatabase.h"
#include "core/credentialregistry.h"
#include "core/credentialstore.h"
#include "core/logparam.h"
#include "core/threadcall.h"
#include "rig/rig.h"
#include "rig/righelpers.h"
#include "rigpanel/rigpanelwiring.h"
#include "service/hrdlog/hrdlogbase.h"
#include "service/hrdlog/hrdloguploader.h"
#include "ui/component/freqqspinbox.h"
#include "ui/rigwidget.h"

using namespace RigTest;

namespace {

// The uploader posts here, relative to the root URL that init points at the fixture server.
const QString onAirPath = QStringLiteral("/OnAir.aspx");
// Compared with the value stored under the lower-cased header name "content-type".
const QByteArray formType = "application/x-www-form-urlencoded";
// QTest::ignoreMessage both expects this exact text and keeps it out of the output; the test fails
// if it never comes.
const QString inFlightWarning =
    QStringLiteral("processing a new request but the previous one hasn't been completed yet !!!");

// Every message of the program, collected while a test runs, so that a secret can be looked
// for in all of them. Debug lines are kept out of the test's output.
QMutex logMutex;
// Guarded by logMutex because messages may come from the rig thread.
QStringList logMessages;
// Installed in initTestCase and restored in cleanupTestCase; collectMessages calls it without a
// null check, so it must be set before any message arrives.
QtMessageHandler previousHandler = nullptr;

// Every message is stored with its category prefix, such as "tuvo.core.hrdlog.runtime: ...". Debug
// messages are collected but not forwarded. The lock is released before forwarding, so the
// previous handler runs without holding it.
void collectMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker locker(&logMutex);
        logMessages << QString::fromLatin1(context.category ? context.category : "") + QLatin1String(": ")
                              + message;
    }
    if (type != QtDebugMsg)
        previousHandler(type, context, message);
}

// Takes a snapshot under the lock, one message per line.
QString collectedLog()
{
    QMutexLocker locker(&logMutex);
    return logMessages.join('\n');
}

// Builds the expected body with its fields in a fixed order, App fixed and Radio a single encoded
// space. The arguments go in as given, so callers pass text already encoded, such as "OK1ABC%2FP".
QByteArray onAirBody(const QByteArray &callsign, const QByteArray &code, const QByteArray &freqHz,
                     const QByteArray &mode)
{
    return "Callsign=" + callsign + "&Code=" + code + "&App=Tuvo&Frequency=" + freqHz + "&Mode=" + mode
           + "&Radio=%20";
}

} // namespace

class TestRigOnAir : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void settingsAndUploadCode();
    void onAirForm_data();
    void onAirForm();
    void hertzOfEveryFrequency();
    void failedPosts_data();
    void failedPosts();
    void secondPostWhileOneIsInFlight();
    void abortAndDestroyInFlight();

    void panelSends_data();
    void panelSends();
    void panelSurvivesFailedAndOverlappingPosts();

private:
    void setAccount(const QString &callsign, const QString &code);
    RigWidget *makePanel();
    void openRig();
    void closeRig();
    HttpFixtureServer::Request waitForRequest(int index);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<HttpFixtureServer> m_server;
    std::unique_ptr<RigWidget> m_panel;
    DialogAnswerer *m_answerer = nullptr;
};

// The application name is set before any credential is stored. The profiles manager is created on
// this thread before the rig thread starts. The message handler is installed last.
void TestRigOnAir::initTestCase()
{
    // The credential store names its entries after the application.
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    registerMetaTypes();
    RigProfilesManager::instance();
    startRigThread();
    QVERIFY(rigThread);
    m_answerer = new DialogAnswerer(this);
    // Turns on every tuvo category, debug included, so the logged form can be searched for the
    // code.
    QLoggingCategory::setFilterRules(QStringLiteral("tuvo.*=true"));
    previousHandler = qInstallMessageHandler(collectMessages);
}

void TestRigOnAir::init()
{
    // Each test gets a new server on a new port, with a default 200 "OK" for the on-air path.
    m_server = std::make_unique<HttpFixtureServer>();
    QVERIFY(m_server->listen());
    m_server->setReply(onAirPath, {200, QByteArray("OK"), false, {}});
    HRDLogBase::setRootURL(m_server->url(QString()));
    // Every test starts with the on-air report switched off.
    QVERIFY(HRDLogBase::saveOnAirEnabled(false));
    {
        QMutexLocker locker(&logMutex);
        logMessages.clear();
    }
    m_answerer->clear();
}

void TestRigOnAir::cleanup()
{
    // The rig is closed before the panel goes; stalled replies are released before the server is
    // destroyed.
    closeRig();
    m_panel.reset();
    selectNoProfile();
    if (m_server)
        m_server->releaseStalled();
    m_server.reset();
    // No credential store call may end in an error box.
    QVERIFY2(m_answerer->answered().isEmpty(), qPrintable(m_answerer->answered().value(0).text));
}

void TestRigOnAir::cleanupTestCase()
{
    qInstallMessageHandler(previousHandler);
    Rig::instance()->shutdown();
    stopWorkerThread(rigThread, QStringLiteral("Rig"));
    m_db.reset();
}

void TestRigOnAir::setAccount(const QString &callsign, const QString &code)
{
    // Blank callsign: the registered callsign reads back empty and so does the code.
    QVERIFY(HRDLogBase::saveUploadCode(callsign, code));
    QCOMPARE(HRDLogBase::getRegisteredCallsign(), callsign.trimmed());
    QCOMPARE(HRDLogBase::getUploadCode(), callsign.trimmed().isEmpty() ? QString() : code);
}

HttpFixtureServer::Request TestRigOnAir::waitForRequest(int index)
{
    // Waits up to 15 s for index+1 requests. On timeout it returns a default Request with an empty
    // body, so the caller's comparison fails instead of at() going out of range.
    if (!QTest::qWaitFor([&] { return m_server->requests().size() > index; }, 15000))
        return {};
    return m_server->requests().at(index);
}

RigWidget *TestRigOnAir::makePanel()
{
    // Replacing m_panel destroys any earlier panel.
    m_panel = std::make_unique<RigWidget>();
    wirePanelAsTheWindowDoes(m_panel.get());
    return m_panel.get();
}

void TestRigOnAir::openRig()
{
    Rig::instance()->open();
    QTRY_VERIFY_WITH_TIMEOUT(Rig::instance()->isRigConnected(), 10000);
    // The dummy starts on 145 MHz FM; the panel has it once the queued reports arrived.
    auto *freqBox = m_panel->findChild<FreqQSpinBox *>(QStringLiteral("freqLabel"));
    // The box holds MHz; rounding value*1e6 compares whole hertz without binary error.
    QTRY_COMPARE_WITH_TIMEOUT(qRound64(freqBox->value() * 1e6), 145000000LL, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_panel->findChild<QLabel *>(QStringLiteral("modeLabel"))->text(),
                              QStringLiteral("FM"), 10000);
}

void TestRigOnAir::closeRig()
{
    Rig::instance()->close();
    // Queuing an empty call and waiting for it returns only after the rig thread has handled the
    // close queued before it. processEvents then delivers the reports it queued back to this
    // thread.
    QVERIFY(invokeAndWait(Rig::instance(), [] {}, 10000));
    QCoreApplication::processEvents();
}

void TestRigOnAir::settingsAndUploadCode()
{
    CredentialStore *store = CredentialStore::instance();
    QCOMPARE(HRDLogBase::getOnAirEnabled(), false);
    QVERIFY(HRDLogBase::saveOnAirEnabled(true));
    QCOMPARE(HRDLogBase::getOnAirEnabled(), true);
    QCOMPARE(LogParam::getHRDLogOnAir(), true);
    QVERIFY(HRDLogBase::saveOnAirEnabled(false));
    QCOMPARE(HRDLogBase::getOnAirEnabled(), false);

    // The code lives under "HRDLog" for the registered callsign.
    setAccount(QStringLiteral("OK1ABC"), QStringLiteral("first-code"));
    // The code is stored under the service "HRDLog" with the callsign as the user name.
    QCOMPARE(store->getPassword(QStringLiteral("HRDLog"), QStringLiteral("OK1ABC")), QStringLiteral("first-code"));
    setAccount(QStringLiteral("OK1ABC"), QStringLiteral("second-code"));
    QCOMPARE(store->getPassword(QStringLiteral("HRDLog"), QStringLiteral("OK1ABC")), QStringLiteral("second-code"));

    // Another callsign takes the old one's code away; the comparison minds case.
    setAccount(QStringLiteral("OK1XYZ"), QStringLiteral("third-code"));
    QCOMPARE(store->getPassword(QStringLiteral("HRDLog"), QStringLiteral("OK1ABC")), QString());
    setAccount(QStringLiteral("ok1xyz"), QStringLiteral("fourth-code"));
    // "ok1xyz" differs from "OK1XYZ" only by case, and that is enough to drop the earlier code.
    QCOMPARE(store->getPassword(QStringLiteral("HRDLog"), QStringLiteral("OK1XYZ")), QString());
    QCOMPARE(store->getPassword(QStringLiteral("HRDLog"), QStringLiteral("ok1xyz")), QStringLiteral("fourth-code"));

    // The stored callsign is read trimmed.
    QVERIFY(LogParam::setHRDLogRegCallsign(QStringLiteral("  ok1xyz ")));
    QCOMPARE(HRDLogBase::getRegisteredCallsign(), QStringLiteral("ok1xyz"));
    QCOMPARE(HRDLogBase::getUploadCode(), QStringLiteral("fourth-code"));

    // Exporting or deleting all credentials finds the code through the registry, under the
    // callsign configured at that moment.
    bool found = false;
    // usernameProvider is evaluated on each call, so changing the configured callsign changes what
    // it returns without registering again.
    for (const CredentialDescriptor &descriptor : CredentialRegistry::instance()->allDescriptors()) {
        if (descriptor.storageKey != QLatin1String("HRDLog"))
            continue;
        found = true;
        QCOMPARE(descriptor.usernameProvider(), QStringLiteral("ok1xyz"));
        QVERIFY(LogParam::setHRDLogRegCallsign(QStringLiteral("OK9NEW")));
        QCOMPARE(descriptor.usernameProvider(), QStringLiteral("OK9NEW"));
    }
    QVERIFY(found);

    // Without a callsign nothing can be stored or found.
    setAccount(QString(), QStringLiteral("orphan"));
    // Nothing is stored under the callsign configured last.
    QCOMPARE(store->getPassword(QStringLiteral("HRDLog"), QStringLiteral("OK9NEW")), QString());
}

void TestRigOnAir::onAirForm_data()
{
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("freqMHz");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("plain") << "OK1ABC" << "abc123" << 14.074 << "USB"
                           << onAirBody("OK1ABC", "abc123", "14074000", "USB");
    // 14.0749999 MHz is 14074999.9 Hz, cut to 14074999.
    QTest::newRow("Hz cut toward zero") << "OK1ABC" << "abc123" << 14.0749999 << "CW"
                                        << onAirBody("OK1ABC", "abc123", "14074999", "CW");
    // Expects exactly 1000028, so converting the megahertz value must not lose a hertz to binary
    // rounding.
    QTest::newRow("binary a hair below") << "OK1ABC" << "abc123" << 1.000028 << "CW"
                                         << onAirBody("OK1ABC", "abc123", "1000028", "CW");
    QTest::newRow("one Hz below a kHz") << "OK1ABC" << "abc123" << 7.074999 << "FT8"
                                        << onAirBody("OK1ABC", "abc123", "7074999", "FT8");
    // 10368100000 Hz exceeds 4294967296, so the hertz must not pass through 32 bits.
    QTest::newRow("beyond 32 bits") << "OK1ABC" << "abc123" << 10368.1 << "CW"
                                    << onAirBody("OK1ABC", "abc123", "10368100000", "CW");
    // Zero gives "0", and an empty mode leaves "Mode=" with nothing after it.
    QTest::newRow("no frequency nor mode") << "OK1ABC" << "abc123" << 0.0 << QString() << onAirBody("OK1ABC", "abc123", "0", "");
    // '/' is percent-encoded as %2F.
    QTest::newRow("portable callsign") << "OK1ABC/P" << "abc123" << 3.573 << "USB"
                                       << onAirBody("OK1ABC%2FP", "abc123", "3573000", "USB");
    QTest::newRow("form characters in the code")
        << "OK1ABC" << "a+b&c=d %" << 14.074 << "USB" << onAirBody("OK1ABC", "a%2Bb%26c%3Dd%20%25", "14074000", "USB");
    QTest::newRow("unreserved characters stay") << "OK1ABC" << "x-y.z_w~" << 14.074 << "USB"
                                                << onAirBody("OK1ABC", "x-y.z_w~", "14074000", "USB");
    QTest::newRow("UTF-8 code") << "OK1ABC" << QString::fromUtf8("h\u00e9\u20ac") << 14.074 << "USB"
                                << onAirBody("OK1ABC", "h%C3%A9%E2%82%AC", "14074000", "USB");
    // With no account, the empty fields are still posted.
    QTest::newRow("no account") << "" << "" << 14.074 << "USB" << onAirBody("", "", "14074000", "USB");
}

void TestRigOnAir::onAirForm()
{
    QFETCH(QString, callsign);
    QFETCH(QString, code);
    QFETCH(double, freqMHz);
    QFETCH(QString, mode);
    QFETCH(QByteArray, body);

    setAccount(callsign, code);
    HRDLogUploader uploader;
    QSignalSpy errors(&uploader, &HRDLogUploader::uploadError);
    uploader.sendOnAir(freqMHz, mode);

    const HttpFixtureServer::Request request = waitForRequest(0);
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, onAirPath.toUtf8());
    QCOMPARE(request.headers.value("content-type"), formType);
    QCOMPARE(request.body, body);
    QVERIFY(m_server->roundTripAfterStoreRead());   // the answer reaches the uploader
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(errors.count(), 0);

    // The form is logged, but the code reaches no log line of any module, in clear or encoded.
    const QString log = collectedLog();
    // The form is logged under the runtime category, with the code replaced by the mask.
    QVERIFY2(log.contains(QLatin1String("tuvo.core.hrdlog.runtime: \"Callsign=")), qPrintable(log));
    QVERIFY2(log.contains(QLatin1String("***MASKED***")), qPrintable(log));
    if (!code.isEmpty()) {
        QVERIFY2(!log.contains(code), qPrintable(log));
        // The percent-encoded code must not appear either, for example "a%2Bb%26c%3Dd%20%25".
        QVERIFY2(!log.contains(QString::fromLatin1(QUrl::toPercentEncoding(code))), qPrintable(log));
    }
}

void TestRigOnAir::hertzOfEveryFrequency()
{
    // A frequency the rig reports in whole hertz comes back exact, wherever binary puts the
    // megahertz value a hair below it.
    qint64 wrong = 0;
    qint64 firstWrong = 0;
    // Checks every 7th hertz from 1 to 30 MHz, 4142858 values, counting misses and keeping the
    // first one for the message.
    for (qint64 hz = 1000000; hz <= 30000000; hz += 7) {
        if (HRDLogUploader::hertz(static_cast<double>(hz) / 1e6) != static_cast<quint64>(hz)) {
            if (wrong++ == 0)
                firstWrong = hz;
        }
    }
    QVERIFY2(wrong == 0, qPrintable(QStringLiteral("%1 wrong, first %2 Hz").arg(wrong).arg(firstWrong)));

    // Cut toward zero, never rounded; nothing sensible for what is no frequency.
    QCOMPARE(HRDLogUploader::hertz(14.0749999), 14074999ULL);
    QCOMPARE(HRDLogUploader::hertz(14.07499999), 14074999ULL);
    // 0.1 Hz cuts to 0. Negative values, NaN and infinity also give 0.
    QCOMPARE(HRDLogUploader::hertz(0.0000001), 0ULL);
    QCOMPARE(HRDLogUploader::hertz(-14.074), 0ULL);
    QCOMPARE(HRDLogUploader::hertz(std::nan("")), 0ULL);
    QCOMPARE(HRDLogUploader::hertz(std::numeric_limits<double>::infinity()), 0ULL);
}

void TestRigOnAir::failedPosts_data()
{
    QTest::addColumn<int>("status");   // 0: nobody listens

    QTest::newRow("HTTP 500") << 500;
    QTest::newRow("HTTP 404") << 404;
    QTest::newRow("HTTP 300") << 300;
    QTest::newRow("connection refused") << 0;
}

void TestRigOnAir::failedPosts()
{
    QFETCH(int, status);

    setAccount(QStringLiteral("OK1ABC"), QStringLiteral("abc123"));
    if (status == 0) {
        const QString address = m_server->url(QString());
        // The saved address now points at a closed port, so the post is refused.
        m_server.reset();   // the port is closed now
        HRDLogBase::setRootURL(address);
    } else {
        m_server->setReply(onAirPath, {status, QByteArray("failed"), false, {}});
    }

    HRDLogUploader uploader;
    QSignalSpy errors(&uploader, &HRDLogUploader::uploadError);
    uploader.sendOnAir(14.074, QStringLiteral("USB"));
    // The error may already have been emitted before the spy waits, so the count is checked first.
    QVERIFY(errors.count() > 0 || errors.wait(15000));
    QCOMPARE(errors.count(), 1);
    QVERIFY(!errors.at(0).at(0).toString().isEmpty());
    // With no server there is nothing to post to again.
    if (status == 0)
        return;

    // The next report is sent all the same and, answered, reports nothing.
    m_server->setReply(onAirPath, {200, QByteArray("OK"), false, {}});
    uploader.sendOnAir(14.075, QStringLiteral("USB"));
    // A failed post does not block the next one, and the error count stays at 1.
    QCOMPARE(waitForRequest(1).body, onAirBody("OK1ABC", "abc123", "14075000", "USB"));
    QVERIFY(m_server->roundTripAfterStoreRead());
    QCOMPARE(errors.count(), 1);
}

void TestRigOnAir::secondPostWhileOneIsInFlight()
{
    setAccount(QStringLiteral("OK1ABC"), QStringLiteral("abc123"));
    // The true flag holds the reply until releaseStalled, keeping the post in flight.
    m_server->setReply(onAirPath, {200, QByteArray("OK stalled"), true, {}});
    HRDLogUploader uploader;
    QSignalSpy errors(&uploader, &HRDLogUploader::uploadError);

    uploader.sendOnAir(14.074, QStringLiteral("USB"));
    QCOMPARE(waitForRequest(0).body, onAirBody("OK1ABC", "abc123", "14074000", "USB"));
    QTest::ignoreMessage(QtWarningMsg, qPrintable(inFlightWarning));
    // The second send while the first is in flight must log the warning and still post.
    uploader.sendOnAir(7.074, QStringLiteral("LSB"));
    QCOMPARE(waitForRequest(1).body, onAirBody("OK1ABC", "abc123", "7074000", "LSB"));

    // Both answers come; neither is an error.
    m_server->releaseStalled();
    QVERIFY(m_server->roundTripAfterStoreRead());
    QCOMPARE(errors.count(), 0);

    // Nothing in flight any more: no warning.
    m_server->setReply(onAirPath, {200, QByteArray("OK"), false, {}});
    uploader.sendOnAir(7.075, QStringLiteral("LSB"));
    QCOMPARE(waitForRequest(2).body, onAirBody("OK1ABC", "abc123", "7075000", "LSB"));
    QVERIFY(m_server->roundTripAfterStoreRead());
    // Over the whole test the warning appears once; the third post, sent after both answers, adds
    // none.
    QCOMPARE(collectedLog().count(inFlightWarning), 1);
}

void TestRigOnAir::abortAndDestroyInFlight()
{
    setAccount(QStringLiteral("OK1ABC"), QStringLiteral("abc123"));
    m_server->setReply(onAirPath, {200, QByteArray("OK stalled"), true, {}});
    int errors = 0;

    // An aborted post reports nothing.
    auto uploader = std::make_unique<HRDLogUploader>();
    // The counter is captured by reference and the connection's context is the test, so it
    // outlives the uploader.
    connect(uploader.get(), &HRDLogUploader::uploadError, this, [&errors] { ++errors; });
    uploader->sendOnAir(14.074, QStringLiteral("USB"));
    waitForRequest(0);
    // The abort comes while the reply is stalled, and it must not be turned into an error.
    uploader->abortRequest();
    QVERIFY(m_server->roundTripAfterStoreRead());
    QCOMPARE(errors, 0);

    // Destroyed with a post in flight: it is aborted and nothing reaches the gone uploader.
    uploader->sendOnAir(14.075, QStringLiteral("USB"));
    waitForRequest(1);
    // The uploader is destroyed before its reply is released; a later error would raise the
    // counter.
    uploader.reset();
    m_server->releaseStalled();
    QVERIFY(m_server->roundTripAfterStoreRead());
    QCOMPARE(errors, 0);
    // No retry after either abort.
    QCOMPARE(m_server->requests().size(), 2);
}

void TestRigOnAir::panelSends_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("enabled");

    // Only the row that is both online and enabled may post.
    QTest::newRow("online and enabled") << true << true;
    QTest::newRow("online, disabled") << true << false;
    QTest::newRow("offline, enabled") << false << true;
    QTest::newRow("offline, disabled") << false << false;
}

void TestRigOnAir::panelSends()
{
    QFETCH(bool, online);
    QFETCH(bool, enabled);

    setAccount(QStringLiteral("OK1ABC"), QStringLiteral("abc123"));
    QVERIFY(HRDLogBase::saveOnAirEnabled(enabled));
    selectProfile(dummyProfile(QStringLiteral("OnAir"), 100));
    makePanel();

    // The report is due every 60 s.
    bool hasTimer = false;
    // Looks among the panel's timers for an active, repeating one of 60000 ms.
    for (const QTimer *timer : m_panel->findChildren<QTimer *>())
        hasTimer = hasTimer || (timer->interval() == 60000 && timer->isActive() && !timer->isSingleShot());
    QVERIFY(hasTimer);

    if (online)
        openRig();
    // Called directly instead of waiting for the 60 s timer.
    m_panel->sendOnAirState();
    if (!(online && enabled)) {
        QVERIFY(m_server->roundTripAfterStoreRead());
        // Without a connected rig, or with the report switched off, no request reaches the server.
        QCOMPARE(m_server->requests().size(), 0);
        return;
    }
    // 145 MHz FM, the dummy rig's starting state.
    QCOMPARE(waitForRequest(0).body, onAirBody("OK1ABC", "abc123", "145000000", "FM"));

    // The mode, not the raw mode, goes out; the frequency is the last one reported.
    m_panel->updateMode(VFO1, QStringLiteral("PKTUSB"), QStringLiteral("USB"), QString(), 2400);
    // Cut toward zero as in the form test: 14074999.
    m_panel->updateFrequency(VFO1, 14.0749999, 14.0749999, 14.0749999);
    m_panel->sendOnAirState();
    QCOMPARE(waitForRequest(1).body, onAirBody("OK1ABC", "abc123", "14074999", "USB"));

    // Switched off, or the rig gone: nothing more.
    QVERIFY(HRDLogBase::saveOnAirEnabled(false));
    m_panel->sendOnAirState();
    QVERIFY(HRDLogBase::saveOnAirEnabled(true));
    closeRig();
    m_panel->sendOnAirState();
    QVERIFY(m_server->roundTripAfterStoreRead());
    // Neither the disabled send nor the send after the rig closed adds a request, so the count
    // stays at 2.
    QCOMPARE(m_server->requests().size(), 2);
}

void TestRigOnAir::panelSurvivesFailedAndOverlappingPosts()
{
    setAccount(QStringLiteral("OK1ABC"), QStringLiteral("abc123"));
    QVERIFY(HRDLogBase::saveOnAirEnabled(true));
    selectProfile(dummyProfile(QStringLiteral("OnAir"), 100));
    makePanel();
    openRig();
    // The uploader is a child of the panel and lives as long as it does.
    auto *uploader = m_panel->findChild<HRDLogUploader *>();
    QVERIFY(uploader);
    QSignalSpy errors(uploader, &HRDLogUploader::uploadError);

    // A service that does not answer yet: the next report warns and is still posted.
    m_server->setReply(onAirPath, {200, QByteArray("OK stalled"), true, {}});
    m_panel->sendOnAirState();
    waitForRequest(0);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(inFlightWarning));
    m_panel->sendOnAirState();
    // The overlapping report goes out with the rig's unchanged 145 MHz FM.
    QCOMPARE(waitForRequest(1).body, onAirBody("OK1ABC", "abc123", "145000000", "FM"));
    m_server->releaseStalled();

    // A server error is reported by the uploader; the panel goes on following the rig.
    m_server->setReply(onAirPath, {500, QByteArray("Internal error"), false, {}});
    m_panel->sendOnAirState();
    QVERIFY(errors.count() > 0 || errors.wait(15000));
    QCOMPARE(errors.count(), 1);
    // The change goes through the rig worker; the panel must follow it despite the failed post.
    Rig::instance()->setFrequency(7074000);
    auto *freqBox = m_panel->findChild<FreqQSpinBox *>(QStringLiteral("freqLabel"));
    QTRY_COMPARE_WITH_TIMEOUT(qRound64(freqBox->value() * 1e6), 7074000LL, 10000);

    m_server->setReply(onAirPath, {200, QByteArray("OK"), false, {}});
    m_panel->sendOnAirState();
    // The fourth request carries the new frequency and the unchanged FM, and the error count stays
    // at 1.
    QCOMPARE(waitForRequest(3).body, onAirBody("OK1ABC", "abc123", "7074000", "FM"));
    QVERIFY(m_server->roundTripAfterStoreRead());
    QCOMPARE(errors.count(), 1);
}

// Supplies main, creates the application object and runs the private slots in declaration order.
QTEST_MAIN(TestRigOnAir)
#include "tst_rigonair.moc"
