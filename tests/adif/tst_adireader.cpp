/*
 * Feeds ADI input to the ADI reader, mostly through readAdi, and compares a rendered text form of
 * the records, the header and the problem lines. In the rows, records are joined by " | ", and
 * each record's fields are "name=value" pairs joined by ";", with names in lower case and sorted.
 * Line breaks in values are shown as \r and \n. A few tests drive AdiFormat or
 * InspectableAdiFormat directly over a QTextStream to check readField, readContact, header() and
 * importStart. The chunk tests build inputs larger than the reader's read-ahead to show that a
 * chunk border never changes the result.
 */
#include <QBuffer>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>
#include <QTextStream>

#include "adif/adifhelpers.h"
#include "logformat/aditagscanner.h"

// The ADI reader against the grammar: headers, tags in any case, every kind of broken length,
// encodings, and input that ends anywhere.
class TestAdiReader : public QObject
{
    Q_OBJECT
private slots:
    void grammar_data();
    void grammar();
    void problems_data();
    void problems();
    void lineEndsReachTheReaderUntranslated();
    void byteOrderMarks_data();
    void byteOrderMarks();
    void stringStreamCountsCharacters();
    void readFieldAtEndLeavesArgumentsAlone();
    void importStartForgetsTheHeader();
    void valuesAcrossReadChunks();
    void misfitLengthsAcrossReadChunks_data();
    void misfitLengthsAcrossReadChunks();
    void problemLinesOfAKindAreCapped_data();
    void problemLinesOfAKindAreCapped();
};

