/*
 * Frames one HTTP request from bytes that arrive in pieces. append() adds them to m_received and,
 * until the blank line after the headers turns up, searches for it only from just before the new
 * bytes. Once it is found, readHeaders() sets m_bodyStart and reads Content-Length one time; after
 * that, each append goes straight to checkBody(), which compares the bytes held with body start
 * plus length. The state no longer changes once it is Complete or Refused, and request() cuts the
 * held bytes at m_requestLength.
 */
#include "link/fldigirequestframer.h"

#include <QList>

namespace {

const QByteArray headerEndMark("\r\n\r\n");

} // namespace

FldigiRequestFramer::State FldigiRequestFramer::append(const QByteArray &bytes)
{
    if (m_state != State::Incomplete || bytes.isEmpty())
        return m_state;

    // A mark split between two arrivals starts at most three bytes before the new ones.
    const qsizetype searchFrom = qMax<qsizetype>(0, m_received.size() - (headerEndMark.size() - 1));
    m_received.append(bytes);
    if (m_bodyStart >= 0)
        return m_state = checkBody();

    // Example: with 10 bytes held, the search starts at 7, so a mark that the earlier bytes ended
    // with "\r\n\r" is still found at 7.
    const qsizetype headerEnd = m_received.indexOf(headerEndMark, searchFrom);
    if (headerEnd < 0) {
        if (m_received.size() > maxRequestBytes)
            m_state = State::Refused;
        return m_state;
    }
    return m_state = readHeaders(headerEnd);
}

QByteArray FldigiRequestFramer::request() const
{
    return m_state == State::Complete ? m_received.left(m_requestLength) : QByteArray();
}

FldigiRequestFramer::State FldigiRequestFramer::readHeaders(qsizetype headerEnd)
{
    m_bodyStart = headerEnd + headerEndMark.size();
    const QList<QByteArray> lines = m_received.left(headerEnd).split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed().toLower() != "content-length")
            continue;
        bool ok = false;
        m_contentLength = line.mid(colon + 1).trimmed().toLongLong(&ok);
        if (!ok || m_contentLength < 0)
            return State::Refused;
        break;
    }

    if (m_contentLength < 0) {
        if (m_received.size() > maxRequestBytes)
            return State::Refused;
        m_requestLength = m_received.size();
        return State::Complete;
    }
    // The limit is subtracted instead of adding the two, so a huge Content-Length cannot overflow;
    // with the body at 100, at most 1048476 body bytes are accepted.
    if (m_contentLength > maxRequestBytes - m_bodyStart)
        return State::Refused;
    return checkBody();
}

FldigiRequestFramer::State FldigiRequestFramer::checkBody()
{
    if (m_received.size() < m_bodyStart + m_contentLength)
        return State::Incomplete;
    m_requestLength = m_bodyStart + m_contentLength;
    return State::Complete;
}
