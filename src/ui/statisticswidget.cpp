/*
 * Draws statistics of the contacts table as charts or on a map. Filter controls for date range,
 * band, user filter, own callsign, locator, rig and antenna become SQL conditions in
 * filterConditions; refreshGraph picks, by the two type combos, between a bar chart built from
 * chartStatement, a pie of the confirmed share, or refreshMap, which queries locations and hands
 * points, paths and grid layers to a MapPageController created lazily with its web view. Nothing
 * is drawn while the widget is hidden: the Show event creates the map controller, initializes on
 * the first show and otherwise carries out a refresh that refreshWidget left pending. The
 * selection lists are rebuilt from the log's distinct values with the previous choice kept when
 * still listed, and the map is redrawn only when its state key changes or a refresh marked it
 * stale.
 */
#include "ui/statisticswidget.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QPieSeries>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStringListModel>
#include <QValueAxis>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <algorithm>
#include <utility>

#include "core/debuglog.h"
#include "data/qsofiltermanager.h"
#include "data/gridsquare.h"
#include "data/dxccentitysql.h"
#include "data/sqltext.h"
#include "core/sqllistmodel.h"
#include "ui/component/screenfit.h"
#include "ui/mappagecontroller.h"
#include "ui/webenginesupport.h"

TUVO_LOGGING_MODULE("tuvo.ui.statisticswidget")

namespace {

// Above this many markers the operator decides whether the page has to render them.
constexpr int questionAbovePoints = 50000;

// A widget of the form under its object name; the arguments before the parent go to its constructor.
template<typename Widget, typename... Args>
Widget *named(const QString &name, QWidget *parent, Args &&...args)
{
    // The forwarded arguments come first and the parent last, so named<QLabel>(name, box, text)
    // builds QLabel(text, box).
    auto *widget = new Widget(std::forward<Args>(args)..., parent);
    widget->setObjectName(name);
    return widget;
}

QDateTimeEdit *makeDateTimeEdit(const QString &name, QWidget *parent)
{
    auto *edit = named<QDateTimeEdit>(name, parent);
    // Disabled until the date-range box is ticked; dateRangeCheckBoxChanged switches both edits.
    // The constructor replaces this display format with the locale's.
    edit->setEnabled(false);
    edit->setCalendarPopup(true);
    edit->setTimeSpec(Qt::UTC);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    return edit;
}

// A number as the statements and labels write it: shortest general form, six significant
// digits, so that an integer has no fraction.
QString shortNumber(double value)
{
    // For example 3.0 gives "3" and 1.609344 gives "1.60934".
    return QString::number(value, 'g', 6);
}

// After a list is read anew: the entry with the kept text again, when one was chosen and is still
// listed; otherwise the placeholder row, which stands for no selection.
void selectKeptEntry(QComboBox *combo, bool chosen, const QString &kept)
{
    // Row 0, the placeholder, is never searched. Example: kept "20M" in All, 10M, 20M selects row
    // 2; once 20M is gone, or when row 0 was current, row 0 is selected.
    int selected = 0;
    for (int row = 1; chosen && row < combo->count(); ++row) {
        if (combo->itemText(row) == kept) {
            selected = row;
            break;
        }
    }
    combo->setCurrentIndex(selected);
}

// Locators repeat throughout a log: each distinct text is parsed once per drawing.
class GridCache
{
public:
    const Gridsquare &grid(const QString &locator)
    {
        // The first lookup of a locator parses it with mapDisplayGrid; later lookups return the
        // stored result, invalid ones included.
        auto it = m_grids.constFind(locator);
        if (it == m_grids.constEnd())
            it = m_grids.insert(locator, Gridsquare::mapDisplayGrid(locator));
        return *it;
    }

private:
    QHash<QString, Gridsquare> m_grids;
};

// A count axis from 0 with whole-number ticks only: steps of 1, 2, 5, 10, 20, 50 ... chosen so
// that at most ten ticks reach the largest count (a step below 1 would print each label twice).
void setCountRange(QValueAxis *axis, qint64 maxCount)
{
    // An empty log gives maxCount 0, treated as 1, so the axis still spans 0 to 1 with two ticks.
    const qint64 top = std::max<qint64>(maxCount, 1);
    constexpr qint64 maxIntervals = 9;
    qint64 step = 1;
    // The outer loop stops as soon as nine intervals reach the top; each pass tries 1, 2 and 5
    // times the magnitude. Example: maxCount 37 tries 1, 2, 5 and stops at 5 (45 ≥ 37); maxCount
    // 100 goes on to 10, then 20.
    for (qint64 magnitude = 1; step * maxIntervals < top; magnitude *= 10) {
        for (const qint64 factor : {1, 2, 5}) {
            step = factor * magnitude;
            if (step * maxIntervals >= top)
                break;
        }
    }
    // The number of steps is rounded up: 37 with step 5 gives 8 intervals, an axis 0 to 40 with 9
    // ticks; 100 with step 20 gives 5 intervals, 0 to 100 with 6 ticks.
    const qint64 intervals = (top + step - 1) / step;
    axis->setRange(0.0, double(intervals * step));
    axis->setTickCount(int(intervals) + 1);
    axis->setLabelFormat(QStringLiteral("%d"));
}

} // namespace

