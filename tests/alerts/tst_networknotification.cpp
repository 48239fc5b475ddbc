// Network notifications received the way a listener gets them: UDP sockets on 127.0.0.1 read
// each datagram, which is parsed and checked key by key. The destination lists are real
// "log_param" rows of a real database file.
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QSet>
#include <QtEndian>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QThread>
#include <QUdpSocket>

#include <algorithm>

#include "alerttesthelpers.h"
#include "common/ctyfileloader.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "data/data.h"
#include "data/toallspot.h"
#include "data/wcyspot.h"
#include "data/wwvspot.h"
#include "link/genericnotificationmsg.h"
#include "link/networknotification.h"
#include "link/spotalert.h"

namespace {

// One notification listener on the loopback.
class Listener
{
public:
    Listener() { m_socket.bind(QHostAddress::LocalHost, 0); }
    QString entry() const { return QStringLiteral("127.0.0.1:%1").arg(m_socket.localPort()); }

    // Datagrams received within the bound; events of the test thread keep running meanwhile.
    QList<QByteArray> take(int count, int timeoutMs = 5000)
    {
        // Loops until count datagrams are buffered or the deadline passes. processEvents lets work
        // queued to the test thread run meanwhile, such as rig status sent from another thread.
        QDeadlineTimer deadline(timeoutMs);
        while (m_received.size() < count && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            while (m_socket.hasPendingDatagrams()) {
                // The buffer is sized to the pending datagram so each one is read whole.
                QByteArray datagram(int(m_socket.pendingDatagramSize()), Qt::Uninitialized);
                m_socket.readDatagram(datagram.data(), datagram.size());
                m_received << datagram;
            }
            // Sleeps up to 20 ms only while more datagrams are still expected.
            if (m_received.size() < count)
                m_socket.waitForReadyRead(20);
        }
        // Returns at most count datagrams and keeps any surplus buffered for the next call. If
        // three have arrived, take(2) leaves one for a later take or drain.
        const QList<QByteArray> out = m_received.mid(0, count);
        m_received = m_received.mid(out.size());
        return out;
    }
    // Everything that came in within a short quiet period.
    QList<QByteArray> drain(int quietMs = 300)
    {
        // The huge count means the loop only ends at the deadline, so everything that arrives
        // within quietMs is returned. An empty result means nothing came.
        QList<QByteArray> out = take(1000, quietMs);
        return out;
    }

private:
    QUdpSocket m_socket;
    QList<QByteArray> m_received;
};

// The envelope of one notification, and its "data" object held separately.
struct Doc
{
    QJsonObject top;
    QJsonObject data;
};

// Parses one datagram and checks the envelope; compact, one object, no trailing newline.
Doc parse(const QByteArray &datagram, const QString &msgtype)
{
    Doc doc;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(datagram, &error);
    if (error.error != QJsonParseError::NoError || !json.isObject()) {
        qWarning() << "not a JSON object:" << datagram;
        // On a parse failure an empty Doc is returned, so the caller's comparisons fail instead of
        // reading garbage.
        return doc;
    }
    // Re-serialising compactly and comparing byte for byte catches whitespace or a trailing
    // newline in what was sent. Mismatches here only warn; the callers' comparisons decide the
    // test.
    if (json.toJson(QJsonDocument::Compact) != datagram)
        qWarning() << "not compact:" << datagram;
    doc.top = json.object();
    if (doc.top.value(QStringLiteral("msgtype")).toString() != msgtype)
        qWarning() << "msgtype" << doc.top.value(QStringLiteral("msgtype")) << "expected" << msgtype;
    doc.data = doc.top.value(QStringLiteral("data")).toObject();
    return doc;
}

// A sorted key list, so comparisons check the exact set of keys whatever order they arrive in.
QStringList sortedKeys(const QJsonObject &object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

QJsonObject station(const QString &call, const DxccEntity &entity)
{
    // The expected station object. utcoffset is the entity's tz negated, e.g. a stored -9 is
    // expected as 9, as utcOffsetEastPositive shows.
    return QJsonObject{{"call", call},         {"country", entity.country}, {"pfx", entity.prefix},
                       {"dxcc", entity.dxcc},  {"cont", entity.cont},       {"cqz", entity.cqz},
                       {"ituz", entity.ituz},  {"utcoffset", -double(entity.tz)}};
}

// The local addresses of this process's UDP sockets, as the kernel lists them ("127.0.0.1",
// "0.0.0.0", "::1", "::"): its socket inodes matched against /proc/net/udp and udp6.
QStringList ownUdpSocketAddresses()
{
    QSet<QByteArray> inodes;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // Reads /proc, so this works on Linux only. Each descriptor link that points at a socket
    // contributes its inode.
    for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        // Both link-target forms are accepted. The inode is the text between the brackets, e.g.
        // "socket:[12345]" gives "12345".
        if (target.startsWith(QLatin1String("/proc/self/fd/socket:[")) || target.startsWith(QLatin1String("socket:[")))
            inodes << target.section(QLatin1Char('['), 1).chopped(1).toLatin1();
    }
    QStringList addresses;
    for (const char *table : {"/proc/net/udp", "/proc/net/udp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The first line of each table is the column header.
        file.readLine();   // the header
        while (!file.atEnd()) {
            const QList<QByteArray> fields = file.readLine().simplified().split(' ');
            // Column 9 holds the inode and column 1 the local address as "hex:port". Only this
            // process's sockets are kept.
            if (fields.size() < 10 || !inodes.contains(fields.at(9)))
                continue;
            // Each 32-bit word of the address in the kernel's (little-endian) byte order.
            const QByteArray hex = fields.at(1).split(':').value(0);
            QByteArray bytes;
            // Each 8-digit group is one 32-bit word. Reversing its bytes puts it in network order,
            // so IPv4 gives one word of 4 bytes and IPv6 four words of 16.
            for (qsizetype word = 0; word + 8 <= hex.size(); word += 8) {
                QByteArray raw = QByteArray::fromHex(hex.mid(word, 8));
                std::reverse(raw.begin(), raw.end());
                bytes += raw;
            }
            // Four bytes are read as a big-endian IPv4 address; sixteen form an IPv6 address.
            const QHostAddress address = bytes.size() == 4
                                             ? QHostAddress(qFromBigEndian<quint32>(bytes.constData()))
                                             : QHostAddress(reinterpret_cast<const quint8 *>(bytes.constData()));
            addresses << address.toString();
        }
    }
    // Sorted so that lists taken before and after can be compared and subtracted regardless of
    // order.
    addresses.sort();
    return addresses;
}

// Moved to a worker thread in rigStatusFromAnotherThread, so rig status is emitted from outside
// the notifier's thread.
class StatusEmitter : public QObject
{
    Q_OBJECT
signals:
    void status(Rig::Status status);
};

} // namespace

class TestNetworkNotification : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void envelopeAndQsoOperations();
    void dxSpot();
    void freqRounding_data();
    void freqRounding();
    void statusText_data();
    void statusText();
    void wsjtxCqSpot();
    void spotAlert();
    void clusterReportsGoToTheSpotList();
    void rigStatus_data();
    void rigStatus();
    void rigStatusFromAnotherThread();
    void threeDestinationsOneDocument();
    void malformedEntriesAreSkipped();
    void emptyListsSendAndBuildNothing();
    void utcOffsetEastPositive_data();
    void utcOffsetEastPositive();
    void socketBoundToDestinationScope_data();
    void socketBoundToDestinationScope();

private:
    void setAllLists(const QString &text);
    QSqlRecord storedContact();

