#include "service/clublog/clubloguploader.h"

#include <QVariant>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.service.clublog.uploader")

ClubLogUploader::ClubLogUploader(QObject *parent)
    : QObject(parent)
{
}

void ClubLogUploader::insertQSOImmediately(const QSqlRecord &record)
{
    qCDebug(lcParams) << "insertQSOImmediately" << record.value(QStringLiteral("id")).toULongLong();
}

void ClubLogUploader::updateQSOImmediately(const QSqlRecord &record)
{
    qCDebug(lcParams) << "updateQSOImmediately" << record.value(QStringLiteral("id")).toULongLong();
}

void ClubLogUploader::deleteQSOImmediately(const QSqlRecord &record)
{
    qCDebug(lcParams) << "deleteQSOImmediately" << record.value(QStringLiteral("id")).toULongLong();
}
