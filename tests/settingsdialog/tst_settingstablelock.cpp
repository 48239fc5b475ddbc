// The Bands and Modes tables and the bandmap guide of the settings dialog, stored the moment
// they are changed, while the log refuses writes: on a real log file, with the sqlite3 shell or a
// second connection holding the write lock, or the file read-only.

#include <QCheckBox>
#include <QComboBox>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QStyleOption>
#include <QTableView>
#include <QTest>

#include <memory>

#include "common/blockedlog.h"
#include "common/blockedlogfixture.h"
#include "common/dialoganswerer.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "data/bandmapguide.h"
#include "data/stationprofile.h"
#include "settingsdialog/settingsfixture.h"
#include "ui/settings/settingspage.h"
#include "ui/settingsdialog.h"

class TestSettingsTableLock : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void tableEditUnderLock_data();
    void tableEditUnderLock();
    void guideChoiceRefused_data();
    void guideChoiceRefused();

private:
    QList<DialogAnswerer::Answered> messageBoxes() const { return m_fixture.answerer().messageBoxes(); }
    void ensureStation();

    BlockedLogFixture m_fixture;
};

void TestSettingsTableLock::initTestCase()
{
    QVERIFY2(m_fixture.setUp(), qPrintable(m_fixture.errorString()));
}

void TestSettingsTableLock::cleanupTestCase()
{
    m_fixture.tearDown();
}

void TestSettingsTableLock::ensureStation()
{
    auto *manager = StationProfilesManager::instance();
    if (manager->profileNameList().isEmpty()) {
        manager->addProfile(QStringLiteral("Home"), stationProfile(QStringLiteral("Home"), QStringLiteral("OK1ABC")));
        QVERIFY(manager->save());
    }
}

void TestSettingsTableLock::tableEditUnderLock_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("row");       // its name
    QTest::addColumn<int>("stateColumn");
    QTest::addColumn<int>("cause");         // BlockedLog::Cause: the sqlite3 shell, a connection of this process, a read-only file
    QTest::addColumn<bool>("save");         // the dialog ends with Save, else with Cancel

    const int program = int(BlockedLog::Cause::OtherProgram);
    const int connection = int(BlockedLog::Cause::OtherConnection);
    const int readOnly = int(BlockedLog::Cause::ReadOnly);
    QTest::newRow("band, other program, Save") << "bandTableView" << "bands" << "8m" << 4 << program << true;
    QTest::newRow("band, other connection, Cancel") << "bandTableView" << "bands" << "8m" << 4 << connection << false;
    QTest::newRow("band, read-only log, Cancel") << "bandTableView" << "bands" << "8m" << 4 << readOnly << false;
    QTest::newRow("mode, other program, Cancel") << "modeTableView" << "modes" << "CW" << 5 << program << false;
    QTest::newRow("mode, other connection, Save") << "modeTableView" << "modes" << "CW" << 5 << connection << true;
    QTest::newRow("mode, read-only log, Cancel") << "modeTableView" << "modes" << "CW" << 5 << readOnly << false;
}

