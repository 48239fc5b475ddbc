/*
 * Tests the SQL highlighter by attaching it to a plain text editor's document, setting text, and
 * reading back the per-character formats it left on each block's layout. Expected results are
 * pattern strings with one letter per character; matchesKinds walks blocks and characters in step,
 * maps each format's foreground colour back to a kind through the theme's colour table, and
 * requires bold for keywords and normal weight for everything else. Each test sets a light or dark
 * application palette before building the editor and highlighter, and cleanup restores the palette
 * captured when the test object was made. The multi-line test also checks block user states while
 * a block comment is opened, broken and closed again.
 */
#include <QApplication>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "ui/component/sqlhighlighter.h"

namespace {

// Plain stands for any character with no foreground, or with a colour that is not in the table
// below.
enum class Kind { Plain, Keyword, Function, String, Number, Comment, Identifier };

// Returns the foreground each kind must have in the chosen theme; Plain gets an invalid QColor,
// which kindOf never compares against because it leaves Plain out of its search.
QColor expectedColor(Kind kind, bool dark)
{
    switch (kind) {
    case Kind::Keyword: return dark ? QColor(86, 156, 214) : QColor(0, 0, 187);
    case Kind::Function: return dark ? QColor(220, 220, 170) : QColor(121, 94, 38);
    case Kind::String: return dark ? QColor(206, 145, 120) : QColor(163, 21, 21);
    case Kind::Number: return dark ? QColor(181, 206, 168) : QColor(9, 134, 88);
    case Kind::Comment: return dark ? QColor(106, 153, 85) : QColor(10, 121, 10);
    case Kind::Identifier: return dark ? QColor(156, 220, 254) : QColor(0, 16, 128);
    case Kind::Plain: break;
    }
    return QColor();
}

// The format the highlighter gave one character of a line.
QTextCharFormat formatAt(const QTextBlock &block, int position)
{
    // A character lying in none of these ranges falls through to a default format, which has no
    // foreground and reports normal weight, so it passes as plain.
    const QList<QTextLayout::FormatRange> ranges = block.layout()->formats();
    for (const QTextLayout::FormatRange &range : ranges) {
        // Ranges are half-open: start 5 with length 3 covers positions 5, 6 and 7. If ranges
        // overlap, the first in the list wins.
        if (position >= range.start && position < range.start + range.length)
            return range.format;
    }
    return QTextCharFormat();
}

Kind kindOf(const QTextCharFormat &format, bool dark)
{
    // Without a foreground property the character counts as plain, whatever else the format sets.
    if (!format.hasProperty(QTextFormat::ForegroundBrush))
        return Kind::Plain;
    const QColor color = format.foreground().color();
    // Plain is left out of the search, so a colour matching no entry comes back as Plain and shows
    // up as "plain" in the mismatch message.
    for (Kind kind : {Kind::Keyword, Kind::Function, Kind::String, Kind::Number, Kind::Comment,
                      Kind::Identifier}) {
        if (color == expectedColor(kind, dark))
            return kind;
    }
    return Kind::Plain;
}

// Readable kind names for the mismatch message.
const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Plain: return "plain";
    case Kind::Keyword: return "keyword";
    case Kind::Function: return "function";
    case Kind::String: return "string";
    case Kind::Number: return "number";
    case Kind::Comment: return "comment";
    case Kind::Identifier: return "identifier";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

// Spans of a line: text with the kind each character must have, one letter per character:
// k keyword, f function, s string, n number, c comment, i identifier, '.' plain.
Kind kindFromLetter(QChar letter)
{
    // toLatin1 gives 0 for characters outside Latin-1, so those, '.', and any unlisted letter all
    // mean Plain.
    switch (letter.toLatin1()) {
    case 'k': return Kind::Keyword;
    case 'f': return Kind::Function;
    case 's': return Kind::String;
    case 'n': return Kind::Number;
    case 'c': return Kind::Comment;
    case 'i': return Kind::Identifier;
    default: return Kind::Plain;
    }
}

// Compares every character of every line with its expected kind (and keywords with bold, the
// others with the normal weight).
bool matchesKinds(const QTextDocument &document, const QStringList &expected, bool dark, QString *mismatch)
{
    // Blocks and pattern lines are walked together; blocks past the last pattern line are not
    // checked.
    QTextBlock block = document.begin();
    for (int line = 0; line < expected.size(); ++line, block = block.next()) {
        // The document has fewer lines than the pattern list.
        if (!block.isValid()) {
            *mismatch = QStringLiteral("missing line %1").arg(line);
            return false;
        }
        // Comparing lengths first keeps expected.at(line).at(i) in range in the loop below.
        if (block.text().size() != expected.at(line).size()) {
            *mismatch = QStringLiteral("line %1 is %2 characters long, the pattern %3")
                            .arg(line).arg(block.text().size()).arg(expected.at(line).size());
            return false;
        }
        for (int i = 0; i < block.text().size(); ++i) {
            const QTextCharFormat format = formatAt(block, i);
            const Kind want = kindFromLetter(expected.at(line).at(i));
            const Kind got = kindOf(format, dark);
            // Only keywords must be bold; every other kind, plain included, must have normal
            // weight.
            const int wantWeight = want == Kind::Keyword ? QFont::Bold : QFont::Normal;
            if (got != want || format.fontWeight() != wantWeight) {
                *mismatch = QStringLiteral("line %1 \"%2\" position %3 ('%4'): %5 weight %6, expected %7 weight %8")
                                .arg(line).arg(block.text()).arg(i).arg(block.text().at(i))
                                .arg(QLatin1String(kindName(got))).arg(format.fontWeight())
                                .arg(QLatin1String(kindName(want))).arg(wantWeight);
                return false;
            }
        }
    }
    return true;
}

// Only Window and WindowText are set; every other role keeps its default.
QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(37, 37, 38));
    palette.setColor(QPalette::WindowText, QColor(220, 220, 220));
    return palette;
}

