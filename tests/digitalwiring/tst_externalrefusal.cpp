// Contacts from other programs through the real road, on real sockets of a network of the test's
// own: the WSJT-X receiver and the fldigi server hand them to the QSO form, which stores them in
// a real log. What is no contact (cut messages, nonsense dates, a callsign that is none) is
// refused with one warning that names the sender, and nothing reaches the log. The main window's
// status bar says when the fldigi server cannot listen.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>
#include <memory>

#include "../cwkey/privatenetwork.h"
#include "fldigirequest.h"
#include "common/dialoganswerer.h"
#include "common/formtestsetup.h"
#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "common/warningrecorder.h"
#include "core/logdatabase.h"
#include "digital/wsjtxwire.h"
#include "link/fldigitcpserver.h"
#include "link/wsjtxudpreceiver.h"
#include "ui/mainwindow.h"
#include "ui/newcontactwidget.h"

namespace {

// Julian day number for the start date; records() expects a stored contact to begin on 2024-03-15,
// so this must be that day's number for the contact rows to pass.
constexpr qint64 jd20240315 = 2460385;
// Milliseconds since midnight for 12:34:56: (43200 + 2040 + 56) × 1000 = 45,296,000, which is the
// start time that records() compares after storing.
constexpr quint32 ms123456 = (12 * 3600 + 34 * 60 + 56) * 1000;
// Milliseconds since midnight for 12:40:15: (43200 + 2400 + 15) × 1000 = 45,615,000, used for the
// first date-time of each QSO logged message.
constexpr quint32 ms124015 = (12 * 3600 + 40 * 60 + 15) * 1000;

// A QSO logged message of WSJT-X; julianDay is the day of its start.
QByteArray logDatagram(const QString &call, qint64 julianDay = jd20240315, const QString &mode = QStringLiteral("FT8"),
                       quint64 txFreqHz = 14074500)
{
    // Message type 5 fields in wire order: the first date-time (12:40:15 on the fixed day) comes
    // before the callsign, and the date-time built from julianDay at 12:34:56 is the start that
    // records() checks; the trailing 1 in each dateTime is the time spec, matching Qt::UTC; the
    // frequency is in hertz, so the default 14,074,500 falls in 20 m.
    return WsjtxWire().header(5, "WSJT-X").dateTime(jd20240315, ms124015, 1).utf8(call).utf8("JO62QM")
        .u64(txFreqHz).utf8(mode).utf8("-10").utf8("-12").utf8("100").utf8("")
        .utf8("").dateTime(julianDay, ms123456, 1).utf8("").utf8("OK1XYZ").utf8("JO70FD")
        .utf8("").utf8("").utf8("");
}

// Message type 12 carries the ADIF text as its one UTF-8 string field; fromLatin1 is enough
// because every ADIF row here is plain ASCII.
QByteArray adifDatagram(const QByteArray &adif)
{
    return WsjtxWire().header(12, "WSJT-X").utf8(QString::fromLatin1(adif));
}

// Date, start time, a 14.07 MHz frequency and a mode, appended after a CALL field to make a
// complete fldigi record; each length prefix matches its value, for example 9 for "14.070000".
const QByteArray fldigiStart = "<QSO_DATE:8>20240315<TIME_ON:6>123456<FREQ:9>14.070000<MODE:5>PSK31";

// Counts the rows in the contacts table of the open log.
int storedContacts()
{
    QSqlQuery query(QStringLiteral("SELECT count(*) FROM contacts"));
    // Returns -1 when the query yields no row, so a broken query can never pass for an empty log.
    return query.next() ? query.value(0).toInt() : -1;
}

} // namespace

using Datagrams = QList<QByteArray>;

// Each row of records() sends one kind of message and expects either one stored contact or one
// refusal warning and an empty log; the two main window tests check the fldigi listener message
// with the port held and with it free.
class TestExternalRefusal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void records_data();
    void records();
    void mainWindowTellsThatFldigiCannotListen();
    void mainWindowQuietWhenFldigiListens();

private:
    // The main window closes the log's connection as it goes.
    bool reopenLog()
    {
        // Closes the test's own handle first, so the log is opened again only through the
        // LogDatabase instance.
        m_db->close();
        return LogDatabase::instance()->openDatabase();
    }

    // Owns the test log for the whole run; it is set in initTestCase and released in
    // cleanupTestCase.
    std::unique_ptr<TestDatabase> m_db;
};

void TestExternalRefusal::initTestCase()
{
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);
    FormTestSetup::useHomeStation();
}

void TestExternalRefusal::cleanupTestCase()
{
    m_db.reset();
}

