#ifndef CORE_ACCENTFOLDING_H
#define CORE_ACCENTFOLDING_H

#include <QString>

// Printable ASCII (plus CR and LF) for any text: the form of fields that may hold only ASCII.
// Characters without an ASCII form become '?'; other control characters are dropped. Through
// the compiled-in AccentTable; any thread. Data::removeAccents is the name the rest of the
// program uses; the schema migration, below it, calls this one.
class AccentFolding
{
public:
    static QString removeAccents(const QString &text);
};

#endif // CORE_ACCENTFOLDING_H
