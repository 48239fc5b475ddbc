// The passphrase container, checked against its byte layout and against an independent
// implementation (python3-cryptography) in both directions.

#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>

#include "core/passwordcipher.h"

namespace {

// The passphrase mixes ASCII with accented letters and a symbol outside Latin-1, so our code and
// the Python oracle must turn it into identical bytes for the cross tests to pass.
const QString passphrase = QStringLiteral("correct horse \u00e9t\u00e9 \u2603");

// Runs the Python oracle; returns its exit code (-1 when it could not run).
int runOracle(const QStringList &arguments, const QByteArray &input, QByteArray *output)
{
    // An explicit /usr/bin/python3 is preferred when present; otherwise the PATH lookup decides
    // which interpreter runs.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                           : QStringLiteral("python3");
    QProcess process;
    process.start(python, QStringList{QStringLiteral(CONTAINER_ORACLE)} + arguments);
    if (!process.waitForStarted())
        return -1;
    process.write(input);
    // The oracle reads its input until end of file, so the write channel has to be closed or it
    // would wait until the 60-second timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return -1;
    if (output)
        *output = process.readAllStandardOutput();
    const QByteArray errors = process.readAllStandardError();
    if (!errors.isEmpty())
        qWarning().noquote() << "oracle:" << errors;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Collects the cipher's own log lines: the key derivation announces itself, so a test can
// tell whether a refused container got as far as deriving a key.
QStringList g_cipherLog;
QtMessageHandler g_previousHandler = nullptr;

// Messages are forwarded to the handler that was installed before, so test output still shows
// them. Matching on the prefix also catches any subcategory below it.
void collectCipherLog(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    if (context.category && QByteArray(context.category).startsWith("tuvo.core.passwordcipher.runtime"))
        g_cipherLog << msg;
    if (g_previousHandler)
        g_previousHandler(type, context, msg);
}

// This only sees messages logged since g_cipherLog was last cleared, which init does before each
// test function.
bool derivedKey()
{
    for (const QString &line : std::as_const(g_cipherLog)) {
        if (line.contains(QLatin1String("Deriving key")))
            return true;
    }
    return false;
}

// Containers travel as Base64 text; raw and text switch between the text and the bytes that the
// layout tests patch.
QByteArray raw(const QByteArray &containerText)
{
    return QByteArray::fromBase64(containerText);
}

QByteArray text(const QByteArray &container)
{
    return container.toBase64();
}

} // namespace

// Pairs encrypt and decrypt with each other, pins the byte layout, and checks each damaged or
// out-of-range container is refused with an emptied output.
class TestPasswordCipher : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void roundTrip_data();
    void roundTrip();
    void headerBytesAndSize();
    void emptyPlaintextRefused();
    void sealsDifferEachTime();

    void damagedContainer_data();
    void damagedContainer();
    void iterationBounds_data();
    void iterationBounds();

    void oracleOpensOurContainer();
    void weOpenOracleContainer_data();
    void weOpenOracleContainer();

private:
    QByteArray m_sealed;   // one container of m_plain under passphrase, made once
    // A JSON credential document, used as the plaintext in most tests.
    QByteArray m_plain;
};

void TestPasswordCipher::initTestCase()
{
    // Turns on every level under the cipher's categories, debug included, so the key derivation
    // message reaches collectCipherLog.
    QLoggingCategory::setFilterRules(QStringLiteral("tuvo.core.passwordcipher.*=true"));
    g_previousHandler = qInstallMessageHandler(collectCipherLog);
    m_plain = QByteArrayLiteral("{\"credentials\":[{\"storagekey\":\"LoTW\",\"username\":\"op1\",\"password\":\"s3cr3t\"}]}");
    // The other tests reuse this one sealed container rather than sealing their own.
    QVERIFY(PasswordCipher::encrypt(passphrase, m_plain, m_sealed));
}

void TestPasswordCipher::init()
{
    g_cipherLog.clear();
}

void TestPasswordCipher::roundTrip_data()
{
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QByteArray>("plain");

    // 70000 random bytes, with the passphrase "pw", is the large-input case.
    QByteArray binary(70000, Qt::Uninitialized);
    for (char &c : binary)
        c = char(QRandomGenerator::global()->bounded(256));

    QTest::newRow("one byte") << passphrase << QByteArray("x");
    QTest::newRow("credential document") << passphrase << m_plain;
    QTest::newRow("binary, larger than a block") << QStringLiteral("pw") << binary;
    // An empty passphrase is accepted, and it must still open what it sealed.
    QTest::newRow("empty passphrase") << QString() << QByteArray("still sealed");
}

