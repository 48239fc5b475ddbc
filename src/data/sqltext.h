#ifndef DATA_SQLTEXT_H
#define DATA_SQLTEXT_H

#include <QString>

// A value put between '...' in a statement built as text (a filter condition, an award table's
// literal or column alias): its apostrophes doubled, so that a callsign, band, translated caption
// or reference holding one is read as it is and never ends the literal.
QString sqlText(QString value);

// A text taken literally inside a LIKE pattern whose statement names "\" as its escape
// character (LIKE ... ESCAPE '\'): its "\", "%" and "_" escaped, so that a search for "D_1" or
// "50%" finds those characters and nothing else. Put between '...' it goes through sqlText too.
QString sqlLikeLiteral(QString text);

#endif // DATA_SQLTEXT_H
