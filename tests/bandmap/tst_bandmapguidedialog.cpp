// The band-map guide dialog on a real database file, offscreen: opening, naming rules, import
// and export through real files in a temporary directory, the checks of OK, the wheel guard,
// and that Cancel leaves the stored guides untouched.

#include <memory>

#include <QApplication>
#include <QColorDialog>
#include <QHeaderView>
#include <QSqlQuery>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QWheelEvent>

#include "common/dialoganswerer.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "data/bandmapguide.h"
#include "ui/bandmapguidedialog.h"

namespace {

// Builds a stored-guide fixture with a fresh id from BandmapGuide::newProfileId, so two fixtures
// with the same title are still different guides to the store and the dialog. With no ranges given
// it holds the single BandmapGuide::defaultRange(), so the fixture never has an empty range list.
BandmapGuide::Profile guide(const QString &title, const QList<BandmapGuide::Range> &ranges = {})
{
    BandmapGuide::Profile profile;
    profile.id = BandmapGuide::newProfileId();
    profile.title = title;
    profile.ranges = ranges.isEmpty() ? QList<BandmapGuide::Range>{BandmapGuide::defaultRange()} : ranges;
    return profile;
}

// Titles in store or dialog order, so a single comparison checks both the names and where each
// guide sits, e.g. {"Keep", "Also", "New Guide"} after OK.
QStringList titles(const QList<BandmapGuide::Profile> &profiles)
{
    QStringList list;
    for (const BandmapGuide::Profile &profile : profiles)
        list << profile.title;
    return list;
}

// The dialog under test is modal but shown by the test: only other dialogs are answered.
void leaveGuideDialogOpen(QDialog *dialog)
{
    // The answerer is handed every dialog, the guide dialog under test included. Rejecting that
    // one would close the window the test is driving, so only foreign dialogs such as a colour
    // chooser are rejected.
    if (!qobject_cast<BandmapGuideDialog *>(dialog))
        dialog->reject();
}

} // namespace

// Each test starts with no stored bandmap guides and a cleared answer record, both set in init.
// One database and one answerer serve the whole run; m_dialog holds the dialog under test until
// the next init or the end of the run.
class TestBandmapGuideDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void emptyStoreOpensWithExample();
    void unknownCurrentIdSelectsFirst();
    void newAndCopyNames();
    void importNamesAndErrors();
    void deletingTheOnlyGuide();
    void okRefuses_data();
    void okRefuses();
    void caseAndTrimmingAccepted();
    void newRangeStaysLast();
    void wheelOverUnfocusedSpinScrollsTable();
    void translucentColourComesBackOpaque();
    void exportFileNames_data();
    void exportFileNames();
    void exportAndImportRoundTrip();
    void cancelLeavesStoreAlone();
    void screenshot();

private:
    std::unique_ptr<BandmapGuideDialog> makeDialog();
    // Widgets are looked up by object name on every call, so they follow whatever dialog m_dialog
    // holds now; findChild gives nullptr when no child has that name.
    QListWidget *list() const { return m_dialog->findChild<QListWidget *>(QStringLiteral("guideList")); }
    QLineEdit *nameEdit() const { return m_dialog->findChild<QLineEdit *>(QStringLiteral("nameEdit")); }
    QTableWidget *table() const { return m_dialog->findChild<QTableWidget *>(QStringLiteral("rangesTable")); }
    QPushButton *button(const char *name) const
    {
        return m_dialog->findChild<QPushButton *>(QLatin1String(name));
    }
    // The boxes answered, without the dialog under test itself.
    QList<DialogAnswerer::Answered> boxes() const
    {
        // The answerer also records the guide dialog itself, titled "Bandmap Guide". Dropping it
        // leaves only message boxes and other dialogs, so boxes().isEmpty() means nothing else was
        // shown.
        QList<DialogAnswerer::Answered> list;
        for (const DialogAnswerer::Answered &answered : m_answerer->answered()) {
            if (answered.title != QLatin1String("Bandmap Guide"))
                list << answered;
        }
        return list;
    }
    QDoubleSpinBox *spin(int row, int column) const
    {
        // qobject_cast gives nullptr when the cell holds no widget or another kind. The tests use
        // column 0 as "From" and column 1 as "To"; column 2 holds the colour button and column 3
        // the label edit.
        return qobject_cast<QDoubleSpinBox *>(table()->cellWidget(row, column));
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DialogAnswerer> m_answerer;
    std::unique_ptr<BandmapGuideDialog> m_dialog;
    // Lives for the whole run, so files written by one test stay in the directory while the later
    // tests run.
    QTemporaryDir m_files;
};

