// The Cabrillo template manager on a real log file: what OK and Cancel write, New, Copy and
// Delete, positions renumbered, template files in and out (damaged ones refused), the proposed
// file names, every failing OK shown with nothing stored, and the wheel over the table.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <memory>

#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "importexport/modalscript.h"
#include "ui/cabrillotemplatedialog.h"

namespace {

// Both tables as text, for "nothing changed".
QStringList storedTemplates()
{
    // The LEFT JOIN keeps a template that has no columns as one row with empty column fields. Each
    // row is its nine values joined with '|', ordered by template id and then position.
    QStringList rows;
    QSqlQuery query(QStringLiteral("SELECT t.id, t.name, t.contest_name_for_header, t.default_category_mode, "
                                   "c.position, c.db_field, c.width, c.formatter, c.label FROM cabrillo_templates t "
                                   "LEFT JOIN cabrillo_template_columns c ON c.template_id = t.id "
                                   "ORDER BY t.id, c.position"));
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < 9; ++i)
            values << query.value(i).toString();
        rows << values.join(QLatin1Char('|'));
    }
    QSqlQuery orphans(QStringLiteral("SELECT COUNT(*) FROM cabrillo_template_columns WHERE template_id NOT IN "
                                     "(SELECT id FROM cabrillo_templates)"));
    // A final line counts columns whose template no longer exists. It reads -1 when the count
    // query gives no row.
    rows << QStringLiteral("orphans %1").arg(orphans.next() ? orphans.value(0).toInt() : -1);
    return rows;
}

// SQLite's total_changes() counts the rows inserted, updated or deleted on this connection. The
// difference before and after an action is the number of rows that action wrote. It returns -1
// when the query fails.
int totalChanges()
{
    QSqlQuery query(QStringLiteral("SELECT total_changes()"));
    return query.next() ? query.value(0).toInt() : -1;
}

// Returns -1 when no template has this exact name or the query fails.
int templateId(const QString &name)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT id FROM cabrillo_templates WHERE name = :name"));
    query.bindValue(QStringLiteral(":name"), name);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

// "position field width formatter label" of each stored column.
QStringList storedColumns(int id)
{
    QStringList rows;
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT position, db_field, width, formatter, label FROM cabrillo_template_columns "
                                 "WHERE template_id = :id ORDER BY position"));
    query.bindValue(QStringLiteral(":id"), id);
    query.exec();
    while (query.next())
        rows << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                         query.value(3).toString(), query.value(4).toString());
    return rows;
}

QString storedMode(int id)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT default_category_mode FROM cabrillo_templates WHERE id = :id"));
    query.bindValue(QStringLiteral(":id"), id);
    return query.exec() && query.next() ? query.value(0).toString() : QStringLiteral("<none>");
}

// Uses only an exact, case-sensitive match. When no item matches, the current row stays as it was.
void selectByName(CabrilloTemplateDialog &dialog, const QString &name)
{
    const QList<QListWidgetItem *> items = dialog.form().templateList->findItems(name, Qt::MatchExactly);
    if (!items.isEmpty())
        dialog.form().templateList->setCurrentItem(items.first());
}

QStringList listed(const CabrilloTemplateDialog &dialog)
{
    QStringList names;
    for (int i = 0; i < dialog.form().templateList->count(); ++i)
        names << dialog.form().templateList->item(i)->text();
    return names;
}

// Clicks the real OK button, so the dialog's own accept path runs, including its database writes
// and error messages.
void pressOk(CabrilloTemplateDialog &dialog)
{
    dialog.form().buttonBox->button(QDialogButtonBox::Ok)->click();
}

} // namespace

class TestCabrilloTemplateDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cancelWritesNothing();
    void okRewritesShownTemplatesOnly();
    void newCopyDelete();
    void newTemplateDeletedBeforeOkCausesNoStatement();
    void gapsInPositionsAreClosed();
    void exportThenImportGivesCopy();
    void importNameIgnoresDeletedTemplates();
    void templateFiles_data();
    void templateFiles();
    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();
    void exportOverOlderFileLeavesSurplusUnread();
    void proposedFileName_data();
    void proposedFileName();
    void failingOkShowsAndStoresNothing_data();
    void failingOkShowsAndStoresNothing();
    void wheelScrollsTableOverUnfocusedEditor();
    void screenshot();

private:
    // Every file the tests write goes inside the temporary directory, which is removed with the
    // test object.
    QString path(const QString &name) const { return m_tmp.filePath(name); }

    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_tmp;
    // Snapshot of the seeded tables, taken with storedTemplates. Tests compare against it, and
    // cleanup uses it to see whether the database has to be rebuilt.
    QStringList m_seeded;
};

// The seed must hold more than 50 joined rows, one for each template column plus one line per
// template without columns.
void TestCabrilloTemplateDialog::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(m_tmp.isValid());
    m_seeded = storedTemplates();
    QVERIFY(m_seeded.size() > 50);
}

void TestCabrilloTemplateDialog::init()
{
    forgetFileDialogHistory();
}

// Every test starts from the seeded templates.
void TestCabrilloTemplateDialog::cleanup()
{
    // The database is rebuilt only when the tables differ from the snapshot. A test that wrote
    // nothing therefore keeps the same database.
    if (storedTemplates() == m_seeded)
        return;
    m_db.reset();
    m_db = std::make_unique<TestDatabase>();
    m_seeded = storedTemplates();
}

// New, rename and add-column change only the dialog's working copy. Cancel must leave
// total_changes() unmoved and both tables exactly as seeded.
void TestCabrilloTemplateDialog::cancelWritesNothing()
{
    const int before = totalChanges();
    CabrilloTemplateDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Cabrillo Template Manager"));
    QCOMPARE(listed(dialog).first(), QStringLiteral("ARRL DX CW"));
    QCOMPARE(dialog.form().nameEdit->text(), QStringLiteral("ARRL DX CW"));
    dialog.form().newButton->click();
    dialog.form().nameEdit->setText(QStringLiteral("Mine"));
    // The list item follows the name edit at once, before anything is stored.
    QCOMPARE(dialog.form().templateList->currentItem()->text(), QStringLiteral("Mine"));
    selectByName(dialog, QStringLiteral("CQ WW CW"));
    dialog.form().addColumnButton->click();
    dialog.form().buttonBox->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(totalChanges(), before);
    QCOMPARE(storedTemplates(), m_seeded);
}

