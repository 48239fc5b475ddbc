#include "ui/component/sqlhighlighter.h"

#include <QGuiApplication>
#include <QPalette>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.component.sqlhighlighter")

namespace {

// Block state of a line that ends inside an unterminated /* comment.
constexpr int insideBlockComment = 1;

struct ColorSet
{
    QColor keyword;
    QColor function;
    QColor string;
    QColor number;
    QColor comment;
    QColor identifier;
};

const ColorSet darkColors{QColor(86, 156, 214), QColor(220, 220, 170), QColor(206, 145, 120),
                          QColor(181, 206, 168), QColor(106, 153, 85), QColor(156, 220, 254)};
const ColorSet lightColors{QColor(0, 0, 187), QColor(121, 94, 38), QColor(163, 21, 21),
                           QColor(9, 134, 88), QColor(10, 121, 10), QColor(0, 16, 128)};

QTextCharFormat foreground(const QColor &color)
{
    QTextCharFormat format;
    format.setForeground(color);
    return format;
}

} // namespace

SqlHighlighter::SqlHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
    , m_blockCommentStart(QStringLiteral("/\\*"))
    , m_blockCommentEnd(QStringLiteral("\\*/"))
{
    TUVO_TRACE_ENTRY;

    m_dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
    const ColorSet &colors = m_dark ? darkColors : lightColors;

    QTextCharFormat keywordFormat = foreground(colors.keyword);
    keywordFormat.setFontWeight(QFont::Bold);
    for (const QString &keyword : keywords()) {
        m_fixedRules.append({QRegularExpression(QStringLiteral("\\b%1\\b").arg(keyword),
                                                QRegularExpression::CaseInsensitiveOption),
                             keywordFormat});
    }

    const QTextCharFormat functionFormat = foreground(colors.function);
    for (const QString &function : functionNames()) {
        m_fixedRules.append({QRegularExpression(QStringLiteral("\\b%1\\b").arg(function),
                                                QRegularExpression::CaseInsensitiveOption),
                             functionFormat});
    }

    m_fixedRules.append({QRegularExpression(QStringLiteral("'[^']*'")), foreground(colors.string)});
    m_fixedRules.append({QRegularExpression(QStringLiteral("\\b[0-9]+(\\.[0-9]+)?\\b")),
                         foreground(colors.number)});
    m_fixedRules.append({QRegularExpression(QStringLiteral("--[^\n]*")), foreground(colors.comment)});

    m_blockCommentFormat = foreground(colors.comment);
}

void SqlHighlighter::addIdentifierRules(const QStringList &names)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << names.size() << "names";

    m_identifierRules.clear();
    const QTextCharFormat identifierFormat = foreground((m_dark ? darkColors : lightColors).identifier);
    for (const QString &name : names) {
        m_identifierRules.append(
            {QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(name)),
                                QRegularExpression::CaseInsensitiveOption),
             identifierFormat});
    }
    rehighlight();
}

void SqlHighlighter::highlightBlock(const QString &text)
{
    // Later rules win where matches overlap: keywords over names, strings, numbers and
    // comments over everything before them.
    for (const QList<Rule> *rules : {&m_identifierRules, &m_fixedRules}) {
        for (const Rule &rule : *rules) {
            QRegularExpressionMatchIterator matches = rule.pattern.globalMatch(text);
            while (matches.hasNext()) {
                const QRegularExpressionMatch match = matches.next();
                setFormat(int(match.capturedStart()), int(match.capturedLength()), rule.format);
            }
        }
    }

    setCurrentBlockState(0);

    qsizetype start = 0;
    if (previousBlockState() != insideBlockComment) {
        start = m_blockCommentStart.match(text).capturedStart();
        if (start < 0)
            return;
    }

    while (start >= 0) {
        // The end is searched from the opening itself, so "/*/" is a whole comment.
        const QRegularExpressionMatch end = m_blockCommentEnd.match(text, start);
        qsizetype length = 0;
        if (!end.hasMatch()) {
            setCurrentBlockState(insideBlockComment);
            length = text.length() - start;
        } else {
            length = end.capturedStart() - start + end.capturedLength();
        }
        setFormat(int(start), int(length), m_blockCommentFormat);
        start = m_blockCommentStart.match(text, start + length).capturedStart();
    }
}

const QStringList &SqlHighlighter::keywords()
{
    // Only words of queries: statements that change data or schema are not coloured.
    static const QStringList list{
        QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"),
        QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("NOT"), QStringLiteral("IN"),
        QStringLiteral("LIKE"), QStringLiteral("BETWEEN"), QStringLiteral("IS"),
        QStringLiteral("NULL"), QStringLiteral("ORDER"), QStringLiteral("BY"),
        QStringLiteral("GROUP"), QStringLiteral("HAVING"), QStringLiteral("LIMIT"),
        QStringLiteral("OFFSET"), QStringLiteral("DISTINCT"), QStringLiteral("ALL"),
        QStringLiteral("AS"), QStringLiteral("JOIN"), QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"), QStringLiteral("INNER"), QStringLiteral("OUTER"),
        QStringLiteral("FULL"), QStringLiteral("CROSS"), QStringLiteral("ON"),
        QStringLiteral("UNION"), QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT"),
        QStringLiteral("WITH"), QStringLiteral("RECURSIVE"), QStringLiteral("CASE"),
        QStringLiteral("WHEN"), QStringLiteral("THEN"), QStringLiteral("ELSE"),
        QStringLiteral("END"), QStringLiteral("EXISTS"), QStringLiteral("ASC"),
        QStringLiteral("DESC"), QStringLiteral("COLLATE"), QStringLiteral("CAST"),
        QStringLiteral("TRUE"), QStringLiteral("FALSE"), QStringLiteral("ROWID"),
        QStringLiteral("NOCASE"), QStringLiteral("BINARY")};
    return list;
}

const QStringList &SqlHighlighter::functionNames()
{
    static const QStringList list{
        QStringLiteral("COUNT"), QStringLiteral("SUM"), QStringLiteral("AVG"),
        QStringLiteral("MIN"), QStringLiteral("MAX"), QStringLiteral("ABS"),
        QStringLiteral("LENGTH"), QStringLiteral("LOWER"), QStringLiteral("UPPER"),
        QStringLiteral("SUBSTR"), QStringLiteral("TRIM"), QStringLiteral("LTRIM"),
        QStringLiteral("RTRIM"), QStringLiteral("REPLACE"), QStringLiteral("INSTR"),
        QStringLiteral("PRINTF"), QStringLiteral("ROUND"), QStringLiteral("COALESCE"),
        QStringLiteral("NULLIF"), QStringLiteral("IFNULL"), QStringLiteral("IIF"),
        QStringLiteral("TYPEOF"), QStringLiteral("DATE"), QStringLiteral("TIME"),
        QStringLiteral("DATETIME"), QStringLiteral("JULIANDAY"), QStringLiteral("STRFTIME"),
        QStringLiteral("RANDOM"), QStringLiteral("HEX"), QStringLiteral("QUOTE"),
        QStringLiteral("GROUP_CONCAT"), QStringLiteral("JSON_EXTRACT")};
    return list;
}

#include "moc_sqlhighlighter.cpp"
