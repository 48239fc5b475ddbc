/*
 * Fills the merge summary from either one service's result or one result per service. Both
 * constructors flatten their input into four counts and four texts and pass them to showStat.
 * showStat writes the counts into the number fields and joins the texts that are not blank into
 * titled sections of the details box. New QSLs and updated QSOs are added together into the one
 * "updated" count. A negative download count is counted as zero.
 */
#include "ui/qslimportstatdialog.h"

#include <QDialogButtonBox>

#include "core/debuglog.h"
#include "logformat/logformat.h"
#include "ui/component/screenfit.h"
#include "ui_qslimportstatdialog.h"

TUVO_LOGGING_MODULE("tuvo.ui.QSLImportStatDialog")

QSLImportStatDialog::QSLImportStatDialog(const QSLMergeStat &stats, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::QSLImportStatDialog)
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    setupForm();
    // One service's texts are plain lines, one entry each, with no service heading above them.
    const QString newText = stats.newQSLs.join(QLatin1Char('\n'));
    const QString updatedText = stats.updatedQSOs.join(QLatin1Char('\n'));
    const QString unmatchedText = stats.unmatchedQSLs.join(QLatin1Char('\n'));
    // The first count adds new QSLs and updated QSOs together, so a merge with 3 new and 2 updated
    // shows 5.
    showStat(stats.newQSLs.size() + stats.updatedQSOs.size(), qulonglong(qMax(0, stats.downloadedQSOs)),
             stats.unmatchedQSLs.size(), stats.errorQSLs.size(), newText, updatedText, unmatchedText,
             stats.warningQSLs.join(QLatin1Char('\n')));
}

QSLImportStatDialog::QSLImportStatDialog(const QHash<QString, QSLMergeStat> &stats, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::QSLImportStatDialog)
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    setupForm();
    qulonglong updated = 0;
    qulonglong downloaded = 0;
    qulonglong unmatched = 0;
    qulonglong errors = 0;
    QString newText;
    QString updatedText;
    QString unmatchedText;
    QString warningText;
    // Adds a block headed "* <service>" with the entries below it and a blank line after. A
    // service with an empty list adds nothing to that list's text. Example: service LoTW with new
    // QSLs a and b appends "* LoTW\na\nb\n\n" to the new text.
    auto appendBlock = [](QString &text, const QString &service, const QStringList &entries) {
        if (entries.isEmpty())
            return;
        text += QStringLiteral("* ") + service + QLatin1Char('\n') + entries.join(QLatin1Char('\n'))
                + QStringLiteral("\n\n");
    };
    for (auto it = stats.cbegin(); it != stats.cend(); ++it) {
        const QSLMergeStat &stat = it.value();
        updated += stat.newQSLs.size() + stat.updatedQSOs.size();
        // qMax turns a negative downloaded count into zero before the unsigned cast, which would
        // otherwise wrap it to a huge number.
        downloaded += qulonglong(qMax(0, stat.downloadedQSOs));
        unmatched += stat.unmatchedQSLs.size();
        errors += stat.errorQSLs.size();
        appendBlock(newText, it.key(), stat.newQSLs);
        appendBlock(updatedText, it.key(), stat.updatedQSOs);
        appendBlock(unmatchedText, it.key(), stat.unmatchedQSLs);
        appendBlock(warningText, it.key(), stat.warningQSLs);
    }
    showStat(updated, downloaded, unmatched, errors, newText, updatedText, unmatchedText, warningText);
}

QSLImportStatDialog::~QSLImportStatDialog()
{
    TUVO_TRACE_ENTRY;
    delete ui;
}

void QSLImportStatDialog::setupForm()
{
    // setupUi has to run before the connects, because it creates buttonBox.
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void QSLImportStatDialog::showStat(qulonglong updated, qulonglong downloaded, qulonglong unmatched,
                                   qulonglong errors, const QString &newQSLs, const QString &updatedQSOs,
                                   const QString &unmatchedQSLs, const QString &warnings)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << updated << downloaded << unmatched << errors;

    ui->updatedNumber->setText(QString::number(updated));
    ui->downloadedNumber->setText(QString::number(downloaded));
    ui->unmatchedNumber->setText(QString::number(unmatched));
    ui->errorsNumber->setText(QString::number(errors));

    const QList<QPair<QString, QString>> pairs = {
        {tr("New QSLs:"), newQSLs},
        {tr("Updated QSOs:"), updatedQSOs},
        {tr("Unmatched QSLs:"), unmatchedQSLs},
        {tr("Warnings (values not stored):"), warnings},
    };
    QStringList sections;
    for (const auto &pair : pairs) {
        // Trimming drops the trailing blank lines that appendBlock leaves. A text that is empty or
        // only whitespace gets no section, and when all four are empty the details box is left
        // empty.
        const QString text = pair.second.trimmed();
        if (!text.isEmpty())
            sections << QStringLiteral("*** ") + pair.first + QLatin1Char('\n') + text;
    }
    ui->detailsText->setPlainText(sections.join(QStringLiteral("\n\n")));
}

#include "moc_qslimportstatdialog.cpp"
