#include "ui/dxcctablewidget.h"

#include <QBrush>
#include <QHeaderView>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <sqlite3.h>

#include "core/debuglog.h"
#include "core/sqlitehandle.h"
#include "data/stationprofile.h"
#include "models/dxcctablemodel.h"

TUVO_LOGGING_MODULE("tuvo.ui.dxcctablewidget")

DxccTableWidget::DxccTableWidget(QWidget *parent)
    : QTableView(parent)
    , m_model(new DxccTableModel(this))
{
    TUVO_TRACE_ENTRY;

    setObjectName(QStringLiteral("dxccTableView"));
    setModel(m_model);
    verticalHeader()->hide();
}

void DxccTableWidget::clear()
{
    TUVO_TRACE_ENTRY;

    m_model->clear();
    m_model->setQuery(QSqlQuery(QSqlDatabase::database()));
    m_shownStatement.clear();
    m_shownValues.clear();
    m_shownState = DatabaseState();
    m_headerBands.clear();
    hide();
}

DxccTableWidget::DatabaseState DxccTableWidget::databaseState()
{
    DatabaseState state;
    const QSqlDatabase db = QSqlDatabase::database();
    sqlite3 *handle = openSqliteHandle(db);
    // Inside a transaction a rollback can take back changes already counted.
    if (!handle || sqlite3_get_autocommit(handle) == 0)
        return state;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT total_changes(), data_version FROM pragma_data_version()")) || !query.next())
        return state;
    state.valid = true;
    state.connection = reinterpret_cast<quintptr>(handle);
    state.file = db.databaseName();
    state.changes = query.value(0).toLongLong();
    state.dataVersion = query.value(1).toLongLong();
    return state;
}

void DxccTableWidget::setDxcc(int dxcc, const Band &highlightedBand)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << dxcc << highlightedBand.name;

    if (dxcc == 0) {
        clear();
        return;
    }
    updateDxTable(QStringLiteral("c.dxcc = %1"), dxcc, highlightedBand);
}

void DxccTableWidget::setDxCallsign(const QString &dxCallsign, const Band &band)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << dxCallsign << band.name;

    if (dxCallsign.isEmpty()) {
        clear();
        return;
    }
    updateDxTable(QStringLiteral("c.callsign = %1"), dxCallsign.toUpper(), band);
}

void DxccTableWidget::updateDxTable(const QString &condition, const QVariant &conditionValue,
                                    const Band &highlightedBand)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << condition << conditionValue << highlightedBand.name;

    const QList<Band> bands = BandPlan::bandsList(false, true);
    if (bands.isEmpty())
        return;

    // Values go in as bound parameters, in the order of their places in the statement. Band
    // names are edited in the settings and may hold any text, so they are bound as well, and
    // the columns are named by position instead of by band.
    QVariantList values;
    QStringList summaryColumns;
    QStringList outputColumns;
    for (qsizetype i = 0; i < bands.size(); ++i) {
        const QString column = QStringLiteral("b%1").arg(i);
        summaryColumns << QStringLiteral(
                              " MAX(CASE WHEN band = ? THEN CASE WHEN (eqsl_qsl_rcvd = 'Y') THEN 2 ELSE 1 END ELSE 0 END) AS %1_eqsl,"
                              " MAX(CASE WHEN band = ? THEN CASE WHEN (lotw_qsl_rcvd = 'Y') THEN 2 ELSE 1 END ELSE 0 END) AS %1_lotw,"
                              " MAX(CASE WHEN band = ? THEN CASE WHEN (qsl_rcvd = 'Y') THEN 2 ELSE 1 END ELSE 0 END) AS %1_paper ")
                              .arg(column);
        outputColumns << QStringLiteral(" c.%1_eqsl || c.%1_lotw || c.%1_paper AS %1").arg(column);
        values << bands.at(i).name << bands.at(i).name << bands.at(i).name;
    }

    QString stationFilter = QStringLiteral("1 = 1");
    const StationProfile profile = StationProfilesManager::instance()->getCurProfile1();
    if (profile != StationProfile()) {
        stationFilter += QStringLiteral(" AND c.my_dxcc = ?");
        values << profile.dxcc;
    }
    values << conditionValue;

    const QString statement = QStringLiteral(
        "WITH dxcc_summary AS ("
        " SELECT m.dxcc, %1"
        " FROM contacts c LEFT OUTER JOIN modes m ON c.mode = m.name"
        " WHERE %2 AND %3"
        " GROUP BY m.dxcc"
        ")"
        " SELECT translate_to_locale(m.dxcc), %4"
        " FROM (SELECT DISTINCT dxcc FROM modes) m"
        " LEFT OUTER JOIN dxcc_summary c ON c.dxcc = m.dxcc"
        " ORDER BY m.dxcc")
        .arg(summaryColumns.join(u','), stationFilter, condition.arg(QStringLiteral("?")),
             outputColumns.join(u','));
    qCDebug(lcRuntime) << statement << values;

    // The same statement on an unchanged database gives the rows shown already; reading them
    // again would cost a pause on every keystroke of a large log.
    const DatabaseState state = databaseState();
    if (!state.valid || state != m_shownState || statement != m_shownStatement || values != m_shownValues) {
        QSqlQuery query(QSqlDatabase::database());
        bool ok = query.prepare(statement);
        if (!ok) {
            qCWarning(lcRuntime) << "Cannot prepare the band status statement -" << query.lastError().text();
        } else {
            for (const QVariant &value : std::as_const(values))
                query.addBindValue(value);
            ok = query.exec();
            if (!ok)
                qCWarning(lcRuntime) << "Cannot read the band status -" << query.lastError().text();
        }
        // A failed statement leaves the model without rows; the table is shown all the same,
        // and the next call tries again.
        m_model->setQuery(std::move(query));
        m_shownStatement = statement;
        m_shownValues = values;
        m_shownState = ok ? state : DatabaseState();
    }

    // Each header change repaints the header; a keystroke seldom changes them.
    if (bands != m_headerBands || !(highlightedBand == m_headerHighlight)) {
        m_model->setHeaderData(0, Qt::Horizontal, tr("Mode"));
        for (qsizetype i = 0; i < bands.size(); ++i) {
            const int section = int(i) + 1;
            m_model->setHeaderData(section, Qt::Horizontal, bands.at(i).name);
            m_model->setHeaderData(section, Qt::Horizontal,
                                   bands.at(i) == highlightedBand ? QVariant(QBrush(Qt::darkGray)) : QVariant(),
                                   Qt::BackgroundRole);
        }
        // A model without the columns (a failed statement) kept nothing.
        m_headerBands = m_model->columnCount() == bands.size() + 1 ? bands : QList<Band>();
        m_headerHighlight = highlightedBand;
    }
    if (horizontalHeader()->count() > 0)
        horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    show();
}

#include "moc_dxcctablewidget.cpp"
