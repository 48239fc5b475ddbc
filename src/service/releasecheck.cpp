/*
 * Names the project's repository and release feed, and asks the feed for its latest release.
 * checkNewVersion sends the request. On the answer, offeredVersion decides from the JSON tag, the
 * running version and the last seen version whether the callback runs.
 */
#include "service/releasecheck.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSettings>

#include "core/debuglog.h"
#include "service/onlineservice.h"
#include "service/servicenetworkmanager.h"

TUVO_LOGGING_MODULE("tuvo.core.releasecheck")

namespace {
constexpr int feedTimeoutMs = 30000;
}

QString ReleaseCheck::repositoryName()
{
    return QStringLiteral("tuvo-logbook/tuvo");
}

QString ReleaseCheck::repositoryHostUrl()
{
    return QStringLiteral("https://github.com/");
}

QString ReleaseCheck::repositoryWebUrl()
{
    return repositoryHostUrl() + repositoryName();
}

QString ReleaseCheck::feedBaseUrl()
{
    const QString configured = QSettings().value(QStringLiteral("releasefeed/baseurl")).toString();
    // An empty or absent setting falls back to the public API.
    return configured.isEmpty() ? QStringLiteral("https://api.github.com") : configured;
}

QUrl ReleaseCheck::feedUrl()
{
    // The feed address is the base, then "/repos/", then the repository name, then
    // "/releases/latest".
    return QUrl(feedBaseUrl() + QStringLiteral("/repos/") + repositoryName() + QStringLiteral("/releases/latest"));
}

QUrl ReleaseCheck::latestReleasePageUrl(const QString &repoName)
{
    return QUrl(repositoryHostUrl() + repoName + QStringLiteral("/releases/latest"));
}

QString ReleaseCheck::offeredVersion(const QByteArray &body, const QString &currentVersion, const QString &seenVersion,
                                     bool *jsonObject)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (jsonObject)
        *jsonObject = document.isObject();
    if (!document.isObject())
        return {};

    // The tag is compared as text with "v" plus the running version. Running "1.4.0" therefore
    // suppresses the tag "v1.4.0".
    const QString current = QStringLiteral("v%1").arg(currentVersion);
    const QString repoVersion = document.object().value(QStringLiteral("tag_name")).toString();
    qCDebug(lcRuntime) << "Repo version" << repoVersion.left(64) << "currVersion" << current << "setting string"
                       << seenVersion;
    // A missing or non-string tag_name reads as empty and offers nothing.
    if (repoVersion.isEmpty() || repoVersion == current || repoVersion == seenVersion)
        return {};
    // Only a version is offered as one: maybe "v", numbers with dots, and maybe a short suffix
    // such as "-rc1". The tag is the feed's text, not ours.
    static const QRegularExpression versionShape(
        QStringLiteral("^[vV]?\\d{1,4}(\\.\\d{1,4}){1,3}(-[0-9A-Za-z]{1,16})?$"));
    // For example, "v1.5.0", "1.5" and "v2.0.1-rc1" pass. "v1", "1.2.3.4.5" and any tag with
    // blanks fail.
    if (!versionShape.match(repoVersion).hasMatch()) {
        qCWarning(lcRuntime) << "The release feed names no version";
        return {};
    }
    return repoVersion;
}

void ReleaseCheck::checkNewVersion(QObject *owner, const OfferCallback &offer)
{
    TUVO_TRACE_ENTRY;

    auto *manager = new ServiceNetworkManager(owner);
    QNetworkRequest request = OnlineService::request(feedUrl(), QStringLiteral("release feed"), OnlineService::AnswerKind::Page);
    // The transfer timeout aborts the request when no data moves for 30 seconds, which ends in an
    // error reply.
    request.setTransferTimeout(feedTimeoutMs);
    QNetworkReply *reply = manager->get(request);
    const QString repoName = repositoryName();
    // With the manager as the slot's context, destroying the owner (and with it the manager)
    // before the answer arrives means neither the slot nor the callback runs.
    QObject::connect(reply, &QNetworkReply::finished, manager, [reply, manager, repoName, offer] {
        if (reply->error() != QNetworkReply::NoError) {
            const QString stopped = OnlineService::replyStatus(reply).error;
            qCWarning(lcRuntime) << "Checking Version Error:" << (stopped.isEmpty() ? reply->errorString() : stopped);
        } else {
            const QByteArray body = reply->readAll();
            bool jsonObject = false;
            // The seen version is read when the answer arrives, so a version dismissed meanwhile
            // is not offered.
            const QString seen = QSettings().value(QStringLiteral("seenversion")).toString();
            const QString version = offeredVersion(body, QStringLiteral(TUVO_VERSION), seen, &jsonObject);
            if (!jsonObject)
                qCWarning(lcRuntime).noquote() << "Checking Version Error: Invalid JSON: " << OnlineService::answerForLog(body);
            else if (!version.isEmpty() && offer)
                offer(version, repoName);
        }
        // Both objects are released in every outcome.
        reply->deleteLater();
        manager->deleteLater();
    });
}
