/*
 * An SQL console on the log. Typed statements run on a read-only SQLite connection of their own
 * and fill a query model shown through a sorting proxy, cut off near rowCap rows. A result can be
 * written as tab- or comma-separated text through QSaveFile. When it carries contact ids, the
 * matching contacts go to the log's ExportDialog instead. Queries are opened from and saved to
 * ".sql" files, and the dialog also sets logging filter rules and switches, labels and saves the
 * debug log file. The constructor registers the connection; the destructor clears the model before
 * removing it.
 */
#include "ui/devtoolsdialog.h"
#include "ui_devtoolsdialog.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QSet>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTextStream>

#include "core/debuglog.h"
#include "core/logdatabase.h"
#include "models/compactsqlresult.h"
#include "ui/component/screenfit.h"
#include "ui/component/sqlhighlighter.h"
#include "ui/exportdialog.h"

TUVO_LOGGING_MODULE("tuvo.ui.devtoolsdialog")

namespace {
// The constructor registers the read-only connection under this name and the destructor removes
// it; readOnlyConnection looks it up by the name on every use.
const QString readOnlyConnectionName = QStringLiteral("DevToolsDialog_readonly");
// Every file dialog here shares this key: opening, saving and exporting start in the directory
// last used by any of them, which is the home directory at first.
const QString lastDirKey = QStringLiteral("devtools/lastDir");

QSqlDatabase readOnlyConnection()
{
    return QSqlDatabase::database(readOnlyConnectionName);
}

QString lastDir()
{
    return QSettings().value(lastDirKey, QDir::homePath()).toString();
}

void storeLastDir(const QString &fileName)
{
    // Only the directory of the chosen file is kept, as an absolute path.
    QSettings().setValue(lastDirKey, QFileInfo(fileName).absolutePath());
}

// Puts the written text in the file's place, or leaves the earlier file as it was; error gets
// the reason. A write that stopped short (a full disk, a size limit) shows in the stream's
// status: the file may not report it.
bool commitText(QTextStream &out, QSaveFile &file, QString &error)
{
    // The flush pushes text still buffered in the stream into the file before the status is read;
    // without it, a failing last write would go unnoticed. cancelWriting discards the partly
    // written copy, and the file in place stays as it was.
    out.flush();
    if (out.status() != QTextStream::Ok) {
        error = file.error() != QFileDevice::NoError ? file.errorString()
                                                     : DevToolsDialog::tr("The file could not be written completely.");
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}
} // namespace

DevToolsDialog::DevToolsDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DevToolsDialog)
    , m_model(new QSqlQueryModel(this))
    , m_proxy(new QSortFilterProxyModel(this))
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->openButton, &QPushButton::clicked, this, &DevToolsDialog::openQuery);
    connect(ui->saveButton, &QPushButton::clicked, this, &DevToolsDialog::saveQuery);
    connect(ui->runButton, &QPushButton::clicked, this, &DevToolsDialog::runQuery);
    connect(ui->logToFileCheckBox, &QCheckBox::toggled, this, &DevToolsDialog::logToFileToggled);
    connect(ui->applyRulesButton, &QPushButton::clicked, this, &DevToolsDialog::applyLoggingRules);
    connect(ui->saveDebugLogButton, &QPushButton::clicked, this, &DevToolsDialog::saveDebugLog);

    {
        // This handle lives only in the block, while the connection stays registered under its
        // name until the destructor. setReaderDatabase is passed connect options for read-only
        // access and the REGEXP function. A failed open only logs, and statements run on the
        // connection then fail.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), readOnlyConnectionName);
        LogDatabase::setReaderDatabase(db, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_ENABLE_REGEXP"));
        if (!db.open())
            qCWarning(lcRuntime) << "Cannot open read-only DB connection:" << db.lastError().text();
    }

    QSettings settings;
    restoreGeometry(settings.value(QStringLiteral("devtools/geometry")).toByteArray());
    ui->splitter->restoreState(settings.value(QStringLiteral("devtools/splitter")).toByteArray());
    // With no saved state, or a first pane collapsed to zero, the split defaults to 250 and 450.
    if (ui->splitter->sizes().value(0) == 0)
        ui->splitter->setSizes({250, 450});

    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    ui->sqlEditor->setFont(font);

    // The highlighter has to exist before loadSchema below, which hands it the schema's names.
    m_highlighter = new SqlHighlighter(ui->sqlEditor->document());

    // The table shows the proxy, so any sorting of the view works on the rows already fetched
    // without running the statement again.
    m_proxy->setSourceModel(m_model);
    ui->resultsTable->setModel(m_proxy);
    ui->resultsTable->horizontalHeader()->setStretchLastSection(true);
    ui->resultsTable->verticalHeader()->hide();

    auto *exportMenu = new QMenu(this);
    exportMenu->addAction(tr("TXT"), this, &DevToolsDialog::exportAsTxt);
    exportMenu->addAction(tr("CSV"), this, &DevToolsDialog::exportAsCsv);
    exportMenu->addAction(tr("ADI"), this, &DevToolsDialog::exportAsAdif);
    ui->exportButton->setMenu(exportMenu);

    // The filter lets eventFilter catch Control+Return in the editor.
    ui->sqlEditor->installEventFilter(this);

    loadSchema();
    ui->logToFileCheckBox->setChecked(isDebugLogToFileEnabled());
    updateDebugLogFileLabel();
}

