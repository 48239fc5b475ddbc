/*
 * Shows the log's contacts in a sortable table over a LogbookModel on the default database
 * connection, narrowed by a search line and five filter boxes whose conditions filterTable joins
 * into one SQL filter. The selection drives editing, deleting, QSL marking, export, spotting and
 * web lookup. Deletes and multi-row edits are each stored in one LogWriteTransaction, and deleted
 * contacts are announced only after the commit. A callbook batch walks selected contact ids one
 * query at a time; each answer or miss moves queryNextQSOLookupBatch on, until
 * finishQSOLookupBatch ends it. Column layout, search type and filter texts are saved through
 * LogParam and ViewStateStore and restored at construction.
 */
#include "ui/logbookwidget.h"

#include <QActionGroup>
#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDateTime>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringListModel>
#include <QStyleFactory>
#include <QUrl>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "core/logwritetransaction.h"
#include "core/sqllistmodel.h"
#include "data/data.h"
#include "data/dxccentitysql.h"
#include "data/qsofiltermanager.h"
#include "data/sqltext.h"
#include "models/logbookmodel.h"
#include "service/clublog/clublogbase.h"
#include "service/eqsl/eqslqsldownloader.h"
#include "service/genericcallbook.h"
#include "service/membershipqe.h"
#include "ui/columnsettingdialog.h"
#include "ui/component/callsigndelegate.h"
#include "ui/component/comboformatdelegate.h"
#include "ui/component/dateformatdelegate.h"
#include "ui/component/distanceformatdelegate.h"
#include "ui/component/modesubmodedelegate.h"
#include "ui/component/paletteiconengine.h"
#include "ui/component/proxystyle.h"
#include "ui/component/storerefusal.h"
#include "ui/component/submodedelegate.h"
#include "ui/component/textboxdelegate.h"
#include "ui/component/timestampformatdelegate.h"
#include "ui/component/unitformatdelegate.h"
#include "ui/component/viewstatestore.h"
#include "ui/exportdialog.h"
#include "ui/paperqsldialog.h"
#include "ui/qsodetaildialog.h"
#include "ui_logbookwidget.h"

TUVO_LOGGING_MODULE("tuvo.ui.logbookwidget")

namespace {

using LM = LogbookModel;

// Rows loaded at once by a selection, before scrolling asks for more.
constexpr int initialRows = 5000;

// Shown by applyDefaultColumns when no header state is saved or the saved one fails to restore;
// every other column starts hidden.
const QList<int> defaultColumns = {LM::COLUMN_START_TIME, LM::COLUMN_CALLSIGN,  LM::COLUMN_RST_RCVD,
                                   LM::COLUMN_RST_SENT,   LM::COLUMN_FREQ,      LM::COLUMN_MODE,
                                   LM::COLUMN_SUBMODE,    LM::COLUMN_NAME_INTL, LM::COLUMN_QTH_INTL,
                                   LM::COLUMN_COMMENT_INTL};

// Search types: the number stored in the settings, the column the search line matches.
enum SearchType : int
{
    // These numbers are kept in the settings, so renumbering one makes a saved search type select
    // another type, or none.
    SearchCallsign = 1,
    SearchGrid = 2,
    SearchPota = 3,
    SearchSota = 4,
    SearchWwff = 5,
    SearchIota = 6,
    SearchSig = 7,
};

} // namespace

