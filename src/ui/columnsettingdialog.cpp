/*
 * Puts each column of the model on one of seven topic tabs and fills every tab's grid with sorted
 * check boxes and its own select buttons. Both constructors only store where the boxes take their
 * state from (a table view, or a set of column numbers) and the excluded columns, then run
 * setupDialog, which reads those members; the initializer lists set them first. tabOf builds its
 * lookup table once, on its first call, and answers every later call from it.
 */
#include "ui/columnsettingdialog.h"
#include "ui_columnsettingdialog.h"

#include <QCheckBox>
#include <QHash>
#include <QPushButton>
#include <QTableView>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.ColumnSettingDialog")

namespace {

// The values double as indexes into the grids and boxes arrays of setupDialog, so their order must
// match the order of the grids listed there; TabCount sizes both arrays.
enum Tab
{
    GeneralTab,
    MyInfoTab,
    QslTab,
    MembersTab,
    ConditionsTab,
    ContestsTab,
    OthersTab,
    TabCount
};

// The tab of a column; every column not named here, also any added later, is general.
Tab tabOf(int column)
{
    using LM = LogbookModel;
    // Filled once by the lambda on the first call. A column inserted twice keeps the tab of the
    // later insert, since QHash::insert replaces the value.
    static const QHash<int, Tab> tabs = [] {
        QHash<int, Tab> map;
        const auto add = [&map](std::initializer_list<int> columns, Tab tab) {
            for (int column : columns)
                map.insert(column, tab);
        };
        // Both ends are included, and every column number between them goes to the tab, whatever
        // its name.
        const auto addRange = [&map](int first, int last, Tab tab) {
            for (int column = first; column <= last; ++column)
                map.insert(column, tab);
        };
        addRange(LM::COLUMN_MY_ANTENNA, LM::COLUMN_MY_VUCC_GRIDS, MyInfoTab);
        addRange(LM::COLUMN_MY_ALTITUDE, LM::COLUMN_MY_POTA_REF, MyInfoTab);
        addRange(LM::COLUMN_MY_CNTY_ALT, LM::COLUMN_MY_MORSE_KEY_TYPE, MyInfoTab);
        add({LM::COLUMN_MY_ARRL_SECT, LM::COLUMN_MY_WWFF_REF}, MyInfoTab);

        addRange(LM::COLUMN_QSL_RCVD, LM::COLUMN_LOTW_QSLSDATE, QslTab);
        addRange(LM::COLUMN_EQSL_QSLRDATE, LM::COLUMN_EQSL_QSL_SENT, QslTab);
        addRange(LM::COLUMN_QRZCOM_QSO_UPLOAD_DATE, LM::COLUMN_QSL_VIA, QslTab);
        addRange(LM::COLUMN_HAMLOGEU_QSO_UPLOAD_DATE, LM::COLUMN_HAMQTH_QSO_UPLOAD_STATUS, QslTab);
        addRange(LM::COLUMN_DCL_QSLRDATE, LM::COLUMN_DCL_QSL_SENT, QslTab);
        addRange(LM::COLUMN_QRZCOM_QSO_DOWNLOAD_DATE, LM::COLUMN_EQSL_AG, QslTab);
        add({LM::COLUMN_CLUBLOG_QSO_UPLOAD_DATE, LM::COLUMN_CLUBLOG_QSO_UPLOAD_STATUS,
             LM::COLUMN_HRDLOG_QSO_UPLOAD_DATE, LM::COLUMN_HRDLOG_QSO_UPLOAD_STATUS},
            QslTab);

        add({LM::COLUMN_DARC_DOK, LM::COLUMN_FISTS, LM::COLUMN_FISTS_CC, LM::COLUMN_SKCC, LM::COLUMN_TEN_TEN,
             LM::COLUMN_UKSMG},
            MembersTab);

        add({LM::COLUMN_A_INDEX, LM::COLUMN_K_INDEX, LM::COLUMN_PROP_MODE, LM::COLUMN_SFI}, ConditionsTab);

        add({LM::COLUMN_CHECK, LM::COLUMN_CONTEST_ID, LM::COLUMN_PRECEDENCE, LM::COLUMN_SRX,
             LM::COLUMN_SRX_STRING, LM::COLUMN_STX, LM::COLUMN_STX_STRING},
            ContestsTab);

        add({LM::COLUMN_NAME, LM::COLUMN_QTH, LM::COLUMN_COUNTRY, LM::COLUMN_FIELDS, LM::COLUMN_ADDRESS,
             LM::COLUMN_AGE, LM::COLUMN_AWARD_SUBMITTED, LM::COLUMN_AWARD_GRANTED, LM::COLUMN_CLASS,
             LM::COLUMN_COMMENT, LM::COLUMN_CONTACTED_OP, LM::COLUMN_CREDIT_SUBMITTED, LM::COLUMN_CREDIT_GRANTED,
             LM::COLUMN_FORCE_INIT, LM::COLUMN_GUEST_OP, LM::COLUMN_IOTA_ISLAND_ID, LM::COLUMN_LAT,
             LM::COLUMN_LON, LM::COLUMN_MAX_BURSTS, LM::COLUMN_MS_SHOWER, LM::COLUMN_NOTES,
             LM::COLUMN_NR_BURSTS, LM::COLUMN_NR_PINGS, LM::COLUMN_OPERATOR, LM::COLUMN_OWNER_CALLSIGN,
             LM::COLUMN_PUBLIC_KEY, LM::COLUMN_QSO_COMPLETE, LM::COLUMN_QSO_RANDOM, LM::COLUMN_REGION,
             LM::COLUMN_RIG, LM::COLUMN_RX_PWR, LM::COLUMN_SIG, LM::COLUMN_SIG_INFO, LM::COLUMN_SILENT_KEY,
             LM::COLUMN_STATION_CALLSIGN, LM::COLUMN_USACA_COUNTIES, LM::COLUMN_VE_PROV, LM::COLUMN_WEB,
             LM::COLUMN_GRIDSQUARE_EXT},
            OthersTab);
        return map;
    }();
    // Any column without an entry gets the default, GeneralTab.
    return tabs.value(column, GeneralTab);
}

} // namespace

