#ifndef BENCH_BENCHCARDS_H
#define BENCH_BENCHCARDS_H

#include <QList>
#include <QSqlDatabase>
#include <cstdio>
#include <functional>

#include "data/qslstorage.h"

// Stores count cards in one transaction, card i on contact ids[i % ids.size()], paper and eQSL
// alternating, every tenth a favourite; name and bytes come from fill. False (with a line on
// standard error, nothing stored) when a card cannot be stored.
inline bool storeBenchCards(QSLStorage &storage, const QList<quint64> &ids, int count,
                            const std::function<void(int i, QSLObject &card)> &fill)
{
    QSqlDatabase::database().transaction();
    for (int i = 0; i < count; ++i) {
        QSLObject card;
        card.contactId = ids.at(i % ids.size());
        card.source = i % 2 ? QSLObject::EQSL : QSLObject::PAPER;
        fill(i, card);
        if (!storage.add(card)) {
            std::fprintf(stderr, "cannot store card %d\n", i);
            QSqlDatabase::database().rollback();
            return false;
        }
        if (i % 10 == 0)
            storage.setFavorite(card.contactId, card.source, card.name, true);
    }
    return QSqlDatabase::database().commit();
}

#endif // BENCH_BENCHCARDS_H
