// The "Startup ADI" page of the real settings dialog on a real settings table and real files:
// the QSL-sent codes both ways, adding and removing rows, the marks of missing files and missing
// station profiles, what Save stores and drops, the read positions it starts or forgets, the
// custom defaults, and a file set up here that the start-up recovery then reads from the position
// stored here.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "common/dialoganswerer.h"
#include "common/formtestsetup.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "core/adifrecoveryconfig.h"
#include "core/logparam.h"
#include "data/stationprofile.h"
#include "logformat/adifrecoverymanager.h"
#include "recovery/recoverytestutil.h"
#include "ui/settingsdialog.h"

using FormTestSetup::child;
using namespace RecoveryTestUtil;

namespace {

const QString base = QStringLiteral("Base");
const QString other = QStringLiteral("Other");

// Builds a row as the page stores it. The defaults (code "Q", enabled) are what a newly added file
// gets, so the expected lists below can use the short form.
AdifRecoveryConfig row(const QString &path, const QString &profile, const QString &code = QStringLiteral("Q"),
                       bool enabled = true)
{
    AdifRecoveryConfig config;
    config.enabled = enabled;
    config.stationProfileName = profile;
    config.qslSentStatusDefault = code;
    config.path = path;
    return config;
}

// The cache is cleared first so the read comes from the settings table as Save left it, not from a
// value cached before the dialog wrote. The key joins path and profile, so one file under two
// profiles has two separate states.
AdifRecoveryState stateOf(const QString &path, const QString &profile)
{
    LogParam::clearCache();
    return LogParam::getAdifRecoveryState(adifRecoveryStateKey(path, profile));
}

// A fixed timestamp and the message "earlier" mark this state, so a test can tell a state that
// Save left alone (same offset and message) from one it reset or started again. A failed QVERIFY
// here returns only from this helper; the failure is still recorded against the test.
void storeOffset(const QString &path, const QString &profile, qint64 offset)
{
    AdifRecoveryState state;
    state.path = path;
    state.offset = offset;
    state.lastRecoveryAt = QDateTime(QDate(2026, 3, 1), QTime(12, 30, 15), Qt::UTC);
    state.lastMessage = QStringLiteral("earlier");
    QVERIFY(LogParam::setAdifRecoveryState(adifRecoveryStateKey(path, profile), state));
}

QList<AdifRecoveryConfig> storedConfigs()
{
    // Cleared for the same reason as in stateOf: the dialog writes past the cache.
    LogParam::clearCache();
    return LogParam::getAdifRecoveryConfigs();
}

int contactCount()
{
    QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM contacts"));
    // -1 when the query gives no row, so a failed query is not mistaken for an empty contacts
    // table.
    return query.next() ? query.value(0).toInt() : -1;
}

// The settings dialog with the start-up ADI table at hand.
struct AdiPage
{
    // Declared first on purpose: members are initialised in declaration order, so the dialog
    // exists before the lookups below search it for children.
    SettingsDialog dialog;
    QTableView *view = child<QTableView>(dialog, "adifFileTableView");
    // The helpers below dereference this model without a check, so they rely on the view holding a
    // QStandardItemModel.
    QStandardItemModel *model = qobject_cast<QStandardItemModel *>(view->model());
    QPushButton *add = child<QPushButton>(dialog, "adifFileAddButton");
    QPushButton *remove = child<QPushButton>(dialog, "adifFileRemoveButton");

    // Columns, as loadedRowsAndCodes checks them: 0 the enabled tick, 1 path, 2 station profile, 3
    // missing-QSL-sent code, 4 last recovery.
    QString text(int r, int column) const { return model->item(r, column)->text(); }
    bool checked(int r) const { return model->item(r, 0)->checkState() == Qt::Checked; }
    // A red profile cell (column 2) is how the page marks a profile that is missing or empty.
    bool red(int r) const { return model->item(r, 2)->foreground().color() == QColor(Qt::red); }
    QStringList paths() const
    {
        QStringList list;
        for (int r = 0; r < model->rowCount(); ++r)
            list << text(r, 1);
        return list;
    }
    // The old selection is cleared first so that it does not add to the new one. Whole rows are
    // selected, and the order of the list does not matter: removeSelectedRows passes {4, 0}.
    void selectRows(const QList<int> &rows) const
    {
        view->selectionModel()->clearSelection();
        for (const int r : rows)
            view->selectionModel()->select(model->index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

// Counts the pixels the path delegate paints in red and in dark green for a cell.
std::pair<int, int> pathColours(QTableView *view, const QModelIndex &index)
{
    // Only the column-1 delegate is painted, into a white 400x24 image, so the result does not
    // depend on the view being shown or scrolled.
    QImage image(400, 24, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.widget = view;
        option.state = QStyle::State_Enabled;
        option.font = view->font();
        option.fontMetrics = view->fontMetrics();
        view->itemDelegateForColumn(1)->paint(&painter, option, index);
    }
    int red = 0;
    int green = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Strong red needs red above 180 with the other two below 100. Green needs green above
            // 60 with the other two below 60. White, black and grey pixels have equal channels and
            // count as neither: grey (128,128,128) fails both tests, while dark green (0,128,0)
            // counts as green.
            if (c.red() > 180 && c.green() < 100 && c.blue() < 100)
                ++red;
            else if (c.green() > 60 && c.red() < 60 && c.blue() < 60)
                ++green;
        }
    }
    return {red, green};
}

} // namespace

// QtTest runs the slots in declaration order: initTestCase once, init before each test function,
// and cleanupTestCase once at the end.
class TestSettingsStartupAdi : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void statusCodes_data();
    void statusCodes();
    void loadedRowsAndCodes();
    void addedRows();
    void removeSelectedRows();
    void pathMarks();
    void saveDropsAndDisables();
    void readPositions();
    void customDefaults();
    void stationProfileChanges();
    void recoveryReadsFromTheStoredPosition();
    void startupAdiPicture();

private:
    // In the temporary folder under its canonical name, as the page stores existing files.
    QString path(const QString &name) const { return QDir(m_dir->path()).canonicalPath() + QLatin1Char('/') + name; }
    // The next file dialog gets the files typed into its name field, as the operator would.
    void answerFiles(const QStringList &files);

