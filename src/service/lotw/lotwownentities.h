#ifndef SERVICE_LOTW_LOTWOWNENTITIES_H
#define SERVICE_LOTW_LOTWOWNENTITIES_H

#include <QList>
#include <QString>

// The station's own DXCC entities as the log knows them, offered as the choices of a LoTW DXCC
// credit download: one per entity number above 0, in ascending order. GUI thread only (the
// default connection); one scan of the whole log.
class LotwOwnEntities
{
public:
    struct Choice
    {
        QString label;    // "503 - Czech Republic (OK1ABC, OK1ABC/P)"
        QString entity;   // "503"
    };

    // False, with the driver's error text in *error, when the query fails.
    static bool load(QList<Choice> *choices, QString *error);

    // The label of one row: the entity number, the country or "Unknown DXCC Entity" for an empty
    // one, and the callsigns in brackets when there are any.
    static QString label(const QString &entity, const QString &country, const QString &callsigns);
};

#endif // SERVICE_LOTW_LOTWOWNENTITIES_H
