#ifndef TESTS_QSOFORMANSWERS_FORMFIXTURE_H
#define TESTS_QSOFORMANSWERS_FORMFIXTURE_H

#include "common/formtestsetup.h"

// What the QSO form tests of this directory share; the set-up itself is common to every form
// test.
namespace FormFixture {

using FormTestSetup::child;

// The only station profile, current: OK1TST in JN89.
inline void useStation()
{
    FormTestSetup::useHomeStation();
}

} // namespace FormFixture

#endif // TESTS_QSOFORMANSWERS_FORMFIXTURE_H