StatisticsWidget::StatisticsWidget(QWidget *parent)
    : QWidget(parent)
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    buildForm();

    // Each selection combo starts with an empty model parented to this widget, which refreshCombo
    // deletes when it puts the first SQL list in its place.
    for (QComboBox *combo : {myCallCombo, myGridCombo, myRigCombo, myAntennaCombo, bandCombo}) {
        const QSignalBlocker blocker(combo);
        combo->setModel(new QStringListModel(this));
    }
    {
        const QSignalBlocker blocker(userFilterCombo);
        // The user filter combo keeps this model for good: refreshCombos refreshes it in place
        // instead of replacing it.
        userFilterCombo->setModel(QSOFilterManager::QSOFilterModel(tr("No User Filter"), userFilterCombo));
    }

    // The locale's format replaces the fixed one makeDateTimeEdit set.
    const QString format = locale.formatDateTimeShortWithYYYY();
    const QDate today = QDateTime::currentDateTimeUtc().date();
    for (QDateTimeEdit *edit : {startDateEdit, endDateEdit}) {
        const QSignalBlocker blocker(edit);
        edit->setDisplayFormat(format);
    }
    {
        const QSignalBlocker blocker(startDateEdit);
        // The default range runs from yesterday 00:00 to the end of today, in UTC.
        startDateEdit->setDateTime(QDateTime(today.addDays(-1), QTime(0, 0, 0, 0), Qt::UTC));
    }
    {
        const QSignalBlocker blocker(endDateEdit);
        endDateEdit->setDateTime(QDateTime(today, QTime(23, 59, 59, 999), Qt::UTC));
    }

    graphView->setRenderHint(QPainter::Antialiasing);
    // The first drawn chart replaces this empty one through showChart.
    graphView->setChart(new QChart());

    // The main type goes through mainStatChanged, which refills the subtypes before drawing; every
    // other filter control redraws directly, and refreshGraph itself does nothing while hidden.
    connect(statTypeMainCombo, &QComboBox::currentIndexChanged, this, &StatisticsWidget::mainStatChanged);
    connect(useDateRangeCheckBox, &QCheckBox::stateChanged, this, &StatisticsWidget::dateRangeCheckBoxChanged);
    for (QComboBox *combo :
         {statTypeSecCombo, myGridCombo, myCallCombo, myAntennaCombo, myRigCombo, bandCombo, userFilterCombo})
        connect(combo, &QComboBox::currentIndexChanged, this, &StatisticsWidget::refreshGraph);
    for (QDateTimeEdit *edit : {startDateEdit, endDateEdit})
        connect(edit, &QDateTimeEdit::dateTimeChanged, this, &StatisticsWidget::refreshGraph);
    for (QCheckBox *box : {lotwCheckBox, eqslCheckBox, paperCheckBox})
        connect(box, &QCheckBox::stateChanged, this, &StatisticsWidget::refreshGraph);
}

StatisticsWidget::~StatisticsWidget()
{
    TUVO_TRACE_ENTRY;
    // The controller lets go of the page before the view that shows it goes.
    delete mapController;
    mapController = nullptr;
}

MapPageController *StatisticsWidget::map()
{
    // Created on the first call; every later call returns the same controller.
    if (!mapController) {
        TUVO_TRACE_ENTRY;
        // The web engine starts with the first page: a window nobody opens must not cost it,
        // neither at the program's start nor at its end.
        mapController = new MapPageController(QStringLiteral("statistics"), this);
        // A non-empty reason means the web engine cannot be used: the controller stays without a
        // view and a notice takes the page's place.
        if (!WebEngineSupport::unavailableReason().isEmpty()) {
            // The charts work without it; the map views say why they stay empty.
            mapPage->layout()->addWidget(WebEngineSupport::makeNotice(mapPage));
            return mapController;
        }
        mapView = new QWebEngineView(mapPage);
        mapView->setObjectName(QStringLiteral("mapView"));
        mapView->setContextMenuPolicy(Qt::NoContextMenu);
        mapPage->layout()->addWidget(mapView);
        mapController->attach(mapView, MapLayer::Grid | MapLayer::Path);
        // A theme chosen through changeTheme before the map existed is applied now.
        if (darkTheme)
            mapController->setDarkTheme(*darkTheme);
    }
    return mapController;
}