// records and header use the rendered form. An empty string means no records, or no header.
void TestAdiReader::grammar_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("records");
    QTest::addColumn<QString>("header");

    QTest::newRow("no header: input starts with a tag")
        << QByteArray("<CALL:4>DL1A<BAND:3>20m<EOR>") << "band=20m;call=DL1A" << "";
    // Text before the first tag starts a header that runs up to <EOH>. Blanks, a CR LF and the
    // text itself are not part of any field.
    QTest::newRow("header introduced by text")
        << QByteArray("Exported by a test\r\n<ADIF_VER:5>3.1.7 <PROGRAMID:4>Test\r\n<EOH>\r\n<CALL:4>DL1A<EOR>\r\n")
        << "call=DL1A" << "adif_ver=3.1.7;programid=Test";
    QTest::newRow("header introduced by one blank")
        << QByteArray(" <PROGRAMID:4>Test<EOH><CALL:4>DL1A<EOR>") << "call=DL1A" << "programid=Test";
    // Header names are compared without regard to case: the later "a" replaces the earlier "A",
    // and the name is kept in lower case.
    QTest::newRow("later header field of a name wins")
        << QByteArray("h<A:1>1<a:1>2<EOH><CALL:4>DL1A<EOR>") << "call=DL1A" << "a=2";
    // Without <EOH>, leading text or a line break does not make the fields a header; they become
    // ordinary records.
    QTest::newRow("blank first and no EOH: the fields are a record")
        << QByteArray("\n<CALL:4>DL1A<EOR><CALL:4>DL2B<EOR>") << "call=DL1A | call=DL2B" << "";
    QTest::newRow("text first and no EOH: the fields are a record")
        << QByteArray("Log of a day\n<CALL:4>DL1A<EOR>") << "call=DL1A" << "";
    QTest::newRow("header of tags closed by EOH")
        << QByteArray("<ADIF_VER:5>3.1.4 <PROGRAMID:4>Test <EOH>\n<CALL:4>DL1A<EOR>") << "call=DL1A"
        << "adif_ver=3.1.4;programid=Test";
    // When a tag opens the input and no <EOH> comes before the first <EOR>, the header names
    // (ADIF_VER, PROGRAMID, USERDEF1) go to the header and the rest form the record.
    QTest::newRow("header fields before a first EOR without EOH go to the header")
        << QByteArray("<ADIF_VER:5>3.1.4<PROGRAMID:4>Test<USERDEF1:5>SWEEP<CALL:4>DL1A<EOR>")
        << "call=DL1A" << "adif_ver=3.1.4;programid=Test;userdef1=SWEEP";
    // After the first record, EOH is no longer an end tag; it is stored as a field with an empty
    // value, "eoh=".
    QTest::newRow("EOH after the first EOR is a field")
        << QByteArray("<CALL:4>DL1A<EOR><EOH><CALL:4>DL2B<EOR>") << "call=DL1A | call=DL2B;eoh=" << "";
    // <EOF> and the LoTW end tag stop reading: anything after them, including a whole record, is
    // ignored.
    QTest::newRow("EOF ends the data")
        << QByteArray("h<EOH><CALL:4>DL1A<EOR>\n<EOF>\n<CALL:4>DL2B<EOR>") << "call=DL1A" << "";
    QTest::newRow("LoTW end tag ends the data")
        << QByteArray("h<eoh>\n<CALL:4>DL1A\n<eor>\n\n<APP_LoTW_EOF>\n") << "call=DL1A" << "";
    QTest::newRow("end tag before any EOR")
        << QByteArray("<EOF><CALL:4>DL1A<EOR>") << "" << "";
    // A tag without a length in the header does not stay there; it reaches the first record as
    // "foo=" with an empty value.
    QTest::newRow("bare tag in the header reaches the first record")
        << QByteArray("h<FOO><EOH><CALL:4>DL1A<EOR><CALL:4>DL2B<EOR>") << "call=DL1A;foo= | call=DL2B" << "";
    // A zero-length header field is dropped instead of being stored as empty.
    QTest::newRow("zero-length header field is dropped")
        << QByteArray("h<PROGRAMID:0>x<EOH><CALL:4>DL1A<EOR>") << "call=DL1A" << "";
    QTest::newRow("end tags in any case")
        << QByteArray("h<eOh><CALL:4>DL1A<eor><CALL:4>DL2B<Eor><CALL:4>DL3C<EOR>")
        << "call=DL1A | call=DL2B | call=DL3C" << "";
    QTest::newRow("lower-case field names and values kept")
        << QByteArray("<call:4>dl1a<Band:3>20M<eor>") << "band=20M;call=dl1a" << "";
    // The type letter after a second colon is ignored, so S or N changes nothing in the value.
    QTest::newRow("type indicator ignored")
        << QByteArray("<CALL:4:S>DL1A<FREQ:6:N>14.074<EOR>") << "call=DL1A;freq=14.074" << "";
    // Zero, empty, negative, non-numeric and overflowing lengths all give an empty value, and the
    // data up to the next tag is skipped: "DL1A" never reaches a record.
    QTest::newRow("zero length gives an empty value")
        << QByteArray("<CALL:0><BAND:3>20m<EOR>") << "band=20m;call=" << "";
    QTest::newRow("zero length skips its data")
        << QByteArray("<CALL:0>DL1A<BAND:3>20m<EOR>") << "band=20m;call=" << "";
    QTest::newRow("empty length")
        << QByteArray("<CALL:>DL1A<BAND:3>20m<EOR>") << "band=20m;call=" << "";
    QTest::newRow("negative length")
        << QByteArray("<CALL:-4>DL1A<BAND:3>20m<EOR>") << "band=20m;call=" << "";
    QTest::newRow("length not a number")
        << QByteArray("<CALL:4x>DL1A<BAND:3>20m<EOR>") << "band=20m;call=" << "";
    QTest::newRow("length beyond any integer")
        << QByteArray("<CALL:99999999999999999999999>DL1A<EOR>") << "call=" << "";
    // A length of 5 over "DL1A" takes the "<" of <EOR>. The rest, "EOR>", is then text, so the
    // record only ends at the next <EOR> and band joins the first record.
    QTest::newRow("length one too long takes the next tag's <")
        << QByteArray("<CALL:5>DL1A<EOR><BAND:3>20m<EOR>") << "band=20m;call=DL1A<" << "";
    // A length past the end drops the cut-short field. With no <EOR> after it, the last record is
    // not returned either.
    QTest::newRow("length past the end of the input")
        << QByteArray("<CALL:4>DL1A<EOR><NAME:50>Jo<EOR>") << "call=DL1A" << "";
    QTest::newRow("huge length reads the rest")
        << QByteArray("<CALL:4>DL1A<EOR><NAME:9223372036854775807>Jo") << "call=DL1A" << "";
    // Inside a fitting length, <, > and CR LF are value characters; the \r\n in the expected text
    // is the rendered escape.
    QTest::newRow("value holding <, > and a line break")
        << QByteArray("<NOTES:8>a<b>\r\nc!<EOR>") << "notes=a<b>\\r\\nc!" << "";
    QTest::newRow("CR LF counted as two characters")
        << QByteArray("<NOTES:4>a\r\nb<CALL:4>DL1A<EOR>") << "call=DL1A;notes=a\\r\\nb" << "";
    QTest::newRow("Latin-1 byte counted as one character")
        << QByteArray("<NAME:4>Jos\xE9<CALL:4>DL1A<EOR>") << QString::fromUtf8("call=DL1A;name=Jos\u00e9") << "";
    // Here the length counts bytes: J, i and two two-byte sequences make 6 bytes, and the value is
    // decoded from UTF-8 into 4 characters.
    QTest::newRow("UTF-8 bytes counted, value decoded as UTF-8")
        << QByteArray("<NAME:6>Ji\xC5\x99\xC3\xAD<CALL:4>DL1A<EOR>")
        << QString::fromUtf8("call=DL1A;name=Ji\u0159\u00ed") << "";
    // \xE9 alone is no valid UTF-8, so the whole value falls back to Latin-1 and keeps all three
    // bytes as three characters.
    QTest::newRow("bytes that are no UTF-8 stay Latin-1")
        << QByteArray("<NAME:3>\xC3\xA9\xE9<EOR>") << QString::fromUtf8("name=\u00c3\u00a9\u00e9") << "";
    // The explicit size 17 keeps the NUL byte, which the C-string constructor would stop at: 8
    // bytes for "<CALL:4>", 4 for the value and 5 for "<EOR>". The expected QString likewise has 5
    // + 4 = 9 characters.
    QTest::newRow("NUL and control bytes inside a value")
        << QByteArray("<CALL:4>D\0\x01" "A<EOR>", 17) << QString::fromLatin1("call=D\0\x01" "A", 9) << "";
    QTest::newRow("same field twice keeps the last")
        << QByteArray("<CALL:4>DL1A<CALL:4>DL2B<EOR>") << "call=DL2B" << "";
    QTest::newRow("last record without EOR is not returned")
        << QByteArray("<CALL:4>DL1A<EOR><CALL:4>DL2B") << "call=DL1A" << "";
    QTest::newRow("input cut inside a tag")
        << QByteArray("<CALL:4>DL1A<EOR><CAL") << "call=DL1A" << "";
    QTest::newRow("input cut inside a length")
        << QByteArray("<CALL:4>DL1A<EOR><CALL:") << "call=DL1A" << "";
    QTest::newRow("line break after the last EOR")
        << QByteArray("<CALL:4>DL1A<EOR>\r\n") << "call=DL1A" << "";
    QTest::newRow("text between fields is ignored")
        << QByteArray("<CALL:4>DL1A  note \r\n<BAND:3>20m<EOR>") << "band=20m;call=DL1A" << "";
    // The same six bytes under a length of 4: the value fits only when the length is counted in
    // characters, so all four characters are read up to the next tag.
    QTest::newRow("length in characters of UTF-8, ending between characters")
        << QByteArray("<NAME:4>Ji\xC5\x99\xC3\xAD<CALL:4>DL1A<EOR>") << QString::fromUtf8("call=DL1A;name=Jiří")
        << "";
    // A length of 5 ends inside the two-byte final character. Read as five characters, the value
    // is whole, and the blank after it is skipped text.
    QTest::newRow("length in characters of UTF-8, ending inside a character")
        << QByteArray("<QTH:5>Plze\xC5\x88 <CALL:4>DL1A<EOR>") << QString::fromUtf8("call=DL1A;qth=Plzeň") << "";
    // "a\nb\nc" is 5 bytes. The writer counted each LF as CR LF, 5 + 2 = 7, so the value is still
    // read whole.
    QTest::newRow("length counted with CR LF where LF stands")
        << QByteArray("<NOTES:7>a\nb\nc<CALL:4>DL1A<EOR>") << "call=DL1A;notes=a\\nb\\nc" << "";
    // A length of 9 runs past "abc \n" into the next tag. The value is cut at the tag, and its
    // trailing blank and line break are dropped, leaving "abc".
    QTest::newRow("length running into a tag, read up to it")
        << QByteArray("<NOTES:9>abc \n<CALL:4>DL1A<EOR>") << "call=DL1A;notes=abc" << "";
    // "see <CALL:4>" is exactly 4 + 8 = 12 characters, so a tag that lies fully within a fitting
    // length is part of the value.
    QTest::newRow("tag inside a value whose length fits is kept")
        << QByteArray("<NOTES:12>see <CALL:4><BAND:3>20m<EOR>") << "band=20m;notes=see <CALL:4>" << "";
    // Three bytes end inside the third character, and no shorter reading fits, so that character
    // is taken whole: "Jiř".
    QTest::newRow("cut character with nothing that fits is read whole")
        << QByteArray("<NAME:3>Ji\xC5\x99 x<CALL:4>DL1A<EOR>") << QString::fromUtf8("call=DL1A;name=Jiř") << "";
    // Four bytes fit the Latin-1 value exactly, so it is kept as it is, and " xyz" is skipped as
    // text.
    QTest::newRow("Latin-1 value before text is kept")
        << QByteArray("<NAME:4>Jos\xE9 xyz<CALL:4>DL1A<EOR>") << QString::fromUtf8("call=DL1A;name=Jos\u00e9")
        << "";
    // Blanks inside a tag name are kept; only the case is lowered.
    QTest::newRow("name with blanks is not trimmed")
        << QByteArray("< CALL :4>DL1A<EOR>") << " call =DL1A" << "";
    // A tag without a name is dropped together with its data.
    QTest::newRow("tag without name is dropped")
        << QByteArray("<:4>DL1A<CALL:4>DL2B<EOR>") << "call=DL2B" << "";
    QTest::newRow("empty record")
        << QByteArray("<EOR>") << "" << "";
    QTest::newRow("empty input") << QByteArray() << "" << "";
    QTest::newRow("only a header") << QByteArray("h<PROGRAMID:4>Test<EOH>\n") << "" << "programid=Test";
}

