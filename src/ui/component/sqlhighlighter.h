#ifndef UI_COMPONENT_SQLHIGHLIGHTER_H
#define UI_COMPONENT_SQLHIGHLIGHTER_H

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// Colours SQL text: keywords, SQLite functions, string literals, numbers, comments and the
// names of the open database's tables, views and columns. The colour set (light or dark) is
// chosen once, from the application palette at construction.
class SqlHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    struct Rule
    {
        QRegularExpression pattern;
        QTextCharFormat format;
    };

    explicit SqlHighlighter(QTextDocument *document);

    // Replaces the schema names to colour (matched literally, whole words, any case) and
    // re-colours the whole document.
    void addIdentifierRules(const QStringList &names);

protected:
    void highlightBlock(const QString &text) override;

private:
    static const QStringList &keywords();
    static const QStringList &functionNames();

    QList<Rule> m_fixedRules;
    QList<Rule> m_identifierRules;
    QTextCharFormat m_blockCommentFormat;
    QRegularExpression m_blockCommentStart;
    QRegularExpression m_blockCommentEnd;
    bool m_dark = false;
};

#endif // UI_COMPONENT_SQLHIGHLIGHTER_H