void StatisticsWidget::buildForm()
{
    setObjectName(QStringLiteral("StatisticsWidget"));
    setWindowTitle(tr("Statistics"));
    resize(1058, 730);

    groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    rangeLabel = named<QLabel>(QStringLiteral("rangeLabel"), groupBox, tr("Date Range"));
    useDateRangeCheckBox = named<QCheckBox>(QStringLiteral("useDateRangeCheckBox"), groupBox, QString());
    startDateEdit = makeDateTimeEdit(QStringLiteral("startDateEdit"), groupBox);
    toLabel = named<QLabel>(QStringLiteral("toLabel"), groupBox, tr("to"));
    endDateEdit = makeDateTimeEdit(QStringLiteral("endDateEdit"), groupBox);
    bandLabel = named<QLabel>(QStringLiteral("bandLabel"), groupBox, tr("Band"));
    bandCombo = named<QComboBox>(QStringLiteral("bandCombo"), groupBox);
    userFilterLabel = named<QLabel>(QStringLiteral("userFilterLabel"), groupBox, tr("User Filter"));
    userFilterCombo = named<QComboBox>(QStringLiteral("userFilterCombo"), groupBox);
    label_2 = named<QLabel>(QStringLiteral("label_2"), groupBox, tr("Confirmed by"));
    lotwCheckBox = named<QCheckBox>(QStringLiteral("lotwCheckBox"), groupBox, tr("LoTW"));
    eqslCheckBox = named<QCheckBox>(QStringLiteral("eqslCheckBox"), groupBox, tr("eQSL"));
    paperCheckBox = named<QCheckBox>(QStringLiteral("paperCheckBox"), groupBox, tr("Paper"));
    for (QCheckBox *box : {lotwCheckBox, eqslCheckBox, paperCheckBox})
        box->setEnabled(false);

    auto *filterGrid = new QGridLayout(groupBox);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(useDateRangeCheckBox);
    dateRow->addWidget(startDateEdit, 1);
    dateRow->addWidget(toLabel);
    dateRow->addWidget(endDateEdit, 1);
    filterGrid->addWidget(rangeLabel, 0, 0);
    filterGrid->addLayout(dateRow, 0, 1);
    auto *bandRow = new QHBoxLayout;
    bandRow->addWidget(bandCombo, 1);
    bandRow->addWidget(userFilterLabel);
    bandRow->addWidget(userFilterCombo, 2);
    filterGrid->addWidget(bandLabel, 1, 0);
    filterGrid->addLayout(bandRow, 1, 1);
    auto *confirmedRow = new QHBoxLayout;
    confirmedRow->addWidget(lotwCheckBox);
    confirmedRow->addWidget(eqslCheckBox);
    confirmedRow->addWidget(paperCheckBox);
    confirmedRow->addStretch();
    filterGrid->addWidget(label_2, 2, 0);
    filterGrid->addLayout(confirmedRow, 2, 1);

    groupBox_2 = new QGroupBox(this);
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    label = named<QLabel>(QStringLiteral("label"), groupBox_2, tr("Graph Type"));
    statTypeMainCombo = named<QComboBox>(QStringLiteral("statTypeMainCombo"), groupBox_2);
    // The position of each entry is the main index that setSubTypesCombo, refreshGraph and
    // chartStatement switch on: 0 per period or field, 1 percents, 2 top ten, 3 histogram, 4 map.
    statTypeMainCombo->addItems({tr("QSOs per"), tr("Percents"), tr("Top 10"), tr("Histogram"), tr("Show on Map")});
    statTypeSecCombo = named<QComboBox>(QStringLiteral("statTypeSecCombo"), groupBox_2);
    auto *typeRow = new QHBoxLayout(groupBox_2);
    typeRow->addWidget(label);
    typeRow->addWidget(statTypeMainCombo, 1);
    typeRow->addWidget(statTypeSecCombo, 1);

    groupBox_3 = new QGroupBox(this);
    groupBox_3->setObjectName(QStringLiteral("groupBox_3"));
    myCalLabel = named<QLabel>(QStringLiteral("myCalLabel"), groupBox_3, tr("My Callsign"));
    myCallCombo = named<QComboBox>(QStringLiteral("myCallCombo"), groupBox_3);
    myGridLabel = named<QLabel>(QStringLiteral("myGridLabel"), groupBox_3, tr("My Gridsquare"));
    myGridCombo = named<QComboBox>(QStringLiteral("myGridCombo"), groupBox_3);
    myRigLabel = named<QLabel>(QStringLiteral("myRigLabel"), groupBox_3, tr("My Rig"));
    myRigCombo = named<QComboBox>(QStringLiteral("myRigCombo"), groupBox_3);
    myAntennaLabel = named<QLabel>(QStringLiteral("myAntennaLabel"), groupBox_3, tr("My Antenna"));
    myAntennaCombo = named<QComboBox>(QStringLiteral("myAntennaCombo"), groupBox_3);
    auto *ownGrid = new QGridLayout(groupBox_3);
    ownGrid->addWidget(myCalLabel, 0, 0);
    ownGrid->addWidget(myCallCombo, 0, 1);
    ownGrid->addWidget(myGridLabel, 1, 0);
    ownGrid->addWidget(myGridCombo, 1, 1);
    ownGrid->addWidget(myRigLabel, 2, 0);
    ownGrid->addWidget(myRigCombo, 2, 1);
    ownGrid->addWidget(myAntennaLabel, 3, 0);
    ownGrid->addWidget(myAntennaCombo, 3, 1);
    ownGrid->setColumnStretch(1, 1);

    stackedWidget = new QStackedWidget(this);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    graphPage = new QWidget;
    graphPage->setObjectName(QStringLiteral("graphPage"));
    graphView = new QChartView(graphPage);
    graphView->setObjectName(QStringLiteral("graphView"));
    auto *graphLayout = new QVBoxLayout(graphPage);
    graphLayout->setContentsMargins(0, 0, 0, 0);
    graphLayout->addWidget(graphView);
    mapPage = new QWidget;
    mapPage->setObjectName(QStringLiteral("mapPage"));
    auto *mapLayout = new QVBoxLayout(mapPage);
    mapLayout->setContentsMargins(0, 0, 0, 0);
    stackedWidget->addWidget(graphPage);
    stackedWidget->addWidget(mapPage);
    // Index 0 is the chart page, index 1 the map page; showChart and refreshMap switch between
    // them.
    stackedWidget->setCurrentIndex(1);

    auto *leftColumn = new QVBoxLayout;
    leftColumn->addWidget(groupBox);
    leftColumn->addWidget(groupBox_2);
    auto *top = new QHBoxLayout;
    top->addLayout(leftColumn, 2);
    top->addWidget(groupBox_3, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(stackedWidget, 1);
}

bool StatisticsWidget::event(QEvent *event)
{
    if (event->type() == QEvent::Show) {
        TUVO_TRACE_ENTRY;
        // Each Show creates the map controller first, so initializing and refreshing can draw onto
        // it.
        map();
        // The first Show fills and draws everything; a later one redraws only when refreshWidget
        // left a refresh pending, and otherwise only calls invalidateSize on a visible map.
        if (!initialized) {
            initializeWidget();
        } else if (refreshPending) {
            refreshWidget();
        } else if (stackedWidget->currentWidget() == mapPage) {
            map()->invalidateSize();
        }
    }
    return QWidget::event(event);
}

void StatisticsWidget::initializeWidget()
{
    TUVO_TRACE_ENTRY;

    // The combos are filled and reset with their signals blocked, so nothing draws until the
    // single refreshGraph at the end.
    refreshCombos();
    {
        const QSignalBlocker blocker(statTypeMainCombo);
        statTypeMainCombo->setCurrentIndex(0);
    }
    // The blocked main combo emits nothing, so the subtype list for index 0 is built here
    // directly.
    setSubTypesCombo(0);
    for (QComboBox *combo : {myRigCombo, myAntennaCombo, userFilterCombo}) {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(0);
    }
    // refreshPending is cleared because this drawing already covers any refresh asked for before
    // the first Show.
    initialized = true;
    refreshPending = false;
    refreshGraph();
}

void StatisticsWidget::refreshWidget()
{
    TUVO_TRACE_ENTRY;

    // Both flags are set first: while hidden or not yet initialized the work is left to the next
    // Show, and mapRedrawNeeded forces the map to redraw even when its state key has not changed.
    refreshPending = true;
    mapRedrawNeeded = true;
    if (!isVisible() || !initialized)
        return;
    refreshCombos();
    refreshPending = false;
    refreshGraph();
}

void StatisticsWidget::refreshCombos()
{
    TUVO_TRACE_ENTRY;

    // Each list holds the log's distinct values; UPPER merges callsigns and locators that differ
    // only in letter case.
    refreshCombo(myCallCombo, QStringLiteral("SELECT DISTINCT UPPER(station_callsign) FROM contacts ORDER BY station_callsign"));
    refreshCombo(myRigCombo, QStringLiteral("SELECT DISTINCT my_rig FROM contacts ORDER BY my_rig"));
    refreshCombo(myAntennaCombo, QStringLiteral("SELECT DISTINCT my_antenna FROM contacts ORDER BY my_antenna"));
    // Only bands named in the bands table are listed, ordered by their start frequency rather than
    // by name.
    refreshCombo(bandCombo, QStringLiteral("SELECT DISTINCT band FROM contacts c, bands b WHERE c.band = b.name "
                                           "ORDER BY b.start_freq;"));
    refreshCombo(myGridCombo, QStringLiteral("SELECT DISTINCT UPPER(my_gridsquare) FROM contacts ORDER BY my_gridsquare"));

    if (auto *model = qobject_cast<SqlListModel *>(userFilterCombo->model())) {
        // The names may have changed under the dialog: the chosen one stays while it exists.
        const QSignalBlocker blocker(userFilterCombo);
        // The current choice is remembered before the refresh, and all rows are fetched so
        // selectKeptEntry can search the whole list.
        const bool chosen = userFilterCombo->currentIndex() > 0;
        const QString kept = userFilterCombo->currentText();
        model->refresh();
        while (model->canFetchMore())
            model->fetchMore();
        selectKeptEntry(userFilterCombo, chosen, kept);
    }
}

void StatisticsWidget::refreshCombo(QComboBox *combo, const QString &sql)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << combo->objectName() << sql;

    // Blocked, so replacing the model and restoring the choice draw nothing; the caller draws once
    // after all lists.
    const QSignalBlocker blocker(combo);
    const bool chosen = combo->currentIndex() > 0;
    const QString kept = combo->currentText();
    QAbstractItemModel *old = combo->model();

    // Row 0 of every list is taken as no selection throughout this file.
    auto *model = new SqlListModel(sql, tr("All"), this);
    while (model->canFetchMore())
        model->fetchMore();
    combo->setModel(model);
    // Only models this widget parented are deleted, after the combo has taken the new one: the
    // first empty models and earlier SQL lists.
    if (old && old->parent() == this)
        delete old;

    selectKeptEntry(combo, chosen, kept);
}

