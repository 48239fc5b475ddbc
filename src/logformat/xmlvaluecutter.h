#ifndef LOGFORMAT_XMLVALUECUTTER_H
#define LOGFORMAT_XMLVALUECUTTER_H

#include <QByteArray>
#include <QIODevice>
#include <QString>

// An XML reader hands out the text of an element as one piece, however long: a value of 200 MB
// would be held whole before any field limit could cut it. This read-only, sequential device
// stands between an XML document (UTF-8, or another encoding in which markup characters are
// single bytes) and its reader and passes the document on unchanged, except:
// - character data (text or a CDATA section) longer than maxText bytes keeps its beginning (no
//   character and no entity reference cut in two), the rest is dropped as it is read, and a
//   processing instruction with the target cutTarget and the number of bytes the run had
//   follows it;
// - markup (a tag, a comment, a processing instruction, a declaration) longer than maxMarkup
//   ends the document there, so that the reader reports it cut off.
// A document in UTF-16 or UTF-32 (a byte-order mark, or a NUL byte among its first two) is
// passed on as it is. The source must stay open while this device is read; it is not owned.
class XmlValueCutter : public QIODevice
{
public:
    XmlValueCutter(QIODevice *source, qint64 maxText, qint64 maxMarkup);
    ~XmlValueCutter() override;

    // The target of the processing instruction after a cut run; its data is the length.
    static const QString cutTarget;

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    enum State { Start, Text, TagOpen, Markup, Comment, Instruction, CData, PassThrough, Ended };

    void process(const QByteArray &input);
    void text(const char *&at, const char *end);
    void cdata(const char *&at, const char *end);
    void markup(const char *&at, const char *end);
    void tagOpen(const char *&at, const char *end);
    void takeText(char byte);
    void flushText(const QByteArray &terminator);
    void markupByte(char byte);

    QIODevice *m_source;
    const qint64 m_maxText;
    const qint64 m_maxMarkup;
    State m_state = Start;
    QByteArray m_out;        // processed, not yet read
    qsizetype m_outPos = 0;
    QByteArray m_text;       // the beginning of the character data run being read
    qint64 m_run = 0;        // its length so far
    bool m_dropping = false; // its beginning is full: the rest is dropped
    qint64 m_markupRun = 0;  // length of the markup being read
    QByteArray m_opening;    // what followed "<" while the kind of markup is not known yet
    char m_quote = 0;        // inside a quoted value of a tag
    int m_brackets = 0;      // depth of "[" inside a declaration
    char m_last[2] = {0, 0}; // the two bytes before, for "-->", "?>" and "]]>"
};

#endif // LOGFORMAT_XMLVALUECUTTER_H
