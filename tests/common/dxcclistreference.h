#ifndef TESTS_COMMON_DXCCLISTREFERENCE_H
#define TESTS_COMMON_DXCCLISTREFERENCE_H

#include <QString>
#include <QStringList>

// The choices of the DXCC submission list, as its form holds them.
struct DxccListChoice
{
    QString myEntity;
    int scope = 0;              // 0 entity level, 1 five bands, 2 all bands, 3 chosen bands
    QString modeGroup = QStringLiteral("m.dxcc IN ('CW', 'PHONE', 'DIGITAL')");
    bool mixed = true;
    bool lotw = true;
    bool paper = true;
    bool unsubmitted = true;
    bool submitted = true;
    bool granted = false;
    QStringList bands;          // the scope's bands; unused at the entity level
    QString userFilter;         // "AND " and a clause, or empty
};

// The submission list's statement as it was first written out, kept to check the program's own
// against: the log is read as the planner likes, and neither the own entity, the band names nor
// the translated headers are escaped. Only for texts without apostrophes; the choice must not be
// one that empties the list without a statement.
QString referenceDxccListStatement(const DxccListChoice &choice);

#endif // TESTS_COMMON_DXCCLISTREFERENCE_H
