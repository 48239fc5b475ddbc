// Not UI_LOGBOOKWIDGET_H: the header uic generates from the form guards itself with that.
#ifndef UI_LOGBOOKWIDGET_H_INCLUDED
#define UI_LOGBOOKWIDGET_H_INCLUDED

#include <QModelIndex>
#include <QSet>
#include <QSqlRecord>
#include <QString>
#include <QWidget>
#include <functional>

#include "ui/shutdownawarewidget.h"

class LogbookModel;

namespace Ui {
class LogbookWidget;
}

// The logbook panel: every stored contact in one table, newest first, with its row count.
// Cells are edited in place (one value into all selected rows); contacts are deleted, marked,
// opened, exported, spotted and looked up from the table's context menu. The table never loads
// the whole log: about 5000 rows at first, further rows while scrolling, and the total from one
// COUNT query. GUI thread only, on the default database connection.
class LogbookWidget : public QWidget, public ShutdownAwareWidget
{
    Q_OBJECT
public:
    explicit LogbookWidget(QWidget *parent = nullptr);
    ~LogbookWidget() override;

    void finalizeBeforeAppExit() override;

signals:
    void logbookUpdated();
    // A row is about to be written back, or a contact was changed in the detail dialog.
    void contactUpdated(QSqlRecord &record);
    // A contact was deleted.
    void contactDeleted(const QSqlRecord &record);
    // After a delete: the DXCC entities of the contacts really deleted, each once.
    void deletedEntities(const QSet<uint> &entities);
    void sendDXSpotContactReq(const QSqlRecord &record);
    void clublogContactUpdated(QSqlRecord &record);
    void clublogContactDeleted(const QSqlRecord &record);

public slots:
    void lookupSelectedCallsign();
    // Selects the model anew, refreshes the country filter's list and emits logbookUpdated.
    // During a delete it waits until the delete has ended.
    void updateTable();
    void deleteContact();
    void exportContact();
    void editContact();
    void displayedColumns();
    void saveTableHeaderState();
    void showTableHeaderContextMenu(const QPoint &point);
    void markQslReceived();
    void markQslRequested();
    void doubleClickColumn(const QModelIndex &index);
    void handleBeforeUpdate(int row, QSqlRecord &record);
    void handleBeforeDelete(int row);
    void reloadSetting();
    void sendDXCSpot();
    void setDefaultSort();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Selects the model with its filter, loads rows up to 5000 and shows the count.
    void reselectModel();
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
    bool m_deleteRunning = false;
    bool m_updatePending = false;
};

#endif // UI_LOGBOOKWIDGET_H_INCLUDED
