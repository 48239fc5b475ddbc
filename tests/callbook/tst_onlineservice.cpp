// What every online service shares: the uploaders' record stripping and ADIF against the ADI
// writer, callbook values as plain text, the callbook record through a queued connection, the
// QRZ.com credential list, and the masking of secrets in addresses, texts and answers.
// (The web lookup address has its cases in the QSO form's lookup test.)

#include <memory>

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlRecord>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <QUrl>

#include "app/startup.h"
#include "common/testdatabase.h"
#include "core/credentialregistry.h"
#include "core/logparam.h"
#include "logformat/adiformat.h"
#include "service/callbookresponsedata.h"
#include "service/genericcallbook.h"
#include "service/genericqsouploader.h"
#include "service/onlineservice.h"
#include "service/qrzcom/qrzbase.h"

namespace {

// Uploader leaves its three network hooks empty, so only the shared record stripping and ADIF
// generation run. Its constructor takes the list of upload fields, and an empty list keeps every
// column.
class Uploader : public GenericQSOUploader
{
public:
    using GenericQSOUploader::GenericQSOUploader;
    void uploadQSOList(const QList<QSqlRecord> &, const QVariantMap &) override {}
    void abortRequest() override {}
    void processReply(QNetworkReply *) override {}
};

// A callbook record moved through a queued connection, as between threads.
class Relay : public QObject
{
    Q_OBJECT
signals:
    // The callbook record is passed by value. A queued connection copies it into the event, so the
    // type must be known to the meta-type system by the time of the emit.
    void record(CallbookResponseData data);
};

// Builds a record with every column of the contacts table and fills eight of them; the rest stay
// null. The id is always 7, the band 20m and the mode CW, so two contacts differ only in callsign,
// start, frequency and email. The start is parsed from ISO text, so "2024-05-01T10:00:00Z" is read
// as UTC.
QSqlRecord contact(const QString &callsign, const QString &start, double freq, const QString &email)
{
    QSqlRecord record = QSqlDatabase::database().record(QStringLiteral("contacts"));
    record.setValue(QStringLiteral("id"), 7);
    record.setValue(QStringLiteral("callsign"), callsign);
    record.setValue(QStringLiteral("start_time"), QDateTime::fromString(start, Qt::ISODate));
    record.setValue(QStringLiteral("freq"), freq);
    record.setValue(QStringLiteral("band"), QStringLiteral("20m"));
    record.setValue(QStringLiteral("mode"), QStringLiteral("CW"));
    record.setValue(QStringLiteral("email"), email);
    record.setValue(QStringLiteral("name_intl"), QStringLiteral("Jiří"));
    return record;
}

// Column names in the record's own order. The comparisons below depend on that order, not only on
// which names are present.
QStringList fieldNames(const QSqlRecord &record)
{
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

} // namespace

class TestOnlineService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void stripRecord_data();
    void stripRecord();
    void generateADIF_data();
    void generateADIF();
    void htmlToPlainText_data();
    void htmlToPlainText();
    void recordThroughQueuedConnection();
    void qrzDescriptors();
    void maskedAddress_data();
    void maskedAddress();
    void maskedText();
    void maskedXml_data();
    void maskedXml();
    void encodings_data();
    void encodings();
    void siteUrl_data();
    void siteUrl();
    void answerForLog_data();
    void answerForLog();

private:
    // The test database is opened once for the whole class. contact() and stripRecord_data read
    // the layout of the contacts table through the default connection, so it must exist first.
    std::unique_ptr<TestDatabase> m_db;
};

void TestOnlineService::initTestCase()
{
    // Registers the meta types before any test emits a record across threads.
    registerMetaTypes();
    m_db = std::make_unique<TestDatabase>();
    // If this check fails in initTestCase, no test of the class runs.
    QVERIFY(m_db->isValid());
}