    // The opened log database, kept for the whole run; every LogParam call and SQL statement below
    // goes to it.
    std::unique_ptr<TestDatabase> m_db;
    // Answers the modal dialogs the page opens. Its handler is reset in init to do nothing, and
    // answerFiles replaces it.
    std::unique_ptr<DialogAnswerer> m_answerer;
    // init replaces this, so each test function gets an empty folder and the previous folder is
    // removed with its QTemporaryDir.
    std::unique_ptr<QTemporaryDir> m_dir;
    // What the last file dialog showed, recorded by the answerFiles handler so that addedRows can
    // check the title, filters and starting folder.
    QString m_fileDialogTitle;
    QStringList m_fileDialogFilters;
    QString m_fileDialogFolder;
};

void TestSettingsStartupAdi::initTestCase()
{
    // If this fails, QtTest runs none of the test functions.
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);
    m_answerer = std::make_unique<DialogAnswerer>();
}

// Resets all state the tests share, so each test starts from the same log whatever order they run
// in.
void TestSettingsStartupAdi::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Two profiles, Base and Other, with Base current; addedRows relies on new rows taking the
    // current profile.
    FormTestSetup::useStations(
        {FormTestSetup::stationAt(base, QStringLiteral("JO70FD")), FormTestSetup::stationAt(other, QStringLiteral("JN89"))},
        base);
    // Without these four keys the defaults read back as "Q", which customDefaults checks as
    // "Queued".
    QVERIFY(LogParam::setAdifRecoveryConfigs({}));
    for (const char *key : {"paper", "eqsl", "lotw", "dcl"})
        FormTestSetup::exec(QStringLiteral("DELETE FROM log_param WHERE name = 'adifrecovery/qsl_sent_status/%1'")
                                .arg(QLatin1String(key)));
    // Forgets every stored read position, whatever its path and profile.
    FormTestSetup::exec(QStringLiteral("DELETE FROM log_param WHERE name LIKE 'adifrecovery/state/%'"));
    FormTestSetup::exec(QStringLiteral("DELETE FROM contacts"));
    // The deletes above went straight to SQL and bypassed LogParam, so its cache could still hold
    // the old values.
    LogParam::clearCache();
    // The default for tests that expect no dialog: the handler does nothing.
    m_answerer->setDialogHandler([](QDialog *) {});
    m_answerer->clear();
}

void TestSettingsStartupAdi::cleanupTestCase()
{
    // The answerer is released before the database it outlived.
    m_answerer.reset();
    m_db.reset();
}

