/*
 * Checks how CsvReader reads the CSV dialects it is given. Each row of dialect_data supplies raw
 * bytes, the format settings (header row, trim characters, delimiter), the column names expected
 * from the header, the data rows expected and whether reading should end in error. dialect()
 * fetches every field by those expected column names, so a field landing under the wrong column
 * shows up as a mismatch. The remaining tests pin down empty versus absent fields and the limit on
 * a row's size.
 */
#include <QTest>

#include "core/csvreader.h"

using Rows = QList<QStringList>;

class TestCsvReader : public QObject
{
    Q_OBJECT
private slots:
    void dialect_data();
    void dialect();
    void emptyFieldIsTextNotNull();
    void unknownColumnIsNull();
    void overlongRowIsAnError();
};

void TestCsvReader::dialect_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("headerRow");
    QTest::addColumn<QByteArray>("trim");
    QTest::addColumn<char>("delimiter");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<bool>("error");

    const QStringList ab{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("plain rows") << QByteArray("a,b\n1,2\n3,4\n") << 0 << QByteArray() << ','
                                << ab << Rows{{"1", "2"}, {"3", "4"}} << false;
    // Mixes line ends: CR LF, a lone CR and a last row with no line end at all must each close a
    // row.
    QTest::newRow("CR LF, lone CR, no final line end")
        << QByteArray("a,b\r\n1,2\r3,4\r\n5,6") << 0 << QByteArray() << ',' << ab
        << Rows{{"1", "2"}, {"3", "4"}, {"5", "6"}} << false;
    // Inside quotes the comma and line break are data and a doubled quote stands for one quote, so
    // the second field spans two lines.
    QTest::newRow("quoted delimiter, doubled quote, line break")
        << QByteArray("a,b\n\"x,y\",\"say \"\"hi\"\"\nthere\"\n7,8\n") << 0 << QByteArray() << ','
        << ab << Rows{{"x,y", "say \"hi\"\nthere"}, {"7", "8"}} << false;
    // A quote only opens a quoted field at the field's start; "5" tall" stays literal text.
    QTest::newRow("quote inside an unquoted field is text")
        << QByteArray("a,b\n5\" tall,2\n") << 0 << QByteArray() << ',' << ab
        << Rows{{"5\" tall", "2"}} << false;
    // headerRow 1 skips the title line at index 0 and takes the header from the next line.
    QTest::newRow("title line before the header row")
        << QByteArray("SOTA Summits List (Date=01/04/2026)\na,b\n1,2\n") << 1 << QByteArray()
        << ',' << ab << Rows{{"1", "2"}} << false;
    // Rows of three fields and of one field are dropped without an error. The lone comma still
    // makes a row of two empty fields.
    QTest::newRow("rows of another length skipped")
        << QByteArray("a,b\n1,2,3\n4\n5,6\n,\n") << 0 << QByteArray() << ',' << ab
        << Rows{{"5", "6"}, {"", ""}} << false;
    QTest::newRow("blank lines skipped") << QByteArray("a\n\n1\n\r\n2\n") << 0 << QByteArray()
                                         << ',' << QStringList{"a"} << Rows{{"1"}, {"2"}} << false;
    // Without trim every space survives, and the quote after a space is plain text, so the second
    // field keeps its quotes.
    QTest::newRow("spaces kept without trim")
        << QByteArray(" a , b\n 1 , \" 2 \"\n") << 0 << QByteArray() << ','
        << QStringList{" a ", " b"} << Rows{{" 1 ", " \" 2 \""}} << false;
    // With a space as the trim set, the spaces around the quotes and those inside them are both
    // cut away.
    QTest::newRow("spaces trimmed, quoted too")
        << QByteArray(" a , b\n 1 , \" 2 \" \n") << 0 << QByteArray(" ") << ',' << ab
        << Rows{{"1", "2"}} << false;
    // With ';' as delimiter the comma in "1,5" is ordinary text.
    QTest::newRow("other delimiter is the only one")
        << QByteArray("a;b\n1,5;2\n") << 0 << QByteArray() << ';' << ab << Rows{{"1,5", "2"}} << false;
    QTest::newRow("UTF-8 with byte-order mark")
        << QByteArray("\xEF\xBB\xBF" "a,b\nK\xC3\xB6nig,\xD0\x96\n") << 0 << QByteArray() << ','
        << ab << Rows{{QStringLiteral("K\u00f6nig"), QStringLiteral("\u0416")}} << false;
    // Empty input gives no columns, no rows and no error.
    QTest::newRow("empty data") << QByteArray() << 0 << QByteArray() << ',' << QStringList()
                                << Rows{} << false;
    QTest::newRow("header only") << QByteArray("a,b\n") << 0 << QByteArray() << ',' << ab
                                 << Rows{} << false;
    // The quote opened in "3," is never closed, so it swallows the rest. Only "1,2" comes out and
    // reading ends with the error flag set.
    QTest::newRow("quote never closed")
        << QByteArray("a,b\n1,2\n3,\"4\n5,6\n") << 0 << QByteArray() << ',' << ab
        << Rows{{"1", "2"}} << true;
}