    std::unique_ptr<TestDatabase> m_db;
    // Written to the log parameters in initTestCase; every envelope's "logid" has to carry it
    // back.
    const QString m_logId = QStringLiteral("{6f1c2a9e-0d1b-4c57-9a51-2f4f8b1e7d30}");
};

void TestNetworkNotification::initTestCase()
{
    // Registered so Rig::Status can cross a queued connection and serve as a test-data column.
    qRegisterMetaType<Rig::Status>("Rig::Status");
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(LogParam::setLogId(m_logId));
}

void TestNetworkNotification::init()
{
    // Every test starts with all five destination lists empty, so only lists a test saves receive
    // anything.
    setAllLists(QString());
}

void TestNetworkNotification::setAllLists(const QString &text)
{
    QVERIFY(NetworkNotification::saveNotifQSOAdiAddrs(text));
    QVERIFY(NetworkNotification::saveNotifDXSpotAddrs(text));
    QVERIFY(NetworkNotification::saveNotifWSJTXCQSpotAddrs(text));
    QVERIFY(NetworkNotification::saveNotifSpotAlertAddrs(text));
    QVERIFY(NetworkNotification::saveNotifRigStateAddrs(text));
}

QSqlRecord TestNetworkNotification::storedContact()
{
    QSqlQuery query;
    // Inserts a CW contact and reads the whole row back, including the id the database assigned.
    // Failures return an empty record, which callers check.
    if (!query.exec(QStringLiteral("INSERT INTO contacts(start_time, end_time, callsign, rst_sent, rst_rcvd, freq, "
                                   "band, mode, comment) VALUES ('2026-05-01T12:30:15Z', '2026-05-01T12:31:00Z', "
                                   "'OK1ABC', '599', '579', 14.025, '20m', 'CW', 'first line')"))) {
        qWarning() << query.lastError();
        return {};
    }
    const qint64 id = query.lastInsertId().toLongLong();
    query.prepare(QStringLiteral("SELECT * FROM contacts WHERE id = :id"));
    query.bindValue(QStringLiteral(":id"), id);
    if (!query.exec() || !query.next())
        return {};
    return query.record();
}