// The file list is captured by value, so the handler keeps it after the caller's list is gone. The
// handler stays in place until the next init.
void TestSettingsStartupAdi::answerFiles(const QStringList &files)
{
    m_answerer->setDialogHandler([this, files](QDialog *shown) {
        auto *dialog = qobject_cast<QFileDialog *>(shown);
        auto *nameEdit = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        // A dialog that is not a file dialog, or has no name field, is rejected so that the modal
        // loop cannot hang the test.
        if (!nameEdit) {
            shown->reject();
            return;
        }
        m_fileDialogTitle = dialog->windowTitle();
        m_fileDialogFilters = dialog->nameFilters();
        m_fileDialogFolder = dialog->directory().absolutePath();
        // QFileDialog takes several files in its name field as quoted names separated by blanks;
        // accepting then returns all of them.
        QStringList quoted;
        for (const QString &file : files)
            quoted << QLatin1Char('"') + file + QLatin1Char('"');
        nameEdit->setText(quoted.join(QLatin1Char(' ')));
        static_cast<QDialog *>(dialog)->accept();
        // A dialog that refused the names is not asked again.
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Ten rows. The first six map a code to its text and back. The last four show that an empty code,
// an unknown code or a code in the wrong case all display as "Queued", whose code is "Q".
void TestSettingsStartupAdi::statusCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("codeOfText");
    QTest::newRow("Q") << "Q" << "Queued" << "Q";
    QTest::newRow("R") << "R" << "Requested" << "R";
    QTest::newRow("I") << "I" << "Ignored" << "I";
    QTest::newRow("N") << "N" << "No" << "N";
    QTest::newRow("Y") << "Y" << "Yes" << "Y";
    QTest::newRow("custom") << "custom" << "Custom" << "custom";
    QTest::newRow("empty code") << "" << "Queued" << "Q";
    QTest::newRow("unknown code") << "Z" << "Queued" << "Q";
    QTest::newRow("upper-case custom") << "CUSTOM" << "Queued" << "Q";
    QTest::newRow("lower-case y") << "y" << "Queued" << "Q";
}

// Each case also checks the reverse mapping, from text back to code.
void TestSettingsStartupAdi::statusCodes()
{
    QFETCH(QString, code);
    QFETCH(QString, text);
    QFETCH(QString, codeOfText);
    QCOMPARE(SettingsDialog::qslSentStatusText(code), text);
    QCOMPARE(SettingsDialog::qslSentStatusFromText(text), codeOfText);
    // Texts are compared exactly: any other spelling gives "Q".
    QCOMPARE(SettingsDialog::qslSentStatusFromText(text.toLower()), QStringLiteral("Q"));
}

void TestSettingsStartupAdi::loadedRowsAndCodes()
{
    // c.adi is never written, so one stored row names a missing file.
    QVERIFY(writeFile(path("a.adi"), adiHeader()));
    QVERIFY(writeFile(path("b.adi"), adiHeader()));
    QVERIFY(LogParam::setAdifRecoveryConfigs({row(path("a.adi"), base, QStringLiteral("Z")),
                                      row(path("b.adi"), base, QStringLiteral("custom"), false),
                                      row(path("c.adi"), other, QStringLiteral("R"))}));
    // Only a.adi gets a stored state, so only row 0 shows a last-recovery time.
    storeOffset(path("a.adi"), base, adiHeader().size());

    {
        AdiPage page;
        QCOMPARE(page.model->rowCount(), 3);
        QCOMPARE(page.model->columnCount(), 5);
        QStringList headers;
        for (int c = 0; c < 5; ++c)
            headers << page.model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"Enabled", "Path", "Station Profile", "Missing QSL Sent", "Last Recovery"}));
        QCOMPARE(page.view->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
        QCOMPARE(page.view->horizontalHeader()->sectionResizeMode(3), QHeaderView::ResizeToContents);

        QVERIFY(page.checked(0));
        QVERIFY(!page.checked(1));
        QVERIFY(page.model->item(0, 0)->isCheckable());
        QVERIFY(!page.model->item(0, 0)->isEditable());
        // The last-recovery column is for display only.
        QVERIFY(!page.model->item(0, 4)->isEditable());
        QCOMPARE(page.text(0, 3), QStringLiteral("Queued"));
        // The unknown "Z" shows as "Queued", but the code kept in UserRole is still "Z". Saving
        // without an edit therefore writes "Z" back, as checked below.
        QCOMPARE(page.model->item(0, 3)->data(Qt::UserRole).toString(), QStringLiteral("Z"));
        QCOMPARE(page.text(1, 3), QStringLiteral("Custom"));
        QCOMPARE(page.text(2, 3), QStringLiteral("Requested"));
        // The last read in local time; nothing for a file never read.
        const LogLocale locale;
        // Built with the same locale formats the page uses, from the time stored by storeOffset,
        // converted to local time.
        QCOMPARE(page.text(0, 4), QDateTime(QDate(2026, 3, 1), QTime(12, 30, 15), Qt::UTC)
                                      .toLocalTime()
                                      .toString(locale.formatDateShortWithYYYY() + QLatin1Char(' ')
                                                + locale.formatTimeLongWithoutTZ()));
        QCOMPARE(page.text(1, 4), QString());
        // save() accepts the dialog. The block then ends, which destroys the dialog before
        // storedConfigs reads the table.
        page.dialog.save();
        QCOMPARE(page.dialog.result(), int(QDialog::Accepted));
    }
    // Unedited, the unknown code goes back as it was.
    const QList<AdifRecoveryConfig> unchanged = {row(path("a.adi"), base, QStringLiteral("Z")),
                                                 row(path("b.adi"), base, QStringLiteral("custom"), false),
                                                 row(path("c.adi"), other, QStringLiteral("R"))};
    QCOMPARE(storedConfigs(), unchanged);

    {
        AdiPage page;
        // As the combo delegate writes a choice: the text, whose code follows.
        page.model->setData(page.model->index(0, 3), QStringLiteral("Custom"), Qt::EditRole);
        QCOMPARE(page.model->item(0, 3)->data(Qt::UserRole).toString(), QStringLiteral("custom"));
        page.model->setData(page.model->index(1, 3), QStringLiteral("Queued"), Qt::EditRole);
        page.model->setData(page.model->index(2, 3), QStringLiteral("Ignored"), Qt::EditRole);
        page.dialog.save();
    }
    const QList<AdifRecoveryConfig> stored = storedConfigs();
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored.at(0).qslSentStatusDefault, QStringLiteral("custom"));
    QCOMPARE(stored.at(1).qslSentStatusDefault, QStringLiteral("Q"));
    QCOMPARE(stored.at(2).qslSentStatusDefault, QStringLiteral("I"));
}