void TestCabrilloTemplateDialog::okRewritesShownTemplatesOnly()
{
    CabrilloTemplateDialog dialog;
    selectByName(dialog, QStringLiteral("CQ WW CW"));
    // Only the contest name changes, but OK still rewrites every template that was shown.
    dialog.form().contestCombo->setEditText(QStringLiteral("MY-OWN"));
    const int before = totalChanges();
    pressOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Two templates were shown (the first at opening, then CQ WW CW): each gets one UPDATE, its
    // columns deleted and inserted again; nothing else is written.
    const int arrlColumns = int(storedColumns(templateId(QStringLiteral("ARRL DX CW"))).size());
    const int cqColumns = int(storedColumns(templateId(QStringLiteral("CQ WW CW"))).size());
    // For example, 10 ARRL DX CW columns and 11 CQ WW CW columns give 2 + 2 × 21 = 44 changed
    // rows.
    QCOMPARE(totalChanges() - before, 2 + 2 * (arrlColumns + cqColumns));
    QSqlQuery query(QStringLiteral("SELECT contest_name_for_header FROM cabrillo_templates WHERE name = 'CQ WW CW'"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("MY-OWN"));
}

// ModalScript answers "&Yes" to the delete confirmation. The only message box expected is that one
// question.
void TestCabrilloTemplateDialog::newCopyDelete()
{
    const QStringList cqColumns = storedColumns(templateId(QStringLiteral("CQ WW CW")));
    const int deletedId = templateId(QStringLiteral("IARU HF"));
    ModalScript script;
    script.buttonText = QStringLiteral("&Yes");
    CabrilloTemplateDialog dialog;
    dialog.form().newButton->click();
    // A new template is marked new and modified, is not marked deleted, and has id -1 until OK
    // stores it.
    const CabrilloTemplateDialog::TemplateData &made = dialog.workingCopy().last();
    QVERIFY(made.isNew && made.modified && !made.deleted && made.id == -1);
    QCOMPARE(dialog.form().nameEdit->text(), QStringLiteral("New Template"));
    // A new template starts with the four columns checked after OK below: Freq, Mode, Date and
    // Time.
    QCOMPARE(dialog.form().columnsTable->rowCount(), 4);
    dialog.form().nameEdit->setText(QStringLiteral("Fresh"));

    selectByName(dialog, QStringLiteral("CQ WW CW"));
    dialog.form().copyButton->click();
    QCOMPARE(dialog.form().nameEdit->text(), QStringLiteral("Copy - CQ WW CW"));
    QVERIFY(dialog.workingCopy().last().isNew);

    selectByName(dialog, QStringLiteral("IARU HF"));
    dialog.form().deleteButton->click();
    QCOMPARE(script.seen.size(), 1);
    QCOMPARE(script.seen.first().title, QStringLiteral("Delete Template"));
    QCOMPARE(script.seen.first().text, QStringLiteral("Delete template 'IARU HF'?"));
    QVERIFY(!listed(dialog).contains(QStringLiteral("IARU HF")));
    // After the delete, the selection moves to the first row of the list.
    QCOMPARE(dialog.form().templateList->currentRow(), 0);

    pressOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(templateId(QStringLiteral("IARU HF")), -1);
    // The deleted template's columns go with it, so nothing is left under the old id.
    QCOMPARE(storedColumns(deletedId), QStringList());
    // The copy is stored with exactly the columns of the template it was copied from.
    QCOMPARE(storedColumns(templateId(QStringLiteral("Copy - CQ WW CW"))), cqColumns);
    QCOMPARE(storedColumns(templateId(QStringLiteral("Fresh"))),
             (QStringList{QStringLiteral("1 freq 5 freq_khz Freq"), QStringLiteral("2 mode 2 mode_cabrillo Mode"),
                          QStringLiteral("3 start_time 10 date_yyyy_mm_dd Date"),
                          QStringLiteral("4 start_time 4 time_hhmm Time")}));
    QCOMPARE(storedMode(templateId(QStringLiteral("Fresh"))), QStringLiteral("CW"));
}

void TestCabrilloTemplateDialog::newTemplateDeletedBeforeOkCausesNoStatement()
{
    // Without stored templates no template is shown, so OK has nothing to rewrite.
    QSqlQuery query;
    // Only the templates are deleted, so their columns remain under ids that no longer exist. The
    // orphan count then differs from the seed, and cleanup rebuilds the database.
    QVERIFY(query.exec(QStringLiteral("DELETE FROM cabrillo_templates")));
    ModalScript script;
    script.buttonText = QStringLiteral("&Yes");
    CabrilloTemplateDialog dialog;
    QCOMPARE(dialog.form().templateList->count(), 0);
    dialog.form().newButton->click();
    // The template was never stored, so deleting it drops it from the working copy and leaves
    // nothing to write.
    dialog.form().deleteButton->click();
    QCOMPARE(dialog.form().templateList->count(), 0);
    const int before = totalChanges();
    pressOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(totalChanges(), before);
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM cabrillo_templates")) && query.next());
    QCOMPARE(query.value(0).toInt(), 0);
}

// Columns are inserted with positions 5, 1 and 2, out of order and with gaps. The dialog shows
// them sorted as 1, 2, 5, and OK stores them as 1, 2, 3 in that order. The column labelled c5
// therefore ends up at position 3.
void TestCabrilloTemplateDialog::gapsInPositionsAreClosed()
{
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("INSERT INTO cabrillo_templates (name, contest_name_for_header, "
                                      "default_category_mode) VALUES ('Gaps', 'GAPS', 'SSB')")));
    // The id SQLite assigned to the inserted template. Every column insert below refers to it.
    const int id = query.lastInsertId().toInt();
    for (int position : {5, 1, 2}) {
        query.prepare(QStringLiteral("INSERT INTO cabrillo_template_columns (template_id, position, db_field, width, "
                                     "formatter, label) VALUES (:id, :pos, 'callsign', 7, 'upper', :label)"));
        query.bindValue(QStringLiteral(":id"), id);
        query.bindValue(QStringLiteral(":pos"), position);
        query.bindValue(QStringLiteral(":label"), QStringLiteral("c%1").arg(position));
        QVERIFY(query.exec());
    }
    CabrilloTemplateDialog dialog;
    dialog.selectTemplate(id);
    QCOMPARE(dialog.form().nameEdit->text(), QStringLiteral("Gaps"));
    QCOMPARE(dialog.form().defaultModeCombo->currentData().toString(), QStringLiteral("SSB"));
    QStringList seq;
    for (int row = 0; row < dialog.form().columnsTable->rowCount(); ++row)
        seq << dialog.form().columnsTable->item(row, 0)->text();
    QCOMPARE(seq, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("5")}));
    // An unknown id leaves the current row.
    dialog.selectTemplate(999999);
    QCOMPARE(dialog.form().nameEdit->text(), QStringLiteral("Gaps"));
    pressOk(dialog);
    // Every column of a shown template is stored again on OK, so the gap after position 2 is
    // closed.
    QCOMPARE(storedColumns(id), (QStringList{QStringLiteral("1 callsign 7 upper c1"),
                                             QStringLiteral("2 callsign 7 upper c2"),
                                             QStringLiteral("3 callsign 7 upper c5")}));
}