LogbookWidget::LogbookWidget(QWidget *parent)
    : QWidget(parent),
      m_ui(new Ui::LogbookWidget)
{
    TUVO_TRACE_ENTRY;

    m_ui->setupUi(this);
    m_ui->actionDeleteContact->setProperty("changeableshortcut", true);
    // Delete elsewhere in the window (a form field, a spot list) is that widget's own key: the
    // shortcut deletes contacts only while the logbook has the focus; its menu entry always.
    m_ui->actionDeleteContact->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // In the theme's text colour, on light and dark buttons and menus alike.
    const QIcon searchIcon = PaletteIconEngine::icon(QStringLiteral(":/icons/baseline-search-24px.svg"));
    m_ui->searchTypeButton->setIcon(searchIcon);
    m_ui->actionLookup->setIcon(searchIcon);
    m_ui->actionCallbookLookup->setIcon(PaletteIconEngine::icon(QStringLiteral(":/icons/cloud_download-24px.svg")));
    m_ui->actionFilter->setIcon(PaletteIconEngine::icon(QStringLiteral(":/icons/filter_list-24px.svg")));

    // The settings keep the numbers; IOTA is 6 and SIG 7 though SIG was added first.
    const struct
    {
        int type;
        QAction *action;
        const char *column;
    } searchTypeTable[] = {{SearchCallsign, m_ui->actionSearchCallsign, "callsign"},
                           {SearchGrid, m_ui->actionSearchGrid, "gridsquare"},
                           {SearchPota, m_ui->actionSearchPOTA, "pota_ref"},
                           {SearchSota, m_ui->actionSearchSOTA, "sota_ref"},
                           {SearchWwff, m_ui->actionSearchWWFF, "wwff_ref"},
                           {SearchSig, m_ui->actionSearchSIG, "sig_intl"},
                           {SearchIota, m_ui->actionSearchIOTA, "iota"}};
    // Each action carries its type as data, which saveSearchTextFilter reads back when the group
    // is triggered. m_searchTypes maps the type to its action and column for filterTable and
    // restoreSearchTextFilter.
    for (const auto &entry : searchTypeTable) {
        entry.action->setData(entry.type);
        m_searchTypes.insert(entry.type, {entry.type, entry.action, QString::fromLatin1(entry.column)});
    }
    // Must follow the table loop: the menu and the exclusive group are built from m_searchTypes.
    setupSearchMenu();

    connect(m_ui->countrySelectFilter, &SmartSearchBox::currentTextChanged, this, &LogbookWidget::countryFilterChanged);
    connect(m_ui->bandSelectFilter, &SmartSearchBox::currentTextChanged, this, &LogbookWidget::bandFilterChanged);
    connect(m_ui->modeSelectFilter, &SmartSearchBox::currentTextChanged, this, &LogbookWidget::modeFilterChanged);
    connect(m_ui->userSelectFilter, &SmartSearchBox::currentTextChanged, this, &LogbookWidget::userFilterChanged);
    connect(m_ui->clubSelectFilter, &SmartSearchBox::currentTextChanged, this, &LogbookWidget::clubFilterChanged);
    connect(m_ui->searchTextFilter, &QLineEdit::textChanged, this, &LogbookWidget::onSearchTextChanged);
    connect(m_ui->actionFilter, &QAction::triggered, this, &LogbookWidget::filterSelectedCallsign);
    connect(m_ui->actionCallbookLookup, &QAction::triggered, this, &LogbookWidget::actionCallbookLookup);
    connect(m_ui->actionSearchCallsign, &QAction::triggered, this, &LogbookWidget::setCallsignSearch);
    connect(m_ui->actionSearchGrid, &QAction::triggered, this, &LogbookWidget::setGridsquareSearch);
    connect(m_ui->actionSearchPOTA, &QAction::triggered, this, &LogbookWidget::setPotaSearch);
    connect(m_ui->actionSearchSOTA, &QAction::triggered, this, &LogbookWidget::setSotaSearch);
    connect(m_ui->actionSearchWWFF, &QAction::triggered, this, &LogbookWidget::setWwffSearch);
    connect(m_ui->actionSearchSIG, &QAction::triggered, this, &LogbookWidget::setSigSearch);
    connect(m_ui->actionSearchIOTA, &QAction::triggered, this, &LogbookWidget::setIOTASearch);

    // The default connection, the same one loadRowsAndCount counts over and the deletes run on.
    m_model = new LogbookModel(this, QSqlDatabase::database());
    // Announced once committed, never for a change the log did not take.
    connect(m_model, &LogbookModel::contactStored, this, &LogbookWidget::contactUpdated);
    connect(m_model, &LogbookModel::beforeDelete, this, &LogbookWidget::handleBeforeDelete);
    // A cell edit the log did not take: the table shows the stored contact again; say why.
    connect(m_model, &LogbookModel::editNotStored, this, [this](int row, const QString &reason) {
        const QString callsign = m_model->data(m_model->index(row, LogbookModel::COLUMN_CALLSIGN)).toString();
        StoreRefusal::tellTableEdit(this, tr("the contact with %1").arg(callsign), reason);
    });

    QTableQSOView *table = m_ui->contactTable;
    // A cell edit committed from the table tells listeners that the log changed.
    connect(table, &QTableQSOView::dataCommitted, this, [this] { emit logbookUpdated(); });

    connect(&m_callbookManager, &CallbookManager::callsignResult, this, &LogbookWidget::callsignFound);
    connect(&m_callbookManager, &CallbookManager::callsignNotFound, this, &LogbookWidget::callsignNotFound);
    connect(&m_callbookManager, &CallbookManager::loginFailed, this, &LogbookWidget::callbookLoginFailed);
    connect(&m_callbookManager, &CallbookManager::lookupError, this, &LogbookWidget::callbookError);

    connect(m_ui->actionDeleteContact, &QAction::triggered, this, &LogbookWidget::deleteContact);
    connect(m_ui->actionLookup, &QAction::triggered, this, &LogbookWidget::lookupSelectedCallsign);
    connect(m_ui->actionEditContact, &QAction::triggered, this, &LogbookWidget::editContact);
    connect(m_ui->actionDisplayedColumns, &QAction::triggered, this, &LogbookWidget::displayedColumns);
    connect(table, &QTableQSOView::doubleClicked, this, &LogbookWidget::doubleClickColumn);
    connect(m_ui->actionExportAs, &QAction::triggered, this, &LogbookWidget::exportContact);
    connect(m_ui->actionSendDXCSpot, &QAction::triggered, this, &LogbookWidget::sendDXCSpot);

    // The model is set before the header is touched, because restoreState and applyDefaultColumns
    // need its columns.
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

    // The custom policy makes a right-click on a header open the column-visibility menu instead of
    // anything the table would show.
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
    // The second argument becomes the list's first item, as "All Bands" does for the filter box
    // further down; here it is a single space.
    auto *bands = new SqlListModel(QStringLiteral("SELECT name FROM bands ORDER BY start_freq"), QStringLiteral(" "), table);
    setDelegate({LM::COLUMN_BAND, LM::COLUMN_BAND_RX}, new ComboFormatDelegate(bands, table));
    auto *modes = new SqlListModel(QStringLiteral("SELECT name FROM modes"), QStringLiteral(" "), table);
    setDelegate({LM::COLUMN_MODE}, new ComboFormatDelegate(modes, table));
    setDelegate({LM::COLUMN_CONT}, new ComboFormatDelegate(QStringList{QStringLiteral(" ")} + Data::getContinentList(), table));
    Data *data = Data::instance();
    // Starts with one empty id so the propagation cell can be cleared; modes whose text maps to no
    // id are left out.
    QStringList propagationIds{QString()};
    for (const QString &text : data->propagationModesList()) {
        const QString id = data->propagationModeTextToID(text);
        if (!id.isEmpty())
            propagationIds << id;
    }
    // Sorted from the second element on, so the empty entry stays first.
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
    // A state that is empty or that the header refuses falls back to the default columns.
    if (state.isEmpty() || !table->horizontalHeader()->restoreState(state))
        applyDefaultColumns();

    table->setSortingEnabled(true);
    table->horizontalHeader()->setSectionsMovable(true);
    // Made once and kept for the rest of the process. It wraps its own instance of the table's
    // style: a proxy takes ownership of the style it wraps, and the application's style is
    // not the panel's to take.
    static ProxyStyle *const tableStyle = new ProxyStyle(QStyleFactory::create(table->style()->name()));
    table->setStyle(tableStyle);
    // The filter swallows Select All on the table; see eventFilter.
    table->installEventFilter(this);

    // sortByColumn on a QSqlTableModel selects at once, so the model already holds a selection
    // when restoreFilters reaches filterTable.
    setDefaultSort();
    setupFilterBoxes();
    restoreFilters();
}

LogbookWidget::~LogbookWidget()
{
    TUVO_TRACE_ENTRY;
    // A batch still open at destruction: the pending query is aborted and the progress dialog
    // released before the form is deleted.
    if (m_lookupProgressDialog) {
        m_callbookManager.abortQuery();
        finishQSOLookupBatch();
    }
    delete m_ui;
}

void LogbookWidget::applyDefaultColumns()
{
    QHeaderView *header = m_ui->contactTable->horizontalHeader();
    // Each logical column is moved back to its own visual position, which undoes any reordering,
    // and is hidden unless it is listed.
    for (int column = 0; column < m_model->columnCount(); ++column) {
        header->moveSection(header->visualIndex(column), column);
        header->setSectionHidden(column, !defaultColumns.contains(column));
    }
    // Time on holds a date and a long time: the default width cuts it off. Wide enough for the
    // widest month and day, whatever the log holds yet.
    if (const auto *delegate = qobject_cast<const QStyledItemDelegate *>(
            m_ui->contactTable->itemDelegateForColumn(LM::COLUMN_START_TIME))) {
        int widest = 0;
        for (int month = 1; month <= 12; ++month) {
            // The 28th of each month at 23:59:59 covers every month name and a two-digit day in
            // the delegate's format; the year is only a sample.
            const QDateTime sample(QDate(2024, month, 28), QTime(23, 59, 59), Qt::UTC);
            widest = qMax(widest, m_ui->contactTable->fontMetrics().horizontalAdvance(
                                      delegate->displayText(sample, m_ui->contactTable->locale())));
        }
        // 24 pixels are added to the widest text, and the section never shrinks below its current
        // width.
        header->resizeSection(LM::COLUMN_START_TIME, qMax(header->sectionSize(LM::COLUMN_START_TIME), widest + 24));
    }
}

