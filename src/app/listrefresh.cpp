#include "app/listrefresh.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>

#include <climits>

#include "core/dbschemamigration.h"
#include "core/debuglog.h"

// The refresh came from the schema migration and logs under its name.
TUVO_LOGGING_MODULE("tuvo.core.migration")

namespace {

// The reference lists of the start-up refresh, in their order, with the names shown.
struct RefreshedList
{
    LOVDownloader::SourceType type;
    const char *name;
};
const RefreshedList refreshedLists[] = {
    {LOVDownloader::CTY, QT_TRANSLATE_NOOP("DBSchemaMigration", "DXCC Entities")},
    {LOVDownloader::CLUBLOGCTY, QT_TRANSLATE_NOOP("DBSchemaMigration", "Clublog CTY.XML")},
    {LOVDownloader::SATLIST, QT_TRANSLATE_NOOP("DBSchemaMigration", "Sats Info")},
    {LOVDownloader::SOTASUMMITS, QT_TRANSLATE_NOOP("DBSchemaMigration", "SOTA Summits")},
    {LOVDownloader::WWFFDIRECTORY, QT_TRANSLATE_NOOP("DBSchemaMigration", "WWFF Records")},
    {LOVDownloader::IOTALIST, QT_TRANSLATE_NOOP("DBSchemaMigration", "IOTA Records")},
    {LOVDownloader::POTADIRECTORY, QT_TRANSLATE_NOOP("DBSchemaMigration", "POTA Records")},
    {LOVDownloader::MEMBERSHIPCONTENTLIST, QT_TRANSLATE_NOOP("DBSchemaMigration", "Membership Directory Records")},
};

} // namespace

bool ListRefresh::updateExternalResource(bool force)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << force;

    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qCDebug(lcRuntime) << "No widgets - reference lists are not refreshed";
        return true;
    }

    LOVDownloader downloader;
    QProgressDialog dialog;

    QObject::connect(&downloader, &LOVDownloader::processingSize, &dialog,
                     [&dialog](qlonglong size) { dialog.setMaximum(int(qMin<qlonglong>(size, INT_MAX))); });
    QObject::connect(&downloader, &LOVDownloader::progress, &dialog,
                     [&dialog](qlonglong count) { dialog.setValue(int(qMin<qlonglong>(count, INT_MAX))); });
    QObject::connect(&downloader, &LOVDownloader::finished, &dialog,
                     [&dialog](bool result) { dialog.done(result ? 1 : 0); });
    QObject::connect(&downloader, &LOVDownloader::noUpdate, &dialog, &QProgressDialog::cancel);
    QObject::connect(&dialog, &QProgressDialog::canceled, &downloader, &LOVDownloader::abortRequest);

    const int total = int(std::size(refreshedLists));
    // Stopped while it runs when the program is told to end: no further list is fetched.
    for (int step = 0; step < total && !DBSchemaMigration::isListRefreshStopped(); ++step)
        updateExternalResourceProgress(dialog, downloader, refreshedLists[step].type,
                                       QStringLiteral("(%1/%2)").arg(step + 1).arg(total), force);
    return true;
}

void ListRefresh::updateExternalResourceProgress(QProgressDialog &dialog, LOVDownloader &downloader,
                                                 const LOVDownloader::SourceType &sourceType, const QString &counter,
                                                 bool force)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << sourceType << counter << force;

    dialog.reset();

    QString name = tr("List of Values");
    for (const RefreshedList &list : refreshedLists) {
        if (list.type == sourceType)
            name = tr(list.name);
    }

    dialog.setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    dialog.setLabelText(tr("Updating ") + name + QLatin1Char(' ') + counter + QStringLiteral(" ..."));
    dialog.setMinimum(0);
    dialog.setModal(true);
    dialog.show();

    // Returns at once: a list that needs no refresh has already cancelled the dialog; any
    // other ends the dialog's run below with the downloader's result.
    downloader.update(sourceType, force);
    if (dialog.wasCanceled()) {
        qCDebug(lcRuntime) << "Update was canceled";
        return;
    }

    if (dialog.exec() == 0 && !DBSchemaMigration::isListRefreshStopped()) {
        // The box is gone once answered; the log keeps which list failed. A list refused for what
        // it held says why, as a forced update's may be refused.
        const QString refusal = downloader.refusal();
        qCWarning(lcRuntime).noquote() << "The refresh of" << sourceType
                                       << QStringLiteral("failed - the operator is warned")
                                              + (refusal.isEmpty() ? QString() : QStringLiteral(": ") + refusal);
        QString text = name + tr(" Update Failed");
        if (!refusal.isEmpty())
            text += QStringLiteral("\n\n") + refusal;
        QMessageBox::warning(nullptr, QMessageBox::tr("Tuvo Warning"), text);
    }
}