void StatisticsWidget::setSubTypesCombo(int mainIndex)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << mainIndex;

    // Blocked, so rebuilding the list draws nothing; mainStatChanged draws after it returns. The
    // confirmation boxes are switched off and only the map type turns them on, since only the map
    // queries read them.
    const QSignalBlocker blocker(statTypeSecCombo);
    statTypeSecCombo->clear();
    for (QCheckBox *box : {lotwCheckBox, eqslCheckBox, paperCheckBox})
        box->setEnabled(false);

    switch (mainIndex) {
    case 0:
        statTypeSecCombo->addItems({tr("Year"), tr("Month"), tr("Day in Week"), tr("Hour"), tr("Mode"), tr("Band"),
                                    tr("Continent"), tr("Propagation Mode")});
        break;
    case 1:
        statTypeSecCombo->addItem(tr("Confirmed / Not Confirmed"));
        break;
    case 2:
        statTypeSecCombo->addItems({tr("Countries"), tr("Big Gridsquares")});
        break;
    case 3: {
        QString unit;
        // Called with zero only for the unit's name, which goes into the histogram's label.
        Gridsquare::distance2localeUnitDistance(0, unit, locale);
        statTypeSecCombo->addItem(tr("Distance") + QStringLiteral(" [%1]").arg(unit));
        break;
    }
    case 4:
        statTypeSecCombo->addItems({tr("QSOs"), tr("Confirmed/Worked Grids"), tr("ODX")});
        for (QCheckBox *box : {lotwCheckBox, eqslCheckBox, paperCheckBox})
            box->setEnabled(true);
        break;
    default:
        break;
    }
}

void StatisticsWidget::mainStatChanged(int index)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << index;

    setSubTypesCombo(index);
    refreshGraph();
}

void StatisticsWidget::dateRangeCheckBoxChanged(int state)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << state;

    const bool enabled = useDateRangeCheckBox->isChecked();
    // The edits are live only while the range is used; filterConditions and chartStatement ignore
    // them otherwise.
    startDateEdit->setEnabled(enabled);
    endDateEdit->setEnabled(enabled);
    refreshGraph();
}

void StatisticsWidget::changeTheme(int themeMode, bool isDark)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << themeMode << isDark;

    // Remembered for a map that map() creates later.
    darkTheme = isDark;
    if (mapController)
        mapController->setDarkTheme(isDark);
}

