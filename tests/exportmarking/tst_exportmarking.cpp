// The fast paths of a whole-log export against a real log: the rows the export reads straight
// from the database (the writer reading them in place, the locator normalised beside) come out
// byte for byte as the same records written one by one; and a QSL run marks exactly the contacts
// it wrote, whatever runs and gaps their ids form.
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <memory>

#include "logformat/logformathelpers.h"
#include "importexport/modalscript.h"
#include "ui/exportdialog.h"

namespace {

// The values one column takes row after row, in start-time order; "-" is NULL.
struct ColumnRun
{
    const char *column;
    QVariantList values;
};

QVariantList texts(const QStringList &values)
{
    QVariantList list;
    for (const QString &value : values)
        list << (value == QLatin1String("-") ? QVariant() : QVariant(value));
    return list;
}

QString exportText(const QString &type, bool asList)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QTextStream stream(&buffer);
    std::unique_ptr<LogFormat> format(LogFormat::open(type, stream));
    if (asList) {
        QList<QSqlRecord> records;
        QSqlQuery query(QStringLiteral("SELECT * FROM contacts ORDER BY start_time"));
        while (query.next())
            records << query.record();
        format->runExport(records);
    } else {
        format->runExport();
    }
    stream.flush();
    static const QRegularExpression stamp(QStringLiteral("CREATED_TIMESTAMP[^\\n]*\\n"));
    return QString::fromUtf8(out).remove(stamp);
}

QList<qlonglong> idsWhere(const QString &condition)
{
    QList<qlonglong> ids;
    QSqlQuery query(QStringLiteral("SELECT id FROM contacts WHERE %1 ORDER BY id").arg(condition));
    while (query.next())
        ids << query.value(0).toLongLong();
    return ids;
}

} // namespace

Q_DECLARE_METATYPE(ColumnRun)

class TestExportMarking : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void rowsReadAsRecordsWrite_data();
    void rowsReadAsRecordsWrite();
    void qslRunMarksWhatItWrote_data();
    void qslRunMarksWhatItWrote();
    void markingFlagsUploadedContacts_data();
    void markingFlagsUploadedContacts();

private:
    // Runs a QSL export of every queued contact with marking; false when it did not end in the
    // information box.
    bool runQslExport();

    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_tmp;
};

void TestExportMarking::initTestCase()
{
    m_db = importTestDatabase();
    QVERIFY(m_db);
    QVERIFY(m_tmp.isValid());
}

void TestExportMarking::init()
{
    forgetFileDialogHistory();
    QVERIFY(clearContacts());
}

void TestExportMarking::rowsReadAsRecordsWrite_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<ColumnRun>("run");

    // Each run has a value repeated, changed, gone and back, so what one row leaves behind is
    // tested against the next row at every kind of change.
    const QList<ColumnRun> runs = {
        {"gridsquare", texts({" jn79ab12cd", " jn79ab12cd", "JN79AB12CD", "JO62", "-", "JO62", "jo62", "jo62", "-", "-"})},
        {"name_intl", texts({"Jiří", "Jiří", "Jiri", "Jiří", "-", "", "", "-", "Jiří", "Žofie"})},
        {"station_callsign", texts({"OK1XYZ", "OK1XYZ", "OK1XYZ/P", "OK1XYZ", "-", "OK1XYZ", "OK1XYZ", "ok1xyz", "-", "OK1XYZ"})},
        {"cqz", {14, 14, 15, QVariant(), 15, 15, 0, 0, QVariant(), 14}},
        {"freq", {14.074, 14.074, 14.0740001, 7.0, 7, QVariant(), 0.0, -0.0, 0.0, 14.074}},
        {"qsl_sent", texts({"Y", "Y", "N", "N", "Q", "N", "Q", "Y", "Y", "I"})},
        {"notes", texts({"a\r\nb", "a\r\nb", "a\nb", "-", "a\nb", "a\nb", "", "-", "-", "x"})},
        {"fields", texts({R"({"app_x_y":"1"})", R"({"app_x_y":"1"})", R"({"app_x_y":"2"})", "-", R"({"app_x_y":"2"})",
                          "-", "-", R"({"my_field":{"value":"v","type":"S"}})", R"({"my_field":{"value":"v","type":"S"}})",
                          "-"})},
    };
    for (const char *type : {"adi", "adx"}) {
        for (const ColumnRun &run : runs)
            QTest::addRow("%s, %s", type, run.column) << QString::fromLatin1(type) << run;
    }
}

