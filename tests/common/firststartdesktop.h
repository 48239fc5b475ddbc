#ifndef TESTS_FIRSTSTARTDESKTOP_H
#define TESTS_FIRSTSTARTDESKTOP_H

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "common/tuvodesktop.h"

// The first start of the built program without the internet, as a desktop test drives it.

// Writes, into config (the program's XDG_CONFIG_HOME), the address of the release feed the
// program asks at every start: address, where nothing listens. False when config is unusable.
inline bool pointReleaseFeed(const QTemporaryDir &config, const QString &programNamespace, const QString &address)
{
    if (!config.isValid())
        return false;
    QSettings settings(config.filePath(QStringLiteral("vivodada/Tuvo-") + programNamespace + QStringLiteral(".conf")),
                       QSettings::IniFormat);
    settings.setValue(QStringLiteral("releasefeed/baseurl"), address);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// Types a station profile into the Station page of the settings the first start opens, whose
// profile name has the keyboard: name, callsign (which fills in the country and the zones), then
// seven fields on to the locator, ten on to Add, which it presses.
inline bool typeFirstStationProfile(TuvoDesktop &desktop, const QString &name, const QString &callsign,
                                    const QString &locator)
{
    return desktop.typeText(name) && desktop.sendKeys({QStringLiteral("Tab")}) && desktop.typeText(callsign)
           && desktop.sendKeys(QStringList(7, QStringLiteral("Tab"))) && desktop.typeText(locator)
           && desktop.sendKeys(QStringList(10, QStringLiteral("Tab")) << QStringLiteral("space"));
}

#endif // TESTS_FIRSTSTARTDESKTOP_H