void TestOnlineService::stripRecord_data()
{
    QTest::addColumn<QStringList>("uploadFields");
    QTest::addColumn<QStringList>("expected");

    // With no list, the expected result is every column of the table in its own order.
    const QStringList all = fieldNames(QSqlDatabase::database().record(QStringLiteral("contacts")));
    QTest::newRow("no list: every column") << QStringList() << all;
    // The record's own order, not the list's; names it lacks or in another case are skipped.
    QTest::newRow("listed columns in the record's order")
        << QStringList{"mode", "callsign", "start_time", "no_such_column", "BAND"} << QStringList{"start_time", "callsign", "mode"};
    // A list that matches no column leaves an empty record, not a full one.
    QTest::newRow("nothing listed is there") << QStringList{"no_such_column"} << QStringList();
}

void TestOnlineService::stripRecord()
{
    QFETCH(QStringList, uploadFields);
    QFETCH(QStringList, expected);

    Uploader uploader(uploadFields);
    // The email is left empty here because only the field names, values and types are compared.
    const QSqlRecord record = contact(QStringLiteral("OK1ABC"), QStringLiteral("2024-05-01T10:00:00Z"), 14.025, QString());
    const QSqlRecord stripped = uploader.stripRecord(record);
    QCOMPARE(fieldNames(stripped), expected);
    // Stripping only drops fields. Each kept field must hold the same value and the same meta
    // type, so a null stays null and a date-time stays a date-time.
    for (const QString &name : expected) {
        QCOMPARE(stripped.value(name), record.value(name));
        QCOMPARE(stripped.field(name).metaType(), record.field(name).metaType());
    }
}

void TestOnlineService::generateADIF_data()
{
    QTest::addColumn<QStringList>("uploadFields");
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("applTags");

    QTest::newRow("no record: the header alone") << QStringList() << 0 << false;
    QTest::newRow("two records, every column") << QStringList() << 2 << false;
    QTest::newRow("two records, listed columns, application fields")
        << QStringList{"callsign", "start_time", "band", "mode", "freq"} << 2 << true;
}

void TestOnlineService::generateADIF()
{
    QFETCH(QStringList, uploadFields);
    QFETCH(int, records);
    QFETCH(bool, applTags);

    // Only the first contact has an email, so whether an email tag appears tells the full column
    // set from a listed one. The second contact has a portable callsign and starts at the last
    // second of its day.
    QList<QSqlRecord> qsos{contact(QStringLiteral("OK1ABC"), QStringLiteral("2024-05-01T10:00:00Z"), 14.025,
                                   QStringLiteral("a@example.org")),
                           contact(QStringLiteral("DL/W1ABC/P"), QStringLiteral("2024-05-02T23:59:59Z"), 7.0301, QString())};
    // mid(0, 0) gives an empty list, which gives the header-only case; mid(0, 2) keeps both
    // contacts.
    qsos = qsos.mid(0, records);
    // The application tag is handed over only in the row that asks for it; otherwise a null
    // pointer is passed.
    QMap<QString, QString> tags{{QStringLiteral("APP_TUVO_TEST"), QStringLiteral("yes")}};

    Uploader uploader(uploadFields);
    const QByteArray adif = uploader.generateADIF(qsos, applTags ? &tags : nullptr);

    // What the ADI writer itself writes for the stripped records.
    QByteArray expected;
    {
        // The expected bytes come from the ADI writer fed the same stripped records and tags. The
        // uploader's output must match it byte for byte, apart from the creation time.
        QTextStream stream(&expected, QIODevice::ReadWrite);
        AdiFormat writer(stream, true);
        writer.exportStart();
        for (const QSqlRecord &qso : std::as_const(qsos))
            writer.exportContact(uploader.stripRecord(qso), applTags ? &tags : nullptr);
        stream.flush();
    }
    // The header's creation time may have passed into the next second meanwhile.
    const QRegularExpression created(QStringLiteral("<CREATED_TIMESTAMP:15>\\d{8} \\d{6}"));
    QCOMPARE(QString::fromLatin1(adif).replace(created, QStringLiteral("<CREATED_TIMESTAMP:15>")),
             QString::fromLatin1(expected).replace(created, QStringLiteral("<CREATED_TIMESTAMP:15>")));
    // Each record ends in exactly one "<eor>", so with zero records the count is zero.
    QCOMPARE(adif.count("<eor>"), records);
    QVERIFY(adif.contains("<PROGRAMID:4>Tuvo"));
    if (records == 0)
        QVERIFY(adif.endsWith("<EOH>\n\n"));
    else
        QVERIFY(adif.contains("<call:6>OK1ABC"));
    // The email tag appears only when records exist and no field list was given, because the
    // listed columns leave email out.
    QCOMPARE(adif.contains("<email:"), records > 0 && uploadFields.isEmpty());
    // Both spellings of the tag name are accepted. The 3 is the length of "yes".
    QCOMPARE(adif.contains("<app_tuvo_test:3>yes") || adif.contains("<APP_TUVO_TEST:3>yes"), applTags);
}

