// The rotator drivers on their own: the pure rules of the Hamlib driver (headings, limits,
// serial texts), Hamlib's model table as the settings see it, and the PSTRotator driver
// against a loopback stand-in for PSTRotator.

#include <memory>
#include <optional>

#include <QSignalSpy>
#include <QTest>

#include <hamlib/rotator.h>

#include "common/testdatabase.h"
#include "data/antprofile.h"
#include "rotator/drivers/hamlibrotdrv.h"
#include "rotator/drivers/pstrotdrv.h"
#include "rotator/rotatorpeers.h"

using ModelList = QList<QPair<int, QString>>;

// Tests the rotator drivers directly on the test thread, without the worker. HamlibRotDrv's static
// helpers for headings, serial texts, model lists and caps are called as plain functions and
// checked against Hamlib's own table. PSTRotDrv instances are opened against a PstResponder on
// loopback and watched through QSignalSpy on rotIsReady, positioningChanged and errorOccurred.
// openPst sets up each PSTRotator case on a port pair: the responder listens on the profile's
// port, and the driver's answers come back on the port above. Every PSTRotator test sets the
// intervals before making its driver; long poll intervals keep polls out of tests about single
// commands.
class TestRotatorDrivers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void normalizeAzimuth_data();
    void normalizeAzimuth();
    void azimuthToSend_data();
    void azimuthToSend();
    void serialTexts_data();
    void serialTexts();

    void modelListFollowsHamlib();
    void capabilities_data();
    void capabilities();

    void pstPollsAndListensOnNextPort();
    void pstTrackCommand_data();
    void pstTrackCommand();
    void pstAnswers_data();
    void pstAnswers();
    void pstMissingAnswers_data();
    void pstMissingAnswers();

private:
    // A driver for a responder on a fresh port, opened unless asked not to.
    std::unique_ptr<PSTRotDrv> openPst(PstResponder &responder, bool open = true);

    std::unique_ptr<TestDatabase> m_db;
};

void TestRotatorDrivers::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // Made on the test thread before any driver is constructed.
    AntProfilesManager::instance();
}

void TestRotatorDrivers::normalizeAzimuth_data()
{
    QTest::addColumn<double>("azimuth");
    QTest::addColumn<double>("expected");

    // normalizeAzimuth folds every heading into [0, 360): 725 = 2·360 + 5 gives 5, and -370 = -360
    // - 10 gives 350.
    QTest::newRow("north") << 0.0 << 0.0;
    QTest::newRow("full turn") << 360.0 << 0.0;
    QTest::newRow("two turns and 5") << 725.0 << 5.0;
    QTest::newRow("just below north") << 359.99 << 359.99;
    QTest::newRow("10 west of north") << -10.0 << 350.0;
    QTest::newRow("a turn and 10 west") << -370.0 << 350.0;
    QTest::newRow("two turns back") << -720.0 << 0.0;
    // -1e-15 + 360 rounds to 360 in double, which must still come out as 0, not 360.
    QTest::newRow("a hair below north") << -1e-15 << 0.0;
}

void TestRotatorDrivers::normalizeAzimuth()
{
    QFETCH(double, azimuth);
    QFETCH(double, expected);

    // A driver from an empty profile is enough; normalizeAzimuth is called on a const object that
    // was never opened.
    const PSTRotDrv driver(RotProfile{});
    const double normalized = driver.normalizeAzimuth(azimuth);
    QVERIFY(normalized >= 0 && normalized < 360);
    QCOMPARE(normalized + 1.0, expected + 1.0);   // -0 and 0 alike
}

