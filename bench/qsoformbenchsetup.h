#ifndef BENCH_QSOFORMBENCHSETUP_H
#define BENCH_QSOFORMBENCHSETUP_H

#include <QList>
#include <QString>
#include <QStringList>

// The set-up the QSO form benchmarks share once their log is imported.

// The first column of the first row of a fixed statement; empty when there is none.
QString firstValue(const QString &statement);

// The DXCC entity with the most contacts in the log; 0 when no contact has one.
int busiestEntity();

// Up to limit callsigns of the entity, the most worked first, portable ones left out.
QStringList entityCallsigns(int entity, int limit);

// The p-quantile (0 < p <= 1) of the values, nearest rank; 0 for none.
double quantile(QList<double> values, double p);

#endif // BENCH_QSOFORMBENCHSETUP_H
