#include "ui/logbookwidget.h"

#include <QDate>
#include <QDesktopServices>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStyleFactory>
#include <QUrl>

#include "core/debuglog.h"
#include "core/genericcallbook.h"
#include "core/logparam.h"
#include "data/data.h"
#include "models/logbookmodel.h"
#include "models/sqllistmodel.h"
#include "service/clublog/clublogbase.h"
#include "service/eqsl/eqslqsldownloader.h"
#include "ui/columnsettingdialog.h"
#include "ui/component/callsigndelegate.h"
#include "ui/component/comboformatdelegate.h"
#include "ui/component/dateformatdelegate.h"
#include "ui/component/distanceformatdelegate.h"
#include "ui/component/modesubmodedelegate.h"
#include "ui/component/proxystyle.h"
#include "ui/component/submodedelegate.h"
#include "ui/component/textboxdelegate.h"
#include "ui/component/timestampformatdelegate.h"
#include "ui/component/unitformatdelegate.h"
#include "ui/exportdialog.h"
#include "ui/paperqsldialog.h"
#include "ui/qsodetaildialog.h"
#include "ui_logbookwidget.h"

TUVO_LOGGING_MODULE("tuvo.ui.logbookwidget")

namespace {

using LM = LogbookModel;

// Rows loaded at once by a selection, before scrolling asks for more.
constexpr int initialRows = 5000;

const QList<int> defaultColumns = {LM::COLUMN_START_TIME, LM::COLUMN_CALLSIGN,  LM::COLUMN_RST_RCVD,
                                   LM::COLUMN_RST_SENT,   LM::COLUMN_FREQ,      LM::COLUMN_MODE,
                                   LM::COLUMN_SUBMODE,    LM::COLUMN_NAME_INTL, LM::COLUMN_QTH_INTL,
                                   LM::COLUMN_COMMENT_INTL};

} // namespace

