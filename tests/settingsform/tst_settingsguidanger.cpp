// The GUI and Danger Zone pages of the settings form as the operator meets them: the three format
// choices and the custom date format with its live result and documentation link, the status
// colour and shortcut tables, and the two red buttons behind the warning.

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDesktopServices>
#include <QDialog>
#include <QEvent>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "common/screenshot.h"
#include "settingsformhost.h"
#include "settingsformprobe.h"
#include "settingsformtables.h"

namespace {

// Takes what the desktop would open in the web browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Each URL handed to open is appended here in arrival order, so a test can compare the whole
    // list after one click and see both what was opened and that it was opened only once.
    QList<QUrl> opened;
public slots:
    // This must stay a slot: QDesktopServices::setUrlHandler is given the name "open" and reaches
    // this method through the meta-object, so a plain member function would never be called.
    void open(const QUrl &url) { opened << url; }
};

// Records the order in which watched widgets are shown and hidden.
class VisibilityLog : public QObject
{
    Q_OBJECT
public:
    // Each entry is "show " or "hide " followed by the watched widget's objectName, in the order
    // the events arrive.
    QStringList events;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the two visibility events are logged; paint, resize and move events pass without
        // being recorded, so the log holds nothing but the show/hide sequence.
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            events << (event->type() == QEvent::Show ? QStringLiteral("show ") : QStringLiteral("hide "))
                          + watched->objectName();
        // Returning false lets every event go on to the widget, so watching does not change how
        // the widgets behave.
        return false;
    }
};

// Colour rows as the dialog puts them in, with a colour button in the third column.
void fillColourTable(QTableWidget *table, int rows)
{
    // Three columns: the status text, the hint text and a cell widget standing in for the colour
    // button; the call sets the count directly, so any earlier contents of the table are cut to
    // this shape.
    table->setColumnCount(3);
    table->setRowCount(rows);
    // For row 0 the swatch value is 0x203040; for row 15 it is 0x203040 * 16 = 0x2030400, and
    // 0x2030400 % 0xffffff = 0x030402, which the field width of 6 and the '0' fill print as
    // "030402".
    for (int row = 0; row < rows; ++row) {
        table->setItem(row, 0, new QTableWidgetItem(QStringLiteral("Status %1").arg(row)));
        table->setItem(row, 1, new QTableWidgetItem(QStringLiteral("Hint %1").arg(row)));
        // The button is parented to the table and then handed over by setCellWidget, so the table
        // disposes of it with the row or with itself.
        auto *swatch = new QPushButton(table);
        swatch->setStyleSheet(QStringLiteral("background-color: #%1;").arg(0x203040 * (row + 1) % 0xffffff, 6, 16,
                                                                           QLatin1Char('0')));
        table->setCellWidget(row, 2, swatch);
    }
}

// The pixels of the area that are clearly red, the lighter shades of a style's gradient included.
int redPixels(const QImage &image, const QRect &area)
{
    // Adds one for each qualifying pixel, because the bool result of the test converts to 0 or 1.
    int red = 0;
    // QRect's bottom() and right() are inclusive, so the <= bounds visit every pixel of the area
    // exactly once.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // A pixel counts when red is above 180 and beats both green and blue by more than 80:
            // (255, 0, 0) counts, (200, 150, 150) does not because its red leads green by only 50,
            // and a grey (200, 200, 200) never counts.
            red += colour.red() > 180 && colour.red() - colour.green() > 80 && colour.red() - colour.blue() > 80;
        }
    }
    return red;
}

} // namespace

// QTest runs each private slot as a test, with init before and cleanup after every one of them and
// every data row, so each test gets its own freshly built settings form.
class TestSettingsGuiDanger : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pairsAreIndependent_data();
    void pairsAreIndependent();
    void customShowsItsFields_data();
    void customShowsItsFields();
    void customFieldsFollowInOrder();
    void everyKeystrokeReachesTheResult();
    void documentationLinkOpensTheBrowser();
    void colourTable();
    void restoreDefaults();
    void shortcutTable();
    void guiFocusSegment();
    void guiPicture();

    void dangerWarning();
    void dangerButtons();
    void spacersShareTheHeight_data();
    void spacersShareTheHeight();
    void oneClickReachesEachSlot();
    void dangerButtonsKeepCreationOrder();
    void dangerPicture();

