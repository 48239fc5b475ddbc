/*
 * Drives the settings dialog through a SettingsFormHost as an operator would, then compares what
 * follows with expected slots, focus, geometry and pixels. Widgets are looked up by object name.
 * Checks that need a widget on screen show the host first, wait for it, and call showPage so that
 * every enclosing tab widget turns to the widget's page. poke and checkDoubleClick clear the
 * host's record just before the one action they test and read back the slots recorded since then.
 * The image helpers measure drawn results, and IconTheme swaps the global icon theme for its own
 * lifetime.
 */
#include "settingsformprobe.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStringListModel>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include "settingsformhost.h"
#include "settingsformtables.h"

namespace SettingsForm {

namespace {

// Unnamed widgets and widgets whose name begins with qt_ count as inner parts of a toolkit widget,
// so inputWidgets and tabSegment both skip them.
bool isOwnPart(const QWidget *widget)
{
    const QString name = widget->objectName();
    return name.isEmpty() || name.startsWith(QLatin1String("qt_"));
}

bool isInput(QWidget *widget)
{
    return qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget)
           || qobject_cast<QTextEdit *>(widget) || qobject_cast<QAbstractSpinBox *>(widget)
           || qobject_cast<QComboBox *>(widget) || qobject_cast<QStackedWidget *>(widget)
           || qobject_cast<QListView *>(widget);
}

void stepOnce(QAbstractSpinBox *spin)
{
    // Steps up one, or down one when the box already sits at its maximum, so the value changes
    // either way: 10 of maximum 10 becomes 9, and 3 becomes 4.
    if (auto *box = qobject_cast<QSpinBox *>(spin))
        box->setValue(box->value() < box->maximum() ? box->value() + 1 : box->value() - 1);
    else if (auto *decimal = qobject_cast<QDoubleSpinBox *>(spin))
        decimal->setValue(decimal->value() < decimal->maximum() ? decimal->value() + 1 : decimal->value() - 1);
}

} // namespace

QList<QWidget *> inputWidgets(QWidget *page)
{
    QList<QWidget *> found;
    for (QWidget *widget : page->findChildren<QWidget *>()) {
        if (!isOwnPart(widget) && isInput(widget))
            found << widget;
    }
    return found;
}

QStringList poke(SettingsFormHost &host, QWidget *widget)
{
    auto *combo = qobject_cast<QComboBox *>(widget);
    auto *list = qobject_cast<QListView *>(widget);
    // Picking the next entry changes the index only when there are at least two entries. An empty
    // combo box gets "entry 0" and "entry 1"; a box with one entry gets "entry 1".
    if (combo) {
        while (combo->count() < 2)
            combo->addItem(QStringLiteral("entry %1").arg(combo->count()));
    }
    if (list) {
        // The model is parented to the list, so it lives as long as the list does, and its two
        // rows give the double click below a row 1.
        if (!list->model())
            list->setModel(new QStringListModel({QStringLiteral("Home"), QStringLiteral("Portable")}, list));
        showPage(list);
        // visualRect gives a usable point only once the list is laid out on screen. If the window
        // never shows, a marker string comes back instead of slot names, and the caller's
        // comparison fails on it.
        if (!QTest::qWaitForWindowExposed(list->window()))
            return {QStringLiteral("<window not shown>")};
        QCoreApplication::processEvents();
    }
    // Cleared after the preparation, so slots reached by added entries, a new model or a page
    // change are not counted.
    host.clearCalls();

    // Exactly one branch runs for each widget, and buttons are tried first. Text widgets get "5"
    // appended, so their text always differs from before. A combo box or a stack wraps from its
    // last index back to 0.
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->click();
    else if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(edit->text() + QStringLiteral("5"));
    else if (auto *text = qobject_cast<QTextEdit *>(widget))
        text->setPlainText(text->toPlainText() + QStringLiteral("5"));
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(widget))
        stepOnce(spin);
    else if (combo)
        combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
    else if (auto *stack = qobject_cast<QStackedWidget *>(widget))
        stack->setCurrentIndex((stack->currentIndex() + 1) % stack->count());
    else if (list)
        doubleClick(list->viewport(), list->visualRect(list->model()->index(1, 0)).center());
    return host.calledSlots();
}