void TestOnlineService::htmlToPlainText_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    // Leading and trailing blanks are trimmed, and entities are decoded after the markup is gone.
    QTest::newRow("blanks and an entity") << "  Tom &amp; Jerry \t" << "Tom & Jerry";
    QTest::newRow("markup dropped") << "<b>Jan</b> <i>Novak</i>" << "Jan Novak";
    QTest::newRow("numeric and named entities") << "Ji&#345;&iacute; &lt;x&gt;" << "Jiří <x>";
    QTest::newRow("plain text") << "Praha 1" << "Praha 1";
    QTest::newRow("empty") << "" << "";
    // Nothing stands in for an element; a block or a line break parts the words.
    QTest::newRow("picture") << "Jan<img src='file:///etc/hostname'> Novak" << "Jan Novak";
    QTest::newRow("object") << "<object data='x.svg'></object>Jan" << "Jan";
    // Inline markup puts no blank between its text and the next text, so the two halves of a
    // locator join up again.
    QTest::newRow("inline markup joins") << "<b>JJ00</b>ZZ" << "JJ00ZZ";
    QTest::newRow("line break") << "Jan<br/>Novak" << "Jan Novak";
    QTest::newRow("paragraphs and items") << "<p>Praha</p><ul><li>1</li><li>2</li></ul>" << "Praha 1 2";
    QTest::newRow("comment") << "Ja<!-- <b>x</b> -->n" << "Jan";
    QTest::newRow("script and style content") << "<script>alert('x')</script><style>p{}</style>Jan" << "Jan";
    // A '>' inside a quoted attribute value does not end the tag.
    QTest::newRow("'>' in a quoted attribute") << "<a title='a>b' href=\"x>y\">Jan</a>" << "Jan";
    // A '<' that starts no tag is kept as text, together with the characters after it.
    QTest::newRow("'<' that opens nothing") << "a < b, x<3" << "a < b, x<3";
    // An unclosed tag is dropped from its '<' to the end, and the blank before it is trimmed.
    QTest::newRow("tag never closed") << "Jan <b class='x" << "Jan";
    // Malformed references stay verbatim: no semicolon, no digits, bad hex, zero, a lone
    // surrogate, and 1114112 (0x110000), one past the last Unicode code point.
    QTest::newRow("not references") << "&bogus; &amp &#; &#xZZ; &#0; &#xD800; &#1114112;"
                                    << "&bogus; &amp &#; &#xZZ; &#0; &#xD800; &#1114112;";
    // Numeric and named references decode to characters outside Latin-1, including one beyond the
    // Basic Multilingual Plane.
    QTest::newRow("references beyond Latin-1") << "&#x1F600; &euro;&hellip;&apos;" << "\U0001F600 \u20AC\u2026'";
    // A no-break space, a tab, a newline, a decoded &#10; and a trailing CR LF all count as white
    // space: runs collapse to one blank and the ends are trimmed.
    QTest::newRow("white space of every kind") << "Jan&nbsp;\n\t &#10;Novak\r\n" << "Jan Novak";
    // A decoded control character that is not white space is neither dropped nor turned into a
    // blank.
    QTest::newRow("control character kept for the check") << "a&#1;b" << "a\u0001b";
}

void TestOnlineService::htmlToPlainText()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(GenericCallbook::htmlToPlainText(value), expected);
}

