#ifndef DATA_SQLTEXT_H
#define DATA_SQLTEXT_H

#include <QString>

// A value put between '...' in a statement built as text (a filter condition, an award table's
// literal or column alias): its apostrophes doubled, so that a callsign, band, translated caption
// or reference holding one is read as it is and never ends the literal.
QString sqlText(QString value);

#endif // DATA_SQLTEXT_H