bool LogbookWidget::finalizeBeforeAppExit()
{
    TUVO_TRACE_ENTRY;
    return saveTableHeaderState();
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

    QStringList conditions;
    const QString searchText = m_ui->searchTextFilter->text();

    // The callsign from filterCallsign applies on its own only while another search type is
    // chosen; with callsign search chosen, filterCallsign has already put it into the search line.
    if (!m_ui->actionSearchCallsign->isChecked() && !m_callsignFilter.isEmpty())
        conditions << QStringLiteral("callsign LIKE '%%1%' ESCAPE '\\'")
                          .arg(sqlText(sqlLikeLiteral(m_callsignFilter.toUpper())));

    if (!searchText.isEmpty()) {
        // Only the first checked action counts; the exclusive group leaves at most one checked.
        for (const SearchTypeEntry &entry : std::as_const(m_searchTypes)) {
            if (entry.action && entry.action->isChecked()) {
                // The text typed is searched for as it is: "%" and "_" are no wildcards here.
                conditions << QStringLiteral("%1 LIKE '%%2%' ESCAPE '\\'")
                                  .arg(entry.column, sqlText(sqlLikeLiteral(searchText.toUpper())));
                break;
            }
        }
    }

    const QString band = m_ui->bandSelectFilter->currentText();
    // Index 0 is the "All Bands" entry from setupFilterBoxes and means no band condition; the mode
    // box below works the same way.
    if (m_ui->bandSelectFilter->currentIndex() != 0 && !band.isEmpty())
        conditions << QStringLiteral("band = '%1'").arg(sqlText(band));

    const QString mode = m_ui->modeSelectFilter->currentText();
    if (m_ui->modeSelectFilter->currentIndex() != 0 && !mode.isEmpty())
        conditions << QStringLiteral("mode = '%1'").arg(sqlText(mode));

    bool isEntity = false;
    // Any value that is not a positive number leaves out the country condition.
    const int entity = m_ui->countrySelectFilter->currentData(1).toInt(&isEntity);
    if (isEntity && entity > 0)
        conditions << QStringLiteral("dxcc = '%1'").arg(entity);

    // Index 0 is "All Clubs"; any other club name is quoted through sqlText.
    if (m_ui->clubSelectFilter->currentIndex() != 0) {
        conditions << QStringLiteral("id in (SELECT contactid FROM contact_clubs_view WHERE clubid = '%1')")
                          .arg(sqlText(m_ui->clubSelectFilter->currentText()));
    }

    if (m_ui->userSelectFilter->currentIndex() != 0) {
        conditions << QSOFilterManager::userFilterCondition(m_ui->userSelectFilter->currentText(), QString(),
                                                            lcRuntime());
    }

    // The condition from filterCountryBand is wrapped in parentheses, so any OR inside it cannot
    // mix with the AND join.
    if (!m_conditionFilter.isEmpty())
        conditions << QStringLiteral("( ") + m_conditionFilter + QStringLiteral(")");

    // setFilter selects at once while the model holds a selection: selecting once more would
    // double the time of every keystroke.
    const bool selects = m_model->query().isActive();
    m_model->setFilter(conditions.join(QStringLiteral(" AND ")));
    qCDebug(lcRuntime) << m_model->query().lastQuery();
    if (selects) {
        if (m_model->lastError().isValid())
            qCWarning(lcRuntime) << "Cannot select the contacts -" << m_model->lastError().text();
        // setFilter has already selected; only the loaded rows and the count are brought up to
        // date.
        loadRowsAndCount();
    } else {
        reselectModel();
    }
}

void LogbookWidget::reselectModel()
{
    TUVO_TRACE_ENTRY;

    if (!m_model->select())
        qCWarning(lcRuntime) << "Cannot select the contacts -" << m_model->lastError().text();
    loadRowsAndCount();
}

void LogbookWidget::loadRowsAndCount()
{
    // Fetches in the model's batches until initialRows rows are loaded or none remain; rows beyond
    // that arrive as the view scrolls.
    while (m_model->canFetchMore() && m_model->rowCount() < initialRows)
        m_model->fetchMore();

    qlonglong count = m_model->rowCount();
    // Only when rows remain unfetched is the total counted in SQL with the model's filter;
    // otherwise rowCount is already the total. When the count fails, the label shows the number of
    // rows loaded.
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
    // %n picks the plural form for count.
    m_ui->filteredQSOsLabel->setText(tr("Count: %n", nullptr, int(count)));
}

void LogbookWidget::updateTable()
{
    TUVO_TRACE_ENTRY;

    // A contact saved while a delete runs must not move the rows under it.
    if (m_deleteRunning) {
        // deleteContact clears this flag and calls updateTable itself once its announcements are
        // out.
        m_updatePending = true;
        return;
    }
    reselectModel();
    // Refreshing the country box lets an entity logged for the first time appear in it.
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
    // Fetches more until the row is loaded and has a visible rectangle, or until nothing remains.
    while (index.row() >= m_model->rowCount() || table->visualRect(index).isEmpty()) {
        if (!m_model->canFetchMore())
            break;
        m_model->fetchMore();
    }
    if (m_model->canFetchMore())
        m_model->fetchMore();
    // Rebuilt from row and column, so an index made before the fetches still points at the right
    // cell.
    const QModelIndex target = m_model->index(index.row(), index.column());
    table->scrollTo(target, QAbstractItemView::PositionAtCenter);
    if (select)
        table->selectRow(target.row());
}

bool LogbookWidget::saveTableHeaderState()
{
    TUVO_TRACE_ENTRY;
    return LogParam::setLogbookMainTableState(m_ui->contactTable->horizontalHeader()->saveState());
}

void LogbookWidget::rememberTableHeaderState()
{
    ViewStateStore::store(QStringLiteral("logbook columns"), [this] { return saveTableHeaderState(); });
}