void TestOnlineService::recordThroughQueuedConnection()
{
    CallbookResponseData sent;
    // Each of the 29 fields gets the distinct text "value i" by its index, so a field that is
    // dropped, swapped or emptied on the way shows by position.
    QString *fields[] = {&sent.call,    &sent.nick,     &sent.qth,       &sent.gridsquare, &sent.qsl_via, &sent.cqz,
                         &sent.ituz,    &sent.dok,      &sent.iota,      &sent.email,      &sent.dxcc,    &sent.name_fmt,
                         &sent.fname,   &sent.lname,    &sent.addr1,     &sent.us_state,   &sent.zipcode, &sent.country,
                         &sent.latitude, &sent.longitude, &sent.county, &sent.licyear,    &sent.utcoffset, &sent.eqsl,
                         &sent.pqsl,    &sent.born,     &sent.lotw,      &sent.url,        &sent.image_url};
    // The count is fixed at 29, and the got array below must list the same fields in the same
    // order.
    QCOMPARE(std::size(fields), size_t(29));
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = QStringLiteral("value %1").arg(i);

    Relay relay;
    QThread thread;
    QObject receiver;
    // The receiver lives in the worker thread, so the lambda, whose context object is the
    // receiver, runs there and the record has to cross threads as a copy.
    receiver.moveToThread(&thread);
    CallbookResponseData received;
    bool arrived = false;
    connect(&relay, &Relay::record, &receiver, [&](const CallbookResponseData &data) {
        received = data;
        arrived = true;
    }, Qt::QueuedConnection);
    // The thread is started before the emit so that its event loop can deliver the queued call.
    thread.start();
    emit relay.record(sent);
    // QTRY_VERIFY keeps the main event loop turning until the worker thread has run the lambda.
    QTRY_VERIFY(arrived);
    thread.quit();
    // The thread must have finished before the QThread object is destroyed at the end of scope.
    // Destroying a running QThread is a fatal error in Qt.
    QVERIFY(thread.wait(5000));

    CallbookResponseData *copy = &received;
    QString *got[] = {&copy->call,    &copy->nick,     &copy->qth,       &copy->gridsquare, &copy->qsl_via, &copy->cqz,
                      &copy->ituz,    &copy->dok,      &copy->iota,      &copy->email,      &copy->dxcc,    &copy->name_fmt,
                      &copy->fname,   &copy->lname,    &copy->addr1,     &copy->us_state,   &copy->zipcode, &copy->country,
                      &copy->latitude, &copy->longitude, &copy->county, &copy->licyear,    &copy->utcoffset, &copy->eqsl,
                      &copy->pqsl,    &copy->born,     &copy->lotw,      &copy->url,        &copy->image_url};
    for (size_t i = 0; i < std::size(got); ++i)
        QCOMPARE(*got[i], QStringLiteral("value %1").arg(i));
    // The type can also be found by its name, as a queued connection declared by name needs.
    QCOMPARE(QMetaType::fromName("CallbookResponseData"), QMetaType::fromType<CallbookResponseData>());
}

void TestOnlineService::qrzDescriptors()
{
    // The user name is given with blanks around it. The descriptors below show it trimmed to
    // "op1".
    QVERIFY(LogParam::setQRZUsername(QStringLiteral(" op1 ")));
    QVERIFY(QRZBase::setLogbookAPIAddlCallsigns({QStringLiteral("OK1ABC"), QStringLiteral("OK1ABC/P")}));

    QList<CredentialDescriptor> qrz;
    for (const CredentialDescriptor &descriptor : CredentialRegistry::instance()->allDescriptors()) {
        // The prefix "QRZCOM" also matches "QRZCOMAPI", so both the login entry and the logbook
        // API entries are collected.
        if (descriptor.storageKey.startsWith(QLatin1String("QRZCOM")))
            qrz.append(descriptor);
    }
    // Four entries: the login, the logbook API key, and one for each of the two additional
    // callsigns.
    QCOMPARE(qrz.size(), 4);
    const auto pairs = [&qrz] {
        QStringList list;
        for (const CredentialDescriptor &descriptor : std::as_const(qrz))
            list << descriptor.storageKey + QLatin1Char('/') + descriptor.usernameProvider();
        return list;
    };
    QCOMPARE(pairs(), (QStringList{"QRZCOM/op1", "QRZCOMAPI/logbookapi", "QRZCOMAPI/OK1ABC", "QRZCOMAPI/OK1ABC/P"}));

    // The user name is read when the descriptor is used.
    QVERIFY(LogParam::setQRZUsername(QStringLiteral("op2")));
    // Only the login entry changes. Its name comes from the current setting when it is read, not
    // from a copy taken when it was registered.
    QCOMPARE(pairs().at(0), QStringLiteral("QRZCOM/op2"));
}

