/*
 * Shows the stored QSL cards as a grid of thumbnails, chosen by a tree of categories and narrowed
 * by a callsign search. Selecting a tree node clears the search and reloads the cards from
 * storage. populateItems then sorts them, fills the list with placeholder icons and schedules
 * loadVisibleThumbnails. That method decodes only the cards in and near the viewport, on the
 * thread pool, and drops far thumbnails once more than a fixed number are held. QSLCardDelegate
 * paints each card (icon, bold callsign, date, favorite star) and asks the dialog for a large
 * image tool tip, which is built on each hover. Opening, saving and exporting read the card's
 * bytes from storage again and write them through QSLCardFile.
 */
#include "ui/qslgallerydialog.h"

#include <QApplication>
#include <QBuffer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHelpEvent>
#include <QIcon>
#include <QImageReader>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

#include "core/debuglog.h"
#include "core/htmltext.h"
#include "ui/component/screenfit.h"
#include "ui/qslcardfile.h"
#include "ui_qslgallerydialog.h"

TUVO_LOGGING_MODULE("tuvo.ui.qslgallerydialog")

namespace {

// Also the size of the placeholder and the badge pixmaps; badge's fixed coordinates assume its 150
// pixel width.
const QSize kThumbnailSize(150, 112);
// Width in pixels of the tool tip picture; its height follows the image's proportions.
constexpr int kToolTipWidth = 600;
// Thumbnails held at most (about 67 KB each): a few screens around the visible part.
constexpr int kMaxLoadedThumbnails = 600;

// Decodes an image at the size that fits the box (a JPEG scan is then decoded at a fraction of
// its size, with the decoder's faster method: a thumbnail does not show the difference). Null
// when it does not decode.
QImage decodeScaled(const QByteArray &data, const QSize &box)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // A QBuffer lets QImageReader read the header, and so the size, before it decodes anything.
    QImageReader reader(&buffer);
    // Only the header is read here; an invalid size means the format did not report one, and the
    // image then decodes at full size.
    const QSize size = reader.size();
    // Only larger images are shrunk. For example, 3000x2000 into 150x112 gives 150x100. expandedTo
    // keeps each side at least 1 for very thin images.
    if (size.isValid() && (size.width() > box.width() || size.height() > box.height())) {
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        reader.setQuality(25);
    }
    return reader.read();
}

// The thumbnail of image bytes; null when they do not decode. Touches no shared state, so it
// may run on any thread.
QImage thumbnailImage(const QByteArray &data)
{
    const QImage image = decodeScaled(data, kThumbnailSize);
    // This also scales images that decoded at full size, and it enlarges small ones: 100x50
    // becomes 150x75. Every thumbnail therefore fills the box in one direction.
    return image.isNull() ? image : image.scaled(kThumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QSLCardDelegate::QSLCardDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void QSLCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Saved and restored so that the font and pen changes below do not reach later painting by the
    // view.
    painter->save();

    // The style draws only the selection and hover background, with text, icon and decoration
    // cleared; the delegate paints the card's content on top of it.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = QIcon();
    background.decorationSize = QSize();
    QStyle *style = QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, background.widget);

    const QRect r = option.rect;
    const int iw = option.decorationSize.width();
    const int ih = option.decorationSize.height();
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    // The icon is centred horizontally, 4 pixels below the item's top.
    const int iconX = r.x() + (r.width() - iw) / 2;
    const int iconY = r.y() + 4;
    icon.paint(painter, QRect(iconX, iconY, iw, ih), Qt::AlignCenter, QIcon::Normal, QIcon::Off);

    // The text starts 8 pixels below the icon: the 4 pixel top margin plus a 4 pixel gap.
    const int textTop = r.y() + ih + 8;
    const QRect textRect(r.x() + 4, textTop, r.width() - 8, r.bottom() - textTop);
    QFont bold = option.font;
    bold.setWeight(QFont::Bold);
    const QFontMetrics boldMetrics(bold);
    painter->setFont(bold);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(textRect, Qt::AlignHCenter | Qt::AlignTop,
                      boldMetrics.elidedText(index.data(QSLGalleryDialog::CallsignRole).toString(), Qt::ElideRight,
                                             textRect.width()));

    painter->setFont(option.font);
    const int hb = boldMetrics.height();
    // The date line starts one bold line height plus 1 pixel below the callsign.
    const QRect dateRect(textRect.x(), textRect.y() + hb + 1, textRect.width(), textRect.height() - hb);
    painter->drawText(dateRect, Qt::AlignHCenter | Qt::AlignTop,
                      QFontMetrics(option.font)
                          .elidedText(index.data(QSLGalleryDialog::DateTextRole).toString(), Qt::ElideRight,
                                      dateRect.width()));

    // The star sits in the icon's top right corner. Four black copies offset by one pixel outline
    // it and the gold one goes on top, so it stays visible on light and dark scans.
    if (index.data(QSLGalleryDialog::FavoriteRole).toBool()) {
        QFont starFont = option.font;
        starFont.setPixelSize(14);
        painter->setFont(starFont);
        const QString star(QChar(0x2605));
        // sx keeps the 14 pixel glyph inside the icon's right edge; sy is the text baseline, 14
        // pixels below the icon's top.
        const int sx = iconX + iw - 14;
        const int sy = iconY + 14;
        painter->setPen(Qt::black);
        painter->drawText(QPoint(sx - 1, sy), star);
        painter->drawText(QPoint(sx + 1, sy), star);
        painter->drawText(QPoint(sx, sy - 1), star);
        painter->drawText(QPoint(sx, sy + 1), star);
        painter->setPen(QColor(255, 215, 0, 255));
        painter->drawText(QPoint(sx, sy), star);
    }

    painter->restore();
}