void TestAdiReader::grammar()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, records);
    QFETCH(QString, header);

    const AdiReadResult result = readAdi(input);
    QCOMPARE(result.records, records);
    QCOMPARE(result.header, header);
}

// Bad input may be read as the grammar says, but never silently: each case leaves a line
// for the import log.
void TestAdiReader::problems_data()
{
    QTest::addColumn<QByteArray>("input");
    // The counts must match, and each fragment must appear in the problem line at the same index.
    QTest::addColumn<QStringList>("expected");   // one fragment per problem line

    // A blank after a zero length and a CR LF counted into a length cause no problem line.
    QTest::newRow("clean input")
        << QByteArray("h<EOH>\n<CALL:4>DL1A <BAND:0> <NOTES:4>a\r\nb<EOR>\r\n") << QStringList();
    QTest::newRow("length not a number")
        << QByteArray("<CALL:x4>DL1A<EOR>") << QStringList{"\"CALL\" has the length \"x4\""};
    QTest::newRow("negative length")
        << QByteArray("<CALL:-4><EOR>") << QStringList{"\"CALL\" has the length \"-4\""};
    QTest::newRow("missing length")
        << QByteArray("<CALL:>DL1A<EOR>") << QStringList{"\"CALL\" has no length"};
    QTest::newRow("data after a zero length")
        << QByteArray("<CALL:0>DL1A<EOR>") << QStringList{"skipped: \"DL1A\""};
    // The extra character takes "<", so the leftover "EOR>" is reported as skipped text.
    QTest::newRow("length one too long")
        << QByteArray("<CALL:5>DL1A<EOR>\n<BAND:3>20m<EOR>") << QStringList{"skipped: \"EOR>\""};
    QTest::newRow("value cut short and record without EOR")
        << QByteArray("<CALL:4>DL1A<EOR><NAME:50>Jo")
        << QStringList{"\"NAME\" has the length 50, but the input ends after 2 characters",
                       "1 field(s) without <EOR>"};
    // 38 characters follow the NAME tag: "Jo" 2, "<CALL:4>DL2B<EOR>\n" 18, and
    // "<CALL:4>DL3C<eor>\n" 18. The line counts the two record ends lost with them.
    QTest::newRow("absurd length: the rest of the input and its records are named")
        << QByteArray("<CALL:4>DL1A<EOR><NAME:999999>Jo<CALL:4>DL2B<EOR>\n<CALL:4>DL3C<eor>\n")
        << QStringList{"\"NAME\" has the length 999999, but the input ends after 38 characters: the rest of the "
                       "input (38 bytes, holding 2 record end(s)) was skipped",
                       "1 field(s) without <EOR>"};
    QTest::newRow("blank first, no EOH")
        << QByteArray("\n<CALL:4>DL1A<EOR><CALL:4>DL2B<EOR>") << QStringList();
    // Faults inside a header, such as a bad length or stray text, are not reported as record
    // problems.
    QTest::newRow("problems of a header are none of the records'")
        << QByteArray("h<PROGRAMID:x>Test stray <EOH><CALL:4>DL1A<EOR>") << QStringList();
    QTest::newRow("problems before a first EOR without EOH are the record's")
        << QByteArray("<CALL:x4>DL1A<EOR>") << QStringList{"\"CALL\" has the length \"x4\""};
    // The four stretches are the two comments after values and the two lines of text after record
    // ends. Everything after the end tag is not read.
    QTest::newRow("comments after values and text between records")
        << QByteArray("Report\n<PROGRAMID:4>LoTW\n<eoh>\n<CALL:4>DL1A // the call\n<BAND:3>20m //\n<eor>\n"
                      "2 records\n<CALL:4>DL2B<eor>\nend of report\n<APP_LoTW_EOF>\nnot read")
        << QStringList{"4 stretch(es) of text between fields"};
    // A single slash does not start a comment; the text is reported as skipped.
    QTest::newRow("a slash alone is text")
        << QByteArray("<CALL:4>DL1A / x<BAND:3>20m<EOR>") << QStringList{"skipped: \"/ x\""};
    QTest::newRow("fields before an end tag without EOR")
        << QByteArray("<CALL:4>DL1A<EOR><CALL:4>DL2B<EOF>") << QStringList{"1 field(s) without <EOR>"};
    // Each record with misfit lengths gives one line, naming its first misfit field: the first
    // record has two, NAME and QTH, but only NAME is named.
    QTest::newRow("length in characters: one line for the record")
        << QByteArray("<NAME:4>Ji\xC5\x99\xC3\xAD<QTH:5>Plze\xC5\x88<CALL:4>DL1A<EOR>"
                      "<NAME:4>Ji\xC5\x99\xC3\xAD<EOR>")
        << QStringList{"\"NAME\" has a length that does not fit", "\"NAME\" has a length that does not fit"};
    // After a UTF-8 mark, a Latin-1 value is reported once per record, naming the first such
    // field.
    QTest::newRow("UTF-8 mark and a value that is no UTF-8")
        << QByteArray("\xEF\xBB\xBF<NAME:4>Jos\xE9<QTH:4>K\xF6ln<EOR><NAME:4>Jos\xE9<EOR>")
        << QStringList{"\"NAME\" is not UTF-8", "\"NAME\" is not UTF-8"};
}