void TestNetworkNotification::envelopeAndQsoOperations()
{
    Listener listener;
    QVERIFY(NetworkNotification::saveNotifQSOAdiAddrs(listener.entry()));
    QCOMPARE(NetworkNotification::getNotifQSOAdiAddrs(), listener.entry());
    const QSqlRecord record = storedContact();
    QVERIFY(!record.isEmpty());

    NetworkNotification notification;
    // The two timestamps bracket the sends, so each envelope "time", in milliseconds since the
    // epoch, must fall between them.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    notification.QSOInserted(record);
    notification.QSOUpdated(record);
    notification.QSODeleted(record);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    // The three operations arrive in the order they were called: insert, update, delete.
    const QList<QByteArray> datagrams = listener.take(3);
    QCOMPARE(datagrams.size(), 3);
    const QStringList operations{QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("delete")};
    for (int i = 0; i < 3; ++i) {
        QVERIFY(!datagrams.at(i).endsWith('\n'));
        const Doc doc = parse(datagrams.at(i), QStringLiteral("qso"));
        QCOMPARE(sortedKeys(doc.top), (QStringList{"appid", "data", "logid", "msgtype", "time"}));
        QCOMPARE(doc.top.value("appid").toString(), QStringLiteral("Tuvo"));
        QCOMPARE(doc.top.value("logid").toString(), m_logId);
        QVERIFY(doc.top.value("time").isDouble());
        const qint64 time = qint64(doc.top.value("time").toDouble());
        QVERIFY(time >= before && time <= after);

        QCOMPARE(sortedKeys(doc.data), (QStringList{"operation", "rowid", "type", "value"}));
        QCOMPARE(doc.data.value("operation").toString(), operations.at(i));
        QCOMPARE(doc.data.value("type").toString(), QStringLiteral("adif"));
        QCOMPARE(doc.data.value("rowid").toInt(), record.value("id").toInt());
        const QString value = doc.data.value("value").toString();
        // The value is one ADIF record with no header and no newline. Each field length counts the
        // characters of its data, e.g. "first line" is 10.
        QVERIFY2(value.startsWith(u'<') && value.endsWith(QStringLiteral("<eor>")), qPrintable(value));
        QVERIFY(!value.contains(u'\n'));
        QVERIFY2(value.contains(QStringLiteral("<call:6>OK1ABC"), Qt::CaseInsensitive), qPrintable(value));
        QVERIFY2(value.contains(QStringLiteral("<comment:10>first line"), Qt::CaseInsensitive), qPrintable(value));
        QVERIFY(!value.contains(QStringLiteral("<eoh>"), Qt::CaseInsensitive));
    }
}

void TestNetworkNotification::dxSpot()
{
    Listener listener;
    QVERIFY(NetworkNotification::saveNotifDXSpotAddrs(listener.entry()));
    WsjtxEntry entry = baseEntry();
    entry.dxMemberList = clubs(QStringLiteral("AGCW,FOC"));
    // The WsjtxEntry converts into a DxSpot, so the spot carries the base entry's fields.
    const DxSpot spot = entry;

    NetworkNotification notification;
    notification.dxSpot(spot);
    const QList<QByteArray> datagrams = listener.take(1);
    QCOMPARE(datagrams.size(), 1);
    const Doc doc = parse(datagrams.at(0), QStringLiteral("dxspot"));
    QCOMPARE(sortedKeys(doc.data),
             (QStringList{"band", "comment", "dx", "freq", "mode", "rcvtime", "spotter", "status"}));
    // rcvtime is sent as year, month, day, a space, then hours, minutes and seconds.
    QCOMPARE(doc.data.value("rcvtime").toString(), QStringLiteral("20260501 12:30:15"));
    QCOMPARE(doc.data.value("freq").toDouble(), 14.0745);
    QCOMPARE(doc.data.value("band").toString(), QStringLiteral("20m"));
    QCOMPARE(doc.data.value("mode").toString(), QStringLiteral("CW"));
    QCOMPARE(doc.data.value("comment").toString(), spot.comment);
    QCOMPARE(doc.data.value("status").toString(), QStringLiteral("newentity"));
    QJsonObject dx = station(QStringLiteral("OK1ABC"), spot.dxcc);
    // Club membership appears only in the dx object; the spotter object has no "member" key.
    dx.insert("member", QJsonArray{"AGCW", "FOC"});
    QCOMPARE(doc.data.value("dx").toObject(), dx);
    QCOMPARE(doc.data.value("spotter").toObject(), station(QStringLiteral("W1AW"), spot.dxcc_spotter));
}

