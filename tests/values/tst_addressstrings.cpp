/*
 * Tests two address parsers on plain strings. HostsPortString turns a space-separated list of IPv4
 * address:port entries into HostPortAddress objects, offers a regular expression for checking such
 * a list, and tells whether an entry is a local address with a given port. DxServerString splits
 * an optional user, a host and a port, falls back to a default user and derives a password storage
 * key. The tables show where the parser, the pattern and the server string agree and where they
 * differ, for example on tabs and host names.
 */
#include <QHostAddress>
#include <QRegularExpression>
#include <QTest>

#include "data/dxserverstring.h"
#include "data/hostsportstring.h"

class TestAddressStrings : public QObject
{
    Q_OBJECT
private slots:
    void addressList_data();
    void addressList();
    void emptyEntryIsLogged();
    void addressListPattern_data();
    void addressListPattern();
    void localAddressWithPort_data();
    void localAddressWithPort();

    void serverString_data();
    void serverString();
};

void TestAddressStrings::addressList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries"); // address text, ':', port

    const QStringList two{QStringLiteral("192.0.2.1:2237"), QStringLiteral("192.0.2.2:2238")};
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("two entries in order") << QStringLiteral("192.0.2.1:2237 192.0.2.2:2238") << two;
    // Two spaces leave an empty entry between them, which is skipped while both real entries stay.
    QTest::newRow("two spaces between") << QStringLiteral("192.0.2.1:2237  192.0.2.2:2238") << two;
    // Kept ports run from 1 to 65535: 65535 stays, 70000 and 0 are dropped, and a bad entry drops
    // only itself.
    QTest::newRow("highest port") << QStringLiteral("192.0.2.1:65535") << QStringList{QStringLiteral("192.0.2.1:65535")};
    QTest::newRow("port beyond 16 bits") << QStringLiteral("192.0.2.1:70000 192.0.2.2:2238")
                                         << QStringList{QStringLiteral("192.0.2.2:2238")};
    QTest::newRow("port 0") << QStringLiteral("192.0.2.1:0") << QStringList();
    QTest::newRow("port not a number") << QStringLiteral("192.0.2.1:port") << QStringList();
    QTest::newRow("no port") << QStringLiteral("192.0.2.1") << QStringList();
    // IPv6 text is not split into address and port, so the entry is dropped.
    QTest::newRow("IPv6 text") << QStringLiteral("::1:2237") << QStringList();
    // Only a space separates entries, so with a tab the whole text is one malformed entry and
    // nothing is kept.
    QTest::newRow("tab is no separator") << QStringLiteral("192.0.2.1:2237\t192.0.2.2:2238") << QStringList();
    // Kept with a null address: the text is not examined beyond what QHostAddress makes of it.
    QTest::newRow("host name") << QStringLiteral("dxcluster:2237") << QStringList{QStringLiteral(":2237")};
}

void TestAddressStrings::addressList()
{
    QFETCH(QString, text);
    QFETCH(QStringList, entries);

    const HostsPortString parsed(text);
    QStringList actual;
    const QList<HostPortAddress> list = parsed.getAddrList();
    for (const HostPortAddress &address : list)
        actual << address.toString() + QLatin1Char(':') + QString::number(address.getPort());
    QCOMPARE(actual, entries);
}

void TestAddressStrings::emptyEntryIsLogged()
{
    // The empty entry between the two spaces prints as nothing, hence the two blanks in the
    // expected message.
    QTest::ignoreMessage(QtInfoMsg, "Malformed address  - skipping");
    const HostsPortString parsed(QStringLiteral("192.0.2.1:2237  192.0.2.2:2238"));
    // Skipping the empty entry costs neither real one.
    QCOMPARE(parsed.getAddrList().size(), 2);
}

void TestAddressStrings::addressListPattern_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");

    QTest::newRow("one entry") << QStringLiteral("192.0.2.1:2237") << true;
    QTest::newRow("two entries") << QStringLiteral("192.0.2.1:2237 10.0.0.1:1") << true;
    // Unlike the parser, the pattern accepts a tab between entries.
    QTest::newRow("tab separated") << QStringLiteral("192.0.2.1:2237\t192.0.2.2:2238") << true;
    QTest::newRow("five-digit port") << QStringLiteral("192.0.2.1:22370") << true;
    // Ports the parser drops are refused here too, at every digit position of the bound.
    QTest::newRow("port 0") << QStringLiteral("192.0.2.1:0") << false;
    QTest::newRow("port 00000") << QStringLiteral("192.0.2.1:00000") << false;
    QTest::newRow("port 1") << QStringLiteral("192.0.2.1:1") << true;
    // Leading zeros are accepted as long as the port has at most five digits and is not all zeros.
    QTest::newRow("port 01 (leading zero)") << QStringLiteral("192.0.2.1:01") << true;
    QTest::newRow("port 09999") << QStringLiteral("192.0.2.1:09999") << true;
    // Values at and just below each limit of 65535 pass; the loop below tries values just above
    // each limit, which all fail.
    for (const int port : {9999, 10000, 59999, 60000, 64999, 65000, 65499, 65500, 65529, 65530, 65535})
        QTest::addRow("port %d", port) << QStringLiteral("192.0.2.1:%1").arg(port) << true;
    for (const int port : {65536, 65539, 65540, 65599, 65600, 65999, 66000, 69999, 70000, 99999})
        QTest::addRow("port %d", port) << QStringLiteral("192.0.2.1:%1").arg(port) << false;
    QTest::newRow("six digits") << QStringLiteral("192.0.2.1:022370") << false;
    // One bad entry fails the whole list, whichever position it holds.
    QTest::newRow("bad port in the second entry") << QStringLiteral("192.0.2.1:2237 192.0.2.2:65536") << false;
    QTest::newRow("port 0 in the first entry") << QStringLiteral("192.0.2.1:0 192.0.2.2:2238") << false;
    // Entries without a separator cannot hide a port above 65535 by running on into the next
    // address.
    QTest::newRow("entries run together") << QStringLiteral("192.0.2.1:65536.0.0.1:80") << false;
    // A host name fails the pattern, although the parser keeps it with a null address.
    QTest::newRow("host name") << QStringLiteral("dxcluster:2237") << false;
    QTest::newRow("no port") << QStringLiteral("192.0.2.1") << false;
    QTest::newRow("octet above 255") << QStringLiteral("192.0.2.256:2237") << false;
}