void TestCabrilloTemplateDialog::exportThenImportGivesCopy()
{
    const QString file = path(QStringLiteral("roundtrip.tct"));
    QFile::remove(file);
    ModalScript script;
    // ModalScript gives this path to the save and open file dialogs that the export and import
    // buttons show.
    script.filePath = file;
    CabrilloTemplateDialog dialog;
    selectByName(dialog, QStringLiteral("CQ WW CW"));
    // Moving a column and back, through the arrows, changes nothing.
    dialog.form().columnsTable->setCurrentCell(0, 0);
    dialog.form().moveUpButton->click();
    dialog.form().moveDownButton->click();
    QCOMPARE(dialog.form().columnsTable->currentRow(), 1);
    dialog.form().moveUpButton->click();
    QCOMPARE(dialog.form().columnsTable->currentRow(), 0);
    dialog.form().exportTemplateButton->click();
    QVERIFY(QFile::exists(file));
    QSettings written(file, QSettings::IniFormat);
    // The exported file records version 1 under the Template group.
    QCOMPARE(written.value(QStringLiteral("Template/version")).toInt(), 1);

    dialog.form().loadTemplateButton->click();
    // The imported name already exists, so the import adds " (1)".
    QCOMPARE(dialog.form().nameEdit->text(), QStringLiteral("CQ WW CW (1)"));
    pressOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const int original = templateId(QStringLiteral("CQ WW CW"));
    const int copy = templateId(QStringLiteral("CQ WW CW (1)"));
    QVERIFY(copy > 0);
    // The import keeps the columns, the default mode and the contest name of the exported
    // template. The distinct count of 1 below checks the contest name.
    QCOMPARE(storedColumns(copy), storedColumns(original));
    QCOMPARE(storedMode(copy), storedMode(original));
    QSqlQuery query(QStringLiteral("SELECT COUNT(DISTINCT contest_name_for_header) FROM cabrillo_templates "
                                   "WHERE name IN ('CQ WW CW', 'CQ WW CW (1)')"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 1);
}

void TestCabrilloTemplateDialog::importNameIgnoresDeletedTemplates()
{
    const QString file = path(QStringLiteral("clash.tct"));
    // A template with a name, contest and mode but no columns is written straight to file, without
    // the dialog.
    CabrilloTemplateDialog::TemplateData data;
    data.name = QStringLiteral("CQ WW SSB");
    data.contest = QStringLiteral("IMPORTED");
    data.mode = QStringLiteral("SSB");
    QVERIFY(CabrilloTemplateDialog::writeTemplateToFile(data, file));
    const int oldId = templateId(QStringLiteral("CQ WW SSB"));

    ModalScript script;
    script.filePath = file;
    script.buttonText = QStringLiteral("&Yes");
    CabrilloTemplateDialog dialog;
    // Two imports while the stored one lives: (1), (2).
    dialog.form().loadTemplateButton->click();
    dialog.form().loadTemplateButton->click();
    QCOMPARE(dialog.form().nameEdit->text(), QStringLiteral("CQ WW SSB (2)"));
    selectByName(dialog, QStringLiteral("CQ WW SSB"));
    dialog.form().deleteButton->click();
    dialog.form().loadTemplateButton->click();
    // Once the stored CQ WW SSB is marked deleted, its name counts as free, so the third import
    // gets the bare name.
    QCOMPARE(dialog.form().nameEdit->text(), QStringLiteral("CQ WW SSB"));
    pressOk(dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const int newId = templateId(QStringLiteral("CQ WW SSB"));
    // OK deletes the old row and inserts the import as a new row with a new id. The old id's
    // columns are gone.
    QVERIFY(newId > 0 && newId != oldId);
    QCOMPARE(storedColumns(oldId), QStringList());
    QSqlQuery query(QStringLiteral("SELECT contest_name_for_header FROM cabrillo_templates WHERE name = 'CQ WW SSB'"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("IMPORTED"));
}

// Each row gives a file in the test data directory, the template name and default mode expected
// after OK, and the stored columns in storedColumns form.
void TestCabrilloTemplateDialog::templateFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("columns");

    QTest::newRow("count 0") << "count0.tct" << "Zero Columns" << "SSB" << QStringList();
    QTest::newRow("count 3, only col1 keys")
        << "count3-col1only.tct" << "Three Columns" << "CW"
        << QStringList{QStringLiteral("1 callsign 13 upper Call"), QStringLiteral("2  5  "), QStringLiteral("3  5  ")};
    QTest::newRow("widths held in range, unknown field and formatter")
        << "widths.tct" << "Widths" << "RTTY"
        << QStringList{QStringLiteral("1 rst_sent 1  Narrow"), QStringLiteral("2  30  Wide")};
    QTest::newRow("transmitter id column")
        << "transmitter.tct" << "Transmitter" << "CW"
        << QStringList{QStringLiteral("1  1 transmitter_id t"), QStringLiteral("2 freq 5 freq_khz Freq")};
    // The combo keeps what it showed before: the SSB of CQ WW SSB.
    QTest::newRow("unknown mode") << "unknownmode.tct" << "Phone Test" << "SSB"
                                  << QStringList{QStringLiteral("1 callsign 10  Call")};
}

void TestCabrilloTemplateDialog::templateFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(QString, mode);
    QFETCH(QStringList, columns);

    ModalScript script;
    script.filePath = QStringLiteral(TUVO_TEST_DATA_DIR "/cabrillo/") + file;
    QVERIFY(!script.filePath.isEmpty());
    CabrilloTemplateDialog dialog;
    // Selecting CQ WW SSB first puts SSB in the mode combo. The "unknown mode" row depends on
    // this, because its expected mode is whatever the combo showed before.
    selectByName(dialog, QStringLiteral("CQ WW SSB"));
    dialog.form().loadTemplateButton->click();
    QCOMPARE(dialog.form().nameEdit->text(), name);
    QCOMPARE(dialog.form().columnsTable->rowCount(), int(columns.size()));
    pressOk(dialog);
    // The file dialog is the only modal shown, so the import raised no message box.
    QCOMPARE(script.titles(), QStringList{QStringLiteral("Import Template")});
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const int id = templateId(name);
    QVERIFY(id > 0);
    QCOMPARE(storedColumns(id), columns);
    QCOMPARE(storedMode(id), mode);
}

// An empty file name stands for a path in the temporary directory that does not exist. Its %1 is
// filled in with that path.
void TestCabrilloTemplateDialog::damagedFilesAreRefused_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");

    QTest::newRow("count of 101") << "count101.tct" << "Invalid template file: 101 columns (at most 100)";
    QTest::newRow("blank name") << "noname.tct" << "Invalid template file: missing name";
    QTest::newRow("missing file") << "" << "File not found: %1";
}