void LogbookWidget::showTableHeaderContextMenu(const QPoint &point)
{
    TUVO_TRACE_ENTRY;

    QHeaderView *header = m_ui->contactTable->horizontalHeader();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("tableHeaderMenu"));
    // Deleted when closed, so the menus made by repeated right-clicks do not pile up under the
    // widget.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (int column = 0; column < m_model->columnCount(); ++column) {
        QAction *action = menu->addAction(m_model->headerData(column, Qt::Horizontal).toString());
        action->setCheckable(true);
        action->setChecked(!header->isSectionHidden(column));
        connect(action, &QAction::toggled, this, [this, header, column](bool shown) {
            header->setSectionHidden(column, !shown);
            // A section shown at width 0 would stay invisible, so it gets the default width.
            if (shown && header->sectionSize(column) == 0)
                header->resizeSection(column, header->defaultSectionSize());
            rememberTableHeaderState();
        });
    }
    menu->popup(header->mapToGlobal(point));
}

void LogbookWidget::displayedColumns()
{
    TUVO_TRACE_ENTRY;

    // Runs modally on the table itself; the header is stored after it closes, whatever the
    // operator chose.
    ColumnSettingDialog dialog(m_ui->contactTable, nullptr);
    dialog.exec();
    rememberTableHeaderState();
}

void LogbookWidget::reloadSetting()
{
    TUVO_TRACE_ENTRY;
    refreshClubFilter();
    m_callbookManager.initCallbooks();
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

void LogbookWidget::handleBeforeDelete(int row)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << row;

    // Read while the row still exists: this runs on the model's beforeDelete signal.
    const QSqlRecord record = m_model->record(row);
    emit contactDeleted(record);
    // m_blockClublogSignals, set by deleteContact for large deletes, holds back the per-contact
    // upload notice.
    if (!m_blockClublogSignals)
        emit clublogContactDeleted(record);
}

void LogbookWidget::editContact()
{
    TUVO_TRACE_ENTRY;

    // A single selected row goes straight to editing, without the question.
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

    QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // No is the default: a stray Enter must not delete contacts, and there is no undo.
    const auto answer = QMessageBox::question(this, tr("Delete"), tr("Delete the selected contacts?"),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;

    QTableQSOView *table = m_ui->contactTable;

    // The row above the first listed row, in the column shown at the top left: where the table
    // goes after the delete (a row number, not a contact).
    const QModelIndex topLeft = table->indexAt(QPoint(0, 0));
    // For a selection listed as 12, 10 the table returns to row 11 afterwards; when row 0 is
    // listed first, scrollRow is -1 and no scroll happens.
    const int scrollRow = rows.constFirst() - 1;
    const int scrollColumn = topLeft.isValid() ? topLeft.column() : -1;

    // When immediate upload is on and more than five contacts are selected, the operator must
    // agree that the remote deletes are skipped; five or fewer are each announced.
    if (ClubLogBase::isUploadImmediatelyEnabled() && rows.size() > 5) {
        const auto clublogAnswer = QMessageBox::question(
            this, tr("Delete"),
            tr("Clublog's <b>Immediately Send</b> supports only one-by-one deletion<br><br>Do you want to continue "
               "despite the fact<br>that the DELETE operation will not be sent to Clublog?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (clublogAnswer != QMessageBox::Yes)
            return;
        m_blockClublogSignals = true;
    }

    // Highest row first; the victims, and with them the announcements, follow this order.
    std::sort(rows.begin(), rows.end(), std::greater<int>());

    struct Victim
    {
        qlonglong id;
        QSqlRecord record;
    };
    QList<Victim> victims;
    victims.reserve(rows.size());
    // The id and the whole record are copied before the transaction, so the announcements after
    // the commit do not depend on the model's rows.
    for (int row : std::as_const(rows))
        victims.append({m_model->data(m_model->index(row, LM::COLUMN_ID), Qt::EditRole).toLongLong(), m_model->record(row)});

    // Every selected contact or none, in one transaction that does not wait for another writer:
    // held by another, the log refuses the delete at once, whatever the number of contacts. A
    // contact another program deleted meanwhile is gone already and not announced again. No
    // event may run while the transaction is open, so there is no progress to show and no
    // Cancel to press: thousands of contacts take a second or two, under the busy cursor.
    QList<qsizetype> deleted;
    QString refusedRow;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The lambda runs inside store; when it returns false, refusedRow already holds the cause for
    // the message below.
    const LogWriteTransaction::Outcome outcome = LogWriteTransaction::store([&victims, &deleted, &refusedRow] {
        QSqlQuery remove(QSqlDatabase::database());
        if (!remove.prepare(QStringLiteral("DELETE FROM contacts WHERE id = :id"))) {
            refusedRow = LogWriteTransaction::refusalReason(remove.lastError());
            return false;
        }
        for (qsizetype i = 0; i < victims.size(); ++i) {
            remove.bindValue(QStringLiteral(":id"), victims.at(i).id);
            if (!remove.exec()) {
                const QSqlRecord &record = victims.at(i).record;
                refusedRow = tr("the log refused the contact with %1 at %2: %3")
                                 .arg(record.value(QStringLiteral("callsign")).toString(),
                                      record.value(QStringLiteral("start_time")).toString(),
                                      LogWriteTransaction::refusalReason(remove.lastError()));
                return false;
            }
            // Zero affected rows means the contact was already gone. Its index is left out of
            // deleted, so it is neither announced nor counted among the entities.
            if (remove.numRowsAffected() == 1)
                deleted.append(i);
        }
        return true;
    });
    QApplication::restoreOverrideCursor();

    if (!outcome.stored) {
        m_blockClublogSignals = false;
        // A row-level reason takes precedence over the transaction's own reason.
        const QString reason = refusedRow.isEmpty() ? outcome.reason() : refusedRow;
        qCWarning(lcRuntime) << "Contacts not deleted -" << reason;
        // The log's words may hold anything: shown as they are.
        QMessageBox box(QMessageBox::Critical, tr("Tuvo Error"),
                        tr("%n contact(s) could not be deleted: %1.", nullptr, int(victims.size())).arg(reason)
                            + QStringLiteral("\n\n") + tr("Nothing was deleted. Delete them again once the cause is gone."),
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }

    // Announced only now that the delete is stored. A receiver that asks for a reload gets it once,
    // after the last announcement.
    m_deleteRunning = true;
    // The DXCC numbers of the deleted contacts, each once, for deletedEntities.
    QSet<uint> entities;
    for (qsizetype i : std::as_const(deleted)) {
        const QSqlRecord &record = victims.at(i).record;
        entities.insert(record.value(QStringLiteral("dxcc")).toUInt());
        emit contactDeleted(record);
        if (!m_blockClublogSignals)
            emit clublogContactDeleted(record);
    }
    // The announcements are done. Any updateTable a receiver asked for meanwhile was deferred, and
    // the single call below covers it.
    m_deleteRunning = false;
    m_updatePending = false;
    m_blockClublogSignals = false;

    updateTable();
    // Returns to the row above the first listed one, now that the rows below it have moved up.
    if (scrollRow >= 0 && scrollColumn >= 0)
        scrollToIndex(m_model->index(scrollRow, scrollColumn), true);
    // Sent only when at least one contact was really removed.
    if (!deleted.isEmpty())
        emit deletedEntities(entities);
}

void LogbookWidget::updateSelectedRows(const std::function<void(int row)> &fn)
{
    TUVO_TRACE_ENTRY;

    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // Edits are collected under manual submit so all selected rows are stored together; the
    // previous strategy comes back afterwards.
    const QSqlTableModel::EditStrategy strategy = m_model->editStrategy();
    m_model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    for (int row : rows)
        fn(row);
    // Every selected contact or none, without waiting for another writer.
    const LogWriteTransaction::Outcome outcome = m_model->storePendingChanges();
    if (!outcome.stored)
        StoreRefusal::tellTableEdit(this, tr("%n selected contact(s)", nullptr, int(rows.size())), outcome.reason());
    m_model->setEditStrategy(strategy);
    // The table is reselected after success and refusal alike.
    updateTable();
}

void LogbookWidget::markQslReceived()
{
    TUVO_TRACE_ENTRY;

    // ISO form, year-month-day, as the date columns store it.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    updateSelectedRows([this, today](int row) {
        // Y and the date go into the paper QSL columns only; the service columns are left
        // untouched.
        m_model->setData(m_model->index(row, LM::COLUMN_QSL_RCVD), QStringLiteral("Y"), Qt::EditRole);
        m_model->setData(m_model->index(row, LM::COLUMN_QSL_RDATE), today, Qt::EditRole);
    });
}

void LogbookWidget::markQslRequested()
{
    TUVO_TRACE_ENTRY;

    updateSelectedRows([this](int row) {
        // R goes into the QSL-sent column; the sent date is left as it is.
        m_model->setData(m_model->index(row, LM::COLUMN_QSL_SENT), QStringLiteral("R"), Qt::EditRole);
    });
}

void LogbookWidget::doubleClickColumn(const QModelIndex &index)
{
    TUVO_TRACE_ENTRY;

    if (!index.isValid())
        return;
    const QString shown = index.data(Qt::DisplayRole).toString();

    // A received eQSL opens its image. The progress dialog is the downloader's parent and deletes
    // itself on close.
    if (index.column() == LM::COLUMN_EQSL_QSL_RCVD && shown == QLatin1String("Y")) {
        // A range of 0 to 0 makes the bar a busy indicator.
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
                    // eQSL's words are shown as they are, never as markup.
                    QMessageBox box(QMessageBox::Critical, tr("Tuvo Error"), tr("eQSL Download Image failed: ") + error,
                                    QMessageBox::Ok, this);
                    box.setTextFormat(Qt::PlainText);
                    box.exec();
                },
                Qt::QueuedConnection);
        });
        // Cancel aborts the transfer, then queues the deletion of both the downloader and the
        // dialog.
        connect(progress, &QProgressDialog::canceled, downloader, [progress, downloader] {
            qCDebug(lcRuntime) << "Operation canceled";
            downloader->abortDownload();
            downloader->deleteLater();
            progress->deleteLater();
        });
        // The request starts only after every connection is made, so no answer is missed.
        downloader->getQSLImage(m_model->record(index.row()));
        return;
    }

    // A received paper QSL opens its own dialog; any other cell opens the contact details.
    if (index.column() == LM::COLUMN_QSL_RCVD && shown == QLatin1String("Y")) {
        PaperQSLDialog dialog(m_model->record(index.row()));
        dialog.exec();
        return;
    }

    const int row = index.row();
    const int column = index.column();
    QSODetailDialog dialog(m_model->record(row));
    // previous holds the record as it was before each save, so every update is reported with its
    // preceding state. It is replaced after the emits, so a second save in the same dialog is
    // compared with the first.
    connect(&dialog, &QSODetailDialog::contactUpdated, this,
            [this, previous = m_model->record(row)](QSqlRecord &record) mutable {
                emit contactUpdated(record);
                emit clublogContactUpdated(record, previous);
                previous = record;
            });
    dialog.exec();
    // After the dialog the table is reselected and goes back to the double-clicked cell by row
    // number, not by contact.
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
    // The export gets the selected records in selection order.
    ExportDialog dialog(records);
    dialog.exec();
}