// The State of a band or mode ticked while another writer holds the log or the file is read-only:
// the cell goes back to what is stored and a box says why, at once and not after the lock is
// gone. Once the cause is gone the same tick is stored. Whichever way the dialog ends, a new one
// shows what is stored.
void TestSettingsTableLock::tableEditUnderLock()
{
    QFETCH(QString, view);
    QFETCH(QString, table);
    QFETCH(QString, row);
    QFETCH(int, stateColumn);
    QFETCH(int, cause);
    QFETCH(bool, save);

    const auto blockCause = BlockedLog::Cause(cause);
    // A read-only log is opened anew, under the dialog's tables: it is made so before they exist.
    const bool readOnly = blockCause == BlockedLog::Cause::ReadOnly;
    ensureStation();
    const auto stored = [&table, &row] {
        QSqlQuery query;
        query.prepare(QStringLiteral("SELECT enabled FROM %1 WHERE name = :name").arg(table));
        query.bindValue(QStringLiteral(":name"), row);
        return query.exec() && query.next() ? query.value(0).toInt() : -1;
    };
    const int before = stored();
    QVERIFY(before == 0 || before == 1);
    const auto restore = qScopeGuard([&] {
        QSqlQuery query;
        query.prepare(QStringLiteral("UPDATE %1 SET enabled = :enabled WHERE name = :name").arg(table));
        query.bindValue(QStringLiteral(":enabled"), before);
        query.bindValue(QStringLiteral(":name"), row);
        query.exec();
    });
    // The state the view shows for the row: what its check box delegate paints from.
    const auto shown = [&](SettingsDialog &dialog) {
        auto *tableView = dialog.findChild<QTableView *>(view);
        QAbstractItemModel *model = tableView->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, 1).data().toString() == row)
                return model->index(r, stateColumn).data(Qt::EditRole).toInt();
        }
        return -1;
    };
    // A click on the cell's check box, as the operator ticks it.
    const auto tick = [&](SettingsDialog &dialog) {
        auto *tableView = dialog.findChild<QTableView *>(view);
        QAbstractItemModel *model = tableView->model();
        QModelIndex cell;
        for (int r = 0; r < model->rowCount() && !cell.isValid(); ++r) {
            if (model->index(r, 1).data().toString() == row)
                cell = model->index(r, stateColumn);
        }
        tableView->scrollTo(cell);
        tableView->edit(cell);
        QCheckBox *box = nullptr;
        for (QCheckBox *editor : tableView->viewport()->findChildren<QCheckBox *>()) {
            if (editor->isVisible())
                box = editor;
        }
        if (!box)
            return false;
        // On its box: the check box takes clicks on its indicator and label only.
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator.center());
        return true;
    };

    BlockedLog blocked(m_fixture.db());
    if (readOnly)
        QVERIFY2(blocked.block(blockCause), qPrintable(blocked.errorString()));

    auto dialog = std::make_unique<SettingsDialog>();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    SettingsPage::showTab(dialog->findChild<QTableView *>(view)->parentWidget());
    QCOMPARE(shown(*dialog), before);

    // The other writer takes the log.
    if (!readOnly)
        QVERIFY2(blocked.block(blockCause), qPrintable(blocked.errorString()));

    m_fixture.answerer().clear();
    QVERIFY(tick(*dialog));
    // Said while the other writer still holds the log.
    QTRY_COMPARE_WITH_TIMEOUT(messageBoxes().size(), 1, 10000);
    QVERIFY(blocked.isBlocked());
    QCOMPARE(messageBoxes().first().title, QStringLiteral("Tuvo Warning"));
    QVERIFY2(messageBoxes().first().text.contains(row)
                 && messageBoxes().first().text.contains(BlockedLog::reason(blockCause)),
             qPrintable(messageBoxes().first().text));
    QCOMPARE(shown(*dialog), before);
    QCOMPARE(stored(), before);

    if (readOnly) {
        // The read-only log is opened writable again under a new dialog.
        dialog->cancelled();
        QTRY_VERIFY(!dialog->isVisible());
        dialog.reset();
        QVERIFY(blocked.release());
        QCOMPARE(stored(), before);
        dialog = std::make_unique<SettingsDialog>();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        SettingsPage::showTab(dialog->findChild<QTableView *>(view)->parentWidget());
        QCOMPARE(shown(*dialog), before);
    } else {
        // The other writer lets go: the same tick is stored, without a word.
        QVERIFY(blocked.release());
    }
    QVERIFY(tick(*dialog));
    QCOMPARE(stored(), 1 - before);
    QCOMPARE(shown(*dialog), 1 - before);

    if (save)
        dialog->save();
    else
        dialog->cancelled();
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), save ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(messageBoxes().size(), 1);
    dialog.reset();
    QCOMPARE(stored(), 1 - before);

    SettingsDialog again;
    QCOMPARE(shown(again), 1 - before);
}

void TestSettingsTableLock::guideChoiceRefused_data()
{
    QTest::addColumn<int>("cause");
    QTest::addColumn<bool>("fromOff");  // the stored choice is Off and a guide is chosen, else the reverse

    const int program = int(BlockedLog::Cause::OtherProgram);
    const int connection = int(BlockedLog::Cause::OtherConnection);
    const int readOnly = int(BlockedLog::Cause::ReadOnly);
    QTest::newRow("guide chosen, other program") << program << true;
    QTest::newRow("guide chosen, other connection") << connection << true;
    QTest::newRow("guide chosen, read-only log") << readOnly << true;
    QTest::newRow("Off chosen, other program") << program << false;
    QTest::newRow("Off chosen, read-only log") << readOnly << false;
}