void TestCabrilloTemplateDialog::damagedFilesAreRefused()
{
    QFETCH(QString, file);
    QFETCH(QString, text);

    const QString filePath = file.isEmpty() ? path(QStringLiteral("gone.tct"))
                                            : QStringLiteral(TUVO_TEST_DATA_DIR "/cabrillo/") + file;
    QString error;
    // A refused file gives empty data, with no name and no columns, and the reason in error.
    const CabrilloTemplateDialog::TemplateData data = CabrilloTemplateDialog::readTemplateFromFile(filePath, &error);
    QCOMPARE(data.name, QString());
    QVERIFY(data.columns.isEmpty());
    QCOMPARE(error, text.arg(filePath));

    // The missing-file case is checked only through the static reader. The damaged files also go
    // through the button.
    if (file.isEmpty())
        return;
    ModalScript script;
    script.filePath = filePath;
    CabrilloTemplateDialog dialog;
    const int count = dialog.form().templateList->count();
    dialog.form().loadTemplateButton->click();
    // After the file dialog, an "Import Failed" box shows the same text, and the list keeps its
    // length.
    QCOMPARE(script.titles(), (QStringList{QStringLiteral("Import Template"), QStringLiteral("Import Failed")}));
    QCOMPARE(script.seen.last().text, text);
    QCOMPARE(dialog.form().templateList->count(), count);
}

