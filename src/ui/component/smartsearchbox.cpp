#include "ui/component/smartsearchbox.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

#include "core/debuglog.h"
#include "core/htmltext.h"
#include "core/sqllistmodel.h"

TUVO_LOGGING_MODULE("tuvo.ui.component.smartsearchbox")

namespace {

const QString highlightStyle = QStringLiteral("QPushButton { border: 2px solid red;   border-radius: 4px;   padding: 2px;}");

// A push button reads "&" as a mnemonic marker: "Trinidad & Tobago" would lose its ampersand
// and give the window an Alt shortcut.
QString buttonText(const QString &text)
{
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The box's button may not grow beyond the placeholder's width: a longer choice is drawn
// shortened with an ellipsis (the whole text in the tool tip) instead of being cut off at both
// ends. The button's text stays the whole choice.
class ElidingButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        const int room = contents.width() - 2 * style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this);
        const QString shown = option.fontMetrics.elidedText(option.text, Qt::ElideRight, room, Qt::TextShowMnemonic);
        // The choices are list entries (entity names and the like): text, never markup.
        setToolTip(shown == option.text
                       ? QString()
                       : HtmlText::plainToolTip(QString(text()).replace(QStringLiteral("&&"), QStringLiteral("&"))));
        option.text = shown;
        painter.drawControl(QStyle::CE_PushButton, option);
    }
};

} // namespace

SmartSearchBox::SmartSearchBox(QWidget *parent)
    : QWidget(parent)
{
    TUVO_TRACE_ENTRY;

    m_popup = new QDialog(this, Qt::Popup);
    m_popup->setObjectName(QStringLiteral("SearchPopup"));

    m_searchField = new QLineEdit(m_popup);
    m_searchField->setObjectName(QStringLiteral("SearchBox"));
    m_searchField->setPlaceholderText(tr("Search"));
    m_searchField->setClearButtonEnabled(true);

    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_proxy->setFilterRole(Qt::DisplayRole);

    m_list = new QListView(m_popup);
    m_list->setObjectName(QStringLiteral("SearchListView"));
    m_list->setModel(m_proxy);

    auto *popupLayout = new QVBoxLayout(m_popup);
    popupLayout->setContentsMargins(5, 5, 5, 5);
    popupLayout->addWidget(m_searchField);
    popupLayout->addWidget(m_list);
    m_popup->hide();

    m_button = new ElidingButton(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    setFocusProxy(m_button);

    m_searchField->installEventFilter(this);
    m_list->installEventFilter(this);
    m_popup->installEventFilter(this);

    connect(m_searchField, &QLineEdit::textChanged, this, &SmartSearchBox::onTextChanged);
    connect(m_list, &QListView::clicked, this, &SmartSearchBox::onItemClicked);
    connect(m_button, &QPushButton::clicked, this, &SmartSearchBox::showPopup);
    connect(m_popup, &QDialog::finished, this, [this] { m_searchField->clear(); });
}

void SmartSearchBox::setModel(QAbstractItemModel *model)
{
    TUVO_TRACE_ENTRY;

    if (auto *listModel = qobject_cast<SqlListModel *>(model)) {
        while (listModel->canFetchMore(QModelIndex()))
            listModel->fetchMore(QModelIndex());
    }
    m_proxy->setSourceModel(model);
}

void SmartSearchBox::setModelColumn(int column)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << column;

    m_proxy->setFilterKeyColumn(column);
    m_list->setModelColumn(column);
    m_modelColumn = column;
}

QString SmartSearchBox::displayText(int sourceRow) const
{
    const QAbstractItemModel *source = m_proxy->sourceModel();
    if (!source)
        return QString();
    return source->index(sourceRow, m_modelColumn).data(Qt::DisplayRole).toString();
}

void SmartSearchBox::selectSourceRow(int row)
{
    m_currentIndex = m_proxy->sourceModel()->index(row, m_modelColumn);
    applyCurrentText(displayText(row));
}

void SmartSearchBox::setCurrentText(const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << text;

    const QAbstractItemModel *source = m_proxy->sourceModel();
    if (!source)
        return;
    const int rows = source->rowCount();
    for (int row = 0; row < rows; ++row) {
        if (displayText(row).compare(text, Qt::CaseInsensitive) == 0) {
            selectSourceRow(row);
            return;
        }
    }
    selectSourceRow(0);
}

void SmartSearchBox::setCurrentData(const QVariant &value, int n)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << value << n;

    const QAbstractItemModel *source = m_proxy->sourceModel();
    if (!source)
        return;
    const QString wanted = value.toString();
    const int rows = source->rowCount();
    for (int row = 0; row < rows; ++row) {
        if (source->index(row, m_modelColumn).data(Qt::UserRole + n).toString() == wanted) {
            selectSourceRow(row);
            return;
        }
    }
    selectSourceRow(0);
}

QModelIndex SmartSearchBox::currentSourceIndex() const
{
    // After setModel() the old choice points into the old model until the owner chooses anew.
    if (!m_proxy->sourceModel() || m_currentIndex.model() != m_proxy->sourceModel())
        return QModelIndex();
    return m_currentIndex;
}

QString SmartSearchBox::currentText() const
{
    return currentSourceIndex().data(Qt::DisplayRole).toString();
}

QVariant SmartSearchBox::currentData(int n) const
{
    return currentSourceIndex().data(Qt::UserRole + n);
}

