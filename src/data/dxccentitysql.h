#ifndef DATA_DXCCENTITYSQL_H
#define DATA_DXCCENTITYSQL_H

#include <QString>

// The DXCC entities as every list, picker and award of the log reads them: a table expression
// for a FROM clause (in parentheses, without alias) with the columns id, name, prefix, deleted
// (0 or 1) and cont.
//
// The rows are those of the preferred downloaded list; while it is empty, those of the other
// one. While the Club Log list is empty, the entity list compiled into the program adds every
// entity the country file lacks (name from it, no prefix and no continent; deleted when the
// shipped country file, which holds every current entity, lacks it): the deleted entities, or
// all of them before any list was loaded. So the entities stay the same whether the Club Log
// list was downloaded, only the country file, or nothing yet. Country-file entities are current
// (deleted 0).
//
// The text holds only names compiled into the program, never outside input.
class DxccEntitySql
{
public:
    enum class Names
    {
        ClubLog,      // Club Log's names: what a contact's country is stored as
        CountryFile,  // the country file's names: what the station profile stores
    };

    static QString table(Names preferred = Names::ClubLog);
};

#endif // DATA_DXCCENTITYSQL_H