void TestExportMarking::rowsReadAsRecordsWrite()
{
    QFETCH(QString, type);
    QFETCH(ColumnRun, run);

    const QDateTime first(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);
    for (qsizetype i = 0; i < run.values.size(); ++i) {
        QVariantMap columns{{"callsign", QStringLiteral("DL%1A").arg(i)},
                            {"start_time", first.addSecs(i * 90).toString(Qt::ISODate)},
                            {"band", "20m"},
                            {"mode", "CW"}};
        columns.insert(QString::fromLatin1(run.column), run.values.at(i));
        QVERIFY(insertContact(columns) > 0);
    }
    const QString fromRows = exportText(type, false);
    QVERIFY(fromRows.contains(QStringLiteral("DL%1A").arg(run.values.size() - 1)));
    QCOMPARE(fromRows, exportText(type, true));
}

void TestExportMarking::qslRunMarksWhatItWrote_data()
{
    // One letter a contact, in id order: Q queued for a card (written and marked), N not to be
    // sent (neither). Start times run against the ids when reversed, so the file's order is not
    // the ids' order.
    QTest::addColumn<QString>("statuses");
    QTest::addColumn<bool>("reversed");

    const QList<std::pair<const char *, QString>> patterns = {
        {"all queued", QStringLiteral("QQQQQQQQQ")},
        {"none queued", QStringLiteral("NNNNNNNNN")},
        {"alternating", QStringLiteral("QNQNQNQNQ")},
        {"alternating from a gap", QStringLiteral("NQNQNQNQN")},
        {"runs split by single gaps", QStringLiteral("QQQNQQQNQ")},
        {"runs split by long gaps", QStringLiteral("QQNNNNQQQ")},
    };
    for (bool reversed : {false, true}) {
        for (const auto &[name, statuses] : patterns)
            QTest::addRow("%s%s", name, reversed ? ", reversed" : "") << statuses << reversed;
        // A single queued contact, and a single gap, at every position.
        for (int at = 0; at < 9; ++at) {
            QString one(9, QLatin1Char('N'));
            one[at] = QLatin1Char('Q');
            QTest::addRow("only %d queued%s", at, reversed ? ", reversed" : "") << one << reversed;
            QString gap(9, QLatin1Char('Q'));
            gap[at] = QLatin1Char('N');
            QTest::addRow("only %d not queued%s", at, reversed ? ", reversed" : "") << gap << reversed;
        }
    }
}

void TestExportMarking::qslRunMarksWhatItWrote()
{
    QFETCH(QString, statuses);
    QFETCH(bool, reversed);

    const QDateTime first(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC);
    for (qsizetype i = 0; i < statuses.size(); ++i) {
        const qsizetype slot = reversed ? statuses.size() - 1 - i : i;
        QVERIFY(insertContact({{"callsign", QStringLiteral("OK%1A").arg(i)},
                               {"start_time", first.addSecs(slot * 3600).toString(Qt::ISODate)},
                               {"band", "20m"},
                               {"mode", "CW"},
                               {"qsl_sent", QString(statuses.at(i))}})
                > 0);
    }
    const QList<qlonglong> queued = idsWhere(QStringLiteral("qsl_sent = 'Q'"));

    ModalScript script;
    QVERIFY(runQslExport());
    QCOMPARE(script.titles(), QStringList{QStringLiteral("Tuvo Information")});
    QCOMPARE(script.seen.first().text, QStringLiteral("Exported %1 contact(s).").arg(queued.size()));

    const QString today = QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate);
    QCOMPARE(idsWhere(QStringLiteral("qsl_sent = 'Y' AND qsl_sdate = '%1'").arg(today)), queued);
    QCOMPARE(idsWhere(QStringLiteral("qsl_sent = 'N' AND qsl_sdate IS NULL")).size(), statuses.count(QLatin1Char('N')));
}