void TestBandmapGuideDialog::initTestCase()
{
    // Every test and the dialogs it opens read and write guides through this one database.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    m_answerer = std::make_unique<DialogAnswerer>();
}

void TestBandmapGuideDialog::init()
{
    // The previous test's dialog is destroyed first, so no window from an earlier test is still
    // open while this one runs.
    m_dialog.reset();
    m_answerer->clear();
    // Message boxes are answered with Ok unless a test chooses Yes or No, as the delete tests do.
    m_answerer->setMessageBoxButton(QMessageBox::Ok);
    m_answerer->setDialogHandler(leaveGuideDialogOpen);
    QSqlQuery query;
    // Removes every stored guide setting, so emptyStoreOpensWithExample can rely on
    // LogParam::getBandmapGuideProfiles() being empty.
    QVERIFY(query.exec(QStringLiteral("DELETE FROM log_param WHERE name LIKE 'bandmap/guide/%'")));
    // The settings are read through a cache that the rows above bypassed.
    LogParam::clearCache();
}

void TestBandmapGuideDialog::cleanupTestCase()
{
    // Torn down in reverse order of creation: the dialog first, then the answerer, and the
    // database last.
    m_dialog.reset();
    m_answerer.reset();
    m_db.reset();
}

// The dialog is shown with show() rather than exec(), so the test keeps control and clicks its
// buttons directly. If the window is never exposed there is only a warning, and the later checks
// fail instead.
std::unique_ptr<BandmapGuideDialog> TestBandmapGuideDialog::makeDialog()
{
    auto dialog = std::make_unique<BandmapGuideDialog>();
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog.get()))
        qWarning("the dialog was never shown");
    return dialog;
}

// With nothing stored, the dialog offers the example guide. Accepting it writes that guide to the
// store, so the store is no longer empty afterwards.
void TestBandmapGuideDialog::emptyStoreOpensWithExample()
{
    QVERIFY(LogParam::getBandmapGuideProfiles().isEmpty());
    m_dialog = makeDialog();
    QCOMPARE(list()->count(), 1);
    QCOMPARE(list()->currentItem()->text(), QStringLiteral("IARU Region 1"));
    QCOMPARE(nameEdit()->text(), QStringLiteral("IARU Region 1"));
    QCOMPARE(table()->rowCount(), BandmapGuide::exampleProfile().ranges.size());
    m_dialog->accept();
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QVERIFY(!LogParam::getBandmapGuideProfiles().isEmpty());
    QCOMPARE(titles(BandmapGuide::profiles()), QStringList{"IARU Region 1"});
}

// A stored current id selects its guide (row 1 here). An id that matches no guide ("gone") falls
// back to row 0 rather than to no selection.
void TestBandmapGuideDialog::unknownCurrentIdSelectsFirst()
{
    QVERIFY(BandmapGuide::saveProfiles({guide(QStringLiteral("A")), guide(QStringLiteral("B"))}));
    QVERIFY(BandmapGuide::setCurrentProfileId(BandmapGuide::profiles().at(1).id));
    m_dialog = makeDialog();
    QCOMPARE(list()->currentRow(), 1);
    m_dialog.reset();
    QVERIFY(BandmapGuide::setCurrentProfileId(QStringLiteral("gone")));
    m_dialog = makeDialog();
    QCOMPARE(list()->currentRow(), 0);
    QCOMPARE(nameEdit()->text(), QStringLiteral("A"));
}

