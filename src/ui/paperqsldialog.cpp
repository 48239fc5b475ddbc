/*
 * Shows the paper QSL cards of one contact as rows of Remove, Open and star buttons beside the
 * card name, and imports new cards from files. The cards live in a QSLStorage owned by the dialog,
 * and every button acts on it at once. A row changes only after its store call succeeds. fileNames
 * holds each shown card name once, and starButtons finds a row's star by that name, so an import
 * under a name already shown updates that row instead of adding another.
 */
#include "ui/paperqsldialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include "core/debuglog.h"
#include "core/tempdir.h"
#include "data/qslstorage.h"
#include "ui/component/screenfit.h"
#include "ui/qslcardfile.h"
#include "ui_paperqsldialog.h"

TUVO_LOGGING_MODULE("tuvo.ui.paperqsldialog")

namespace {

// Settings key for the folder of the last imported file, where the file picker opens next; the
// home folder until a file has been imported.
const QString kLastPathKey = QStringLiteral("paperqslimport/last_path");
const QString kStar = QString(QChar(0x2605));
const QString kNoStar = QString(QChar(0x2606));

} // namespace

PaperQSLDialog::PaperQSLDialog(const QSqlRecord &qso, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::PaperQSLDialog)
    , qslStorage(new QSLStorage(this))
    , qsoRecord(qso)
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    ui->setupUi(this);
    // Without the theme's folder-open icon, the icon the form gives the button is cleared.
    if (!QIcon::hasThemeIcon(QStringLiteral("folder-open")))
        ui->addFileButton->setIcon(QIcon());
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->addFileButton, &QPushButton::clicked, this, &PaperQSLDialog::addFileClick);

    // Adds rows for the cards already stored for this contact before the dialog is shown.
    showAvailableFiles();
}

PaperQSLDialog::~PaperQSLDialog()
{
    TUVO_TRACE_ENTRY;

    delete qslStorage;
    delete ui;
}

void PaperQSLDialog::addFileClick()
{
    TUVO_TRACE_ENTRY;

    QSettings settings;
    const QString startDir = settings.value(kLastPathKey, QDir::homePath()).toString();
    const QString path = QFileDialog::getOpenFileName(this, tr("Add File"), startDir);
    if (path.isEmpty())
        return;
    importFile(path);
}

bool PaperQSLDialog::importFile(const QString &path)
{
    qCDebug(lcRuntime) << "selected file " << path;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        warn(tr("Cannot read the file %1").arg(path));
        return false;
    }
    // Remembered as soon as the file opens, so the folder is kept even when reading or storing
    // then fails.
    QSettings().setValue(kLastPathKey, QFileInfo(path).path());

    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        warn(tr("Cannot read the file %1").arg(path));
        return false;
    }
    QSLObject card;
    // The contact's id column ties the card to this contact; the other store calls here pass the
    // same id or the whole record.
    card.contactId = qsoRecord.value(QStringLiteral("id")).toULongLong();
    card.source = QSLObject::PAPER;
    card.name = QFileInfo(path).fileName();
    card.data = bytes;
    if (!qslStorage->add(card)) {
        warn(tr("Cannot store the QSL card %1").arg(card.name));
        return false;
    }
    // A replaced card lost its favourite mark in the store: its existing row must say so.
    if (QPushButton *star = starButtons.value(card.name))
        star->setText(qslStorage->isFavorite(card.contactId, QSLObject::PAPER, card.name) ? kStar : kNoStar);
    // For a name already shown, addFileToDialog returns at once, so a re-import leaves a single
    // row.
    addFileToDialog(path);
    return true;
}

void PaperQSLDialog::showAvailableFiles()
{
    TUVO_TRACE_ENTRY;

    // Each name comes back as stored, so it is passed as storedName and kept whole.
    const QStringList names = qslStorage->getAvailableQSLNames(qsoRecord, QSLObject::PAPER);
    for (const QString &name : names)
        addFileToDialog(name, name);
}