void TestSettingsStartupAdi::addedRows()
{
    // one.adi already holds two records; two.adif holds only the header. Both read positions are
    // checked after the save.
    QVERIFY(writeFile(path("one.adi"), adiHeader() + adiRecords(0, 2)));
    QVERIFY(writeFile(path("two.adif"), adiHeader()));
    // Through a link the file is kept under its real path.
    QVERIFY(QFile::link(path("two.adif"), path("link.adi")));

    AdiPage page;
    answerFiles({path("one.adi"), path("link.adi")});
    // The click opens the file dialog, which the answerFiles handler fills and accepts.
    QTest::mouseClick(page.add, Qt::LeftButton);
    QCOMPARE(m_fileDialogTitle, QStringLiteral("Select ADIF File"));
    QCOMPARE(m_fileDialogFilters, (QStringList{"ADIF Files (*.adi *.adif)", "All Files (*)"}));
    // With no file chosen before, the dialog starts in the home folder.
    QCOMPARE(m_fileDialogFolder, QDir::homePath());
    QCOMPARE(page.model->rowCount(), 2);
    const QString two = QFileInfo(path("two.adif")).canonicalFilePath();
    // Paths are stored canonically, so link.adi appears as two.adif.
    QCOMPARE(page.paths(), (QStringList{QFileInfo(path("one.adi")).canonicalFilePath(), two}));
    // Both new rows are ticked, have the current profile Base, show "Queued" with code "Q", and
    // have no last-recovery time.
    for (int r = 0; r < 2; ++r) {
        QVERIFY(page.checked(r));
        QCOMPARE(page.text(r, 2), base);
        QCOMPARE(page.text(r, 3), QStringLiteral("Queued"));
        QCOMPARE(page.model->item(r, 3)->data(Qt::UserRole).toString(), QStringLiteral("Q"));
        QCOMPARE(page.text(r, 4), QString());
    }

    // Without a current profile the row has none; no check on adding, so it stays ticked.
    QVERIFY(StationProfilesManager::instance()->setCurProfile1(QString()));
    answerFiles({path("one.adi")});
    QTest::mouseClick(page.add, Qt::LeftButton);
    QCOMPARE(page.model->rowCount(), 3);
    // The same file again, with an empty profile. It is not red and stays ticked because rows are
    // checked when a profile cell is edited, not when a row is added.
    QCOMPARE(page.text(2, 2), QString());
    QVERIFY(page.checked(2));
    QVERIFY(!page.red(2));

    const QDateTime beforeSave = QDateTime::currentDateTimeUtc();
    page.dialog.save();
    const QDateTime afterSave = QDateTime::currentDateTimeUtc();
    // The row without a profile is dropped; the new files start at their current ends.
    QList<AdifRecoveryConfig> expected = {row(page.text(0, 1), base), row(two, base)};
    QCOMPARE(storedConfigs(), expected);
    // The read position starts at the current end of the file, so the two records already in
    // one.adi are never recovered.
    QCOMPARE(stateOf(page.text(0, 1), base).offset, QFileInfo(path("one.adi")).size());
    QCOMPARE(stateOf(two, base).offset, qint64(adiHeader().size()));
    QCOMPARE(stateOf(two, base).lastMessage, QStringLiteral("Startup ADI initialized"));
    // Stamped by the save (to the second).
    const qint64 stampedAt = stateOf(two, base).lastRecoveryAt.toSecsSinceEpoch();
    // The stamp is kept to the second, so one second of slack is allowed at the end.
    QVERIFY2(stampedAt >= beforeSave.toSecsSinceEpoch() && stampedAt <= afterSave.toSecsSinceEpoch() + 1,
             qPrintable(stateOf(two, base).lastRecoveryAt.toString(Qt::ISODate)));
}

void TestSettingsStartupAdi::removeSelectedRows()
{
    QList<AdifRecoveryConfig> configs;
    // f0 to f6 get stored offsets 10 to 16 (10 + i), so a kept row can be told apart by its
    // number.
    for (int i = 0; i < 7; ++i) {
        QVERIFY(writeFile(path(QStringLiteral("f%1.adi").arg(i)), adiHeader()));
        configs << row(path(QStringLiteral("f%1.adi").arg(i)), base);
        storeOffset(configs.last().path, base, 10 + i);
    }
    QVERIFY(LogParam::setAdifRecoveryConfigs(configs));

    AdiPage page;
    // The second and the fifth row (numbers 2 and 5 counted from one).
    page.selectRows({1, 4});
    QTest::mouseClick(page.remove, Qt::LeftButton);
    QCOMPARE(page.paths(), (QStringList{configs.at(0).path, configs.at(2).path, configs.at(3).path,
                                        configs.at(5).path, configs.at(6).path}));
    // Then the first and the last, selected in the other order.
    page.selectRows({4, 0});
    QTest::mouseClick(page.remove, Qt::LeftButton);
    QCOMPARE(page.paths(), (QStringList{configs.at(2).path, configs.at(3).path, configs.at(5).path}));
    // Nothing selected: nothing removed.
    page.view->selectionModel()->clearSelection();
    QTest::mouseClick(page.remove, Qt::LeftButton);
    QCOMPARE(page.model->rowCount(), 3);

    page.dialog.save();
    QCOMPARE(storedConfigs(), (QList<AdifRecoveryConfig>{configs.at(2), configs.at(3), configs.at(5)}));
    // Removed files forget their positions; the others keep theirs.
    for (int i = 0; i < 7; ++i) {
        const bool kept = i == 2 || i == 3 || i == 5;
        // Reading a forgotten state gives offset -1. Kept rows still have theirs, e.g. f2 keeps
        // 12.
        QCOMPARE(stateOf(configs.at(i).path, base).offset, kept ? qint64(10 + i) : qint64(-1));
    }
}

