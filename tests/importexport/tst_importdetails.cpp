// The import result box's details on a real log: whatever their length, "Show Details..." shows,
// "Save Details..." writes and a copy of the box (Ctrl+C, where the platform's boxes copy) takes
// exactly the lines the import engine reported, the box being filled late for long details.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTextStream>
#include <QTimer>

#include <memory>

#include "logformat/logformathelpers.h"
#include "modalscript.h"
#include "ui/importdialog.h"

namespace {

// An ADI file of distinct contacts that import: the engine reports one "Imported" line for each
// (the one kind of line it never shortens), so the details have exactly `records` lines.
QString writeImportableRecords(const QString &path, int records)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return QString();
    QTextStream out(&file);
    out << "Generated for a test\n<ADIF_VER:5>3.1.6 <EOH>\n";
    for (int i = 0; i < records; ++i) {
        const QString call = QStringLiteral("OK%1%2%3%4")
                                 .arg(1 + i % 9)
                                 .arg(QChar(u'A' + (i / 9) % 26))
                                 .arg(QChar(u'A' + (i / 234) % 26))
                                 .arg(QChar(u'A' + (i / 6084) % 26));
        out << "<CALL:6>" << call << " <QSO_DATE:8>20240105 <TIME_ON:6>12"
            << QString::number(i % 60).rightJustified(2, QLatin1Char('0'))
            << "00 <BAND:3>20m <MODE:2>CW <DXCC:3>503 <STATION_CALLSIGN:6>OK1XYZ <EOR>\n";
    }
    return path;
}

// The details the engine writes for the file, as the result box was always given them.
QString engineDetails(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    std::unique_ptr<LogFormat> format(LogFormat::open(QStringLiteral("adi"), in));
    if (!format)
        return QString();
    QString details;
    QTextStream log(&details);
    unsigned long warnings = 0, errors = 0;
    format->runImport(log, nullptr, &warnings, &errors);
    log.flush();
    // The dialog imports the same contacts next.
    QSqlQuery query;
    if (!query.exec(QStringLiteral("DELETE FROM contacts")))
        return QString();
    return details;
}

QStringList linesOf(const QString &text)
{
    return text.split(QLatin1Char('\n'));
}

QAbstractButton *buttonWithText(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *button : box->buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace

class TestImportDetails : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void shownAndSavedDetailsAreTheEngineLines_data();
    void shownAndSavedDetailsAreTheEngineLines();
    void copiedDetailsAreComplete_data();
    void copiedDetailsAreComplete();

private:
    // Imports the file through the dialog; a ModalScript of the caller answers the boxes.
    void runImport(const QString &adi);

    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_tmp;
};

void TestImportDetails::initTestCase()
{
    // One warning a record would bury the test's own output.
    QLoggingCategory::setFilterRules(QStringLiteral("tuvo.logformat.*=false"));
    m_db = importTestDatabase();
    QVERIFY(m_db);
    QVERIFY(m_tmp.isValid());
}

void TestImportDetails::init()
{
    forgetFileDialogHistory();
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("DELETE FROM contacts")));
}

void TestImportDetails::runImport(const QString &adi)
{
    ImportDialog dialog;
    dialog.form().fileEdit->setText(adi);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.form().buttonBox->button(QDialogButtonBox::Ok)->click(); });
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 30000);
}

void TestImportDetails::shownAndSavedDetailsAreTheEngineLines_data()
{
    const int atOnce = int(ImportDialog::resultDetailLinesAtOnce);
    QTest::addColumn<int>("records");
    QTest::newRow("one line") << 1;
    QTest::newRow("two lines") << 2;
    QTest::newRow("one short of the limit") << atOnce - 1;
    QTest::newRow("at the limit") << atOnce;
    QTest::newRow("one past the limit") << atOnce + 1;
    QTest::newRow("two past the limit") << atOnce + 2;
    QTest::newRow("twice the limit") << 2 * atOnce;
    QTest::newRow("three times the limit and a half") << 3 * atOnce + atOnce / 2;
}

