#ifndef TESTS_QSOFORMANSWERS_FORMFIXTURE_H
#define TESTS_QSOFORMANSWERS_FORMFIXTURE_H

#include <QString>
#include <QWidget>

#include "data/stationprofile.h"

// What the QSO form tests of this directory share.
namespace FormFixture {

// A widget of the form by its object name; a missing one ends the test run.
template<typename T = QWidget>
T *child(QWidget &form, const char *name)
{
    T *widget = form.findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

// The only station profile, current: OK1TST in JN89.
inline void useStation()
{
    StationProfilesManager *manager = StationProfilesManager::instance();
    manager->setCurProfile1(QString());
    for (const QString &name : manager->profileNameList())
        manager->removeProfile(name);
    StationProfile profile;
    profile.profile_name = QStringLiteral("Home");
    profile.callsign = QStringLiteral("OK1TST");
    profile.locator = QStringLiteral("JN89");
    manager->addProfile(profile.profile_name, profile);
    manager->save();
    manager->setCurProfile1(profile.profile_name);
}

} // namespace FormFixture

#endif // TESTS_QSOFORMANSWERS_FORMFIXTURE_H