LogbookWidget::LogbookWidget(QWidget *parent)
    : QWidget(parent),
      m_ui(new Ui::LogbookWidget)
{
    TUVO_TRACE_ENTRY;

    m_ui->setupUi(this);
    m_ui->actionDeleteContact->setProperty("changeableshortcut", true);

    m_model = new LogbookModel(this, QSqlDatabase::database());
    connect(m_model, &LogbookModel::beforeUpdate, this, &LogbookWidget::handleBeforeUpdate);
    connect(m_model, &LogbookModel::beforeDelete, this, &LogbookWidget::handleBeforeDelete);

    QTableQSOView *table = m_ui->contactTable;
    connect(table, &QTableQSOView::dataCommitted, this, [this] { emit logbookUpdated(); });

    connect(m_ui->actionDeleteContact, &QAction::triggered, this, &LogbookWidget::deleteContact);
    connect(m_ui->actionLookup, &QAction::triggered, this, &LogbookWidget::lookupSelectedCallsign);
    connect(m_ui->actionEditContact, &QAction::triggered, this, &LogbookWidget::editContact);
    connect(m_ui->actionDisplayedColumns, &QAction::triggered, this, &LogbookWidget::displayedColumns);
    connect(table, &QTableQSOView::doubleClicked, this, &LogbookWidget::doubleClickColumn);
    connect(m_ui->actionExportAs, &QAction::triggered, this, &LogbookWidget::exportContact);
    connect(m_ui->actionSendDXCSpot, &QAction::triggered, this, &LogbookWidget::sendDXCSpot);

    table->setModel(m_model);
    const auto separator = [this] {
        auto *action = new QAction(this);
        action->setSeparator(true);
        return action;
    };
    table->addActions({m_ui->actionEditContact, m_ui->actionFilter, m_ui->actionLookup, m_ui->actionSendDXCSpot,
                       separator(), m_ui->actionExportAs, m_ui->actionCallbookLookup, separator(),
                       m_ui->actionDisplayedColumns, separator(), m_ui->actionQSLRcvd, m_ui->actionQSLRequested,
                       separator(), m_ui->actionDeleteContact});

    connect(m_ui->actionQSLRcvd, &QAction::triggered, this, &LogbookWidget::markQslReceived);
    connect(m_ui->actionQSLRequested, &QAction::triggered, this, &LogbookWidget::markQslRequested);

    table->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table->horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            &LogbookWidget::showTableHeaderContextMenu);

    // Column delegates.
    const auto setDelegate = [table](const QList<int> &columns, QAbstractItemDelegate *delegate) {
        for (int column : columns)
            table->setItemDelegateForColumn(column, delegate);
    };
    setDelegate({LM::COLUMN_START_TIME, LM::COLUMN_END_TIME}, new TimestampFormatDelegate(table));
    setDelegate({LM::COLUMN_CALLSIGN}, new CallsignDelegate(table));
    setDelegate({LM::COLUMN_FREQ, LM::COLUMN_FREQ_RX}, new UnitFormatDelegate(QString(), 6, 0.001, table));
    setDelegate({LM::COLUMN_TX_PWR, LM::COLUMN_RX_PWR}, new UnitFormatDelegate(QStringLiteral("W"), 3, 0.1, table));
    setDelegate({LM::COLUMN_ALTITUDE, LM::COLUMN_MY_ALTITUDE}, new UnitFormatDelegate(QStringLiteral("m"), 2, 0.1, table));
    setDelegate({LM::COLUMN_ANT_AZ, LM::COLUMN_ANT_EL}, new UnitFormatDelegate(QString(), 1, 0.1, table));
    setDelegate({LM::COLUMN_AGE, LM::COLUMN_A_INDEX, LM::COLUMN_FISTS, LM::COLUMN_FISTS_CC, LM::COLUMN_IOTA_ISLAND_ID,
                 LM::COLUMN_K_INDEX, LM::COLUMN_MAX_BURSTS, LM::COLUMN_MY_CQ_ZONE, LM::COLUMN_MY_DXCC,
                 LM::COLUMN_MY_FISTS, LM::COLUMN_MY_IOTA_ISLAND_ID, LM::COLUMN_MY_ITU_ZONE, LM::COLUMN_NR_BURSTS,
                 LM::COLUMN_NR_PINGS, LM::COLUMN_SFI, LM::COLUMN_SRX, LM::COLUMN_STX, LM::COLUMN_TEN_TEN,
                 LM::COLUMN_UKSMG},
                new UnitFormatDelegate(QString(), 0, 1, table));
    setDelegate({LM::COLUMN_DISTANCE}, new DistanceFormatDelegate(1, 0.1, table));
    setDelegate({LM::COLUMN_QSL_RDATE, LM::COLUMN_QSL_SDATE, LM::COLUMN_LOTW_QSLRDATE, LM::COLUMN_LOTW_QSLSDATE,
                 LM::COLUMN_CLUBLOG_QSO_UPLOAD_DATE, LM::COLUMN_EQSL_QSLRDATE, LM::COLUMN_EQSL_QSLSDATE,
                 LM::COLUMN_HRDLOG_QSO_UPLOAD_DATE, LM::COLUMN_QRZCOM_QSO_UPLOAD_DATE,
                 LM::COLUMN_HAMLOGEU_QSO_UPLOAD_DATE, LM::COLUMN_HAMQTH_QSO_UPLOAD_DATE, LM::COLUMN_DCL_QSLRDATE,
                 LM::COLUMN_DCL_QSLSDATE, LM::COLUMN_QRZCOM_QSO_DOWNLOAD_DATE},
                new DateFormatDelegate(table));
    auto *bands = new SqlListModel(QStringLiteral("SELECT name FROM bands ORDER BY start_freq"), QStringLiteral(" "), table);
    setDelegate({LM::COLUMN_BAND, LM::COLUMN_BAND_RX}, new ComboFormatDelegate(bands, table));
    auto *modes = new SqlListModel(QStringLiteral("SELECT name FROM modes"), QStringLiteral(" "), table);
    setDelegate({LM::COLUMN_MODE}, new ComboFormatDelegate(modes, table));
    setDelegate({LM::COLUMN_CONT}, new ComboFormatDelegate(QStringList{QStringLiteral(" ")} + Data::getContinentList(), table));
    Data *data = Data::instance();
    QStringList propagationIds{QString()};
    for (const QString &text : data->propagationModesList()) {
        const QString id = data->propagationModeTextToID(text);
        if (!id.isEmpty())
            propagationIds << id;
    }
    std::sort(propagationIds.begin() + 1, propagationIds.end());
    setDelegate({LM::COLUMN_PROP_MODE}, new ComboFormatDelegate(propagationIds, table));
    setDelegate({LM::COLUMN_SAT_MODE},
                new ComboFormatDelegate(QStringList{QStringLiteral(" "), QStringLiteral("VU"), QStringLiteral("VV"),
                                                    QStringLiteral("UV"), QStringLiteral("UU"), QStringLiteral("US"),
                                                    QStringLiteral("LU"), QStringLiteral("LS"), QStringLiteral("LX"),
                                                    QStringLiteral("VS"), QStringLiteral("SX"), QStringLiteral("K"),
                                                    QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("J"),
                                                    QStringLiteral("B"), QStringLiteral("S"), QStringLiteral("L")},
                                        table));
    setDelegate({LM::COLUMN_QSL_SENT, LM::COLUMN_LOTW_QSL_SENT, LM::COLUMN_EQSL_QSL_SENT, LM::COLUMN_DCL_QSL_SENT},
                new ComboFormatDelegate(data->qslSentEnum, table));
    setDelegate({LM::COLUMN_QSL_RCVD, LM::COLUMN_LOTW_QSL_RCVD, LM::COLUMN_EQSL_QSL_RCVD, LM::COLUMN_DCL_QSL_RCVD},
                new ComboFormatDelegate(data->qslRcvdEnum, table));
    setDelegate({LM::COLUMN_QSL_RCVD_VIA, LM::COLUMN_QSL_SENT_VIA}, new ComboFormatDelegate(data->qslViaEnum, table));
    setDelegate({LM::COLUMN_CLUBLOG_QSO_UPLOAD_STATUS, LM::COLUMN_HRDLOG_QSO_UPLOAD_STATUS,
                 LM::COLUMN_QRZCOM_QSO_UPLOAD_STATUS, LM::COLUMN_HAMLOGEU_QSO_UPLOAD_STATUS,
                 LM::COLUMN_HAMQTH_QSO_UPLOAD_STATUS},
                new ComboFormatDelegate(data->uploadStatusEnum, table));
    setDelegate({LM::COLUMN_QRZCOM_QSO_DOWNLOAD_STATUS}, new ComboFormatDelegate(data->downloadStatusEnum, table));
    setDelegate({LM::COLUMN_ANT_PATH}, new ComboFormatDelegate(data->antPathEnum, table));
    setDelegate({LM::COLUMN_FORCE_INIT, LM::COLUMN_QSO_RANDOM, LM::COLUMN_SILENT_KEY, LM::COLUMN_SWL},
                new ComboFormatDelegate(data->boolEnum, table));
    setDelegate({LM::COLUMN_QSO_COMPLETE}, new ComboFormatDelegate(data->qsoCompleteEnum, table));
    setDelegate({LM::COLUMN_MORSE_KEY_TYPE, LM::COLUMN_MY_MORSE_KEY_TYPE},
                new ComboFormatDelegate(data->morseKeyTypeEnum, table));
    setDelegate({LM::COLUMN_EQSL_AG}, new ComboFormatDelegate(data->eqslAgEnum, table));
    setDelegate({LM::COLUMN_SUBMODE}, new SubmodeDelegate(table));
    setDelegate({LM::COLUMN_MODE_SUBMODE}, new ModeSubmodeDelegate(table));
    setDelegate({LM::COLUMN_NOTES, LM::COLUMN_NOTES_INTL}, new TextBoxDelegate(this));

    const QByteArray state = LogParam::getLogbookMainTableState();
    if (state.isEmpty() || !table->horizontalHeader()->restoreState(state))
        applyDefaultColumns();

    table->setSortingEnabled(true);
    table->horizontalHeader()->setSectionsMovable(true);
    // Made once and kept for the rest of the process. It wraps its own instance of the table's
    // style: a proxy takes ownership of the style it wraps, and the application's style is
    // not the panel's to take.
    static ProxyStyle *const tableStyle = new ProxyStyle(QStyleFactory::create(table->style()->name()));
    table->setStyle(tableStyle);
    table->installEventFilter(this);

    setDefaultSort();
    filterTable();
}

