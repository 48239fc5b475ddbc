// The QSL label print dialog on a real log: its settings, also under another writer's lock and in
// a read-only log, the filters that choose the contacts, the labels built from them, templates
// and preview, the PDF, print and card-image outputs, and marking exactly the labelled contacts
// as sent.

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QSettings>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <ctime>
#include <memory>

#include "common/dialoganswerer.h"
#include "common/logrecorder.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "common/unwritablelog.h"
#include "core/logparam.h"
#include "data/qsofiltermanager.h"
#include "data/stationprofile.h"
#include "models/logbookmodel.h"
#include "qsllabels/recordingdevice.h"
#include "ui/qslprintlabeldialog.h"

namespace {

// Runs one statement on the default connection. On failure it logs the statement with the driver's
// error text and returns false, so a caller's QVERIFY fails with the reason already in the output.
bool exec(const QString &sql)
{
    QSqlQuery query;
    if (!query.exec(sql)) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        return false;
    }
    return true;
}

// One row of the filter fixture. A null iota leaves my_iota out of the insert altogether.
struct Contact
{
    const char *callsign;
    const char *start;
    const char *station;
    const char *grid;
    const char *iota;
    const char *qslSent;
};

// The filter fixture: ids 1 to 5 in this order.
const Contact filterContacts[] = {
    {"Q1AA", "2025-07-25T23:59:59.000Z", "OK1XYZ", "JO70FD", nullptr, "N"},
    {"Q1AB", "2025-07-26T00:00:00.000Z", "ok1xyz", "JO70FD", nullptr, "Q"},
    {"Q1AC", "2025-07-27T23:59:59.000Z", "OK1XYZ", "JO70FD", nullptr, "Q"},
    {"Q1AD", "2025-07-28T00:00:00.000Z", "OK1XYZ/P", "JN79AA", nullptr, "Y"},
    {"Q1AE", "2025-07-26T12:00:00.000Z", "OK1XYZ", "JO70FD", "EU-001", "N"},
};

// Builds the INSERT from the map's keys, each bound to a placeholder named after its column.
// Columns and placeholders come from the same key list, so they pair up in order. Any failure is
// logged and reported as false.
bool insert(const QVariantMap &values)
{
    QSqlQuery query;
    const QStringList columns = values.keys();
    QStringList holders;
    for (const QString &column : columns)
        holders << QLatin1Char(':') + column;
    query.prepare(QStringLiteral("INSERT INTO contacts (%1) VALUES (%2)").arg(columns.join(','), holders.join(',')));
    for (const QString &column : columns)
        query.bindValue(QLatin1Char(':') + column, values.value(column));
    if (!query.exec()) {
        qWarning("insert: %s", qPrintable(query.lastError().text()));
        return false;
    }
    return true;
}

// Ids are given explicitly, 1 to 5, so tests can name the expected contacts by id. Every row is
// 20m CW; filters() later moves id 3 to 40m.
bool insertFilterContacts()
{
    qlonglong id = 1;
    for (const Contact &c : filterContacts) {
        QVariantMap values{{"id", id++},
                           {"callsign", c.callsign},
                           {"start_time", c.start},
                           {"station_callsign", c.station},
                           {"my_gridsquare", c.grid},
                           {"qsl_sent", c.qslSent},
                           {"band", "20m"},
                           {"mode", "CW"}};
        // Only contact 5 gets an IOTA, so a profile that asks for EU-001 can match it alone.
        if (c.iota)
            values.insert("my_iota", c.iota);
        if (!insert(values))
            return false;
    }
    return true;
}

// labelledContactIds is sorted here so comparisons do not depend on the order of the labels.
QList<qlonglong> sortedIds(const QSLPrintLabelDialog &dialog)
{
    QList<qlonglong> ids = dialog.labelledContactIds();
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Looks the widget up by object name and type. When none is found, it logs the name and returns
// null.
template<typename T> T *child(QObject &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QLatin1String(name));
    if (!widget)
        qWarning("no widget %s", name);
    return widget;
}

// Counts the "QSL labels built" lines in the dialog's runtime category. Tests use it to prove that
// a change causes exactly one rebuild, or none.
int labelBuilds(const LogRecorder &log)
{
    return int(log.matching(QStringLiteral("tuvo.ui.qslprintlabeldialog.runtime"), QStringLiteral("QSL labels built"))
                   .size());
}