void TestSettingsStartupAdi::pathMarks()
{
    QVERIFY(writeFile(path("here.adi"), adiHeader()));
    QVERIFY(LogParam::setAdifRecoveryConfigs({row(path("here.adi"), base), row(path("gone.adi"), base)}));

    AdiPage page;
    QStandardItem *here = page.model->item(0, 1);
    QStandardItem *gone = page.model->item(1, 1);
    // UserRole + 1 holds whether the file exists, and the tooltip says the same.
    QCOMPARE(here->data(Qt::UserRole + 1).toBool(), true);
    QCOMPARE(here->toolTip(), QStringLiteral("File exists"));
    QCOMPARE(gone->data(Qt::UserRole + 1).toBool(), false);
    QCOMPARE(gone->toolTip(), QStringLiteral("File does not exist"));

    // The path delegate paints an existing file in green and a missing file in red; more than 20
    // pixels of the one colour and none of the other are required.
    auto [red, green] = pathColours(page.view, here->index());
    QVERIFY2(green > 20 && red == 0, qPrintable(QStringLiteral("red %1 green %2").arg(red).arg(green)));
    std::tie(red, green) = pathColours(page.view, gone->index());
    QVERIFY2(red > 20 && green == 0, qPrintable(QStringLiteral("red %1 green %2").arg(red).arg(green)));

    // Edited paths are checked again at once, each way; blanks around a path do not matter.
    gone->setText(QStringLiteral("  ") + path("here.adi") + QStringLiteral(" "));
    QCOMPARE(gone->data(Qt::UserRole + 1).toBool(), true);
    QCOMPARE(gone->toolTip(), QStringLiteral("File exists"));
    here->setText(path("nowhere.adi"));
    QCOMPARE(here->data(Qt::UserRole + 1).toBool(), false);
    QCOMPARE(here->toolTip(), QStringLiteral("File does not exist"));
    std::tie(red, green) = pathColours(page.view, here->index());
    QVERIFY(red > 20 && green == 0);
    // Cancelled, so nothing from these edits is stored.
    page.dialog.cancelled();
}

void TestSettingsStartupAdi::saveDropsAndDisables()
{
    QVERIFY(writeFile(path("a.adi"), adiHeader()));
    QVERIFY(writeFile(path("b.adi"), adiHeader()));
    QVERIFY(writeFile(path("c.adi"), adiHeader()));
    // "Gone" is not among the station profiles set up in init.
    QVERIFY(LogParam::setAdifRecoveryConfigs({row(path("a.adi"), base), row(path("c.adi"), QStringLiteral("Gone"))}));

    AdiPage page;
    QCOMPARE(page.model->rowCount(), 2);
    // The missing profile: red, unchecked and told why.
    QVERIFY(!page.red(0));
    QVERIFY(page.checked(0));
    QCOMPARE(page.model->item(0, 2)->toolTip(), QString());
    QVERIFY(page.red(1));
    QVERIFY(!page.checked(1));
    QCOMPARE(page.model->item(1, 2)->toolTip(),
             QStringLiteral("Station Profile does not exist. Select another profile and enable this row again."));
    // Ticked again, it is still not stored as enabled.
    page.model->item(1, 0)->setCheckState(Qt::Checked);

    // A duplicate (the same file under another spelling), an empty path, an empty profile.
    const QList<QList<QString>> added = {{path("./a.adi"), base},
                                         {QStringLiteral("   "), base},
                                         {path("b.adi"), QStringLiteral("  ")},
                                         {path("a.adi"), other}};
    for (const QList<QString> &cells : added) {
        // Appended directly, bypassing Add, with one item for each of the five columns.
        page.model->appendRow({new QStandardItem, new QStandardItem(cells.at(0)), new QStandardItem(cells.at(1)),
                               new QStandardItem(QStringLiteral("Queued")), new QStandardItem});
        page.model->item(page.model->rowCount() - 1, 0)->setCheckable(true);
        page.model->item(page.model->rowCount() - 1, 0)->setCheckState(Qt::Checked);
    }
    // An edit of a profile cell checks the rows: the row without a profile loses its tick.
    page.model->item(4, 2)->setText(QStringLiteral(" "));
    QVERIFY(page.red(4));
    QVERIFY(!page.checked(4));

    page.dialog.save();
    const QList<AdifRecoveryConfig> stored = storedConfigs();
    // Stored: row 0 as before; c.adi disabled despite its tick, because its profile is missing;
    // and a.adi under Other, since a different profile makes it a separate row. The duplicate, the
    // blank path and the blank profile are dropped.
    QCOMPARE(stored, (QList<AdifRecoveryConfig>{row(path("a.adi"), base), row(path("c.adi"), QStringLiteral("Gone"),
                                                                              QStringLiteral("Q"), false),
                                                row(path("a.adi"), other)}));
}