void TestNetworkNotification::freqRounding_data()
{
    QTest::addColumn<double>("freq");
    QTest::addColumn<double>("sent");
    // Frequencies are rounded to four decimals in MHz, i.e. 100 Hz, and negative values round the
    // same way.
    QTest::newRow("14.07451") << 14.07451 << 14.0745;
    QTest::newRow("14.07449") << 14.07449 << 14.0745;
    QTest::newRow("14.0745 exact") << 14.0745 << 14.0745;
    QTest::newRow("1.8 MHz") << 1.83001 << 1.83;
    QTest::newRow("10 GHz") << 10368.10004 << 10368.1;
    // 214748.3648 MHz is exactly 2^31 steps of 0.0001 MHz, and it still comes back unchanged, as
    // does a larger value.
    QTest::newRow("214,748 MHz, the old 32-bit end") << 214748.3648 << 214748.3648;
    QTest::newRow("241,000.1234 MHz") << 241000.1234 << 241000.1234;
    // 1000000.00006 rounds up to 1000000.0001, so the fifth decimal is still honoured at this
    // size.
    QTest::newRow("1 THz") << 1000000.00006 << 1000000.0001;
    QTest::newRow("zero") << 0.0 << 0.0;
    QTest::newRow("negative") << -14.07451 << -14.0745;
}

void TestNetworkNotification::freqRounding()
{
    QFETCH(double, freq);
    QFETCH(double, sent);
    // Checked on the static helper directly, then in both spot kinds that carry a frequency.
    QCOMPARE(GenericSpotNotificationMsg::roundedFreq(freq), sent);

    Listener listener;
    QVERIFY(NetworkNotification::saveNotifDXSpotAddrs(listener.entry()));
    QVERIFY(NetworkNotification::saveNotifWSJTXCQSpotAddrs(listener.entry()));
    WsjtxEntry entry = baseEntry();
    entry.freq = freq;
    NetworkNotification notification;
    notification.dxSpot(entry);
    notification.WSJTXCQSpot(entry);
    const QList<QByteArray> datagrams = listener.take(2);
    QCOMPARE(datagrams.size(), 2);
    // Both lists name the same listener, so datagrams arrive in send order: DX spot first, then
    // the CQ spot.
    QCOMPARE(parse(datagrams.at(0), QStringLiteral("dxspot")).data.value("freq").toDouble(), sent);
    QCOMPARE(parse(datagrams.at(1), QStringLiteral("wsjtxcqspot")).data.value("freq").toDouble(), sent);
}

void TestNetworkNotification::statusText_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "unknown";
    QTest::newRow("1") << 1 << "newentity";
    QTest::newRow("2") << 2 << "newband";
    QTest::newRow("3") << 3 << "unknown";
    QTest::newRow("4") << 4 << "newmode";
    // 6, the sum of newband 2 and newmode 4, has its own name. 3, 64 and 128 are sent as
    // "unknown", like 0.
    QTest::newRow("6") << 6 << "newbandmode";
    QTest::newRow("8") << 8 << "newslot";
    QTest::newRow("16") << 16 << "worked";
    QTest::newRow("32") << 32 << "confirmed";
    QTest::newRow("64") << 64 << "unknown";
    QTest::newRow("128") << 128 << "unknown";
}

void TestNetworkNotification::statusText()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    Listener listener;
    QVERIFY(NetworkNotification::saveNotifDXSpotAddrs(listener.entry()));
    QVERIFY(NetworkNotification::saveNotifWSJTXCQSpotAddrs(listener.entry()));
    QVERIFY(NetworkNotification::saveNotifSpotAlertAddrs(listener.entry()));
    WsjtxEntry entry = baseEntry();
    entry.status = DxccStatus(status);
    SpotAlert alert;
    alert.ruleNameList = QStringList{QStringLiteral("r")};
    alert.spot = entry;

    NetworkNotification notification;
    notification.dxSpot(entry);
    notification.WSJTXCQSpot(entry);
    notification.spotAlert(alert);
    const QList<QByteArray> datagrams = listener.take(3);
    QCOMPARE(datagrams.size(), 3);
    // All three spot kinds give the same status text for the same value.
    QCOMPARE(parse(datagrams.at(0), "dxspot").data.value("status").toString(), text);
    QCOMPARE(parse(datagrams.at(1), "wsjtxcqspot").data.value("status").toString(), text);
    QCOMPARE(parse(datagrams.at(2), "spotalert").data.value("status").toString(), text);
}

void TestNetworkNotification::wsjtxCqSpot()
{
    Listener listener;
    QVERIFY(NetworkNotification::saveNotifWSJTXCQSpotAddrs(listener.entry()));
    WsjtxEntry entry = baseEntry();
    entry.band.clear();
    entry.dxMemberList = clubs(QStringLiteral("HSC"));

    NetworkNotification notification;
    notification.WSJTXCQSpot(entry);
    const QList<QByteArray> datagrams = listener.take(1);
    QCOMPARE(datagrams.size(), 1);
    const Doc doc = parse(datagrams.at(0), QStringLiteral("wsjtxcqspot"));
    // A CQ spot has no spotter. Its dx object adds the grid, its mode is the decode's mode FT8,
    // and its comment is the decode text.
    QCOMPARE(sortedKeys(doc.data), (QStringList{"band", "comment", "dx", "freq", "mode", "rcvtime", "status"}));
    QCOMPARE(doc.data.value("rcvtime").toString(), QStringLiteral("20260501 12:30:15"));
    // A cleared band is still sent, as an empty string, rather than dropped.
    QCOMPARE(doc.data.value("band").toString(), QString());
    QCOMPARE(doc.data.value("mode").toString(), QStringLiteral("FT8"));
    QCOMPARE(doc.data.value("comment").toString(), QStringLiteral("CQ OK1ABC JN79"));
    QJsonObject dx = station(QStringLiteral("OK1ABC"), entry.dxcc);
    dx.insert("grid", "JN79");
    dx.insert("member", QJsonArray{"HSC"});
    QCOMPARE(doc.data.value("dx").toObject(), dx);
}