// Each New is appended and selected. Because "New Guide" is taken, the new names go on to "(1)"
// and then "(2)", which puts the current row at 3. The new guide holds one range.
void TestBandmapGuideDialog::newAndCopyNames()
{
    QVERIFY(BandmapGuide::saveProfiles({guide(QStringLiteral("New Guide")), guide(QStringLiteral("Band plan"))}));
    m_dialog = makeDialog();
    QTest::mouseClick(button("newButton"), Qt::LeftButton);
    QTest::mouseClick(button("newButton"), Qt::LeftButton);
    QCOMPARE(titles(m_dialog->workingGuides()),
             QStringList({"New Guide", "Band plan", "New Guide (1)", "New Guide (2)"}));
    QCOMPARE(list()->currentRow(), 3);
    QCOMPARE(table()->rowCount(), 1);

    list()->setCurrentRow(1);
    QTest::mouseClick(button("copyButton"), Qt::LeftButton);
    // Row 1 is chosen again so the second copy is also made from "Band plan". Its name then
    // collides with "Copy - Band plan" and gets "(1)". Copies get new ids but equal ranges.
    list()->setCurrentRow(1);
    QTest::mouseClick(button("copyButton"), Qt::LeftButton);
    const QList<BandmapGuide::Profile> guides = m_dialog->workingGuides();
    QCOMPARE(guides.at(4).title, QStringLiteral("Copy - Band plan"));
    QCOMPARE(guides.at(5).title, QStringLiteral("Copy - Band plan (1)"));
    QVERIFY(guides.at(4).id != guides.at(1).id && guides.at(5).id != guides.at(4).id);
    QCOMPARE(guides.at(4).ranges, guides.at(1).ranges);
}