QStringList StatisticsWidget::filterConditions() const
{
    // The always-true term keeps the joined text a valid WHERE clause when no filter is set.
    QStringList conditions{QStringLiteral(" 1 = 1 ")};

    // Index 0 is the placeholder and adds no condition; the same holds for each combo below.
    if (myCallCombo->currentIndex() > 0)
        conditions << QStringLiteral(" (station_callsign = '%1') ").arg(sqlText(myCallCombo->currentText()));

    // An empty entry is a contact without the value: NULL in the log.
    const auto ownCondition = [&conditions](const QComboBox *combo, const QString &column) {
        if (combo->currentIndex() <= 0)
            return;
        const QString text = combo->currentText();
        if (text.isEmpty())
            conditions << QStringLiteral(" (%1 is NULL) ").arg(column);
        else
            conditions << QStringLiteral(" (%1 = '%2') ").arg(column, sqlText(text));
    };
    ownCondition(myGridCombo, QStringLiteral("my_gridsquare"));
    ownCondition(myRigCombo, QStringLiteral("my_rig"));
    ownCondition(myAntennaCombo, QStringLiteral("my_antenna"));

    // Unlike the own values, an empty band entry adds no condition at all.
    if (bandCombo->currentIndex() > 0 && !bandCombo->currentText().isEmpty())
        conditions << QStringLiteral(" (band = '%1') ").arg(sqlText(bandCombo->currentText()));

    if (useDateRangeCheckBox->isChecked()) {
        const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
        // Both ends are written to the second and compared through SQLite's datetime(), so stored
        // start_time and the edits are brought to one form before comparing; the default end
        // 23:59:59.999 is written as 23:59:59.
        conditions << QStringLiteral(" (datetime(start_time) BETWEEN datetime('%1') AND datetime('%2') ) ")
                          .arg(startDateEdit->dateTime().toString(format), endDateEdit->dateTime().toString(format));
    }

    if (userFilterCombo->currentIndex() > 0) {
        // The named user filter is turned into its SQL condition by QSOFilterManager.
        conditions << QSOFilterManager::userFilterCondition(userFilterCombo->currentText(), QString(), lcRuntime());
    }
    return conditions;
}

void StatisticsWidget::refreshGraph()
{
    // Nothing is drawn while hidden; the next Show draws through initializeWidget or a pending
    // refresh.
    if (!isVisible())
        return;
    TUVO_TRACE_ENTRY;

    const QStringList conditions = filterConditions();
    const int mainIndex = statTypeMainCombo->currentIndex();
    const int subIndex = statTypeSecCombo->currentIndex();
    qCDebug(lcRuntime) << "main:" << mainIndex << "sub:" << subIndex;

    // The map gets the unjoined list, which refreshMap joins itself and also uses for its state
    // key.
    if (mainIndex == 4) {
        refreshMap(conditions);
        return;
    }

    const QString where = conditions.join(QStringLiteral(" AND "));
    // Percents has only the confirmed share, drawn as a pie.
    if (mainIndex == 1) {
        if (subIndex == 0)
            drawPercents(where);
        return;
    }

    const QString sql = chartStatement(mainIndex, subIndex, where);
    // No statement for this pair of indexes: the chart shown stays as it was.
    if (sql.isEmpty())
        return;
    qCDebug(lcRuntime).noquote() << sql;
    QSqlQuery query;
    query.setForwardOnly(true);
    if (!query.exec(sql))
        qCWarning(lcRuntime) << "Cannot run the statistics statement -" << query.lastError().text();
    // The chart's title is the two combo texts, such as "QSOs per Hour".
    drawBarGraphs(statTypeMainCombo->currentText() + QLatin1Char(' ') + statTypeSecCombo->currentText(), query);
}