void TestCabrilloTemplateDialog::exportOverOlderFileLeavesSurplusUnread()
{
    const QString file = path(QStringLiteral("older.tct"));
    QFile::remove(file);
    {
        QSettings older(file, QSettings::IniFormat);
        older.setValue(QStringLiteral("Template/name"), QStringLiteral("Older"));
        older.setValue(QStringLiteral("Columns/count"), 3);
        for (int i = 1; i <= 3; ++i)
            older.setValue(QStringLiteral("Columns/col%1.db_field").arg(i), QStringLiteral("callsign"));
    }
    CabrilloTemplateDialog::TemplateData data;
    data.name = QStringLiteral("Newer");
    CabrilloFormat::ColumnDef column;
    column.position = 1;
    column.dbField = QStringLiteral("freq");
    column.width = 5;
    data.columns = {column};
    QVERIFY(CabrilloTemplateDialog::writeTemplateToFile(data, file));
    QSettings written(file, QSettings::IniFormat);
    // Writing a one-column template leaves col3's key from the older file in place.
    QCOMPARE(written.value(QStringLiteral("Columns/col3.db_field")).toString(), QStringLiteral("callsign"));
    const CabrilloTemplateDialog::TemplateData read = CabrilloTemplateDialog::readTemplateFromFile(file);
    QCOMPARE(read.name, QStringLiteral("Newer"));
    // Reading follows the written column count, so the leftover col2 and col3 keys are not read.
    QCOMPARE(read.columns.size(), 1);
    QCOMPARE(read.columns.first().dbField, QStringLiteral("freq"));

    // A file that cannot be written is reported.
    QString error;
    const QString blocked = path(QStringLiteral("no-such-dir/file.tct"));
    QFile::remove(path(QStringLiteral("no-such-dir")));
    // A plain file now sits where the directory would have to be, so nothing can be created below
    // it.
    QVERIFY(QFile(path(QStringLiteral("no-such-dir"))).open(QIODevice::WriteOnly));
    QVERIFY(!CabrilloTemplateDialog::writeTemplateToFile(data, blocked, &error));
    QCOMPARE(error, QStringLiteral("Failed to write file: %1").arg(blocked));
}

