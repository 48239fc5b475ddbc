// Not UI_LOGBOOKWIDGET_H: the header uic generates from the form guards itself with that.
#ifndef UI_LOGBOOKWIDGET_H_INCLUDED
#define UI_LOGBOOKWIDGET_H_INCLUDED

#include <QMap>
#include <QModelIndex>
#include <QPointer>
#include <QSet>
#include <QSqlRecord>
#include <QString>
#include <QWidget>
#include <functional>

#include "service/callbookmanager.h"
#include "ui/shutdownawarewidget.h"

class LogbookModel;
class QAbstractItemModel;
class QAction;
class QActionGroup;
class QProgressDialog;

namespace Ui {
class LogbookWidget;
}

// The logbook panel: every stored contact in one table, newest first, with its row count.
// Cells are edited in place (one value into all selected rows); contacts are deleted, marked,
// opened, exported, spotted and looked up from the table's context menu. The table never loads
// the whole log: about 5000 rows at first, further rows while scrolling, and the total from one
// COUNT query. Above the table a search line (its column chosen from a menu) and five boxes
// (band, mode, country, club, user filter) narrow the rows; the boxes and the search type are
// kept in the settings. Up to 100 selected contacts are completed from the callbook, one after
// the other. GUI thread only, on the default database connection.
class LogbookWidget : public QWidget, public ShutdownAwareWidget
{
    Q_OBJECT
public:
    explicit LogbookWidget(QWidget *parent = nullptr);
    ~LogbookWidget() override;

    bool finalizeBeforeAppExit() override;

signals:
    void logbookUpdated();
    // A contact changed in the table is stored (its changed columns), or one was changed in the
    // detail dialog.
    void contactUpdated(QSqlRecord &record);
    // A contact was deleted: said once the delete is committed.
    void contactDeleted(const QSqlRecord &record);
    // After a committed delete: the DXCC entities of the contacts deleted, each once; nothing
    // when no contact was deleted.
    void deletedEntities(const QSet<uint> &entities);
    void sendDXSpotContactReq(const QSqlRecord &record);
    // previous: the contact as it stood before this save (the row the detail dialog opened
    // with, then the last record saved), so that Club Log can find the entry it holds.
    void clublogContactUpdated(QSqlRecord &record, const QSqlRecord &previous);
    void clublogContactDeleted(const QSqlRecord &record);

public slots:
    // The base callsign the QSO form is entering (empty: none): the table shows its contacts.
    void filterCallsign(const QString &call);
    void filterSelectedCallsign();
    // From the award tables: the country and band by their shown texts, and an SQL condition
    // that stays in force until restoreFilters. Nothing is saved.
    void filterCountryBand(const QString &country, const QString &band, const QString &condition);
    void lookupSelectedCallsign();
    void onSearchTextChanged();
    void bandFilterChanged();
    void modeFilterChanged();
    void countryFilterChanged();
    void userFilterChanged();
    void setUserFilter(const QString &filterName);
    void clubFilterChanged();
    void refreshClubFilter();
    void refreshUserFilter();
    // The saved search type and boxes, an empty search line, no award condition.
    void restoreFilters();
    // Selects the model anew, refreshes the country filter's list and emits logbookUpdated.
    // During a delete it waits until the delete has ended.
    void updateTable();
    void deleteContact();
    void exportContact();
    void editContact();
    void displayedColumns();
    // The table's column layout, written directly; false when not stored.
    [[nodiscard]] bool saveTableHeaderState();
    // The same in a write of its own; a log line when not stored.
    void rememberTableHeaderState();
    void showTableHeaderContextMenu(const QPoint &point);
    void markQslReceived();
    void markQslRequested();
    void doubleClickColumn(const QModelIndex &index);
    void handleBeforeDelete(int row);
    void focusSearchCallsign();
    void reloadSetting();
    void sendDXCSpot();
    void setDefaultSort();
    // Completes the selected contacts (at most 100) from the callbook.
    void actionCallbookLookup();
    void callsignFound(const CallbookResponseData &data);
    void callsignNotFound(const QString &callsign);
    void callbookLoginFailed(const QString &callbookString);
    void callbookError(const QString &error);

    void setCallsignSearch();
    void setGridsquareSearch();
    void setPotaSearch();
    void setSotaSearch();
    void setWwffSearch();
    void setSigSearch();
    void setIOTASearch();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct SearchTypeEntry
    {
        int type = 0;
        QAction *action = nullptr;
        QString column;
    };

    SearchTypeEntry searchTypeEntry(int type) const;
    void setupSearchMenu();
    void setupFilterBoxes();
    void saveSearchTextFilter(QAction *action);
    void restoreSearchTextFilter();
    void setSearchPlaceholder(const QString &text);
    void clearSearchText();
    void restoreBoxes();

    void queryNextQSOLookupBatch();
    void finishQSOLookupBatch();
    // Stores what the answer adds to the contact awaiting it, all of it or nothing, without
    // waiting for another writer. False when the log refused it; the operator has been told.
    bool updateQSORecordFromCallbook(const CallbookResponseData &data);
    // The model row of the contact, loading further rows while it is not loaded yet; -1 when
    // the contact is not in the table.
    int rowOfContact(qlonglong id);

    // Selects the model with its filter, loads rows up to 5000 and shows the count.
    void reselectModel();
    // After a selection: loads rows up to 5000 and shows the count.
    void loadRowsAndCount();
    // Scrolls until the index's row is loaded and centred; selects the row when select is set.
    void scrollToIndex(const QModelIndex &index, bool select);
    void filterTable();
    // Changes the selected rows through fn (a model row) under manual submit, submits once and
    // reloads; nothing without a selection.
    void updateSelectedRows(const std::function<void(int row)> &fn);
    // Whole selected rows as model rows, in the order the selection lists them.
    QList<int> selectedRows() const;
    void applyDefaultColumns();

    LogbookModel *m_model = nullptr;
    Ui::LogbookWidget *m_ui = nullptr;
    QString m_conditionFilter;
    bool m_blockClublogSignals = false;
    // Contacts (ids, not rows: every answer re-selects the model) still to be looked up.
    QList<qlonglong> m_callbookLookupBatch;
    qlonglong m_currLookupId = -1;
    CallbookManager m_callbookManager;
    QPointer<QProgressDialog> m_lookupProgressDialog;
    QString m_callsignFilter;
    QAbstractItemModel *m_clubFilterModel = nullptr;
    QActionGroup *m_searchTypeGroup = nullptr;
    QMap<int, SearchTypeEntry> m_searchTypes;
    bool m_deleteRunning = false;
    bool m_updatePending = false;
};

#endif // UI_LOGBOOKWIDGET_H_INCLUDED