void TestCsvReader::dialect()
{
    QFETCH(QByteArray, data);
    QFETCH(int, headerRow);
    QFETCH(QByteArray, trim);
    QFETCH(char, delimiter);
    QFETCH(QStringList, columns);
    QFETCH(Rows, rows);
    QFETCH(bool, error);

    CsvFormat format;
    format.setDelimiter(delimiter).setQuote('"').setHeaderRow(headerRow).setTrim(trim);
    CsvReader reader(data, format);
    QCOMPARE(reader.columnNames(), columns);

    Rows read;
    CsvRow row;
    // readRow() returns false both at the end and on error; hasError() tells the two apart after
    // the loop.
    while (reader.readRow(row)) {
        QStringList fields;
        for (const QString &column : columns)
            fields << row.field(column);
        read << fields;
    }
    QCOMPARE(read, rows);
    QCOMPARE(reader.hasError(), error);
}

void TestCsvReader::emptyFieldIsTextNotNull()
{
    // Both an unquoted empty field and a quoted "" must come back as empty but non-null strings. A
    // null string is what field() gives for a column the header lacks.
    CsvReader reader(QByteArray("a,b,c\n,\"\",x\n"), CsvFormat());
    CsvRow row;
    QVERIFY(reader.readRow(row));
    QVERIFY(row.field(QStringLiteral("a")).isEmpty());
    QVERIFY(!row.field(QStringLiteral("a")).isNull());
    QVERIFY(!row.field(QStringLiteral("b")).isNull());
}

void TestCsvReader::unknownColumnIsNull()
{
    CsvReader reader(QByteArray("a\n1\n"), CsvFormat());
    CsvRow row;
    QVERIFY(reader.readRow(row));
    QVERIFY(row.field(QStringLiteral("A")).isNull());   // names match with their letter case
}

void TestCsvReader::overlongRowIsAnError()
{
    // The field after "3," is a quote, maxRowBytes of 'x' and a closing quote, so that row is
    // longer than the limit.
    QByteArray data("a,b\n1,2\n3,\"");
    data.append(QByteArray(CsvReader::maxRowBytes, 'x'));
    data.append("\"\n5,6\n");
    CsvReader reader(data, CsvFormat());
    CsvRow row;
    // "1,2" still reads. The oversized row then stops reading with an error.
    QVERIFY(reader.readRow(row));
    QVERIFY(!reader.readRow(row));
    QVERIFY(reader.hasError());
    // After the error the reader stays stopped, so "5,6" is never returned.
    QVERIFY(!reader.readRow(row));
}

QTEST_GUILESS_MAIN(TestCsvReader)
#include "tst_csvreader.moc"
