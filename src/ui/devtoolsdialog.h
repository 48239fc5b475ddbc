// Not UI_DEVTOOLSDIALOG_H: the header uic generates from the form guards itself with that.
#ifndef UI_DEVTOOLSDIALOG_H_INCLUDED
#define UI_DEVTOOLSDIALOG_H_INCLUDED

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QSortFilterProxyModel;
class QSqlQueryModel;
class QSqlRecord;
class SqlHighlighter;

namespace Ui {
class DevToolsDialog;
}

// The developer's console: SQL on a read-only connection to the log (it cannot write, and it
// lacks the program's own SQL function and collation; the dialog says so), query files, exports
// of the result, and the process-wide debug-log switches. Of a result longer than rowCap the
// first rows are shown and the statement is finished at once: it holds no read transaction
// while the dialog stays open. GUI thread only; one dialog at a time, because the
// connection name is fixed.
class DevToolsDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int rowCap = 50000;

    explicit DevToolsDialog(QWidget *parent = nullptr);
    ~DevToolsDialog() override;

    // The complete contacts of these ids, each once, in start-time order, read on the default
    // connection. False with the driver's text in error when the read fails.
    static bool fetchContacts(const QList<qint64> &ids, QList<QSqlRecord> &contacts, QString &error);

    // The CSV form of one cell.
    static QString csvEscape(const QString &cell);

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void openQuery();
    void saveQuery();
    void runQuery();
    void exportAsTxt();
    void exportAsCsv();
    void exportAsAdif();
    void logToFileToggled(bool checked);
    void applyLoggingRules();
    void saveDebugLog();

private:
    void exportModel(const QString &caption, const QString &filter, const QString &suffix, const QString &separator,
                     std::function<QString(const QString &)> escape);
    bool askSaveFileName(const QString &caption, const QString &filter, const QString &suffix, QString &fileName);
    void loadSchema();
    void updateDebugLogFileLabel();

    Ui::DevToolsDialog *ui;
    SqlHighlighter *m_highlighter = nullptr;
    QSqlQueryModel *m_model = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
};

#endif // UI_DEVTOOLSDIALOG_H_INCLUDED