private:
    // Owned here and replaced in init, so radio choices, installed models and recorded slot calls
    // from one test never reach the next.
    std::unique_ptr<SettingsFormHost> m_host;
};

void TestSettingsGuiDanger::init()
{
    m_host = std::make_unique<SettingsFormHost>();
}

void TestSettingsGuiDanger::cleanup()
{
    // Destroying the host after each test also destroys the event filters and child widgets the
    // test attached to it.
    m_host.reset();
}

void TestSettingsGuiDanger::pairsAreIndependent_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // The groups keep the form's own object names; the date pair belongs to buttonGroup_2 and the
    // time pair to buttonGroup, so the numbering does not follow the order of the rows.
    QTest::newRow("date format") << "buttonGroup_2" << "dateFormatSystemRadioButton" << "dateFormatCustomRadioButton";
    QTest::newRow("time format") << "buttonGroup" << "timeFormat24RadioButton" << "timeFormat12RadioButton";
    QTest::newRow("unit system") << "buttonGroup_3" << "unitFormatMetricRadioButton" << "unitFormatImperialRadioButton";
}

// Each pair has a group of its own, parented to the dialog; none starts checked, and choosing in
// one pair never changes another.
void TestSettingsGuiDanger::pairsAreIndependent()
{
    QFETCH(QString, group);
    QFETCH(QString, first);
    QFETCH(QString, second);
    // FindDirectChildrenOnly makes the lookup fail if the group is parented anywhere below the
    // dialog, which is what the following QCOMPARE on parent() also checks.
    auto *buttons = m_host->findChild<QButtonGroup *>(group, Qt::FindDirectChildrenOnly);
    QVERIFY(buttons);
    QCOMPARE(buttons->parent(), m_host.get());
    // Exclusivity is what keeps a second click on an already checked button from unchecking it,
    // which the test relies on further down.
    QVERIFY(buttons->exclusive());
    QStringList members;
    for (QAbstractButton *button : buttons->buttons())
        members << button->objectName();
    // The list order is the order the buttons were added to the group, so this also pins which
    // button is first.
    QCOMPARE(members, (QStringList{first, second}));

    const QList<QRadioButton *> all = m_host->form.guiTab->findChildren<QRadioButton *>();
    // Six radios in all, three pairs; any extra radio on the page would break this count.
    QCOMPARE(all.size(), 6);
    for (QRadioButton *radio : all) {
        QVERIFY2(!radio->isChecked(), qPrintable(radio->objectName()));
        QCOMPARE(radio->parentWidget(), m_host->form.guiTab);
    }

    // One of every other pair checked first: they stay as they are.
    QStringList others;
    // Clicking the last button of each other group gives those groups a checked state before this
    // pair is touched, so a shared group would show up as one of them being unchecked.
    for (QButtonGroup *other : m_host->findChildren<QButtonGroup *>(Qt::FindDirectChildrenOnly)) {
        if (other != buttons) {
            other->buttons().constLast()->click();
            others << other->buttons().constLast()->objectName();
        }
    }
    // Exactly two other direct groups, so the dialog has three groups in total.
    QCOMPARE(others.size(), 2);
    auto *a = m_host->findChild<QRadioButton *>(first);
    auto *b = m_host->findChild<QRadioButton *>(second);
    a->click();
    QVERIFY(a->isChecked() && !b->isChecked());
    b->click();
    QVERIFY(!a->isChecked() && b->isChecked());
    // Clicking an already checked button in an exclusive group leaves it checked.
    b->click();
    QVERIFY(b->isChecked());
    // std::as_const keeps the range-for from detaching the implicitly shared QStringList.
    for (const QString &name : std::as_const(others))
        QVERIFY2(m_host->findChild<QRadioButton *>(name)->isChecked(), qPrintable(name));
}

void TestSettingsGuiDanger::customShowsItsFields_data()
{
    QTest::addColumn<bool>("byClick");
    QTest::newRow("clicked") << true;
    QTest::newRow("set by the dialog") << false;
}