QPalette lightPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(239, 239, 239));
    palette.setColor(QPalette::WindowText, Qt::black);
    return palette;
}

} // namespace

// QTest runs the private slots in declaration order; each _data slot supplies the rows for the
// slot of the same name without the suffix.
class TestSqlHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void lineColours_data();
    void lineColours();
    void blockCommentOverSeveralLines_data();
    void blockCommentOverSeveralLines();
    void identifierRulesReplaced();

private:
    // Captured when QTEST_MAIN constructs the test object, after the application exists.
    QPalette m_originalPalette = QApplication::palette();
};

// QTest calls cleanup after each test function and after each of its data rows, so a theme set by
// one row never leaks into the next.
void TestSqlHighlighter::cleanup()
{
    QApplication::setPalette(m_originalPalette);
}

void TestSqlHighlighter::lineColours_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kinds");

    // "date" is listed as a schema name and is also a function name, which the third row relies
    // on.
    const QStringList schema{QStringLiteral("contacts"), QStringLiteral("name"), QStringLiteral("date")};
    for (bool dark : {false, true}) {
        const char *theme = dark ? "dark: " : "light: ";
        // The first three rows are added once per theme, with the theme as a prefix on the row
        // tag.
        QTest::addRow("%ssample query", theme)
            << dark << schema
            << QStringLiteral("select count(*) from contacts where mode like 'cw'")
            << QStringLiteral("kkkkkk.fffff....kkkk.iiiiiiii.kkkkk......kkkk.ssss");
        // Without schema names, "contacts" stays plain.
        QTest::addRow("%ssample query without schema names", theme)
            << dark << QStringList()
            << QStringLiteral("select count(*) from contacts where mode like 'cw'")
            << QStringLiteral("kkkkkk.fffff....kkkk..........kkkkk......kkkk.ssss");
        // "date" is both a listed name and a function; the pattern expects function colour, while
        // "name" gets identifier colour.
        QTest::addRow("%scolumn named like a function", theme)
            << dark << schema
            << QStringLiteral("SELECT date, name FROM contacts")
            << QStringLiteral("kkkkkk.ffff..iiii.kkkk.iiiiiiii");
    }

    // Every row from here on uses the light theme and no schema names.
    const QStringList none;
    // "Select" matches in mixed case, while "selected" and "fromage" stay plain because they only
    // contain a keyword.
    QTest::newRow("keywords in any case, whole words only")
        << false << none << QStringLiteral("Select selected FROM fromage")
        << QStringLiteral("kkkkkk..........kkkk........");
    // delete, drop and table stay plain; of this line only "from" is a keyword.
    QTest::newRow("statements that change data are not keywords")
        << false << none << QStringLiteral("delete from contacts; drop table x")
        << QStringLiteral(".......kkkk.......................");
    // Digits attached to letters, as in x1, a2b and 1x, stay plain.
    QTest::newRow("number glued to a word") << false << none << QStringLiteral("x1 a2b 1x")
                                            << QStringLiteral(".........");
    QTest::newRow("decimal number") << false << none << QStringLiteral("1.5 12.25")
                                    << QStringLiteral("nnn.nnnnn");
    // Digits before a trailing point are a number, and the point itself stays plain.
    QTest::newRow("number with a point but no decimals") << false << none << QStringLiteral("1. 22.")
                                                         << QStringLiteral("n..nn.");
    // From "--" to the end of the line everything is comment, including the quoted text.
    QTest::newRow("line comment over a string") << false << none << QStringLiteral("-- note 'x'")
                                                << QStringLiteral("ccccccccccc");
    QTest::newRow("line comment after a query") << false << none << QStringLiteral("select 1 -- where")
                                                << QStringLiteral("kkkkkk.n.cccccccc");
    QTest::newRow("keyword inside a string") << false << none << QStringLiteral("where 'select from'")
                                             << QStringLiteral("kkkkk.sssssssssssss");
    QTest::newRow("two strings") << false << none << QStringLiteral("'a' or 'b'")
                                 << QStringLiteral("sss.kk.sss");
    QTest::newRow("block comment within a line") << false << none
        << QStringLiteral("select /* from */ 1 /*/ where")
        << QStringLiteral("kkkkkk.cccccccccc.n.ccc.kkkkk");
    // "mainxlog" and "logax" stay plain, so the '.' and the brackets in the names match only
    // themselves.
    QTest::newRow("names with pattern characters match literally")
        << false << QStringList{QStringLiteral("main.log"), QStringLiteral("log[a]x")}
        << QStringLiteral("main.log mainxlog log[a]x logax")
        << QStringLiteral("iiiiiiii..........iiiiiii......");
}