void TestExternalRefusal::records_data()
{
    QTest::addColumn<QString>("sender");       // "wsjtx" or "fldigi"
    QTest::addColumn<Datagrams>("messages");   // datagrams, or one request each
    QTest::addColumn<QString>("reason");       // of the one warning; empty: stored once, no warning

    const QString wsjtx = QStringLiteral("wsjtx");
    const QString fldigi = QStringLiteral("fldigi");
    // A QSO logged message that stops right after the callsign, so no start date-time follows;
    // this is expected to give "no valid start time".
    const QByteArray cut = WsjtxWire().header(5, "WSJT-X").dateTime(jd20240315, ms124015, 1).utf8("DL1ABC").data();
    // 60,000 characters, far more than any callsign; records() also checks that the warning stays
    // under 1000 characters.
    const QString longCall(60000, QLatin1Char('A'));

    QTest::newRow("WSJT-X contact") << wsjtx << Datagrams{logDatagram(QStringLiteral("DL1ABC"))} << QString();
    QTest::newRow("WSJT-X QSO logged cut after the callsign") << wsjtx << Datagrams{cut} << "no valid start time";
    // Three identical cut datagrams must still end in exactly one warning, because records()
    // compares the count to 1 after waiting past the merge window.
    QTest::newRow("WSJT-X the same cut datagram three times") << wsjtx << Datagrams{cut, cut, cut}
                                                               << "no valid start time";
    // Julian day 0 is a valid encoding but no plausible date for a contact, so it is refused as a
    // date and not as a missing time.
    QTest::newRow("WSJT-X start on julian day 0") << wsjtx << Datagrams{logDatagram(QStringLiteral("DL1ABC"), 0)}
                                                  << "is no date of a contact";
    QTest::newRow("WSJT-X start in the year 9999")
        << wsjtx << Datagrams{logDatagram(QStringLiteral("DL1ABC"), QDate(9999, 1, 1).toJulianDay())}
        << "is no date of a contact";
    QTest::newRow("WSJT-X Logged ADIF holding only a callsign") << wsjtx
                                                                << Datagrams{adifDatagram("<call:6>DL1ABC <eor>")}
                                                                << "no valid start time";
    QTest::newRow("WSJT-X callsign of 60,000 characters") << wsjtx << Datagrams{logDatagram(longCall)}
                                                          << "is not a callsign";
    // Without a band the duplicate check can never match: each copy would be stored again.
    QTest::newRow("WSJT-X Logged ADIF without band or frequency")
        << wsjtx << Datagrams{adifDatagram("<call:6>DL1ABC <qso_date:8>20240315 <time_on:6>123456 <mode:3>FT8 <eor>")}
        << "no band and no frequency";
    // A band alone is enough; records() expects the stored band to be "20m" even though the ADIF
    // gives "20M".
    QTest::newRow("WSJT-X Logged ADIF with a band and no frequency")
        << wsjtx
        << Datagrams{adifDatagram("<call:6>DL1ABC <qso_date:8>20240315 <time_on:6>123456 <band:3>20M <mode:3>FT8 <eor>")}
        << QString();
    // 0.900 MHz lies outside every band, so the warning names the frequency and says no band is
    // known.
    QTest::newRow("WSJT-X Logged ADIF frequency outside every band")
        << wsjtx
        << Datagrams{adifDatagram("<call:6>DL1ABC <qso_date:8>20240315 <time_on:6>123456 <freq:5>0.900 <mode:3>FT8 <eor>")}
        << "no band known";
    QTest::newRow("WSJT-X Logged ADIF band that is no band")
        << wsjtx
        << Datagrams{adifDatagram("<call:6>DL1ABC <qso_date:8>20240315 <time_on:6>123456 <band:4>21cm <mode:3>FT8 <eor>")}
        << "no band known for band";
    // A transmit frequency of 0 Hz counts as no frequency, so the reason is the same as for a
    // record with neither field.
    QTest::newRow("WSJT-X transmit frequency 0") << wsjtx
                                                 << Datagrams{logDatagram(QStringLiteral("DL1ABC"), jd20240315,
                                                                          QStringLiteral("FT8"), 0)}
                                                 << "no band and no frequency";
    QTest::newRow("WSJT-X mode with a replacement character")
        << wsjtx << Datagrams{logDatagram(QStringLiteral("DL1ABC"), jd20240315, QStringLiteral("F\uFFFD8"))}
        << "mode \"F\\uFFFD8\" is no known mode or submode";
    QTest::newRow("WSJT-X mode a tab") << wsjtx
                                       << Datagrams{logDatagram(QStringLiteral("DL1ABC"), jd20240315, QStringLiteral("\t"))}
                                       << "mode \"\\u0009\" is no known mode or submode";
    // An empty mode gives "no mode", which is a different reason from an unknown mode.
    QTest::newRow("WSJT-X empty mode") << wsjtx
                                       << Datagrams{logDatagram(QStringLiteral("DL1ABC"), jd20240315, QString())}
                                       << "no mode";
    // FT4 must be accepted and stored like any other known mode.
    QTest::newRow("WSJT-X legacy mode name") << wsjtx
                                             << Datagrams{logDatagram(QStringLiteral("DL1ABC"), jd20240315,
                                                                      QStringLiteral("FT4"))}
                                             << QString();
    // Each fldigi row sends every element of its list as one request over a connection of its own.
    QTest::newRow("fldigi contact") << fldigi << Datagrams{fldigiAddRecordRequest("<CALL:6>DL1ABC" + fldigiStart + "<EOR>")}
                                    << QString();
    QTest::newRow("fldigi record with only a callsign") << fldigi
                                                        << Datagrams{fldigiAddRecordRequest("<CALL:6>DL1ABC<EOR>")}
                                                        << "no valid start time";
    // February 31 does not exist, so the date is refused as no valid start time.
    QTest::newRow("fldigi nonsense date")
        << fldigi << Datagrams{fldigiAddRecordRequest("<CALL:6>DL1ABC<QSO_DATE:8>20240231<TIME_ON:4>1234<EOR>")}
        << "no valid start time";
    QTest::newRow("fldigi record without band or frequency")
        << fldigi
        << Datagrams{fldigiAddRecordRequest("<CALL:6>DL1ABC<QSO_DATE:8>20240315<TIME_ON:6>123456<MODE:5>PSK31<EOR>")}
        << "no band and no frequency";
    QTest::newRow("fldigi band and no frequency")
        << fldigi
        << Datagrams{fldigiAddRecordRequest("<CALL:6>DL1ABC<QSO_DATE:8>20240315<TIME_ON:6>123456<BAND:3>20m<MODE:4>RTTY<EOR>")}
        << QString();
    QTest::newRow("fldigi mode that is no mode")
        << fldigi
        << Datagrams{fldigiAddRecordRequest("<CALL:6>DL1ABC<QSO_DATE:8>20240315<TIME_ON:6>123456<FREQ:9>14.070000"
                                   "<MODE:5>QWERT<EOR>")}
        << "mode \"QWERT\" is no known mode or submode";
    QTest::newRow("fldigi without a mode")
        << fldigi << Datagrams{fldigiAddRecordRequest("<CALL:6>DL1ABC<QSO_DATE:8>20240315<TIME_ON:6>123456<FREQ:9>14.070000<EOR>")}
        << "no mode";
    // The length prefix 60000 matches longCall, so the whole callsign is read as one field.
    QTest::newRow("fldigi callsign of 60,000 characters")
        << fldigi << Datagrams{fldigiAddRecordRequest("<CALL:60000>" + longCall.toLatin1() + fldigiStart + "<EOR>")}
        << "is not a callsign";
}