QString StatisticsWidget::chartStatement(int mainIndex, int subIndex, const QString &conditions) const
{
    const QString notSpecified = sqlText(tr("Not specified"));

    // Year, month, weekday and hour: a recursive CTE generates every bucket from first to last
    // with a count of zero, the real counts are added by UNION ALL and summed, so an empty bucket
    // shows as a zero bar. Example: hours give 24 bars even when every contact was made at 05.
    if (mainIndex == 0 && subIndex >= 0 && subIndex <= 3) {
        QString first;
        QString last;
        QString pattern;
        QString select = QStringLiteral("col1, SUM(cnt)");
        switch (subIndex) {
        case 0:
            // With a range, the years of the two edits bound the buckets; without one, first is a
            // subquery spliced after the CTE's SELECT, whose CAST of the earliest start_time keeps
            // its leading digits, the year, and last is the current year.
            if (useDateRangeCheckBox->isChecked()) {
                first = startDateEdit->date().toString(QStringLiteral("yyyy"));
                last = endDateEdit->date().toString(QStringLiteral("yyyy"));
            } else {
                first = QStringLiteral("CAST(MIN(start_time) as INTEGER) from contacts");
                last = QStringLiteral(" (select strftime('%Y', DATE()))");
            }
            pattern = QStringLiteral("%Y");
            break;
        case 1:
            first = QStringLiteral("1");
            last = QStringLiteral("12");
            // strftime's %m gives 01 to 12, cast to 1 to 12 to match the generated buckets.
            pattern = QStringLiteral("%m");
            break;
        case 2:
            first = QStringLiteral("0");
            last = QStringLiteral("6");
            // %w counts from 0 for Sunday; the CASE turns the bucket into a translated day name,
            // with ELSE taking 6.
            pattern = QStringLiteral("%w");
            select = QStringLiteral("case col1 when 0 THEN '") + sqlText(tr("Sun")) + QStringLiteral("' WHEN 1 THEN '")
                     + sqlText(tr("Mon")) + QStringLiteral("' WHEN 2 THEN '") + sqlText(tr("Tue"))
                     + QStringLiteral("' WHEN 3 THEN '") + sqlText(tr("Wed")) + QStringLiteral("' WHEN 4 THEN '")
                     + sqlText(tr("Thu")) + QStringLiteral("' WHEN 5 THEN '") + sqlText(tr("Fri"))
                     + QStringLiteral("' ELSE '") + sqlText(tr("Sat")) + QStringLiteral("' END, SUM(cnt) ");
            break;
        default:
            first = QStringLiteral("0");
            last = QStringLiteral("23");
            pattern = QStringLiteral("%H");
            break;
        }
        return QStringLiteral("WITH RECURSIVE cnt(incnt) AS (  SELECT ") + first
               + QStringLiteral("  UNION ALL  SELECT incnt + 1  FROM cnt  WHERE incnt < ") + last
               + QStringLiteral("  )  SELECT ") + select
               + QStringLiteral("  FROM  (    SELECT  incnt as col1, 0 as cnt from cnt    UNION ALL    SELECT CAST(strftime('")
               + pattern + QStringLiteral("', start_time) as INTEGER) as col1, count(1) as cnt    FROM contacts    WHERE ")
               + conditions + QStringLiteral("    GROUP BY col1  )  GROUP BY col1  ORDER BY col1");
    }

    if (mainIndex == 0) {
        switch (subIndex) {
        case 4:
            // Contacts without a value are grouped under the translated "Not specified".
            return QStringLiteral("SELECT IFNULL(mode, '%1'), COUNT(1) FROM contacts WHERE %2 GROUP BY mode ORDER BY mode")
                .arg(notSpecified, conditions);
        case 5:
            // LEFT JOIN keeps bands missing from the bands table; their start_freq is NULL, which
            // SQLite sorts before any number.
            return QStringLiteral("SELECT IFNULL(band, '%1'), cnt  FROM (SELECT c.band, b.start_freq, COUNT(1) AS cnt "
                                  "FROM contacts c LEFT JOIN bands b ON c.band = b.name WHERE %2 GROUP BY band, "
                                  "start_freq) ORDER BY start_freq")
                .arg(notSpecified, conditions);
        case 6:
            return QStringLiteral("SELECT IFNULL(cont, '%1'), COUNT(1) FROM contacts WHERE %2 GROUP BY cont ORDER BY cont")
                .arg(notSpecified, conditions);
        case 7:
            return QStringLiteral("SELECT IFNULL(prop_mode, '%1'), COUNT(1) FROM contacts WHERE %2 GROUP BY prop_mode "
                                  "ORDER BY prop_mode")
                .arg(notSpecified, conditions);
        default:
            return QString();
        }
    }

    if (mainIndex == 2) {
        switch (subIndex) {
        case 0:
            // The filters are applied before the join; an entity number missing from the entity
            // table is shown as the number itself. Only the ten most frequent entities are
            // returned.
            return QStringLiteral("SELECT translate_to_locale(COALESCE(d.name, c.dxcc)) as dxcc_display, COUNT(1) AS cnt "
                                  "FROM ( SELECT * FROM contacts WHERE %1) c LEFT JOIN %2 d "
                                  "ON c.dxcc = d.id GROUP BY dxcc_display ORDER BY cnt DESC LIMIT 10")
                .arg(conditions, DxccEntitySql::table());
        case 1:
            // The whole log, whatever the filters.
            return QStringLiteral("SELECT SUBSTR(gridsquare,1,4), COUNT(1) AS cnt FROM contacts WHERE gridsquare IS "
                                  "NOT NULL GROUP by SUBSTR(gridsquare,1,4) ORDER BY cnt DESC LIMIT 10");
        default:
            return QString();
        }
    }

    if (mainIndex == 3 && subIndex == 0) {
        // Distances are scaled by the locale's coefficient and floored to 500-unit bins, labelled
        // by their lower edge: a scaled distance of 1234 gives 2 × 500 = 1000. Unlike the time
        // buckets, empty bins are not listed.
        return QStringLiteral("WITH hist AS (  SELECT CAST((distance * %1)/500.00 AS INTEGER) * 500 as dist_floor,  "
                              "COUNT(1) AS count  FROM contacts  WHERE %2 AND distance IS NOT NULL  GROUP BY 1  "
                              "ORDER BY 1  ) SELECT dist_floor as dist_range, count  FROM hist  ORDER BY 1")
            .arg(shortNumber(Gridsquare::localeDistanceCoef(locale)), conditions);
    }
    return QString();
}

void StatisticsWidget::drawPercents(const QString &conditions)
{
    // The share of filtered contacts confirmed by eQSL, LoTW or paper; 1.0 makes the division
    // real. Example: 37 of 120 gives 30.83, rounded to 31, a pie of 31 % and 69 %. With no
    // contacts SQLite divides by zero to NULL and the pie shows 0 % confirmed.
    const QString sql = QStringLiteral("SELECT (1.0 * COUNT(1)/(SELECT COUNT(1) AS total_cnt FROM contacts WHERE %1)) "
                                       "* 100 FROM contacts WHERE %1 AND (eqsl_qsl_rcvd = 'Y' OR lotw_qsl_rcvd = 'Y' "
                                       "OR qsl_rcvd = 'Y')")
                            .arg(conditions);
    qCDebug(lcRuntime).noquote() << sql;
    QSqlQuery query;
    query.setForwardOnly(true);
    int confirmed = 0;
    if (!query.exec(sql))
        qCWarning(lcRuntime) << "Cannot run the statistics statement -" << query.lastError().text();
    else if (query.next() && !query.value(0).isNull())
        confirmed = qRound(query.value(0).toDouble());

    auto *series = new QPieSeries();
    series->append(tr("Confirmed") + QLatin1Char(' ') + shortNumber(confirmed) + QLatin1Char('%'), confirmed);
    series->append(tr("Not Confirmed") + QLatin1Char(' ') + shortNumber(100 - confirmed) + QLatin1Char('%'),
                   100 - confirmed);
    series->setLabelsVisible(true);
    drawPieGraph(QString(), series);
}

