/*
 * Shows rule-matched spots in a table: AlertTableModel sits behind a QSortFilterProxyModel that
 * sorts on Qt::UserRole, and the view opens sorted by the updated column, newest first. New alerts
 * go into the model, and their repaints are paced by RepaintHolder. A 20 s timer removes rows
 * older than the spin box's minutes. A double click maps the proxy row back to the model and emits
 * a tune signal chosen by the alert's source. The header layout is read from LogParam at
 * construction and written at app exit or after the column dialog; the dupe and DXCC slots only
 * log and forward to the model.
 */
#include "ui/alertwidget.h"
#include "ui_alertwidget.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTimer>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "core/logwritetransaction.h"
#include "models/alerttablemodel.h"
#include "ui/alertsettingdialog.h"
#include "ui/columnsettingsimpledialog.h"
#include "ui/component/repaintholder.h"
#include "ui/component/storerefusal.h"
#include "ui/component/viewstatestore.h"

TUVO_LOGGING_MODULE("tuvo.ui.alertwidget")

namespace {

// Period of the aging timer in milliseconds; each timeout runs alertAging.
constexpr int agingIntervalMs = 20000;

} // namespace

AlertWidget::AlertWidget(QWidget *parent)
    : QWidget(parent),
      m_ui(new Ui::AlertWidget)
{
    TUVO_TRACE_ENTRY;

    // Must run first, because every connection below uses widgets that setupUi creates.
    m_ui->setupUi(this);
    connect(m_ui->alertTableView, &QTableView::doubleClicked, this, &AlertWidget::entryDoubleClicked);
    connect(m_ui->clearAlertOlderSpinBox, &QSpinBox::valueChanged, this, &AlertWidget::alertAgingChanged);
    connect(m_ui->actionEditRules, &QAction::triggered, this, &AlertWidget::showEditRules);
    connect(m_ui->actionColumnVisibility, &QAction::triggered, this, &AlertWidget::showColumnVisibility);
    connect(m_ui->actionClear, &QAction::triggered, this, &AlertWidget::clearAllAlerts);

    m_proxyModel = new QSortFilterProxyModel(this);
    // The proxy, which is a child of this widget, is the model's parent, so the model is deleted
    // along with the proxy.
    m_alertTableModel = new AlertTableModel(m_proxyModel);
    m_proxyModel->setSourceModel(m_alertTableModel);
    // The proxy sorts by the model's Qt::UserRole data rather than by the text it displays.
    m_proxyModel->setSortRole(Qt::UserRole);
    m_ui->alertTableView->setModel(m_proxyModel);

    // Needs the view to have its model already; addAlert reports each new alert to it through
    // changed().
    m_repaints = new RepaintHolder(m_ui->alertTableView, alertRepaintIntervalMs, alertsPaintedAtOnce, this);

    m_ui->alertTableView->setSortingEnabled(true);
    // The starting sort; a saved header state restored below carries its own sort indicator.
    m_ui->alertTableView->sortByColumn(AlertTableModel::ColumnUpdated, Qt::DescendingOrder);

    m_ui->alertTableView->horizontalHeader()->setSectionsMovable(true);
    m_ui->alertTableView->addAction(m_ui->actionEditRules);
    m_ui->alertTableView->addAction(m_ui->actionColumnVisibility);
    m_ui->alertTableView->addAction(m_ui->actionClear);

    // Runs after the model is set, because the header's sections exist only once the model
    // supplies columns.
    restoreTableHeaderState();

    // The connection above writes a stored value other than 0 straight back; harmless.
    m_ui->clearAlertOlderSpinBox->setValue(LogParam::getAlertAging());

    m_agingTimer = new QTimer();
    connect(m_agingTimer, &QTimer::timeout, this, &AlertWidget::alertAging);
    // The first aging happens one full interval after construction, not at once.
    m_agingTimer->start(agingIntervalMs);
}

AlertWidget::~AlertWidget()
{
    // Stopping first keeps timeouts from reaching alertAging while the widget is being torn down;
    // deleteLater leaves the deletion to the event loop.
    m_agingTimer->stop();
    m_agingTimer->deleteLater();
    delete m_ui;
}

int AlertWidget::alertCount() const
{
    // Counts the source model's rows, not the proxy's.
    return m_alertTableModel->rowCount(QModelIndex());
}

bool AlertWidget::finalizeBeforeAppExit()
{
    TUVO_TRACE_ENTRY;
    // Passes on whether the header layout could be stored.
    return saveTableHeaderState();
}

void AlertWidget::addAlert(const SpotAlert &alert)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << alert.source << alert.ruleNameList << alert.spot.callsign;

    m_alertTableModel->addAlert(alert);
    // Scheduled, not immediate, and only the rows: the alerts of one batch of decodes share one
    // repaint instead of painting the whole table, its headers and scroll bars once each.
    m_repaints->changed();
    m_ui->alertTableView->viewport()->update();
}

bool AlertWidget::alertRepaintsHeld() const
{
    return m_repaints->holding();
}