// The model comes from the view; a null view gives a null model, and setupDialog then creates no
// boxes.
ColumnSettingDialog::ColumnSettingDialog(QTableView *tableView, QWidget *parent,
                                         const QList<LogbookModel::ColumnID> &excludedColumns)
    : ColumnSettingGenericDialog(tableView ? tableView->model() : nullptr, parent)
    , m_ui(new Ui::ColumnSettingDialog)
    , m_tableView(tableView)
    , m_excludedColumns(excludedColumns)
{
    TUVO_TRACE_ENTRY;

    setupDialog();
}

// m_tableView stays null here, so each box starts from selectedColumns and its toggles change no
// view.
ColumnSettingDialog::ColumnSettingDialog(QAbstractItemModel *model, const QSet<int> &selectedColumns,
                                         QWidget *parent, const QList<LogbookModel::ColumnID> &excludedColumns)
    : ColumnSettingGenericDialog(model, parent)
    , m_ui(new Ui::ColumnSettingDialog)
    , m_selectedColumns(selectedColumns)
    , m_excludedColumns(excludedColumns)
{
    TUVO_TRACE_ENTRY;

    setupDialog();
}

ColumnSettingDialog::~ColumnSettingDialog()
{
    TUVO_TRACE_ENTRY;

    delete m_ui;
}

void ColumnSettingDialog::setupDialog()
{
    TUVO_TRACE_ENTRY;

    // setupUi must come first: it creates the button box, the tab widget and the grids read below.
    m_ui->setupUi(this);
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Done"));
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_ui->tabWidget->setCurrentIndex(0);

    // Listed in the order of Tab, so grids[tab] is the grid of that tab.
    QGridLayout *const grids[TabCount] = {m_ui->generalInfoGrid,    m_ui->myInfoGrid,       m_ui->qslInfoGrid,
                                          m_ui->membersInfoGrig,    m_ui->conditionsInfoGrid,
                                          m_ui->contestsInfoGrid,   m_ui->otherInfoGrid};
    // Boxes are collected per tab first, because sorting by text needs all of a tab's boxes before
    // any is placed.
    QList<QCheckBox *> boxes[TabCount];

    // With no model, no boxes are made, but every tab still gets its two buttons.
    const int columns = m_model ? m_model->columnCount() : 0;
    for (int column = 0; column < columns; ++column) {
        if (m_excludedColumns.contains(LogbookModel::ColumnID(column)))
            continue;
        // A box starts checked when the view shows the column, or, without a view, when the column
        // is in the given set.
        const bool checked = m_tableView ? !m_tableView->isColumnHidden(column) : m_selectedColumns.contains(column);
        boxes[tabOf(column)].append(createColumnCheckbox(column, checked, m_tableView));
    }

    // All boxes of a grid are placed before its buttons, because addSelectUnselect puts them below
    // grid->rowCount(), which must already count the box rows.
    for (int tab = 0; tab < TabCount; ++tab)
        addSortedCheckboxes(grids[tab], boxes[tab], 4);
    for (int tab = 0; tab < TabCount; ++tab)
        addSelectUnselect(grids[tab], 4);
}

#include "moc_columnsettingdialog.cpp"