// A first press and release come before the double-click event, so the view receives the whole
// sequence that a real double click begins with.
void doubleClick(QWidget *widget, const QPoint &position)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, position);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, position);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, position);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, position);
}

QStringList tabSegment(QWidget *from, int count)
{
    QStringList names;
    // Begins after from and ends either after count names or when the chain comes back round to
    // from, so from itself is never listed.
    for (QWidget *widget = from->nextInFocusChain(); widget != from && names.size() < count;
         widget = widget->nextInFocusChain()) {
        if (!isOwnPart(widget) && (widget->focusPolicy() & Qt::TabFocus))
            names << widget->objectName();
    }
    return names;
}

void showPage(QWidget *page)
{
    // A tab widget keeps its pages in a stack of its own, so a page is a grandchild of it.
    for (QWidget *widget = page; widget; widget = widget->parentWidget()) {
        QWidget *stack = widget->parentWidget();
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        // indexOf confirms that widget is a page of that tab widget and not some other child of
        // its stack. The walk continues to the top, so outer tab widgets turn as well.
        if (tabs && tabs->indexOf(widget) >= 0)
            tabs->setCurrentWidget(widget);
    }
}

void checkProfileList(SettingsFormHost &host, QListView *view, QLineEdit *focusHolder)
{
    QVERIFY(view);
    QCOMPARE(view->focusPolicy(), Qt::NoFocus);
    QCOMPARE(view->contextMenuPolicy(), Qt::NoContextMenu);
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);

    QStringListModel model({QStringLiteral("First"), QStringLiteral("Second")});
    // A local model. It is unset again at the end so that the view keeps no pointer to it after it
    // is destroyed.
    view->setModel(&model);
    host.show();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    showPage(view);
    QTRY_VERIFY(view->isVisible());
    focusHolder->setFocus();
    QTRY_VERIFY(focusHolder->hasFocus());
    const QPoint onRow = view->visualRect(model.index(1, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, onRow);
    // Focus stays put after the click, which shows that the NoFocus policy holds for mouse clicks
    // too.
    QVERIFY(focusHolder->hasFocus());
    QTest::keyClick(view, Qt::Key_F2);
    doubleClick(view->viewport(), onRow);
    QVERIFY(view->findChildren<QLineEdit *>().isEmpty());
    QCOMPARE(model.stringList(), (QStringList{"First", "Second"}));
    view->setModel(nullptr);
}

void checkDoubleClick(SettingsFormHost &host, QListView *view, const QString &slot, int row)
{
    QVERIFY(view);
    QStringListModel model({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third"),
                            QStringLiteral("Fourth")});
    view->setModel(&model);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    showPage(view);
    QTRY_VERIFY(view->isVisible());
    host.clearCalls();
    doubleClick(view->viewport(), view->visualRect(model.index(row, 0)).center());
    QCOMPARE(host.calledSlots(), QStringList{slot});
    // The first recorded call carries the clicked index as its argument, and that index must point
    // into this model at the clicked row.
    const QModelIndex index = host.calls().first().argument.value<QModelIndex>();
    QCOMPARE(index.model(), &model);
    QCOMPARE(index.row(), row);
    view->setModel(nullptr);
}

void addConnectionRows(const QStringList &pages, const QHash<QString, QStringList> &connected)
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QStringList>("reached");
    SettingsFormHost host;
    int found = 0;
    for (const QString &pageName : pages) {
        auto *page = host.findChild<QWidget *>(pageName);
        QVERIFY(page);
        for (QWidget *widget : inputWidgets(page)) {
            const QString name = widget->objectName();
            // Adds one for each widget found in connected. With three keys and one of them
            // misspelled, found ends at 2 and the comparison below fails.
            found += connected.contains(name);
            // A widget missing from connected gets an empty list, so it must reach no slot at all.
            QTest::newRow(qPrintable(name)) << name << connected.value(name);
        }
    }
    QCOMPARE(found, int(connected.size()));
}

void checkConnection(SettingsFormHost &host, const QString &widget, const QStringList &reached)
{
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    auto *changed = host.findChild<QWidget *>(widget);
    QVERIFY(changed);
    QCOMPARE(poke(host, changed), reached);
    QVERIFY(host.isVisible());
}