// "Custom" shows the format field, its result and the link straight away, with no slot of the
// dialog in between; "System" unchecks it and so hides all three. The form leaves them shown.
void TestSettingsGuiDanger::customShowsItsFields()
{
    QFETCH(bool, byClick);
    Ui_SettingsDialog &form = m_host->form;
    const QList<QWidget *> custom{form.dateFormatStringEdit, form.dateFormatResultLabel, form.dateFormatDocLabel};
    // Before the window is shown, isHidden is false only when nothing has hidden the widgets
    // explicitly, so this proves the form starts with them not hidden.
    for (QWidget *widget : custom)
        QVERIFY2(!widget->isHidden(), qPrintable(widget->objectName()));
    m_host->show();
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    SettingsForm::bringForward(form.guiTab);
    QTRY_VERIFY(form.dateFormatSystemRadioButton->isVisible());

    // The click lands at (height/2, height/2), near the left end of the button where the indicator
    // is drawn, rather than at the centre of a possibly wide button.
    const auto choose = [byClick](QRadioButton *radio) {
        if (byClick)
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(radio->height() / 2, radio->height() / 2));
        else
            radio->setChecked(true);
    };
    // Two rounds show that switching works repeatedly and not only on the first change.
    for (int round = 0; round < 2; ++round) {
        choose(form.dateFormatCustomRadioButton);
        QVERIFY(!form.dateFormatSystemRadioButton->isChecked());
        for (QWidget *widget : custom)
            QVERIFY2(widget->isVisible(), qPrintable(widget->objectName()));
        choose(form.dateFormatSystemRadioButton);
        QVERIFY(!form.dateFormatCustomRadioButton->isChecked());
        for (QWidget *widget : custom)
            QVERIFY2(widget->isHidden(), qPrintable(widget->objectName()));
    }
    // The time and unit choices show or hide nothing.
    choose(form.timeFormat12RadioButton);
    choose(form.unitFormatImperialRadioButton);
    for (QWidget *widget : custom)
        QVERIFY2(widget->isHidden(), qPrintable(widget->objectName()));
    // An empty list shows that no dialog slot took part, so the showing and hiding come from
    // connections made in the form itself.
    QCOMPARE(m_host->calledSlots(), QStringList());
}

// The field, then its result, then the link: the order in which the form wires them.
void TestSettingsGuiDanger::customFieldsFollowInOrder()
{
    Ui_SettingsDialog &form = m_host->form;
    m_host->show();
    // Only exposure is awaited here; visibility events need the window shown, not focused.
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    SettingsForm::bringForward(form.guiTab);
    QTRY_VERIFY(form.dateFormatDocLabel->isVisible());
    // The filters are installed in reverse of the expected order, so the logged order comes from
    // the signal connections, not from the order of installation.
    VisibilityLog log;
    const QList<QWidget *> watched{form.dateFormatDocLabel, form.dateFormatResultLabel, form.dateFormatStringEdit};
    for (QWidget *widget : watched)
        widget->installEventFilter(&log);
    // Nothing is checked at start and the fields are already shown, so this first call produces no
    // event; the log begins with the hides from the next line.
    form.dateFormatCustomRadioButton->setChecked(true);
    form.dateFormatSystemRadioButton->setChecked(true);
    form.dateFormatCustomRadioButton->setChecked(true);
    QCOMPARE(log.events, (QStringList{"hide dateFormatStringEdit", "hide dateFormatResultLabel",
                                      "hide dateFormatDocLabel", "show dateFormatStringEdit",
                                      "show dateFormatResultLabel", "show dateFormatDocLabel"}));
}