bool TestExportMarking::runQslExport()
{
    ExportDialog dialog;
    const ExportDialog::Form &ui = dialog.form();
    ui.exportTypeCombo->setCurrentIndex(ui.exportTypeCombo->findData(QStringLiteral("qsl")));
    if (!ui.markAsSentCheckbox->isChecked())
        return false;
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return false;
    ui.fileEdit->setText(m_tmp.filePath(QStringLiteral("qsl.adi")));
    ui.buttonBox->button(QDialogButtonBox::Ok)->click();
    return dialog.result() == QDialog::Accepted;
}

void TestExportMarking::markingFlagsUploadedContacts_data()
{
    // Upload statuses of HRDLog, QRZ, HamlogEU, HamQTH, Club Log and Wavelog before and after a
    // QSL run marks the contact sent: each one uploaded ('Y') is flagged modified ('M'), the
    // others stay as they were.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    QTest::newRow("all uploaded") << "Y,Y,Y,Y,Y,Y" << "M,M,M,M,M,M";
    QTest::newRow("none uploaded") << "N,N,-,-,N,N" << "N,N,,,N,N";
    QTest::newRow("only Wavelog uploaded") << "N,-,-,N,-,Y" << "N,,,N,,M";
    QTest::newRow("only Club Log uploaded") << "-,-,-,-,Y,N" << ",,,,M,N";
    QTest::newRow("only HRDLog uploaded") << "Y,N,N,N,N,-" << "M,N,N,N,N,";
    QTest::newRow("mixed") << "Y,N,Y,M,-,N" << "M,N,M,M,,N";
}

void TestExportMarking::markingFlagsUploadedContacts()
{
    QFETCH(QString, before);
    QFETCH(QString, after);

    const QStringList statuses = before.split(QLatin1Char(','));
    const auto status = [&statuses](int i) {
        return statuses.at(i) == QLatin1String("-") ? QVariant() : QVariant(statuses.at(i));
    };
    const qlonglong id = insertContact({{"callsign", "OK1QSL"},
                                        {"start_time", "2024-05-01T08:00:00"},
                                        {"band", "20m"},
                                        {"mode", "CW"},
                                        {"qsl_sent", "Q"},
                                        {"hrdlog_qso_upload_status", status(0)},
                                        {"qrzcom_qso_upload_status", status(1)},
                                        {"hamlogeu_qso_upload_status", status(2)},
                                        {"hamqth_qso_upload_status", status(3)},
                                        {"clublog_qso_upload_status", status(4)}});
    QVERIFY(id > 0);
    QSqlQuery wavelog;
    QVERIFY(wavelog.prepare(QStringLiteral("UPDATE contacts_autovalue SET wavelog_qso_upload_status = ? WHERE contactid = ?")));
    wavelog.addBindValue(status(5));
    wavelog.addBindValue(id);
    QVERIFY(wavelog.exec());
    QCOMPARE(wavelog.numRowsAffected(), 1);

    ModalScript script;
    QVERIFY(runQslExport());
    QCOMPARE(idsWhere(QStringLiteral("qsl_sent = 'Y' AND qsl_sdate IS NOT NULL")), QList<qlonglong>{id});

    QSqlQuery query(QStringLiteral(
        "SELECT c.hrdlog_qso_upload_status, c.qrzcom_qso_upload_status, c.hamlogeu_qso_upload_status, "
        "c.hamqth_qso_upload_status, c.clublog_qso_upload_status, a.wavelog_qso_upload_status "
        "FROM contacts c LEFT JOIN contacts_autovalue a ON a.contactid = c.id"));
    QVERIFY(query.next());
    QStringList actual;
    for (int i = 0; i < 6; ++i)
        actual << query.value(i).toString();
    QCOMPARE(actual.join(QLatin1Char(',')), after);
}

QTEST_MAIN(TestExportMarking)
#include "tst_exportmarking.moc"