void TestNetworkNotification::spotAlert()
{
    Listener listener;
    QVERIFY(NetworkNotification::saveNotifSpotAlertAddrs(listener.entry()));
    SpotAlert alert;
    alert.source = SpotAlert::WSJTXCQSPOT;
    // Rule names go out in the order given, not sorted: "zulu" before "alpha".
    alert.ruleNameList = QStringList{QStringLiteral("zulu"), QStringLiteral("alpha")};
    alert.spot = baseEntry();
    alert.spot.modeGroupString = QStringLiteral("FTx");

    NetworkNotification notification;
    notification.spotAlert(alert);
    const QList<QByteArray> datagrams = listener.take(1);
    QCOMPARE(datagrams.size(), 1);
    const Doc doc = parse(datagrams.at(0), QStringLiteral("spotalert"));
    QCOMPARE(sortedKeys(doc.data),
             (QStringList{"band", "comment", "dx", "freq", "mode", "rcvtime", "rules", "spotter", "status"}));
    // The cluster part of the spot: the mode group and the spot comment, also for WSJT-X.
    QCOMPARE(doc.data.value("mode").toString(), QStringLiteral("FTx"));
    QCOMPARE(doc.data.value("comment").toString(), alert.spot.comment);
    QCOMPARE(doc.data.value("rules").toArray(), (QJsonArray{"zulu", "alpha"}));
    QCOMPARE(doc.data.value("spotter").toObject(), station(QStringLiteral("W1AW"), alert.spot.dxcc_spotter));
    QVERIFY(!doc.data.value("dx").toObject().contains("grid"));
}

void TestNetworkNotification::clusterReportsGoToTheSpotList()
{
    Listener spots;
    Listener others;
    // Every list points at the other listener, and only the DX spot list is then redirected, so
    // any datagram reaching others would come from the wrong list.
    setAllLists(others.entry());
    QVERIFY(NetworkNotification::saveNotifDXSpotAddrs(spots.entry()));

    WCYSpot wcy;
    wcy.time = QDateTime(QDate(2026, 5, 1), QTime(18, 0, 0), Qt::UTC);
    wcy.K = 3;
    // expK 65535 is sent unchanged as a number.
    wcy.expK = 65535;
    wcy.A = 12;
    wcy.R = 101;
    wcy.SFI = 150;
    wcy.SA = QStringLiteral("eru");
    wcy.GMF = QStringLiteral("qui");
    wcy.Au = QStringLiteral("no");
    WWVSpot wwv;
    wwv.time = QDateTime(QDate(2026, 5, 1), QTime(18, 3, 9), Qt::UTC);
    wwv.SFI = 148;
    wwv.A = 8;
    wwv.K = 2;
    wwv.info1 = QStringLiteral("No Storms");
    wwv.info2 = QStringLiteral("No Storms");
    ToAllSpot all;
    all.time = QDateTime(QDate(2026, 5, 1), QTime(23, 59, 59), Qt::UTC);
    all.spotter = QStringLiteral("W1AW");
    all.dxcc_spotter = baseEntry().dxcc_spotter;
    all.message = QStringLiteral("QST contest this weekend");

    NetworkNotification notification;
    notification.wcySpot(wcy);
    notification.wwvSpot(wwv);
    notification.toAllSpot(all);
    const QList<QByteArray> datagrams = spots.take(3);
    QCOMPARE(datagrams.size(), 3);
    // WCY, WWV and to-all reports go only to the DX spot list.
    QVERIFY(others.drain().isEmpty());

    const Doc w = parse(datagrams.at(0), QStringLiteral("wcyspot"));
    QCOMPARE(w.data, (QJsonObject{{"rcvtime", "20260501 18:00:00"}, {"K", 3}, {"expK", 65535}, {"A", 12},
                                  {"R", 101}, {"SFI", 150}, {"SA", "eru"}, {"GMF", "qui"}, {"Au", "no"}}));
    const Doc v = parse(datagrams.at(1), QStringLiteral("wwvspot"));
    // The WWV info fields are sent under "Info1" and "Info2", with capitals.
    QCOMPARE(v.data, (QJsonObject{{"rcvtime", "20260501 18:03:09"}, {"SFI", 148}, {"A", 8}, {"K", 2},
                                  {"Info1", "No Storms"}, {"Info2", "No Storms"}}));
    const Doc t = parse(datagrams.at(2), QStringLiteral("toallspot"));
    QCOMPARE(t.data, (QJsonObject{{"rcvtime", "20260501 23:59:59"}, {"message", "QST contest this weekend"},
                                  {"spotter", station(QStringLiteral("W1AW"), all.dxcc_spotter)}}));
}

