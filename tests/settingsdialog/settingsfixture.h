#ifndef TESTS_SETTINGSDIALOG_SETTINGSFIXTURE_H
#define TESTS_SETTINGSDIALOG_SETTINGSFIXTURE_H

#include <QString>

#include "data/stationprofile.h"

// What the tests of the settings dialog share.

// A station profile with a locator, enough for the dialog to save.
inline StationProfile stationProfile(const QString &name, const QString &callsign)
{
    StationProfile profile;
    profile.profile_name = name;
    profile.callsign = callsign;
    profile.locator = QStringLiteral("JO70AB");
    return profile;
}

#endif // TESTS_SETTINGSDIALOG_SETTINGSFIXTURE_H