void TestSqlHighlighter::lineColours()
{
    QFETCH(bool, dark);
    QFETCH(QStringList, names);
    QFETCH(QString, text);
    QFETCH(QString, kinds);

    // The palette is set before the editor and highlighter are built.
    QApplication::setPalette(dark ? darkPalette() : lightPalette());
    // The console's editor: a document only reports edits while it has a layout.
    QPlainTextEdit editor;
    QTextDocument &document = *editor.document();
    SqlHighlighter highlighter(&document);
    // An empty list skips the call entirely, so that row runs with no identifier rules at all.
    if (!names.isEmpty())
        highlighter.addIdentifierRules(names);
    // The text is set after the rules are added, so the first highlighting pass already uses them.
    document.setPlainText(text);

    QString mismatch;
    // Each row is a single line, passed as a one-element list.
    QVERIFY2(matchesKinds(document, {kinds}, dark, &mismatch), qPrintable(mismatch));
}

void TestSqlHighlighter::blockCommentOverSeveralLines_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestSqlHighlighter::blockCommentOverSeveralLines()
{
    QFETCH(bool, dark);

    QApplication::setPalette(dark ? darkPalette() : lightPalette());
    // The console's editor: a document only reports edits while it has a layout.
    QPlainTextEdit editor;
    QTextDocument &document = *editor.document();
    SqlHighlighter highlighter(&document);
    document.setPlainText(QStringLiteral("select 1 /* from\n"
                                         "where 'x'\n"
                                         "count\n"
                                         "x */ from t\n"
                                         "where 2"));
    const QStringList closed{QStringLiteral("kkkkkk.n.ccccccc"), QStringLiteral("ccccccccc"),
                             QStringLiteral("ccccc"), QStringLiteral("cccc.kkkk.."), QStringLiteral("kkkkk.n")};
    QString mismatch;
    QVERIFY2(matchesKinds(document, closed, dark, &mismatch), qPrintable(mismatch));
    // A block ending inside an open comment has state 1; a block ending outside one has state 0.
    QCOMPARE(document.findBlockByNumber(0).userState(), 1);
    QCOMPARE(document.findBlockByNumber(3).userState(), 0);

    // Without its end the comment runs to the end of the document.
    QTextCursor cursor(document.findBlockByNumber(3));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 2);
    QCOMPARE(cursor.selectedText(), QStringLiteral("*/"));
    // Removing the closing marker changes block 3's end state, so the comment colour has to spread
    // to the following block as well.
    cursor.removeSelectedText();
    QVERIFY2(matchesKinds(document,
                          {QStringLiteral("kkkkkk.n.ccccccc"),
                           QStringLiteral("ccccccccc"),
                           QStringLiteral("ccccc"),
                           QStringLiteral("ccccccccc"),
                           QStringLiteral("ccccccc")},
                          dark, &mismatch),
             qPrintable(mismatch));
    // The last block now ends inside the unclosed comment.
    QCOMPARE(document.lastBlock().userState(), 1);

    // Closing it again gives the rest back.
    cursor.insertText(QStringLiteral("*/"));
    // Both the colours and the block states are back where they were before the marker was
    // removed.
    QVERIFY2(matchesKinds(document, closed, dark, &mismatch), qPrintable(mismatch));
}

void TestSqlHighlighter::identifierRulesReplaced()
{
    QApplication::setPalette(lightPalette());
    // The text is already in the document before the highlighter exists, so every colour checked
    // here comes from highlighting existing text.
    QPlainTextEdit editor(QStringLiteral("select call from contacts join modes"));
    QTextDocument &document = *editor.document();
    SqlHighlighter highlighter(&document);

    // With "contacts" and "call" as names, "modes" stays plain.
    highlighter.addIdentifierRules({QStringLiteral("contacts"), QStringLiteral("call")});
    QString mismatch;
    QVERIFY2(matchesKinds(document, {QStringLiteral("kkkkkk.iiii.kkkk.iiiiiiii.kkkk......")}, false, &mismatch),
             qPrintable(mismatch));

    // The second call replaces the first set and re-colours what is already there.
    highlighter.addIdentifierRules({QStringLiteral("MODES")});
    // "call" and "contacts" are plain again, and "MODES" colours the lower-case "modes", so names
    // match regardless of case.
    QVERIFY2(matchesKinds(document, {QStringLiteral("kkkkkk......kkkk..........kkkk.iiiii")}, false, &mismatch),
             qPrintable(mismatch));
}

// QTEST_MAIN creates the QApplication and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TestSqlHighlighter)
#include "tst_sqlhighlighter.moc"
