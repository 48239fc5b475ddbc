#ifndef UI_COMPONENT_SMARTSEARCHBOX_H
#define UI_COMPONENT_SMARTSEARCHBOX_H

#include <QPersistentModelIndex>
#include <QWidget>

class QAbstractItemModel;
class QDialog;
class QLineEdit;
class QListView;
class QPushButton;
class QSortFilterProxyModel;

// A chooser for long lists, in place of a combo box: a button shows the chosen value; a click
// opens a popup with a search field over the list, which keeps the rows whose text contains
// what is typed (literally, ignoring case). Up/Down move between field and list, Return
// chooses. Row 0 usually stands for "no choice" (the placeholder row of an SqlListModel);
// with highlighting on, any other choice gets a red border.
//
// The source rows keep their order. Whenever the popup is closed its filter is empty.
// GUI thread only.
class SmartSearchBox : public QWidget
{
    Q_OBJECT
public:
    explicit SmartSearchBox(QWidget *parent = nullptr);

    // Does not change the choice or the button: follow with setCurrentText/setCurrentData.
    // An SqlListModel is fetched to the end first, so that the filter sees every row.
    void setModel(QAbstractItemModel *model);
    void setModelColumn(int column);

    // Chooses the first row whose text equals the given one, ignoring case; row 0 if none does.
    void setCurrentText(const QString &text);
    // Chooses the first row whose data in Qt::UserRole + n equals the value (compared as
    // text, exactly); row 0 if none does. With an SqlListModel, n is 1 + the query column.
    void setCurrentData(const QVariant &value, int n);

    QString currentText() const;
    QVariant currentData(int n) const;
    // The chosen row as the list is filtered now (the source row while the popup is closed);
    // 0 without a model or a choice.
    int currentIndex() const;

    // Runs an SqlListModel's query again and keeps the chosen text, or row 0 when the text
    // is gone. Other models: nothing.
    void refreshModel();
    // Takes effect at the next choice.
    void setHighlightNonDefault(bool on);
    // The button never grows wider than row 0's text plus a margin; a blank row 0 sets no limit.
    void adjustButtonWidth();

signals:
    void currentTextChanged(const QString &text);

public slots:
    void showPopup();
    void onTextChanged(const QString &text);
    // A row of the filtered list (a click or Return).
    void onItemClicked(const QModelIndex &proxyIndex);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyCurrentText(const QString &text);
    void selectSourceRow(int row);
    bool searchFieldKeyPress(QKeyEvent *event);
    bool listKeyPress(QKeyEvent *event);
    bool chooseListCurrent();
    QString displayText(int sourceRow) const;
    QModelIndex currentSourceIndex() const;

    QLineEdit *m_searchField = nullptr;
    QListView *m_list = nullptr;
    QDialog *m_popup = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
    QPushButton *m_button = nullptr;
    int m_modelColumn = 0;
    int m_maxVisibleRows = 10;
    QPersistentModelIndex m_currentIndex;   // into the source model
    bool m_highlightNonDefault = false;
};

#endif // UI_COMPONENT_SMARTSEARCHBOX_H
