#ifndef TESTS_OFFSCREENSCREENS_H
#define TESTS_OFFSCREENSCREENS_H

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

// Gives the offscreen platform the screens described (its JSON form: {"screens": [{"name",
// "x", "y", "width", "height", "logicalDpi", "dpr"}, ...]}); called before the application object
// exists. The description is a file in dir. False when it cannot be written.
inline bool useOffscreenScreens(const QTemporaryDir &dir, const QByteArray &screensJson)
{
    if (!dir.isValid())
        return false;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(screensJson) != screensJson.size())
        return false;
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
    return true;
}

#endif // TESTS_OFFSCREENSCREENS_H