void TestPasswordCipher::roundTrip()
{
    QFETCH(QString, secret);
    QFETCH(QByteArray, plain);

    QByteArray sealed;
    QVERIFY(PasswordCipher::encrypt(secret, plain, sealed));
    // The sealed text has to fit on a single line.
    QVERIFY(!sealed.contains('\n'));
    QByteArray opened;
    QVERIFY(PasswordCipher::decrypt(secret, sealed, opened));
    QCOMPARE(opened, plain);
}

void TestPasswordCipher::headerBytesAndSize()
{
    const QByteArray container = raw(m_sealed);
    // 59 = 15 header bytes (4 magic, 11 parameters) + 16 salt + 12 IV + 16 tag, matching the
    // offsets used by sealsDifferEachTime and damagedContainer.
    QCOMPARE(container.size(), m_plain.size() + 59);
    QCOMPARE(container.left(4), QByteArray("PMGR"));
    // The bytes at offsets 4 to 14 are three format ids, the salt, IV and tag lengths, a reserved
    // byte, and a big-endian iteration count starting at offset 11.
    QCOMPARE(container.mid(4, 11).toHex(' '), QByteArray("01 01 01 10 0c 10 00 00 04 93 e0"));
    // Standard alphabet with padding, so it survives Base64 round trips unchanged.
    QCOMPARE(text(container), m_sealed);
}

void TestPasswordCipher::emptyPlaintextRefused()
{
    // Starting with "stale" shows that a refused call also empties the output.
    QByteArray output("stale");
    QVERIFY(!PasswordCipher::encrypt(passphrase, QByteArray(), output));
    QVERIFY(output.isEmpty());
}

// Sealing the same plaintext again under the same passphrase must give a new salt, a new IV, and
// so a different body.
void TestPasswordCipher::sealsDifferEachTime()
{
    QByteArray again;
    QVERIFY(PasswordCipher::encrypt(passphrase, m_plain, again));
    const QByteArray a = raw(m_sealed);
    const QByteArray b = raw(again);
    QCOMPARE(a.size(), b.size());
    QVERIFY(a.mid(15, 16) != b.mid(15, 16));   // salt
    QVERIFY(a.mid(31, 12) != b.mid(31, 12));   // IV
    QVERIFY(a.mid(43) != b.mid(43));
}

void TestPasswordCipher::damagedContainer_data()
{
    QTest::addColumn<QByteArray>("containerText");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<bool>("opens");

    const QByteArray good = raw(m_sealed);
    const auto flipped = [&good](qsizetype offset) {
        QByteArray c = good;
        c[offset] = char(c.at(offset) ^ 0x01);
        return text(c);
    };
    const auto withByte = [&good](qsizetype offset, char value) {
        QByteArray c = good;
        c[offset] = value;
        return text(c);
    };
    // 43 = header 15 + salt 16 + IV 12: the first ciphertext byte.
    const qsizetype ctOffset = 15 + 16 + 12;

    QTest::newRow("intact") << m_sealed << passphrase << true;
    // The reserved byte at offset 10 is not checked, so changing it still opens.
    QTest::newRow("reserved byte changed") << withByte(10, char(0x5a)) << passphrase << true;
    QTest::newRow("wrong passphrase") << m_sealed << QStringLiteral("correct horse") << false;
    // Changing one bit of the salt derives a different key, so the container fails even though its
    // structure is intact.
    QTest::newRow("salt byte") << flipped(15) << passphrase << false;
    QTest::newRow("last salt byte") << flipped(30) << passphrase << false;
    QTest::newRow("iv byte") << flipped(31) << passphrase << false;
    QTest::newRow("ciphertext byte") << flipped(ctOffset + 5) << passphrase << false;
    QTest::newRow("tag byte") << flipped(good.size() - 1) << passphrase << false;
    QTest::newRow("bad magic") << withByte(0, 'Q') << passphrase << false;
    QTest::newRow("first format id 2") << withByte(4, 2) << passphrase << false;
    QTest::newRow("second format id 2") << withByte(5, 2) << passphrase << false;
    QTest::newRow("third format id 2") << withByte(6, 2) << passphrase << false;
    QTest::newRow("salt length 0") << withByte(7, 0) << passphrase << false;
    QTest::newRow("iv length 0") << withByte(8, 0) << passphrase << false;
    QTest::newRow("tag length 0") << withByte(9, 0) << passphrase << false;
    // A tag length of 255 is more than the container holds, so it must be refused.
    QTest::newRow("tag length past the end") << withByte(9, char(0xff)) << passphrase << false;
    QTest::newRow("header only") << text(good.left(15)) << passphrase << false;
    QTest::newRow("cut inside the header") << text(good.left(14)) << passphrase << false;
    // Header, salt, IV and tag are all present but there are no ciphertext bytes, and this too is
    // refused.
    QTest::newRow("no ciphertext byte") << text(good.left(ctOffset) + good.right(16)) << passphrase << false;
    QTest::newRow("tag cut short") << text(good.left(good.size() - 1)) << passphrase << false;
    QTest::newRow("empty text") << QByteArray() << passphrase << false;
    QTest::newRow("not base64") << QByteArray("%%%% not a container %%%%") << passphrase << false;
}

