// The Bands and Modes tables of the settings dialog, whose cells are stored the moment they are
// edited, while another writer holds the log: on a real log file, with the sqlite3 shell or a
// second connection holding the write lock.

#include <QCheckBox>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QStyleOption>
#include <QTableView>
#include <QTest>

#include <memory>

#include "common/dialoganswerer.h"
#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "core/scopeddbconnection.h"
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

private:
    QList<DialogAnswerer::Answered> messageBoxes() const;

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DialogAnswerer> m_answerer;
};

void TestSettingsTableLock::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    m_answerer = std::make_unique<DialogAnswerer>();
    // The dialog under test is left to the test.
    m_answerer->setDialogHandler([](QDialog *) {});
}

void TestSettingsTableLock::cleanupTestCase()
{
    m_answerer.reset();
    m_db.reset();
}

QList<DialogAnswerer::Answered> TestSettingsTableLock::messageBoxes() const
{
    return messageBoxesAnswered(*m_answerer);
}

void TestSettingsTableLock::tableEditUnderLock_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("row");       // its name
    QTest::addColumn<int>("stateColumn");
    QTest::addColumn<bool>("otherProgram"); // the lock holder: the sqlite3 shell, else a connection of this process
    QTest::addColumn<bool>("save");         // the dialog ends with Save, else with Cancel

    QTest::newRow("band, other program, Save") << "bandTableView" << "bands" << "8m" << 4 << true << true;
    QTest::newRow("band, other connection, Cancel") << "bandTableView" << "bands" << "8m" << 4 << false << false;
    QTest::newRow("mode, other program, Cancel") << "modeTableView" << "modes" << "CW" << 5 << true << false;
    QTest::newRow("mode, other connection, Save") << "modeTableView" << "modes" << "CW" << 5 << false << true;
}

// The State of a band or mode ticked while another writer holds the log: the cell goes back to
// what is stored and a box says why, at once and not after the lock is gone. Once the lock is
// gone the same tick is stored. Whichever way the dialog ends, a new one shows what is stored.
void TestSettingsTableLock::tableEditUnderLock()
{
    QFETCH(QString, view);
    QFETCH(QString, table);
    QFETCH(QString, row);
    QFETCH(int, stateColumn);
    QFETCH(bool, otherProgram);
    QFETCH(bool, save);

    auto *manager = StationProfilesManager::instance();
    if (manager->profileNameList().isEmpty()) {
        manager->addProfile(QStringLiteral("Home"), stationProfile(QStringLiteral("Home"), QStringLiteral("OK1ABC")));
        QVERIFY(manager->save());
    }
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

    auto dialog = std::make_unique<SettingsDialog>();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    SettingsPage::showTab(dialog->findChild<QTableView *>(view)->parentWidget());
    QCOMPARE(shown(*dialog), before);

    // The other writer takes the log.
    PeerProcess shell;
    std::unique_ptr<ScopedDbConnection> holder;
    std::unique_ptr<QSqlQuery> holding;
    if (otherProgram) {
        QVERIFY2(shell.start(QStringLiteral("sqlite3"), {m_db->dbPath()}, 0, PeerProcess::Readiness::Started),
                 qPrintable(shell.errorString()));
        shell.process().write("BEGIN EXCLUSIVE;\nSELECT 'lock held';\n");
        QTRY_VERIFY_WITH_TIMEOUT(shell.output().contains("lock held"), 20000);
    } else {
        holder = std::make_unique<ScopedDbConnection>(QStringLiteral("lock holder"), m_db->dbPath());
        QVERIFY2(holder->open(), qPrintable(holder->errorText()));
        holding = std::make_unique<QSqlQuery>(holder->database());
        QVERIFY2(holding->exec(QStringLiteral("BEGIN EXCLUSIVE")), qPrintable(holding->lastError().text()));
    }

    m_answerer->clear();
    QVERIFY(tick(*dialog));
    // Said while the other writer still holds the log.
    QTRY_COMPARE_WITH_TIMEOUT(messageBoxes().size(), 1, 10000);
    QCOMPARE(messageBoxes().first().title, QStringLiteral("Tuvo Warning"));
    QVERIFY2(messageBoxes().first().text.contains(row)
                 && messageBoxes().first().text.contains(QStringLiteral("another program holds the log for writing")),
             qPrintable(messageBoxes().first().text));
    QCOMPARE(shown(*dialog), before);
    QCOMPARE(stored(), before);

    // The other writer lets go: the same tick is stored, without a word.
    if (otherProgram) {
        shell.process().write("ROLLBACK;\n.quit\n");
        shell.process().closeWriteChannel();
        QVERIFY(shell.process().waitForFinished(10000));
    } else {
        QVERIFY(holding->exec(QStringLiteral("ROLLBACK")));
        holding.reset();
        holder.reset();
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

QTEST_MAIN(TestSettingsTableLock)
#include "tst_settingstablelock.moc"