void TestSettingsStartupAdi::readPositions()
{
    QVERIFY(writeFile(path("kept.adi"), adiHeader() + adiRecords(0, 3)));
    QVERIFY(writeFile(path("moved.adi"), adiHeader() + adiRecords(0, 2)));
    QVERIFY(writeFile(path("again.adi"), adiHeader() + adiRecords(0, 1)));
    QVERIFY(LogParam::setAdifRecoveryConfigs(
        {row(path("kept.adi"), base), row(path("moved.adi"), base), row(path("again.adi"), base),
         row(path("later.adi"), base)}));
    // Stored offsets 7, 8 and 9 are smaller than the file sizes, so a position that Save starts
    // again can be told from one it kept.
    storeOffset(path("kept.adi"), base, 7);
    storeOffset(path("moved.adi"), base, 8);
    storeOffset(path("again.adi"), base, 9);

    {
        AdiPage page;
        // Another profile for one row; another removed and added again.
        page.model->item(1, 2)->setText(other);
        page.selectRows({2});
        QTest::mouseClick(page.remove, Qt::LeftButton);
        answerFiles({path("again.adi")});
        QTest::mouseClick(page.add, Qt::LeftButton);
        QCOMPARE(page.model->rowCount(), 4);
        page.dialog.save();
    }
    // An unchanged row keeps both its offset and its message.
    QCOMPARE(stateOf(path("kept.adi"), base).offset, qint64(7));
    QCOMPARE(stateOf(path("kept.adi"), base).lastMessage, QStringLiteral("earlier"));
    // The state under the old profile is forgotten completely (offset -1, no timestamp), and a new
    // state under Other starts at the end of the file.
    QCOMPARE(stateOf(path("moved.adi"), base).offset, qint64(-1));
    QCOMPARE(stateOf(path("moved.adi"), base).lastRecoveryAt, QDateTime());
    QCOMPARE(stateOf(path("moved.adi"), other).offset, QFileInfo(path("moved.adi")).size());
    // A re-added file starts at its end, not at the old position 9.
    QCOMPARE(stateOf(path("again.adi"), base).offset, QFileInfo(path("again.adi")).size());
    // A file that is not there yet has no position; each Save tries again.
    AdifRecoveryState later = stateOf(path("later.adi"), base);
    QCOMPARE(later.offset, qint64(-1));
    QCOMPARE(later.lastMessage, QStringLiteral("Startup ADI initialized"));
    QVERIFY(later.lastRecoveryAt.isValid());
    QCOMPARE(later.path, path("later.adi"));

    // once later.adi exists, a Save with no edits gives it its end position and leaves the
    // positions already set untouched.
    QVERIFY(writeFile(path("later.adi"), adiHeader() + adiRecords(0, 4)));
    {
        AdiPage page;
        page.dialog.save();
    }
    QCOMPARE(stateOf(path("later.adi"), base).offset, QFileInfo(path("later.adi")).size());
    QCOMPARE(stateOf(path("kept.adi"), base).offset, qint64(7));
    QCOMPARE(stateOf(path("moved.adi"), other).offset, QFileInfo(path("moved.adi")).size());
}

void TestSettingsStartupAdi::customDefaults()
{
    const char *const combos[] = {"adifRecoveryQslSentStatusPaperCombo", "adifRecoveryQslSentStatusLotwCombo",
                                  "adifRecoveryQslSentStatusEqslCombo", "adifRecoveryQslSentStatusDclCombo"};
    {
        AdiPage page;
        for (const char *name : combos) {
            auto *combo = child<QComboBox>(page.dialog, name);
            QStringList items;
            QStringList codes;
            for (int i = 0; i < combo->count(); ++i) {
                items << combo->itemText(i);
                codes << combo->itemData(i).toString();
            }
            // Five entries per combo; "custom", which the table column offers, is not among them.
            QCOMPARE(items, (QStringList{"Queued", "Requested", "Ignored", "No", "Yes"}));
            QCOMPARE(codes, (QStringList{"Q", "R", "I", "N", "Y"}));
            // init deleted the stored defaults, so each combo starts on "Queued".
            QCOMPARE(combo->currentText(), QStringLiteral("Queued"));
        }
    }

    QVERIFY(LogParam::setAdifRecoveryQslSentStatusPaper(QStringLiteral("R")));
    QVERIFY(LogParam::setAdifRecoveryQslSentStatusLotw(QStringLiteral("I")));
    QVERIFY(LogParam::setAdifRecoveryQslSentStatusEqsl(QStringLiteral("y")));
    QVERIFY(LogParam::setAdifRecoveryQslSentStatusDcl(QStringLiteral("custom")));
    {
        AdiPage page;
        QCOMPARE(child<QComboBox>(page.dialog, combos[0])->currentText(), QStringLiteral("Requested"));
        QCOMPARE(child<QComboBox>(page.dialog, combos[1])->currentText(), QStringLiteral("Ignored"));
        // Codes are compared case-sensitively; an unknown code shows "Queued".
        QCOMPARE(child<QComboBox>(page.dialog, combos[2])->currentText(), QStringLiteral("Queued"));
        QCOMPARE(child<QComboBox>(page.dialog, combos[3])->currentText(), QStringLiteral("Queued"));
        // Index 4 is "Yes" (Y) and index 3 is "No" (N) in the lists checked above.
        child<QComboBox>(page.dialog, combos[0])->setCurrentIndex(4);
        child<QComboBox>(page.dialog, combos[3])->setCurrentIndex(3);
        page.dialog.save();
    }
    LogParam::clearCache();
    QCOMPARE(LogParam::getAdifRecoveryQslSentStatusPaper(), QStringLiteral("Y"));
    QCOMPARE(LogParam::getAdifRecoveryQslSentStatusLotw(), QStringLiteral("I"));
    QCOMPARE(LogParam::getAdifRecoveryQslSentStatusEqsl(), QStringLiteral("Q"));
    QCOMPARE(LogParam::getAdifRecoveryQslSentStatusDcl(), QStringLiteral("N"));

    // Cancel stores none of it.
    {
        AdiPage page;
        // Index 0 is "Queued"; the cancel must leave the stored "I".
        child<QComboBox>(page.dialog, combos[1])->setCurrentIndex(0);
        page.dialog.cancelled();
    }
    LogParam::clearCache();
    QCOMPARE(LogParam::getAdifRecoveryQslSentStatusLotw(), QStringLiteral("I"));
}