void AlertWidget::clearAllAlerts()
{
    TUVO_TRACE_ENTRY;

    m_alertTableModel->clear();
    emit alertsCleared();
}

void AlertWidget::entryDoubleClicked(const QModelIndex &index)
{
    TUVO_TRACE_ENTRY;

    // The view's index belongs to the sorted proxy, so it must be mapped to get the model's row;
    // an index that fails to map is ignored.
    const QModelIndex source = m_proxyModel->mapToSource(index);
    if (!source.isValid())
        return;
    const AlertTableModel::AlertTableRecord record = m_alertTableModel->getTableRecord(source.row());

    // Only WSJT-X CQ spots go to tuneWsjtx; every other source goes to tuneDx.
    if (record.alert.source == SpotAlert::WSJTXCQSPOT)
        emit tuneWsjtx(record.alert.spot);
    else
        emit tuneDx(record.alert.spot);
}

void AlertWidget::alertAgingChanged(int value)
{
    TUVO_TRACE_ENTRY;
    // On refusal the stored value stays in force, so the spin box is reset to it and the operator
    // is told.
    const LogWriteTransaction::Outcome outcome =
        LogWriteTransaction::store([value] { return LogParam::setAlertAging(value); });
    if (outcome.stored)
        return;
    // Blocking signals keeps the reset from re-entering this slot and storing again.
    const QSignalBlocker blocker(m_ui->clearAlertOlderSpinBox);
    m_ui->clearAlertOlderSpinBox->setValue(LogParam::getAlertAging());
    StoreRefusal::tell(this, tr("the alert age limit"), outcome);
}

void AlertWidget::alertAging()
{
    TUVO_TRACE_ENTRY;

    // The spin box holds minutes and the model takes seconds: for example, 30 becomes 1800.
    m_alertTableModel->aging(m_ui->clearAlertOlderSpinBox->value() * 60);
    // Paints at once rather than scheduling a paint, so removed rows disappear straight away.
    m_ui->alertTableView->repaint();
    emit alertsCleared();
}

void AlertWidget::showEditRules()
{
    TUVO_TRACE_ENTRY;

    AlertSettingDialog dialog(this);
    dialog.exec();
    emit rulesChanged();
}

void AlertWidget::showColumnVisibility()
{
    TUVO_TRACE_ENTRY;

    // The dialog works directly on the view's columns; the resulting layout is written after it
    // closes.
    ColumnSettingSimpleDialog dialog(m_ui->alertTableView);
    dialog.exec();
    ViewStateStore::store(QStringLiteral("alert columns"), [this] { return saveTableHeaderState(); });
}

bool AlertWidget::saveTableHeaderState()
{
    TUVO_TRACE_ENTRY;
    return LogParam::setAlertWidgetState(m_ui->alertTableView->horizontalHeader()->saveState());
}

void AlertWidget::restoreTableHeaderState()
{
    TUVO_TRACE_ENTRY;

    const QByteArray state = LogParam::getAlertWidgetState();
    // An empty state keeps the columns and sort that the constructor set.
    if (!state.isEmpty())
        m_ui->alertTableView->horizontalHeader()->restoreState(state);
}

// These slots only log and forward logbook changes to the model, which updates the status of the
// rows it holds.
void AlertWidget::resetDupe()
{
    qCDebug(lcParams) << "resetDupe";
    m_alertTableModel->resetDupe();
}

void AlertWidget::recalculateDupe()
{
    qCDebug(lcParams) << "recalculateDupe";
    m_alertTableModel->recalculateDupe();
}

void AlertWidget::recalculateDxccStatus()
{
    qCDebug(lcParams) << "recalculateDxccStatus";
    m_alertTableModel->recalculateDxccStatus();
}

void AlertWidget::updateSpotsStatusWhenQSOAdded(const QSqlRecord &record)
{
    qCDebug(lcParams) << "updateSpotsStatusWhenQSOAdded" << record.value(QStringLiteral("callsign")).toString();
    m_alertTableModel->updateSpotsStatusWhenQSOAdded(record);
}

void AlertWidget::updateSpotsStatusWhenQSOUpdated(const QSqlRecord &record)
{
    qCDebug(lcParams) << "updateSpotsStatusWhenQSOUpdated" << record.value(QStringLiteral("callsign")).toString();
    m_alertTableModel->updateSpotsStatusWhenQSOUpdated(record);
}

void AlertWidget::updateSpotsDupeWhenQSODeleted(const QSqlRecord &record)
{
    qCDebug(lcParams) << "updateSpotsDupeWhenQSODeleted" << record.value(QStringLiteral("callsign")).toString();
    m_alertTableModel->updateSpotsDupeWhenQSODeleted(record);
}

void AlertWidget::updateSpotsDxccStatusWhenQSODeleted(const QSet<uint> &entities)
{
    qCDebug(lcParams) << "updateSpotsDxccStatusWhenQSODeleted" << entities;
    m_alertTableModel->updateSpotsDxccStatusWhenQSODeleted(entities);
}

#include "moc_alertwidget.cpp"