void TestRotatorDrivers::azimuthToSend_data()
{
    QTest::addColumn<double>("azimuth");
    QTest::addColumn<double>("offset");
    QTest::addColumn<float>("minAz");
    QTest::addColumn<float>("maxAz");
    QTest::addColumn<std::optional<double>>("expected");

    // The offset is subtracted first, then the result is fitted into minAz..maxAz: 5 - 10 = -5
    // becomes 355 on a 0..360 rotator.
    QTest::newRow("0..360, no offset") << 123.0 << 0.0 << 0.0f << 360.0f << std::optional(123.0);
    QTest::newRow("offset 10, request 5") << 5.0 << 10.0 << 0.0f << 360.0f << std::optional(355.0);
    QTest::newRow("offset 10, request 15") << 15.0 << 10.0 << 0.0f << 360.0f << std::optional(5.0);
    QTest::newRow("offset -20, request 350") << 350.0 << -20.0 << 0.0f << 360.0f << std::optional(10.0);
    // On -180..180, 270 goes out as 270 - 360 = -90, 180 stays in range, and 180.5 becomes -179.5.
    QTest::newRow("-180..180, request 270") << 270.0 << 0.0 << -180.0f << 180.0f << std::optional(-90.0);
    QTest::newRow("-180..180, request 180") << 180.0 << 0.0 << -180.0f << 180.0f << std::optional(180.0);
    QTest::newRow("-180..180, request 180.5") << 180.5 << 0.0 << -180.0f << 180.0f << std::optional(-179.5);
    QTest::newRow("-180..180, request 0") << 0.0 << 0.0 << -180.0f << 180.0f << std::optional(0.0);
    QTest::newRow("-180..180, offset 10, request 0") << 0.0 << 10.0 << -180.0f << 180.0f << std::optional(-10.0);
    // 359.9f is a little below the double 359.9, so 359.9, 359.95 and 360 all lie above the
    // maximum and go out as 0, while 359.5 passes.
    QTest::newRow("max 359.9, request 359.95") << 359.95 << 0.0 << 0.0f << 359.9f << std::optional(0.0);
    QTest::newRow("max 359.9, request 359.9") << 359.9 << 0.0 << 0.0f << 359.9f << std::optional(0.0);
    QTest::newRow("max 359.9, request 359.5") << 359.5 << 0.0 << 0.0f << 359.9f << std::optional(359.5);
    QTest::newRow("max 359.9, request 360") << 360.0 << 0.0 << 0.0f << 359.9f << std::optional(0.0);
    // On -180..450 a heading already in range stays; 400 is folded to 40.
    QTest::newRow("-180..450, request 270 unchanged") << 270.0 << 0.0 << -180.0f << 450.0f << std::optional(270.0);
    QTest::newRow("-180..450, request 400 folded") << 400.0 << 0.0 << -180.0f << 450.0f << std::optional(40.0);
    // With minimum and maximum both 0, nothing is sent and a warning is logged.
    QTest::newRow("cannot turn in azimuth") << 90.0 << 0.0 << 0.0f << 0.0f << std::optional<double>();
}

void TestRotatorDrivers::azimuthToSend()
{
    QFETCH(double, azimuth);
    QFETCH(double, offset);
    QFETCH(float, minAz);
    QFETCH(float, maxAz);
    QFETCH(std::optional<double>, expected);

    // ignoreMessage also fails the row if the warning is never logged.
    if (!expected)
        QTest::ignoreMessage(QtWarningMsg, "Rot does not support the Azimuth setting");
    const std::optional<double> sent = HamlibRotDrv::azimuthToSend(azimuth, offset, minAz, maxAz);
    QCOMPARE(sent.has_value(), expected.has_value());
    if (expected)
        QVERIFY2(qAbs(*sent - *expected) < 1e-9, qPrintable(QString::number(*sent, 'g', 17)));
}

void TestRotatorDrivers::serialTexts_data()
{
    QTest::addColumn<bool>("isParity");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    // Case is ignored (HARDWARE as Hardware), but only the words shown map: xonxoff and the empty
    // text give none.
    QTest::newRow("flow Hardware") << false << "Hardware" << int(RIG_HANDSHAKE_HARDWARE);
    QTest::newRow("flow HARDWARE") << false << "HARDWARE" << int(RIG_HANDSHAKE_HARDWARE);
    QTest::newRow("flow Software") << false << "Software" << int(RIG_HANDSHAKE_XONXOFF);
    QTest::newRow("flow xonxoff") << false << "xonxoff" << int(RIG_HANDSHAKE_NONE);
    QTest::newRow("flow None") << false << "None" << int(RIG_HANDSHAKE_NONE);
    QTest::newRow("flow empty") << false << "" << int(RIG_HANDSHAKE_NONE);
    QTest::newRow("parity Odd") << true << "Odd" << int(RIG_PARITY_ODD);
    QTest::newRow("parity EVEN") << true << "EVEN" << int(RIG_PARITY_EVEN);
    QTest::newRow("parity mark") << true << "mark" << int(RIG_PARITY_MARK);
    QTest::newRow("parity Space") << true << "Space" << int(RIG_PARITY_SPACE);
    QTest::newRow("parity No") << true << "No" << int(RIG_PARITY_NONE);
    // A single letter is not taken as a parity name: E gives none.
    QTest::newRow("parity E") << true << "E" << int(RIG_PARITY_NONE);
}