// Empty when the tool is not on the PATH; the PDF tests skip on that.
QString tool(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

// Reads the count from pdfinfo's "Pages:" line. When the tool fails or prints no such line, the
// result is -1, which a comparison with a real page count rejects.
int pdfPages(const QString &path)
{
    QProcess process;
    process.start(tool(QStringLiteral("pdfinfo")), {path});
    process.waitForFinished(30000);
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(QString::fromUtf8(process.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString textAt(const char *sql)
{
    QSqlQuery query(QString::fromLatin1(sql));
    return query.next() ? query.value(0).toString() : QStringLiteral("<none>");
}

// Sets TZ for the lifetime of the object.
class TimeZone
{
public:
    // tzset makes the C library read TZ again at once, so local time conversions later in the test
    // follow the new zone.
    explicit TimeZone(const QByteArray &zone)
        : m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZone()
    {
        // An empty old value is treated as unset: TZ is removed rather than set to an empty
        // string.
        if (m_old.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_old);
        tzset();
    }

private:
    QByteArray m_old;
};

// Answers file dialogs with a path typed into their name field.
void answerFile(QDialog *dialog, const QString &path)
{
    // Any dialog other than a file dialog is rejected, so an unexpected one does not hold the test
    // up.
    auto *files = qobject_cast<QFileDialog *>(dialog);
    if (!files) {
        dialog->reject();
        return;
    }
    // Without this option, a target that exists would raise a confirmation that the answerer would
    // also have to handle.
    files->setOption(QFileDialog::DontConfirmOverwrite);
    // fileNameEdit is the name field of Qt's widget-based file dialog. If it is not found, the
    // dialog is accepted with whatever it already holds.
    if (auto *edit = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        edit->setText(path);
    static_cast<QDialog *>(files)->accept();
}

// The titles of every dialog answered, file and colour dialogs included, in the order they were
// shown.
QStringList titles(const DialogAnswerer &answerer)
{
    QStringList result;
    for (const DialogAnswerer::Answered &answered : answerer.answered())
        result << answered.title;
    return result;
}

// The "qsllabel/" rows of the log, one "name=value" a row.
QStringList labelRows()
{
    // Ordered by name, so two snapshots can be compared as lists.
    QSqlQuery query(QStringLiteral("SELECT name, value FROM log_param WHERE name LIKE 'qsllabel/%' ORDER BY name"));
    QStringList rows;
    while (query.next())
        rows << query.value(0).toString() + QLatin1Char('=') + query.value(1).toString();
    return rows;
}

// An operator's change of the dialog by name, and the value the dialog shows for it.
void makeChange(QSLPrintLabelDialog &dialog, const QString &change)
{
    // Each change moves a value away from what a fresh dialog shows. shownValue can therefore tell
    // the value after the change from the value before it.
    if (change == QLatin1String("footer"))
        child<QLineEdit>(dialog, "footerLeftEdit")->setText(QStringLiteral("via the bureau"));
    else if (change == QLatin1String("card width"))
        child<QDoubleSpinBox>(dialog, "cardWidthSpinBox")->setValue(148.0);
    else if (change == QLatin1String("print mode"))
        child<QComboBox>(dialog, "printModeComboBox")->setCurrentIndex(1);
    else if (change == QLatin1String("zoom"))
        child<QSpinBox>(dialog, "zoomSpinBox")->setValue(150);
    else if (change == QLatin1String("text colour"))
        child<QPushButton>(dialog, "labelTextColorButton")->click();   // answered by pickNavy
}

// Answers a colour dialog with navy blue.
void pickNavy(QDialog *shown)
{
    // Any other dialog is accepted as it is. This includes the warning box that changeUnderFault
    // expects.
    if (auto *colours = qobject_cast<QColorDialog *>(shown))
        colours->setCurrentColor(QColor(0, 0, 128));
    shown->accept();
}

// The titles of the message boxes answered, in order.
QStringList boxTitles(const DialogAnswerer &answerer)
{
    QStringList result;
    for (const DialogAnswerer::Answered &answered : answerer.answered()) {
        if (answered.className == QLatin1String("QMessageBox"))
            result << answered.title;
    }
    return result;
}

// The colour is read from the button's style sheet, where the dialog shows it. An unknown change
// name, the empty one among them, gives an empty string, so the "nothing changed" rows compare
// empty with empty.
QString shownValue(QSLPrintLabelDialog &dialog, const QString &change)
{
    if (change == QLatin1String("footer"))
        return child<QLineEdit>(dialog, "footerLeftEdit")->text();
    if (change == QLatin1String("card width"))
        return QString::number(child<QDoubleSpinBox>(dialog, "cardWidthSpinBox")->value());
    if (change == QLatin1String("print mode"))
        return child<QComboBox>(dialog, "printModeComboBox")->currentText();
    if (change == QLatin1String("zoom"))
        return QString::number(child<QSpinBox>(dialog, "zoomSpinBox")->value());
    if (change == QLatin1String("text colour"))
        return child<QPushButton>(dialog, "labelTextColorButton")->styleSheet();
    return QString();
}

} // namespace

class TestQSLPrintLabelDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaultsAndOneBuild();
    void settingsSurvive();
    void badStoredValues();
    void filters_data();
    void filters();
    void dateRangeIsUtcDays_data();
    void dateRangeIsUtcDays();
    void callsignAndProfileExclusive();
    void labelsGrouped();
    void labelTexts();
    void labelTimesUtc_data();
    void labelTimesUtc();
    void templateChoice();
    void exactAndShownLengths();
    void statusAndButtons();
    void ctrlWheelZoom();
    void cancelledColour();
    void imageFileNames_data();
    void imageFileNames();
    void pdfAndMarking_data();
    void pdfAndMarking();
    void markingIsUtcDate_data();
    void markingIsUtcDate();
    void failedPdfOffersNothing();
    void printToFile();
    void cardImages();
    void cardImagesOverwriteNo();
    void cardImagesOneFails();
    void changeUnderFault_data();
    void changeUnderFault();
    void cardImagesFolderNotStored_data();
    void cardImagesFolderNotStored();
    void screenshot();

private:
    // One database serves the whole run, and init() resets the rows tests depend on. The recorder
    // collects log lines from every test and is cleared for each one.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<LogRecorder> m_log;
};

void TestQSLPrintLabelDialog::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    m_log = std::make_unique<LogRecorder>();
    StationProfile home;
    home.profile_name = QStringLiteral("home");
    home.callsign = QStringLiteral("OK1XYZ");
    home.locator = QStringLiteral("JO70FD");
    StationProfile island = home;
    island.profile_name = QStringLiteral("island");
    // The two profiles share callsign and locator. Only "island" adds an IOTA, so a profile filter
    // on it needs contact 5's EU-001.
    island.iota = QStringLiteral("EU-001");
    StationProfilesManager::instance()->addProfile(home.profile_name, home);
    StationProfilesManager::instance()->addProfile(island.profile_name, island);
    QVERIFY(StationProfilesManager::instance()->save());
    // "home" is made current before any dialog is built, so every dialog starts from it.
    QVERIFY(StationProfilesManager::instance()->setCurProfile1(home.profile_name));

    // "forty" keeps only 40m contacts. "everything" has no rules at all, and filters() expects it
    // to keep every contact.
    QSOFilter band;
    band.filterName = QStringLiteral("forty");
    band.rules << QSOFilterRule{LogbookModel::COLUMN_BAND, 0, QStringLiteral("40m")};
    QVERIFY(QSOFilterManager::instance()->save(band).stored);
    QSOFilter empty;
    empty.filterName = QStringLiteral("everything");
    QVERIFY(QSOFilterManager::instance()->save(empty).stored);
}

void TestQSLPrintLabelDialog::init()
{
    // The settings rows are deleted and the cache is cleared together. Without the clear, values
    // read by an earlier test would still reach the next dialog.
    QVERIFY(exec(QStringLiteral("DELETE FROM contacts")));
    QVERIFY(exec(QStringLiteral("DELETE FROM log_param WHERE name LIKE 'qsllabel/%'")));
    LogParam::clearCache();   // the store keeps the values it read
    QVERIFY(insertFilterContacts());
    // Cleared last, so the recorder holds only lines written during the test itself.
    m_log->clear();
}

void TestQSLPrintLabelDialog::cleanup()
{
}

void TestQSLPrintLabelDialog::defaultsAndOneBuild()
{
    QSLPrintLabelDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Print QSL Labels / Cards"));
    for (const char *name : {"hdrDateEdit", "hdrTimeEdit", "hdrBandEdit", "hdrModeEdit", "hdrQslEdit", "toRadioTextEdit",
                             "footerLeftEdit", "columnHeaderEdit"})
        QCOMPARE(child<QLineEdit>(dialog, name)->text(), QString());
    QCOMPARE(child<QLineEdit>(dialog, "footerRightEdit")->text(), QStringLiteral("TNX & 73"));
    QCOMPARE(child<QLineEdit>(dialog, "dateFormatEdit")->text(), QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(child<QComboBox>(dialog, "printPageSizeComboBox")->currentText(), QStringLiteral("A4"));
    QCOMPARE(child<QComboBox>(dialog, "qslSentComboBox")->currentData().toString(), QStringLiteral("Q"));
    QCOMPARE(child<QComboBox>(dialog, "myCallsignComboBox")->currentText(), QStringLiteral("OK1XYZ"));
    QVERIFY(child<QCheckBox>(dialog, "userFilterCheckBox")->isEnabled());
    // Making the dialog builds no labels; the first build comes only once it is shown.
    QCOMPARE(labelBuilds(*m_log), 0);

    dialog.setModal(false);
    dialog.show();
    QTRY_COMPARE(labelBuilds(*m_log), 1);
    // The short wait checks that no second build follows the first.
    QTest::qWait(50);
    QCOMPARE(labelBuilds(*m_log), 1);
    // My Callsign on OK1XYZ (in any case): four of the five contacts.
    QCOMPARE(sortedIds(dialog), QList<qlonglong>({1, 2, 3, 5}));
    // My Callsign is on by default and excludes only id 4. "1 pages" is the text the dialog
    // writes.
    QCOMPARE(child<QLabel>(dialog, "statusLabel")->text(), QStringLiteral("Labels: 4 (1 pages)"));
}

void TestQSLPrintLabelDialog::settingsSurvive()
{
    // A stored background image must enable the clear button in the dialog that is opened again
    // below.
    QVERIFY(LogParam::setQSLLabelCardBackgroundImage(QImage(QSize(8, 8), QImage::Format_RGB32)));
    {
        // The settings are stored when this dialog goes, at the end of the scope, before the rows
        // are counted.
        QSLPrintLabelDialog dialog;
        child<QComboBox>(dialog, "templateComboBox")->setCurrentIndex(8);
        child<QComboBox>(dialog, "pageSizeComboBox")->setCurrentIndex(1);
        child<QSpinBox>(dialog, "colsSpinBox")->setValue(4);
        child<QSpinBox>(dialog, "rowsSpinBox")->setValue(9);
        // 12.5 is written to every box. A box whose range does not hold it keeps a value inside
        // its range, as the card width check below shows.
        for (const char *name : {"labelWidthSpinBox", "labelHeightSpinBox", "leftMarginSpinBox", "topMarginSpinBox",
                                 "hSpacingSpinBox", "vSpacingSpinBox", "cardWidthSpinBox", "cardHeightSpinBox",
                                 "cardGapSpinBox", "cardLabelWidthSpinBox", "cardLabelHeightSpinBox",
                                 "cardLabelOffsetXSpinBox", "cardLabelOffsetYSpinBox", "callsignSizeSpinBox",
                                 "toRadioSizeSpinBox", "headerSizeSpinBox", "dataSizeSpinBox"})
            child<QDoubleSpinBox>(dialog, name)->setValue(12.5);
        // Numbered texts give each field a value of its own, so two fields swapped when stored or
        // read would show.
        int n = 0;
        for (const char *name : {"footerLeftEdit", "footerRightEdit", "dateFormatEdit", "columnHeaderEdit",
                                 "toRadioTextEdit", "hdrDateEdit", "hdrTimeEdit", "hdrBandEdit", "hdrModeEdit",
                                 "hdrQslEdit"})
            child<QLineEdit>(dialog, name)->setText(QStringLiteral("text %1").arg(n++));
        child<QSpinBox>(dialog, "skipSpinBox")->setValue(3);
        child<QSpinBox>(dialog, "zoomSpinBox")->setValue(150);
        child<QSpinBox>(dialog, "maxRowsSpinBox")->setValue(6);
        child<QComboBox>(dialog, "printModeComboBox")->setCurrentIndex(1);
        child<QComboBox>(dialog, "printPageSizeComboBox")->setCurrentIndex(1);
        child<QCheckBox>(dialog, "printBordersCheckBox")->setChecked(true);
        child<QCheckBox>(dialog, "cardLabelOpaqueBackgroundCheckBox")->setChecked(false);
        auto *extra = child<QComboBox>(dialog, "extraColumnComboBox");
        // Falls back to index 3 when name_intl is not offered.
        extra->setCurrentIndex(extra->findData(QStringLiteral("name_intl")) >= 0
                                   ? extra->findData(QStringLiteral("name_intl"))
                                   : 3);
    }
    QSqlQuery count(QStringLiteral("SELECT COUNT(*) FROM log_param WHERE name LIKE 'qsllabel/%'"));
    QVERIFY(count.next());
    // 44 rows: changeUnderFault finds the same 44 after a single change, so the whole set of
    // settings is written at once.
    QCOMPARE(count.value(0).toInt(), 44);

    QSLPrintLabelDialog dialog;
    QCOMPARE(child<QComboBox>(dialog, "templateComboBox")->currentIndex(), 8);
    QCOMPARE(child<QComboBox>(dialog, "pageSizeComboBox")->currentIndex(), 1);
    QCOMPARE(child<QSpinBox>(dialog, "colsSpinBox")->value(), 4);
    QCOMPARE(child<QSpinBox>(dialog, "rowsSpinBox")->value(), 9);
    // Editable as the custom grid; only the card mode greys out the whole template section.
    QVERIFY(child<QSpinBox>(dialog, "colsSpinBox")->isEnabledTo(child<QWidget>(dialog, "templateSectionContent")));
    for (const char *name : {"labelWidthSpinBox", "topMarginSpinBox", "vSpacingSpinBox", "cardLabelWidthSpinBox",
                             "cardLabelOffsetYSpinBox", "callsignSizeSpinBox", "dataSizeSpinBox"})
        QCOMPARE(child<QDoubleSpinBox>(dialog, name)->value(), 12.5);
    QCOMPARE(child<QDoubleSpinBox>(dialog, "cardWidthSpinBox")->value(), 50.0);   // kept within its range
    QCOMPARE(child<QLineEdit>(dialog, "footerLeftEdit")->text(), QStringLiteral("text 0"));
    QCOMPARE(child<QLineEdit>(dialog, "hdrQslEdit")->text(), QStringLiteral("text 9"));
    QCOMPARE(child<QSpinBox>(dialog, "skipSpinBox")->value(), 3);
    QCOMPARE(child<QSpinBox>(dialog, "zoomSpinBox")->value(), 150);
    QCOMPARE(child<QSpinBox>(dialog, "maxRowsSpinBox")->value(), 6);
    // Compared by item data, not by the text shown.
    QCOMPARE(child<QComboBox>(dialog, "printModeComboBox")->currentData().toInt(), 1);
    QCOMPARE(child<QComboBox>(dialog, "printPageSizeComboBox")->currentText(), QStringLiteral("Letter"));
    QVERIFY(child<QCheckBox>(dialog, "printBordersCheckBox")->isChecked());
    QVERIFY(!child<QCheckBox>(dialog, "cardLabelOpaqueBackgroundCheckBox")->isChecked());
    QVERIFY(child<QComboBox>(dialog, "extraColumnComboBox")->currentIndex() > 0);
    QVERIFY(child<QPushButton>(dialog, "clearCardBackgroundButton")->isEnabled());
    QVERIFY(child<QPushButton>(dialog, "exportImagesButton")->isVisibleTo(&dialog));
}

void TestQSLPrintLabelDialog::badStoredValues()
{
    // Each value is out of range, unknown or unreadable. The dialog must fall back to a usable
    // value for every one of them.
    QVERIFY(exec(QStringLiteral(
        "INSERT INTO log_param (name, value) VALUES ('qsllabel/template', '99'), ('qsllabel/print_mode', '5'), "
        "('qsllabel/page_size', '3'), ('qsllabel/extra_column', 'no_such_column'), "
        "('qsllabel/text_color', 'not a colour'), ('qsllabel/card_label_background_color', 'nor this'), "
        "('qsllabel/custom_pagesize', '9'), ('qsllabel/max_rows', '50'), ('qsllabel/zoom', '500'), "
        "('qsllabel/card_background_image', 'not an image')")));
    QSLPrintLabelDialog dialog;
    QCOMPARE(child<QComboBox>(dialog, "templateComboBox")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(dialog, "printModeComboBox")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(dialog, "printPageSizeComboBox")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(dialog, "extraColumnComboBox")->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(dialog, "pageSizeComboBox")->currentIndex(), 0);
    // The stored 50 comes back as 10 and the stored 500 as 200. ctrlWheelZoom shows that 200 is
    // the top of the zoom range.
    QCOMPARE(child<QSpinBox>(dialog, "maxRowsSpinBox")->value(), 10);
    QCOMPARE(child<QSpinBox>(dialog, "zoomSpinBox")->value(), 200);
    // Colours appear in the style sheet as #AARRGGBB: opaque black text and an opaque white
    // background.
    QVERIFY(child<QPushButton>(dialog, "labelTextColorButton")->styleSheet().contains("#ff000000"));
    QVERIFY(child<QPushButton>(dialog, "cardLabelBackgroundColorButton")->styleSheet().contains("#ffffffff"));
    // An image that cannot be read counts as no image.
    QVERIFY(!child<QPushButton>(dialog, "clearCardBackgroundButton")->isEnabled());
}

void TestQSLPrintLabelDialog::filters_data()
{
    QTest::addColumn<QString>("box");      // the filter turned on; empty: none
    QTest::addColumn<QString>("choice");   // its combo box text
    QTest::addColumn<QList<qlonglong>>("ids");

    // Fixture: id 2 is logged as lower-case "ok1xyz", id 4 as OK1XYZ/P with grid JN79AA, and only
    // id 5 has EU-001.
    QTest::newRow("no filter: every contact") << "" << "" << QList<qlonglong>{1, 2, 3, 4, 5};
    QTest::newRow("my callsign in any case") << "myCallsignCheckBox" << "OK1XYZ" << QList<qlonglong>{1, 2, 3, 5};
    QTest::newRow("other callsign") << "myCallsignCheckBox" << "OK1XYZ/P" << QList<qlonglong>{4};
    // The profile match leaves out id 2 (ok1xyz), which My Callsign on OK1XYZ keeps. It also
    // leaves out id 4, whose callsign and grid differ.
    QTest::newRow("profile: callsign and grid") << "stationProfileCheckBox" << "home" << QList<qlonglong>{1, 3, 5};
    QTest::newRow("profile filling more") << "stationProfileCheckBox" << "island" << QList<qlonglong>{5};
    // Queued is qsl_sent 'Q', held only by ids 2 and 3.
    QTest::newRow("qsl sent queued") << "qslSentCheckBox" << "Queued" << QList<qlonglong>{2, 3};
    // Only id 3 matches, because filters() moves it to 40m first.
    QTest::newRow("user filter") << "userFilterCheckBox" << "forty" << QList<qlonglong>{3};
    QTest::newRow("rule-less user filter") << "userFilterCheckBox" << "everything" << QList<qlonglong>{1, 2, 3, 4, 5};
    // The rules table is away while the filter is ticked, so reading the filter fails and nothing
    // is labelled.
    QTest::newRow("unreadable user filter") << "userFilterCheckBox" << "unreadable" << QList<qlonglong>{};
}

void TestQSLPrintLabelDialog::filters()
{
    QFETCH(QString, box);
    QFETCH(QString, choice);
    QFETCH(QList<qlonglong>, ids);

    // Gives the "forty" filter exactly one contact.
    QVERIFY(exec(QStringLiteral("UPDATE contacts SET band = '40m' WHERE id = 3")));
    const bool unreadable = choice == QLatin1String("unreadable");
    QSLPrintLabelDialog dialog;
    // My Callsign is on by default. It is turned off so that each row tests its own filter alone.
    child<QCheckBox>(dialog, "myCallsignCheckBox")->setChecked(false);
    if (!box.isEmpty()) {
        // Each combo box's name is its check box's name with CheckBox replaced by ComboBox.
        const QString comboName = QString(box).replace(QStringLiteral("CheckBox"), QStringLiteral("ComboBox"));
        auto *combo = dialog.findChild<QComboBox *>(comboName);
        QVERIFY(combo);
        // The unreadable row picks "forty", a real filter, and breaks its table only afterwards.
        combo->setCurrentText(unreadable ? QStringLiteral("forty") : choice);
        QCOMPARE(combo->currentText(), unreadable ? QStringLiteral("forty") : choice);
        // The table is renamed only around the tick, when the labels are built. It is put back at
        // once so later rows and tests find it.
        if (unreadable)
            QVERIFY(exec(QStringLiteral("ALTER TABLE qso_filter_operators RENAME TO qso_filter_operators_away")));
        dialog.findChild<QCheckBox *>(box)->setChecked(true);
        if (unreadable)
            QVERIFY(exec(QStringLiteral("ALTER TABLE qso_filter_operators_away RENAME TO qso_filter_operators")));
    }
    // Each check box builds the labels at once.
    QCOMPARE(sortedIds(dialog), ids);
    // The failure must also be logged, not only show as an empty list.
    if (unreadable)
        QVERIFY(!m_log->matching(QStringLiteral("tuvo.ui.qslprintlabeldialog.runtime"),
                                 QStringLiteral("Cannot read the user filter"))
                     .isEmpty());
}

void TestQSLPrintLabelDialog::dateRangeIsUtcDays_data()
{
    QTest::addColumn<QByteArray>("zone");
    // UTC+14: in July, the local date runs a day ahead of the UTC date for much of the day.
    QTest::newRow("UTC+14") << QByteArray("Pacific/Kiritimati");
    // The POSIX name has its sign inverted: Etc/GMT+12 is UTC-12.
    QTest::newRow("UTC-12") << QByteArray("Etc/GMT+12");
}

void TestQSLPrintLabelDialog::dateRangeIsUtcDays()
{
    QFETCH(QByteArray, zone);
    const TimeZone timeZone(zone);
    QSLPrintLabelDialog dialog;
    child<QCheckBox>(dialog, "myCallsignCheckBox")->setChecked(false);
    child<QDateEdit>(dialog, "startDateEdit")->setDate(QDate(2025, 7, 26));
    child<QDateEdit>(dialog, "endDateEdit")->setDate(QDate(2025, 7, 27));
    // The dates are set before the box is ticked, so the build it causes already sees both ends of
    // the range.
    child<QCheckBox>(dialog, "dateRangeCheckBox")->setChecked(true);
    // 25 July 23:59:59 and 28 July 00:00:00 UTC fall outside; both ends of the range count whole.
    QCOMPARE(sortedIds(dialog), QList<qlonglong>({2, 3, 5}));
}

void TestQSLPrintLabelDialog::callsignAndProfileExclusive()
{
    QSLPrintLabelDialog dialog;
    auto *callsign = child<QCheckBox>(dialog, "myCallsignCheckBox");
    auto *profile = child<QCheckBox>(dialog, "stationProfileCheckBox");
    auto *profileBox = child<QComboBox>(dialog, "stationProfileComboBox");
    QVERIFY(callsign->isChecked());
    profileBox->setCurrentText(QStringLiteral("island"));
    // Cleared after choosing the profile, so only the builds caused by the tick are counted.
    m_log->clear();
    // Ticking the profile unticks My Callsign. The two never hold together, and the switch causes
    // one build, not two.
    profile->setChecked(true);
    QVERIFY(!callsign->isChecked());
    QVERIFY(!child<QComboBox>(dialog, "myCallsignComboBox")->isEnabled());
    QVERIFY(profileBox->isEnabled());
    QVERIFY(profileBox->toolTip().startsWith(QStringLiteral("QSOs matching this station profile<br/>")));
    QVERIFY(profileBox->toolTip().contains(QStringLiteral("EU-001")));
    QCOMPARE(sortedIds(dialog), QList<qlonglong>({5}));
    QCOMPARE(labelBuilds(*m_log), 1);

    // The reverse: the profile box is unticked, disabled and loses its tooltip, again with exactly
    // one more build.
    callsign->setChecked(true);
    QVERIFY(!profile->isChecked());
    QVERIFY(!profileBox->isEnabled());
    QCOMPARE(profileBox->toolTip(), QString());
    QCOMPARE(sortedIds(dialog), QList<qlonglong>({1, 2, 3, 5}));
    QCOMPARE(labelBuilds(*m_log), 2);
}

void TestQSLPrintLabelDialog::labelsGrouped()
{
    // The fixture is removed, so only the eleven contacts below count.
    QVERIFY(exec(QStringLiteral("DELETE FROM contacts")));
    // Nine contacts of Q2BB (three of them logged in lower case), then two of Q3CC.
    for (int i = 0; i < 9; ++i)
        QVERIFY(insert({{"callsign", i % 3 == 1 ? "q2bb" : "Q2BB"},
                        {"start_time", QStringLiteral("2025-07-26T%1:00:00.000Z").arg(10 + i)},
                        {"station_callsign", "OK1XYZ"},
                        {"band", "20m"},
                        {"mode", "CW"}}));
    for (int i = 0; i < 2; ++i)
        QVERIFY(insert({{"callsign", "Q3CC"},
                        {"start_time", QStringLiteral("2025-07-20T0%1:00:00.000Z").arg(i)},
                        {"station_callsign", "OK1XYZ"},
                        {"band", "40m"},
                        {"mode", "CW"}}));
    QSLPrintLabelDialog dialog;
    dialog.refreshData();
    const QList<QSLLabelData> labels = dialog.currentLabels();
    // The nine Q2BB contacts are split 4, 4 and 1 over three labels, lower-case ones included;
    // Q3CC's two fit on one. That makes four labels.
    QCOMPARE(labels.size(), 4);
    QCOMPARE(labels.at(0).callsign, QStringLiteral("Q2BB"));
    QCOMPARE(labels.at(0).rows.size(), 4);
    QCOMPARE(labels.at(1).rows.size(), 4);
    QCOMPARE(labels.at(2).rows.size(), 1);
    QCOMPARE(labels.at(2).callsign, QStringLiteral("Q2BB"));
    QCOMPARE(labels.at(3).callsign, QStringLiteral("Q3CC"));
    QCOMPARE(labels.at(3).rows.size(), 2);
    QStringList times;
    for (int i = 0; i < 3; ++i)
        for (const QSLLabelRow &row : labels.at(i).rows)
            times << row.time;
    // The rows stay in time order across the three labels of the split group.
    QCOMPARE(times, QStringList({"10:00", "11:00", "12:00", "13:00", "14:00", "15:00", "16:00", "17:00", "18:00"}));
    // The renderer gets the same four labels that the dialog reports.
    QCOMPARE(dialog.labelRenderer().labelCount(), 4);
}

void TestQSLPrintLabelDialog::labelTexts()
{
    QVERIFY(exec(QStringLiteral("DELETE FROM contacts")));
    // A null member leaves that column out of the insert, so it stays NULL.
    struct Row
    {
        const char *callsign, *mode, *submode, *qsl, *lotw, *eqsl, *dcl, *name;
    };
    const Row rows[] = {
        {"Q4A", "SSB", "LSB", "N", "N", "N", "N", "Ann"},   {"Q4B", "SSB", nullptr, nullptr, nullptr, "Y", nullptr, nullptr},
        {"Q4C", "MFSK", "FT4", "N", "N", nullptr, "y", "Cy"}, {"Q4D", "FT8", nullptr, nullptr, "Y", nullptr, nullptr, "Di"},
        {"Q4E", "SSB", "USB", "R", "N", "I", "N", "Ed"},
    };
    for (const Row &row : rows) {
        QVariantMap values{{"callsign", row.callsign}, {"start_time", "2025-07-26T14:05:00.000Z"},
                           {"station_callsign", "OK1XYZ"}, {"band", "20m"}, {"mode", row.mode}};
        // name_intl and name get the same value, so the check below holds whichever of the two the
        // extra column offers.
        const std::pair<const char *, const char *> optional[] = {{"submode", row.submode}, {"qsl_rcvd", row.qsl},
                                                                  {"lotw_qsl_rcvd", row.lotw}, {"eqsl_qsl_rcvd", row.eqsl},
                                                                  {"dcl_qsl_rcvd", row.dcl}, {"name_intl", row.name},
                                                                  {"name", row.name}};
        for (const auto &[column, value] : optional)
            if (value)
                values.insert(QLatin1String(column), QLatin1String(value));
        QVERIFY(insert(values));
    }
    QSLPrintLabelDialog dialog;
    auto *extra = child<QComboBox>(dialog, "extraColumnComboBox");
    QCOMPARE(extra->currentText(), QStringLiteral("Empty"));
    // A blank date format falls back to yyyy-MM-dd, as the dates checked below show.
    child<QLineEdit>(dialog, "dateFormatEdit")->setText(QStringLiteral("   "));
    dialog.refreshData();
    QList<QSLLabelData> labels = dialog.currentLabels();
    QCOMPARE(labels.size(), 5);
    const QStringList modes = {"SSB", "SSB", "FT4", "FT8", "SSB"};
    const QStringList qsl = {"PSE", "TNX", "TNX", "TNX", "PSE"};
    for (int i = 0; i < 5; ++i) {
        const QSLLabelRow &row = labels.at(i).rows.first();
        QCOMPARE(row.mode, modes.at(i));
        QCOMPARE(row.qsl, qsl.at(i));
        // The band is shown in upper case: 20m becomes 20M.
        QCOMPARE(row.band, QStringLiteral("20M"));
        QCOMPARE(row.date, QStringLiteral("2025-07-26"));
        QCOMPARE(row.extra, QString());
    }

    // Index 0 is "Empty", so a found column must have an index above 0.
    int name = extra->findData(QStringLiteral("name_intl"));
    if (name < 0)
        name = extra->findData(QStringLiteral("name"));
    QVERIFY(name > 0);
    extra->setCurrentIndex(name);
    // There is no refreshData: changing the column is enough for the labels read here to carry it.
    labels = dialog.currentLabels();
    QCOMPARE(labels.at(0).rows.first().extra, QStringLiteral("Ann"));
    QCOMPARE(labels.at(1).rows.first().extra, QString());   // NULL
    QCOMPARE(labels.at(2).rows.first().extra, QStringLiteral("Cy"));
}

void TestQSLPrintLabelDialog::labelTimesUtc_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::newRow("Tokyo") << QByteArray("Asia/Tokyo");
    QTest::newRow("Los Angeles") << QByteArray("America/Los_Angeles");
}

void TestQSLPrintLabelDialog::labelTimesUtc()
{
    QFETCH(QByteArray, zone);
    const TimeZone timeZone(zone);
    QSLPrintLabelDialog dialog;
    child<QLineEdit>(dialog, "dateFormatEdit")->setText(QStringLiteral("dd.MM.yyyy"));
    const QList<QSLLabelData> labels = dialog.currentLabels();
    // Four labels, because My Callsign is on and leaves out id 4.
    QCOMPARE(labels.size(), 4);
    QCOMPARE(labels.at(0).callsign, QStringLiteral("Q1AA"));
    // The dates and times are UTC. In Tokyo, UTC+9, Q1AA's 23:59:59Z would be the 26th locally; in
    // Los Angeles, Q1AB's 00:00Z would be the 25th.
    QCOMPARE(labels.at(0).rows.first().date, QStringLiteral("25.07.2025"));
    QCOMPARE(labels.at(0).rows.first().time, QStringLiteral("23:59"));
    QCOMPARE(labels.at(1).rows.first().date, QStringLiteral("26.07.2025"));
    QCOMPARE(labels.at(1).rows.first().time, QStringLiteral("00:00"));
}

void TestQSLPrintLabelDialog::templateChoice()
{
    QSLPrintLabelDialog dialog;
    dialog.refreshData();
    auto *templates = child<QComboBox>(dialog, "templateComboBox");
    auto *paper = child<QComboBox>(dialog, "printPageSizeComboBox");
    QCOMPARE(paper->currentText(), QStringLiteral("A4"));
    // Cleared so that only the builds caused by the template change are counted.
    m_log->clear();
    templates->setCurrentText(QStringLiteral("Avery 5160 / 8160"));
    // Choosing a Letter template switches the paper to Letter as well.
    QCOMPARE(paper->currentText(), QStringLiteral("Letter"));
    // A single build, although the template also changes the paper and the grid.
    QCOMPARE(labelBuilds(*m_log), 1);
    QCOMPARE(child<QSpinBox>(dialog, "colsSpinBox")->value(), 3);
    QCOMPARE(child<QSpinBox>(dialog, "rowsSpinBox")->value(), 10);
    QVERIFY(!child<QSpinBox>(dialog, "colsSpinBox")->isEnabled());
    // 3 columns × 10 rows = 30 labels a page; 215.9 × 279.4 mm is Letter.
    QCOMPARE(dialog.labelRenderer().labelsPerPage(), 30);
    QCOMPARE(dialog.labelRenderer().pageSizeMm(), QSizeF(215.9, 279.4));

    // An A4 template printed on Letter keeps its grid.
    templates->setCurrentIndex(0);
    QCOMPARE(paper->currentText(), QStringLiteral("A4"));
    paper->setCurrentText(QStringLiteral("Letter"));
    // Template 0 keeps its 24 labels a page on Letter paper.
    QCOMPARE(dialog.labelRenderer().labelsPerPage(), 24);
    QCOMPARE(dialog.labelRenderer().pageSizeMm(), QSizeF(215.9, 279.4));
}

void TestQSLPrintLabelDialog::exactAndShownLengths()
{
    QSLPrintLabelDialog dialog;
    // Borders are on, so each label draws an outlined rectangle whose position can be read.
    child<QCheckBox>(dialog, "printBordersCheckBox")->setChecked(true);
    auto *templates = child<QComboBox>(dialog, "templateComboBox");
    templates->setCurrentText(QStringLiteral("Avery 5163 / 8163"));
    auto *left = child<QDoubleSpinBox>(dialog, "leftMarginSpinBox");
    // The margin is shown rounded to one decimal.
    QCOMPARE(left->text(), QStringLiteral("4.8 mm"));

    // The first label's outline, at 10 units a millimetre.
    auto firstOutlineX = [&dialog] {
        RecordingDevice device;
        QPainter painter(&device);
        dialog.labelRenderer().drawPage(&painter, 0);
        painter.end();
        // -1 when nothing outlined was drawn.
        return device.engine.rects.isEmpty() ? -1.0 : device.engine.rects.first().rect.x();
    };
    // 47.62 units is 4.762 mm: the template's exact margin, not the 4.8 shown.
    QCOMPARE(firstOutlineX(), 47.62);
    templates->setCurrentText(QStringLiteral("Custom"));
    QVERIFY(left->isEnabled());
    QCOMPARE(child<QSpinBox>(dialog, "colsSpinBox")->value(), 2);
    // Custom takes over the values as shown, so 4.8 mm becomes 48.0 units.
    QCOMPARE(firstOutlineX(), 48.0);
}

void TestQSLPrintLabelDialog::statusAndButtons()
{
    QSLPrintLabelDialog dialog;
    dialog.refreshData();
    auto *status = child<QLabel>(dialog, "statusLabel");
    auto *images = child<QPushButton>(dialog, "exportImagesButton");
    auto *print = child<QPushButton>(dialog, "printButton");
    auto *pdf = child<QPushButton>(dialog, "exportPdfButton");
    QCOMPARE(status->text(), QStringLiteral("Labels: 4 (1 pages)"));
    // The image export exists only in card mode.
    QVERIFY(!images->isVisibleTo(&dialog));
    QVERIFY(print->isEnabled() && pdf->isEnabled());
    QCOMPARE(child<QLabel>(dialog, "pageLabel")->text(), QStringLiteral("Page 1 of 1"));
    QVERIFY(!child<QLabel>(dialog, "previewLabel")->pixmap().isNull());

    // Card mode opens the card section and disables the template section.
    child<QComboBox>(dialog, "printModeComboBox")->setCurrentIndex(1);
    QCOMPARE(status->text(), QStringLiteral("Cards: 4 (1 pages)"));
    QVERIFY(images->isVisibleTo(&dialog) && images->isEnabled());
    QVERIFY(child<QToolButton>(dialog, "cardSectionButton")->isChecked());
    QVERIFY(!child<QToolButton>(dialog, "templateSectionButton")->isEnabled());
    child<QSpinBox>(dialog, "skipSpinBox")->setValue(1);
    // Four cards fill one page. One skipped place pushes the last card onto a second page.
    QCOMPARE(status->text(), QStringLiteral("Cards: 4 (2 pages)"));
    QVERIFY(child<QPushButton>(dialog, "nextPageButton")->isEnabled());
    child<QPushButton>(dialog, "nextPageButton")->click();
    QCOMPARE(child<QLabel>(dialog, "pageLabel")->text(), QStringLiteral("Page 2 of 2"));
    QVERIFY(child<QPushButton>(dialog, "prevPageButton")->isEnabled());

    // Nothing selected: no output, no page, the empty preview.
    child<QComboBox>(dialog, "myCallsignComboBox")->setCurrentText(QStringLiteral("OK1XYZ/P"));
    child<QCheckBox>(dialog, "qslSentCheckBox")->setChecked(true);
    QCOMPARE(status->text(), QStringLiteral("Cards: 0 (0 pages)"));
    QVERIFY(!print->isEnabled() && !pdf->isEnabled() && !images->isEnabled());
    QCOMPARE(child<QLabel>(dialog, "pageLabel")->text(), QStringLiteral("Page 0 of 0"));
    QCOMPARE(child<QLabel>(dialog, "previewLabel")->text(), QStringLiteral("No matching QSOs found"));
    // Back in label mode, the wording changes but the count stays at zero.
    child<QComboBox>(dialog, "printModeComboBox")->setCurrentIndex(0);
    QCOMPARE(status->text(), QStringLiteral("Labels: 0 (0 pages)"));
}

void TestQSLPrintLabelDialog::ctrlWheelZoom()
{
    QSLPrintLabelDialog dialog;
    auto *zoom = child<QSpinBox>(dialog, "zoomSpinBox");
    QWidget *viewport = child<QScrollArea>(dialog, "previewScrollArea")->viewport();
    // One wheel notch is 120 in angleDelta. The event goes to the viewport, where the dialog
    // handles the wheel.
    auto wheel = [viewport](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        return QCoreApplication::sendEvent(viewport, &event);
    };
    QCOMPARE(zoom->value(), 100);
    wheel(120, Qt::ControlModifier);
    // One notch with Ctrl is a step of 5, from 100 to 105, and the slider follows the spin box.
    QCOMPARE(zoom->value(), 105);
    QCOMPARE(child<QSlider>(dialog, "zoomSlider")->value(), 105);
    wheel(-120, Qt::ControlModifier);
    wheel(-120, Qt::ControlModifier);
    // 105 − 5 − 5 = 95.
    QCOMPARE(zoom->value(), 95);
    wheel(120, Qt::NoModifier);
    // Without Ctrl, the wheel leaves the zoom alone.
    QCOMPARE(zoom->value(), 95);
    zoom->setValue(200);
    wheel(120, Qt::ControlModifier);
    // Steps beyond the top of 200 and the bottom of 25 are ignored.
    QCOMPARE(zoom->value(), 200);
    zoom->setValue(25);
    wheel(-120, Qt::ControlModifier);
    QCOMPARE(zoom->value(), 25);
}

void TestQSLPrintLabelDialog::cancelledColour()
{
    QSLPrintLabelDialog dialog;
    auto *button = child<QPushButton>(dialog, "labelTextColorButton");
    const QString before = button->styleSheet();
    DialogAnswerer answerer;
    // A colour is chosen before the reject, so the test proves that cancelling discards even a
    // changed choice.
    answerer.setDialogHandler([](QDialog *shown) {
        if (auto *colours = qobject_cast<QColorDialog *>(shown)) {
            colours->setCurrentColor(Qt::red);
            colours->reject();
        }
    });
    button->click();
    QCOMPARE(titles(answerer), QStringList({"Select Label Text Color"}));
    QCOMPARE(button->styleSheet(), before);

    answerer.setDialogHandler([](QDialog *shown) {
        if (auto *colours = qobject_cast<QColorDialog *>(shown)) {
            colours->setCurrentColor(QColor(0, 0, 128));
            colours->accept();
        }
    });
    button->click();
    // Navy appears as #AARRGGBB, ff000080.
    QCOMPARE(button->styleSheet(), QStringLiteral("background-color: #ff000080; color: white;"));
}

void TestQSLPrintLabelDialog::imageFileNames_data()
{
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    // The index counts from 0, and the name uses index + 1, padded to three digits. Then come the
    // callsign in upper case with "/" as "_", the date, and the time with ":" as "_".
    QTest::newRow("portable call") << "q1abc/p" << "2025-07-26" << "14:05" << 0 << "001_Q1ABC_P_2025-07-26_14_05.jpg";
    // Spaces are trimmed, dots become "_", and an empty time is left out; 41 gives 042.
    QTest::newRow("dots and spaces") << " Q2X " << "26.07.2025" << "" << 41 << "042_Q2X_26_07_2025.jpg";
    // With no usable character in the callsign, the fixed name qsl_card is used.
    QTest::newRow("nothing left") << "*?" << "" << "" << 2 << "003_qsl_card.jpg";
    // 999 gives 1000: the padding sets a minimum width and never cuts digits.
    QTest::newRow("no call") << "" << "" << "" << 999 << "1000_qsl_card.jpg";
}

void TestQSLPrintLabelDialog::imageFileNames()
{
    QFETCH(QString, callsign);
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(int, index);
    QFETCH(QString, name);
    QSLLabelData label;
    label.callsign = callsign;
    // Only the first row's date and time appear in the name.
    label.rows << QSLLabelRow{date, time, "20M", "CW", "PSE", ""};
    QCOMPARE(QSLPrintLabelDialog::imageExportFileName(label, index), name);
}

void TestQSLPrintLabelDialog::pdfAndMarking_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("no changes nothing") << false;
    QTest::newRow("yes marks the labelled contacts") << true;
}

void TestQSLPrintLabelDialog::pdfAndMarking()
{
    if (tool(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdfinfo (poppler-utils) is not installed");
    QFETCH(bool, yes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("labels.pdf"));
    QSLPrintLabelDialog dialog;
    // One row a label and 22 places skipped: with 24 labels a page, 22 + 4 = 26 places need two
    // pages.
    child<QSpinBox>(dialog, "maxRowsSpinBox")->setValue(1);
    child<QSpinBox>(dialog, "skipSpinBox")->setValue(22);
    QCoreApplication::processEvents();   // the first build, queued when the dialog was made
    QCOMPARE(dialog.labelRenderer().pageCount(), 2);
    // Logged after the labels were built: it has no label and must stay unmarked.
    QVERIFY(insert({{"id", 6}, {"callsign", "Q1ZZ"}, {"start_time", "2025-07-26T13:00:00Z"},
                    {"station_callsign", "OK1XYZ"}, {"qsl_sent", "N"}}));

    DialogAnswerer answerer;
    // This answers the "Mark as Sent" question that follows the export.
    answerer.setMessageBoxButton(yes ? QMessageBox::Yes : QMessageBox::No);
    answerer.setDialogHandler([&path](QDialog *shown) { answerFile(shown, path); });
    child<QPushButton>(dialog, "exportPdfButton")->click();
    // The save dialog first, then the question.
    QCOMPARE(titles(answerer), QStringList({"Export PDF", "Mark as Sent"}));
    QCOMPARE(pdfPages(path), 2);
    // QSettings remembers the folder, not the file.
    QCOMPARE(QSettings().value(QStringLiteral("qsllabel/last_pdf_path")).toString(), dir.path());

    QSqlQuery marked(QStringLiteral("SELECT id FROM contacts WHERE qsl_sent = 'Y' ORDER BY id"));
    QList<qlonglong> ids;
    while (marked.next())
        ids << marked.value(0).toLongLong();
    // Id 4 was Y from the start. Yes marks 1, 2, 3 and 5, the labelled contacts, and leaves id 6
    // alone.
    QCOMPARE(ids, yes ? QList<qlonglong>({1, 2, 3, 4, 5}) : QList<qlonglong>({4}));
    // Yes gives a sent date to the four it marks; No gives none.
    QCOMPARE(textAt("SELECT COUNT(*) FROM contacts WHERE qsl_sdate IS NOT NULL"), yes ? "4" : "0");
    QCOMPARE(textAt("SELECT qsl_sent FROM contacts WHERE id = 6"), QStringLiteral("N"));
}

void TestQSLPrintLabelDialog::markingIsUtcDate_data()
{
    dateRangeIsUtcDays_data();   // the zones furthest ahead of and behind UTC
}

void TestQSLPrintLabelDialog::markingIsUtcDate()
{
    QFETCH(QByteArray, zone);
    const TimeZone timeZone(zone);
    QTemporaryDir dir;
    QSLPrintLabelDialog dialog;
    child<QCheckBox>(dialog, "myCallsignCheckBox")->setChecked(false);
    child<QCheckBox>(dialog, "qslSentCheckBox")->setChecked(true);   // Queued: ids 2 and 3
    DialogAnswerer answerer;
    answerer.setMessageBoxButton(QMessageBox::Yes);
    answerer.setDialogHandler(
        [path = dir.filePath(QStringLiteral("q.pdf"))](QDialog *shown) { answerFile(shown, path); });
    child<QPushButton>(dialog, "exportPdfButton")->click();
    QCOMPARE(titles(answerer), QStringList({"Export PDF", "Mark as Sent"}));
    // SQLite's date('now') is the UTC date, so the marking date must equal it whatever TZ says.
    const QString today = textAt("SELECT date('now')");
    QCOMPARE(textAt("SELECT group_concat(id || ' ' || qsl_sent || ' ' || qsl_sdate, ', ') FROM contacts "
                    "WHERE qsl_sdate IS NOT NULL"),
             QStringLiteral("2 Y %1, 3 Y %1").arg(today));
}

void TestQSLPrintLabelDialog::failedPdfOffersNothing()
{
    QTemporaryDir dir;
    QSLPrintLabelDialog dialog;
    dialog.refreshData();
    DialogAnswerer answerer;
    answerer.setMessageBoxButton(QMessageBox::Yes);
    // A folder that does not exist makes the PDF impossible to write.
    answerer.setDialogHandler([path = dir.filePath(QStringLiteral("missing/labels.pdf"))](QDialog *shown) {
        answerFile(shown, path);
    });
    child<QPushButton>(dialog, "exportPdfButton")->click();
    // The second title is the error box. Marking is never offered.
    QCOMPARE(titles(answerer), QStringList({"Export PDF", "Export PDF"}));
    QVERIFY(answerer.answered().last().text.contains(QStringLiteral("could not be written")));
    QCOMPARE(textAt("SELECT COUNT(*) FROM contacts WHERE qsl_sdate IS NOT NULL"), QStringLiteral("0"));
}

void TestQSLPrintLabelDialog::printToFile()
{
    if (tool(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdfinfo (poppler-utils) is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    QSLPrintLabelDialog dialog;
    child<QComboBox>(dialog, "printModeComboBox")->setCurrentIndex(1);
    dialog.refreshData();
    QCOMPARE(dialog.labelRenderer().pageCount(), 1);
    DialogAnswerer answerer;
    answerer.setMessageBoxButton(QMessageBox::No);
    // Set only when the print dialog offers a file destination; otherwise the test skips after the
    // click.
    bool toFile = false;
    answerer.setDialogHandler([&](QDialog *shown) {
        auto *print = qobject_cast<QPrintDialog *>(shown);
        if (!print) {
            shown->reject();
            return;
        }
        // The dialog's own "Print to File (PDF)" destination and its file name field.
        for (QComboBox *box : print->findChildren<QComboBox *>()) {
            // Every combo box is searched, because the destination box is found by its item text.
            const int index = box->findText(QStringLiteral("Print to File (PDF)"));
            if (index >= 0) {
                box->setCurrentIndex(index);
                toFile = true;
            }
        }
        // "filename" is the file name field of Qt's own print dialog.
        auto *name = print->findChild<QLineEdit *>(QStringLiteral("filename"));
        if (!toFile || !name) {
            toFile = false;
            print->reject();
            return;
        }
        name->setText(path);
        print->accept();
    });
    child<QPushButton>(dialog, "printButton")->click();
    if (!toFile)
        QSKIP("this print dialog offers no \"Print to File (PDF)\" destination");
    // Printing still asks "Mark as Sent", which is answered No.
    QCOMPARE(titles(answerer).last(), QStringLiteral("Mark as Sent"));
    QCOMPARE(pdfPages(path), 1);
}

void TestQSLPrintLabelDialog::cardImages()
{
    QTemporaryDir dir;
    QSLPrintLabelDialog dialog;
    child<QComboBox>(dialog, "printModeComboBox")->setCurrentIndex(1);
    dialog.refreshData();
    DialogAnswerer answerer;
    answerer.setMessageBoxButton(QMessageBox::No);
    // The folder path answers the folder chooser.
    answerer.setDialogHandler([&dir](QDialog *shown) { answerFile(shown, dir.path()); });
    child<QPushButton>(dialog, "exportImagesButton")->click();
    // The folder chooser, the summary box, then the question.
    QCOMPARE(titles(answerer),
             QStringList({"Export QSL Card Images", "Export QSL Card Images", "Mark as Sent"}));
    QCOMPARE(answerer.answered().at(1).text, QStringLiteral("Exported 4 QSL card image(s)."));
    const QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    // Numbered in label order, with UTC dates and times as in labelTimesUtc.
    QCOMPARE(files, QStringList({"001_Q1AA_2025-07-25_23_59.jpg", "002_Q1AB_2025-07-26_00_00.jpg",
                                 "003_Q1AC_2025-07-27_23_59.jpg", "004_Q1AE_2025-07-26_12_00.jpg"}));
    const QImage card(dir.filePath(files.first()));
    // 11811 dots a metre is 300 dpi, so 1654 × 1063 dots is 140 × 90 mm.
    QCOMPARE(card.size(), QSize(1654, 1063));
    QCOMPARE(card.dotsPerMeterX(), 11811);
    // The folder is stored in the log as the next default.
    QCOMPARE(LogParam::getQSLLabelImageExportPath(QString()), dir.path());
}

void TestQSLPrintLabelDialog::cardImagesOverwriteNo()
{
    QTemporaryDir dir;
    // One file already has the third image's name.
    QFile existing(dir.filePath(QStringLiteral("003_Q1AC_2025-07-27_23_59.jpg")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    QSLPrintLabelDialog dialog;
    child<QComboBox>(dialog, "printModeComboBox")->setCurrentIndex(1);
    dialog.refreshData();
    DialogAnswerer answerer;
    answerer.setMessageBoxButton(QMessageBox::No);
    answerer.setDialogHandler([&dir](QDialog *shown) { answerFile(shown, dir.path()); });
    child<QPushButton>(dialog, "exportImagesButton")->click();
    QCOMPARE(titles(answerer), QStringList({"Export QSL Card Images", "Export QSL Card Images"}));
    // No aborts the whole export: nothing is written, the 3-byte file stays, and marking is never
    // offered.
    QCOMPARE(answerer.answered().last().text, QStringLiteral("Some image files already exist. Overwrite them?"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    QCOMPARE(QFileInfo(existing).size(), 3);
    // The folder is stored all the same.
    QCOMPARE(LogParam::getQSLLabelImageExportPath(QString()), dir.path());
}

void TestQSLPrintLabelDialog::cardImagesOneFails()
{
    // Without ids 1 and 5, the labels are Q1AB and Q1AC.
    QVERIFY(exec(QStringLiteral("DELETE FROM contacts WHERE id IN (1, 5)")));
    QTemporaryDir dir;
    QSLPrintLabelDialog dialog;
    child<QComboBox>(dialog, "printModeComboBox")->setCurrentIndex(1);
    dialog.refreshData();
    QCOMPARE(dialog.currentLabels().size(), 2);
    // Q1AF, logged after the first build, shows up only after the second refreshData, as the third
    // image, 003.
    QVERIFY(insert({{"id", 7}, {"callsign", "Q1AF"}, {"start_time", "2025-07-29T10:00:00Z"},
                    {"station_callsign", "OK1XYZ"}}));
    dialog.refreshData();
    QCOMPARE(dialog.currentLabels().size(), 3);
    // A folder in the way of the second file: it cannot be written.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("002_Q1AC_2025-07-27_23_59.jpg")));
    DialogAnswerer answerer;
    // Yes agrees to overwrite the existing name, but a folder cannot be overwritten.
    answerer.setMessageBoxButton(QMessageBox::Yes);
    answerer.setDialogHandler([&dir](QDialog *shown) { answerFile(shown, dir.path()); });
    child<QPushButton>(dialog, "exportImagesButton")->click();
    // Asked once for the existing name, then the failure; never "Mark as Sent".
    QCOMPARE(titles(answerer),
             QStringList({"Export QSL Card Images", "Export QSL Card Images", "Export QSL Card Images"}));
    // The folder blocks 002; 001 and 003 are written.
    QCOMPARE(answerer.answered().last().text, QStringLiteral("Exported 2 of 3 QSL card images."));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    // With images missing, nothing is marked.
    QCOMPARE(textAt("SELECT COUNT(*) FROM contacts WHERE qsl_sdate IS NOT NULL"), QStringLiteral("0"));
}

void TestQSLPrintLabelDialog::changeUnderFault_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("change");   // empty: none
    QTest::addColumn<bool>("told");        // the operator is told; else one log line at most

    // Each fault gets footer, print mode, zoom and no change; card width and text colour are run
    // under the lock only.
    for (const char *fault : {"lock", "read-only"}) {
        const QByteArray at = QByteArray(", ") + fault;
        QTest::newRow(("footer text" + at).constData()) << fault << "footer" << true;
        QTest::newRow(("print mode" + at).constData()) << fault << "print mode" << true;
        // The zoom is only a view setting, so its loss is logged and not shown to the operator.
        QTest::newRow(("zoom only, a view" + at).constData()) << fault << "zoom" << false;
        QTest::newRow(("nothing changed" + at).constData()) << fault << "" << false;
    }
    QTest::newRow("card width, lock") << "lock" << "card width" << true;
    QTest::newRow("text colour, a member, lock") << "lock" << "text colour" << true;
}

// A dialog closed while the log cannot be written: the layout the operator changed is not
// stored and a warning over the opener says so; the zoom of the preview only gets a log line;
// a dialog closed without a change tries no write at all. Opened again, the dialog shows what
// the log holds; once the fault is gone the same change is stored.
void TestQSLPrintLabelDialog::changeUnderFault()
{
    QFETCH(QString, fault);
    QFETCH(QString, change);
    QFETCH(bool, told);

    // The value a fresh dialog shows before any fault, to compare with later.
    QString shownBefore;
    {
        QSLPrintLabelDialog dialog;
        shownBefore = shownValue(dialog, change);
    }
    QCOMPARE(labelRows(), QStringList());

    DialogAnswerer answerer;
    answerer.setDialogHandler(pickNavy);
    // The log stays unwritable from begin() to end().
    UnwritableLog broken(*m_db, UnwritableLog::fromName(fault));
    QVERIFY(broken.begin());
    m_log->clear();
    {
        // Shown and its labels built, as the operator sees it.
        QSLPrintLabelDialog dialog;
        dialog.setModal(false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_COMPARE(labelBuilds(*m_log), 1);
        makeChange(dialog, change);
        QVERIFY(change.isEmpty() || shownValue(dialog, change) != shownBefore);
        // Cleared so that only dialogs raised by the closing are counted. The colour dialog from
        // makeChange is left out.
        answerer.clear();
    }
    // The warning is posted, so it is shown only when the posted events run, after the dialog is
    // gone.
    QVERIFY(runPostedEvents());
    const QString category = QStringLiteral("tuvo.ui.qslprintlabeldialog.runtime");
    if (told) {
        QCOMPARE(boxTitles(answerer), QStringList({"Tuvo Warning"}));
        const QString text = answerer.answered().first().text;
        // The text names the settings and the fault's reason.
        QVERIFY2(text.contains(QStringLiteral("the label and card settings")) && text.contains(broken.reason()),
                 qPrintable(text));
    } else {
        QCOMPARE(boxTitles(answerer), QStringList());
    }
    QCOMPARE(m_log->matching(category, QStringLiteral("The preview zoom was not stored")).size(),
             change == QLatin1String("zoom") ? 1 : 0);
    // With no change, not even a write transaction is logged.
    if (change.isEmpty())
        QCOMPARE(m_log->matching(QStringLiteral("tuvo.core.logwritetransaction.runtime")).size(), 0);
    QCOMPARE(labelRows(), QStringList());
    {
        // Opened under the fault, the dialog shows the stored value. Closed unchanged, it raises
        // no second warning.
        QSLPrintLabelDialog dialog;
        QCOMPARE(shownValue(dialog, change), shownBefore);
    }
    QVERIFY(runPostedEvents());
    QCOMPARE(boxTitles(answerer).size(), told ? 1 : 0);

    // With the fault lifted, the same change stores all 44 rows, with no further warning.
    broken.end();
    {
        QSLPrintLabelDialog dialog;
        makeChange(dialog, change);
    }
    QVERIFY(runPostedEvents());
    QCOMPARE(boxTitles(answerer).size(), told ? 1 : 0);
    QCOMPARE(labelRows().size(), change.isEmpty() ? 0 : 44);
    QSLPrintLabelDialog dialog;
    // The change lasts: the value differs from the one before, unless there was no change.
    QCOMPARE(shownValue(dialog, change) == shownBefore, change.isEmpty());
}

void TestQSLPrintLabelDialog::cardImagesFolderNotStored_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("lock") << "lock";
    QTest::newRow("read-only") << "read-only";
}

// The folder chosen for the card images is only offered again next time: not stored, it gets a
// log line and the images are written all the same.
void TestQSLPrintLabelDialog::cardImagesFolderNotStored()
{
    QFETCH(QString, fault);

    QTemporaryDir dir;
    UnwritableLog broken(*m_db, UnwritableLog::fromName(fault));
    QVERIFY(broken.begin());
    m_log->clear();
    {
        QSLPrintLabelDialog dialog;
        child<QComboBox>(dialog, "printModeComboBox")->setCurrentIndex(1);
        dialog.refreshData();
        DialogAnswerer answerer;
        answerer.setMessageBoxButton(QMessageBox::No);
        answerer.setDialogHandler([&dir](QDialog *shown) { answerFile(shown, dir.path()); });
        child<QPushButton>(dialog, "exportImagesButton")->click();
        QCOMPARE(titles(answerer),
                 QStringList({"Export QSL Card Images", "Export QSL Card Images", "Mark as Sent"}));
        QCOMPARE(answerer.answered().at(1).text, QStringLiteral("Exported 4 QSL card image(s)."));
        // Put back before the dialog goes: its print mode is a change of its own.
        child<QComboBox>(dialog, "printModeComboBox")->setCurrentIndex(0);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 4);
    const auto lines = m_log->matching(QStringLiteral("tuvo.ui.qslprintlabeldialog.runtime"),
                                       QStringLiteral("The image folder was not remembered"));
    // Exactly one line, carrying the fault's reason.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().message.contains(broken.reason()), qPrintable(lines.first().message));
    // The cache is cleared so that the getter reads the log itself. The default passed in comes
    // back, since nothing was stored.
    LogParam::clearCache();
    QCOMPARE(LogParam::getQSLLabelImageExportPath(QStringLiteral("<none>")), QStringLiteral("<none>"));
}

void TestQSLPrintLabelDialog::screenshot()
{
    Screenshot shot(QStringLiteral("qslprintlabeldialog.png"), Screenshot::Keep::Always);
    QSLPrintLabelDialog dialog;
    dialog.setModal(false);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_COMPARE(labelBuilds(*m_log), 1);
    // Lets the preview paint after the build, before the grab.
    QTest::qWait(50);
    const QImage image = dialog.grab().toImage();
    QVERIFY(shot.save(image));

    for (const char *name : {"filterSectionContent", "printModeSectionContent", "previewScrollArea"}) {
        auto *widget = dialog.findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(widget && widget->isVisible() && widget->height() > 20, name);
    }
    auto *preview = child<QLabel>(dialog, "previewLabel");
    QVERIFY(!preview->pixmap().isNull());
    // The visible preview shows the sheet: white paper with dark text.
    QWidget *viewport = child<QScrollArea>(dialog, "previewScrollArea")->viewport();
    // The viewport's rectangle in dialog coordinates, clipped to the grabbed image.
    const QRect area = QRect(viewport->mapTo(&dialog, QPoint(0, 0)), viewport->size()).intersected(image.rect());
    int dark = 0;
    int white = 0;
    // Every second pixel in each direction is checked. Grey below 100 counts as text, above 250 as
    // paper.
    for (int y = area.top(); y < area.bottom(); y += 2)
        for (int x = area.left(); x < area.right(); x += 2) {
            const int grey = qGray(image.pixel(x, y));
            dark += grey < 100;
            white += grey > 250;
        }
    QVERIFY2(dark > 50, "the preview shows no text");
    QVERIFY2(white > 1000, "the preview shows no paper");
}

QTEST_MAIN(TestQSLPrintLabelDialog)
#include "tst_qslprintlabeldialog.moc"
