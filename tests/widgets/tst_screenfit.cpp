// Windows kept inside the available area of a 1280 x 720 screen that does not begin at the
// origin of the desktop: a form larger than the screen shrinks to it; one whose layout cannot
// shrink so far scrolls below buttons that stay in sight; a window placed by its code, or by a
// restored geometry, anywhere around the screen ends with its whole frame on it; a dialog nobody
// placed is centred over its parent, on the screen.

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "common/offscreenscreens.h"
#include "common/screenshot.h"
#include "ui/component/screenfit.h"

namespace {

const QRect screenArea(200, 100, 1280, 720);

// A dialog as the program's forms build them: a tab page of a given minimum and preferred
// size, a hidden line, and Save and Cancel below.
struct TestDialog
{
    std::unique_ptr<QDialog> dialog = std::make_unique<QDialog>();
    QTabWidget *tabs = nullptr;
    QLabel *page = nullptr;
    QLabel *hiddenLine = nullptr;
    QDialogButtonBox *buttons = nullptr;

    TestDialog(const QSize &leastPage, const QSize &size, QWidget *parent = nullptr)
    {
        if (parent)
            dialog = std::make_unique<QDialog>(parent);
        auto *layout = new QVBoxLayout(dialog.get());
        tabs = new QTabWidget(dialog.get());
        page = new QLabel(QStringLiteral("The first line of the page"));
        page->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        page->setMinimumSize(leastPage);
        tabs->addTab(page, QStringLiteral("Page"));
        layout->addWidget(tabs);
        hiddenLine = new QLabel(QStringLiteral("shown only on demand"), dialog.get());
        hiddenLine->hide();
        layout->addWidget(hiddenLine);
        buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, dialog.get());
        layout->addWidget(buttons);
        dialog->resize(size);
        ScreenFit::keepOnScreen(dialog.get());
    }
};

QRect globalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QString describe(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void size_data();
    void size();
    void placed_data();
    void placed();
    void restoredGeometry();
    void centredOverParent();
    void picture();
};

void TestScreenFit::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), screenArea);
}

void TestScreenFit::size_data()
{
    QTest::addColumn<QSize>("leastPage");   // the page's minimum
    QTest::addColumn<QSize>("size");        // as the form sizes the dialog
    QTest::addColumn<bool>("scrolls");

    QTest::newRow("fits") << QSize(300, 200) << QSize(640, 480) << false;
    QTest::newRow("form taller than the screen") << QSize(700, 560) << QSize(800, 836) << false;
    QTest::newRow("form wider and taller") << QSize(900, 500) << QSize(1600, 1000) << false;
    QTest::newRow("form exactly the screen") << QSize(300, 200) << QSize(1276, 716) << false;
    QTest::newRow("page one pixel taller than the room") << QSize(600, 717) << QSize(800, 836) << true;
    QTest::newRow("page much taller") << QSize(600, 2000) << QSize(800, 836) << true;
    QTest::newRow("page wider than the screen") << QSize(1400, 300) << QSize(1400, 400) << true;
    QTest::newRow("page wider and taller") << QSize(2000, 1500) << QSize(2000, 1500) << true;
}

void TestScreenFit::size()
{
    QFETCH(QSize, leastPage);
    QFETCH(QSize, size);
    QFETCH(bool, scrolls);

    TestDialog test(leastPage, size);
    test.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(test.dialog.get()));

    const QRect frame = test.dialog->frameGeometry();
    QVERIFY2(screenArea.contains(frame), qPrintable(describe(frame)));
    QVERIFY2(screenArea.contains(globalRect(test.buttons)), qPrintable(describe(globalRect(test.buttons))));
    QVERIFY(test.buttons->isVisible());
    // No larger than it needs, no smaller than its form made it where the screen has room.
    const QSize room = screenArea.size().shrunkBy(test.dialog->windowHandle()->frameMargins());
    QCOMPARE(test.dialog->size(), size.boundedTo(room).expandedTo(test.dialog->minimumSize()));

    auto *scroll = test.dialog->findChild<QScrollArea *>(QLatin1String(ScreenFit::scrollAreaName));
    QCOMPARE(scroll != nullptr, scrolls);
    QVERIFY(test.page->isVisible());
    QVERIFY(test.hiddenLine->isHidden());
    if (!scrolls) {
        QVERIFY(test.page->width() >= leastPage.width() && test.page->height() >= leastPage.height());
        return;
    }
    // The whole page is reached by scrolling, the buttons stay outside the scrolled part.
    QVERIFY(scroll->isAncestorOf(test.tabs));
    QVERIFY(!scroll->isAncestorOf(test.buttons));
    QVERIFY(test.page->width() >= leastPage.width() && test.page->height() >= leastPage.height());
    bool scrolled = false;
    for (QScrollBar *bar : {scroll->verticalScrollBar(), scroll->horizontalScrollBar()}) {
        if (bar->maximum() == 0)
            continue;
        scrolled = true;
        bar->setValue(bar->maximum());
    }
    QVERIFY(scrolled);
    // Scrolled to the end, the far corner of the page is in sight.
    const QRect tabsOnScreen = globalRect(test.tabs);
    QVERIFY2(globalRect(scroll->viewport()).contains(tabsOnScreen.bottomRight()), qPrintable(describe(tabsOnScreen)));
}

