#ifndef TESTS_SETTINGSDIALOG_SETTINGSFIXTURE_H
#define TESTS_SETTINGSDIALOG_SETTINGSFIXTURE_H

#include <QList>
#include <QString>

#include "common/dialoganswerer.h"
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

// The message boxes among what the answerer answered, in order.
inline QList<DialogAnswerer::Answered> messageBoxesAnswered(const DialogAnswerer &answerer)
{
    QList<DialogAnswerer::Answered> boxes;
    for (const DialogAnswerer::Answered &answer : answerer.answered()) {
        if (answer.className == QLatin1String("QMessageBox"))
            boxes << answer;
    }
    return boxes;
}

#endif // TESTS_SETTINGSDIALOG_SETTINGSFIXTURE_H
