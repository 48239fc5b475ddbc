/*
 * Runs the read function on a thread of its own, gathering records into chunks of chunkSize that
 * join a queue of at most chunksAhead chunks under m_lock. m_changed wakes either side: the reader
 * when the queue has room, the run when a chunk or the end arrives. next() hands out the current
 * chunk record by record before taking the next one. stop() sets m_stop, wakes every waiter and
 * joins the thread.
 */
#include "logformat/importreader.h"

#include <QMutexLocker>
#include <QThread>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.logformat.importreader")

ImportReader::ImportReader(ReadFunction read)
    : m_read(std::move(read))
{
    TUVO_TRACE_ENTRY;

    m_thread.reset(QThread::create([this] { run(); }));
    m_thread->setObjectName(QStringLiteral("import reader"));
    m_thread->start();
}

ImportReader::~ImportReader()
{
    stop();
}

void ImportReader::run()
{
    TUVO_TRACE_ENTRY;

    QList<Record> chunk;
    chunk.reserve(chunkSize);
    while (true) {
        Record record;
        m_read(record);
        const bool end = !record.read;
        // The end record also joins the chunk: next() hands it out so its problems reach the run,
        // and it sends a part-filled chunk on.
        chunk.append(std::move(record));
        if (!end && chunk.size() < chunkSize) {
            // A stop asked for while a chunk fills is seen at once, not a chunk later.
            if (m_stop.load(std::memory_order_relaxed))
                return;
            continue;
        }

        QMutexLocker locker(&m_lock);
        // The queue is full: the reader waits until next() takes a chunk or stop() is called.
        while (!m_stop && m_chunks.size() >= chunksAhead)
            m_changed.wait(&m_lock);
        if (m_stop)
            return;
        m_chunks.append(std::move(chunk));
        // The run stops waiting only once the queue is empty and m_done is set.
        m_done = end;
        m_changed.wakeAll();
        if (end)
            return;
        locker.unlock();
        chunk = QList<Record>();
        chunk.reserve(chunkSize);
    }
}

bool ImportReader::next(Record &record)
{
    while (!m_ended) {
        if (m_next < m_current.size()) {
            record = std::move(m_current[m_next++]);
            if (!record.read)
                m_ended = true;
            return true;
        }
        QMutexLocker locker(&m_lock);
        while (m_chunks.isEmpty() && !m_done && !m_stop)
            m_changed.wait(&m_lock);
        // An empty queue after the wait means the reader ended or was stopped.
        if (m_chunks.isEmpty()) {
            m_ended = true;
            break;
        }
        m_current = m_chunks.takeFirst();
        m_next = 0;
        // Frees a reader waiting for room in the queue.
        m_changed.wakeAll();
    }
    return false;
}

void ImportReader::stop()
{
    TUVO_TRACE_ENTRY;

    if (!m_thread)
        return;
    {
        QMutexLocker locker(&m_lock);
        m_stop = true;
        m_changed.wakeAll();
    }
    m_thread->wait();
    m_thread.reset();
    // From here on, next() returns false without waiting.
    m_ended = true;
}
