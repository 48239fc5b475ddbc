/*
 * Tests the developer tools dialog: a read-only SQL console over the log, with its result table,
 * TXT, CSV and ADIF exports, query saving, debug file logging and logging rules. One test
 * database, filled with contacts 1..500 in initTestCase, is shared by every test;
 * adifExportManyIds swaps in 40000 contacts and puts the 500 back before it returns. Most tests
 * build a fresh dialog, find its widgets by object name through Parts, and run a statement with
 * runInConsole, which returns the status line. Modal dialogs are answered by a DialogAnswerer, and
 * the log's export dialog by ExportDialogOperator. cleanup restores the debug level after each
 * test.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHash>
#include <QSet>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "common/dialoganswerer.h"
#include "common/filesizelimit.h"
#include "common/testdatabase.h"
#include "core/debuglog.h"
#include "packfixture.h"
#include "secure/securetestutil.h"
#include "ui/devtoolsdialog.h"
#include "ui/exportdialog.h"

// QtTest runs the private slots below in the order they are declared, each data function feeding
// the test of the same name.
class TestDevToolsDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void readOnly_data();
    void readOnly();
    void emptyStatementDoesNothing();
    void truncatedResult();
    void truncatedResultHoldsNoRead();
    void saysReadOnly();
    void runKeys_data();
    void runKeys();
    void csvEscape_data();
    void csvEscape();
    void exportFiles_data();
    void exportFiles();
    void adifExport_data();
    void adifExport();
    void adifExportManyIds();
    void adifExportWritesAdi();
    void failedWriteKeepsEarlierFile_data();
    void failedWriteKeepsEarlierFile();
    void fileLogging();
    void loggingRules();
    void screenshot();

private:
    struct Parts;
    // Puts the statement in the console's editor, runs it and returns the status text the run left
    // behind.
    QString runInConsole(DevToolsDialog &dialog, const QString &statement);

    // Held for the whole run and reset explicitly in cleanupTestCase, not left for the test
    // object's destructor.
    std::unique_ptr<TestDatabase> m_log;
    // Shared output folder for truncatedResult and fileLogging; its files stay until the test
    // object is destroyed.
    QTemporaryDir m_dir;
};

// Looks up the dialog's widgets by object name and type once. The tests use these pointers without
// checking them, so the names here must match the ones the dialog gives its children.
struct TestDevToolsDialog::Parts
{
    explicit Parts(QDialog &dialog)
        : editor(dialog.findChild<QPlainTextEdit *>(QStringLiteral("sqlEditor")))
        , status(dialog.findChild<QLabel *>(QStringLiteral("statusLabel")))
        , table(dialog.findChild<QTableView *>(QStringLiteral("resultsTable")))
        , logToFile(dialog.findChild<QCheckBox *>(QStringLiteral("logToFileCheckBox")))
        , logLabel(dialog.findChild<QLabel *>(QStringLiteral("debugLogFileLabel")))
        , saveLog(dialog.findChild<QPushButton *>(QStringLiteral("saveDebugLogButton")))
        , rules(dialog.findChild<QLineEdit *>(QStringLiteral("loggingRulesEdit")))
    {
    }
    QPlainTextEdit *editor;
    QLabel *status;
    QTableView *table;
    QCheckBox *logToFile;
    QLabel *logLabel;
    QPushButton *saveLog;
    QLineEdit *rules;
};

namespace {
// Contacts 1..count with start times spread so that id order and time order differ.
bool insertContacts(int count)
{
    // Runs on the default connection. QString::arg fills all three %1 with the count and leaves
    // the strftime codes alone, since none of them is followed by a digit. Each end time is 30
    // seconds after its start. For 500 contacts, contact 1 starts 419 minutes in (7919 mod 500),
    // contact 2 338, contact 3 257 and contact 4 176, so time order runs the other way from id
    // order.
    QSqlQuery query;
    return query.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO contacts (id, callsign, start_time, end_time, freq, band, mode) "
        "SELECT i, 'K' || i, strftime('%Y-%m-%dT%H:%M:%SZ', 1600000000 + ((i * 7919) % %1) * 60, 'unixepoch'), "
        "strftime('%Y-%m-%dT%H:%M:%SZ', 1600000000 + ((i * 7919) % %1) * 60 + 30, 'unixepoch'), "
        "14.074, '20m', 'FT8' FROM n").arg(count));
}

qint64 contactCount()
{
    QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM contacts"));
    // Gives -1 when the count query yields no row.
    return query.next() ? query.value(0).toLongLong() : -1;
}

// Gives an empty list when the file cannot be opened. A file that ends in a newline gives an empty
// last element, which the callers take off.
QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // Gives empty bytes when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the log's export dialog as the operator would: notes what it was opened with and,
// given a path, exports there as ADI; then closes it if it is still open. File dialogs are
// answered with the path, progress is left alone, message boxes are left to the answerer. The
// export runs from its own timer: the answerer's timer does not fire again inside its own
// handler, and the export's boxes need it.
class ExportDialogOperator
{
public:
    explicit ExportDialogOperator(DialogAnswerer &answerer, const QString &path = QString())
        : m_path(path)
    {
        // The handler captures this, so the operator must stay alive for as long as the answerer
        // can still show it dialogs.
        answerer.setDialogHandler([this](QDialog *shown) { answer(shown); });
    }

    // Counts distinct export dialogs. parentIsConsole and the ids describe what those dialogs were
    // opened with, and the ids add up across dialogs in the order contacts() returned them.
    int opened = 0;
    bool parentIsConsole = false;
    QList<qint64> ids;
    QStringList titles;   // of the dialogs other than message boxes and progress, in order

private:
    // Progress dialogs are skipped first so they never land in titles. File dialogs and other
    // non-message-box dialogs get the path. The handler can come back to an export dialog that is
    // still open while its export waits on the timer, so each instance is handled only once.
    void answer(QDialog *shown)
    {
        if (qobject_cast<QProgressDialog *>(shown))
            return;
        auto *exporter = qobject_cast<ExportDialog *>(shown);
        if (!exporter) {
            titles << shown->windowTitle();
            // The overwrite question would need the answerer from inside its own handler.
            if (auto *files = qobject_cast<QFileDialog *>(shown))
                files->setOption(QFileDialog::DontConfirmOverwrite);
            answerFileDialog(shown, m_path);
            return;
        }
        // QPointer entries turn null when their dialog is deleted, so a later dialog created at
        // the same address is not taken for one already handled.
        if (m_handled.contains(exporter))
            return;
        m_handled << exporter;
        titles << exporter->windowTitle();
        ++opened;
        parentIsConsole = qobject_cast<DevToolsDialog *>(exporter->parentWidget()) != nullptr;
        for (const QSqlRecord &record : exporter->contacts())
            ids << record.value(QStringLiteral("id")).toLongLong();
        // With no path the operator only records what the dialog was opened with and closes it.
        // adifExport relies on this.
        if (m_path.isEmpty()) {
            exporter->reject();
            return;
        }
        // The exporter is the timer's context, so the lambda is dropped if the dialog is gone
        // before it fires. It picks the ADI type by its item data, exports, and rejects only if
        // the export left the dialog open, so the dialog's modal loop can return.
        QTimer::singleShot(0, exporter, [exporter, path = m_path] {
            const ExportDialog::Form &form = exporter->form();
            form.typeSelect->setCurrentIndex(form.typeSelect->findData(QStringLiteral("adi")));
            form.fileEdit->setText(path);
            exporter->runExport();
            if (exporter->isVisible())
                exporter->reject();
        });
    }

    QString m_path;
    QList<QPointer<QDialog>> m_handled;
};

// Keeps only message boxes, each as "title: text". For example an information box becomes "Tuvo
// Information: Exported 3 contact(s).".
QStringList boxTexts(const DialogAnswerer &answerer)
{
    QStringList texts;
    for (const DialogAnswerer::Answered &seen : answerer.answered())
        if (seen.className == QLatin1String("QMessageBox"))
            texts << seen.title + QStringLiteral(": ") + seen.text;
    return texts;
}
} // namespace

void TestDevToolsDialog::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    m_log = std::make_unique<TestDatabase>();
    QVERIFY(m_log->isValid());
    QVERIFY(insertContacts(500));
}

void TestDevToolsDialog::cleanup()
{
    // Puts back debug level 4 after every test, so a level changed by one test does not carry into
    // the next.
    applyDebugLevel(4);
}

void TestDevToolsDialog::cleanupTestCase()
{
    m_log.reset();
}

QString TestDevToolsDialog::runInConsole(DevToolsDialog &dialog, const QString &statement)
{
    // runQuery is called directly, not through a key, and it is synchronous, so the status text
    // already reflects this run.
    Parts parts(dialog);
    parts.editor->setPlainText(statement);
    dialog.runQuery();
    return parts.status->text();
}

// Writes and schema changes must fail. So must statements that use the program's own SQL function
// or collation. REGEXP must work, and a statement with no result columns counts as a success.
void TestDevToolsDialog::readOnly_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("fails");

    QTest::newRow("delete") << "DELETE FROM contacts" << true;
    QTest::newRow("update") << "UPDATE contacts SET callsign = 'X'" << true;
    QTest::newRow("drop") << "DROP TABLE contacts" << true;
    QTest::newRow("program function") << "SELECT translate_to_locale(callsign) FROM contacts" << true;
    QTest::newRow("program collation") << "SELECT callsign FROM contacts ORDER BY callsign COLLATE LOCALEAWARE" << true;
    QTest::newRow("regexp") << "SELECT COUNT(*) FROM contacts WHERE callsign REGEXP '^K1[0-9]$'" << false;
    QTest::newRow("no result columns") << "PRAGMA optimize" << false;
}

void TestDevToolsDialog::readOnly()
{
    QFETCH(QString, statement);
    QFETCH(bool, fails);

    DevToolsDialog dialog;
    Parts parts(dialog);
    // The row count is compared around the run so a write would be caught even if the status
    // claimed success.
    const qint64 before = contactCount();
    const QString status = runInConsole(dialog, statement);
    QCOMPARE(contactCount(), before);
    if (fails) {
        QVERIFY2(status.startsWith(QStringLiteral("Error: ")), qPrintable(status));
        // "Error: " is 7 characters, so a length above 8 demands a message of at least two
        // characters after it.
        QVERIFY(status.size() > 8);
        QCOMPARE(parts.status->styleSheet(), QStringLiteral("QLabel { color : red; }"));
        QCOMPARE(parts.table->model()->rowCount(), 0);
        // Later texts keep the red until a statement succeeds.
        parts.rules->setText(QStringLiteral("tuvo.none.runtime=true"));
        dialog.applyLoggingRules();
        QCOMPARE(parts.status->styleSheet(), QStringLiteral("QLabel { color : red; }"));
        // Only a successful statement clears the red style.
        runInConsole(dialog, QStringLiteral("SELECT 1"));
        QCOMPARE(parts.status->styleSheet(), QString());
    } else {
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+ row\\(s\\) returned in \\d+ ms$")).match(status).hasMatch(),
                 qPrintable(status));
        QCOMPARE(parts.status->styleSheet(), QString());
    }
}

// A blank or whitespace-only statement must leave both the status and the earlier one-row result
// as they were.
void TestDevToolsDialog::emptyStatementDoesNothing()
{
    DevToolsDialog dialog;
    Parts parts(dialog);
    runInConsole(dialog, QStringLiteral("SELECT 1 AS one"));
    const QString status = parts.status->text();
    for (const QString &blank : {QStringLiteral(""), QStringLiteral("   \n\t \n")}) {
        runInConsole(dialog, blank);
        QCOMPARE(parts.status->text(), status);
        QCOMPARE(parts.table->model()->rowCount(), 1);
    }
}

void TestDevToolsDialog::truncatedResult()
{
    DevToolsDialog dialog;
    Parts parts(dialog);
    // Builds 60000 rows, with row k holding i = k. That is more than the 50000 the table shows.
    const QString status = runInConsole(
        dialog, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
                               "SELECT i, 'row ' || i AS label FROM n"));
    const int held = parts.table->model()->rowCount();
    QVERIFY2(held >= 50000 && held < 60000, qPrintable(QString::number(held)));
    // Only the part before " in " is compared, because the timing after it varies between runs.
    QCOMPARE(status.left(status.indexOf(QStringLiteral(" in "))),
             QStringLiteral("%1 row(s) shown (truncated at 50000)").arg(held));

    // The export holds exactly the rows shown, plus the header.
    DialogAnswerer answerer;
    const QString target = m_dir.filePath(QStringLiteral("truncated"));
    // The file dialog is given a name without a suffix, and the export adds ".txt".
    answerer.setDialogHandler([&](QDialog *shown) { answerFileDialog(shown, target); });
    dialog.exportAsTxt();
    QStringList lines = fileLines(target + QStringLiteral(".txt"));
    // Drops the empty element left after the final newline.
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.size(), held + 1);
    QCOMPARE(lines.first(), QStringLiteral("i\tlabel"));
    // Rows keep their order, so the last line shown is row number held.
    QCOMPARE(lines.last(), QStringLiteral("%1\trow %1").arg(held));
    QCOMPARE(parts.status->text(), QStringLiteral("Exported %1 row(s) to truncated.txt").arg(held));
}

// A passive checkpoint can copy every frame of the write-ahead log only when no reader holds an
// older snapshot. So this passes only if the console has finished reading its statement once the
// shown rows are fetched.
void TestDevToolsDialog::truncatedResultHoldsNoRead()
{
    QSqlQuery journal;
    QVERIFY(journal.exec(QStringLiteral("PRAGMA journal_mode")) && journal.next());
    QCOMPARE(journal.value(0).toString(), QStringLiteral("wal"));
    // Releases the test's own statement so that it holds no read either.
    journal.finish();

    DevToolsDialog dialog;
    Parts parts(dialog);
    // 250,000 rows read from the log: far more than are shown.
    const QString status = runInConsole(dialog, QStringLiteral("SELECT a.id, b.callsign FROM contacts a, contacts b"));
    QVERIFY2(status.contains(QStringLiteral("truncated")), qPrintable(status));
    const int held = parts.table->model()->rowCount();

    // The program writes meanwhile; the journal can then be checkpointed whole: no reader of
    // the console holds an older state of the log.
    QSqlQuery write;
    QVERIFY(write.exec(QStringLiteral("UPDATE contacts SET comment = 'checkpoint' WHERE id <= 50")));
    QSqlQuery checkpoint;
    QVERIFY2(checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")) && checkpoint.next(),
             qPrintable(checkpoint.lastError().text()));
    // wal_checkpoint returns a busy flag, the number of frames in the log and the number
    // checkpointed. Equal counts mean the whole log was copied.
    const int frames = checkpoint.value(1).toInt();
    QVERIFY(frames > 0);
    QCOMPARE(checkpoint.value(2).toInt(), frames);

    // The rows shown stay readable, the last one too.
    QCOMPARE(parts.table->model()->rowCount(), held);
    // Column 1 is a callsign, "K" followed by an id. Reading the last shown row checks that rows
    // already fetched stay in the model after the checkpoint.
    QVERIFY(parts.table->model()->index(held - 1, 1).data().toString().startsWith(QLatin1Char('K')));
}

void TestDevToolsDialog::saysReadOnly()
{
    // The label must say read-only and still be visible once the window is on screen.
    DevToolsDialog dialog;
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("readOnlyLabel"));
    QVERIFY(label);
    QVERIFY2(label->text().contains(QLatin1String("read-only"), Qt::CaseInsensitive), qPrintable(label->text()));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(label->isVisible());
}

// Only Control with the main Return key runs the statement, with or without Shift. Plain Return
// and keypad Enter type a line break, and Control with keypad Enter does neither.
void TestDevToolsDialog::runKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<bool>("lineBreak");

    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << true << false;
    QTest::newRow("Ctrl+Shift+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier | Qt::ShiftModifier) << true
                                       << false;
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << false << true;
    QTest::newRow("Ctrl+keypad Enter") << int(Qt::Key_Enter) << int(Qt::ControlModifier | Qt::KeypadModifier)
                                       << false << false;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << true;
}

void TestDevToolsDialog::runKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, runs);
    QFETCH(bool, lineBreak);

    DevToolsDialog dialog;
    Parts parts(dialog);
    // The dialog is shown and the editor focused so the key is handled as it would be when the
    // operator types it. The cursor is at the end, so any line break lands after the statement.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    parts.editor->setPlainText(QStringLiteral("SELECT 42 AS answer"));
    parts.editor->moveCursor(QTextCursor::End);
    parts.editor->setFocus();
    QTest::keyClick(parts.editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The model starts empty, so one row can only come from this key running the statement.
    QCOMPARE(parts.table->model()->rowCount(), runs ? 1 : 0);
    QCOMPARE(parts.editor->toPlainText().contains(QLatin1Char('\n')), lineBreak);
}

// A cell is quoted only when it holds a comma, a double quote, a carriage return or a line feed,
// and inner quotes are doubled. For example, say "hi" becomes "say ""hi""". Leading spaces,
// semicolons and tabs are left as they are.
void TestDevToolsDialog::csvEscape_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("escaped");

    QTest::newRow("plain") << "K1ABC" << "K1ABC";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("comma") << "a,b" << "\"a,b\"";
    QTest::newRow("double quote") << "say \"hi\"" << "\"say \"\"hi\"\"\"";
    QTest::newRow("line feed") << "a\nb" << "\"a\nb\"";
    QTest::newRow("carriage return") << "a\rb" << "\"a\rb\"";
    QTest::newRow("leading spaces") << "  x" << "  x";
    QTest::newRow("semicolon and tab") << "a;b\tc" << "a;b\tc";
}

void TestDevToolsDialog::csvEscape()
{
    QFETCH(QString, cell);
    QFETCH(QString, escaped);
    QCOMPARE(DevToolsDialog::csvEscape(cell), escaped);
}

// The suffix is added unless the typed name already ends in a point and the format's suffix, in
// any case. So "out.txt" exported as CSV becomes "out.txt.csv", and "outcsv" becomes "outcsv.csv".
void TestDevToolsDialog::exportFiles_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");

    QTest::newRow("csv, no suffix") << "csv" << "out" << "out.csv";
    QTest::newRow("csv, upper-case suffix") << "csv" << "out.CSV" << "out.CSV";
    QTest::newRow("csv, txt suffix") << "csv" << "out.txt" << "out.txt.csv";
    QTest::newRow("csv, ends in csv without point") << "csv" << "outcsv" << "outcsv.csv";
    QTest::newRow("txt, no suffix") << "txt" << "out" << "out.txt";
    QTest::newRow("txt, mixed-case suffix") << "txt" << "out.TxT" << "out.TxT";
}

void TestDevToolsDialog::exportFiles()
{
    QFETCH(QString, format);
    QFETCH(QString, typed);
    QFETCH(QString, written);

    QTemporaryDir out;
    DevToolsDialog dialog;
    Parts parts(dialog);
    // The two rows are built to exercise escaping: a header and cells with commas, quotes, leading
    // spaces, a tab, a line break, a NULL and an empty string.
    runInConsole(dialog, QStringLiteral("SELECT 'say \"hi\"' AS \"a,b\", 'x,y' AS c, '  lead' AS s, NULL AS n, "
                                        "'tab\there' AS t UNION ALL SELECT 'plain', 'z', 'line\nbreak', 1, ''"));
    DialogAnswerer answerer;
    QString title;
    answerer.setDialogHandler([&](QDialog *shown) {
        title = shown->windowTitle();
        answerFileDialog(shown, out.filePath(typed));
    });
    if (format == QLatin1String("csv"))
        dialog.exportAsCsv();
    else
        dialog.exportAsTxt();
    // The file dialog's title is the format's name in upper case.
    QCOMPARE(title, format.toUpper());
    // Exactly one file is written, so no other file is left beside it.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(parts.status->text(), QStringLiteral("Exported 2 row(s) to %1").arg(written));
    // The folder chosen is remembered under devtools/lastDir.
    QCOMPARE(QSettings().value(QStringLiteral("devtools/lastDir")).toString(), out.path());

    QFile file(out.filePath(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(file.readAll());
    if (format == QLatin1String("csv")) {
        // In CSV the NULL is written as an empty cell, and only cells with a comma, quote or line
        // break are quoted.
        QCOMPARE(content, QStringLiteral("\"a,b\",c,s,n,t\n"
                                         "\"say \"\"hi\"\"\",\"x,y\",  lead,,tab\there\n"
                                         "plain,z,\"line\nbreak\",1,\n"));
    } else {
        // TXT joins cells with tabs and escapes nothing, so the embedded tab and line break pass
        // through as they are.
        QCOMPARE(content, QStringLiteral("a,b\tc\ts\tn\tt\n"
                                         "say \"hi\"\tx,y\t  lead\t\ttab\there\n"
                                         "plain\tz\tline\nbreak\t1\t\n"));
    }
}

// Contacts are passed on in start-time order, not in result order, so byStart puts the expected
// ids in that order. For example, ids 1, 2 and 3 start 419, 338 and 257 minutes in, giving 3, 2,
// 1. The id column is matched in any case, and the leftmost one wins. NULL, empty and non-numeric
// values are skipped, while numeric text such as '6' counts. Repeats count once, ids with no
// contact are dropped, and the value may come from any table. Each failure case shows one box
// instead.
void TestDevToolsDialog::adifExport_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QList<qint64>>("ids");     // the contacts passed on, in order
    QTest::addColumn<QString>("box");           // the box shown instead, if any

    // Contact i starts (i * 7919 mod 500) minutes after the first.
    const auto byStart = [](QList<qint64> ids) {
        std::sort(ids.begin(), ids.end(), [](qint64 a, qint64 b) { return (a * 7919) % 500 < (b * 7919) % 500; });
        return ids;
    };
    QTest::newRow("id column") << "SELECT id, callsign FROM contacts WHERE id IN (3, 1, 2)"
                               << byStart({1, 2, 3}) << "";
    QTest::newRow("upper-case ID, not first") << "SELECT callsign, id AS ID FROM contacts WHERE id <= 4"
                                              << byStart({1, 2, 3, 4}) << "";
    QTest::newRow("two id columns, leftmost wins") << "SELECT 7 AS Id, 8 AS id" << QList<qint64>{7} << "";
    QTest::newRow("NULL and text skipped") << "SELECT NULL AS id UNION ALL SELECT 'K1' UNION ALL SELECT 5 "
                                              "UNION ALL SELECT '' UNION ALL SELECT '6'"
                                           << byStart({5, 6}) << "";
    QTest::newRow("duplicates once") << "SELECT 9 AS id UNION ALL SELECT 9 UNION ALL SELECT 10 UNION ALL SELECT 9"
                                     << byStart({9, 10}) << "";
    QTest::newRow("ids of no contact ignored") << "SELECT 100000 AS id UNION ALL SELECT 11"
                                               << QList<qint64>{11} << "";
    QTest::newRow("another table's column") << "SELECT n.value AS id FROM json_each('[12, 13]') AS n"
                                            << byStart({12, 13}) << "";
    QTest::newRow("no id column") << "SELECT callsign FROM contacts LIMIT 3" << QList<qint64>()
                                  << "ADIF export requires the query to include the contacts 'id' column.\n\n"
                                     "Example:\n  SELECT id, callsign FROM contacts WHERE ...";
    QTest::newRow("no valid id") << "SELECT NULL AS id" << QList<qint64>()
                                 << "No valid contact IDs found in the result set.";
    QTest::newRow("no matching contact") << "SELECT -5 AS id" << QList<qint64>()
                                         << "No matching contacts found in the database.";
    QTest::newRow("no rows") << "SELECT id FROM contacts WHERE 0" << QList<qint64>() << "No results to export.";
}

void TestDevToolsDialog::adifExport()
{
    QFETCH(QString, statement);
    QFETCH(QList<qint64>, ids);
    QFETCH(QString, box);

    DevToolsDialog dialog;
    runInConsole(dialog, statement);
    DialogAnswerer answerer;
    // No path is given, so the export dialog is only inspected and then closed.
    ExportDialogOperator exporter(answerer);
    dialog.exportAsAdif();
    if (box.isEmpty()) {
        // The log's export dialog opens over the console, for exactly these contacts.
        QCOMPARE(boxTexts(answerer), QStringList());
        QCOMPARE(exporter.titles, QStringList{QStringLiteral("Export Selected QSOs")});
        QCOMPARE(exporter.opened, 1);
        QVERIFY(exporter.parentIsConsole);
        QCOMPARE(exporter.ids, ids);
    } else {
        // On a failure no export dialog opens, and the message box is the only dialog answered.
        QCOMPARE(exporter.opened, 0);
        QCOMPARE(answerer.answered().size(), 1);
        QCOMPARE(answerer.answered().first().text, box);
    }
}

// The log is refilled with 40000 contacts for this test and brought back to 500 at the end, since
// later tests count on that.
void TestDevToolsDialog::adifExportManyIds()
{
    // More ids than one statement may bind placeholders for.
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("DELETE FROM contacts")));
    QVERIFY(insertContacts(40000));

    DevToolsDialog dialog;
    Parts parts(dialog);
    runInConsole(dialog, QStringLiteral("SELECT id FROM contacts ORDER BY id DESC"));
    QCOMPARE(parts.table->model()->rowCount(), 40000);
    DialogAnswerer answerer;
    ExportDialogOperator exporter(answerer);
    dialog.exportAsAdif();
    QCOMPARE(boxTexts(answerer), QStringList());
    QCOMPARE(exporter.opened, 1);
    QCOMPARE(exporter.ids.size(), 40000);
    QCOMPARE(QSet<qint64>(exporter.ids.cbegin(), exporter.ids.cend()).size(), 40000);
    // In start-time order.
    QSqlQuery times(QStringLiteral("SELECT id, start_time FROM contacts"));
    QHash<qint64, QString> startOf;
    while (times.next())
        startOf.insert(times.value(0).toLongLong(), times.value(1).toString());
    // The start times all use one fixed-width format, so comparing them as strings compares the
    // times.
    for (int i = 1; i < exporter.ids.size(); ++i)
        QVERIFY(startOf.value(exporter.ids.at(i - 1)) <= startOf.value(exporter.ids.at(i)));

    QVERIFY(query.exec(QStringLiteral("DELETE FROM contacts")));
    QVERIFY(insertContacts(500));
}

void TestDevToolsDialog::adifExportWritesAdi()
{
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("console.adi"));
    DevToolsDialog dialog;
    // Id 2 is listed twice but is exported once, giving 3 records.
    runInConsole(dialog, QStringLiteral("SELECT id FROM contacts WHERE id IN (4, 2, 3, 2)"));
    DialogAnswerer answerer;
    ExportDialogOperator exporter(answerer, path);
    dialog.exportAsAdif();
    QCOMPARE(exporter.titles, QStringList{QStringLiteral("Export Selected QSOs")});
    QCOMPARE(boxTexts(answerer), QStringList{QStringLiteral("Tuvo Information: Exported 3 contact(s).")});
    // Upper-casing makes the tag count and the field lookup ignore the case of ADIF tags. The
    // callsigns are already upper case.
    const QByteArray adi = fileBytes(path).toUpper();
    QCOMPARE(adi.count("<EOR>"), 3);
    // In start-time order: contact i starts (i * 7919 mod 500) minutes in.
    QList<int> order{2, 3, 4};
    // Offsets 338, 257 and 176 for ids 2, 3 and 4 give the order 4, 3, 2.
    std::sort(order.begin(), order.end(), [](int a, int b) { return (a * 7919) % 500 < (b * 7919) % 500; });
    QStringList expected;
    for (int id : order)
        expected << QStringLiteral("K%1").arg(id);
    QStringList calls;
    const QRegularExpression call(QStringLiteral("<CALL:(\\d+)>"));
    const QString text = QString::fromLatin1(adi);
    for (auto it = call.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // An ADIF field is "<CALL:n>" followed by n characters of value, so the value is cut by
        // the length the tag states.
        calls << text.mid(match.capturedEnd(), match.captured(1).toInt());
    }
    QCOMPARE(calls, expected);
}

void TestDevToolsDialog::failedWriteKeepsEarlierFile_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("file");
    // The text/CSV exports, the ADI export through the log's export dialog and the query save each
    // report through a box with its own title.
    QTest::addColumn<QString>("box");   // title and start of the text

    QTest::newRow("TXT") << "txt" << "kept.txt" << "Export Error: Cannot write the file:\n";
    QTest::newRow("CSV") << "csv" << "kept.csv" << "Export Error: Cannot write the file:\n";
    QTest::newRow("ADI through the export dialog") << "adi" << "kept.adi" << "Tuvo Error: The export failed: ";
    QTest::newRow("SQL query") << "sql" << "kept.sql" << "Save Error: Cannot save file:\n";
}

// A write that fails half-way, as on a full disk, leaves the earlier file of that name whole and
// says so; nothing claims the export or the save succeeded.
void TestDevToolsDialog::failedWriteKeepsEarlierFile()
{
    QFETCH(QString, action);
    QFETCH(QString, file);
    QFETCH(QString, box);

    QTemporaryDir out;
    const QString path = out.filePath(file);
    // The file already exists with known bytes, so any partial overwrite would show.
    const QByteArray earlier("the earlier file\n");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(earlier);
    }
    DevToolsDialog dialog;
    Parts parts(dialog);
    // Every contact, whole: far more than the limit below in any format.
    runInConsole(dialog, QStringLiteral("SELECT * FROM contacts"));
    QCOMPARE(parts.table->model()->rowCount(), 500);
    // 100 comment lines of 404 characters each come to about 40 KB of query text, well over the 16
    // KiB limit, so the save fails too.
    parts.editor->setPlainText(QStringLiteral("-- %1\n").arg(QString(400, QLatin1Char('x'))).repeated(100)
                               + QStringLiteral("SELECT 1"));
    // A failed write must not change the status line.
    const QString statusBefore = parts.status->text();

    DialogAnswerer answerer;
    ExportDialogOperator exporter(answerer, path);
    {
        // The limit object lives only for the calls in this block, so the checks below read the
        // files outside it.
        FileSizeLimit limit(16 * 1024);
        QVERIFY(limit.isValid());
        if (action == QLatin1String("txt"))
            dialog.exportAsTxt();
        else if (action == QLatin1String("csv"))
            dialog.exportAsCsv();
        else if (action == QLatin1String("adi"))
            dialog.exportAsAdif();
        else
            dialog.saveQuery();
    }

    const QStringList boxes = boxTexts(answerer);
    // Exactly one box, the error, and no success message.
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().startsWith(box), qPrintable(boxes.first()));
    QCOMPARE(fileBytes(path), earlier);
    // Only the earlier file remains, so no partial or temporary file is left beside it.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{file});
    QCOMPARE(parts.status->text(), statusBefore);
}

void TestDevToolsDialog::fileLogging()
{
    // The program's message handler is installed so the dialog's log messages reach the debug
    // file. Logging starts off and closed so the first check sees the disabled state.
    qInstallMessageHandler(debugMessageOutput);
    setDebugLogToFileEnabled(false);
    closeDebugLogFile();

    QString firstFile;
    {
        DevToolsDialog dialog;
        Parts parts(dialog);
        QVERIFY(!parts.logToFile->isChecked());
        QCOMPARE(parts.logLabel->text(), QStringLiteral("File logging is disabled"));

        // Ticking the box creates the file at once and writes the switch-on line into it.
        parts.logToFile->setChecked(true);
        firstFile = getDebugLogFileName();
        QVERIFY(QFile::exists(firstFile));
        QCOMPARE(parts.logLabel->text(), QStringLiteral("Log file: %1").arg(firstFile));
        QVERIFY(parts.saveLog->isEnabled());
        QFile log(firstFile);
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("Debug file logging enabled by user"));

        // Off: the line says so, and the last file can still be saved.
        parts.logToFile->setChecked(false);
        QCOMPARE(parts.logLabel->text(), QStringLiteral("File logging is disabled"));
        QVERIFY(parts.saveLog->isEnabled());

        const QString copy = m_dir.filePath(QStringLiteral("saved-log"));
        // A file of the saved name already exists with other content. The saved log must replace
        // it, and ".log" is added to the name given.
        QVERIFY(writeFile(copy + QStringLiteral(".log"), "older content"));
        DialogAnswerer answerer;
        QString title;
        answerer.setDialogHandler([&](QDialog *shown) {
            title = shown->windowTitle();
            answerFileDialog(shown, copy);
        });
        dialog.saveDebugLog();
        QCOMPARE(title, QStringLiteral("Save Debug Log"));
        QFile saved(copy + QStringLiteral(".log"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("Debug file logging enabled by user"));
        QCOMPARE(parts.status->text(), QStringLiteral("Debug log saved to saved-log.log"));
    }

    // Opening the dialog while file logging is on records the switch; on again starts a new file.
    setDebugLogToFileEnabled(true);
    {
        DevToolsDialog dialog;
        Parts parts(dialog);
        QVERIFY(parts.logToFile->isChecked());
        const QString second = getDebugLogFileName();
        QCOMPARE(parts.logLabel->text(), QStringLiteral("Log file: %1").arg(second));
    }
    // Leaves file logging off, the file closed and Qt's default message handler restored for later
    // tests.
    setDebugLogToFileEnabled(false);
    closeDebugLogFile();
    qInstallMessageHandler(nullptr);
}

void TestDevToolsDialog::loggingRules()
{
    // The probe category exists before any rules are applied, so it checks that rules also reach
    // categories created earlier.
    QLoggingCategory probe("tuvo.test.probe.runtime");
    DevToolsDialog dialog;
    Parts parts(dialog);
    QCOMPARE(parts.rules->text(), QString());

    // Surrounding spaces are trimmed before the rules are applied.
    parts.rules->setText(QStringLiteral("  tuvo.test.probe.runtime=true  "));
    dialog.applyLoggingRules();
    QCOMPARE(parts.status->text(), QStringLiteral("Logging rules applied"));
    QVERIFY(probe.isDebugEnabled());

    // Blank input clears the rules, so the probe goes back to defaults: debug off, warnings on.
    parts.rules->setText(QStringLiteral("   "));
    dialog.applyLoggingRules();
    QCOMPARE(parts.status->text(), QStringLiteral("Logging rules cleared (defaults)"));
    QVERIFY(!probe.isDebugEnabled());
    QVERIFY(probe.isWarningEnabled());
}

void TestDevToolsDialog::screenshot()
{
    DevToolsDialog dialog;
    Parts parts(dialog);
    runInConsole(dialog, QStringLiteral("SELECT id, callsign, start_time, band, mode FROM contacts LIMIT 20"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QString saved;
    // TUVO_SCREENSHOT_DIR comes from the build. The image is taken only after the window is
    // exposed, and saved is printed if the grab fails.
    QVERIFY2(grabNotBlank(&dialog, QStringLiteral(TUVO_SCREENSHOT_DIR), QStringLiteral("devtoolsdialog.png"), &saved),
             qPrintable(saved));
    QVERIFY(parts.table->isVisible());
    QCOMPARE(parts.table->model()->rowCount(), 20);
}

// QTEST_MAIN supplies main and the application object, and the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TestDevToolsDialog)
#include "tst_devtoolsdialog.moc"