void TestPasswordCipher::damagedContainer()
{
    QFETCH(QByteArray, containerText);
    QFETCH(QString, secret);
    QFETCH(bool, opens);

    QByteArray output("stale");
    QCOMPARE(PasswordCipher::decrypt(secret, containerText, output), opens);
    if (opens)
        QCOMPARE(output, m_plain);
    else
        QVERIFY(output.isEmpty());
}

void TestPasswordCipher::iterationBounds_data()
{
    QTest::addColumn<quint32>("iterations");
    QTest::addColumn<bool>("derives");
    QTest::addColumn<bool>("opens");

    // Counts below 10000 or above maxIterations must be refused before any key is derived; derives
    // checks that the refusal came that early.
    QTest::newRow("9999: below the floor") << quint32(9999) << false << false;
    QTest::newRow("10000: the floor") << quint32(10000) << true << true;
    QTest::newRow("cap + 1") << quint32(PasswordCipher::maxIterations + 1) << false << false;
    QTest::newRow("2^32 - 1") << quint32(0xffffffff) << false << false;
}

void TestPasswordCipher::iterationBounds()
{
    QFETCH(quint32, iterations);
    QFETCH(bool, derives);
    QFETCH(bool, opens);

    // A well-formed container with that count, sealed by the oracle where it is in range so
    // that only the count decides; counts outside are patched into our own container.
    QByteArray containerText;
    // Patching the count of an in-range container would change the derived key, so the tag check
    // would fail; the oracle seals a genuine one instead.
    if (opens) {
        QCOMPARE(runOracle({QStringLiteral("seal"), passphrase, QStringLiteral("--iterations"),
                            QString::number(iterations)},
                           m_plain, &containerText),
                 0);
    } else {
        QByteArray c = raw(m_sealed);
        qToBigEndian<quint32>(iterations, c.data() + 11);
        containerText = text(c);
    }
    // Cleared again so derivedKey sees only what the decrypt call below logs.
    g_cipherLog.clear();

    QByteArray output;
    QCOMPARE(PasswordCipher::decrypt(passphrase, containerText, output), opens);
    QCOMPARE(derivedKey(), derives);
    QCOMPARE(output, opens ? m_plain : QByteArray());
}

void TestPasswordCipher::oracleOpensOurContainer()
{
    QByteArray opened;
    QCOMPARE(runOracle({QStringLiteral("open"), passphrase}, m_sealed, &opened), 0);
    QCOMPARE(opened, m_plain);
    // The oracle returns exit code 3 when the passphrase is wrong.
    QCOMPARE(runOracle({QStringLiteral("open"), QStringLiteral("wrong")}, m_sealed, nullptr), 3);
}

void TestPasswordCipher::weOpenOracleContainer_data()
{
    QTest::addColumn<QStringList>("options");

    QTest::newRow("as we write it") << QStringList();
    // The salt, IV and tag lengths come from the header rather than being fixed, so containers
    // with other lengths open too.
    QTest::newRow("32-byte salt") << QStringList{QStringLiteral("--salt-len"), QStringLiteral("32")};
    QTest::newRow("16-byte IV") << QStringList{QStringLiteral("--iv-len"), QStringLiteral("16")};
    QTest::newRow("12-byte tag") << QStringList{QStringLiteral("--tag-len"), QStringLiteral("12")};
}

void TestPasswordCipher::weOpenOracleContainer()
{
    QFETCH(QStringList, options);

    QByteArray sealed;
    QCOMPARE(runOracle(QStringList{QStringLiteral("seal"), passphrase} + options, m_plain, &sealed), 0);
    QByteArray opened;
    QVERIFY(PasswordCipher::decrypt(passphrase, sealed, opened));
    QCOMPARE(opened, m_plain);
    // opened still holds the plaintext from the call above, so this checks that a failed decrypt
    // clears it.
    QVERIFY(!PasswordCipher::decrypt(QStringLiteral("wrong"), sealed, opened));
    QVERIFY(opened.isEmpty());
}

QTEST_GUILESS_MAIN(TestPasswordCipher)
#include "tst_passwordcipher.moc"