void StatisticsWidget::showChart(QChart *chart)
{
    // The view gives up the old chart without deleting it.
    QChart *old = graphView->chart();
    stackedWidget->setCurrentIndex(0);
    graphView->setChart(chart);
    if (old)
        old->deleteLater();
}

void StatisticsWidget::drawBarGraphs(const QString &title, QSqlQuery &query)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << title;

    // A statement that was never given to the query draws nothing.
    if (query.lastQuery().isEmpty())
        return;

    auto *chart = new QChart();
    // The set and axes are parented to the chart, so deleting the chart in showChart later removes
    // them too.
    auto *set = new QBarSet(title, chart);
    auto *axisX = new QBarCategoryAxis(chart);
    auto *series = new QBarSeries(chart);
    auto *axisY = new QValueAxis(chart);

    QStringList categories;
    qint64 maxCount = 0;
    while (query.next()) {
        // The chart draws its axis labels as rich text; the values are entity names and what
        // imported contacts hold.
        categories << query.value(0).toString().toHtmlEscaped();
        const int count = query.value(1).toInt();
        maxCount = std::max<qint64>(maxCount, count);
        *set << count;
    }
    axisX->append(categories);

    series->append(set);
    chart->addSeries(series);
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);
    // The axis range comes from the largest count, so the bars fit under whole-number ticks.
    setCountRange(axisY, maxCount);

    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    chart->setTitle(title);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    showChart(chart);
}

void StatisticsWidget::drawPieGraph(const QString &title, QPieSeries *series)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << title;

    auto *chart = new QChart();
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->addSeries(series);
    chart->legend()->hide();
    chart->setTitle(title);
    showChart(chart);
}

// ---- The map views ----------------------------------------------------------------------------