LogbookWidget::~LogbookWidget()
{
    TUVO_TRACE_ENTRY;
    delete m_ui;
}

void LogbookWidget::applyDefaultColumns()
{
    QHeaderView *header = m_ui->contactTable->horizontalHeader();
    for (int column = 0; column < m_model->columnCount(); ++column) {
        header->moveSection(header->visualIndex(column), column);
        header->setSectionHidden(column, !defaultColumns.contains(column));
    }
}

void LogbookWidget::finalizeBeforeAppExit()
{
    TUVO_TRACE_ENTRY;
    saveTableHeaderState();
}

bool LogbookWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->contactTable && event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        // The whole log is never selected from the keyboard: one Del would empty it.
        if (keyEvent->matches(QKeySequence::SelectAll))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void LogbookWidget::filterTable()
{
    TUVO_TRACE_ENTRY;

    m_model->setFilter(m_conditionFilter);
    reselectModel();
}

void LogbookWidget::reselectModel()
{
    TUVO_TRACE_ENTRY;

    if (!m_model->select())
        qCWarning(lcRuntime) << "Cannot select the contacts -" << m_model->lastError().text();
    while (m_model->canFetchMore() && m_model->rowCount() < initialRows)
        m_model->fetchMore();

    qlonglong count = m_model->rowCount();
    if (m_model->canFetchMore()) {
        QString statement = QStringLiteral("SELECT COUNT(1) FROM contacts");
        if (!m_model->filter().isEmpty())
            statement += QStringLiteral(" WHERE %1").arg(m_model->filter());
        QSqlQuery query(QSqlDatabase::database());
        if (query.exec(statement) && query.next())
            count = query.value(0).toLongLong();
        else
            qCWarning(lcRuntime) << "Cannot count the contacts -" << query.lastError().text();
    }
    m_ui->filteredQSOsLabel->setText(tr("Count: %n", nullptr, int(count)));
}