void TestNetworkNotification::rigStatus_data()
{
    QTest::addColumn<Rig::Status>("status");
    QTest::addColumn<QJsonObject>("data");

    Rig::Status bare;
    bare.profile = QStringLiteral("IC-7300");
    bare.connected = true;
    bare.vfo.clear();
    bare.ptt = 255;
    // With an empty VFO and PTT 255 there are no vfostates and no VFO keys. "split" is always
    // present.
    const QJsonObject bareData{{"profile", "IC-7300"}, {"connected", true}, {"split", false}};
    QTest::newRow("empty VFO, unknown PTT") << bare << bareData;

    Rig::Status pttOff = bare;
    pttOff.ptt = 0;
    QJsonObject pttOffData = bareData;
    // A PTT of 0 or 1 is enough to add one vfostate holding a boolean ptt.
    pttOffData.insert("vfostates", QJsonArray{QJsonObject{{"ptt", false}}});
    QTest::newRow("PTT off") << pttOff << pttOffData;

    Rig::Status pttOn = bare;
    pttOn.ptt = 1;
    QJsonObject pttOnData = bareData;
    pttOnData.insert("vfostates", QJsonArray{QJsonObject{{"ptt", true}}});
    QTest::newRow("PTT on") << pttOn << pttOnData;

    Rig::Status splitOff = bare;
    splitOff.txFreq = 14.080;
    // A TX frequency is sent as "txfreq" only while split is on.
    QTest::newRow("split off, TX frequency set") << splitOff << bareData;

    Rig::Status splitNoFreq = bare;
    splitNoFreq.split = true;
    QJsonObject splitData = bareData;
    splitData.insert("split", true);
    QTest::newRow("split on, no TX frequency") << splitNoFreq << splitData;

    Rig::Status split = splitNoFreq;
    split.txFreq = 14.080;
    QJsonObject splitFreqData = splitData;
    splitFreqData.insert("txfreq", 14.080);
    QTest::newRow("split on, TX frequency") << split << splitFreqData;

    Rig::Status freq = bare;
    freq.freq = 14.074;
    QJsonObject freqData = bareData;
    // The VFO frequency is sent as a string with five decimals, unlike txfreq, which is a number.
    freqData.insert("vfostates", QJsonArray{QJsonObject{{"freq", "14.07400"}}});
    QTest::newRow("frequency 14.074") << freq << freqData;

    Rig::Status full;
    full.profile = QStringLiteral("FT-991");
    full.connected = true;
    full.vfo = QStringLiteral("VFOA");
    full.freq = 1296.2;
    full.mode = QStringLiteral("SSB");
    full.submode = QStringLiteral("USB");
    full.rawmode = QStringLiteral("PKTUSB");
    full.ptt = 0;
    full.power = 10.5;
    full.keySpeed = 28;
    full.rit = 0.0005;
    full.xit = -0.0002;
    full.bandwidth = 2400;
    // A named VFO fills both txvfo and rxvfo. Power and key speed go at top level, while mode,
    // RIT, XIT and bandwidth go inside the VFO state.
    const QJsonObject fullData{
        {"profile", "FT-991"}, {"connected", true}, {"txvfo", "VFOA"}, {"rxvfo", "VFOA"}, {"split", false},
        {"txpower", 10.5},     {"keyspeed", 28},
        {"vfostates", QJsonArray{QJsonObject{{"vfo", "VFOA"}, {"freq", "1296.20000"}, {"mode", "SSB"},
                                             {"submode", "USB"}, {"rawmode", "PKTUSB"}, {"ptt", false},
                                             {"rit", 0.0005}, {"xit", -0.0002}, {"bandwidth", 2400}}}}};
    QTest::newRow("everything set") << full << fullData;
}

void TestNetworkNotification::rigStatus()
{
    QFETCH(Rig::Status, status);
    QFETCH(QJsonObject, data);
    Listener listener;
    QVERIFY(NetworkNotification::saveNotifRigStateAddrs(listener.entry()));
    NetworkNotification notification;
    notification.rigStatus(status);
    const QList<QByteArray> datagrams = listener.take(1);
    QCOMPARE(datagrams.size(), 1);
    QCOMPARE(parse(datagrams.at(0), QStringLiteral("rigstatus")).data, data);
}