void LogbookWidget::sendDXCSpot()
{
    TUVO_TRACE_ENTRY;

    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // Only the first listed row is spotted.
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

// ---- Search line and filter boxes

LogbookWidget::SearchTypeEntry LogbookWidget::searchTypeEntry(int type) const
{
    // An unknown type gives an entry with no action, which restoreSearchTextFilter treats as
    // nothing to restore.
    return m_searchTypes.value(type, SearchTypeEntry());
}

void LogbookWidget::setupSearchMenu()
{
    TUVO_TRACE_ENTRY;

    auto *menu = new QMenu(m_ui->searchTypeButton);
    menu->setObjectName(QStringLiteral("searchTypeMenu"));
    m_searchTypeGroup = new QActionGroup(this);
    // Exclusive, so one search type is active at a time, which filterTable relies on.
    m_searchTypeGroup->setExclusive(true);
    for (const SearchTypeEntry &entry : std::as_const(m_searchTypes)) {
        m_searchTypeGroup->addAction(entry.action);
        menu->addAction(entry.action);
    }
    // Only triggering an action saves the type; setChecked alone does not fire this signal.
    connect(m_searchTypeGroup, &QActionGroup::triggered, this, &LogbookWidget::saveSearchTextFilter);
    m_ui->searchTypeButton->setMenu(menu);
}

void LogbookWidget::setupFilterBoxes()
{
    TUVO_TRACE_ENTRY;

    const auto fill = [](SmartSearchBox *box, QAbstractItemModel *model, int column) {
        // Signals are blocked while the model changes, so filling a box neither refilters nor
        // saves a filter.
        const QSignalBlocker blocker(box);
        box->setModel(model);
        // Column 0 is the default. The country model shows column 1, its translated name, while
        // column 0 holds the id.
        if (column > 0)
            box->setModelColumn(column);
        box->adjustButtonWidth();
        box->setHighlightNonDefault(true);
    };
    fill(m_ui->bandSelectFilter,
         new SqlListModel(QStringLiteral("SELECT name FROM bands ORDER BY start_freq"), tr("All Bands"), this), 0);
    fill(m_ui->modeSelectFilter, new SqlListModel(QStringLiteral("SELECT name FROM modes"), tr("All Modes"), this), 0);
    // Only entities that occur in the log are offered, sorted by translated name.
    fill(m_ui->countrySelectFilter,
         new SqlListModel(QStringLiteral("SELECT id, translate_to_locale(name) FROM ") + DxccEntitySql::table()
                              + QStringLiteral(" WHERE id IN (SELECT DISTINCT dxcc FROM contacts)"
                                               " ORDER BY 2 COLLATE LOCALEAWARE ASC;"),
                          tr("All Countries"), this),
         1);
    m_ui->clubSelectFilter->setHighlightNonDefault(true);
    refreshClubFilter();
    fill(m_ui->userSelectFilter, QSOFilterManager::QSOFilterModel(tr("No User Filter"), this), 0);
}

void LogbookWidget::refreshClubFilter()
{
    TUVO_TRACE_ENTRY;

    SmartSearchBox *box = m_ui->clubSelectFilter;
    const QString current = box->currentText();
    const QSignalBlocker blocker(box);
    // Rebuilt each time with "All Clubs" first, so index 0 keeps meaning "no club".
    auto *clubs = new QStringListModel(QStringList{tr("All Clubs")} + MembershipQE::instance()->getEnabledClubLists(),
                                       this);
    QAbstractItemModel *old = m_clubFilterModel;
    box->setModel(clubs);
    m_clubFilterModel = clubs;
    // The old model is deleted later, once the box has let go of it.
    if (old)
        old->deleteLater();
    box->adjustButtonWidth();
    // The previous text is set again while signals are still blocked, so no refilter runs.
    box->setCurrentText(current);
}

void LogbookWidget::refreshUserFilter()
{
    TUVO_TRACE_ENTRY;
    m_ui->userSelectFilter->refreshModel();
    // Refilters because the chosen filter's condition may have changed.
    filterTable();
}

void LogbookWidget::setUserFilter(const QString &filterName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << filterName;
    // Not blocked: the box's signal runs userFilterChanged, which saves the filter and refilters.
    m_ui->userSelectFilter->setCurrentText(filterName);
}

void LogbookWidget::onSearchTextChanged()
{
    TUVO_TRACE_ENTRY;
    filterTable();
}

void LogbookWidget::clearSearchText()
{
    if (!m_ui->searchTextFilter->text().isEmpty())
        m_ui->searchTextFilter->clear();
}

void LogbookWidget::setSearchPlaceholder(const QString &text)
{
    // Switching type clears the line, which refilters through textChanged.
    clearSearchText();
    m_ui->searchTextFilter->setPlaceholderText(text);
}

void LogbookWidget::setCallsignSearch()
{
    TUVO_TRACE_ENTRY;
    setSearchPlaceholder(tr("Callsign"));
    // The callsign set by filterCallsign comes back into the line when callsign search is chosen
    // again.
    if (!m_callsignFilter.isEmpty())
        m_ui->searchTextFilter->setText(m_callsignFilter);
}

void LogbookWidget::setGridsquareSearch()
{
    TUVO_TRACE_ENTRY;
    setSearchPlaceholder(tr("Gridsquare"));
}

void LogbookWidget::setPotaSearch()
{
    TUVO_TRACE_ENTRY;
    setSearchPlaceholder(tr("POTA"));
}

void LogbookWidget::setSotaSearch()
{
    TUVO_TRACE_ENTRY;
    setSearchPlaceholder(tr("SOTA"));
}

void LogbookWidget::setWwffSearch()
{
    TUVO_TRACE_ENTRY;
    setSearchPlaceholder(tr("WWFF"));
}

void LogbookWidget::setSigSearch()
{
    TUVO_TRACE_ENTRY;
    setSearchPlaceholder(tr("SIG"));
}

void LogbookWidget::setIOTASearch()
{
    TUVO_TRACE_ENTRY;
    setSearchPlaceholder(tr("IOTA"));
}

void LogbookWidget::saveSearchTextFilter(QAction *action)
{
    TUVO_TRACE_ENTRY;
    if (!action)
        return;
    const int type = action->data().toInt();
    // Stores the number from the action's data, which is the same number the enum gives.
    ViewStateStore::store(QStringLiteral("logbook search type"), [type] { return LogParam::setLogbookSearchType(type); });
}

void LogbookWidget::restoreSearchTextFilter()
{
    TUVO_TRACE_ENTRY;

    // Callsign search is used when nothing is stored.
    const SearchTypeEntry entry = searchTypeEntry(LogParam::getLogbookSearchType(SearchCallsign));
    if (!entry.action)
        return;
    // The group is blocked so restoring does not save the type again; trigger still runs the
    // action's own slot, which sets the placeholder.
    const QSignalBlocker blocker(m_searchTypeGroup);
    entry.action->setChecked(true);
    entry.action->trigger();
}

void LogbookWidget::bandFilterChanged()
{
    TUVO_TRACE_ENTRY;
    const QString filter = m_ui->bandSelectFilter->currentText();
    // Saved through ViewStateStore under a label, then the table refilters; the four boxes below
    // follow the same pattern.
    ViewStateStore::store(QStringLiteral("logbook band filter"), [&filter] { return LogParam::setLogbookBandFilter(filter); });
    filterTable();
}

void LogbookWidget::modeFilterChanged()
{
    TUVO_TRACE_ENTRY;
    const QString filter = m_ui->modeSelectFilter->currentText();
    ViewStateStore::store(QStringLiteral("logbook mode filter"), [&filter] { return LogParam::setLogbookModeFilter(filter); });
    filterTable();
}

void LogbookWidget::countryFilterChanged()
{
    TUVO_TRACE_ENTRY;
    const QString filter = m_ui->countrySelectFilter->currentText();
    ViewStateStore::store(QStringLiteral("logbook country filter"), [&filter] { return LogParam::setLogbookCountryFilter(filter); });
    filterTable();
}

void LogbookWidget::clubFilterChanged()
{
    TUVO_TRACE_ENTRY;
    const QString filter = m_ui->clubSelectFilter->currentText();
    ViewStateStore::store(QStringLiteral("logbook club filter"), [&filter] { return LogParam::setLogbookClubFilter(filter); });
    filterTable();
}

void LogbookWidget::userFilterChanged()
{
    TUVO_TRACE_ENTRY;
    const QString filter = m_ui->userSelectFilter->currentText();
    ViewStateStore::store(QStringLiteral("logbook user filter"), [&filter] { return LogParam::setLogbookUserFilter(filter); });
    filterTable();
}

void LogbookWidget::restoreBoxes()
{
    // Each box's signals are blocked, so restoring neither saves again nor refilters five times.
    const auto restore = [](SmartSearchBox *box, const QString &text) {
        const QSignalBlocker blocker(box);
        box->setCurrentText(text);
    };
    restore(m_ui->modeSelectFilter, LogParam::getLogbookModeFilter());
    restore(m_ui->bandSelectFilter, LogParam::getLogbookBandFilter());
    restore(m_ui->countrySelectFilter, LogParam::getLogbookCountryFilter());
    restore(m_ui->clubSelectFilter, LogParam::getLogbookClubFilter());
    restore(m_ui->userSelectFilter, LogParam::getLogbookUserFilter());
}

void LogbookWidget::restoreFilters()
{
    TUVO_TRACE_ENTRY;

    restoreSearchTextFilter();
    restoreBoxes();
    // The extra condition from filterCountryBand is not stored and does not survive a restore.
    m_conditionFilter.clear();
    // The line's own refilter would run before the boxes are all back: one filterTable below.
    {
        const QSignalBlocker blocker(m_ui->searchTextFilter);
        clearSearchText();
    }
    filterTable();
}

void LogbookWidget::filterCallsign(const QString &call)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << call;

    // The same callsign again changes nothing and skips the reselect.
    if (call == m_callsignFilter)
        return;
    m_callsignFilter = call;
    if (m_ui->actionSearchCallsign->isChecked()) {
        QLineEdit *line = m_ui->searchTextFilter;
        {
            const QSignalBlocker blocker(line);
            line->setText(call);
        }
        // The clear button follows textChanged, which was blocked.
        line->setClearButtonEnabled(false);
        line->setClearButtonEnabled(true);
    }
    filterTable();
}