void TestOnlineService::maskedAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");

    // Only the value of p is masked, along with its percent escapes. The escapes in u are left
    // exactly as they were.
    QTest::newRow("HamQTH login") << "http://127.0.0.1:9/xml.php?u=op%2B1%40x&p=s3cret%2Bx%20%26"
                                  << "http://127.0.0.1:9/xml.php?u=op%2B1%40x&p=***MASKED***";
    // The id value is masked, while callsign and prg stay readable. A slash in a value is left as
    // it is.
    QTest::newRow("HamQTH lookup") << "https://www.hamqth.com/xml.php?id=abc123&callsign=DL/OK1ABC/P&prg=Tuvo"
                                   << "https://www.hamqth.com/xml.php?id=***MASKED***&callsign=DL/OK1ABC/P&prg=Tuvo";
    QTest::newRow("no query") << "https://xmldata.qrz.com/xml/current/" << "https://xmldata.qrz.com/xml/current/";
    // The password part of the authority is dropped and the user kept. The value of code is
    // masked, while x stays.
    QTest::newRow("password in the address") << "https://me:pw@example.org/a?code=1&x=2"
                                             << "https://me@example.org/a?code=***MASKED***&x=2";
}

void TestOnlineService::maskedAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, expected);
    QCOMPARE(OnlineService::maskedAddress(QUrl(address)), expected);
}

void TestOnlineService::maskedText()
{
    // What Qt writes for a failed transfer quotes the address in full, in one form or another.
    const QUrl url(QStringLiteral("http://127.0.0.1:9/xml.php?u=me&p=s3cret%2Bx"));
    const QString masked = QStringLiteral("http://127.0.0.1:9/xml.php?u=me&p=***MASKED***");
    // Three spellings of the same address, decoded, fully encoded and display form. Each one must
    // turn into the same masked address.
    for (const QString &form : {url.toString(), url.toString(QUrl::FullyEncoded), url.toDisplayString()}) {
        const QString text = QStringLiteral("Error transferring %1 - server replied: Bad Gateway").arg(form);
        QCOMPARE(OnlineService::maskedText(text, url),
                 QStringLiteral("Error transferring %1 - server replied: Bad Gateway").arg(masked));
    }
    // The bare query, with the password decoded ('+' instead of %2B), is also found and masked.
    QCOMPARE(OnlineService::maskedText(QStringLiteral("query u=me&p=s3cret+x failed"), url),
             QStringLiteral("query u=me&p=***MASKED*** failed"));
    // Text that quotes no part of the address passes through unchanged.
    QCOMPARE(OnlineService::maskedText(QStringLiteral("Connection refused"), url), QStringLiteral("Connection refused"));
}

void TestOnlineService::maskedXml_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("HamQTH session") << QByteArray("<HamQTH><session><session_id>abc123</session_id></session></HamQTH>")
                                    << QByteArray("<HamQTH><session><session_id>***MASKED***</session_id></session></HamQTH>");
    // Attributes stay and the element's whole text is replaced, including the blanks around the
    // key.
    QTest::newRow("QRZ.com key with attributes and blanks")
        << QByteArray("<Session><Key a=\"1\"> k-1 </Key><Count>3</Count></Session>")
        << QByteArray("<Session><Key a=\"1\">***MASKED***</Key><Count>3</Count></Session>");
    // The CDATA section goes as a whole, together with the '<' inside it.
    QTest::newRow("CDATA") << QByteArray("<Key><![CDATA[k<1]]></Key>") << QByteArray("<Key>***MASKED***</Key>");
    // An answer cut off after the opening tag is masked to its end.
    QTest::newRow("cut answer") << QByteArray("<Session><Key>k-2") << QByteArray("<Session><Key>***MASKED***");
    // Names match exactly: an element named Keys is not Key, and the other elements are left
    // alone.
    QTest::newRow("other elements kept") << QByteArray("<Keys>x</Keys><call>W1ABC</call>")
                                         << QByteArray("<Keys>x</Keys><call>W1ABC</call>");
}