void TestNetworkNotification::rigStatusFromAnotherThread()
{
    Listener listener;
    QVERIFY(NetworkNotification::saveNotifRigStateAddrs(listener.entry()));
    NetworkNotification notification;

    QThread thread;
    StatusEmitter emitter;
    emitter.moveToThread(&thread);
    // The emitter lives on the worker thread and the notifier on the test thread, so the
    // connection is queued. rigStatus runs on the test thread when take()'s processEvents delivers
    // it.
    connect(&emitter, &StatusEmitter::status, &notification, &NetworkNotification::rigStatus);
    thread.start();
    for (int i = 1; i <= 3; ++i) {
        QMetaObject::invokeMethod(&emitter, [&emitter, i] {
            Rig::Status status;
            status.profile = QStringLiteral("rig %1").arg(i);
            status.connected = true;
            emit emitter.status(status);
        });
    }
    // The thread is stopped only after the datagrams are read, so all three emissions have been
    // made and delivered by then.
    const QList<QByteArray> datagrams = listener.take(3);
    thread.quit();
    thread.wait();
    QCOMPARE(datagrams.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(parse(datagrams.at(i), "rigstatus").data.value("profile").toString(), QStringLiteral("rig %1").arg(i + 1));
}

void TestNetworkNotification::threeDestinationsOneDocument()
{
    Listener a, b, c;
    QVERIFY(NetworkNotification::saveNotifDXSpotAddrs(a.entry() + u' ' + b.entry() + u' ' + c.entry()));
    NetworkNotification notification;
    notification.dxSpot(baseEntry());
    const QList<QByteArray> fromA = a.take(1);
    const QList<QByteArray> fromB = b.take(1);
    const QList<QByteArray> fromC = c.take(1);
    QCOMPARE(fromA.size(), 1);
    // Each of the three destinations receives the same bytes.
    QCOMPARE(fromB, fromA);
    QCOMPARE(fromC, fromA);
}

void TestNetworkNotification::malformedEntriesAreSkipped()
{
    Listener first, second, named, last;
    // The list mixes doubled spaces, a non-address word, a port of 0, a host name, a repeated
    // entry and a trailing space. The valid numeric entries must still be served.
    const QString list = first.entry() + QStringLiteral("  ") + second.entry() + QStringLiteral(" bogus 127.0.0.1:0 ")
                         + named.entry().replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"))
                         + u' ' + last.entry() + u' ' + last.entry() + u' ';
    QVERIFY(NetworkNotification::saveNotifSpotAlertAddrs(list));
    SpotAlert alert;
    alert.ruleNameList = QStringList{QStringLiteral("r")};
    alert.spot = baseEntry();

    NetworkNotification notification;
    notification.spotAlert(alert);
    QCOMPARE(first.take(1).size(), 1);
    QCOMPARE(second.take(1).size(), 1);
    // An entry that stands twice gets the datagram twice.
    QCOMPARE(last.take(2).size(), 2);
    // A host name is never resolved.
    QVERIFY(named.drain().isEmpty());
    // The first listener got exactly one datagram and nothing more.
    QVERIFY(first.drain().isEmpty());
}

namespace {

// Points at the test's list only while capture runs. When it is null the handler ignores every
// message.
QStringList *capturedDocuments = nullptr;

void captureDocuments(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    // Only messages of the notifier's parameter category that begin with '{', the built JSON
    // documents, are counted.
    if (capturedDocuments && QByteArray(context.category) == "tuvo.ui.networknotification.function.parameters"
        && message.startsWith(u'{'))
        capturedDocuments->append(message);
}

} // namespace

void TestNetworkNotification::emptyListsSendAndBuildNothing()
{
    Listener listener;
    const QSqlRecord record = storedContact();
    WsjtxEntry entry = baseEntry();
    SpotAlert alert;
    alert.ruleNameList = QStringList{QStringLiteral("r")};
    alert.spot = entry;
    Rig::Status status;
    status.profile = QStringLiteral("rig");

    NetworkNotification notification;
    const auto everyEvent = [&] {
        notification.QSOInserted(record);
        notification.QSOUpdated(record);
        notification.QSODeleted(record);
        notification.dxSpot(entry);
        notification.wcySpot(WCYSpot());
        notification.wwvSpot(WWVSpot());
        notification.toAllSpot(ToAllSpot());
        notification.WSJTXCQSpot(entry);
        notification.spotAlert(alert);
        notification.rigStatus(status);
    };

    QStringList documents;
    capturedDocuments = &documents;
    // Switches off all debug output except that category's, so only built documents reach the
    // handler.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n"
                                                    "tuvo.ui.networknotification.function.parameters.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(captureDocuments);
    everyEvent();
    const QStringList withEmptyLists = documents;
    // The same events with every list set: each builds its document.
    setAllLists(listener.entry());
    everyEvent();
    // The handler and filter rules are restored before any comparison, so a failing QCOMPARE,
    // which returns early, cannot leave them installed.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    capturedDocuments = nullptr;

    // With every list empty, not one document was built.
    QCOMPARE(withEmptyLists, QStringList());
    QCOMPARE(documents.size(), 10);
    // Ten events give ten datagrams, and the drain finds none left over. The listener was already
    // bound during the empty round, so that round sent nothing either.
    QCOMPARE(listener.take(10).size(), 10);
    QVERIFY(listener.drain().isEmpty());
}

void TestNetworkNotification::utcOffsetEastPositive_data()
{
    QTest::addColumn<QString>("callsign");
    // Half-hour zones keep their fraction, e.g. India's -5.5 is sent as 5.5.
    QTest::addColumn<double>("stored");   // the country file's sign, west positive
    QTest::addColumn<double>("sent");     // the offset from UTC, east positive

    QTest::newRow("Japan") << "JA1ABC" << -9.0 << 9.0;
    QTest::newRow("USA") << "W1AW" << 5.0 << -5.0;
    QTest::newRow("India") << "VU2ABC" << -5.5 << 5.5;
}

void TestNetworkNotification::utcOffsetEastPositive()
{
    QFETCH(QString, callsign);
    QFETCH(double, stored);
    QFETCH(double, sent);

    // The real country file is loaded so lookupDxcc resolves each callsign to an entity with a
    // stored tz.
    QVERIFY(CtyFileLoader::load(QStringLiteral(TUVO_TEST_DATA_DIR "/cty/cty.csv")));
    DxSpot spot = baseEntry();
    spot.callsign = callsign;
    spot.dxcc = Data::instance()->lookupDxcc(callsign);
    spot.spotter = callsign;
    // The spotter uses the same entity, so both station objects have their offset checked.
    spot.dxcc_spotter = spot.dxcc;
    QVERIFY(spot.dxcc.dxcc > 0);

    Listener listener;
    QVERIFY(NetworkNotification::saveNotifDXSpotAddrs(listener.entry()));
    NetworkNotification notification;
    notification.dxSpot(spot);
    const QList<QByteArray> datagrams = listener.take(1);
    QCOMPARE(datagrams.size(), 1);
    const Doc doc = parse(datagrams.at(0), QStringLiteral("dxspot"));
    QCOMPARE(doc.data.value("dx").toObject().value("utcoffset").toDouble(), sent);
    QCOMPARE(doc.data.value("spotter").toObject().value("utcoffset").toDouble(), sent);

    // The table keeps what the country file says.
    QSqlQuery query;
    // The stored tz is read back to show the table keeps the country file's sign; the flip happens
    // only when sending.
    query.prepare(QStringLiteral("SELECT tz FROM dxcc_entities_oskv WHERE id = :id"));
    query.bindValue(QStringLiteral(":id"), spot.dxcc.dxcc);
    QVERIFY2(query.exec() && query.next(), qPrintable(query.lastError().text()));
    QCOMPARE(query.value(0).toDouble(), stored);
}

void TestNetworkNotification::socketBoundToDestinationScope_data()
{
    QTest::addColumn<QStringList>("destinations");   // "listener" is a loopback listener
    QTest::addColumn<QStringList>("bound");

    QTest::newRow("one listener on this computer") << QStringList{"listener"} << QStringList{"127.0.0.1"};
    QTest::newRow("two listeners on this computer") << QStringList{"listener", "listener"} << QStringList{"127.0.0.1"};
    QTest::newRow("another address of the loopback net") << QStringList{"127.0.0.2:9"} << QStringList{"127.0.0.1"};
    QTest::newRow("a listener elsewhere too") << QStringList{"listener", "192.0.2.1:2237"} << QStringList{"0.0.0.0"};
}

void TestNetworkNotification::socketBoundToDestinationScope()
{
    QFETCH(QStringList, destinations);
    QFETCH(QStringList, bound);

    Listener listener;
    // The "listener" placeholder becomes the real listener's entry.
    for (QString &destination : destinations) {
        if (destination == QLatin1String("listener"))
            destination = listener.entry();
    }
    QVERIFY(NetworkNotification::saveNotifRigStateAddrs(destinations.join(QLatin1Char(' '))));

    // The snapshot is taken after the listener binds and before the notifier exists, so the
    // listener's own socket is not counted as new.
    const QStringList before = ownUdpSocketAddresses();
    {
        NetworkNotification notification;
        Rig::Status status;
        status.profile = QStringLiteral("IC-7300");
        notification.rigStatus(status);
        notification.rigStatus(status);
        // Two sends reach the listener twice when it is a destination. Otherwise take() times out
        // empty.
        QCOMPARE(listener.take(2).size(), destinations.contains(listener.entry()) ? 2 : 0);

        // Subtracting the old addresses leaves only the notifier's sockets, and exactly one
        // appears even with two destinations and two sends.
        QStringList added = ownUdpSocketAddresses();
        for (const QString &address : before)
            added.removeOne(address);
        QCOMPARE(added, bound);
    }
    // The sockets go with the notifier.
    QCOMPARE(ownUdpSocketAddresses(), before);
}

// No GUI is needed: only sockets, the database and JSON are used.
QTEST_GUILESS_MAIN(TestNetworkNotification)
#include "tst_networknotification.moc"
