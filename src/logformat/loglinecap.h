#ifndef LOGFORMAT_LOGLINECAP_H
#define LOGFORMAT_LOGLINECAP_H

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Keeps a run that meets the same trouble a million times (a file of broken records, a
// download of them) from writing a million lines to the debug log: of each kind of line the
// first few are written, the rest only counted, and one line at the end says how many more
// there were. One object serves one run on one thread.
class LogLineCap
{
public:
    explicit LogLineCap(int linesPerKind);

    // Whether a line of this kind is still written; once the kind has had its share it is only
    // counted.
    bool admit(const QString &kind);
    // One line for each kind whose further lines were only counted ("... and 12 more like this
    // (kind)"), in the order the kinds were first met; the counts start again.
    QStringList takeOmittedLines();

private:
    int m_linesPerKind;
    QHash<QString, qint64> m_written;
    QHash<QString, qint64> m_omitted;
    QList<QString> m_order;
};

#endif // LOGFORMAT_LOGLINECAP_H