// An imported guide whose title is taken gets "(1)", a new id and the file's ranges, and it
// becomes the selected row.
void TestBandmapGuideDialog::importNamesAndErrors()
{
    const BandmapGuide::Profile stored = guide(QStringLiteral("Contest"), {{7.0, 7.04, QColor(Qt::red), "CW"}});
    QVERIFY(BandmapGuide::saveProfiles({stored}));
    const QString path = m_files.filePath(QStringLiteral("contest.tbg"));
    QVERIFY(BandmapGuide::writeProfileToFile(stored, path));
    m_dialog = makeDialog();
    // Replacing the chooser means no file dialog opens; the import reads whatever path the lambda
    // returns.
    m_dialog->chooseImportFile = [&path](const QString &) { return path; };
    QTest::mouseClick(button("importGuideButton"), Qt::LeftButton);
    QList<BandmapGuide::Profile> guides = m_dialog->workingGuides();
    QCOMPARE(titles(guides), QStringList({"Contest", "Contest (1)"}));
    QVERIFY(guides.at(1).id != stored.id);
    QCOMPARE(guides.at(1).ranges, stored.ranges);
    QCOMPARE(list()->currentRow(), 1);

    // A broken file: the store's reason in "Import Failed", nothing added.
    const QString broken = m_files.filePath(QStringLiteral("broken.tbg"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{ not json");
    file.close();
    QString reason;
    // The store's own message for the broken file is read directly, so the check below can compare
    // it to the text in the box word for word.
    BandmapGuide::readProfileFromFile(broken, &reason);
    QVERIFY(!reason.isEmpty());
    m_dialog->chooseImportFile = [&broken](const QString &) { return broken; };
    QTest::mouseClick(button("importGuideButton"), Qt::LeftButton);
    // The box may only appear once the event loop runs, so the check polls until something is
    // recorded.
    QTRY_VERIFY(!boxes().isEmpty());
    QCOMPARE(boxes().constLast().title, QStringLiteral("Import Failed"));
    QCOMPARE(boxes().constLast().text, reason);
    QCOMPARE(m_dialog->workingGuides().size(), 2);

    // No file chosen: nothing happens.
    m_dialog->chooseImportFile = [](const QString &) { return QString(); };
    QTest::mouseClick(button("importGuideButton"), Qt::LeftButton);
    QCOMPARE(m_dialog->workingGuides().size(), 2);
}

// Answering No keeps the guide. Answering Yes removes it and clears the name and table. With no
// guide left, Copy, Delete and Export give no box and never ask for a file.
void TestBandmapGuideDialog::deletingTheOnlyGuide()
{
    QVERIFY(BandmapGuide::saveProfiles({guide(QStringLiteral("Only"))}));
    m_dialog = makeDialog();
    m_answerer->setMessageBoxButton(QMessageBox::No);
    QTest::mouseClick(button("deleteButton"), Qt::LeftButton);
    QTRY_VERIFY(!boxes().isEmpty());
    QCOMPARE(boxes().constLast().title, QStringLiteral("Delete Guide"));
    QCOMPARE(boxes().constLast().text, QStringLiteral("Delete guide 'Only'?"));
    QCOMPARE(list()->count(), 1);

    m_answerer->setMessageBoxButton(QMessageBox::Yes);
    QTest::mouseClick(button("deleteButton"), Qt::LeftButton);
    QCOMPARE(list()->count(), 0);
    QVERIFY(nameEdit()->text().isEmpty());
    QCOMPARE(table()->rowCount(), 0);
    // Copy, Delete and Export do nothing now.
    m_answerer->clear();
    bool exportAsked = false;
    m_dialog->chooseExportFile = [&exportAsked](const QString &) {
        exportAsked = true;
        return QString();
    };
    QTest::mouseClick(button("copyButton"), Qt::LeftButton);
    QTest::mouseClick(button("deleteButton"), Qt::LeftButton);
    QTest::mouseClick(button("exportGuideButton"), Qt::LeftButton);
    // Gives any box time to appear before the test checks that none did.
    QTest::qWait(100);
    QVERIFY(boxes().isEmpty());
    QVERIFY(!exportAsked);
    QVERIFY(m_dialog->workingGuides().isEmpty());

    m_dialog->accept();
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QVERIFY(BandmapGuide::profiles().isEmpty());
    m_dialog.reset();
    // An empty list was stored on OK, yet reopening offers the example again, just as for an empty
    // store.
    m_dialog = makeDialog();
    QCOMPARE(titles(m_dialog->workingGuides()), QStringList{"IARU Region 1"});
}

// Each row edits the second guide and then selects the first. " First " is trimmed before the
// duplicate check, and a range whose "To" equals or falls below its "From" counts as invalid.
void TestBandmapGuideDialog::okRefuses_data()
{
    QTest::addColumn<QString>("secondName");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<int>("selectedRow");

    QTest::newRow("empty name") << "   " << 14.0 << 14.1 << "Guide name cannot be empty." << 1;
    QTest::newRow("duplicate name") << " First " << 14.0 << 14.1 << "Guide name 'First' is already used." << 1;
    QTest::newRow("to equals from") << "Second" << 14.05 << 14.05 << "Guide 'Second' contains an invalid range." << 1;
    QTest::newRow("reversed") << "Second" << 14.1 << 14.0 << "Guide 'Second' contains an invalid range." << 1;
}

void TestBandmapGuideDialog::okRefuses()
{
    QFETCH(QString, secondName);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(QString, warning);
    QFETCH(int, selectedRow);

    QVERIFY(BandmapGuide::saveProfiles({guide(QStringLiteral("First")), guide(QStringLiteral("Second"))}));
    const QString before = LogParam::getBandmapGuideProfiles();
    m_dialog = makeDialog();
    list()->setCurrentRow(1);
    nameEdit()->setText(secondName);
    spin(0, 0)->setValue(from);
    spin(0, 1)->setValue(to);
    // Moving away from the edited guide before OK shows that the refusal selects the guide at
    // fault again (selectedRow 1), not the one last shown.
    list()->setCurrentRow(0);

    QSignalSpy accepted(m_dialog.get(), &QDialog::accepted);
    m_dialog->accept();
    QTRY_VERIFY(!boxes().isEmpty());
    QCOMPARE(boxes().constLast().title, QStringLiteral("Tuvo Warning"));
    QCOMPARE(boxes().constLast().text, warning);
    QCOMPARE(accepted.size(), 0);
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(list()->currentRow(), selectedRow);
    // A refused OK writes nothing: the stored text is the same as before the dialog opened.
    QCOMPARE(LogParam::getBandmapGuideProfiles(), before);
    // For a range fault the dialog also puts the table's current row on the bad range, row 0 here.
    if (warning.contains(QLatin1String("range")))
        QCOMPARE(table()->currentRow(), 0);
}

// "  PLAN  " is trimmed to "PLAN", which differs from "Plan" only in case, and OK accepts that as
// a new name. The label in column 3 is trimmed the same way.
void TestBandmapGuideDialog::caseAndTrimmingAccepted()
{
    QVERIFY(BandmapGuide::saveProfiles({guide(QStringLiteral("Plan")), guide(QStringLiteral("Other"))}));
    m_dialog = makeDialog();
    list()->setCurrentRow(1);
    nameEdit()->setText(QStringLiteral("  PLAN  "));
    qobject_cast<QLineEdit *>(table()->cellWidget(0, 3))->setText(QStringLiteral("  Low end "));
    m_dialog->accept();
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    const QList<BandmapGuide::Profile> saved = BandmapGuide::profiles();
    QCOMPARE(titles(saved), QStringList({"Plan", "PLAN"}));
    QCOMPARE(saved.at(1).ranges.constFirst().label, QStringLiteral("Low end"));
}

// The fixture's ranges are stored out of order (14.2, then 14.15), and the table shows them
// sorted, with 14.15 in row 0. An added range (14.0 to 14.1) stays last and current, even though
// its "From" is the lowest.
void TestBandmapGuideDialog::newRangeStaysLast()
{
    QVERIFY(BandmapGuide::saveProfiles({guide(QStringLiteral("Plan"), {{14.2, 14.3, QColor(Qt::red), "B"},
                                                               {14.15, 14.2, QColor(Qt::green), "C"}})}));
    m_dialog = makeDialog();
    QCOMPARE(spin(0, 0)->value(), 14.15);
    QTest::mouseClick(button("addRangeButton"), Qt::LeftButton);
    QCOMPARE(table()->rowCount(), 3);
    QCOMPARE(spin(2, 0)->value(), 14.0);
    QCOMPARE(spin(2, 1)->value(), 14.1);
    QCOMPARE(table()->currentRow(), 2);
    // Shown again, the guide's ranges are in order of "From".
    QTest::mouseClick(button("newButton"), Qt::LeftButton);
    list()->setCurrentRow(0);
    QCOMPARE(spin(0, 0)->value(), 14.0);
    QCOMPARE(spin(1, 0)->value(), 14.15);
    QCOMPARE(spin(2, 0)->value(), 14.2);
    // Remove takes the current row.
    table()->setCurrentCell(1, 0);
    // Removes row 1 (14.15), leaving 14.0 and 14.2.
    QTest::mouseClick(button("removeRangeButton"), Qt::LeftButton);
    QCOMPARE(table()->rowCount(), 2);
    QCOMPARE(spin(1, 0)->value(), 14.2);
}

void TestBandmapGuideDialog::wheelOverUnfocusedSpinScrollsTable()
{
    QList<BandmapGuide::Range> ranges;
    // Forty ranges are more rows than the table can show, so its scroll bar has room to move,
    // which is checked next.
    for (int i = 0; i < 40; ++i)
        ranges << BandmapGuide::Range{14.0 + i * 0.01, 14.005 + i * 0.01, QColor(Qt::red), QString()};
    QVERIFY(BandmapGuide::saveProfiles({guide(QStringLiteral("Many"), ranges)}));
    m_dialog = makeDialog();
    QDoubleSpinBox *box = spin(1, 0);
    const double value = box->value();
    QScrollBar *bar = table()->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    const int scrolled = bar->value();
    const auto wheel = [box](int delta) {
        const QPointF local(box->width() / 2.0, box->height() / 2.0);
        QWheelEvent event(local, box->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // As the window system delivers it: passed on to the parents when ignored.
        QSpontaneKeyEvent::setSpontaneous(&event);
        // Delivered through QApplication::notify, so when the spin box ignores the event, Qt's
        // propagation to the parent widgets runs as it does for real input.
        qApp->notify(box, &event);
    };
    QVERIFY(!box->hasFocus());
    // Unfocused, a notch down (-120) leaves the value alone and the table scrolls down instead.
    wheel(-120);
    QCOMPARE(box->value(), value);
    QTRY_VERIFY(bar->value() > scrolled);

    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    wheel(120);
    // Focused, one notch up (120) steps the value by 0.001, so that is the spin box's single step.
    QCOMPARE(box->value(), value + 0.001);
}

void TestBandmapGuideDialog::translucentColourComesBackOpaque()
{
    QVERIFY(BandmapGuide::saveProfiles({guide(QStringLiteral("Plan"), {{14.0, 14.1, QColor(10, 20, 30, 80), "A"}})}));
    m_dialog = makeDialog();
    auto *colourButton = qobject_cast<QPushButton *>(table()->cellWidget(0, 2));
    QVERIFY(colourButton);
    // The stored colour has alpha 80, but the stylesheet uses only its RGB part: 10, 20, 30 give
    // #0a141e.
    QVERIFY(colourButton->styleSheet().contains(QLatin1String("background-color: #0a141e")));
    // A colour chosen with transparency is held by the button until OK.
    m_answerer->setDialogHandler([](QDialog *dialog) {
        if (auto *chooser = qobject_cast<QColorDialog *>(dialog)) {
            chooser->setCurrentColor(QColor(200, 100, 50, 60));
            chooser->accept();
        } else {
            leaveGuideDialogOpen(dialog);
        }
    });
    QTest::mouseClick(colourButton, Qt::LeftButton);
    // The button keeps the chosen alpha (60) until OK; the opaque form (200, 100, 50) is what ends
    // up stored.
    QCOMPARE(colourButton->property("color").value<QColor>(), QColor(200, 100, 50, 60));
    m_answerer->setDialogHandler(leaveGuideDialogOpen);
    m_dialog->accept();
    QCOMPARE(BandmapGuide::profiles().constFirst().ranges.constFirst().color, QColor(200, 100, 50));
}

// Whitespace runs collapse to one underscore and the ends are trimmed, so " My   plan " becomes
// My_plan. Each reserved or control character becomes its own underscore, so ": " in "A/B: 40m"
// gives two.
void TestBandmapGuideDialog::exportFileNames_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("file");
    QTest::newRow("white space") << " My   plan " << "My_plan.tbg";
    QTest::newRow("separators and colon") << "A/B: 40m" << "A_B__40m.tbg";
    QTest::newRow("reserved and control") << QStringLiteral("a\\b<c>|d?*\"e\x01") << "a_b_c__d___e_.tbg";
    QTest::newRow("tab inside") << "Band\tplan" << "Band_plan.tbg";
}

void TestBandmapGuideDialog::exportFileNames()
{
    QFETCH(QString, title);
    QFETCH(QString, file);
    QCOMPARE(BandmapGuideDialog::proposedFileName(title), file);
    // Only the first row also drives the dialog, checking that Export proposes this name. The
    // chooser returns an empty path, so nothing is written.
    if (title != QLatin1String(" My   plan "))
        return;
    QVERIFY(BandmapGuide::saveProfiles({guide(title)}));
    m_dialog = makeDialog();
    QString proposed;
    m_dialog->chooseExportFile = [&proposed](const QString &path) {
        proposed = path;
        return QString();
    };
    QTest::mouseClick(button("exportGuideButton"), Qt::LeftButton);
    QVERIFY(proposed.endsWith(QLatin1String("/My_plan.tbg")));
}

void TestBandmapGuideDialog::exportAndImportRoundTrip()
{
    QVERIFY(BandmapGuide::saveProfiles({guide(QStringLiteral("Trip"), {{14.0, 14.07, QColor(Qt::red), "CW"},
                                                               {14.07, 14.1, QColor(Qt::green), "Digi"}})}));
    m_dialog = makeDialog();
    // An invalid range typed in the editor is left out of the file, without a message.
    QTest::mouseClick(button("addRangeButton"), Qt::LeftButton);
    spin(2, 0)->setValue(14.2);
    spin(2, 1)->setValue(14.2);
    const QString path = m_files.filePath(QStringLiteral("trip.tbg"));
    m_dialog->chooseExportFile = [&path](const QString &) { return path; };
    QTest::mouseClick(button("exportGuideButton"), Qt::LeftButton);
    QVERIFY(QFile::exists(path));
    QVERIFY(boxes().isEmpty());

    m_dialog->chooseImportFile = [&path](const QString &) { return path; };
    QTest::mouseClick(button("importGuideButton"), Qt::LeftButton);
    const QList<BandmapGuide::Profile> guides = m_dialog->workingGuides();
    QCOMPARE(guides.size(), 2);
    QCOMPARE(guides.at(1).title, QStringLiteral("Trip (1)"));
    QCOMPARE(guides.at(1).ranges, (QList<BandmapGuide::Range>{{14.0, 14.07, QColor(Qt::red), "CW"},
                                                                {14.07, 14.1, QColor(Qt::green), "Digi"}}));

    // A file that cannot be written: the store's reason in "Export Failed".
    m_dialog->chooseExportFile = [this](const QString &) { return m_files.filePath(QStringLiteral("no/such/dir.tbg")); };
    QTest::mouseClick(button("exportGuideButton"), Qt::LeftButton);
    QTRY_VERIFY(!boxes().isEmpty());
    QCOMPARE(boxes().constLast().title, QStringLiteral("Export Failed"));
    QVERIFY(!boxes().constLast().text.isEmpty());
}

// New, Copy, Delete, Import, a renamed guide and an added range all stay in the dialog's working
// list. Reject leaves the stored text, the current id and the changed signal untouched.
void TestBandmapGuideDialog::cancelLeavesStoreAlone()
{
    QVERIFY(BandmapGuide::saveProfiles({guide(QStringLiteral("Keep")), guide(QStringLiteral("Also"))}));
    const QString path = m_files.filePath(QStringLiteral("keep.tbg"));
    QVERIFY(BandmapGuide::writeProfileToFile(guide(QStringLiteral("Imported")), path));
    const QString before = LogParam::getBandmapGuideProfiles();
    const QString currentBefore = BandmapGuide::currentProfileId();
    QSignalSpy changed(BandmapGuide::instance(), &BandmapGuide::changed);

    m_dialog = makeDialog();
    // Yes lets the delete confirmation go ahead, so the deletion happens in the working list
    // before the dialog is rejected.
    m_answerer->setMessageBoxButton(QMessageBox::Yes);
    QTest::mouseClick(button("newButton"), Qt::LeftButton);
    QTest::mouseClick(button("copyButton"), Qt::LeftButton);
    list()->setCurrentRow(0);
    QTest::mouseClick(button("deleteButton"), Qt::LeftButton);
    m_dialog->chooseImportFile = [&path](const QString &) { return path; };
    QTest::mouseClick(button("importGuideButton"), Qt::LeftButton);
    nameEdit()->setText(QStringLiteral("Edited"));
    QTest::mouseClick(button("addRangeButton"), Qt::LeftButton);
    m_dialog->reject();

    QCOMPARE(LogParam::getBandmapGuideProfiles(), before);
    QCOMPARE(BandmapGuide::currentProfileId(), currentBefore);
    QCOMPARE(changed.size(), 0);

    // OK stores everything and announces it once.
    m_dialog = makeDialog();
    QTest::mouseClick(button("newButton"), Qt::LeftButton);
    m_dialog->accept();
    // Accepting emits changed exactly once and appends the new guide after the stored ones.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(titles(BandmapGuide::profiles()), QStringList({"Keep", "Also", "New Guide"}));
}

void TestBandmapGuideDialog::screenshot()
{
    m_dialog = makeDialog();
    // The picture of the dialog as first opened is saved under this file name.
    Screenshot shot(QStringLiteral("bandmap-guide-dialog.png"), Screenshot::Keep::Always);
    QVERIFY(shot.save(m_dialog->grab().toImage()));
    for (const char *name : {"importGuideButton", "exportGuideButton", "newButton", "copyButton", "deleteButton",
                             "addRangeButton", "removeRangeButton"})
        QVERIFY2(button(name) && button(name)->isVisible(), name);
    QVERIFY(table()->isVisible());
    // The whole table header fits beside the list.
    QVERIFY(table()->horizontalHeader()->length() <= table()->viewport()->width() + 1);
}

// QTEST_MAIN creates the application and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestBandmapGuideDialog)
#include "tst_bandmapguidedialog.moc"
