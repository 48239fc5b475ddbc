#ifndef TESTS_COMMON_AWARDREFERENCE_H
#define TESTS_COMMON_AWARDREFERENCE_H

#include <QString>
#include <QStringList>

class AwardDefinition;
struct AwardFilterParams;

// An award table's statement as it was first written out, kept to check the program's own
// against: the default source copies every column of every contact, the split of park
// references reads every contact, the seventeen placeholders are filled in two passes and no
// text is escaped. The kind's fragments are the award's own. Only for texts without
// apostrophes and "%" followed by digits.
QString referenceAwardStatement(const AwardDefinition &award, const AwardFilterParams &params,
                                const QStringList &bandNames);

#endif // TESTS_COMMON_AWARDREFERENCE_H
