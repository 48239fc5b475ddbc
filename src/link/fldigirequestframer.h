#ifndef LINK_FLDIGIREQUESTFRAMER_H
#define LINK_FLDIGIREQUESTFRAMER_H

#include <QByteArray>

// Collects the bytes of one HTTP request of the fldigi logging server as they arrive on a
// connection and tells when the request is whole: its headers, then the Content-Length bytes of
// its body (without Content-Length, whatever came with the headers). Each arrival costs in
// proportion to its own size: the end of the headers is looked for only in the new bytes, and
// the headers are read once. One object per connection; UI-free.
class FldigiRequestFramer
{
public:
    // A request of more bytes than this (headers included) is refused.
    static constexpr qsizetype maxRequestBytes = 1024 * 1024;

    enum class State
    {
        Incomplete,   // wait for more bytes
        Complete,     // request() holds one whole request
        Refused       // too long, or a Content-Length that is no byte count
    };

    // Adds the bytes that arrived; once Complete or Refused, further bytes are ignored.
    State append(const QByteArray &bytes);
    State state() const { return m_state; }
    // The whole request once Complete (bytes after it are not part of it); empty before.
    QByteArray request() const;

private:
    State readHeaders(qsizetype headerEnd);
    State checkBody();

    QByteArray m_received;
    State m_state = State::Incomplete;
    qsizetype m_bodyStart = -1;        // after the blank line; -1 until the headers are in
    qint64 m_contentLength = -1;       // -1: none given
    qsizetype m_requestLength = -1;
};

#endif // LINK_FLDIGIREQUESTFRAMER_H