void TestSettingsStartupAdi::stationProfileChanges()
{
    QVERIFY(writeFile(path("a.adi"), adiHeader()));
    QVERIFY(LogParam::setAdifRecoveryConfigs({row(path("a.adi"), other)}));
    LogParam::clearCache();
    // The raw stored value is kept, so that after Cancel the table can be compared text for text,
    // not only through the parsed configs.
    QSqlQuery before(QStringLiteral("SELECT value FROM log_param WHERE name = 'adifrecovery/files'"));
    QVERIFY(before.next());
    const QString storedBefore = before.value(0).toString();

    AdiPage page;
    // Builds the column-2 editor the way the view would and loads the row's value into it. It
    // returns the combo's entries, or an empty list if the editor is not a combo; the unique_ptr
    // then deletes the editor.
    const auto offered = [&page]() {
        const QModelIndex index = page.model->index(0, 2);
        QAbstractItemDelegate *delegate = page.view->itemDelegateForColumn(2);
        QStyleOptionViewItem option;
        std::unique_ptr<QWidget> editor(delegate->createEditor(page.view->viewport(), option, index));
        delegate->setEditorData(editor.get(), index);
        auto *combo = qobject_cast<QComboBox *>(editor.get());
        QStringList items;
        for (int i = 0; combo && i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    };
    QCOMPARE(offered(), (QStringList{base, other}));
    QVERIFY(!page.red(0));
    QVERIFY(page.checked(0));

    // Deleting the row's profile shows nowhere yet.
    auto *list = child<QListView>(page.dialog, "stationProfilesListView");
    // Finds Other in the page's station list so that the delete button removes it.
    const QModelIndexList hit = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, other);
    QCOMPARE(hit.size(), 1);
    list->selectionModel()->select(hit.first(), QItemSelectionModel::ClearAndSelect);
    QTest::mouseClick(child<QPushButton>(page.dialog, "stationDelProfileButton"), Qt::LeftButton);
    // Deleting alone does not refresh the table: the row is not marked and the editor still offers
    // Other.
    QVERIFY(!page.red(0));
    QVERIFY(page.checked(0));
    QCOMPARE(offered(), (QStringList{base, other}));

    // Adding a profile renews the choices and checks the rows again.
    child<QLineEdit>(page.dialog, "stationProfileNameEdit")->setText(QStringLiteral("New"));
    child<QLineEdit>(page.dialog, "stationCallsignEdit")->setText(QStringLiteral("OK1NEW"));
    child<QLineEdit>(page.dialog, "stationLocatorEdit")->setText(QStringLiteral("JO70"));
    QTest::mouseClick(child<QPushButton>(page.dialog, "stationAddProfileButton"), Qt::LeftButton);
    QCOMPARE(StationProfilesManager::instance()->profileNameList(), (QStringList{base, QStringLiteral("New")}));
    QCOMPARE(offered(), (QStringList{base, QStringLiteral("New")}));
    // Adding the profile rebuilt the choices and checked the rows again, and only then was the
    // row's missing profile caught.
    QVERIFY(page.red(0));
    QVERIFY(!page.checked(0));

    // Choosing a profile that exists makes the row valid again (ticking it is the operator's part).
    page.model->setData(page.model->index(0, 2), QStringLiteral("New"), Qt::EditRole);
    QVERIFY(!page.red(0));
    QCOMPARE(page.model->item(0, 2)->toolTip(), QString());

    page.dialog.cancelled();
    QCOMPARE(page.dialog.result(), int(QDialog::Rejected));
    LogParam::clearCache();
    QCOMPARE(storedConfigs(), (QList<AdifRecoveryConfig>{row(path("a.adi"), other)}));
    QSqlQuery query(QStringLiteral("SELECT value FROM log_param WHERE name = 'adifrecovery/files'"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), storedBefore);
    // Cancel stored no read position for the row.
    QCOMPARE(stateOf(path("a.adi"), other).offset, qint64(-1));
    QCOMPARE(StationProfilesManager::instance()->profileNameList(), (QStringList{base, other}));
}