void TestRotatorDrivers::serialTexts()
{
    QFETCH(bool, isParity);
    QFETCH(QString, text);
    QFETCH(int, expected);

    // Both helpers return Hamlib's enum value as int.
    QCOMPARE(isParity ? HamlibRotDrv::stringToHamlibParity(text) : HamlibRotDrv::stringToHamlibFlowControl(text),
             expected);
}

namespace {
// Callback for rot_list_foreach that appends each caps pointer to the list passed as data;
// returning 1 keeps the iteration going.
int collectModel(const rot_caps *caps, void *data)
{
    static_cast<QList<const rot_caps *> *>(data)->append(caps);
    return 1;
}
} // namespace

void TestRotatorDrivers::modelListFollowsHamlib()
{
    const ModelList models = HamlibRotDrv::getModelList();
    // Asked again, the list neither grows nor changes.
    QCOMPARE(HamlibRotDrv::getModelList(), models);

    QList<const rot_caps *> library;
    // Hamlib's own list in its iteration order, which getModelList must follow entry by entry.
    rot_list_foreach(collectModel, &library);
    QVERIFY(library.size() > 2);
    QCOMPARE(models.size(), library.size());
    for (qsizetype i = 0; i < models.size(); ++i) {
        const rot_caps *caps = library.at(i);
        QCOMPARE(models.at(i).first, caps->rot_model);
        // Each entry reads "<manufacturer> <model> (<version>)".
        QCOMPARE(models.at(i).second, QStringLiteral("%1 %2 (%3)").arg(QString::fromUtf8(caps->mfg_name), QString::fromUtf8(caps->model_name), QString::fromUtf8(caps->version)));
    }
    // The dummy and NET rotctl models are checked by name, with versions from Hamlib's caps.
    QVERIFY(models.contains({ROT_MODEL_DUMMY, QStringLiteral("Hamlib Dummy (%1)").arg(QString::fromUtf8(rot_get_caps(1)->version))}));
    QVERIFY(models.contains({ROT_MODEL_NETROTCTL, QStringLiteral("Hamlib NET rotctl (%1)").arg(QString::fromUtf8(rot_get_caps(2)->version))}));

    QCOMPARE(PSTRotDrv::getModelList(), (ModelList{{1, QStringLiteral("Rot 1")}}));
}

void TestRotatorDrivers::capabilities_data()
{
    QTest::addColumn<bool>("pst");
    QTest::addColumn<int>("model");
    QTest::addColumn<RotCaps>("expected");

    // Backends are loaded before the rows read Hamlib's caps directly.
    HamlibRotDrv::loadBackends();
    // A serial model with its own bits; GS-232A is listed by every Hamlib 4.
    const rot_caps *gs232a = rot_get_caps(601);
    QVERIFY(gs232a);
    QVERIFY(gs232a->serial_data_bits > 0);

    // Hamlib models give their own bits; of these rows, only model 2 is network-only.
    QTest::newRow("network model") << false << 2 << RotCaps(true, rot_get_caps(2)->serial_data_bits,
                                                             rot_get_caps(2)->serial_stop_bits);
    QTest::newRow("serial model") << false << 601
                                  << RotCaps(false, gs232a->serial_data_bits, gs232a->serial_stop_bits);
    QTest::newRow("dummy model") << false << 1 << RotCaps(false, rot_get_caps(1)->serial_data_bits,
                                                          rot_get_caps(1)->serial_stop_bits);
    // A model Hamlib does not know gets the defaults of 8 data bits and 1 stop bit and is not
    // network-only.
    QTest::newRow("unknown model") << false << 999999 << RotCaps(false, 8, 1);
    QTest::newRow("PSTRotator") << true << 1 << RotCaps(true, 8, 1);
    // PSTRotDrv ignores the model number.
    QTest::newRow("PSTRotator, any model") << true << 77 << RotCaps(true, 8, 1);
}

void TestRotatorDrivers::capabilities()
{
    QFETCH(bool, pst);
    QFETCH(int, model);
    QFETCH(RotCaps, expected);

    const RotCaps caps = pst ? PSTRotDrv::getCaps(model) : HamlibRotDrv::getCaps(model);
    QCOMPARE(caps.isNetworkOnly, expected.isNetworkOnly);
    QCOMPARE(caps.serialDataBits, expected.serialDataBits);
    QCOMPARE(caps.serialStopBits, expected.serialStopBits);
}