void TestExternalRefusal::records()
{
    QFETCH(QString, sender);
    QFETCH(Datagrams, messages);
    QFETCH(QString, reason);

    // Each row starts from FormTestSetup::startEmpty, and the storedContacts() counts below are
    // read after it.
    QVERIFY(FormTestSetup::startEmpty());
    const quint16 wsjtxPort = PeerProcess::freeUdpPort();
    // The free port is saved before the receiver is constructed; the datagrams below are sent to
    // that same port.
    QVERIFY(WsjtxUDPReceiver::saveConfigPort(wsjtxPort));
    NewContactWidget form;
    WsjtxUDPReceiver wsjtx;
    // Port 0 here, while the connection below reads the actual port back through serverPort().
    FldigiTCPServer fldigi(nullptr, 0);
    // Both senders feed the same form slot, so any contact must pass the form's checks before it
    // can reach the log.
    connect(&wsjtx, &WsjtxUDPReceiver::addContact, &form, &NewContactWidget::saveExternalContact);
    connect(&fldigi, &FldigiTCPServer::addContact, &form, &NewContactWidget::saveExternalContact);
    // Created before anything is sent, so every refusal warning from this row is caught.
    WarningRecorder warnings;

    if (sender == QLatin1String("wsjtx")) {
        QUdpSocket program;
        for (const QByteArray &datagram : std::as_const(messages))
            QVERIFY(program.writeDatagram(datagram, QHostAddress::LocalHost, wsjtxPort) == datagram.size());
        // The contact leaves the merge window 500 ms after the last part.
        if (reason.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(storedContacts(), 1, 5000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(warnings.matching({QStringLiteral("refused")}).size(), 1, 5000);
        // Waits past the 500 ms merge window, so any late store or extra warning, for example from
        // the three cut copies, shows up in the exact counts below.
        QTest::qWait(700);
    } else {
        for (const QByteArray &request : std::as_const(messages)) {
            QTcpSocket client;
            client.connectToHost(QHostAddress::LocalHost, fldigi.serverPort());
            QVERIFY(client.waitForConnected(5000));
            client.write(request);
            // The server closes the connection after it answers; readAll still returns the
            // buffered reply once the socket is unconnected.
            QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::UnconnectedState, 5000);
            const QByteArray answer = client.readAll();
            // A stored record must be answered with 200 OK and a refused one with a 400 status.
            QVERIFY2(answer.startsWith(reason.isEmpty() ? "HTTP/1.1 200 OK" : "HTTP/1.1 400"), answer.constData());
        }
    }

    // The warning must name the sender in this exact form, including the loopback address.
    const QString senderName = sender == QLatin1String("wsjtx") ? QStringLiteral("WSJT-X link program \"WSJT-X\" at 127.0.0.1")
                                                                 : QStringLiteral("fldigi link at 127.0.0.1");
    if (reason.isEmpty()) {
        QCOMPARE(warnings.matching({QStringLiteral("refused")}).size(), 0);
        QCOMPARE(storedContacts(), 1);
        QSqlQuery query(QStringLiteral("SELECT callsign, start_time, band, mode FROM contacts"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("DL1ABC"));
        // Every contact row here starts at 12:34:56 UTC on 2024-03-15, whether the time comes from
        // ms123456, from fldigiStart or from the ADIF time_on.
        QCOMPARE(query.value(1).toDateTime().toSecsSinceEpoch(),
                 QDateTime(QDate(2024, 3, 15), QTime(12, 34, 56), Qt::UTC).toSecsSinceEpoch());
        // The band is derived from the frequency or taken from the band field, and is stored in
        // lower case.
        QCOMPARE(query.value(2).toString(), QStringLiteral("20m"));
        QVERIFY(!query.value(3).toString().isEmpty());
        return;
    }
    // A refused row must leave the log empty and produce one warning that names both the sender
    // and the reason.
    QCOMPARE(storedContacts(), 0);
    const QStringList lines = warnings.matching({QStringLiteral("refused")});
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(senderName) && lines.first().contains(reason), qPrintable(lines.first()));
    // A 60,000-character callsign is not written out whole.
    QVERIFY(lines.first().size() < 1000);
}

void TestExternalRefusal::mainWindowTellsThatFldigiCannotListen()
{
    // Another logging program holds fldigi's port on this computer.
    QTcpServer other;
    // Held before the main window exists, so the fldigi server finds port 8421 taken when it tries
    // to listen.
    QVERIFY(other.listen(QHostAddress::LocalHost, 8421));

    QVERIFY(FormTestSetup::startEmpty());
    WarningRecorder warnings;
    DialogAnswerer answerer;
    // Rejects any dialog that opens while the window starts, so none of them blocks the test.
    answerer.setDialogHandler([](QDialog *dialog) { dialog->reject(); });
    auto window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // Exactly one warning, and it must name both the listen failure and the address.
    QCOMPARE(warnings.matching({QStringLiteral("Cannot listen for fldigi on"), QStringLiteral("127.0.0.1")}).size(), 1);
    // Shown in the status bar for as long as the window stands, with the reason.
    auto *label = window->findChild<QLabel *>(QStringLiteral("listenerErrorLabel"));
    QVERIFY(label);
    QVERIFY(label->isVisible());
    QVERIFY2(label->text().contains(QLatin1String("fldigi")), qPrintable(label->text()));
    // The reason goes in the tooltip, so the status bar label can stay short.
    QVERIFY2(label->toolTip().contains(QLatin1String("127.0.0.1 port 8421")), qPrintable(label->toolTip()));
    // No window of its own holds up the start.
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QMessageBox *>(widget) || !widget->isVisible());
    window.reset();
    // The window is destroyed first, then the log is opened again for the tests that follow.
    QVERIFY(reopenLog());
}

void TestExternalRefusal::mainWindowQuietWhenFldigiListens()
{
    QVERIFY(FormTestSetup::startEmpty());
    DialogAnswerer answerer;
    answerer.setDialogHandler([](QDialog *dialog) { dialog->reject(); });
    auto window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // findChild returns null here, so the label exists only when listening fails.
    QVERIFY(!window->findChild<QLabel *>(QStringLiteral("listenerErrorLabel")));
    window.reset();
    QVERIFY(reopenLog());
}

int main(int argc, char *argv[])
{
    QString why;
    // The private network is entered before QApplication and any socket are created; if it cannot
    // be made, the run stops with exit code 1.
    if (!enterPrivateNetwork(&why)) {
        qCritical("cannot make a private network: %s", qPrintable(why));
        return 1;
    }
    QApplication app(argc, argv);
    TestExternalRefusal tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_externalrefusal.moc"