void TestAdiReader::problems()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, expected);

    const AdiReadResult result = readAdi(input);
    QCOMPARE(result.problems.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(result.problems.at(i).contains(expected.at(i)), qPrintable(result.problems.at(i)));
}

// A device opened in text mode would turn CR LF into LF and break every length after it;
// the format switches the translation off.
void TestAdiReader::lineEndsReachTheReaderUntranslated()
{
    // The second argument is the open mode; readAdi is given text mode here to show that the line
    // breaks still arrive unchanged.
    const AdiReadResult result = readAdi("<NOTES:4>a\r\nb<CALL:4>DL1A<EOR>", QIODevice::ReadOnly | QIODevice::Text);
    QCOMPARE(result.records, QStringLiteral("call=DL1A;notes=a\\r\\nb"));
    QVERIFY(result.problems.isEmpty());
}

void TestAdiReader::byteOrderMarks_data()
{
    QTest::addColumn<QByteArray>("input");

    const QString text = QString::fromUtf8("<NAME:4>Jos\u00e9<CALL:4>DL1A<EOR>");
    // The same text in three encodings. Each must yield the same record, so the mark is stripped
    // and never read as header text.
    QTest::newRow("UTF-8") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    // The UTF-8 mark is followed by a Latin-1 value, which falls back to Latin-1, as in the
    // grammar rows.
    QTest::newRow("UTF-8, a value in Latin-1") << QByteArray("\xEF\xBB\xBF") + text.toLatin1();
    QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE") + utf16;
}

