#ifndef BENCH_QSLMERGEDATA_H
#define BENCH_QSLMERGEDATA_H

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include "logformat/logformat.h"

// The generated log and LoTW report that the confirmation-merge benchmarks share, so that a
// merge of the report and a download of it run on the same data.

// Contact i: its callsign repeats every `calls` contacts, days apart.
struct QslBenchLog
{
    int contacts = 0;
    int calls = 1;

    QString callsign(int i) const;
    QDateTime start(int i) const;
    QString band(int i) const;
    QString mode(int i) const;
    int dxcc(int i) const { return i % 340 + 1; }
};

// Stores the log's contacts into the default connection's database in one transaction.
bool fillQslBenchLog(const QslBenchLog &log);

// A LoTW report of the given number of confirmations: every second contact, five minutes off
// its start; FT8 contacts are confirmed as DATA every other time, so that the mode-group retry
// runs.
QByteArray lotwBenchReport(const QslBenchLog &log, int confirmations);

// Appends one ADI field to out.
void appendAdiField(QByteArray &out, const char *name, const QByteArray &value);

// Seconds of one merge over the bytes as an ADI stream (a LoTW report, or with credits a DXCC
// credit report), and its statistics.
double timedQslMerge(const QByteArray &bytes, bool credits, QSLMergeStat &stats);

// The merge's counts as JSON: new, updated, unmatched, errors, read.
QJsonObject qslMergeCounts(const QSLMergeStat &stats);

#endif // BENCH_QSLMERGEDATA_H