DevToolsDialog::~DevToolsDialog()
{
    QSettings settings;
    // Geometry and splitter state are saved before ui is deleted, while the splitter still exists.
    settings.setValue(QStringLiteral("devtools/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("devtools/splitter"), ui->splitter->saveState());
    delete ui;
    // The model's query holds the connection; it has to go first.
    m_model->clear();
    QSqlDatabase::removeDatabase(readOnlyConnectionName);
}

bool DevToolsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->sqlEditor && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only the main keyboard's Return: the keypad's Enter is Qt::Key_Enter.
        if (key->key() == Qt::Key_Return && (key->modifiers() & Qt::ControlModifier)
            && !(key->modifiers() & Qt::KeypadModifier)) {
            runQuery();
            return true;
        }
        // Every other key in the editor is returned unfiltered so the editor types it; events of
        // other objects go to QDialog.
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

void DevToolsDialog::runQuery()
{
    TUVO_TRACE_ENTRY;

    // Text that is only whitespace runs nothing and leaves the last result in place.
    const QString statement = ui->sqlEditor->toPlainText().trimmed();
    if (statement.isEmpty())
        return;

    QElapsedTimer timer;
    timer.start();
    // The rows read are kept by the result itself, so that the statement can be finished once
    // the rows shown are in: a statement left open would hold its read transaction as long as
    // the dialog shows the result, and the log's journal could not be checkpointed meanwhile.
    auto *rows = new CompactSqlResult(readOnlyConnection());
    // The query is built on the result object rather than on the connection, so the model's rows
    // come from it; the model takes the query over by move.
    QSqlQuery query(rows);
    query.exec(statement);
    m_model->setQuery(std::move(query));
    // An error turns the status red, and the next successful run clears the colour again.
    if (m_model->lastError().isValid()) {
        ui->statusLabel->setStyleSheet(QStringLiteral("QLabel { color : red; }"));
        ui->statusLabel->setText(tr("Error: %1").arg(m_model->lastError().text()));
        return;
    }
    ui->statusLabel->setStyleSheet(QString());
    // Rows arrive in the model's fetch batches until rowCap is reached, so the count shown can
    // pass rowCap by part of a batch. Any rows still left are then given up by finishing the read.
    while (m_model->canFetchMore()) {
        if (m_model->rowCount() >= rowCap)
            break;
        m_model->fetchMore();
    }
    const bool truncated = m_model->canFetchMore();
    if (truncated)
        rows->finishReading();
    // The time covers executing and fetching, not the column resizing after it.
    const qint64 elapsed = timer.elapsed();
    const int shown = m_model->rowCount();
    ui->resultsTable->resizeColumnsToContents();

    if (truncated)
        ui->statusLabel->setText(tr("%1 row(s) shown (truncated at %2) in %3 ms").arg(shown).arg(rowCap).arg(elapsed));
    else
        ui->statusLabel->setText(tr("%1 row(s) returned in %2 ms").arg(shown).arg(elapsed));
}

bool DevToolsDialog::askSaveFileName(const QString &caption, const QString &filter, const QString &suffix,
                                     QString &fileName)
{
    QString name = QFileDialog::getSaveFileName(this, caption, lastDir(), filter);
    if (name.isEmpty())
        return false;
    // The suffix is added unless the name already ends with it in any case: "calls" becomes
    // "calls.csv", while "calls.CSV" stays. An empty suffix adds nothing.
    if (!suffix.isEmpty() && !name.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
        name += QLatin1Char('.') + suffix;
    storeLastDir(name);
    // fileName is set only when the operator picked a name; a cancel leaves it untouched and
    // returns false.
    fileName = name;
    return true;
}

void DevToolsDialog::exportModel(const QString &caption, const QString &filter, const QString &suffix,
                                 const QString &separator, std::function<QString(const QString &)> escape)
{
    TUVO_TRACE_ENTRY;

    // This check comes before the file dialog, so an empty result never asks for a name.
    if (m_model->rowCount() == 0) {
        QMessageBox::information(this, tr("Export"), tr("No results to export."));
        return;
    }
    QString fileName;
    if (!askSaveFileName(caption, filter, suffix, fileName))
        return;

    // Written beside the chosen file and put in its place only when complete: a write that
    // fails half-way (a full disk) leaves an earlier file of that name whole.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QMessageBox::warning(this, tr("Export Error"), tr("Cannot open file for writing:\n%1").arg(file.errorString()));
        return;
    }
    QTextStream out(&file);
    // Only the rows fetched into the model are written, with runQuery's truncation, and in the
    // model's order rather than the view's sorting. The header line comes first and also goes
    // through escape.
    const int rows = m_model->rowCount();
    const int columns = m_model->columnCount();
    const auto writeLine = [&](const std::function<QString(int)> &cell) {
        QStringList cells;
        cells.reserve(columns);
        for (int column = 0; column < columns; ++column)
            cells.append(escape(cell(column)));
        // Each line ends in '\n', which the Text open mode turns into the platform's line ending.
        out << cells.join(separator) << '\n';
    };
    writeLine([this](int column) { return m_model->headerData(column, Qt::Horizontal).toString(); });
    for (int row = 0; row < rows; ++row)
        writeLine([this, row](int column) { return m_model->index(row, column).data().toString(); });
    QString error;
    if (!commitText(out, file, error)) {
        qCWarning(lcRuntime) << "Cannot write the export file" << fileName << error;
        QMessageBox::warning(this, tr("Export Error"), tr("Cannot write the file:\n%1").arg(error));
        return;
    }

    // The count is the rows written, without the header line.
    ui->statusLabel->setText(tr("Exported %1 row(s) to %2").arg(rows).arg(QFileInfo(fileName).fileName()));
}

void DevToolsDialog::exportAsTxt()
{
    TUVO_TRACE_ENTRY;
    exportModel(tr("TXT"), tr("Text Files (*.txt);;All Files (*)"), QStringLiteral("txt"), QStringLiteral("\t"),
                [](const QString &cell) { return cell; });
}

QString DevToolsDialog::csvEscape(const QString &cell)
{
    // A cell is quoted only when it holds a comma, a double quote or a line break, and its quotes
    // are then doubled. So a"b becomes "a""b", x,y becomes "x,y", and plain text stays bare.
    if (cell.contains(QLatin1Char(',')) || cell.contains(QLatin1Char('"')) || cell.contains(QLatin1Char('\n'))
        || cell.contains(QLatin1Char('\r'))) {
        QString quoted = cell;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    return cell;
}

void DevToolsDialog::exportAsCsv()
{
    TUVO_TRACE_ENTRY;
    exportModel(tr("CSV"), tr("CSV Files (*.csv);;All Files (*)"), QStringLiteral("csv"), QStringLiteral(","),
                &DevToolsDialog::csvEscape);
}

bool DevToolsDialog::fetchContacts(const QList<qint64> &ids, QList<QSqlRecord> &contacts, QString &error)
{
    TUVO_TRACE_ENTRY;

    contacts.clear();
    // The ids travel as one bound JSON list: a statement with a placeholder per id would hit
    // SQLite's limit on bound values long before a large log runs out of contacts.
    QJsonArray list;
    // Example: ids 7 and 12 are bound as the text [7,12], which json_each turns into one row per
    // value.
    for (qint64 id : ids)
        list.append(id);
    // This reads through the default connection, not the dialog's read-only one.
    QSqlQuery query(QSqlDatabase::database());
    if (!query.prepare(QStringLiteral("SELECT * FROM contacts WHERE id IN (SELECT value FROM json_each(?)) "
                                      "ORDER BY start_time ASC"))) {
        qWarning() << "Cannot prepare select statement for contacts table" << query.lastError().text();
        error = query.lastError().text();
        return false;
    }
    query.addBindValue(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
    if (!query.exec()) {
        error = query.lastError().text();
        return false;
    }
    // contacts ends up holding every matching record in start_time order; an id without a contact
    // is simply absent.
    while (query.next())
        contacts.append(query.record());
    return true;
}

void DevToolsDialog::exportAsAdif()
{
    TUVO_TRACE_ENTRY;

    if (m_model->rowCount() == 0) {
        QMessageBox::information(this, tr("Export"), tr("No results to export."));
        return;
    }
    int idColumn = -1;
    // The first column whose header reads "id" in any case is the one used.
    for (int column = 0; column < m_model->columnCount(); ++column) {
        if (m_model->headerData(column, Qt::Horizontal).toString().compare(QStringLiteral("id"), Qt::CaseInsensitive)
            == 0) {
            idColumn = column;
            break;
        }
    }
    if (idColumn < 0) {
        QMessageBox::warning(this, tr("ADIF Export"),
                             tr("ADIF export requires the query to include the contacts 'id' column.\n\nExample:\n"
                                "  SELECT id, callsign FROM contacts WHERE ..."));
        return;
    }

    QList<qint64> ids;
    QSet<qint64> seen;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        bool ok = false;
        // Cells that do not parse as whole numbers, NULLs among them, are skipped, and each id is
        // kept once. Only rows fetched into the model count.
        const qint64 id = m_model->index(row, idColumn).data().toString().toLongLong(&ok);
        if (ok && !seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
        }
    }
    if (ids.isEmpty()) {
        QMessageBox::information(this, tr("ADIF Export"), tr("No valid contact IDs found in the result set."));
        return;
    }

    QList<QSqlRecord> contacts;
    QString error;
    if (!fetchContacts(ids, contacts, error)) {
        QMessageBox::warning(this, tr("ADIF Export"), tr("Failed to retrieve contact records:\n%1").arg(error));
        return;
    }
    // Ids that match no contact are not an error by themselves; only an empty list stops here.
    if (contacts.isEmpty()) {
        QMessageBox::information(this, tr("ADIF Export"), tr("No matching contacts found in the database."));
        return;
    }
    // The log's own export: the operator picks the format, the file and the columns there, and
    // an earlier file of that name stays whole until a complete export replaces it.
    ExportDialog dialog(contacts, this);
    dialog.exec();
}

void DevToolsDialog::loadSchema()
{
    TUVO_TRACE_ENTRY;

    QStringList names;
    QSqlDatabase db = readOnlyConnection();
    QSqlQuery tables(db);
    // Tables and views are both listed, sorted by name. If the catalogue cannot be read, the
    // highlighter gets an empty list.
    if (!tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') ORDER BY name"))) {
        qCWarning(lcRuntime) << "Failed to query sqlite_master:" << tables.lastError().text();
    } else {
        QStringList tableNames;
        while (tables.next())
            tableNames.append(tables.value(0).toString());
        for (const QString &table : std::as_const(tableNames)) {
            names.append(table);
            QSqlQuery columns(db);
            // The name comes from the database's own catalogue, with its quotes doubled.
            QString quoted = table;
            quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            if (!columns.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted))) {
                qCWarning(lcRuntime) << "PRAGMA table_info failed for" << table << columns.lastError().text();
                continue;
            }
            // Field 1 of each table_info row is the column name. A column name is added only once,
            // compared case-insensitively with every name so far, table names included. A table
            // whose columns cannot be read contributes only its own name.
            while (columns.next()) {
                const QString column = columns.value(1).toString();
                if (!names.contains(column, Qt::CaseInsensitive))
                    names.append(column);
            }
        }
    }
    m_highlighter->addIdentifierRules(names);
}

void DevToolsDialog::openQuery()
{
    TUVO_TRACE_ENTRY;

    const QString fileName = QFileDialog::getOpenFileName(this, tr("Open SQL Query"), lastDir(),
                                                          tr("SQL Files (*.sql);;All Files (*)"));
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QMessageBox::warning(this, tr("Open Error"), tr("Cannot open file:\n%1").arg(file.errorString()));
        return;
    }
    // The file's text replaces the editor's whole content; the directory is remembered only after
    // a successful open.
    ui->sqlEditor->setPlainText(QTextStream(&file).readAll());
    storeLastDir(fileName);
}