// Each keystroke in the format field, and each text the dialog sets, asks for a new result.
void TestSettingsGuiDanger::everyKeystrokeReachesTheResult()
{
    QLineEdit *format = m_host->form.dateFormatStringEdit;
    // Both policies are Fixed, so the field keeps its size hint and does not stretch with the row.
    QCOMPARE(format->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(format->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QVERIFY(m_host->form.dateFormatResultLabel->text().isEmpty());
    m_host->show();
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    SettingsForm::bringForward(format);
    QTRY_VERIFY(format->isVisible());
    format->setFocus();
    QTRY_VERIFY(format->hasFocus());
    // Ten characters typed one at a time, each a separate change of the text.
    QTest::keyClicks(format, QStringLiteral("yyyy-MM-dd"));
    QTest::keyClick(format, Qt::Key_Backspace);
    // Ten characters plus the backspace make eleven changes, and the recorded list must hold the
    // slot exactly eleven times, once per change.
    QCOMPARE(m_host->calledSlots(), QStringList(11, QStringLiteral("updateDateFormatResult()")));
    m_host->clearCalls();
    format->setText(QStringLiteral("dd.MM.yyyy"));
    format->setText(QStringLiteral("dd.MM.yyyy"));   // no change
    // Only the first setText changes the text; setting the same text again emits no change, so
    // exactly one call is recorded.
    QCOMPARE(m_host->calledSlots(), QStringList{"updateDateFormatResult()"});
}

// The link goes to the web browser with the page of the date format expressions; the dialog
// hears nothing of it.
void TestSettingsGuiDanger::documentationLinkOpensTheBrowser()
{
    QLabel *link = m_host->form.dateFormatDocLabel;
    QVERIFY(link->openExternalLinks());
    QTextDocument shown;
    // Going through QTextDocument strips the markup, so the comparison is against what the user
    // reads, not the HTML around it.
    shown.setHtml(link->text());
    QCOMPARE(shown.toPlainText(), QStringLiteral("Time Format Documentation"));

    UrlCatcher browser;
    // The catcher takes every https URL the desktop services would open, so no real browser starts
    // during the test.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    m_host->show();
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    SettingsForm::bringForward(link);
    QTRY_VERIFY(link->isVisible());
    const int textWidth = link->fontMetrics().horizontalAdvance(shown.toPlainText());
    // The point is the middle of the visible text after the label's margin, so it falls on the
    // anchor and not on empty label space to its right.
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(link->margin() + textWidth / 2, link->height() / 2));
    // The handler is removed right after the click, before the stack-allocated catcher goes out of
    // scope at the end of the test.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(browser.opened, (QList<QUrl>{QUrl(QStringLiteral("https://doc.qt.io/qt-6/qdate.html#fromString"))}));
    QCOMPARE(m_host->calledSlots(), QStringList());
}

// However many statuses the dialog puts in, the table stays at most 220 pixels high, edits no
// cell and selects nothing; its rows are 20 pixels and never lower.
void TestSettingsGuiDanger::colourTable()
{
    QTableWidget *table = m_host->form.qsoStatusColorsTable;
    QCOMPARE(table->maximumHeight(), 220);
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(table->selectionMode(), QAbstractItemView::NoSelection);
    QVERIFY(table->alternatingRowColors());
    // Sixteen rows of 20 pixels need 320 pixels, more than the 220-pixel cap, so the table must
    // scroll.
    fillColourTable(table, 16);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    SettingsForm::bringForward(table);
    QTRY_VERIFY(table->isVisible());
    QVERIFY(table->height() <= 220);
    QVERIFY(table->verticalScrollBar()->maximum() > 0);
    QCOMPARE(table->rowHeight(0), 20);
    // Dragging the edge of row 1 up by 12 pixels would leave 8 pixels; the row stays at 20.
    SettingsForm::dragSectionEdge(table->verticalHeader(), 1, -12);
    QCOMPARE(table->rowHeight(1), 20);

    const QPoint cell = table->visualRect(table->model()->index(2, 1)).center();
    // Click, double-click, F2 and typing are each ways a view may start an editor or a selection;
    // after all of them no QLineEdit editor exists, nothing is selected and the cell text is
    // unchanged.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
    SettingsForm::doubleClick(table->viewport(), cell);
    QTest::keyClick(table, Qt::Key_F2);
    QTest::keyClicks(table, QStringLiteral("x"));
    QVERIFY(table->selectionModel()->selectedIndexes().isEmpty());
    QVERIFY(table->findChildren<QLineEdit *>().isEmpty());
    QCOMPARE(table->item(2, 1)->text(), QStringLiteral("Hint 2"));
    QCOMPARE(m_host->calledSlots(), QStringList());
}

void TestSettingsGuiDanger::restoreDefaults()
{
    QPushButton *restore = m_host->form.qsoStatusColorsDefaultsButton;
    m_host->show();
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    SettingsForm::bringForward(restore);
    QTRY_VERIFY(restore->isVisible());
    // The recorded calls are not cleared between clicks, so after click n the list holds n
    // entries.
    for (int click = 1; click <= 3; ++click) {
        QTest::mouseClick(restore, Qt::LeftButton);
        QCOMPARE(m_host->calledSlots(), QStringList(click, QStringLiteral("restoreDefaultQsoStatusColors()")));
    }
    // It sits at the right edge of its group.
    const QRect area = SettingsForm::rectIn(restore, m_host->form.qsoStatusColorsGroupBox);
    // area.right() is in group box coordinates, so a gap of less than 20 pixels to the group's
    // width puts the button against its right edge.
    QVERIFY(m_host->form.qsoStatusColorsGroupBox->width() - area.right() < 20);
}

// The shortcut table selects nothing, scrolls by pixels and keeps every column at least 300
// pixels wide.
void TestSettingsGuiDanger::shortcutTable()
{
    QTableView *view = m_host->form.shortcutsTableView;
    QCOMPARE(view->selectionMode(), QAbstractItemView::NoSelection);
    QVERIFY(view->alternatingRowColors());
    QCOMPARE(view->verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(view->horizontalScrollMode(), QAbstractItemView::ScrollPerPixel);
    // Forty rows make the table tall enough to scroll; only column 0 gets text, the other two stay
    // empty cells.
    QStandardItemModel shortcuts(40, 3);
    for (int row = 0; row < shortcuts.rowCount(); ++row)
        shortcuts.setItem(row, 0, new QStandardItem(QStringLiteral("Action %1").arg(row)));
    view->setModel(&shortcuts);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    SettingsForm::bringForward(view);
    QTRY_VERIFY(view->isVisible());
    QHeaderView *columns = view->horizontalHeader();
    for (int column = 0; column < 3; ++column)
        QCOMPARE(columns->sectionSize(column), 300);
    const int before = columns->sectionSize(1);
    // The drag asks for 40 pixels less than 300, whatever width the section had before; the column
    // stays at 300.
    SettingsForm::dragSectionEdge(columns, 1, 300 - before - 40);
    QCOMPARE(columns->sectionSize(1), 300);
    SettingsForm::dragSectionEdge(columns, 1, 60);
    // Widening works: a 60-pixel drag from 300 gives 360.
    QCOMPARE(columns->sectionSize(1), 360);
    QCOMPARE(view->rowHeight(5), 20);
    SettingsForm::dragSectionEdge(view->verticalHeader(), 5, -8);
    QCOMPARE(view->rowHeight(5), 20);

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(shortcuts.index(1, 0)).center());
    QVERIFY(view->selectionModel()->selectedIndexes().isEmpty());
    view->verticalScrollBar()->setValue(5);
    // With per-pixel scrolling a scroll bar value of 5 shifts row 0 up by 5 pixels, where per-item
    // scrolling would move by whole rows.
    QCOMPARE(view->rowViewportPosition(0), -5);
    view->horizontalScrollBar()->setValue(7);
    QCOMPARE(view->columnViewportPosition(0), -7);
    // The model lives on this stack frame while the view lives on in the host until cleanup, so
    // the view is detached before the model is destroyed.
    view->setModel(nullptr);
}

// The chain enters from the chat page and ends the form's chain on the shortcut table.
void TestSettingsGuiDanger::guiFocusSegment()
{
    const QStringList segment{"dateFormatSystemRadioButton",   "dateFormatCustomRadioButton",
                              "dateFormatStringEdit",          "timeFormat24RadioButton",
                              "timeFormat12RadioButton",       "unitFormatMetricRadioButton",
                              "unitFormatImperialRadioButton", "qsoStatusColorsTable",
                              "qsoStatusColorsDefaultsButton", "shortcutsTableView"};
    // Both the declared chain and the stops actually reached from the host must give the same
    // eleven names, vhcPasswordEdit followed by the ten of this page.
    QCOMPARE(SettingsForm::chainSegment(QStringLiteral("vhcPasswordEdit"), 11),
             QStringList{"vhcPasswordEdit"} + segment);
    QCOMPARE(SettingsForm::tabStopsFrom(m_host.get(), QStringLiteral("vhcPasswordEdit"), 11),
             QStringList{"vhcPasswordEdit"} + segment);

    // With one button of each pair checked, Tab visits the checked one of each pair.
    Ui_SettingsDialog &form = m_host->form;
    // One button of each pair is checked so the Tab walk below skips the unchecked partner of each
    // pair.
    form.dateFormatCustomRadioButton->setChecked(true);
    form.timeFormat24RadioButton->setChecked(true);
    form.unitFormatMetricRadioButton->setChecked(true);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    SettingsForm::bringForward(form.guiTab);
    QTRY_VERIFY(form.dateFormatCustomRadioButton->isVisible());
    // Seven stops: dateFormatSystemRadioButton, timeFormat12RadioButton and
    // unitFormatImperialRadioButton are absent because their partners are the checked ones.
    QCOMPARE(SettingsForm::tabThrough(form.dateFormatCustomRadioButton, 7),
             (QStringList{"dateFormatCustomRadioButton", "dateFormatStringEdit", "timeFormat24RadioButton",
                          "unitFormatMetricRadioButton", "qsoStatusColorsTable", "qsoStatusColorsDefaultsButton",
                          "shortcutsTableView"}));
}

// A picture of the page as the dialog fills it, with "Custom" chosen: the format row with its
// result and link, the colour group with its table and button, and the shortcut table are drawn
// inside the page.
void TestSettingsGuiDanger::guiPicture()
{
    Ui_SettingsDialog &form = m_host->form;
    form.dateFormatCustomRadioButton->setChecked(true);
    form.timeFormat24RadioButton->setChecked(true);
    form.unitFormatMetricRadioButton->setChecked(true);
    form.dateFormatStringEdit->setText(QStringLiteral("yyyy-MM-dd"));
    form.dateFormatResultLabel->setText(QStringLiteral("2026-12-15"));
    form.shortcutInfoLabel->setText(QStringLiteral("Double-click a shortcut to change it"));
    // Eight colour rows and twelve two-column shortcut rows give both tables content to draw.
    fillColourTable(form.qsoStatusColorsTable, 8);
    QStandardItemModel shortcuts(12, 2);
    for (int row = 0; row < shortcuts.rowCount(); ++row) {
        shortcuts.setItem(row, 0, new QStandardItem(QStringLiteral("Action %1").arg(row)));
        shortcuts.setItem(row, 1, new QStandardItem(QStringLiteral("Ctrl+%1").arg(row)));
    }
    form.shortcutsTableView->setModel(&shortcuts);

    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    SettingsForm::bringForward(form.guiTab);
    QTRY_VERIFY(form.shortcutsTableView->isVisible());
    Screenshot shot(QStringLiteral("settings-filled-guiTab.png"), Screenshot::Keep::Always);
    // grab() renders the page off screen, so the image holds the page's own pixels.
    const QImage image = form.guiTab->grab().toImage();
    QVERIFY(shot.save(image));

    for (QWidget *widget : QList<QWidget *>{form.dateFormatCustomRadioButton, form.dateFormatStringEdit,
                                            form.dateFormatResultLabel, form.dateFormatDocLabel,
                                            form.timeFormat12RadioButton, form.unitFormatImperialRadioButton,
                                            form.qsoStatusColorsGroupBox, form.qsoStatusColorsInfoLabel,
                                            form.qsoStatusColorsTable, form.qsoStatusColorsDefaultsButton,
                                            form.shortcutTitleLabel, form.shortcutInfoLabel,
                                            form.shortcutsTableView}) {
        QVERIFY2(widget->isVisible(), qPrintable(widget->objectName()));
        const QRect area = SettingsForm::rectIn(widget, form.guiTab);
        QVERIFY2(form.guiTab->rect().contains(area), qPrintable(widget->objectName()));
        // The height must reach the minimum size hint unless the widget's maximum is lower, so a
        // capped widget such as the colour table is held only to its cap.
        QVERIFY2(widget->height() >= qMin(widget->minimumSizeHint().height(), widget->maximumHeight()),
                 qPrintable(widget->objectName()));
        // A widget whose rectangle holds fewer than four colours by colourCount is taken as not
        // drawn.
        QVERIFY2(SettingsForm::colourCount(image, area) >= 4, qPrintable(widget->objectName() + " not drawn"));
    }
    // The table takes the height left below the colour group.
    QVERIFY(form.shortcutsTableView->height() > 150);
    // The shortcut model is local to this test, so it is detached before it goes out of scope.
    form.shortcutsTableView->setModel(nullptr);
}

// The warning is centred both ways, wraps, and is bold from the warning sign on.
void TestSettingsGuiDanger::dangerWarning()
{
    QLabel *warning = m_host->form.dangerLabel;
    QCOMPARE(warning->alignment(), Qt::AlignCenter);
    QVERIFY(warning->wordWrap());
    QTextDocument shown;
    shown.setHtml(warning->text());
    QVERIFY(shown.toPlainText().startsWith(QStringLiteral("\u26a0 This is a danger zone.")));
    QVERIFY(SettingsForm::showsBold(warning, QStringLiteral("\u26a0 This is a danger zone.")));
    QVERIFY(SettingsForm::showsBold(warning, QStringLiteral("significant impact on your log.")));

    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    SettingsForm::bringForward(warning);
    QTRY_VERIFY(warning->isVisible());
    // At least two line spacings of height shows the text really wrapped onto more than one line.
    QVERIFY(warning->height() >= 2 * warning->fontMetrics().lineSpacing());
    QVERIFY(warning->width() <= m_host->form.dangeZoneTab->width());
}

// Each button carries its own red style sheet and spans the page at its natural height.
void TestSettingsGuiDanger::dangerButtons()
{
    Ui_SettingsDialog &form = m_host->form;
    // Neither the tab nor the dialog carries a style sheet, so the red can only come from each
    // button's own sheet.
    QVERIFY(form.dangeZoneTab->styleSheet().isEmpty());
    QVERIFY(m_host->styleSheet().isEmpty());
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    SettingsForm::bringForward(form.dangeZoneTab);
    QTRY_VERIFY(form.deleteAllQSOsButton->isVisible());
    for (QPushButton *button : {form.deleteAllQSOsButton, form.deleteAllPasswordsButton}) {
        QCOMPARE(button->styleSheet(), QStringLiteral("QPushButton {background-color: red;}"));
        QVERIFY(button->isEnabled());
        QVERIFY(button->toolTip().isEmpty());
        QCOMPARE(button->height(), button->sizeHint().height());
        // Within 40 pixels of the tab's width, allowing for the layout margins.
        QVERIFY(button->width() > form.dangeZoneTab->width() - 40);
    }
    // At 1300 pixels tall the page has far more room than the buttons need, yet their height stays
    // at the size hint, so the extra height goes elsewhere.
    m_host->resize(800, 1300);
    QTRY_COMPARE(m_host->height(), 1300);
    QCOMPARE(form.deleteAllQSOsButton->height(), form.deleteAllQSOsButton->sizeHint().height());
}

void TestSettingsGuiDanger::spacersShareTheHeight_data()
{
    QTest::addColumn<int>("height");
    // The odd height 1301 leaves free space that does not divide evenly, which is why the
    // comparison below allows a difference of one pixel.
    for (int height : {836, 1000, 1301})
        QTest::newRow(qPrintable(QString::number(height))) << height;
}

// The free height goes to the four spacers in equal parts.
void TestSettingsGuiDanger::spacersShareTheHeight()
{
    QFETCH(int, height);
    Ui_SettingsDialog &form = m_host->form;
    auto *column = qobject_cast<QVBoxLayout *>(form.dangeZoneTab->layout());
    QVERIFY(column);
    // Seven items: spacers at 0, 2, 4 and 6 around the warning at 1 and the buttons at 3 and 5.
    QCOMPARE(column->count(), 7);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    m_host->resize(800, height);
    // The resize is awaited before reading geometry, because spacer heights are only set after the
    // layout applies the new size.
    QTRY_COMPARE(m_host->height(), height);
    SettingsForm::bringForward(form.dangeZoneTab);
    QTRY_VERIFY(form.deleteAllPasswordsButton->isVisible());
    QList<int> gaps;
    for (int i : {0, 2, 4, 6}) {
        QSpacerItem *spacer = column->itemAt(i)->spacerItem();
        QVERIFY(spacer);
        QCOMPARE(spacer->sizeHint(), QSize(20, 40));
        gaps << spacer->geometry().height();
    }
    QCOMPARE(column->itemAt(1)->widget(), form.dangerLabel);
    QCOMPARE(column->itemAt(3)->widget(), form.deleteAllQSOsButton);
    QCOMPARE(column->itemAt(5)->widget(), form.deleteAllPasswordsButton);
    const auto [low, high] = std::minmax_element(gaps.begin(), gaps.end());
    QVERIFY2(*high - *low <= 1,
             qPrintable(QStringLiteral("gaps %1 %2 %3 %4").arg(gaps[0]).arg(gaps[1]).arg(gaps[2]).arg(gaps[3])));
    // No spacer may shrink below its 40-pixel hint, even at the smallest height tried.
    QVERIFY(*low >= 40);
}

// A single click starts the action: no second click, no question in the form.
void TestSettingsGuiDanger::oneClickReachesEachSlot()
{
    Ui_SettingsDialog &form = m_host->form;
    m_host->show();
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    SettingsForm::bringForward(form.dangeZoneTab);
    QTRY_VERIFY(form.deleteAllQSOsButton->isVisible());
    QTest::mouseClick(form.deleteAllQSOsButton, Qt::LeftButton);
    QCOMPARE(m_host->calledSlots(), QStringList{"onDeleteAllQSOs()"});
    // Cleared between the two clicks so each comparison holds only the slot of its own button.
    m_host->clearCalls();
    QTest::mouseClick(form.deleteAllPasswordsButton, Qt::LeftButton);
    QCOMPARE(m_host->calledSlots(), QStringList{"onDeleteAllPasswords()"});
    QVERIFY(m_host->isVisible());
    // No child QDialog appears and the host stays visible, so the click reaches the slot without
    // the form asking anything first.
    QVERIFY(m_host->findChildren<QDialog *>().isEmpty());
}

// Neither button is in the explicit chain; Tab takes them in the order they were made.
void TestSettingsGuiDanger::dangerButtonsKeepCreationOrder()
{
    Ui_SettingsDialog &form = m_host->form;
    for (const char *name : {"dangerLabel", "deleteAllQSOsButton", "deleteAllPasswordsButton"})
        QVERIFY(!SettingsForm::focusChain.contains(QString::fromLatin1(name)));
    // Outside the explicit chain, the focus order is the order of creation, with the QSO button
    // before the password button.
    QCOMPARE(form.deleteAllQSOsButton->nextInFocusChain(), form.deleteAllPasswordsButton);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    SettingsForm::bringForward(form.dangeZoneTab);
    QTRY_VERIFY(form.deleteAllQSOsButton->isVisible());
    QCOMPARE(SettingsForm::tabThrough(form.deleteAllQSOsButton, 2),
             (QStringList{"deleteAllQSOsButton", "deleteAllPasswordsButton"}));
}

// A picture of the page: the warning drawn, and both buttons red.
void TestSettingsGuiDanger::dangerPicture()
{
    Ui_SettingsDialog &form = m_host->form;
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    SettingsForm::bringForward(form.dangeZoneTab);
    QTRY_VERIFY(form.deleteAllPasswordsButton->isVisible());
    Screenshot shot(QStringLiteral("settings-filled-dangeZoneTab.png"), Screenshot::Keep::Always);
    const QImage image = form.dangeZoneTab->grab().toImage();
    QVERIFY(shot.save(image));

    const QRect warning = SettingsForm::rectIn(form.dangerLabel, form.dangeZoneTab);
    QVERIFY(SettingsForm::colourCount(image, warning) >= 4);
    // The warning must hold no red at all by the red test, while its colour count shows it was
    // drawn.
    QCOMPARE(redPixels(image, warning), 0);
    for (QPushButton *button : {form.deleteAllQSOsButton, form.deleteAllPasswordsButton}) {
        const QRect area = SettingsForm::rectIn(button, form.dangeZoneTab);
        QVERIFY2(form.dangeZoneTab->rect().contains(area), qPrintable(button->objectName()));
        // More than half of each button's pixels must be red, leaving room for the text and the
        // frame.
        QVERIFY2(redPixels(image, area) > area.width() * area.height() / 2, qPrintable(button->objectName()));
        // At least two colours inside a button show text drawn over the red.
        QVERIFY2(SettingsForm::colourCount(image, area) >= 2, qPrintable(button->objectName() + " has no text"));
    }
}

QTEST_MAIN(TestSettingsGuiDanger)
#include "tst_settingsguidanger.moc"