int SmartSearchBox::currentIndex() const
{
    const QModelIndex current = currentSourceIndex();
    if (!current.isValid())
        return 0;
    const QModelIndex shown = m_proxy->mapFromSource(current);
    return shown.isValid() ? shown.row() : 0;
}

void SmartSearchBox::refreshModel()
{
    TUVO_TRACE_ENTRY;

    auto *listModel = qobject_cast<SqlListModel *>(m_proxy->sourceModel());
    if (!listModel)
        return;
    const QString chosen = currentText();
    listModel->refresh();
    while (listModel->canFetchMore(QModelIndex()))
        listModel->fetchMore(QModelIndex());
    setCurrentText(chosen);
}

void SmartSearchBox::setHighlightNonDefault(bool on)
{
    m_highlightNonDefault = on;
}

void SmartSearchBox::adjustButtonWidth()
{
    const QAbstractItemModel *source = m_proxy->sourceModel();
    if (!source || source->rowCount() < 1)
        return;
    // A blank placeholder (the detail dialog's " ") has no width to fit: capping the button at
    // a space would leave a fragment of every name, so the box's own layout decides instead.
    const QString first = displayText(0);
    if (first.trimmed().isEmpty())
        return;
    m_button->setMaximumWidth(fontMetrics().horizontalAdvance(first) + 35);
}

void SmartSearchBox::showPopup()
{
    TUVO_TRACE_ENTRY;

    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();

    const int rows = m_proxy->rowCount();
    if (rows > 0) {
        const int width = m_list->sizeHintForColumn(m_modelColumn);
        m_list->setMinimumWidth(width + 40);
        int rowHeight = m_list->sizeHintForRow(0);
        if (rowHeight <= 0)
            rowHeight = m_list->fontMetrics().height();
        m_popup->resize(width + 50,
                        m_searchField->sizeHint().height() + qMin(rows, m_maxVisibleRows) * rowHeight + 20);
    }
    m_searchField->setFocus(Qt::OtherFocusReason);
}

void SmartSearchBox::onTextChanged(const QString &text)
{
    m_proxy->setFilterFixedString(text);
    if (m_proxy->rowCount() == 0) {
        m_list->clearSelection();
        return;
    }
    QModelIndex candidate;
    if (text.isEmpty() && currentSourceIndex().isValid())
        candidate = m_proxy->mapFromSource(currentSourceIndex());
    else
        candidate = m_proxy->index(0, m_modelColumn);
    if (candidate.isValid())
        m_list->setCurrentIndex(candidate);
}

void SmartSearchBox::onItemClicked(const QModelIndex &proxyIndex)
{
    TUVO_TRACE_ENTRY;

    m_currentIndex = m_proxy->mapToSource(proxyIndex);
    m_popup->hide();
    m_searchField->clear();
    applyCurrentText(currentText());
}

void SmartSearchBox::applyCurrentText(const QString &text)
{
    const QString shown = buttonText(text);
    if (m_button->text() != shown) {
        m_button->setText(shown);
        adjustButtonWidth();
        m_list->setCurrentIndex(m_proxy->mapFromSource(currentSourceIndex()));
        emit currentTextChanged(text);
    }
    const bool marked = m_highlightNonDefault && currentSourceIndex().row() > 0;
    m_button->setStyleSheet(marked ? highlightStyle : QString());
}

bool SmartSearchBox::chooseListCurrent()
{
    const QModelIndex current = m_list->currentIndex();
    if (current.isValid())
        onItemClicked(current);
    return true;
}

bool SmartSearchBox::searchFieldKeyPress(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int rows = m_proxy->rowCount();
        if (rows == 0)
            return false;
        // Read before the list takes the focus: a view that gains the focus without a
        // current row makes its first row current.
        const QModelIndex current = m_list->currentIndex();
        m_list->setFocus();
        const bool down = event->key() == Qt::Key_Down;
        int row = current.isValid() ? current.row() + (down ? 1 : -1) : (down ? 0 : rows - 1);
        row = qBound(0, row, rows - 1);
        m_list->setCurrentIndex(m_proxy->index(row, m_modelColumn));
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return chooseListCurrent();
    default:
        return false;
    }
}

bool SmartSearchBox::listKeyPress(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return chooseListCurrent();
    case Qt::Key_Up:
        if (m_list->currentIndex().row() == 0) {
            m_searchField->setFocus();
            return true;
        }
        return false;
    default:
        break;
    }
    if (event->text().isEmpty())
        return false;
    // Typing while the list has the focus goes on with the search.
    m_searchField->setFocus();
    QKeyEvent copy(QEvent::KeyPress, event->key(), event->modifiers(), event->text(), false, 1);
    QCoreApplication::sendEvent(m_searchField, &copy);
    return true;
}

bool SmartSearchBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        if (watched == m_searchField)
            return searchFieldKeyPress(keyEvent);
        if (watched == m_list)
            return listKeyPress(keyEvent);
    } else if (event->type() == QEvent::KeyRelease && watched == m_popup) {
        if (!hasFocus() && !m_popup->hasFocus() && !m_searchField->hasFocus() && !m_list->hasFocus()) {
            m_searchField->clear();
            m_popup->hide();
        }
    }
    return QWidget::eventFilter(watched, event);
}

#include "moc_smartsearchbox.cpp"