QString StatisticsWidget::mapStateKey(const QStringList &conditions) const
{
    // The key joins both type indexes, the joined filter conditions and the three confirmation
    // boxes with newlines; any change to one of them gives a different key and a redraw.
    const auto state = [](const QCheckBox *box) { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
    return QStringList{QString::number(statTypeMainCombo->currentIndex()), QString::number(statTypeSecCombo->currentIndex()),
                       conditions.join(QStringLiteral(" AND ")), state(eqslCheckBox), state(lotwCheckBox),
                       state(paperCheckBox)}
        .join(QLatin1Char('\n'));
}

void StatisticsWidget::refreshMap(const QStringList &conditions)
{
    TUVO_TRACE_ENTRY;

    // The map page is brought to the front even when nothing needs redrawing.
    stackedWidget->setCurrentIndex(1);

    // The always-false first term keeps the CASE valid with no box ticked: then every contact
    // counts as unconfirmed. With LoTW ticked it reads CASE WHEN (1=2 or lotw_qsl_rcvd = 'Y') THEN
    // 1 ELSE 0 END.
    QStringList confirmedTerms{QStringLiteral("1=2 ")};
    if (eqslCheckBox->isChecked())
        confirmedTerms << QStringLiteral(" eqsl_qsl_rcvd = 'Y' ");
    if (lotwCheckBox->isChecked())
        confirmedTerms << QStringLiteral(" lotw_qsl_rcvd = 'Y' ");
    if (paperCheckBox->isChecked())
        confirmedTerms << QStringLiteral(" qsl_rcvd = 'Y' ");

    const QString key = mapStateKey(conditions);
    // Same state and no refresh since the last drawing: only the size is updated. An empty key
    // means nothing was drawn yet.
    if (!lastMapStateKey.isEmpty() && !mapRedrawNeeded && key == lastMapStateKey) {
        map()->invalidateSize();
        return;
    }

    const QString where = conditions.join(QStringLiteral(" AND "));
    const QString confirmed =
        QStringLiteral(" CASE WHEN (") + confirmedTerms.join(QStringLiteral("or")) + QStringLiteral(") THEN 1 ELSE 0 END ");

    // The operator's own locators under the same filters, drawn as home icons.
    const QString homeSql = QStringLiteral("SELECT DISTINCT my_gridsquare FROM contacts WHERE ") + where;
    qCDebug(lcRuntime).noquote() << homeSql;
    QSqlQuery homeQuery;
    homeQuery.setForwardOnly(true);
    if (!homeQuery.exec(homeSql))
        qCWarning(lcRuntime) << "Cannot run the statistics statement -" << homeQuery.lastError().text();
    drawMyLocationsOnMap(homeQuery);

    const int subIndex = statTypeSecCombo->currentIndex();
    QString sql;
    QString distanceUnit;
    // QSOs and grids: one row per callsign, locator and own locator, whose confirmed sum is above
    // zero when any of its contacts is confirmed.
    if (subIndex == 0 || subIndex == 1) {
        sql = QStringLiteral("SELECT callsign, gridsquare, my_gridsquare, SUM(confirmed) FROM (SELECT callsign, "
                             "gridsquare, my_gridsquare,")
              + confirmed
              + QStringLiteral(" AS confirmed FROM contacts WHERE gridsquare is not NULL AND ") + where
              + QStringLiteral(" ) GROUP BY callsign, gridsquare, my_gridsquare");
    } else if (subIndex == 2) {
        // Callsign and distance come as columns of their own: the label is put together as text,
        // so a stored callsign can never carry markup onto the page.
        Gridsquare::distance2localeUnitDistance(0, distanceUnit, locale);
        // ODX: every filtered contact whose distance equals the filtered maximum, so ties all
        // appear; the distance comes scaled and rounded to a whole number in the locale's unit.
        sql = QStringLiteral("SELECT callsign, gridsquare, my_gridsquare, ") + confirmed
              + QStringLiteral(" AS confirmed, CAST(ROUND(distance * %1,0) AS INT) FROM contacts WHERE ")
                    .arg(shortNumber(Gridsquare::localeDistanceCoef(locale)))
              + where + QStringLiteral(" AND distance = (SELECT MAX(distance) FROM contacts WHERE ") + where
              + QStringLiteral(")");
    }

    QSqlQuery query;
    query.setForwardOnly(true);
    // Only the three map subtypes have a statement; for any other the query stays unrun and the
    // drawing methods return at once.
    if (!sql.isEmpty()) {
        qCDebug(lcRuntime).noquote() << sql;
        if (!query.exec(sql))
            qCWarning(lcRuntime) << "Cannot run the statistics statement -" << query.lastError().text();
    }
    if (subIndex == 1)
        drawFilledGridsOnMap(query);
    else
        drawPointsOnMap(query, distanceUnit);

    // Stored only after drawing, so the next identical request skips the queries.
    lastMapStateKey = key;
    mapRedrawNeeded = false;
    map()->invalidateSize();
}

void StatisticsWidget::drawMyLocationsOnMap(QSqlQuery &query)
{
    TUVO_TRACE_ENTRY;

    if (query.lastQuery().isEmpty())
        return;

    QList<MapPoint> points;
    QList<MapCoordinate> coordinates;
    while (query.next()) {
        const Gridsquare grid = Gridsquare::mapDisplayGrid(query.value(0).toString());
        // Own locators that do not parse are left off the map.
        if (!grid.isValid())
            continue;
        const MapCoordinate coordinate{grid.getLatitude(), grid.getLongitude()};
        points << MapPoint{grid.getGrid(), coordinate, QStringLiteral("homeIcon")};
        coordinates << coordinate;
    }
    // The grid layers are cleared and the home points drawn, then the view pans to cover every
    // home.
    map()->clearGridLayers();
    map()->drawHomePoints(points);
    map()->redrawGridLayer();
    map()->panToBoundsLongitudeCenter(coordinates);
}

void StatisticsWidget::drawPointsOnMap(QSqlQuery &query, const QString &distanceUnit)
{
    TUVO_TRACE_ENTRY;

    if (query.lastQuery().isEmpty())
        return;

    GridCache grids;
    QList<MapPoint> points;
    QList<MapPath> paths;
    while (query.next()) {
        const Gridsquare &dx = grids.grid(query.value(1).toString());
        if (!dx.isValid())
            continue;
        const Gridsquare &own = grids.grid(query.value(2).toString());
        MapCoordinate position{dx.getLatitude(), dx.getLongitude()};
        // A contact whose own locator does not parse still gets its marker, only without a path.
        if (own.isValid()) {
            // The shorter way round: the marker sits on the path's side of the date line.
            const double difference = position.lng - own.getLongitude();
            if (difference > 180.0)
                position.lng -= 360.0;
            else if (difference < -180.0)
                position.lng += 360.0;
            paths << MapPath{{own.getLatitude(), own.getLongitude()}, position};
        }
        QString label = query.value(0).toString();
        // Only the ODX query passes a unit, and it is the only one with the distance column.
        if (!distanceUnit.isEmpty())
            label += QLatin1Char('\n') + query.value(4).toString() + QLatin1Char(' ') + distanceUnit;
        // Green when at least one contact of the row is confirmed, yellow otherwise.
        const bool confirmed = query.value(3).toInt() > 0;
        points << MapPoint{label, position,
                           confirmed ? QStringLiteral("greenIconSmall") : QStringLiteral("yellowIconSmall")};
    }

    // The question comes after the whole result is read; No draws an empty layer instead of the
    // points.
    if (points.size() > questionAbovePoints
        && QMessageBox::question(this, tr("Statistics"), tr("Over 50000 QSOs. Display them?"),
                                 QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes) {
        points.clear();
        paths.clear();
    }
    map()->clearGridLayers();
    map()->drawPointsAndShortPathsBusy(points, paths, tr("Rendering QSOs..."));
    map()->redrawGridLayer();
}

void StatisticsWidget::drawFilledGridsOnMap(QSqlQuery &query)
{
    TUVO_TRACE_ENTRY;

    if (query.lastQuery().isEmpty())
        return;

    // A locator confirmed in any contact is confirmed only, whatever the row order.
    GridCache grids;
    QStringList confirmed;
    QStringList worked;
    QSet<QString> confirmedSet;
    QSet<QString> workedSet;
    while (query.next()) {
        const Gridsquare &grid = grids.grid(query.value(1).toString());
        if (!grid.isValid())
            continue;
        const QString locator = grid.getGrid();
        // A locator with no confirmed contact in this row joins worked unless it is already listed
        // either way; a confirmed one joins confirmed once.
        if (query.value(3).toInt() < 1) {
            if (!confirmedSet.contains(locator) && !workedSet.contains(locator)) {
                worked << locator;
                workedSet.insert(locator);
            }
        } else if (!confirmedSet.contains(locator)) {
            confirmed << locator;
            confirmedSet.insert(locator);
        }
    }
    // A locator first met unconfirmed and later confirmed is dropped from worked here. Example:
    // rows FN31 unconfirmed, then FN31 confirmed, leave FN31 only in confirmed.
    if (!confirmedSet.isEmpty())
        worked.removeIf([&confirmedSet](const QString &locator) { return confirmedSet.contains(locator); });
    map()->setGridLayers(confirmed, worked);
    // Empty lists clear the point and path layers left from the other map views.
    map()->drawPointsBusy({}, QString());
    map()->drawShortPathsBusy({}, QString());
    map()->redrawGridLayer();
}

#include "moc_statisticswidget.cpp"