void LogbookWidget::filterSelectedCallsign()
{
    TUVO_TRACE_ENTRY;

    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    filterCallsign(m_model->data(m_model->index(rows.constFirst(), LM::COLUMN_CALLSIGN), Qt::EditRole).toString());
}

void LogbookWidget::filterCountryBand(const QString &country, const QString &band, const QString &condition)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << country << band << condition;

    {
        // All five boxes are blocked, so filterTable runs only once after they are all set and
        // nothing is saved to the settings; user, mode and club get empty text.
        const QSignalBlocker countryBlocker(m_ui->countrySelectFilter);
        const QSignalBlocker bandBlocker(m_ui->bandSelectFilter);
        const QSignalBlocker userBlocker(m_ui->userSelectFilter);
        const QSignalBlocker modeBlocker(m_ui->modeSelectFilter);
        const QSignalBlocker clubBlocker(m_ui->clubSelectFilter);
        m_ui->countrySelectFilter->setCurrentText(country);
        m_ui->bandSelectFilter->setCurrentText(band);
        m_ui->userSelectFilter->setCurrentText(QString());
        m_ui->modeSelectFilter->setCurrentText(QString());
        m_ui->clubSelectFilter->setCurrentText(QString());
        m_conditionFilter = condition;
    }
    filterTable();
}