std::unique_ptr<PSTRotDrv> TestRotatorDrivers::openPst(PstResponder &responder, bool open)
{
    const quint16 port = freeUdpPortPair();
    // A zero port, or a responder that cannot listen, is taken as failure and gives no driver.
    if (!port || !responder.listen(port))
        return nullptr;
    RotProfile profile;
    profile.profile_name = QStringLiteral("PST");
    // Driver 2 is PSTRotator, matching getDriverList.
    profile.driver = 2;
    profile.hostname = QStringLiteral("127.0.0.1");
    profile.netport = port;
    auto driver = std::make_unique<PSTRotDrv>(profile);
    // Returned unopened for rows that send commands before open.
    if (!open)
        return driver;
    // open must succeed and emit rotIsReady exactly once before it returns, since the spy is read
    // with no wait.
    QSignalSpy ready(driver.get(), &GenericRotDrv::rotIsReady);
    if (!driver->open() || ready.count() != 1)
        return nullptr;
    return driver;
}

void TestRotatorDrivers::pstPollsAndListensOnNextPort()
{
    // 300 ms polls and 5 s of answer time, so unanswered polls raise no error during this test.
    PSTRotDrv::setIntervals(300, 5000);
    PstResponder responder;
    std::unique_ptr<PSTRotDrv> driver = openPst(responder);
    QVERIFY(driver);

    // Each poll asks for the azimuth, then the elevation, each in a datagram of its own.
    QTRY_VERIFY(responder.received.size() >= 4);
    QCOMPARE(responder.received.mid(0, 4), (QStringList{"<PST>AZ?</PST>", "<PST>EL?</PST>", "<PST>AZ?</PST>",
                                                        "<PST>EL?</PST>"}));

    // Answers go to the port above the profile's.
    QSignalSpy positions(driver.get(), &GenericRotDrv::positioningChanged);
    // An answer nobody asked for is still taken; elevation stays at its initial 0.
    QVERIFY(responder.send(QStringLiteral("AZ:42.5")));
    QVERIFY(positions.wait());
    QCOMPARE(positions.first(), (QVariantList{42.5, 0.0}));
}

void TestRotatorDrivers::pstTrackCommand_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<double>("azimuth");
    QTest::addColumn<double>("elevation");
    QTest::addColumn<QString>("expected");

    // Both angles go out with one decimal: 123.44 gives 123.4, 359.96 rounds up to 360.0, and
    // values outside 0..360 are sent as given.
    const QString command = QStringLiteral("<PST><TRACK>0</TRACK><AZIMUTH>%1</AZIMUTH><ELEVATION>%2</ELEVATION></PST>");
    QTest::newRow("one decimal") << true << 123.44 << 0.0 << command.arg("123.4", "0.0");
    QTest::newRow("beyond a turn, unchanged") << true << 400.0 << 0.0 << command.arg("400.0", "0.0");
    QTest::newRow("rounded up") << true << 359.96 << 45.0 << command.arg("360.0", "45.0");
    QTest::newRow("negative, with elevation") << true << -10.0 << 12.5 << command.arg("-10.0", "12.5");
    QTest::newRow("before open") << false << 123.0 << 0.0 << QString();
}

void TestRotatorDrivers::pstTrackCommand()
{
    QFETCH(bool, open);
    QFETCH(double, azimuth);
    QFETCH(double, elevation);
    QFETCH(QString, expected);

    // A 60 s poll interval keeps AZ?/EL? queries out of received, so only the command is seen.
    PSTRotDrv::setIntervals(60000, 5000);
    PstResponder responder;
    std::unique_ptr<PSTRotDrv> driver = openPst(responder, open);
    QVERIFY(driver);

    driver->setPosition(azimuth, elevation);
    if (expected.isEmpty()) {
        // 200 ms without a datagram counts as nothing sent.
        QTest::qWait(200);
        QCOMPARE(responder.received, QStringList());
    } else {
        QTRY_COMPARE(responder.received, QStringList{expected});
    }
}