void DevToolsDialog::saveQuery()
{
    TUVO_TRACE_ENTRY;

    QString fileName = QFileDialog::getSaveFileName(this, tr("Save SQL Query"), lastDir(),
                                                    tr("SQL Files (*.sql);;All Files (*)"));
    if (fileName.isEmpty())
        return;
    // This follows the same suffix rule as askSaveFileName: "q" becomes "q.sql".
    if (!fileName.endsWith(QStringLiteral(".sql"), Qt::CaseInsensitive))
        fileName += QStringLiteral(".sql");
    // As for the exports: an earlier file stays whole unless the new text was written completely.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QMessageBox::warning(this, tr("Save Error"), tr("Cannot save file:\n%1").arg(file.errorString()));
        return;
    }
    QTextStream out(&file);
    out << ui->sqlEditor->toPlainText();
    QString error;
    if (!commitText(out, file, error)) {
        qCWarning(lcRuntime) << "Cannot write the query file" << fileName << error;
        QMessageBox::warning(this, tr("Save Error"), tr("Cannot save file:\n%1").arg(error));
        return;
    }
    // The directory is remembered only once the file is in place.
    storeLastDir(fileName);
    ui->statusLabel->setText(tr("Query saved to %1").arg(QFileInfo(fileName).fileName()));
}