void LogbookWidget::updateTable()
{
    TUVO_TRACE_ENTRY;

    // A contact saved while a delete runs must not move the rows under it.
    if (m_deleteRunning) {
        m_updatePending = true;
        return;
    }
    reselectModel();
    m_ui->countrySelectFilter->refreshModel();
    emit logbookUpdated();
}

void LogbookWidget::setDefaultSort()
{
    TUVO_TRACE_ENTRY;
    m_ui->contactTable->sortByColumn(LM::COLUMN_START_TIME, Qt::DescendingOrder);
}

void LogbookWidget::scrollToIndex(const QModelIndex &index, bool select)
{
    TUVO_TRACE_ENTRY;

    if (!index.isValid())
        return;
    QTableQSOView *table = m_ui->contactTable;
    while (index.row() >= m_model->rowCount() || table->visualRect(index).isEmpty()) {
        if (!m_model->canFetchMore())
            break;
        m_model->fetchMore();
    }
    if (m_model->canFetchMore())
        m_model->fetchMore();
    const QModelIndex target = m_model->index(index.row(), index.column());
    table->scrollTo(target, QAbstractItemView::PositionAtCenter);
    if (select)
        table->selectRow(target.row());
}

void LogbookWidget::saveTableHeaderState()
{
    TUVO_TRACE_ENTRY;
    LogParam::setLogbookMainTableState(m_ui->contactTable->horizontalHeader()->saveState());
}