void LogbookWidget::focusSearchCallsign()
{
    TUVO_TRACE_ENTRY;
    m_ui->searchTextFilter->setFocus(Qt::ShortcutFocusReason);
}

// ---- Callbook update of selected contacts

void LogbookWidget::actionCallbookLookup()
{
    TUVO_TRACE_ENTRY;

    // A batch still running is ended first: its dialog is modal, so this comes from a caller
    // other than the menu.
    if (m_lookupProgressDialog) {
        m_callbookManager.abortQuery();
        finishQSOLookupBatch();
    }

    // Without a callbook every contact would come back "not found" in silence. The selection
    // stays for a second try once one is set up. A password not yet checked is read first.
    const QPointer<LogbookWidget> alive(this);
    m_callbookManager.checkAccounts();
    if (!alive)
        return;
    if (!m_callbookManager.isActive()) {
        QMessageBox box(QMessageBox::Information, tr("Tuvo Information"),
                        tr("No callbook is set up, or it refused the login. Choose HamQTH or QRZ.com as the "
                           "primary callbook and enter its user name and password in File > Settings, on the "
                           "page Callbook, then try again."),
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }

    m_callbookLookupBatch.clear();
    const QItemSelectionModel *selection = m_ui->contactTable->selectionModel();
    // Ids rather than rows are kept, because the table may reselect while the answers come in.
    const QModelIndexList indexes = selection ? selection->selectedRows() : QModelIndexList();
    for (const QModelIndex &index : indexes)
        m_callbookLookupBatch << m_model->data(m_model->index(index.row(), LM::COLUMN_ID), Qt::EditRole).toLongLong();
    m_ui->contactTable->clearSelection();

    // Above 100 contacts the batch is refused as a whole and nothing is queried.
    if (m_callbookLookupBatch.size() > 100) {
        m_callbookLookupBatch.clear();
        QMessageBox::warning(this, tr("Tuvo Warning"), tr("Each batch supports up to 100 QSOs."));
        return;
    }

    auto *dialog = new QProgressDialog(tr("QSOs Update Progress"), tr("Cancel"), 0, int(m_callbookLookupBatch.size()), this);
    dialog->setObjectName(QStringLiteral("callbookProgressDialog"));
    // Reaching the end must not close the dialog: finishQSOLookupBatch releases it.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    connect(dialog, &QProgressDialog::canceled, this, [this] {
        qCDebug(lcRuntime) << "Operation canceled";
        m_callbookManager.abortQuery();
        finishQSOLookupBatch();
    });
    m_lookupProgressDialog = dialog;
    dialog->setValue(0);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();

    queryNextQSOLookupBatch();
}

void LogbookWidget::queryNextQSOLookupBatch()
{
    TUVO_TRACE_ENTRY;

    while (!m_callbookLookupBatch.isEmpty()) {
        m_currLookupId = m_callbookLookupBatch.takeFirst();
        // rowOfContact may fetch the whole log to find a contact far down.
        const int row = rowOfContact(m_currLookupId);
        if (row < 0) {
            // Deleted while the batch ran: counted as done.
            qCWarning(lcRuntime) << "Contact" << m_currLookupId << "is gone - skipping";
            if (m_lookupProgressDialog)
                m_lookupProgressDialog->setValue(m_lookupProgressDialog->value() + 1);
            continue;
        }
        // One query at a time; callsignFound, callsignNotFound or an error slot takes it from
        // here.
        m_callbookManager.queryCallsign(m_model->data(m_model->index(row, LM::COLUMN_CALLSIGN)).toString());
        return;
    }
    // The queue is empty, so the batch ends and the dialog goes.
    finishQSOLookupBatch();
}

void LogbookWidget::finishQSOLookupBatch()
{
    TUVO_TRACE_ENTRY;

    m_callbookLookupBatch.clear();
    m_currLookupId = -1;
    if (QProgressDialog *dialog = m_lookupProgressDialog) {
        m_lookupProgressDialog = nullptr;
        // Closing a progress dialog reports a cancel: the batch is over, nothing to abort.
        disconnect(dialog, nullptr, this, nullptr);
        dialog->close();
        dialog->deleteLater();
    }
}