void DevToolsDialog::applyLoggingRules()
{
    TUVO_TRACE_ENTRY;

    const QString rules = ui->loggingRulesEdit->text().trimmed();
    if (rules.isEmpty()) {
        // An empty rule line goes back to the default level through applyDebugLevel instead of
        // installing an empty rule set.
        applyDebugLevel(4);
        ui->statusLabel->setText(tr("Logging rules cleared (defaults)"));
        return;
    }
    // Debug output of every category is switched off first. The operator's rules come after it,
    // and since later rules win, they can turn single categories back on, such as
    // "tuvo.ui.devtoolsdialog.debug=true".
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n") + rules);
    ui->statusLabel->setText(tr("Logging rules applied"));
}

void DevToolsDialog::logToFileToggled(bool checked)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << checked;

    if (checked) {
        setDebugLogToFileEnabled(true);
        qWarning() << "Debug file logging enabled by user";
    } else {
        setDebugLogToFileEnabled(false);
        // Switching off also closes the file that was being written; the label and the save button
        // then follow the new state.
        closeDebugLogFile();
    }
    updateDebugLogFileLabel();
}

void DevToolsDialog::updateDebugLogFileLabel()
{
    TUVO_TRACE_ENTRY;

    const QString name = getDebugLogFileName();
    // The label names the file only while file logging is on. The save button depends only on the
    // file existing, so an existing file can still be saved with file logging off.
    if (!name.isEmpty() && isDebugLogToFileEnabled())
        ui->debugLogFileLabel->setText(tr("Log file: %1").arg(name));
    else
        ui->debugLogFileLabel->setText(tr("File logging is disabled"));
    ui->saveDebugLogButton->setEnabled(!name.isEmpty() && QFile::exists(name));
}