void LogbookWidget::showTableHeaderContextMenu(const QPoint &point)
{
    TUVO_TRACE_ENTRY;

    QHeaderView *header = m_ui->contactTable->horizontalHeader();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("tableHeaderMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (int column = 0; column < m_model->columnCount(); ++column) {
        QAction *action = menu->addAction(m_model->headerData(column, Qt::Horizontal).toString());
        action->setCheckable(true);
        action->setChecked(!header->isSectionHidden(column));
        connect(action, &QAction::toggled, this, [this, header, column](bool shown) {
            header->setSectionHidden(column, !shown);
            if (shown && header->sectionSize(column) == 0)
                header->resizeSection(column, header->defaultSectionSize());
            saveTableHeaderState();
        });
    }
    menu->popup(header->mapToGlobal(point));
}

void LogbookWidget::displayedColumns()
{
    TUVO_TRACE_ENTRY;

    ColumnSettingDialog dialog(m_ui->contactTable, nullptr);
    dialog.exec();
    saveTableHeaderState();
}

void LogbookWidget::reloadSetting()
{
    TUVO_TRACE_ENTRY;
    updateTable();
}

QList<int> LogbookWidget::selectedRows() const
{
    QList<int> rows;
    const QItemSelectionModel *selection = m_ui->contactTable->selectionModel();
    if (!selection)
        return rows;
    const QModelIndexList indexes = selection->selectedRows();
    rows.reserve(indexes.size());
    for (const QModelIndex &index : indexes)
        rows.append(index.row());
    return rows;
}

void LogbookWidget::handleBeforeUpdate(int row, QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << row;
    emit contactUpdated(record);
}

void LogbookWidget::handleBeforeDelete(int row)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << row;

    const QSqlRecord record = m_model->record(row);
    emit contactDeleted(record);
    if (!m_blockClublogSignals)
        emit clublogContactDeleted(record);
}