void TestRotatorDrivers::pstAnswers_data()
{
    // Steps: "sendState", or a datagram "<text>" from 127.0.0.1, or "127.0.0.2 <text>".
    // Expected: every position reported, as "azimuth/elevation".
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("warning");

    // A repeated azimuth is reported once; sendState makes the next reading report again, and only
    // once.
    QTest::newRow("a new azimuth once, again after sendState")
        << QStringList{"AZ:187.5", "AZ:187.5", "sendState", "AZ:187.5", "AZ:187.5"}
        << QStringList{"187.5/0", "187.5/0"} << QString();
    QTest::newRow("elevation alone") << QStringList{"AZ:180", "EL:12"} << QStringList{"180/0", "180/12"} << QString();
    // "AZ" is too short to parse and only warns; EL:1 then reports with the azimuth still 0.
    QTest::newRow("too short") << QStringList{"AZ", "EL:1"} << QStringList{"0/1"}
                               << "Unexpected length of packet !!! - skipping";
    QTest::newRow("neither azimuth nor elevation") << QStringList{"XYZ1", "EL:1"} << QStringList{"0/1"} << QString();
    QTest::newRow("unknown text after sendState") << QStringList{"sendState", "XYZ1", "XYZ1"} << QStringList{"0/0"}
                                                  << QString();
    // An unparsable or NaN azimuth is dropped, so EL:1 reports with the last azimuth, 180.
    QTest::newRow("unparsable azimuth keeps the last") << QStringList{"AZ:180", "AZ:abc", "EL:1"}
                                                       << QStringList{"180/0", "180/1"} << QString();
    QTest::newRow("not a number keeps the last") << QStringList{"AZ:180", "AZ:nan", "EL:1"}
                                                 << QStringList{"180/0", "180/1"} << QString();
    QTest::newRow("another sender is ignored") << QStringList{"127.0.0.2 AZ:99", "127.0.0.2 EL:5", "EL:1"}
                                               << QStringList{"0/1"} << QString();
    QTest::newRow("case matters") << QStringList{"az:99", "EL:1"} << QStringList{"0/1"} << QString();
}

void TestRotatorDrivers::pstAnswers()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    QFETCH(QString, warning);

    PSTRotDrv::setIntervals(60000, 5000);
    PstResponder responder;
    std::unique_ptr<PSTRotDrv> driver = openPst(responder);
    QVERIFY(driver);
    QStringList reported;
    // QString::arg(double) prints 187.5 and 0 as 187.5/0.
    connect(driver.get(), &GenericRotDrv::positioningChanged, this, [&reported](double az, double el) {
        reported << QStringLiteral("%1/%2").arg(az).arg(el);
    });
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));

    for (const QString &step : std::as_const(steps)) {
        if (step == QLatin1String("sendState")) {
            driver->sendState();
            continue;
        }
        const bool foreign = step.startsWith(QLatin1String("127.0.0.2 "));
        QVERIFY(responder.send(foreign ? step.mid(10) : step,
                               foreign ? QHostAddress(QStringLiteral("127.0.0.2")) : QHostAddress::LocalHost));
        // Loopback delivers at once; the wait lets the driver read before the next step.
        QTest::qWait(60);
    }
    QTRY_COMPARE(reported, expected);
    // A further 100 ms shows no late report.
    QTest::qWait(100);
    QCOMPARE(reported, expected);
}

void TestRotatorDrivers::pstMissingAnswers_data()
{
    QTest::addColumn<bool>("answering");

    QTest::newRow("silent") << false;
    QTest::newRow("answering") << true;
}

void TestRotatorDrivers::pstMissingAnswers()
{
    QFETCH(bool, answering);

    // A poll takes 200 ms of pauses before its answer time starts; the next poll comes after.
    PSTRotDrv::setIntervals(600, 200);
    PstResponder responder;
    responder.answering = answering;
    responder.azimuth = QStringLiteral("10");
    std::unique_ptr<PSTRotDrv> driver = openPst(responder);
    QVERIFY(driver);
    QSignalSpy errors(driver.get(), &GenericRotDrv::errorOccurred);

    // Waits for three polls at 600 ms, allowing up to 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(responder.count("<PST>AZ?</PST>") >= 3, 10000);
    QTest::qWait(500);   // the last poll's answer time runs out
    // Ends polling, so polls and errors are counted without a race.
    driver->stopTimers();
    const int polls = responder.count("<PST>AZ?</PST>");
    QTest::qWait(100);

    if (answering) {
        QCOMPARE(errors.count(), 0);
        return;
    }
    // One error for every poll left unanswered: the polls go on until the worker closes.
    QVERIFY2(errors.count() == polls || errors.count() == polls - 1,
             qPrintable(QStringLiteral("%1 errors, %2 polls").arg(errors.count()).arg(polls)));
    // Every error carries the same two texts the worker shows.
    for (const QList<QVariant> &error : std::as_const(errors))
        QCOMPARE(error, (QVariantList{"Error Occurred", "Operation Timeout"}));
}

QTEST_GUILESS_MAIN(TestRotatorDrivers)
#include "tst_rotatordrivers.moc"
