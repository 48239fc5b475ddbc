#ifndef SERVICE_RELEASECHECK_H
#define SERVICE_RELEASECHECK_H

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

class QObject;

// Where the project publishes its releases, and the once-per-start question whether a release
// other than the running one is out. GUI thread only.
class ReleaseCheck
{
public:
    using OfferCallback = std::function<void(const QString &newVersion, const QString &repoName)>;

    // "owner/project" on the repository host.
    static QString repositoryName();
    // The repository host's web address, ending in "/".
    static QString repositoryHostUrl();
    // The project's web page on the host: the release and guide pages hang below it.
    static QString repositoryWebUrl();
    // The release feed's API base address: the QSettings value "releasefeed/baseurl" when set
    // (the tests point it at a local server), else the host's public API.
    static QString feedBaseUrl();
    static QUrl feedUrl();
    // The page "Download" opens for a repository.
    static QUrl latestReleasePageUrl(const QString &repoName);

    // The tag to offer for a feed answer, or empty. Any version-shaped tag ("v1.2.3" or "1.2.3",
    // maybe with a short suffix as "-rc1") other than "v" + currentVersion and seenVersion is offered, an
    // older one too; a tag of any other shape never is. jsonObject tells whether the body was a
    // JSON object at all.
    static QString offeredVersion(const QByteArray &body, const QString &currentVersion, const QString &seenVersion,
                                  bool *jsonObject = nullptr);

    // Sends the request with a network manager that is a child of owner and returns at once.
    // When the answer names a version to offer, offer runs with it (on the GUI thread); errors
    // are logged only. The reply and the manager are deleted after the answer.
    static void checkNewVersion(QObject *owner, const OfferCallback &offer);
};

#endif // SERVICE_RELEASECHECK_H