void LogbookWidget::editContact()
{
    TUVO_TRACE_ENTRY;

    if (selectedRows().size() > 1) {
        const auto answer = QMessageBox::question(
            this, tr("Update"),
            tr("By updating, all selected rows will be affected.<br>The value currently edited in the column will "
               "be applied to all selected rows.<br><br>Do you want to edit them?"),
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }
    m_ui->contactTable->edit(m_ui->contactTable->currentIndex());
}

void LogbookWidget::deleteContact()
{
    TUVO_TRACE_ENTRY;

    const auto answer = QMessageBox::question(this, tr("Delete"), tr("Delete the selected contacts?"),
                                              QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;

    QTableQSOView *table = m_ui->contactTable;
    QList<int> rows = selectedRows();

    // The row above the first listed row, in the column shown at the top left: where the table
    // goes after the delete (a row number, not a contact).
    const QModelIndex topLeft = table->indexAt(QPoint(0, 0));
    const int scrollRow = rows.isEmpty() ? -1 : rows.constFirst() - 1;
    const int scrollColumn = topLeft.isValid() ? topLeft.column() : -1;

    if (ClubLogBase::isUploadImmediatelyEnabled() && rows.size() > 5) {
        const auto clublogAnswer = QMessageBox::question(
            this, tr("Delete"),
            tr("Clublog's <b>Immediately Send</b> supports only one-by-one deletion<br><br>Do you want to continue "
               "despite the fact<br>that the DELETE operation will not be sent to Clublog?"),
            QMessageBox::Yes | QMessageBox::No);
        if (clublogAnswer != QMessageBox::Yes)
            return;
        m_blockClublogSignals = true;
    }

    std::sort(rows.begin(), rows.end(), std::greater<int>());

    // The contacts are taken by id now: a contact saved during the delete selects the model
    // anew and moves rows, and a row number would then name another contact.
    struct Victim
    {
        qlonglong id;
        QSqlRecord record;
    };
    QList<Victim> victims;
    victims.reserve(rows.size());
    for (int row : std::as_const(rows))
        victims.append({m_model->data(m_model->index(row, LM::COLUMN_ID), Qt::EditRole).toLongLong(), m_model->record(row)});

    m_deleteRunning = true;
    auto *progress = new QProgressDialog(tr("Deleting QSOs"), tr("Cancel"), 0, int(victims.size()), this);
    progress->setWindowModality(Qt::WindowModal);
    progress->setValue(0);
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->setAutoClose(true);
    progress->show();

    const QByteArray headerState = table->horizontalHeader()->saveState();
    table->setUpdatesEnabled(false);
    table->setModel(nullptr);
    QCoreApplication::processEvents();

    QSqlDatabase db = QSqlDatabase::database();
    const bool transaction = db.transaction();

    QSet<uint> entities;
    QStringList failures;
    QSqlQuery remove(db);
    remove.prepare(QStringLiteral("DELETE FROM contacts WHERE id = :id"));
    int count = 0;
    for (const Victim &victim : std::as_const(victims)) {
        ++count;
        remove.bindValue(QStringLiteral(":id"), victim.id);
        if (!remove.exec() || remove.numRowsAffected() != 1) {
            const QString reason = remove.lastError().isValid() ? remove.lastError().text() : tr("not found");
            qCWarning(lcRuntime) << "Cannot delete contact" << victim.id << "-" << reason;
            failures << QStringLiteral("%1 %2: %3")
                            .arg(victim.record.value(QStringLiteral("callsign")).toString(),
                                 victim.record.value(QStringLiteral("start_time")).toString(), reason);
        } else {
            entities.insert(victim.record.value(QStringLiteral("dxcc")).toUInt());
            emit contactDeleted(victim.record);
            if (!m_blockClublogSignals)
                emit clublogContactDeleted(victim.record);
        }
        if (progress->wasCanceled())
            break;
        if (count % 50 == 0)
            progress->setValue(count);
    }

    if (transaction && !db.commit())
        qCWarning(lcRuntime) << "Cannot commit the delete -" << db.lastError().text();
    progress->setValue(int(victims.size()));
    progress->close();

    table->setModel(m_model);
    table->setUpdatesEnabled(true);
    table->horizontalHeader()->restoreState(headerState);

    m_deleteRunning = false;
    m_updatePending = false;
    updateTable();
    if (scrollRow >= 0 && scrollColumn >= 0)
        scrollToIndex(m_model->index(scrollRow, scrollColumn), true);

    m_blockClublogSignals = false;

    if (!failures.isEmpty()) {
        QMessageBox::critical(this, tr("Tuvo Error"),
                              tr("%n contact(s) could not be deleted:", nullptr, int(failures.size()))
                                  + QStringLiteral("\n\n") + failures.mid(0, 20).join(u'\n'));
    }
    emit deletedEntities(entities);
}

void LogbookWidget::updateSelectedRows(const std::function<void(int row)> &fn)
{
    TUVO_TRACE_ENTRY;

    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    const QSqlTableModel::EditStrategy strategy = m_model->editStrategy();
    m_model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    for (int row : rows)
        fn(row);
    if (!m_model->submitAll()) {
        qCWarning(lcRuntime) << "Cannot store the changed contacts -" << m_model->lastError().text();
        m_model->revertAll();
    }
    m_model->setEditStrategy(strategy);
    updateTable();
}

void LogbookWidget::markQslReceived()
{
    TUVO_TRACE_ENTRY;

    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    updateSelectedRows([this, today](int row) {
        m_model->setData(m_model->index(row, LM::COLUMN_QSL_RCVD), QStringLiteral("Y"), Qt::EditRole);
        m_model->setData(m_model->index(row, LM::COLUMN_QSL_RDATE), today, Qt::EditRole);
    });
}

void LogbookWidget::markQslRequested()
{
    TUVO_TRACE_ENTRY;

    updateSelectedRows([this](int row) {
        m_model->setData(m_model->index(row, LM::COLUMN_QSL_SENT), QStringLiteral("R"), Qt::EditRole);
    });
}

void LogbookWidget::doubleClickColumn(const QModelIndex &index)
{
    TUVO_TRACE_ENTRY;

    if (!index.isValid())
        return;
    const QString shown = index.data(Qt::DisplayRole).toString();

    if (index.column() == LM::COLUMN_EQSL_QSL_RCVD && shown == QLatin1String("Y")) {
        auto *progress = new QProgressDialog(tr("Downloading eQSL Image"), tr("Cancel"), 0, 0, this);
        progress->setWindowModality(Qt::WindowModal);
        progress->setAttribute(Qt::WA_DeleteOnClose);
        progress->setAutoClose(true);
        progress->show();
        auto *downloader = new EQSLQSLDownloader(progress);
        // The downloader is released before anything runs an event loop of its own.
        connect(downloader, &EQSLQSLDownloader::QSLImageFound, this, [progress, downloader](const QString &path) {
            downloader->deleteLater();
            progress->close();
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        });
        connect(downloader, &EQSLQSLDownloader::QSLImageError, this, [this, progress, downloader](const QString &error) {
            downloader->deleteLater();
            progress->close();
            // Shown once the downloader's signal has returned.
            QMetaObject::invokeMethod(
                this,
                [this, error] {
                    QMessageBox::critical(this, tr("Tuvo Error"), tr("eQSL Download Image failed: ") + error);
                },
                Qt::QueuedConnection);
        });
        connect(progress, &QProgressDialog::canceled, downloader, [progress, downloader] {
            qCDebug(lcRuntime) << "Operation canceled";
            downloader->abortDownload();
            downloader->deleteLater();
            progress->deleteLater();
        });
        downloader->getQSLImage(m_model->record(index.row()));
        return;
    }

    if (index.column() == LM::COLUMN_QSL_RCVD && shown == QLatin1String("Y")) {
        PaperQSLDialog dialog(m_model->record(index.row()));
        dialog.exec();
        return;
    }

    const int row = index.row();
    const int column = index.column();
    QSODetailDialog dialog(m_model->record(row));
    connect(&dialog, &QSODetailDialog::contactUpdated, this, [this](QSqlRecord &record) {
        emit contactUpdated(record);
        emit clublogContactUpdated(record);
    });
    dialog.exec();
    updateTable();
    scrollToIndex(m_model->index(row, column), true);
}

void LogbookWidget::exportContact()
{
    TUVO_TRACE_ENTRY;

    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    QList<QSqlRecord> records;
    records.reserve(rows.size());
    for (int row : rows)
        records.append(m_model->record(row));
    ExportDialog dialog(records);
    dialog.exec();
}

void LogbookWidget::sendDXCSpot()
{
    TUVO_TRACE_ENTRY;

    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    emit sendDXSpotContactReq(m_model->record(rows.constFirst()));
}

void LogbookWidget::lookupSelectedCallsign()
{
    TUVO_TRACE_ENTRY;

    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    const QString callsign = m_model->data(m_model->index(rows.constFirst(), LM::COLUMN_CALLSIGN)).toString();
    // "DL/W1ABC" must stay one path segment of the address.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(callsign));
    QDesktopServices::openUrl(QUrl(GenericCallbook::getWebLookupURL(encoded, QString(), true)));
}