void TestAddressStrings::addressListPattern()
{
    QFETCH(QString, text);
    // Rows such as the bad second entry expect no match at all, so a match of only a leading part
    // of the text is not enough.
    QTEST(HostsPortString::hostsPortRegEx().match(text).hasMatch(), "matches");
}

void TestAddressStrings::localAddressWithPort_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("local");

    QTest::newRow("any address") << QStringLiteral("0.0.0.0:2237") << 2237 << true;
    QTest::newRow("loopback interface") << QStringLiteral("192.0.2.1:2237 127.0.0.1:2237") << 2237 << true;
    QTest::newRow("loopback, other port") << QStringLiteral("127.0.0.1:2238") << 2237 << false;
    QTest::newRow("remote address") << QStringLiteral("192.0.2.1:2237") << 2237 << false;
}

void TestAddressStrings::localAddressWithPort()
{
    QFETCH(QString, text);
    QFETCH(int, port);

    QTEST(HostsPortString(text).hasLocalIPWithPort(port), "local");
}

void TestAddressStrings::serverString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("key");

    // The default user name passed in is "ok1abc".
    QTest::newRow("host and port") << QStringLiteral("dxcluster:7300") << true << QStringLiteral("ok1abc")
                                   << QStringLiteral("dxcluster") << 7300 << QStringLiteral("dxcluster:7300");
    // A user before '@' replaces the default; the key is host and port without the user.
    QTest::newRow("user, host and port") << QStringLiteral("op@dxcluster:8000") << true << QStringLiteral("op")
                                         << QStringLiteral("dxcluster") << 8000 << QStringLiteral("dxcluster:8000");
    // Dots are accepted in the user as well as in the host.
    QTest::newRow("dotted host name") << QStringLiteral("my.op@dx.example.org:7373") << true
                                      << QStringLiteral("my.op") << QStringLiteral("dx.example.org") << 7373
                                      << QStringLiteral("dx.example.org:7373");
    QTest::newRow("IPv4 address") << QStringLiteral("192.0.2.1:7300") << true << QStringLiteral("ok1abc")
                                  << QStringLiteral("192.0.2.1") << 7300 << QStringLiteral("192.0.2.1:7300");
    // The host keeps the case it was given, in the key too.
    QTest::newRow("host name keeps its case") << QStringLiteral("DXCLUSTER:7300") << true << QStringLiteral("ok1abc")
                                              << QStringLiteral("DXCLUSTER") << 7300 << QStringLiteral("DXCLUSTER:7300");
    QTest::newRow("lowest port") << QStringLiteral("dxcluster:1") << true << QStringLiteral("ok1abc")
                                 << QStringLiteral("dxcluster") << 1 << QStringLiteral("dxcluster:1");
    QTest::newRow("highest port") << QStringLiteral("dxcluster:65535") << true << QStringLiteral("ok1abc")
                                  << QStringLiteral("dxcluster") << 65535 << QStringLiteral("dxcluster:65535");

    // Invalid: empty user and host, port 7300, no storage key.
    const QString none;
    // Every invalid text gives the same result: no user, not even the default, no host, port 7300
    // and an empty key.
    QTest::newRow("no port") << QStringLiteral("dxcluster") << false << none << none << 7300 << none;
    QTest::newRow("empty user") << QStringLiteral("@dxcluster:7300") << false << none << none << 7300 << none;
    QTest::newRow("six-digit port") << QStringLiteral("dxcluster:123456") << false << none << none << 7300 << none;
    // An IPv4 address with a port above 65535 fails, like the six-digit port on a host name.
    QTest::newRow("port beyond 16 bits") << QStringLiteral("192.0.2.1:99999") << false << none << none << 7300 << none;
    QTest::newRow("port 0") << QStringLiteral("dxcluster:0") << false << none << none << 7300 << none;
    QTest::newRow("octet above 255") << QStringLiteral("256.1.1.1:7300") << false << none << none << 7300 << none;
    QTest::newRow("empty") << QString() << false << none << none << 7300 << none;
}

void TestAddressStrings::serverString()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);

    // The default user is used only when the text is valid and names no user of its own.
    const DxServerString server(text, QStringLiteral("ok1abc"));
    QCOMPARE(server.isValid(), valid);
    // The static check and the constructed object agree on every row.
    QCOMPARE(DxServerString::isValidServerString(text), valid);
    QTEST(server.getUsername(), "user");
    QTEST(server.getHostname(), "host");
    QTEST(server.getPort(), "port");
    QTEST(server.getPasswordStorageKey(), "key");
}

QTEST_GUILESS_MAIN(TestAddressStrings)
#include "tst_addressstrings.moc"