// With a byte-order mark the text is decoded as the mark says, lengths count characters
// and the mark is no header.
void TestAdiReader::byteOrderMarks()
{
    QFETCH(QByteArray, input);
    const AdiReadResult result = readAdi(input);
    QCOMPARE(result.records, QString::fromUtf8("call=DL1A;name=Jos\u00e9"));
    QCOMPARE(result.header, QString());
}

// Received ADIF text (a stream over a string) counts characters, and nothing is re-decoded.
void TestAdiReader::stringStreamCountsCharacters()
{
    // The length 5 counts the five QString characters. The first two characters would form a
    // single character if their bytes were decoded again as UTF-8, and the expected value keeps
    // them as two.
    QString text = QString::fromUtf8("<NAME:5>\u00c5\u0099Jos<CALL:4>DL1A<EOR>");
    QTextStream stream(&text);
    InspectableAdiFormat format(stream, true);
    QMap<QString, QVariant> contact;
    QVERIFY(format.readContact(contact));
    QCOMPARE(renderContact(contact), QString::fromUtf8("call=DL1A;name=\u00c5\u0099Jos"));
}

void TestAdiReader::readFieldAtEndLeavesArgumentsAlone()
{
    QByteArray data("<CALL:4>DL1A<EOR>");
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QTextStream stream(&buffer);
    AdiFormat format(stream, true);

    // readField fills name and value for each tag, and <EOR> comes back as the name "EOR" with an
    // empty value.
    QString name, value;
    format.readField(name, value);
    QCOMPARE(name, QStringLiteral("CALL"));
    QCOMPARE(value, QStringLiteral("DL1A"));
    name.clear();
    value.clear();
    format.readField(name, value);
    QCOMPARE(name, QStringLiteral("EOR"));
    QVERIFY(value.isEmpty());

    // At the end of the input, readField writes neither argument, so a caller cannot tell the end
    // from an unchanged argument after clearing it. The "kept" values show that nothing was
    // written.
    name = QStringLiteral("kept");
    value = QStringLiteral("kept too");
    format.readField(name, value);
    QCOMPARE(name, QStringLiteral("kept"));
    QCOMPARE(value, QStringLiteral("kept too"));
}