void TestCabrilloTemplateDialog::proposedFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");

    QTest::newRow("spaces") << "CQ WW CW" << "CQ_WW_CW.tct";
    // '/', ':' and the space each become '_', so "A/B: test" gives "A_B__test", with two
    // underscores for ": ".
    QTest::newRow("reserved characters") << "A/B: test" << "A_B__test.tct";
    // Whitespace is simplified before replacement, so "  CQ \t WPX  " becomes "CQ WPX" and then
    // "CQ_WPX".
    QTest::newRow("whitespace simplified") << "  CQ \t WPX  " << "CQ_WPX.tct";
    QTest::newRow("all reserved") << "a\\b*c?d\"e<f>g|h" << "a_b_c_d_e_f_g_h.tct";
    QTest::newRow("control character") << QStringLiteral("a%1b").arg(QChar(0x07)) << "a_b.tct";
    // Both dots and the slash are replaced, so "../up" becomes "___up" and cannot point to a
    // parent directory.
    QTest::newRow("parent segment") << "../up" << "___up.tct";
}

void TestCabrilloTemplateDialog::proposedFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QCOMPARE(CabrilloTemplateDialog::proposedFileName(name), file);
}

// Each row gives a failure to stage, the title of the single message expected and the start of its
// text.
void TestCabrilloTemplateDialog::failingOkShowsAndStoresNothing_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    QTest::newRow("two new templates") << "twoNew" << "Tuvo Warning" << "Cannot save template 'New Template': ";
    QTest::newRow("two templates swap names") << "swap" << "Tuvo Error" << "Cannot save template 'CQ WW SSB': ";
    QTest::newRow("a column insert fails") << "column" << "Tuvo Error" << "Cannot save template 'CQ WW CW': ";
}

void TestCabrilloTemplateDialog::failingOkShowsAndStoresNothing()
{
    QFETCH(QString, failure);
    QFETCH(QString, title);
    QFETCH(QString, text);

    QSqlQuery query;
    if (failure == QLatin1String("column")) {
        // A temporary trigger aborts any column insert labelled 'refused'. This makes one insert
        // fail partway through OK's writes.
        QVERIFY(query.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_column BEFORE INSERT ON cabrillo_template_columns "
                                          "WHEN NEW.label = 'refused' BEGIN SELECT RAISE(ABORT, 'column refused'); END")));
    }
    ModalScript script;
    CabrilloTemplateDialog dialog;
    if (failure == QLatin1String("twoNew")) {
        dialog.form().newButton->click();
        dialog.form().newButton->click();
    } else if (failure == QLatin1String("swap")) {
        const int ssbRow = listed(dialog).indexOf(QStringLiteral("CQ WW SSB"));
        selectByName(dialog, QStringLiteral("CQ WW CW"));
        dialog.form().nameEdit->setText(QStringLiteral("CQ WW SSB"));
        // Moving to CQ WW SSB keeps CQ WW CW's pending rename in the working copy. The edit now
        // shows the SSB template's own name.
        dialog.form().templateList->setCurrentRow(ssbRow);
        QCOMPARE(dialog.form().nameEdit->text(), QStringLiteral("CQ WW SSB"));
        dialog.form().nameEdit->setText(QStringLiteral("CQ WW CW"));
    } else {
        selectByName(dialog, QStringLiteral("CQ WW CW"));
        dialog.form().addColumnButton->click();
        const int row = dialog.form().columnsTable->rowCount() - 1;
        // Cell column 4 holds the label editor, following the position, field, width, formatter,
        // label order. The new last row gets the refused label.
        qobject_cast<QLineEdit *>(dialog.form().columnsTable->cellWidget(row, 4))->setText(QStringLiteral("refused"));
    }
    pressOk(dialog);
    if (failure == QLatin1String("column"))
        QVERIFY(query.exec(QStringLiteral("DROP TRIGGER refuse_column")));
    QCOMPARE(script.titles(), QStringList{title});
    QVERIFY2(script.seen.first().text.startsWith(text), qPrintable(script.seen.first().text));
    // The text must go on past the prefix, so the reason for the failure is included.
    QVERIFY(script.seen.first().text.size() > text.size());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // A failing OK leaves the dialog open with result Rejected. The tables still equal the seed,
    // so nothing from the failed attempt is kept.
    QCOMPARE(storedTemplates(), m_seeded);

    // The working copy is kept: mended, the same OK goes through.
    if (failure == QLatin1String("twoNew")) {
        // Renaming the second "New Template" removes the name clash, and both templates are
        // stored.
        dialog.form().nameEdit->setText(QStringLiteral("Second"));
        pressOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(templateId(QStringLiteral("Second")) > 0);
        QVERIFY(templateId(QStringLiteral("New Template")) > 0);
    }
}