void LogbookWidget::callsignFound(const CallbookResponseData &data)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << data.call;

    // An answer nobody waits for, for example after the batch was cancelled.
    if (m_currLookupId < 0) {
        qCDebug(lcRuntime) << "No contact awaits an answer - ignoring" << data.call;
        return;
    }
    if (!updateQSORecordFromCallbook(data)) {
        // The log refused the contact's data: the rest would be refused alike, one box each.
        // The batch ends here; the operator has been told why.
        finishQSOLookupBatch();
        return;
    }
    // Cleared before moving on, so a late second answer for the same contact is ignored.
    m_currLookupId = -1;
    if (m_lookupProgressDialog)
        m_lookupProgressDialog->setValue(m_lookupProgressDialog->value() + 1);
    queryNextQSOLookupBatch();
}

void LogbookWidget::callsignNotFound(const QString &callsign)
{
    TUVO_TRACE_ENTRY;

    qCDebug(lcRuntime) << callsign << "not found";
    // Outside a batch, a miss is not counted.
    if (m_currLookupId < 0 && m_callbookLookupBatch.isEmpty())
        return;
    if (m_lookupProgressDialog)
        m_lookupProgressDialog->setValue(m_lookupProgressDialog->value() + 1);
    queryNextQSOLookupBatch();
}

void LogbookWidget::callbookLoginFailed(const QString &callbookString)
{
    TUVO_TRACE_ENTRY;

    finishQSOLookupBatch();
    QMessageBox::critical(this, tr("Tuvo Error"), callbookString + QLatin1Char(' ') + tr("Callbook login failed"));
}

void LogbookWidget::callbookError(const QString &error)
{
    TUVO_TRACE_ENTRY;

    finishQSOLookupBatch();
    // The callbook's text is shown as it is, never as markup.
    QMessageBox box(QMessageBox::Critical, tr("Tuvo Error"), tr("Callbook error: ") + error, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

int LogbookWidget::rowOfContact(qlonglong id)
{
    // A linear search from row 0 that fetches more rows only when the loaded ones hold no match;
    // -1 once everything is loaded without one.
    int row = 0;
    for (;;) {
        const int rows = m_model->rowCount();
        for (; row < rows; ++row) {
            if (m_model->data(m_model->index(row, LM::COLUMN_ID), Qt::EditRole).toLongLong() == id)
                return row;
        }
        if (!m_model->canFetchMore())
            return -1;
        m_model->fetchMore();
    }
}

bool LogbookWidget::updateQSORecordFromCallbook(const CallbookResponseData &data)
{
    TUVO_TRACE_ENTRY;

    const int row = rowOfContact(m_currLookupId);
    if (row < 0) {
        qCWarning(lcRuntime) << "Contact" << m_currLookupId << "is gone - skipping";
        return true;
    }
    const auto stored = [this, row](int column) {
        return m_model->data(m_model->index(row, column), Qt::EditRole).toString();
    };

    const QString callsign = stored(LM::COLUMN_CALLSIGN);
    // The callsigns are compared exactly; an answer for any other callsign writes nothing.
    if (callsign != data.call) {
        qCWarning(lcRuntime) << "Callsigns don't match - skipping. QSO " << callsign << "data " << data.call;
        return true;
    }

    const QString fullName = QStringLiteral("%1 %2").arg(data.fname, data.lname);
    const QString storedName = stored(LM::COLUMN_NAME_INTL);

    const QSqlTableModel::EditStrategy strategy = m_model->editStrategy();
    m_model->setEditStrategy(QSqlTableModel::OnManualSubmit);

    const auto write = [this, row](int column, const QString &value) {
        const bool accepted = m_model->setData(m_model->index(row, column), value, Qt::EditRole);
        qCDebug(lcRuntime) << "Changing" << m_model->headerData(column, Qt::Horizontal).toString() << value
                           << accepted;
    };

    // The name is written when none is stored, or when the stored one is part of the callbook's
    // formatted name, full name or nickname. A stored "Joe" whose nickname is "Joe" is replaced by
    // "Joseph Smith"; a stored "Bob" that matches none of them is kept.
    if (storedName.isEmpty() || data.name_fmt.contains(storedName) || fullName.contains(storedName)
        || data.nick.contains(storedName)) {
        QString name = data.name_fmt;
        // Without a formatted name, first and last name are used, else the nickname. With fname
        // "Ann" and an empty lname, fullName is "Ann " with a trailing space.
        if (name.isEmpty())
            name = (!data.fname.isEmpty() || !data.lname.isEmpty()) ? fullName : data.nick;
        write(LM::COLUMN_NAME_INTL, name);
    }

    const QString grid = stored(LM::COLUMN_GRIDSQUARE);
    // A grid is written when none is stored or when the answer refines it. Stored JO62 with answer
    // JO62qm is written; stored JO62qm with answer JO62 keeps the stored one.
    if (!data.gridsquare.isEmpty() && (grid.isEmpty() || (data.gridsquare.contains(grid) && data.gridsquare != grid)))
        write(LM::COLUMN_GRIDSQUARE, data.gridsquare);

    const struct
    {
        int column;
        const QString &value;
    } fillEmpty[] = {{LM::COLUMN_QTH_INTL, data.qth},  {LM::COLUMN_DARC_DOK, data.dok}, {LM::COLUMN_IOTA, data.iota},
                     {LM::COLUMN_EMAIL, data.email},   {LM::COLUMN_CNTY, data.county}, {LM::COLUMN_QSL_VIA, data.qsl_via},
                     {LM::COLUMN_WEB, data.url},       {LM::COLUMN_STATE, data.us_state}};
    for (const auto &field : fillEmpty) {
        // These fields are only ever filled when empty, never overwritten.
        if (!field.value.isEmpty() && stored(field.column).isEmpty())
            write(field.column, field.value);
    }

    // Zones: the callbook's answer wins over a stored zone.
    if (!data.ituz.isEmpty() && stored(LM::COLUMN_ITUZ) != data.ituz)
        write(LM::COLUMN_ITUZ, data.ituz);
    if (!data.cqz.isEmpty() && stored(LM::COLUMN_CQZ) != data.cqz)
        write(LM::COLUMN_CQZ, data.cqz);

    // The contact's changes together, without waiting for another writer.
    const LogWriteTransaction::Outcome outcome = m_model->storePendingChanges();
    // The strategy comes back whether or not the store succeeded.
    m_model->setEditStrategy(strategy);
    if (!outcome.stored) {
        StoreRefusal::tellTableEdit(this, tr("the callbook data of %1 and of the contacts after it").arg(callsign),
                                    outcome.reason());
        // false makes callsignFound end the batch.
        return false;
    }
    return true;
}

#include "moc_logbookwidget.cpp"