void TestAdiReader::importStartForgetsTheHeader()
{
    QByteArray data("h<PROGRAMID:4>Test<EOH><CALL:4>DL1A<EOR>");
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QTextStream stream(&buffer);
    InspectableAdiFormat format(stream, true);
    QMap<QString, QVariant> contact;
    QVERIFY(format.readContact(contact));
    // readContact fills header() while reading past the header. importStart empties it, so reusing
    // the object for a new import does not start with an old header.
    QCOMPARE(format.header().value(QStringLiteral("programid")).toString(), QStringLiteral("Test"));
    format.importStart();
    QVERIFY(format.header().isEmpty());
}

// The reader takes the stream in chunks: values, tags and line breaks that straddle the
// chunk borders must come out whole, in a file much larger than a chunk.
void TestAdiReader::valuesAcrossReadChunks()
{
    // The fixed seed makes every run build the same lengths.
    QRandomGenerator random(4711);
    QByteArray data("Generated header\r\n<PROGRAMID:4>Test\r\n<EOH>\r\n");
    QStringList expected;
    for (int i = 0; i < 3000; ++i) {
        const QByteArray call = "DL" + QByteArray::number(i);
        // Every hundredth record gets notes of up to 40000 characters, far more than one chunk.
        // The others stay under 60, so there are many small records and borders.
        QByteArray notes(random.bounded(0, i % 100 == 0 ? 40000 : 60), 'x');
        for (qsizetype k = 0; k < notes.size(); k += 7)
            notes[k] = (k % 2) ? '\r' : '\n';
        data += "<call:" + QByteArray::number(call.size()) + ">" + call;
        data += "\r\n<NOTES:" + QByteArray::number(notes.size()) + ":M>" + notes + "\r\n<eor>\r\n";
        QString shown = QString::fromLatin1(notes);
        // The expected text escapes CR and LF the way the rendered records show them.
        shown.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        expected << QStringLiteral("call=%1;notes=%2").arg(QString::fromLatin1(call), shown);
    }

    const AdiReadResult result = readAdi(data);
    QCOMPARE(result.count, 3000);
    QCOMPARE(result.records, expected.join(QLatin1String(" | ")));
    QCOMPARE(result.header, QStringLiteral("programid=Test"));
    QVERIFY2(result.problems.isEmpty(), qPrintable(result.problems.join(QLatin1Char('\n'))));
}