// Twenty added columns make the table scroll. The spin box in row 1, cell column 3, is the width
// editor and starts out without focus.
void TestCabrilloTemplateDialog::wheelScrollsTableOverUnfocusedEditor()
{
    CabrilloTemplateDialog dialog;
    selectByName(dialog, QStringLiteral("CQ WW CW"));
    for (int i = 0; i < 20; ++i)
        dialog.form().addColumnButton->click();
    dialog.resize(850, 400);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QTableWidget *table = dialog.form().columnsTable;
    table->scrollToTop();
    QScrollBar *bar = table->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), 0);

    auto *spin = qobject_cast<QSpinBox *>(table->cellWidget(1, 3));
    QVERIFY(spin);
    table->setFocus();
    QVERIFY(!spin->hasFocus());
    const int width = spin->value();
    const auto wheel = [spin] {
        const QPointF local(spin->width() / 2.0, spin->height() / 2.0);
        // A delta of -120 is one notch down.
        QWheelEvent event(local, spin->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // As from the window system: only such a wheel event goes on to the parent.
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::sendEvent(spin, &event);
    };
    wheel();
    // Without focus, the spin box passes the wheel on and its width stays the same.
    QCOMPARE(spin->value(), width);

    // Once clicked into, the editor takes the wheel.
    const int scrolled = bar->value();
    spin->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(spin->hasFocus());
    wheel();
    // With focus, the same notch lowers the width by one and the table does not scroll.
    QCOMPARE(spin->value(), width - 1);
    QCOMPARE(bar->value(), scrolled);
}

void TestCabrilloTemplateDialog::screenshot()
{
    CabrilloTemplateDialog dialog;
    selectByName(dialog, QStringLiteral("CQ WW CW"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    Screenshot shot(QStringLiteral("cabrillo-template-dialog.png"));
    const QImage image = dialog.grab().toImage();
    QVERIFY(shot.save(image));
    QVERIFY2(isNotBlank(image), "blank");
    // The dialog opens at least 850 wide, and CQ WW CW shows its 11 stored columns.
    QVERIFY(dialog.width() >= 850);
    QCOMPARE(dialog.form().columnsTable->rowCount(), 11);
    QVERIFY(dialog.form().columnsTable->isVisible());
    QVERIFY(dialog.form().templateList->isVisible());
}

QTEST_MAIN(TestCabrilloTemplateDialog)

#include "tst_cabrillotemplatedialog.moc"