// End to end: a file set up and saved here, appended to by another program, then read by the
// start-up recovery from the position stored here.
void TestSettingsStartupAdi::recoveryReadsFromTheStoredPosition()
{
    const QString file = path("wsjtx_log.adi");
    // The two records written now precede the saved position and must not be recovered.
    QVERIFY(writeFile(file, adiHeader() + adiRecords(0, 2)));
    {
        AdiPage page;
        answerFiles({file});
        QTest::mouseClick(page.add, Qt::LeftButton);
        QCOMPARE(page.model->rowCount(), 1);
        page.dialog.save();
        QCOMPARE(page.dialog.result(), int(QDialog::Accepted));
    }
    // Adding and saving placed the read position at the end of the file.
    QCOMPARE(stateOf(file, base).offset, QFileInfo(file).size());

    // The third argument appends, so the three new records lie past the stored position.
    QVERIFY(writeFile(file, adiRecords(2, 3), true));
    // The manager reads the stored configs and read positions from the same log table.
    AdifRecoveryManager manager;
    QList<int> recovered;
    QStringList problems;
    connect(&manager, &AdifRecoveryManager::contactsRecovered, this, [&recovered](int n) { recovered << n; });
    connect(&manager, &AdifRecoveryManager::problem, this, [&problems](const QString &text) { problems << text; });
    // Recovery runs in the background. qWaitFor processes events while it polls, for at most ten
    // seconds.
    manager.startStartupRecovery();
    QVERIFY(QTest::qWaitFor([&manager]() { return !manager.isScanning(); }, 10000));
    QCOMPARE(problems, QStringList());
    // A single report covering all three appended records, and none of the two written before the
    // save.
    QCOMPARE(recovered, QList<int>{3});
    QCOMPARE(contactCount(), 3);
    QSqlQuery query(QStringLiteral("SELECT callsign FROM contacts ORDER BY start_time"));
    QStringList calls;
    while (query.next())
        calls << query.value(0).toString();
    // The expected callsigns are cut from records 2 to 4 as adiRecord builds them, in the same
    // order that start_time sorts them.
    QStringList appended;
    for (int i = 2; i < 5; ++i)
        appended << QString::fromLatin1(adiRecord(i).mid(8, 6));
    QCOMPARE(calls, appended);
}

// The page with two rows, one of them a missing file, kept in the screenshot folder.
void TestSettingsStartupAdi::startupAdiPicture()
{
    QVERIFY(writeFile(path("wsjtx_log.adi"), adiHeader()));
    QVERIFY(LogParam::setAdifRecoveryConfigs(
        {row(path("wsjtx_log.adi"), base), row(path("missing_log.adi"), QStringLiteral("Gone"), "custom")}));
    // A stored state gives row 0 a last-recovery time to show.
    storeOffset(path("wsjtx_log.adi"), base, 10);

    AdiPage page;
    page.dialog.resize(1000, 700);
    page.dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.dialog));
    auto *pageWidget = child<QWidget>(page.dialog, "adifFilesSyncQSLTab");
    // A tab page's parent is the tab widget's internal stack, whose parent is the tab widget
    // itself. Walking up from the page and making each such ancestor current brings the page into
    // view through nested tabs.
    for (QWidget *w = pageWidget; w; w = w->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            tabs->setCurrentWidget(w);
    }
    // Waits until the switched tabs have actually shown the table.
    QTRY_VERIFY(page.view->isVisible());
    QCoreApplication::processEvents();

    Screenshot shot(QStringLiteral("settings-startup-adi.png"), Screenshot::Keep::Always);
    const QImage image = page.dialog.grab().toImage();
    QVERIFY(shot.save(image));

    // Both rows are drawn: a green tick row and a red cross row, with the red profile name.
    const QRect table(page.view->viewport()->mapTo(&page.dialog, QPoint(0, 0)), page.view->viewport()->size());
    int red = 0;
    int green = 0;
    for (int y = table.top(); y < table.bottom(); ++y) {
        for (int x = table.left(); x < table.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 100 && c.blue() < 100)
                ++red;
            else if (c.green() > 60 && c.red() < 60 && c.blue() < 60)
                ++green;
        }
    }
    // Red must exceed 40 because it includes both the missing-path mark and the red profile text;
    // green comes from the existing file's mark.
    QVERIFY2(red > 40 && green > 20, qPrintable(QStringLiteral("red %1 green %2").arg(red).arg(green)));
    QCOMPARE(page.model->rowCount(), 2);
    QVERIFY(page.red(1));
    // Row 0 shows the time stored by storeOffset.
    QVERIFY(page.text(0, 4).size() > 0);
}

// Creates the QApplication and runs the slots; the moc include follows because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_MAIN(TestSettingsStartupAdi)
#include "tst_settingsstartupadi.moc"
