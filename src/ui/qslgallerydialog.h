#ifndef UI_QSLGALLERYDIALOG_H_INCLUDED
#define UI_QSLGALLERYDIALOG_H_INCLUDED

#include <QDialog>
#include <QHash>
#include <QList>
#include <QMimeDatabase>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <functional>

#include "core/loglocale.h"
#include "data/qslstorage.h"

class QListWidgetItem;
class QTemporaryDir;
class QTimer;

namespace Ui {
class QSLGalleryDialog;
}

// Paints one card of the gallery's grid: the thumbnail centred in the decoration box, the
// callsign in bold and the date below it, and a gold star on favourites. The tooltip of an
// image card is made only when it is asked for, by the function the gallery sets.
class QSLCardDelegate : public QStyledItemDelegate
{
public:
    using ToolTipSource = std::function<QString(const QModelIndex &)>;

    explicit QSLCardDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Asked for the tooltip of items that carry the lazy-tooltip flag.
    void setToolTipSource(ToolTipSource source) { toolTipSource = std::move(source); }

private:
    ToolTipSource toolTipSource;
};

// Every stored QSL card of the log as a grid of thumbnails, narrowed by a tree of countries,
// dates, bands, modes and continents, sorted by date or callsign and searched by callsign. A
// card opens in the desktop's viewer (a copy in the dialog's own temporary folder, removed
// with the dialog), is saved, or is starred; the visible cards are exported into a folder.
// Card bytes are read from the store only when needed and not kept: an item holds its
// thumbnail only while it lies near the visible part of the grid, so memory does not grow
// with scrolling. Failures go to the debug log; the dialog shows no boxes of its own besides
// the questions before overwriting files or opening an unknown type. Modal, GUI thread only;
// only the decoding of card images runs on the thread pool, awaited by the thumbnail loader.
class QSLGalleryDialog : public QDialog
{
    Q_OBJECT
public:
    enum class GallerySortMode
    {
        DateNewest = 0,
        DateOldest = 1,
        CallsignAscending = 2,
        CallsignDescending = 3,
    };

    enum class FilterNodeKind
    {
        AllCards = 0,
        Favorites = 1,
        Country = 2,
        Year = 3,
        YearMonth = 4,
        Band = 5,
        Mode = 6,
        Continent = 7,
    };

    // Roles of the tree's nodes.
    enum NodeRole
    {
        NodeKindRole = Qt::UserRole,
        NodeValueRole = Qt::UserRole + 1,
        NodeMonthRole = Qt::UserRole + 2,
    };

    // Roles of the card items; the first three are the card's key in the store.
    enum CardRole
    {
        ContactIdRole = Qt::UserRole,
        SourceRole = Qt::UserRole + 1,
        NameRole = Qt::UserRole + 2,
        ThumbnailLoadedRole = Qt::UserRole + 3,
        CallsignRole = Qt::UserRole + 4,
        DateTextRole = Qt::UserRole + 5,
        FavoriteRole = Qt::UserRole + 6,
        // True on a loaded image card: its tooltip is made when asked for.
        ImageToolTipRole = Qt::UserRole + 7,
    };

    explicit QSLGalleryDialog(QWidget *parent = nullptr);
    ~QSLGalleryDialog() override;

private slots:
    void filterTreeSelectionChanged();
    void cardDoubleClicked(QListWidgetItem *item);
    void showContextMenu(const QPoint &pos);
    void loadVisibleThumbnails();

private:
    friend class TestQSLGalleryDialog;
    friend class GalleryBench;

    void buildFilterTree();
    void loadGallery();
    void exportFiltered();
    void applySearchFilter();
    void populateItems(const QList<QSLGalleryItem> &items);
    QPixmap createThumbnail(const QByteArray &data, const QString &name) const;
    void openItem(const QListWidgetItem *item);
    void saveItem(const QListWidgetItem *item);
    void toggleFavorite(QListWidgetItem *item);

    // The rows from ten before the first visible item to ten after the last visible one.
    QPair<int, int> thumbnailWindow() const;
    // Puts the placeholder back on loaded items far from the rows first..last, so that at most
    // kMaxLoadedThumbnails thumbnails are held.
    void releaseDistantThumbnails(int first, int last);
    QString imageToolTip(const QModelIndex &index) const;
    QPixmap badge(const QString &name) const;
    QByteArray cardBytes(const QListWidgetItem *item) const;
    void updateCount(int shown);

    Ui::QSLGalleryDialog *ui = nullptr;
    QSLStorage storage;
    QTimer *thumbnailTimer = nullptr;
    QTimer *searchTimer = nullptr;
    QTemporaryDir *tempDir = nullptr;
    LogLocale locale;
    QMimeDatabase mimeDatabase;
    QPixmap placeholder;
    // Rows of the items that hold a thumbnail of their own.
    QList<int> loadedRows;
    // Items the search hides.
    int hiddenCount = 0;
    // Badge pixmaps by upper-case suffix: every PDF card shares one.
    mutable QHash<QString, QPixmap> badges;
};

#endif // UI_QSLGALLERYDIALOG_H_INCLUDED
