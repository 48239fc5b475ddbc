#ifndef LOGFORMAT_IMPORTREADER_H
#define LOGFORMAT_IMPORTREADER_H

#include <QList>
#include <QMutex>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>

#include "logformat/logformat.h"

class QThread;

// Reads the records of an import run on a thread of its own, ahead of the run that checks and
// inserts them: reading and mapping a record costs about a quarter of the run and depends on
// nothing the run does. The read function is called on the reader's thread only, once for each
// record, until it says that no record was left or the reader stops; meanwhile it must touch
// nothing the run's thread uses (the stream belongs to the reader). Records come out in the
// order read. A few chunks of records at most wait for the run, so memory does not grow with
// the input. next() and stop() are called on one thread, the run's.
class ImportReader
{
public:
    struct Record
    {
        // False: no record was left; problems are then those of the rest of the input.
        bool read = false;
        QList<LogFormat::ImportedValue> values;
        QList<LogFormat::ReadProblem> problems;
        // The stream's position after the record, where the read function took it; else -1.
        qint64 position = -1;
    };
    using ReadFunction = std::function<void(Record &record)>;

    // Starts reading at once.
    explicit ImportReader(ReadFunction read);
    // Stops the reader.
    ~ImportReader();
    ImportReader(const ImportReader &) = delete;
    ImportReader &operator=(const ImportReader &) = delete;

    // The next record, waiting for it; false after the record that says no record was left
    // has been handed out, and after stop().
    bool next(Record &record);
    // Ends the reading after the record being read and waits for the thread; the stream then
    // stands somewhere after the last record handed out. Does nothing a second time.
    void stop();

private:
    void run();

    static constexpr qsizetype chunkSize = 64;
    static constexpr qsizetype chunksAhead = 4;

    ReadFunction m_read;
    std::unique_ptr<QThread> m_thread;

    QMutex m_lock;
    QWaitCondition m_changed;
    // Guarded by m_lock: read chunks waiting for the run; the reader's end. m_stop is set under
    // it too, and read without it while a chunk fills.
    QList<QList<Record>> m_chunks;
    bool m_done = false;
    std::atomic<bool> m_stop = false;

    // The run's side: the chunk being handed out, record by record.
    QList<Record> m_current;
    qsizetype m_next = 0;
    bool m_ended = false;
};

#endif // LOGFORMAT_IMPORTREADER_H