void TestAdiReader::misfitLengthsAcrossReadChunks_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("problems");

    // Each row is a second record whose misfit length, or comment, must read the same and produce
    // the stated number of problem lines.
    QTest::newRow("length in characters")
        << QByteArray("<NAME:4>Ji\xC5\x99\xC3\xAD<CALL:4>DL2B<EOR>") << QString::fromUtf8("call=DL2B;name=Jiří") << 1;
    QTest::newRow("length in characters, cut inside a character")
        << QByteArray("<QTH:5>Plze\xC5\x88\n<CALL:4>DL2B<EOR>") << QString::fromUtf8("call=DL2B;qth=Plzeň") << 1;
    QTest::newRow("length counted with CR LF")
        << QByteArray("<NOTES:10>ab\ncd\nef\n<CALL:4>DL2B<EOR>") << "call=DL2B;notes=ab\\ncd\\nef" << 1;
    QTest::newRow("comment after a value: counted, no problem")
        << QByteArray("<CALL:4>DL2B // comment\n<EOR>") << "call=DL2B" << 1;
}

// Where the read ahead ends decides nothing: a misfit length, or a comment, at every position
// around the end of the first chunk reads the same.
void TestAdiReader::misfitLengthsAcrossReadChunks()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, expected);
    QFETCH(int, problems);

    constexpr int chunk = 16 * 1024;
    for (int shift = -24; shift <= 24; ++shift) {
        // A first record whose comment moves the second across the chunk's end.
        const int fill = chunk + shift - 30;
        QByteArray data = "<COMMENT:" + QByteArray::number(fill) + ">" + QByteArray(fill, 'x') + "<EOR>\n";
        data += record;
        const AdiReadResult result = readAdi(data);
        QCOMPARE(result.count, 2);
        // section with index 1 takes the text from the second record on, which is the record under
        // test.
        QCOMPARE(result.records.section(QLatin1String(" | "), 1), expected);
        QVERIFY2(result.problems.size() == problems, qPrintable(QString::number(shift) + QLatin1Char(' ')
                                                                  + result.problems.join(QLatin1Char('\n'))));
    }
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestAdiReader)
#include "tst_adireader.moc"

// A file of millions of broken tags gives a few hundred lines of each kind, and the count of
// the rest: before the first end tag (where the fields may still be a header), in one record,
// and one a record.
void TestAdiReader::problemLinesOfAKindAreCapped_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("problems");
    QTest::addColumn<int>("otherLines");  // lines of other kinds

    // The rows reach the cap from below, meet it, pass it by one and two, and go far beyond it, in
    // each of the three contexts.
    const int cap = LogFormat::ImportLinesPerKind;
    for (const int count : {1, cap - 1, cap, cap + 1, cap + 2, 5000}) {
        // The input ends inside the record: one line more says so.
        QTest::addRow("%d broken tags, no end tag", count) << QByteArray("<A:>").repeated(count) << count << 1;
        QTest::addRow("%d broken tags in one record", count)
            << QByteArray("<CALL:4>DL1A<EOR>") + QByteArray("<A:>").repeated(count) + "<EOR>" << count << 0;
        QTest::addRow("%d records with a broken tag each", count)
            << QByteArray("<CALL:x>DL1A<EOR>").repeated(count) << count << 0;
    }
}

void TestAdiReader::problemLinesOfAKindAreCapped()
{
    QFETCH(QByteArray, input);
    QFETCH(int, problems);
    QFETCH(int, otherLines);

    const AdiReadResult result = readAdi(input);
    const int cap = LogFormat::ImportLinesPerKind;
    // At most the cap's worth of lines of one kind is kept, plus the lines of other kinds. With
    // cap + 2 broken tags, cap lines are kept.
    QCOMPARE(result.problems.size(), std::min(problems, cap) + otherLines);
    // omittedProblems counts the lines that were not kept: 2 for cap + 2, and 0 whenever the count
    // is at or below the cap.
    QCOMPARE(result.omittedProblems, qint64(std::max(0, problems - cap)));
}