void checkTabWalk(SettingsFormHost &host, QWidget *page, QStackedWidget *stack, int stackPage,
                  const QStringList &walk)
{
    host.show();
    // The window must be active, not just exposed, because keyboard focus and Tab presses need the
    // active window.
    QVERIFY(QTest::qWaitForWindowActive(&host));
    showPage(page);
    stack->setCurrentIndex(stackPage);
    auto *start = host.findChild<QWidget *>(walk.first());
    QVERIFY(start);
    QTRY_VERIFY(start->isVisible());
    start->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), start);
    QStringList walked{start->objectName()};
    while (walked.size() < walk.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget());
        walked << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(walked, walk);
}

QStringList chainSegment(const QString &first, int count)
{
    return focusChain.mid(focusChain.indexOf(first), count);
}

void dragSectionEdge(QHeaderView *header, int logical, int delta)
{
    const bool across = header->orientation() == Qt::Horizontal;
    // The edge is the section's last pixel. A section that starts at 100 and is 80 wide gives 179,
    // and a delta of 20 drags that edge to 199.
    const int edge = header->sectionViewportPosition(logical) + header->sectionSize(logical) - 1;
    const int middle = (across ? header->height() : header->width()) / 2;
    const QPoint from = across ? QPoint(edge, middle) : QPoint(middle, edge);
    const QPoint to = across ? QPoint(edge + delta, middle) : QPoint(middle, edge + delta);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(header->viewport(), to);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, to);
}

QRect rectIn(QWidget *widget, QWidget *ancestor)
{
    // The top-left corner is mapped into ancestor and the widget keeps its own size. A 50×20
    // widget at (10, 5) inside a child placed at (100, 40) gives (110, 45, 50, 20).
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

int colourCount(const QImage &image, const QRect &area)
{
    QSet<QRgb> colours;
    const QRect rect = area.intersected(image.rect());
    // Samples every second row and column, so a 10×10 area reads 25 pixels. An area wholly outside
    // the image clips to an empty rectangle and counts 0.
    for (int y = rect.top(); y <= rect.bottom(); y += 2)
        for (int x = rect.left(); x <= rect.right(); x += 2)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

bool showsBold(const QLabel *label, const QString &words)
{
    QTextDocument document;
    document.setHtml(label->text());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // The first fragment that holds all of the words decides the result. Words that span
            // two formats sit in no single fragment, so the result is false.
            if (fragment.text().contains(words))
                return fragment.charFormat().fontWeight() >= QFont::Bold;
        }
    }
    return false;
}

IconTheme::IconTheme(const QString &context, const QString &iconName, bool withIcon)
    : m_searchPaths(QIcon::themeSearchPaths())
    , m_themeName(QIcon::themeName())
{
    // Each early return leaves isValid false and the global theme untouched.
    if (!m_dir.isValid())
        return;
    const QString folder = QStringLiteral("16x16/") + context;
    QDir root(m_dir.path());
    if (!root.mkpath(QStringLiteral("tuvotest/") + folder))
        return;
    QFile index(root.filePath(QStringLiteral("tuvotest/index.theme")));
    if (!index.open(QIODevice::WriteOnly))
        return;
    // For context "places" the folder is 16x16/places. That folder is named in Directories and
    // also gets its own section with a fixed size of 16.
    index.write(QStringLiteral("[Icon Theme]\nName=tuvotest\nDirectories=%1\n\n[%1]\nSize=16\nType=Fixed\n")
                    .arg(folder)
                    .toUtf8());
    index.close();
    if (withIcon) {
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::darkYellow);
        if (!icon.save(root.filePath(QStringLiteral("tuvotest/%1/%2.png").arg(folder, iconName))))
            return;
    }
    QIcon::setThemeSearchPaths({m_dir.path()});
    QIcon::setThemeName(QStringLiteral("tuvotest"));
    m_valid = true;
}

IconTheme::~IconTheme()
{
    // Runs before the member m_dir is destroyed, so the theme no longer points into the temporary
    // folder when that folder is removed. After a failed construction it puts back the same values
    // it found.
    QIcon::setThemeName(m_themeName);
    QIcon::setThemeSearchPaths(m_searchPaths);
}

} // namespace SettingsForm