void PaperQSLDialog::addFileToDialog(const QString &fileName, const QString &storedName)
{
    TUVO_TRACE_ENTRY;

    // A stored name is kept whole: it came from another machine or a download and is the
    // card's key, even when it looks like a path.
    const QString name = storedName.isEmpty() ? QFileInfo(fileName).fileName() : storedName;
    qCDebug(lcParams) << name;

    // A name already listed gets no second row; names differing only in case count as distinct.
    if (fileNames.contains(name, Qt::CaseSensitive))
        return;
    fileNames << name;

    // fileRowCount only grows, so object names stay distinct after removals: with rows 0 to 2
    // shown and row 1 removed, the next row is numbered 3.
    const QString number = QString::number(fileRowCount);
    const quint64 contactId = qsoRecord.value(QStringLiteral("id")).toULongLong();

    auto *row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("fileLayout%1").arg(number));

    auto *removeButton = new QPushButton(tr("Remove"), this);
    removeButton->setObjectName(QStringLiteral("removeButton%1").arg(number));
    auto *openButton = new QPushButton(tr("Open"), this);
    openButton->setObjectName(QStringLiteral("openButton%1").arg(number));
    // The star starts from the store's favourite mark; toggleFavorite later reads the state back
    // from this text.
    auto *favButton = new QPushButton(qslStorage->isFavorite(contactId, QSLObject::PAPER, name) ? kStar : kNoStar, this);
    favButton->setObjectName(QStringLiteral("favButton%1").arg(number));
    favButton->setFixedWidth(30);
    favButton->setToolTip(tr("Toggle Favorite"));
    // At most 80 characters are shown, in a fixed 200 pixel column.
    auto *label = new QLabel(name.left(80), this);
    label->setObjectName(QStringLiteral("fileLabel%1").arg(number));
    label->setMinimumWidth(200);
    label->setMaximumWidth(200);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Shown as text, never as markup: the name may come from another machine.
    label->setTextFormat(Qt::PlainText);

    // A stored name decides by its extension alone; it names no file here.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(
        fileName, storedName.isEmpty() ? QMimeDatabase::MatchDefault : QMimeDatabase::MatchExtension);
    if (mime.name().contains(QLatin1String("image"), Qt::CaseInsensitive)) {
        // The tooltip shows the card inline as an image, from the bytes read back from the store
        // rather than from the file.
        const QSLObject card = qslStorage->getQSL(qsoRecord, QSLObject::PAPER, name);
        label->setToolTip(QStringLiteral("<img src='data:%0;base64, %1'>")
                              .arg(mime.name(), QString::fromLatin1(card.data.toBase64())));
    }

    row->addWidget(removeButton);
    row->addWidget(openButton);
    row->addWidget(favButton);
    row->addWidget(label);
    ui->filesListLayout->addLayout(row);
    starButtons.insert(name, favButton);
    fileRowCount++;

    // The lambdas capture the name, not the row number, so they still act on the right card after
    // other rows are removed.
    connect(removeButton, &QPushButton::clicked, this, [this, name, row]() { removeCard(name, row); });
    connect(openButton, &QPushButton::clicked, this, [this, name]() { openCard(name); });
    connect(favButton, &QPushButton::clicked, this, [this, name, favButton]() { toggleFavorite(name, favButton); });
}

void PaperQSLDialog::removeCard(const QString &name, QLayout *row)
{
    const auto answer = QMessageBox::question(this, tr("Delete"), tr("Delete QSL?"),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer != QMessageBox::Yes)
        return;
    // When the store refuses, the row stays, so the list still matches the store.
    if (!qslStorage->remove(qsoRecord, QSLObject::PAPER, name))
        return;

    // The Remove button is the sender of the click being handled: its row goes once control
    // is back in the event loop.
    while (QLayoutItem *item = row->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // With its items gone, the empty row is detached from the file list and deleted later, like
    // its widgets.
    ui->filesListLayout->removeItem(row);
    row->deleteLater();
    // Forgetting the name lets a later import under the same name add a fresh row.
    fileNames.removeAll(name);
    starButtons.remove(name);
}

void PaperQSLDialog::openCard(const QString &name)
{
    if (!tempDir().isValid()) {
        qCDebug(lcRuntime) << "Temp directory" << tempDir().path() << "for QSL is not valid";
        warn(tr("The temporary folder is not available: the QSL card cannot be opened."));
        return;
    }
    const QSLObject card = qslStorage->getQSL(qsoRecord, QSLObject::PAPER, name);
    // The path handed back through this pointer is named in the write failure warning.
    QString target;
    switch (QSLCardFile::open(this, tempDir().path(), qsoRecord.value(QStringLiteral("id")).toULongLong(),
                              QSLObject::PAPER, name, card.data, &target)) {
    case QSLCardFile::OpenResult::Opened:
    case QSLCardFile::OpenResult::Declined:
        break;
    case QSLCardFile::OpenResult::UnusableName:
        warn(tr("The QSL card name %1 cannot be used as a file name.").arg(name));
        break;
    case QSLCardFile::OpenResult::NoFolder:
        warn(tr("The temporary folder is not available: the QSL card cannot be opened."));
        break;
    case QSLCardFile::OpenResult::WriteFailed:
        qWarning() << "Cannot open file for QSL";
        warn(tr("Cannot write a copy of the QSL card to %1").arg(target));
        break;
    }
}

void PaperQSLDialog::toggleFavorite(const QString &name, QPushButton *star)
{
    // The button's text is the only record of the current state here.
    const bool wasFavorite = star->text() == kStar;
    const quint64 contactId = qsoRecord.value(QStringLiteral("id")).toULongLong();
    if (!qslStorage->setFavorite(contactId, QSLObject::PAPER, name, !wasFavorite))
        return;
    // The text flips only after the store accepts the new mark, so a failure leaves the old star.
    star->setText(wasFavorite ? kNoStar : kStar);
}

void PaperQSLDialog::warn(const QString &text)
{
    // The texts name cards and files, which may come from another machine.
    QMessageBox box(QMessageBox::Warning, tr("Tuvo Warning"), text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

#include "moc_paperqsldialog.cpp"