// The bandmap guide chosen on the Bands page while the log refuses writes: the combo goes back to
// the stored choice, no guide row changes, no band map hears of a change and a box says why,
// while the cause still holds. Once it is gone the same choice is stored.
void TestSettingsTableLock::guideChoiceRefused()
{
    QFETCH(int, cause);
    QFETCH(bool, fromOff);

    const auto blockCause = BlockedLog::Cause(cause);
    const bool readOnly = blockCause == BlockedLog::Cause::ReadOnly;
    ensureStation();

    // The stored choice: nothing at all (Off, the example guide offered), or the example on.
    QSqlQuery clear;
    QVERIFY(clear.exec(QStringLiteral("DELETE FROM log_param WHERE name LIKE 'bandmap/guide/%'")));
    LogParam::clearCache();
    if (!fromOff)
        QVERIFY(BandmapGuide::setGuide(true, BandmapGuide::exampleProfile().id));
    const auto rows = [] {
        QSqlQuery query;
        QStringList found;
        if (query.exec(QStringLiteral("SELECT name, value FROM log_param WHERE name LIKE 'bandmap/guide/%' "
                                      "AND name != 'bandmap/guide/profiles' ORDER BY name"))) {
            while (query.next())
                found << query.value(0).toString() + QLatin1Char('=') + query.value(1).toString();
        }
        return found;
    };
    const QStringList before = rows();
    QCOMPARE(before.isEmpty(), fromOff);
    const QString storedText = fromOff ? QStringLiteral("Off") : BandmapGuide::exampleProfile().title;
    const QString chosenText = fromOff ? BandmapGuide::exampleProfile().title : QStringLiteral("Off");

    BlockedLog blocked(m_fixture.db());
    if (readOnly)
        QVERIFY2(blocked.block(blockCause), qPrintable(blocked.errorString()));

    auto dialog = std::make_unique<SettingsDialog>();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("bandmapGuideComboBox"));
    QVERIFY(combo);
    SettingsPage::showTab(combo->parentWidget());
    QCOMPARE(combo->currentText(), storedText);
    const int chosen = combo->findText(chosenText);
    QVERIFY(chosen >= 0);

    if (!readOnly)
        QVERIFY2(blocked.block(blockCause), qPrintable(blocked.errorString()));

    QSignalSpy changes(BandmapGuide::instance(), &BandmapGuide::changed);
    m_fixture.answerer().clear();
    combo->setCurrentIndex(chosen);
    // Back at once, and said while the cause still holds.
    QCOMPARE(combo->currentText(), storedText);
    QTRY_COMPARE_WITH_TIMEOUT(messageBoxes().size(), 1, 10000);
    QVERIFY(blocked.isBlocked());
    QCOMPARE(messageBoxes().first().title, QStringLiteral("Tuvo Warning"));
    QVERIFY2(messageBoxes().first().text.contains(QStringLiteral("bandmap guide"))
                 && messageBoxes().first().text.contains(BlockedLog::reason(blockCause)),
             qPrintable(messageBoxes().first().text));
    QCOMPARE(combo->currentText(), storedText);
    QCOMPARE(changes.count(), 0);
    LogParam::clearCache();
    QCOMPARE(rows(), before);
    QCOMPARE(BandmapGuide::isEnabled(), !fromOff);

    if (readOnly) {
        dialog->cancelled();
        QTRY_VERIFY(!dialog->isVisible());
        dialog.reset();
        QVERIFY(blocked.release());
        dialog = std::make_unique<SettingsDialog>();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        combo = dialog->findChild<QComboBox *>(QStringLiteral("bandmapGuideComboBox"));
        QCOMPARE(combo->currentText(), storedText);
    } else {
        QVERIFY(blocked.release());
    }

    // The cause is gone: the same choice is stored, without a word, and the band maps hear of it.
    combo->setCurrentIndex(combo->findText(chosenText));
    QCOMPARE(combo->currentText(), chosenText);
    QCOMPARE(BandmapGuide::isEnabled(), fromOff);
    QVERIFY(rows() != before);
    QVERIFY(rows().contains(QStringLiteral("bandmap/guide/currentprofile=") + BandmapGuide::exampleProfile().id));
    QCOMPARE(changes.count(), 1);
    dialog->cancelled();
    QTRY_VERIFY(!dialog->isVisible());
    dialog.reset();
    QCOMPARE(messageBoxes().size(), 1);

    SettingsDialog again;
    QCOMPARE(again.findChild<QComboBox *>(QStringLiteral("bandmapGuideComboBox"))->currentText(), chosenText);
}

QTEST_MAIN(TestSettingsTableLock)
#include "tst_settingstablelock.moc"