void TestOnlineService::maskedXml()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, expected);
    QCOMPARE(OnlineService::maskedXml(body, {QStringLiteral("Key"), QStringLiteral("session_id")}), expected);
}

void TestOnlineService::encodings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("value");

    // percentEncoded keeps only unreserved characters and writes a blank as %20, never '+'.
    QTest::newRow("form characters and a blank") << "a&b+c=d#e%f g" << "a%26b%2Bc%3Dd%23e%25f%20g" << "a%26b%2Bc%3Dd%23e%25f%20g";
    QTest::newRow("unreserved stay") << "Az09-._~" << "Az09-._~" << "Az09-._~";
    // The two functions differ only in the slash: percentEncoded encodes it as %2F, while
    // queryValue keeps it.
    QTest::newRow("slash") << "DL/OK1ABC/P" << "DL%2FOK1ABC%2FP" << "DL/OK1ABC/P";
    // Non-ASCII text is encoded as its UTF-8 bytes.
    QTest::newRow("UTF-8") << "Jiří" << "Ji%C5%99%C3%AD" << "Ji%C5%99%C3%AD";
}

void TestOnlineService::encodings()
{
    QFETCH(QString, text);
    QFETCH(QString, secret);
    QFETCH(QString, value);
    QCOMPARE(OnlineService::percentEncoded(text), secret);
    QCOMPARE(OnlineService::queryValue(text), value);
}

void TestOnlineService::siteUrl_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("expected");

    QTest::newRow("host") << "https://www.hamqth.com" << "https://www.hamqth.com/xml.php";
    QTest::newRow("slash") << "http://127.0.0.1:8080/" << "http://127.0.0.1:8080/xml.php";
    // Outer blanks and any number of trailing slashes are removed before the path is appended, so
    // no double slash results.
    QTest::newRow("slashes and blanks") << " http://127.0.0.1:8080// " << "http://127.0.0.1:8080/xml.php";
    // A path in the root is kept and the page name is appended after it.
    QTest::newRow("with a path") << "http://127.0.0.1:8080/hamqth" << "http://127.0.0.1:8080/hamqth/xml.php";
}

void TestOnlineService::siteUrl()
{
    QFETCH(QString, root);
    QFETCH(QString, expected);
    QCOMPARE(OnlineService::siteUrl(root, QStringLiteral("/xml.php")).toString(), expected);
}

void TestOnlineService::answerForLog_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");   // null: the head of a long answer

    QTest::newRow("empty") << QByteArray() << "0 bytes: ";
    // The count is of bytes, followed by the text itself.
    QTest::newRow("short") << QByteArray("<ok/>") << "5 bytes: <ok/>";
    QTest::newRow("399 bytes") << QByteArray(399, 'a') << QStringLiteral("399 bytes: ") + QString(399, QLatin1Char('a'));
    QTest::newRow("400 bytes") << QByteArray(400, 'a') << QStringLiteral("400 bytes: ") + QString(400, QLatin1Char('a'));
    // The body is cut to its first 400 characters: 399 and 400 bytes pass whole, and 401 bytes
    // keeps 400 plus " ...".
    QTest::newRow("401 bytes") << QByteArray(401, 'a') << QStringLiteral("401 bytes: ") + QString(400, QLatin1Char('a')) + " ...";
    // The count still reports the full size, 3 * 1024 * 1024 = 3145728 bytes, while only 400
    // characters follow.
    QTest::newRow("3 MB") << QByteArray(3 * 1024 * 1024, 'a')
                          << QStringLiteral("3145728 bytes: ") + QString(400, QLatin1Char('a')) + " ...";
}

void TestOnlineService::answerForLog()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    QCOMPARE(OnlineService::answerForLog(body), expected);
}

QTEST_MAIN(TestOnlineService)
#include "tst_onlineservice.moc"