void TestScreenFit::placed_data()
{
    QTest::addColumn<QPoint>("position");   // of the frame, on the desktop

    const QSize size(800, 600);
    const int right = screenArea.right() + 1 - size.width();
    const int bottom = screenArea.bottom() + 1 - size.height();
    for (const int x : {-3000, screenArea.left() - 1, screenArea.left(), screenArea.left() + 1, right - 5, right - 4,
                        right - 3, right + 1, screenArea.right(), 5000}) {
        for (const int y : {-3000, screenArea.top() - 1, screenArea.top(), bottom - 5, bottom - 4, bottom - 3,
                            bottom + 1, screenArea.bottom(), 5000})
            QTest::addRow("%d,%d", x, y) << QPoint(x, y);
    }
}

void TestScreenFit::placed()
{
    QFETCH(QPoint, position);

    TestDialog test(QSize(300, 200), QSize(800, 600));
    test.dialog->move(position);
    test.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(test.dialog.get()));

    const QRect frame = test.dialog->frameGeometry();
    QVERIFY2(screenArea.contains(frame), qPrintable(describe(frame)));
    QCOMPARE(test.dialog->size(), QSize(800, 600));
    // Moved no further than onto the screen: a frame that was on it stays where it was (give or
    // take the frame, which the position of a window not yet shown leaves out).
    const QMargins margins = test.dialog->windowHandle()->frameMargins();
    const QRect wanted(position, frame.size());
    if (screenArea.contains(wanted)) {
        QVERIFY2(qAbs(frame.left() - position.x()) <= margins.left(), qPrintable(describe(frame)));
        QVERIFY2(qAbs(frame.top() - position.y()) <= margins.top(), qPrintable(describe(frame)));
    }
}

void TestScreenFit::restoredGeometry()
{
    // Saved from a larger screen, below and right of this one.
    QByteArray saved;
    {
        TestDialog large(QSize(300, 200), QSize(1800, 1100));
        large.dialog->setGeometry(QRect(QPoint(2500, 1500), QSize(1800, 1100)));
        saved = large.dialog->saveGeometry();
    }
    TestDialog test(QSize(300, 200), QSize(640, 480));
    QVERIFY(test.dialog->restoreGeometry(saved));
    test.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(test.dialog.get()));
    QVERIFY2(screenArea.contains(test.dialog->frameGeometry()), qPrintable(describe(test.dialog->frameGeometry())));
    QVERIFY(screenArea.contains(globalRect(test.buttons)));

    // Shown again after the operator (or a restore) moved it off: back on the screen.
    test.dialog->hide();
    test.dialog->move(-900, 4000);
    test.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(test.dialog.get()));
    QVERIFY2(screenArea.contains(test.dialog->frameGeometry()), qPrintable(describe(test.dialog->frameGeometry())));
}

void TestScreenFit::centredOverParent()
{
    QWidget parent;
    parent.setGeometry(QRect(screenArea.topLeft() + QPoint(100, 60), QSize(900, 500)));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    TestDialog test(QSize(300, 200), QSize(800, 836), &parent);
    test.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(test.dialog.get()));
    const QRect frame = test.dialog->frameGeometry();
    QVERIFY2(screenArea.contains(frame), qPrintable(describe(frame)));
    QVERIFY2(qAbs(frame.center().x() - parent.frameGeometry().center().x()) <= 2, qPrintable(describe(frame)));
    // Not moved by its own code: a later show places it anew.
    QVERIFY(!test.dialog->testAttribute(Qt::WA_Moved));
}

// The scrolled dialog as the operator sees it: the page is drawn in the scroll area and the
// buttons below it, nothing blank.
void TestScreenFit::picture()
{
    TestDialog test(QSize(600, 1500), QSize(800, 836));
    auto *check = new QCheckBox(QStringLiteral("An option"), test.page);
    check->move(10, 40);
    test.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(test.dialog.get()));

    Screenshot shot(QStringLiteral("screenfit-scrolled.png"));
    const QImage image = test.dialog->grab().toImage();
    QVERIFY(shot.save(image));
    const auto colours = [&image](const QRect &area) {
        QSet<QRgb> seen;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                seen.insert(image.pixel(x, y));
        return seen.size();
    };
    const QRect pageArea(test.page->mapTo(test.dialog.get(), QPoint(0, 0)), QSize(300, 80));
    QVERIFY2(colours(pageArea.intersected(image.rect())) > 2, "page not drawn");
    for (QAbstractButton *button : test.buttons->buttons()) {
        const QRect area(button->mapTo(test.dialog.get(), QPoint(0, 0)), button->size());
        QVERIFY2(image.rect().contains(area), qPrintable(button->text()));
        QVERIFY2(colours(area) > 2, qPrintable(button->text() + QStringLiteral(" not drawn")));
    }
}

int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    if (!useOffscreenScreens(dir, R"({"screens": [{"name": "small", "x": 200, "y": 100, "width": 1280,
                                      "height": 720, "logicalDpi": 96, "dpr": 1}]})"))
        return 1;
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    TestScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenfit.moc"
