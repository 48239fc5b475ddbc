/*
 * Finds out whether a newer release than the running build has been published and not yet
 * dismissed. checkNewVersion() fetches the latest-release JSON from feedUrl() asynchronously and
 * passes the body to offeredVersion(). offeredVersion() compares the body's tag_name with "v" plus
 * the build's version and with the "seenversion" setting. A tag that matches neither goes to the
 * offer callback, together with the repository name. The network manager is parented to the
 * caller's owner object and is deleted once the reply finishes.
 */
#include "core/releasecheck.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>

#include "core/debuglog.h"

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
    // An empty or absent "releasefeed/baseurl" setting falls back to the public API host. A
    // configured base is joined directly to "/repos/", so it should not end in a slash.
    const QString configured = QSettings().value(QStringLiteral("releasefeed/baseurl")).toString();
    return configured.isEmpty() ? QStringLiteral("https://api.github.com") : configured;
}

QUrl ReleaseCheck::feedUrl()
{
    return QUrl(feedBaseUrl() + QStringLiteral("/repos/") + repositoryName() + QStringLiteral("/releases/latest"));
}

QUrl ReleaseCheck::latestReleasePageUrl(const QString &repoName)
{
    return QUrl(repositoryHostUrl() + repoName + QStringLiteral("/releases/latest"));
}

// The check is string equality only, with no ordering. With currentVersion "1.2.0" and tag
// "v1.2.0" the result is empty. With tag "v1.3.0" and seenVersion "v1.3.0" it is also empty. With
// tag "v1.3.0" and an empty seenVersion the result is "v1.3.0".
QString ReleaseCheck::offeredVersion(const QByteArray &body, const QString &currentVersion, const QString &seenVersion,
                                     bool *jsonObject)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // The optional out flag lets the caller tell a body that is not a JSON object apart from one
    // that offers nothing.
    if (jsonObject)
        *jsonObject = document.isObject();
    if (!document.isObject())
        return {};

    const QString current = QStringLiteral("v%1").arg(currentVersion);
    const QString repoVersion = document.object().value(QStringLiteral("tag_name")).toString();
    qCDebug(lcRuntime) << "Repo version" << repoVersion << "currVersion" << current << "setting string" << seenVersion;
    if (repoVersion.isEmpty() || repoVersion == current || repoVersion == seenVersion)
        return {};
    return repoVersion;
}

void ReleaseCheck::checkNewVersion(QObject *owner, const OfferCallback &offer)
{
    TUVO_TRACE_ENTRY;

    // Because the manager is a child of owner, destroying owner destroys the manager and its
    // reply, and the callback then never runs.
    auto *manager = new QNetworkAccessManager(owner);
    QNetworkRequest request(feedUrl());
    // A transfer that stalls for 30 seconds is aborted, and finished then arrives with an error.
    request.setTransferTimeout(feedTimeoutMs);
    QNetworkReply *reply = manager->get(request);
    const QString repoName = repositoryName();
    // Using manager as the context object drops this connection if the manager is destroyed first.
    QObject::connect(reply, &QNetworkReply::finished, manager, [reply, manager, repoName, offer] {
        if (reply->error() != QNetworkReply::NoError) {
            qCWarning(lcRuntime) << "Checking Version Error:" << reply->errorString();
        } else {
            const QByteArray body = reply->readAll();
            bool jsonObject = false;
            const QString seen = QSettings().value(QStringLiteral("seenversion")).toString();
            const QString version = offeredVersion(body, QStringLiteral(TUVO_VERSION), seen, &jsonObject);
            if (!jsonObject)
                qCWarning(lcRuntime).noquote() << "Checking Version Error: Invalid JSON: " << body;
            else if (!version.isEmpty() && offer)
                offer(version, repoName);
        }
        // Deferred deletion, because this code runs inside the reply's own signal.
        reply->deleteLater();
        manager->deleteLater();
    });
}