QSize QSLCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // 20 pixels wider than the icon, and tall enough for the icon, two text lines and the margins
    // paint uses (4 top, 4 gap, 1 between the lines).
    return QSize(option.decorationSize.width() + 20,
                 option.decorationSize.height() + 2 * QFontMetrics(option.font).height() + 16);
}

bool QSLCardDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                const QModelIndex &index)
{
    // Only items marked ImageToolTipRole get the picture, built on each hover through
    // toolTipSource. An empty result, or any other item, falls back to the base handling, which
    // shows the item's own tool tip text.
    if (event && event->type() == QEvent::ToolTip && index.data(QSLGalleryDialog::ImageToolTipRole).toBool()
        && toolTipSource) {
        const QString text = toolTipSource(index);
        if (!text.isEmpty()) {
            // Returning true marks the event as handled, so no other tool tip replaces it.
            QToolTip::showText(event->globalPos(), text, view);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QSLGalleryDialog::QSLGalleryDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::QSLGalleryDialog)
    , thumbnailTimer(new QTimer(this))
    , searchTimer(new QTimer(this))
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    ui->setupUi(this);
    if (!QIcon::hasThemeIcon(QStringLiteral("document-save-as")))
        ui->exportFilteredButton->setIcon(QIcon());
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The filter tree and the card list share the splitter's extra space 2 to 8.
    ui->splitter->setStretchFactor(0, 2);
    ui->splitter->setStretchFactor(1, 8);

    ui->cardListWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    // The delegate's callback captures this; the delegate belongs to the list widget, which the
    // dialog owns.
    auto *delegate = new QSLCardDelegate(ui->cardListWidget);
    delegate->setToolTipSource([this](const QModelIndex &index) { return imageToolTip(index); });
    ui->cardListWidget->setItemDelegate(delegate);

    // Each scroll restarts the 150 ms single shot, so thumbnails load once scrolling pauses. The
    // search likewise runs 300 ms after the last keystroke.
    thumbnailTimer->setSingleShot(true);
    thumbnailTimer->setInterval(150);
    searchTimer->setSingleShot(true);
    searchTimer->setInterval(300);

    // The item data holds the GallerySortMode value that populateItems reads back.
    ui->sortCombo->addItem(QIcon(), tr("Date (Newest)"), int(GallerySortMode::DateNewest));
    ui->sortCombo->addItem(QIcon(), tr("Date (Oldest)"), int(GallerySortMode::DateOldest));
    ui->sortCombo->addItem(QIcon(), tr("Callsign (A-Z)"), int(GallerySortMode::CallsignAscending));
    ui->sortCombo->addItem(QIcon(), tr("Callsign (Z-A)"), int(GallerySortMode::CallsignDescending));

    connect(ui->filterTree, &QTreeWidget::currentItemChanged, this, &QSLGalleryDialog::filterTreeSelectionChanged);
    connect(ui->cardListWidget, &QListWidget::itemDoubleClicked, this, &QSLGalleryDialog::cardDoubleClicked);
    connect(ui->cardListWidget, &QListWidget::customContextMenuRequested, this, &QSLGalleryDialog::showContextMenu);
    connect(thumbnailTimer, &QTimer::timeout, this, &QSLGalleryDialog::loadVisibleThumbnails);
    QScrollBar *scrollBar = ui->cardListWidget->verticalScrollBar();
    // qOverload picks start() without arguments, which restarts the interval on every scroll step.
    connect(scrollBar, &QScrollBar::valueChanged, thumbnailTimer, qOverload<>(&QTimer::start));
    // A larger window shows more cards without any scrolling.
    connect(scrollBar, &QScrollBar::rangeChanged, thumbnailTimer, qOverload<>(&QTimer::start));
    connect(ui->exportFilteredButton, &QPushButton::clicked, this, &QSLGalleryDialog::exportFiltered);
    // A new sort order reloads the current node's cards from storage.
    connect(ui->sortCombo, &QComboBox::currentIndexChanged, this, &QSLGalleryDialog::loadGallery);
    connect(searchTimer, &QTimer::timeout, this, &QSLGalleryDialog::applySearchFilter);
    connect(ui->searchEdit, &QLineEdit::textChanged, searchTimer, qOverload<>(&QTimer::start));

    // Building the tree sets its current item, which emits currentItemChanged through the
    // connection above and loads the first gallery. The connection therefore has to exist before
    // this call.
    buildFilterTree();
}

QSLGalleryDialog::~QSLGalleryDialog()
{
    TUVO_TRACE_ENTRY;

    delete tempDir;
    delete ui;
}

void QSLGalleryDialog::buildFilterTree()
{
    TUVO_TRACE_ENTRY;

    QTreeWidget *tree = ui->filterTree;
    tree->clear();
    const QIcon folderIcon = QApplication::style()->standardIcon(QStyle::SP_DirIcon);

    auto addTop = [tree, &folderIcon](const QString &text) {
        auto *node = new QTreeWidgetItem(tree, QStringList(text));
        node->setIcon(0, folderIcon);
        return node;
    };
    // Group headers carry no NodeKindRole and cannot be selected; only their children filter.
    auto addGroup = [&addTop](const QString &text) {
        QTreeWidgetItem *group = addTop(text);
        group->setFlags(group->flags() & ~Qt::ItemIsSelectable);
        return group;
    };
    auto addChild = [](QTreeWidgetItem *parent, const QString &text, FilterNodeKind kind, const QVariant &value) {
        auto *node = new QTreeWidgetItem(parent, QStringList(text));
        node->setData(0, NodeKindRole, int(kind));
        node->setData(0, NodeValueRole, value);
        return node;
    };

    QTreeWidgetItem *all = addTop(tr("All QSL Cards"));
    all->setData(0, NodeKindRole, int(FilterNodeKind::AllCards));
    addTop(tr("Favorites"))->setData(0, NodeKindRole, int(FilterNodeKind::Favorites));

    const QSLStorage::FilterValues values = storage.getDistinctFilterValues();

    QTreeWidgetItem *countries = addGroup(tr("By Country"));
    // Countries are sorted by the locale's collation. Each node stores the map's value, which
    // loadGallery reads back as the DXCC number.
    QStringList countryNames = values.countries.keys();
    std::sort(countryNames.begin(), countryNames.end(),
              [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    for (const QString &country : std::as_const(countryNames))
        addChild(countries, country, FilterNodeKind::Country, values.countries.value(country));

    QTreeWidgetItem *dates = addGroup(tr("By Date"));
    QStringList years = values.yearMonths.keys();
    // Years are in descending string order, so the newest comes first.
    std::sort(years.begin(), years.end(), std::greater<QString>());
    for (const QString &year : std::as_const(years)) {
        QTreeWidgetItem *yearNode = addChild(dates, year, FilterNodeKind::Year, year);
        for (const QString &month : values.yearMonths.value(year)) {
            // A month node keeps its year as its value and the month in NodeMonthRole, because the
            // year-month query needs both.
            QTreeWidgetItem *monthNode = addChild(yearNode, month, FilterNodeKind::YearMonth, year);
            monthNode->setData(0, NodeMonthRole, month);
        }
    }

    // Pointers into values, which lives until the method returns.
    const QList<std::tuple<QString, const QStringList *, FilterNodeKind>> lists = {
        {tr("By Band"), &values.bands, FilterNodeKind::Band},
        {tr("By Mode"), &values.modes, FilterNodeKind::Mode},
        {tr("By Continent"), &values.continents, FilterNodeKind::Continent},
    };
    for (const auto &[caption, entries, kind] : lists) {
        QTreeWidgetItem *group = addGroup(caption);
        for (const QString &entry : *entries)
            addChild(group, entry, kind, entry);
    }

    // Making "All QSL Cards" current triggers the initial load.
    tree->setCurrentItem(all);
}

void QSLGalleryDialog::filterTreeSelectionChanged()
{
    TUVO_TRACE_ENTRY;

    {
        // Blocking signals keeps the clearing from restarting the search timer. Stopping the timer
        // drops a search pending from earlier typing, since the list is being rebuilt.
        const QSignalBlocker blocker(ui->searchEdit);
        ui->searchEdit->clear();
    }
    searchTimer->stop();
    loadGallery();
}

void QSLGalleryDialog::loadGallery()
{
    TUVO_TRACE_ENTRY;

    const QTreeWidgetItem *node = ui->filterTree->currentItem();
    // Without a current node nothing is reloaded, and the list keeps its cards.
    if (!node)
        return;
    const QVariant value = node->data(0, NodeValueRole);
    QList<QSLGalleryItem> items;
    // A kind outside these cases leaves items empty, and the list is cleared.
    switch (FilterNodeKind(node->data(0, NodeKindRole).toInt())) {
    case FilterNodeKind::AllCards:
        items = storage.getGalleryItems();
        break;
    case FilterNodeKind::Favorites:
        items = storage.getGalleryItemsFavorite();
        break;
    case FilterNodeKind::Country:
        items = storage.getGalleryItemsByDxcc(value.toInt());
        break;
    case FilterNodeKind::Year:
        items = storage.getGalleryItemsByYear(value.toString());
        break;
    case FilterNodeKind::YearMonth:
        items = storage.getGalleryItemsByYearMonth(value.toString(), node->data(0, NodeMonthRole).toString());
        break;
    case FilterNodeKind::Band:
        items = storage.getGalleryItemsByBand(value.toString());
        break;
    case FilterNodeKind::Mode:
        items = storage.getGalleryItemsByMode(value.toString());
        break;
    case FilterNodeKind::Continent:
        items = storage.getGalleryItemsByContinent(value.toString());
        break;
    }
    populateItems(items);
}

void QSLGalleryDialog::populateItems(const QList<QSLGalleryItem> &items)
{
    TUVO_TRACE_ENTRY;

    ui->cardListWidget->clear();
    // The rows in loadedRows belong to the old list. hiddenCount is reset because new items start
    // visible.
    loadedRows.clear();
    hiddenCount = 0;

    QList<QSLGalleryItem> sorted = items;
    // Any value but the three others sorts newest first.
    const auto mode = GallerySortMode(ui->sortCombo->currentData(Qt::UserRole).toInt());
    const bool byCallsign = mode == GallerySortMode::CallsignAscending || mode == GallerySortMode::CallsignDescending;
    // descending is true for DateNewest, CallsignDescending and any unknown value. The comparator
    // then swaps its arguments: for DateNewest it tests b.startTime < a.startTime, so later
    // contacts come first. std::sort is not stable, so equal keys may come in any order.
    const bool descending = mode != GallerySortMode::DateOldest && mode != GallerySortMode::CallsignAscending;
    std::sort(sorted.begin(), sorted.end(), [byCallsign, descending](const QSLGalleryItem &a, const QSLGalleryItem &b) {
        const QSLGalleryItem &first = descending ? b : a;
        const QSLGalleryItem &second = descending ? a : b;
        return byCallsign ? QString::compare(first.callsign, second.callsign, Qt::CaseInsensitive) < 0
                          : first.startTime < second.startTime;
    });

    // Kept in a member so releaseDistantThumbnails can restore the same placeholder later.
    placeholder = QPixmap(kThumbnailSize);
    placeholder.fill(QColor(220, 220, 220, 255));
    const QIcon placeholderIcon(placeholder);
    // The format is read once for all cards, and dates are shown in UTC.
    const QString dateFormat = locale.formatDateTimeShortWithYYYY();

    QListWidget *list = ui->cardListWidget;
    // Updates are switched off during the bulk insert, so the list does not repaint for each card.
    list->setUpdatesEnabled(false);
    for (const QSLGalleryItem &card : std::as_const(sorted)) {
        auto *item = new QListWidgetItem(placeholderIcon, QString());
        item->setData(ContactIdRole, qulonglong(card.contactId));
        item->setData(SourceRole, card.source);
        item->setData(NameRole, card.name);
        item->setData(ThumbnailLoadedRole, false);
        item->setData(CallsignRole, card.callsign);
        item->setData(DateTextRole, card.startTime.toTimeZone(QTimeZone::utc()).toString(dateFormat));
        item->setData(FavoriteRole, card.favorite);
        list->addItem(item);
    }
    list->setUpdatesEnabled(true);

    updateCount(int(sorted.size()));
    // Deferred to the event loop, so the list has laid out its items before the viewport is
    // hit-tested.
    QTimer::singleShot(0, this, &QSLGalleryDialog::loadVisibleThumbnails);
}

void QSLGalleryDialog::applySearchFilter()
{
    // Upper-casing both sides makes this a case-insensitive substring match; an empty needle shows
    // every card.
    const QString needle = ui->searchEdit->text().trimmed().toUpper();
    QListWidget *list = ui->cardListWidget;
    int shown = 0;
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        const bool show = needle.isEmpty() || item->data(CallsignRole).toString().toUpper().contains(needle);
        // setHidden is called only when the state changes, to avoid needless relayouts.
        if (item->isHidden() == show)
            item->setHidden(!show);
        shown += show;
    }
    // thumbnailWindow reads hiddenCount to decide whether it may use the binary search.
    hiddenCount = list->count() - shown;
    updateCount(shown);
    // Cards that move into view need their thumbnails.
    thumbnailTimer->start(0);
}

void QSLGalleryDialog::updateCount(int shown)
{
    ui->statusLabel->setText(tr("%n QSL card(s)", nullptr, shown));
    // Export is only offered while at least one card is shown.
    ui->exportFilteredButton->setEnabled(shown > 0);
}

QPair<int, int> QSLGalleryDialog::thumbnailWindow() const
{
    const QListWidget *list = ui->cardListWidget;
    const int count = list->count();
    const QAbstractItemModel *model = list->model();
    // Lays out pending items first, so that the hit tests below see them.
    list->visualRect(model->index(0, 0));

    const QRect r = list->viewport()->rect();
    const QModelIndex top = list->indexAt(r.topLeft());
    const QModelIndex bottom = list->indexAt(r.bottomRight());
    // A row counts as shown when it is not hidden and its rectangle meets the viewport.
    auto shows = [&](int row) { return !list->isRowHidden(row) && list->visualRect(model->index(row, 0)).intersects(r); };

    // A corner that lies in the spacing between cards hits none: the first and last visible
    // cards are then found by their rectangles.
    int first = 0;
    if (top.isValid()) {
        first = top.row();
    } else {
        // With any row hidden the search is skipped, and the scan below starts from row 0. The
        // search finds the first row whose bottom is not above the viewport's top: if rows 0 to 39
        // end above it, low becomes 40.
        if (hiddenCount == 0) {
            // Rows follow each other down the grid: skip the ones above the viewport at once.
            int low = 0;
            int high = count;
            while (low < high) {
                const int middle = (low + high) / 2;
                if (list->visualRect(model->index(middle, 0)).bottom() < r.top())
                    low = middle + 1;
                else
                    high = middle;
            }
            // qMin keeps first a valid row when every row ends above the viewport.
            first = qMin(low, count - 1);
        }
        while (first < count && !shows(first))
            ++first;
        // When no row is shown, the window falls back to start at row 0.
        if (first >= count)
            first = 0;
    }
    int last = count - 1;
    if (bottom.isValid()) {
        last = bottom.row();
    } else {
        // The scan skips hidden rows and stops at the first row that starts below the viewport.
        last = first;
        for (int row = first + 1; row < count; ++row) {
            if (list->isRowHidden(row))
                continue;
            const QRect rect = list->visualRect(model->index(row, 0));
            if (rect.top() > r.bottom())
                break;
            if (rect.intersects(r))
                last = row;
        }
    }
    // The window is padded by 10 rows on each side and clamped to the list. For example, visible
    // rows 25 to 40 of 100 give 15 to 50, so cards just off screen are ready before they scroll
    // in.
    return {qMax(0, first - 10), qMin(count - 1, last + 10)};
}

void QSLGalleryDialog::loadVisibleThumbnails()
{
    TUVO_TRACE_ENTRY;

    QListWidget *list = ui->cardListWidget;
    const int count = list->count();
    // An empty list has no row 0 for thumbnailWindow to measure.
    if (count == 0)
        return;
    const auto [start, end] = thumbnailWindow();
    qCDebug(lcRuntime) << "Loading thumbnails" << start << "-" << end << "of" << count;

    // The bytes come from the store here, one card after the other; the images decode on the
    // thread pool meanwhile, so a screen of large scans does not decode one at a time.
    struct Pending
    {
        QListWidgetItem *item;
        int row;
        QFuture<QImage> image;
    };
    QList<Pending> pending;
    for (int row = start; row <= end; ++row) {
        QListWidgetItem *item = list->item(row);
        if (item->data(ThumbnailLoadedRole).toBool())
            continue;
        const QString name = item->data(NameRole).toString();
        const QByteArray bytes = cardBytes(item);
        // A card without bytes keeps its placeholder and is marked loaded without entering
        // loadedRows. It is neither released nor retried until the list is rebuilt.
        if (!bytes.isEmpty()) {
            // The type is judged from the bytes, not from the name.
            const QMimeType mime = mimeDatabase.mimeTypeForData(bytes);
            if (mime.name().startsWith(QLatin1String("image/"))) {
                // Made when asked for: a scan's bytes are not kept with the item.
                item->setData(ImageToolTipRole, true);
                pending.append({item, row, QtConcurrent::run(thumbnailImage, bytes)});
            } else {
                item->setIcon(badge(name));
                // The card's name may come from another machine: text, never markup.
                item->setToolTip(HtmlText::plainToolTip(QStringLiteral("%1 (%2)").arg(name, mime.comment())));
                loadedRows << row;
            }
        }
        // Marked before any decode finishes, because the loop below fills in the icons of every
        // pending card.
        item->setData(ThumbnailLoadedRole, true);
    }
    for (const Pending &card : std::as_const(pending)) {
        // result() blocks until that decode is done, so the method returns only after all decodes
        // in the window have finished.
        const QImage image = card.image.result();
        // An image that does not decode shows the badge but keeps ImageToolTipRole. imageToolTip
        // then returns empty, and the delegate falls back to the default tool tip.
        card.item->setIcon(image.isNull() ? badge(card.item->data(NameRole).toString()) : QPixmap::fromImage(image));
        loadedRows << card.row;
    }
    // The rows just loaded form the zone that is kept when thumbnails are released.
    releaseDistantThumbnails(start, end);
}

void QSLGalleryDialog::releaseDistantThumbnails(int first, int last)
{
    // Nothing is released up to the cap.
    if (loadedRows.size() <= kMaxLoadedThumbnails)
        return;
    // A row's distance is 0 inside the window, otherwise the number of rows to its nearer edge.
    // For window 100 to 150, row 90 gives 10 and row 170 gives 20.
    auto distance = [first, last](int row) { return row < first ? first - row : (row > last ? row - last : 0); };
    // Sorting nearest first lets takeLast remove the farthest rows.
    std::sort(loadedRows.begin(), loadedRows.end(), [&](int a, int b) { return distance(a) < distance(b); });
    const QIcon placeholderIcon(placeholder);
    QListWidget *list = ui->cardListWidget;
    while (loadedRows.size() > kMaxLoadedThumbnails) {
        // Clearing the flags below makes loadVisibleThumbnails decode this row again once it comes
        // back into the window.
        QListWidgetItem *item = list->item(loadedRows.takeLast());
        item->setIcon(placeholderIcon);
        // Clears the text tool tip that non-image cards received.
        item->setToolTip(QString());
        item->setData(ImageToolTipRole, false);
        item->setData(ThumbnailLoadedRole, false);
    }
}

QByteArray QSLGalleryDialog::cardBytes(const QListWidgetItem *item) const
{
    // The bytes are read from storage on each call; nothing caches them.
    return storage.getQSLData(item->data(ContactIdRole).toULongLong(), item->data(SourceRole).toInt(),
                              item->data(NameRole).toString());
}

QString QSLGalleryDialog::imageToolTip(const QModelIndex &index) const
{
    TUVO_TRACE_ENTRY;

    const QByteArray bytes = storage.getQSLData(index.data(ContactIdRole).toULongLong(), index.data(SourceRole).toInt(),
                                                index.data(NameRole).toString());
    if (bytes.isEmpty())
        return QString();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The tool tip image is decoded at 600 pixels wide, keeping its aspect. The 64-bit product
    // keeps large heights from overflowing: 3000x2000 gives 600x400. Smaller images are enlarged
    // to this width too. qMax keeps the height at least 1.
    if (size.isValid() && size.width() > 0)
        reader.setScaledSize(QSize(kToolTipWidth, qMax(1, int(qint64(size.height()) * kToolTipWidth / size.width()))));
    const QImage image = reader.read();
    if (image.isNull())
        return QString();

    QByteArray encoded;
    QBuffer out(&encoded);
    out.open(QIODevice::WriteOnly);
    // PNG keeps transparency. Opaque images become JPEG at quality 90, which keeps the data URL
    // small; -1 asks for the PNG writer's default.
    const bool alpha = image.hasAlphaChannel();
    image.save(&out, alpha ? "PNG" : "JPEG", alpha ? -1 : 90);
    // The tool tip is rich text whose image is embedded as a base64 data URL, displayed 600 pixels
    // wide.
    return QStringLiteral("<img src='data:%1;base64, %2' width='%3'>")
        .arg(alpha ? QStringLiteral("image/png") : QStringLiteral("image/jpeg"), QString::fromLatin1(encoded.toBase64()))
        .arg(kToolTipWidth);
}

QPixmap QSLGalleryDialog::createThumbnail(const QByteArray &data, const QString &name) const
{
    TUVO_TRACE_ENTRY;

    if (mimeDatabase.mimeTypeForData(data).name().startsWith(QLatin1String("image/"))) {
        const QImage image = thumbnailImage(data);
        if (!image.isNull())
            return QPixmap::fromImage(image);
    }
    return badge(name);
}

QPixmap QSLGalleryDialog::badge(const QString &name) const
{
    // Badges are cached by upper-cased suffix, one pixmap per extension; names without a suffix
    // share the empty key.
    const QString suffix = QFileInfo(name).suffix().toUpper();
    const auto cached = badges.constFind(suffix);
    if (cached != badges.constEnd())
        return *cached;

    QPixmap pixmap(kThumbnailSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QIcon fileIcon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    fileIcon.paint(&painter, QRect(QPoint(0, 0), kThumbnailSize), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    if (!suffix.isEmpty()) {
        QFont font = painter.font();
        font.setPixelSize(18);
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.setBrush(QColor(0, 0, 0, 160));
        const QFontMetrics metrics(font);
        const int w = metrics.horizontalAdvance(suffix);
        const int h = metrics.height();
        // The label box starts at (140 - w) / 2 and is w + 10 wide, so its centre is at x = 75,
        // the middle of the 150 pixel badge.
        painter.drawRoundedRect(QRect((140 - w) / 2, 72, w + 10, h + 4), 3.0, 3.0, Qt::AbsoluteSize);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 70, 150, 30), Qt::AlignCenter, suffix);
    }
    // The painter must end before the pixmap is copied into the cache and returned.
    painter.end();
    badges.insert(suffix, pixmap);
    return pixmap;
}

void QSLGalleryDialog::cardDoubleClicked(QListWidgetItem *item)
{
    TUVO_TRACE_ENTRY;

    openItem(item);
}

void QSLGalleryDialog::openItem(const QListWidgetItem *item)
{
    TUVO_TRACE_ENTRY;

    if (!item)
        return;
    const quint64 contactId = item->data(ContactIdRole).toULongLong();
    const int source = item->data(SourceRole).toInt();
    const QString name = item->data(NameRole).toString();
    const QByteArray bytes = cardBytes(item);
    if (bytes.isEmpty()) {
        qCWarning(lcRuntime) << "No QSL data for" << contactId << source << name;
        return;
    }
    // The temporary folder is made on the first open and kept for the dialog's lifetime. The
    // destructor deletes it, and QTemporaryDir then removes the copies inside.
    if (!tempDir) {
        tempDir = new QTemporaryDir();
        if (!tempDir->isValid()) {
            qCWarning(lcRuntime) << "Cannot create temporary directory";
            // Discarded when invalid, so the next open tries again.
            delete tempDir;
            tempDir = nullptr;
            return;
        }
    }
    QString target;
    // Declined needs no log. target stays empty for UnusableName and NoFolder, because those fail
    // before a path is known.
    switch (QSLCardFile::open(this, tempDir->path(), contactId, source, name, bytes, &target)) {
    case QSLCardFile::OpenResult::Opened:
    case QSLCardFile::OpenResult::Declined:
        break;
    case QSLCardFile::OpenResult::UnusableName:
        qCWarning(lcRuntime) << "Cannot use the QSL card name as a file name" << name;
        break;
    case QSLCardFile::OpenResult::NoFolder:
        qCWarning(lcRuntime) << "Cannot create temporary directory" << tempDir->path();
        break;
    case QSLCardFile::OpenResult::WriteFailed:
        qCWarning(lcRuntime) << "Cannot write temporary file" << target;
        break;
    }
}

void QSLGalleryDialog::saveItem(const QListWidgetItem *item)
{
    TUVO_TRACE_ENTRY;

    if (!item)
        return;
    const QString name = item->data(NameRole).toString();
    const QByteArray bytes = cardBytes(item);
    if (bytes.isEmpty()) {
        qCDebug(lcRuntime) << "No QSL data for" << item->data(ContactIdRole).toULongLong()
                           << item->data(SourceRole).toInt() << name;
        return;
    }
    const QString fileName = QSLCardFile::fileName(name);
    // The proposal is the home folder plus the stripped name, or just the home folder when the
    // name gives no file name.
    const QString proposed = fileName.isEmpty() ? QDir::homePath() : QDir(QDir::homePath()).filePath(fileName);
    const QString chosen = QFileDialog::getSaveFileName(this, tr("Save QSL Card"), proposed);
    if (chosen.isEmpty())
        return;
    // The write goes to whatever path the operator chose, completely or not at all.
    if (QSLCardFile::write(chosen, bytes))
        qCDebug(lcRuntime) << "QSL card saved to" << chosen;
    else
        qCDebug(lcRuntime) << "Cannot write file" << chosen;
}

void QSLGalleryDialog::exportFiltered()
{
    TUVO_TRACE_ENTRY;

    QListWidget *list = ui->cardListWidget;
    if (list->count() == 0)
        return;
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Export QSL Cards"), QDir::homePath(),
                                                             QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;

    // Each visible card gets its own file: a name met before is prefixed with the contact id.
    // Names are compared without case, as some file systems do.
    struct Planned
    {
        const QListWidgetItem *item;
        QString path;   // empty: the card's name cannot name a file
    };
    QList<Planned> plan;
    // Lower-cased names already given to earlier cards in this export.
    QSet<QString> taken;
    QStringList existing;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem *item = list->item(row);
        if (item->isHidden())
            continue;
        const QString fileName = QSLCardFile::fileName(item->data(NameRole).toString());
        QString path;
        if (!fileName.isEmpty()) {
            const QString id = QString::number(item->data(ContactIdRole).toULongLong());
            QString candidate = fileName;
            // For three cards named "card.jpg" of contact 42 this gives "card.jpg", then
            // "42-card.jpg", then "42-2-card.jpg". A second such card of contact 7 would get
            // "7-card.jpg".
            for (int n = 1; taken.contains(candidate.toLower()); ++n)
                candidate = n == 1 ? id + QLatin1Char('-') + fileName
                                   : QStringLiteral("%1-%2-%3").arg(id).arg(n).arg(fileName);
            taken.insert(candidate.toLower());
            // A candidate that does not resolve directly inside the folder leaves the path empty,
            // and that card is skipped when writing.
            path = QSLCardFile::pathInside(folder, candidate);
            const QFileInfo info(path);
            // exists() follows links, so isSymLink also counts a link that points to nothing.
            if (!path.isEmpty() && (info.exists() || info.isSymLink()))
                existing << candidate;
        }
        plan.append({item, path});
    }

    // One question covers every clash; No cancels the whole export before anything is written.
    if (!existing.isEmpty()) {
        QMessageBox box(QMessageBox::Question, tr("Tuvo Warning"),
                        tr("%n file(s) of the export already exist in %1. Overwrite them?", nullptr,
                           int(existing.size()))
                            .arg(QDir::toNativeSeparators(folder)),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setDefaultButton(QMessageBox::No);
        box.setTextFormat(Qt::PlainText);
        if (box.exec() != QMessageBox::Yes) {
            qCDebug(lcRuntime) << "Export to" << folder << "cancelled: files exist";
            return;
        }
    }

    int exported = 0;
    int total = 0;
    for (const Planned &planned : std::as_const(plan)) {
        // total counts every visible card, including those skipped for missing data or an unusable
        // name.
        ++total;
        const quint64 contactId = planned.item->data(ContactIdRole).toULongLong();
        const int source = planned.item->data(SourceRole).toInt();
        const QString name = planned.item->data(NameRole).toString();
        const QByteArray bytes = cardBytes(planned.item);
        if (bytes.isEmpty()) {
            qCDebug(lcRuntime) << "No QSL data for" << contactId << source << name;
            continue;
        }
        if (planned.path.isEmpty()) {
            qCDebug(lcRuntime) << "Cannot use the QSL card name as a file name" << name;
            continue;
        }
        if (QSLCardFile::write(planned.path, bytes))
            ++exported;
        else
            qCDebug(lcRuntime) << "Cannot write file" << planned.path;
    }
    // Replaces the card count from updateCount until the next load or search.
    ui->statusLabel->setText(tr("Exported %1 of %2 cards").arg(exported).arg(total));
    qCDebug(lcRuntime) << "Exported" << exported << "of" << total << "QSL cards to" << folder;
}

void QSLGalleryDialog::showContextMenu(const QPoint &pos)
{
    TUVO_TRACE_ENTRY;

    QListWidgetItem *item = ui->cardListWidget->itemAt(pos);
    if (!item)
        return;
    QMenu menu(this);
    const bool favorite = item->data(FavoriteRole).toBool();
    menu.addAction(favorite ? tr("Remove from Favorites") : tr("Add to Favorites"), this,
                   [this, item] { toggleFavorite(item); });
    menu.addSeparator();
    menu.addAction(tr("Open"), this, [this, item] { openItem(item); });
    menu.addAction(tr("Save..."), this, [this, item] { saveItem(item); });
    // The list reports the position in viewport coordinates, hence the viewport's mapping.
    menu.exec(ui->cardListWidget->viewport()->mapToGlobal(pos));
}

void QSLGalleryDialog::toggleFavorite(QListWidgetItem *item)
{
    TUVO_TRACE_ENTRY;

    if (!item)
        return;
    const bool favorite = item->data(FavoriteRole).toBool();
    // Storage is changed first. The item changes only when that succeeds, so the star always
    // matches what is stored.
    if (!storage.setFavorite(item->data(ContactIdRole).toULongLong(),
                             QSLObject::SourceType(item->data(SourceRole).toInt()), item->data(NameRole).toString(),
                             !favorite))
        return;
    item->setData(FavoriteRole, !favorite);
    // Repaints so the delegate draws or drops the star. Under the Favorites node, a card that is
    // no longer a favorite stays listed until the gallery reloads.
    ui->cardListWidget->viewport()->update();
}

#include "moc_qslgallerydialog.cpp"