void TestImportDetails::shownAndSavedDetailsAreTheEngineLines()
{
    QFETCH(int, records);
    const QString adi = writeImportableRecords(m_tmp.filePath(QStringLiteral("contacts-%1.adi").arg(records)), records);
    QVERIFY(!adi.isEmpty());
    const QString expected = engineDetails(adi);
    QCOMPARE(linesOf(expected).size(), records + 1);   // each line ends in a line break
    QVERIFY(expected.endsWith(QLatin1Char('\n')));

    const QString summary = m_tmp.filePath(QStringLiteral("summary-%1.txt").arg(records));
    QFile::remove(summary);
    QSettings().remove(QStringLiteral("import/last_path_importdetails"));
    ModalScript script;
    script.buttonText = QStringLiteral("Save Details...");
    script.filePath = summary;
    QString shown;
    QString beforeShown;
    bool editVisible = false;
    script.onBox = [&](QMessageBox *box) {
        if (box->windowTitle() != QLatin1String("Import Result"))
            return false;
        beforeShown = box->detailedText();
        if (QAbstractButton *show = buttonWithText(box, QStringLiteral("Show Details...")))
            show->click();
        if (auto *edit = box->findChild<QTextEdit *>()) {
            editVisible = edit->isVisible();
            shown = edit->toPlainText();
        }
        return false;   // the script then presses "Save Details..."
    };

    runImport(adi);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(script.titles(), (QStringList{QStringLiteral("Import Result"), QStringLiteral("Save to File")}));
    QVERIFY(script.seen.first().buttons.contains(QStringLiteral("Show Details...")));
    QCOMPARE(script.seen.first().text, ImportDialog::resultText(ulong(records), 0, 0));

    // Until shown, the box may hold fewer lines, never other ones.
    QVERIFY(!beforeShown.isEmpty());
    QVERIFY(expected.startsWith(beforeShown));
    QVERIFY(beforeShown.endsWith(QLatin1Char('\n')));
    if (records <= ImportDialog::resultDetailLinesAtOnce)
        QCOMPARE(beforeShown, expected);

    QVERIFY(editVisible);
    QCOMPARE(linesOf(shown), linesOf(expected));

    QFile file(summary);
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(summary));
    const QString saved = QString::fromUtf8(file.readAll());
    QVERIFY(saved.startsWith(QStringLiteral("Tuvo Import Summary\n")));
    QCOMPARE(linesOf(saved.section(QStringLiteral("\nDetails:\n"), 1)), linesOf(expected));
}

void TestImportDetails::copiedDetailsAreComplete_data()
{
    const int atOnce = int(ImportDialog::resultDetailLinesAtOnce);
    QTest::addColumn<int>("records");
    QTest::newRow("below the limit") << atOnce / 2;
    QTest::newRow("one past the limit") << atOnce + 1;
    QTest::newRow("twice the limit") << 2 * atOnce;
}

void TestImportDetails::copiedDetailsAreComplete()
{
    QFETCH(int, records);
    const QString adi
        = writeImportableRecords(m_tmp.filePath(QStringLiteral("contacts-copy-%1.adi").arg(records)), records);
    QVERIFY(!adi.isEmpty());
    const QString expected = engineDetails(adi);
    QCOMPARE(linesOf(expected).size(), records + 1);

    ModalScript script;
    bool detailsHidden = false;
    QString copied;
    script.onBox = [&](QMessageBox *box) {
        if (box->windowTitle() != QLatin1String("Import Result"))
            return false;
        if (auto *edit = box->findChild<QTextEdit *>())
            detailsHidden = !edit->isVisible();
        // Copied without showing the details first: the copy takes the box's detailed text.
        QTest::keySequence(box, QKeySequence::Copy);
        copied = box->detailedText();
        return false;
    };

    runImport(adi);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(script.titles(), QStringList{QStringLiteral("Import Result")});
    QVERIFY(detailsHidden);

    QCOMPARE(linesOf(copied), linesOf(expected));
}

QTEST_MAIN(TestImportDetails)
#include "tst_importdetails.moc"