void DevToolsDialog::saveDebugLog()
{
    TUVO_TRACE_ENTRY;

    const QString source = getDebugLogFileName();
    if (source.isEmpty() || !QFile::exists(source)) {
        QMessageBox::information(this, tr("Save Debug Log"), tr("No debug log file is currently being written"));
        return;
    }
    // The proposed name is the log's own file name in the last used directory.
    const QString proposal = lastDir() + QLatin1Char('/') + QFileInfo(source).fileName();
    QString fileName = QFileDialog::getSaveFileName(this, tr("Save Debug Log"), proposal,
                                                    tr("Log Files (*.log);;All Files (*)"));
    if (fileName.isEmpty())
        return;
    if (!fileName.endsWith(QStringLiteral(".log"), Qt::CaseInsensitive))
        fileName += QStringLiteral(".log");
    // QFile::copy does not overwrite an existing file, so a file of the chosen name is removed
    // first.
    if (QFile::exists(fileName))
        QFile::remove(fileName);
    if (!QFile::copy(source, fileName)) {
        QMessageBox::warning(this, tr("Save Debug Log"), tr("Failed to copy the debug log file."));
        return;
    }
    storeLastDir(fileName);
    ui->statusLabel->setText(tr("Debug log saved to %1").arg(QFileInfo(fileName).fileName()));
}

#include "moc_devtoolsdialog.cpp"
