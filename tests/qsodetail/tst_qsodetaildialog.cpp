// The contact detail dialog on a migrated database holding an imported contact: the save round
// trip, how each kind of field shows and writes its column, values the pickers lack, change
// marks and Escape, the form's structure, offscreen pictures of its five pages, and where its
// space goes: whole country names, no blank map area, no empty band under a page's rows.

#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTextStream>
#include <QWebEngineView>

#include "common/ctyfileloader.h"
#include "common/dialoganswerer.h"
#include "common/emptyband.h"
#include "common/httpfixtureserver.h"
#include "common/screenshot.h"
#include "common/stored.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "data/data.h"
#include "mappage/pagescript.h"
#include "logformat/adiformat.h"
#include "models/modeltesthelpers.h"
#include "ui/component/smartsearchbox.h"
#include "ui/qsodetaildialog.h"

namespace {

using ModelTest::exec;

// Returns the first row of the contacts table, or an empty record when the query fails or the
// table is empty. The tests keep exactly one row there (init and countryFromTheCheckedSource clear
// the table first), so "first" is the contact the dialog edits.
QSqlRecord storedContact()
{
    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT * FROM contacts")) || !query.next())
        return QSqlRecord();
    return query.record();
}

// Counts the rows the temporary trigger of roundTripKeepsEveryColumn inserts, one per UPDATE on
// main.contacts. It returns -1 when the query fails, for instance before that test has created
// temp.contact_updates.
int updateCount()
{
    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM temp.contact_updates")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

// Whether the widget is on the picture with more than a plain background.
bool drawnOn(const QImage &image, QWidget *widget, QWidget *window)
{
    // The widget's area in window coordinates, clipped to the picture; mapTo needs the widget to
    // lie inside window.
    const QRect rect = QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()).intersected(image.rect());
    // A hidden widget, or one narrower or shorter than 4 px on the picture, counts as not drawn.
    if (!widget->isVisible() || rect.width() < 4 || rect.height() < 4)
        return false;
    // Collects the distinct colours in the area. A flat fill plus one frame colour gives two, so
    // only something more (text, an icon, a gradient) passes. Example: an empty edit drawn in
    // white with a grey frame yields 2 and returns false.
    QSet<QRgb> colours;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            colours.insert(image.pixel(x, y));
    }
    return colours.size() > 2;
}

// The exact style sheet the dialog puts on a changed widget. The tests compare for string
// equality, so any other spelling of the same style would not count as a mark.
const QString kOrange = QStringLiteral("color: orange;");

} // namespace

// QTest runs the private slots in declaration order; init runs before each test function and
// before each data row. All of them share one database, which lives from initTestCase to
// cleanupTestCase.
class TestQSODetailDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void roundTripKeepsEveryColumn();
    void shownValues_data();
    void shownValues();
    void writtenValues_data();
    void writtenValues();
    void changeMarks_data();
    void changeMarks();
    void escapeRevertsOneField();
    void escapeWithNothingToRevertCancels_data();
    void escapeWithNothingToRevertCancels();
    void countryFromTheCheckedSource_data();
    void countryFromTheCheckedSource();
    void focusChain();
    void formLimits();
    void pageTitlesAndMnemonics();
    void screenshotsOfThePages();
    void countryNamesReadWhole_data();
    void countryNamesReadWhole();
    void mapTakesNoRoomWithoutAPage();
    void mapShowsThePathAndLabel();
    void pagesLeaveNoEmptyBand_data();
    void pagesLeaveNoEmptyBand();

private:
    // Builds the dialog on the stored contact without showing it. The tests read widget values
    // right after this returns, so the fields are filled by then.
    std::unique_ptr<QSODetailDialog> open();
    // Opens the dialog at its default size, shown, with its layout settled.
    std::unique_ptr<QSODetailDialog> openShown();
    // Saves whatever the validation says of the fixture: it answers Yes to its question.
    QSODetailDialog::SubmitError save(QSODetailDialog &dialog)
    {
        // The answerer must exist before submitAllChanges, because the question comes up inside
        // that call. It goes away when save returns, so later message boxes are not answered.
        DialogAnswerer answerer;
        answerer.setMessageBoxButton(QMessageBox::Yes);
        return dialog.submitAllChanges();
    }
    // Looks a child up by object name and type and returns nullptr when either does not match.
    template<typename T> static T *field(QSODetailDialog &dialog, const QString &name)
    {
        return dialog.findChild<T *>(name);
    }

    // Created once in initTestCase and released in cleanupTestCase; rows outside the tables init
    // clears persist from case to case.
    std::unique_ptr<TestDatabase> m_db;
};

void TestQSODetailDialog::initTestCase()
{
    // The database is created before any query runs, since exec and QSqlQuery use the default
    // connection.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // Two summits are added once for the whole run; init does not clear sota_summits.
    QVERIFY(exec(QStringLiteral("INSERT INTO sota_summits (summit_code, summit_name, altm) VALUES "
                                "('OK/PL-001', 'Klinovec', 1244), ('W1/HA-001', 'Mount Greylock', 1064)")));
    // Touching Data::instance() here makes the singleton exist after the database is ready and
    // before the first dialog opens.
    Data::instance();
}

void TestQSODetailDialog::cleanupTestCase()
{
    // Releases the database while the QApplication made in main still exists.
    m_db.reset();
}

// Each case starts from the fixture contact as the import stores it and a small country list.
void TestQSODetailDialog::init()
{
    // Clears the table so the import below leaves exactly the one row that storedContact reads.
    QVERIFY(exec(QStringLiteral("DELETE FROM contacts")));
    QVERIFY(exec(QStringLiteral("DELETE FROM dxcc_entities_clublog")));
    // Three entities: 291 is the fixture's DX entity, 503 the own entity, and 230 a third one that
    // the pickers can switch to. Rows elsewhere use these ids (countryBox set to 503, myCountryBox
    // to 230).
    QVERIFY(exec(QStringLiteral(
        "INSERT INTO dxcc_entities_clublog (id, name, prefix, deleted, cont, cqz, ituz) VALUES "
        "(291, 'United States of America', 'K', 0, 'NA', 5, 8), (503, 'Czech Republic', 'OK', 0, 'EU', 15, 28), "
        "(230, 'Fed. Rep. of Germany', 'DL', 0, 'EU', 14, 28)")));
    // Enables every mode so that the mode list holds the fixture's SSB; the "disabled mode" rows
    // turn SSB off again after this.
    QVERIFY(exec(QStringLiteral("UPDATE modes SET enabled = 1")));

    // TUVO_TEST_DATA_DIR is a string literal macro, so the path is joined at compile time.
    QFile file(QStringLiteral(TUVO_TEST_DATA_DIR "/qsodetail/full-contact.adi"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QTextStream stream(&file);
    AdiFormat format(stream, true);
    QString log;
    QTextStream logStream(&log);
    // runImport returns the number of contacts imported; anything but 1 stops the case before the
    // dialog opens.
    QCOMPARE(format.runImport(logStream, nullptr, nullptr, nullptr), 1UL);
}

std::unique_ptr<QSODetailDialog> TestQSODetailDialog::open()
{
    return std::make_unique<QSODetailDialog>(storedContact());
}

std::unique_ptr<QSODetailDialog> TestQSODetailDialog::openShown()
{
    // The window must be shown and exposed before geometry checks mean anything; if exposure times
    // out, callers get nullptr and stop on their QVERIFY.
    auto dialog = open();
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog.get()))
        return nullptr;
    // activate() applies the pending layout at once, so sizes read right after are the settled
    // ones.
    dialog->layout()->activate();
    return dialog;
}

// Opened and saved without edits: every column as stored, upload states untouched, and at most
// one UPDATE (the table model writes nothing when no value differs). Then one edited field:
// one UPDATE, and only that field and its twin differ apart from the upload states.
void TestQSODetailDialog::roundTripKeepsEveryColumn()
{
    // These checks pin down how the import stored the fixture (a timestamp with milliseconds and
    // Z, a date-only QSL date, upload status Y). Any difference after the save is then the
    // dialog's doing.
    const QSqlRecord before = storedContact();
    QVERIFY(!before.isEmpty());
    QCOMPARE(before.value(QStringLiteral("start_time")).toString(), QStringLiteral("2024-01-05T10:30:15.000Z"));
    QCOMPARE(before.value(QStringLiteral("qsl_rdate")).toString(), QStringLiteral("2024-02-01"));
    QCOMPARE(before.value(QStringLiteral("clublog_qso_upload_status")).toString(), QStringLiteral("Y"));

    // A temporary table and trigger count every UPDATE on main.contacts; IF NOT EXISTS lets a
    // rerun in the same connection reuse them.
    QVERIFY(exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS contact_updates (n INTEGER)")));
    QVERIFY(exec(QStringLiteral("DELETE FROM temp.contact_updates")));
    QVERIFY(exec(QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS count_contact_updates AFTER UPDATE ON main.contacts "
                                "BEGIN INSERT INTO contact_updates VALUES (1); END")));
    // Lists the columns whose values differ, comparing by index, which works because both records
    // come from the same SELECT *. Nullness is compared on its own, so NULL against an empty text
    // counts as a difference even where the values compare equal.
    const auto differing = [](const QSqlRecord &a, const QSqlRecord &b) {
        QStringList names;
        for (int i = 0; i < a.count(); ++i) {
            if (a.value(i).isNull() != b.value(i).isNull() || a.value(i) != b.value(i))
                names << a.fieldName(i);
        }
        return names;
    };

    {
        // First pass: open and save with no edit.
        auto dialog = open();
        QSignalSpy updated(dialog.get(), &QSODetailDialog::contactUpdated);
        QCOMPARE(int(save(*dialog)), int(QSODetailDialog::SubmitOK));
        // The signal may fire at most once, and the trigger count must equal the number of
        // emissions, so each emission matches one UPDATE actually written.
        QVERIFY(updated.count() <= 1);
        QCOMPARE(updateCount(), int(updated.count()));
        const QSqlRecord after = storedContact();
        QCOMPARE(after.count(), before.count());
        // An empty list means every column, upload states included, came back as stored.
        QCOMPARE(differing(before, after), QStringList());
    }

    // Clears the counter so the second pass counts only its own UPDATE.
    QVERIFY(exec(QStringLiteral("DELETE FROM temp.contact_updates")));
    {
        auto dialog = open();
        QSignalSpy updated(dialog.get(), &QSODetailDialog::contactUpdated);
        QSqlRecord written;
        // The lambda copies the record the signal carries, which is the one the dialog wrote.
        connect(dialog.get(), &QSODetailDialog::contactUpdated, this, [&written](QSqlRecord &record) { written = record; });
        // The accented text checks the twin columns: comment_intl keeps "Café talk", while comment
        // gets the plain "Cafe talk" (checked at the end of this block).
        field<QLineEdit>(*dialog, QStringLiteral("commentEdit"))->setText(QStringLiteral("Caf\u00E9 talk"));
        QCOMPARE(int(save(*dialog)), int(QSODetailDialog::SubmitOK));
        QCOMPARE(updated.count(), 1);
        QCOMPARE(written.value(QStringLiteral("comment_intl")).toString(), QStringLiteral("Caf\u00E9 talk"));
        // Besides the field, only the upload states that the edit makes due again.
        QStringList changed = differing(before, storedContact());
        // removeAll returns the number of entries it removed; each name must have been in the list
        // exactly once, and what is left may only be upload states.
        QVERIFY(changed.removeAll(QStringLiteral("comment")) == 1 && changed.removeAll(QStringLiteral("comment_intl")) == 1);
        for (const QString &name : changed)
            QVERIFY2(name.endsWith(QLatin1String("_qso_upload_status")), qPrintable(name));
        QCOMPARE(storedContact().value(QStringLiteral("comment")).toString(), QStringLiteral("Cafe talk"));
    }
    // Drops the trigger at the end; the temporary table stays, and the return value is not
    // checked.
    exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.count_contact_updates"));
}

void TestQSODetailDialog::shownValues_data()
{
    // setUp is SQL run before the dialog opens; an empty string keeps the fixture as imported.
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("shown");   // text, or "#n" for a combo's current index

    // The fixture stores the code SAT, and the list shows its name, "Satellite".
    QTest::newRow("propagation code SAT") << QString() << "propagationModeEdit" << "Satellite";
    QTest::newRow("sent via B") << "UPDATE contacts SET qsl_sent_via = 'B'" << "qslSentViaBox" << "Bureau";
    // V has no item in the list, so nothing is selected (index -1); writtenValues checks that the
    // V still survives a save.
    QTest::newRow("received V is no item") << "UPDATE contacts SET qsl_rcvd = 'V'" << "qslPaperReceiveStatusBox" << "#-1";
    QTest::newRow("sent Q") << QString() << "qslPaperSentStatusBox" << "Queued";
    // A NULL date puts the editor at its minimum, which shows the special text "Blank".
    QTest::newRow("QSL date NULL") << "UPDATE contacts SET qsl_rdate = NULL" << "qslPaperReceiveDateEdit" << "Blank";
    // Index 0 of the band list is the placeholder that NULL selects.
    QTest::newRow("band NULL is the placeholder") << "UPDATE contacts SET band = NULL" << "bandTXCombo" << "#0";
    QTest::newRow("band") << QString() << "bandTXCombo" << "20m";
    // Entity 1 is none of the three that init inserts, so the picker stays on its placeholder row
    // 0.
    QTest::newRow("unknown entity is the placeholder") << "UPDATE contacts SET dxcc = 1" << "countryBox" << "#0";
    QTest::newRow("entity") << QString() << "countryBox" << "United States of America";
    QTest::newRow("RX frequency NULL") << "UPDATE contacts SET freq_rx = NULL" << "freqRXEdit" << "Blank";
    QTest::newRow("continent") << QString() << "contEdit" << "NA";
    QTest::newRow("mode") << QString() << "modeEdit" << "SSB";
    QTest::newRow("submode") << QString() << "submodeEdit" << "USB";
    // With SSB disabled, the mode list lacks the stored mode and selects nothing.
    QTest::newRow("disabled mode is no item")
        << "UPDATE modes SET enabled = 0 WHERE name = 'SSB'" << "modeEdit" << "#-1";
    QTest::newRow("note") << QString() << "noteEdit" << "First line of notes";
    // Status labels use the "icon|code" form: the label's text contains the icon name, and its
    // originvalue property holds the stored code.
    QTest::newRow("eQSL received Y") << QString() << "qslEqslReceiveStatusLabel" << "done-24px|Y";
    QTest::newRow("eQSL received N") << "UPDATE contacts SET eqsl_qsl_rcvd = 'N'" << "qslEqslReceiveStatusLabel"
                                     << "close-24px|N";
    QTest::newRow("LoTW received R") << "UPDATE contacts SET lotw_qsl_rcvd = 'R'" << "qslLotwReceiveStatusLabel"
                                     << "close-24px|R";
    // The field shows the international column, name_intl, rather than name.
    QTest::newRow("international name") << "UPDATE contacts SET name_intl = 'J\u00FCrgen'" << "nameEdit"
                                        << "J\u00FCrgen";
}

void TestQSODetailDialog::shownValues()
{
    QFETCH(QString, setUp);
    QFETCH(QString, widget);
    QFETCH(QString, shown);

    // The SQL runs before open, so the dialog reads the changed row.
    if (!setUp.isEmpty())
        QVERIFY(exec(setUp));
    auto dialog = open();
    QWidget *editor = dialog->findChild<QWidget *>(widget);
    QVERIFY(editor);

    // Dispatches on the editor's class; a widget of any other class fails the row.
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // "#-1" becomes mid(1) = "-1", and toInt gives -1, the index of an empty selection.
        if (shown.startsWith(QLatin1Char('#')))
            QCOMPARE(combo->currentIndex(), shown.mid(1).toInt());
        else
            QCOMPARE(combo->currentText(), shown);
    } else if (auto *box = qobject_cast<SmartSearchBox *>(editor)) {
        if (shown.startsWith(QLatin1Char('#')))
            QCOMPARE(box->currentIndex(), shown.mid(1).toInt());
        else
            QCOMPARE(box->currentText(), shown);
    } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(editor)) {
        // The spin box's text includes its suffix or its special text, such as "Blank".
        QCOMPARE(spin->text(), shown);
    } else if (auto *text = qobject_cast<QTextEdit *>(editor)) {
        QCOMPARE(text->toPlainText(), shown);
        // Notes must be plain text; a rich-text editor would accept pasted markup.
        QVERIFY(!text->acceptRichText());
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        QCOMPARE(line->text(), shown);
    } else if (auto *label = qobject_cast<QLabel *>(editor)) {
        // "icon|stored code"
        const QStringList parts = shown.split(QLatin1Char('|'));
        // Example: "done-24px|Y" splits into the icon name, searched in the label text, and "Y",
        // compared with originvalue.
        QVERIFY2(label->text().contains(parts.at(0)), qPrintable(label->text()));
        QCOMPARE(label->property("originvalue").toString(), parts.at(1));
    } else {
        QFAIL("unexpected widget class");
    }
}

void TestQSODetailDialog::writtenValues_data()
{
    // input: an invalid QVariant leaves the widget alone; an int is a combo index or a country id
    // (0 clears the picker); a string is a combo item text; dates, times and numbers go to the
    // matching editor.
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QVariant>("input");   // invalid: the widget is left alone
    QTest::addColumn<QVariantMap>("stored");   // column -> stored text; a null value wants NULL

    // untouched and null hold the same invalid QVariant. The first reads as "no input" and the
    // second as "expect NULL".
    const QVariant untouched;
    const QVariant null;
    // Index 0 is the empty entry, so picking it must write NULL.
    QTest::newRow("propagation empty entry") << QString() << "propagationModeEdit" << QVariant(0)
                                             << QVariantMap{{"prop_mode", null}};
    QTest::newRow("propagation picked") << "UPDATE contacts SET prop_mode = NULL" << "propagationModeEdit"
                                        << QVariant("Satellite") << QVariantMap{{"prop_mode", "SAT"}};
    // A code the list does not know is written back unchanged when the widget is not touched.
    QTest::newRow("unknown propagation code kept") << "UPDATE contacts SET prop_mode = 'XYZ'"
                                                   << "propagationModeEdit" << untouched
                                                   << QVariantMap{{"prop_mode", "XYZ"}};
    QTest::newRow("unknown satellite mode kept") << "UPDATE contacts SET sat_mode = 'ZZ'" << "satModeEdit"
                                                 << untouched << QVariantMap{{"sat_mode", "ZZ"}};
    QTest::newRow("sent via empty item") << "UPDATE contacts SET qsl_sent_via = 'B'" << "qslSentViaBox"
                                         << QVariant(0) << QVariantMap{{"qsl_sent_via", null}};
    QTest::newRow("sent via picked") << QString() << "qslSentViaBox" << QVariant("Direct")
                                     << QVariantMap{{"qsl_sent_via", "D"}};
    // The fixture stores M, which the list lacks; an untouched box keeps it.
    QTest::newRow("sent via M kept") << QString() << "qslSentViaBox" << untouched
                                     << QVariantMap{{"qsl_sent_via", "M"}};
    QTest::newRow("received V kept") << "UPDATE contacts SET qsl_rcvd = 'V'" << "qslPaperReceiveStatusBox" << untouched
                                     << QVariantMap{{"qsl_rcvd", "V"}};
    QTest::newRow("received picked") << "UPDATE contacts SET qsl_rcvd = 'V'" << "qslPaperReceiveStatusBox" << QVariant("Yes")
                                     << QVariantMap{{"qsl_rcvd", "Y"}};
    // Setting the minimum date, shown as "Blank", writes NULL.
    QTest::newRow("QSL date minimum") << QString() << "qslPaperReceiveDateEdit" << QVariant(QDate(1900, 1, 1))
                                      << QVariantMap{{"qsl_rdate", null}};
    QTest::newRow("QSL date picked") << "UPDATE contacts SET qsl_sdate = NULL" << "qslPaperSentDateEdit"
                                     << QVariant(QDate(2024, 3, 4)) << QVariantMap{{"qsl_sdate", "2024-03-04"}};
    QTest::newRow("LoTW sent date picked") << QString() << "qslLotwSentDateEdit" << QVariant(QDate(2025, 12, 31))
                                           << QVariantMap{{"lotw_qslsdate", "2025-12-31"}};
    QTest::newRow("band placeholder") << QString() << "bandTXCombo" << QVariant(0) << QVariantMap{{"band", null}};
    QTest::newRow("band picked") << "UPDATE contacts SET band = NULL" << "bandTXCombo" << QVariant("20m")
                                 << QVariantMap{{"band", "20m"}};
    QTest::newRow("band the list lacks kept") << "UPDATE contacts SET band = '1mm'" << "bandTXCombo" << untouched
                                              << QVariantMap{{"band", "1mm"}};
    // Clearing the picker (input 0) must NULL all three columns, the entity id and both name
    // columns.
    QTest::newRow("country row 0") << QString() << "countryBox" << QVariant(0)
                                   << QVariantMap{{"dxcc", null}, {"country_intl", null}, {"country", null}};
    // Picking 503 writes the id and takes both names from the entity table.
    QTest::newRow("country picked") << QString() << "countryBox" << QVariant(503)
                                    << QVariantMap{{"dxcc", "503"}, {"country_intl", "Czech Republic"},
                                                   {"country", "Czech Republic"}};
    // A stored name that differs from the entity table's survives when the picker is not touched,
    // and dxcc stays 291.
    QTest::newRow("country name kept") << "UPDATE contacts SET country_intl = 'United States'" << "countryBox"
                                       << untouched
                                       << QVariantMap{{"dxcc", "291"}, {"country_intl", "United States"}};
    // An entity the list lacks survives an untouched save together with both of its names.
    QTest::newRow("entity the list lacks kept")
        << "UPDATE contacts SET dxcc = 1, country = 'Canada', country_intl = 'Canada'" << "countryBox" << untouched
        << QVariantMap{{"dxcc", "1"}, {"country", "Canada"}, {"country_intl", "Canada"}};
    // With the entity table empty the picker lists nothing, and the stored entity 291 must
    // survive.
    QTest::newRow("empty country list keeps the entity") << "DELETE FROM dxcc_entities_clublog" << "countryBox"
                                                         << untouched << QVariantMap{{"dxcc", "291"}};
    // The own-country picker writes my_dxcc and my_country_intl from entity 230.
    QTest::newRow("own country picked") << QString() << "myCountryBox" << QVariant(230)
                                        << QVariantMap{{"my_dxcc", "230"}, {"my_country_intl", "Fed. Rep. of Germany"}};
    // With SSB disabled the mode list selects nothing, yet both the mode and its submode are
    // written back unchanged.
    QTest::newRow("disabled mode kept") << "UPDATE modes SET enabled = 0 WHERE name = 'SSB'" << "modeEdit"
                                        << untouched << QVariantMap{{"mode", "SSB"}, {"submode", "USB"}};
    QTest::newRow("submode the list lacks kept") << "UPDATE contacts SET submode = 'XYZ'" << "submodeEdit"
                                                 << untouched << QVariantMap{{"mode", "SSB"}, {"submode", "XYZ"}};
    QTest::newRow("continent the list lacks kept") << "UPDATE contacts SET cont = 'XX'" << "contEdit" << untouched
                                                   << QVariantMap{{"cont", "XX"}};
    QTest::newRow("continent empty item") << QString() << "contEdit" << QVariant(0) << QVariantMap{{"cont", null}};
    QTest::newRow("RX frequency NULL stays NULL") << "UPDATE contacts SET freq_rx = NULL" << "freqRXEdit"
                                                  << untouched << QVariantMap{{"freq_rx", null}};
    QTest::newRow("RX frequency typed") << "UPDATE contacts SET freq_rx = NULL" << "freqRXEdit" << QVariant(7.05)
                                        << QVariantMap{{"freq_rx", "7.05"}};
    // The fixture's 14.0741234 MHz has more decimals than the five shown (14.07412); an untouched
    // save must keep the full stored value.
    QTest::newRow("frequency finer than shown kept") << QString() << "freqTXEdit" << untouched
                                                     << QVariantMap{{"freq", "14.0741234"}};
    // Power 0, shown as "Blank", writes NULL.
    QTest::newRow("power cleared") << QString() << "powerEdit" << QVariant(0.0) << QVariantMap{{"tx_pwr", null}};
    // The plain twin column drops the accent: "Řeka" is written to my_sig as "Reka".
    QTest::newRow("own SIG writes both columns") << QString() << "mySIGEdit" << QVariant("\u0158eka")
                                                 << QVariantMap{{"my_sig_intl", "\u0158eka"}, {"my_sig", "Reka"}};
    QTest::newRow("name writes its twin") << QString() << "nameEdit" << QVariant("J\u00FCrgen")
                                          << QVariantMap{{"name_intl", "J\u00FCrgen"}, {"name", "Jurgen"}};
    QTest::newRow("note") << QString() << "noteEdit" << QVariant("two\nlines")
                          << QVariantMap{{"notes_intl", "two\nlines"}, {"notes", "two\nlines"}};
    // The time is entered in UTC and stored with milliseconds and a Z suffix.
    QTest::newRow("start time") << QString() << "dateTimeOnEdit"
                                << QVariant(QDateTime(QDate(2024, 1, 5), QTime(11, 0, 5), Qt::UTC))
                                << QVariantMap{{"start_time", "2024-01-05T11:00:05.000Z"}};
    QTest::newRow("received message") << QString() << "qslReceivedMsgEdit" << QVariant("73")
                                      << QVariantMap{{"qslmsg_rcvd", "73"}};
}

void TestQSODetailDialog::writtenValues()
{
    QFETCH(QString, setUp);
    QFETCH(QString, widget);
    QFETCH(QVariant, input);
    QFETCH(QVariantMap, stored);

    if (!setUp.isEmpty())
        QVERIFY(exec(setUp));
    auto dialog = open();
    QWidget *editor = dialog->findChild<QWidget *>(widget);
    QVERIFY(editor);

    if (input.isValid()) {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // An int is used as the index itself; a string is looked up among the item texts. The
            // index must differ from the current one, so that setting it is a real change.
            const int index = input.typeId() == QMetaType::Int ? input.toInt() : combo->findText(input.toString());
            QVERIFY(index >= 0);
            QVERIFY(combo->currentIndex() != index);
            combo->setCurrentIndex(index);
        } else if (auto *box = qobject_cast<SmartSearchBox *>(editor)) {
            // Input 0 becomes an invalid QVariant, which clears the picker; any other value is the
            // entity id to select.
            box->setCurrentData(input.toInt() == 0 ? QVariant() : input, 1);
        } else if (auto *dateEdit = qobject_cast<QDateEdit *>(editor)) {
            dateEdit->setDate(input.toDate());
        } else if (auto *dateTimeEdit = qobject_cast<QDateTimeEdit *>(editor)) {
            dateTimeEdit->setDateTime(input.toDateTime());
        } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor)) {
            spin->setValue(input.toDouble());
        } else if (auto *text = qobject_cast<QTextEdit *>(editor)) {
            text->setPlainText(input.toString());
        } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->setText(input.toString());
        } else {
            QFAIL("unexpected widget class");
        }
    }
    // Saves with any question answered Yes.
    QCOMPARE(int(save(*dialog)), int(QSODetailDialog::SubmitOK));

    const QSqlRecord row = storedContact();
    // An expected null requires a NULL column; otherwise the values are compared as text, so dxcc
    // 503 must read "503" and freq_rx 7.05 must read "7.05".
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        const QVariant actual = row.value(it.key());
        if (it.value().isNull())
            QVERIFY2(actual.isNull(), qPrintable(it.key() + QStringLiteral(": ") + actual.toString()));
        else
            QCOMPARE(actual.toString(), it.value().toString());
    }
}

void TestQSODetailDialog::changeMarks_data()
{
    // One widget of each editor kind the dialog marks.
    QTest::addColumn<QString>("widget");
    QTest::newRow("line edit") << "callsignEdit";
    QTest::newRow("plain line edit") << "qslSentMsgEdit";
    QTest::newRow("text edit") << "noteEdit";
    QTest::newRow("frequency") << "freqTXEdit";
    QTest::newRow("power") << "powerEdit";
    QTest::newRow("date and time") << "dateTimeOffEdit";
    QTest::newRow("date") << "qslEqslSentDateEdit";
    QTest::newRow("combo") << "qslLotwSentStatusBox";
    QTest::newRow("band combo") << "bandRXCombo";
    QTest::newRow("country") << "myCountryBox";
}

// The first fill marks nothing; a change marks exactly the changed widget.
void TestQSODetailDialog::changeMarks()
{
    QFETCH(QString, widget);

    auto dialog = open();
    // Every child must be free of the mark straight after open; the same list is scanned again
    // after the change.
    const QList<QWidget *> all = dialog->findChildren<QWidget *>();
    for (QWidget *w : all)
        QVERIFY2(w->styleSheet() != kOrange, qPrintable(w->objectName()));

    QWidget *editor = dialog->findChild<QWidget *>(widget);
    QVERIFY(editor);
    // Moves the combo to a different index: from 1 it goes to 2, from any other index to 1.
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->setCurrentIndex(combo->currentIndex() == 1 ? 2 : 1);
    else if (auto *box = qobject_cast<SmartSearchBox *>(editor))
        box->setCurrentData(230, 1);
    else if (auto *dateTime = qobject_cast<QDateTimeEdit *>(editor))
        dateTime->setDateTime(dateTime->dateTime().addSecs(60));
    else if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor))
        spin->setValue(spin->value() + 1.0);
    else if (auto *text = qobject_cast<QTextEdit *>(editor))
        text->setPlainText(QStringLiteral("changed"));
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(QStringLiteral("DL1ABC"));

    // The edited widget itself must now carry the mark.
    QCOMPARE(editor->styleSheet(), kOrange);
    // The locked partner of a time or a frequency moves with it and is marked too.
    const QHash<QString, QString> lockPartners = {
        {QStringLiteral("dateTimeOnEdit"), QStringLiteral("dateTimeOffEdit")},
        {QStringLiteral("dateTimeOffEdit"), QStringLiteral("dateTimeOnEdit")},
        {QStringLiteral("freqTXEdit"), QStringLiteral("freqRXEdit")},
        {QStringLiteral("freqRXEdit"), QStringLiteral("freqTXEdit")},
    };
    // Every other widget, except the edited widget's lock partner, must still be unmarked.
    for (QWidget *w : all) {
        if (w != editor && w->objectName() != lockPartners.value(widget))
            QVERIFY2(w->styleSheet() != kOrange, qPrintable(w->objectName()));
    }
}

void TestQSODetailDialog::escapeRevertsOneField()
{
    // The dialog is shown because key clicks need a window that receives events.
    auto dialog = open();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // Typing needs edit mode; the dialog opens read-only.
    dialog->editButtonPressed();
    // The field helpers return nullptr for a missing name; the name check right after relies on
    // the widget existing.
    auto *name = field<QLineEdit>(*dialog, QStringLiteral("nameEdit"));
    auto *qth = field<QLineEdit>(*dialog, QStringLiteral("qthEdit"));
    QCOMPARE(name->text(), QStringLiteral("Hiram Percy"));

    // Another field is changed first, so the Escape below has to revert only the focused field.
    qth->setText(QStringLiteral("Hartford"));
    name->setFocus();
    // selectAll makes the typed "Bob" replace the whole name.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Bob"));
    QCOMPARE(name->text(), QStringLiteral("Bob"));
    QCOMPARE(name->styleSheet(), kOrange);

    // With a change present in the focused field, Escape reverts that field and clears its mark
    // instead of closing the dialog.
    QTest::keyClick(name, Qt::Key_Escape);
    QCOMPARE(name->text(), QStringLiteral("Hiram Percy"));
    QCOMPARE(name->styleSheet(), QString());
    QVERIFY(dialog->isVisible());
    // A QDialog's result is Rejected until done() is called, so together with isVisible this shows
    // that the dialog was not closed.
    QCOMPARE(dialog->result(), int(QDialog::Rejected));   // never closed
    // The other change stays.
    QCOMPARE(qth->text(), QStringLiteral("Hartford"));
    QCOMPARE(qth->styleSheet(), kOrange);

    // Saved afterwards: the reverted field keeps the stored value.
    QCOMPARE(int(save(*dialog)), int(QSODetailDialog::SubmitOK));
    // The save writes the other change and the stored name as it was.
    const QSqlRecord row = storedContact();
    QCOMPARE(row.value(QStringLiteral("name_intl")).toString(), QStringLiteral("Hiram Percy"));
    QCOMPARE(row.value(QStringLiteral("qth_intl")).toString(), QStringLiteral("Hartford"));
}

void TestQSODetailDialog::escapeWithNothingToRevertCancels_data()
{
    // Each field is tried read-only and in edit mode; in edit mode an unsaved change elsewhere is
    // made first.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("editMode");

    // Read-only, the pickers are disabled and take no focus.
    for (const char *name : {"callsignEdit", "nameEdit", "dateTimeOnEdit", "freqTXEdit", "noteEdit",
                             "qslPaperSentDateEdit"})
        QTest::addRow("%s, read-only", name) << QString::fromLatin1(name) << false;
    // The edit-mode list adds modeEdit and countryBox, which the read-only list leaves out.
    for (const char *name : {"callsignEdit", "nameEdit", "modeEdit", "dateTimeOnEdit", "freqTXEdit", "noteEdit",
                             "countryBox", "qslPaperSentDateEdit"})
        QTest::addRow("%s, edit mode", name) << QString::fromLatin1(name) << true;
}

// Escape in a field that shows its stored value closes the dialog as Cancel does, writing
// nothing; in edit mode a change typed before stays unsaved.
void TestQSODetailDialog::escapeWithNothingToRevertCancels()
{
    QFETCH(QString, name);
    QFETCH(bool, editMode);

    // The row and the update count are taken before the dialog opens, to show afterwards that
    // nothing was written.
    const QSqlRecord before = storedContact();
    const int updatesBefore = updateCount();
    auto dialog = open();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QLineEdit *qth = field<QLineEdit>(*dialog, QStringLiteral("qthEdit"));
    // In edit mode, a change in another field exists that Escape must not save.
    if (editMode) {
        dialog->editButtonPressed();
        qth->setText(QStringLiteral("Hartford"));
    }
    auto *editor = field<QWidget>(*dialog, name);
    QVERIFY2(editor, qPrintable(name));
    // The page that holds the field, then the field.
    for (QWidget *parent = editor->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(parent->parentWidget() ? parent->parentWidget()->parentWidget() : nullptr))
            tabs->setCurrentWidget(parent);
    }
    // The window must be active for setFocus to take effect.
    dialog->activateWindow();
    editor->setFocus();
    // Focus may land on an inner part of the field, such as a spin box's line edit, so a
    // descendant counts too.
    QTRY_COMPARE(QApplication::focusWidget() == editor || editor->isAncestorOf(QApplication::focusWidget()), true);

    // The key goes to the widget that actually has focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // QTRY waits, so a close that happens later in the event loop still counts.
    QTRY_VERIFY2(!dialog->isVisible(), qPrintable(name + QStringLiteral(" kept the dialog open")));
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    // No UPDATE happened and the qth column kept its value, so the unsaved change was dropped.
    QCOMPARE(updateCount(), updatesBefore);
    QCOMPARE(storedContact().value(QStringLiteral("qth_intl")), before.value(QStringLiteral("qth_intl")));
}

// The country picker lists what the validation expects: the Club Log name of an entity the Club
// Log tables know, else the country file's. A plain contact opened, edited with nothing changed
// and saved asks nothing and keeps its entity and country; the DX statistics show its entity.
void TestQSODetailDialog::countryFromTheCheckedSource_data()
{
    // Statements separated by ';', run one by one; the second row fills both Club Log tables with
    // capitalised names, unlike the country file's.
    QTest::addColumn<QString>("clublogTables");  // statements run on the Club Log tables
    QTest::addColumn<QString>("dxCountry");      // as the contact stores it and the picker shows it
    QTest::addColumn<QString>("ownCountry");

    // With the Club Log tables empty, the names come from the country file.
    QTest::newRow("Club Log tables empty") << "DELETE FROM dxcc_entities_clublog"
                                           << "Fed. Rep. of Germany" << "Czech Republic";
    QTest::newRow("both filled")
        << "DELETE FROM dxcc_entities_clublog;"
           "INSERT INTO dxcc_entities_clublog (id, name, prefix, deleted, cont, cqz, ituz) VALUES"
           " (230, 'FEDERAL REPUBLIC OF GERMANY', 'DL', 0, 'EU', 14, 28),"
           " (503, 'CZECH REPUBLIC', 'OK', 0, 'EU', 15, 28);"
           "INSERT INTO dxcc_prefixes_clublog (prefix, exact, dxcc, cqz, ituz, cont) VALUES"
           " ('DL', 0, 230, 14, 28, 'EU'), ('OK', 0, 503, 15, 28, 'EU')"
        << "FEDERAL REPUBLIC OF GERMANY" << "CZECH REPUBLIC";
}

void TestQSODetailDialog::countryFromTheCheckedSource()
{
    QFETCH(QString, clublogTables);
    QFETCH(QString, dxCountry);
    QFETCH(QString, ownCountry);

    // The other cases run without a country file: nothing of it may stay, nor in the lookup cache.
    Data::setDxccLookupCacheEnabled(false);
    // The guard runs on every exit, a failed QVERIFY included: it turns the cache back on and
    // clears the prefix and entity tables this case filled, so no later case sees them.
    const auto restore = qScopeGuard([] {
        Data::setDxccLookupCacheEnabled(true);
        exec(QStringLiteral("DELETE FROM dxcc_prefixes_oskv"));
        exec(QStringLiteral("DELETE FROM dxcc_entities_oskv"));
        exec(QStringLiteral("DELETE FROM dxcc_prefixes_clublog"));
    });
    // Loads the country file from the test data before the Club Log statements run.
    QVERIFY(CtyFileLoader::load(QStringLiteral(TUVO_TEST_DATA_DIR "/cty/cty.csv")));
    // exec runs one statement at a time, so the script is split on ';'.
    for (const QString &statement : clublogTables.split(QLatin1Char(';')))
        QVERIFY(exec(statement));
    // Replaces the fixture with a plain contact: entity 230 on the DX side and 503 on the own
    // side, each with its name in both country columns.
    QVERIFY(exec(QStringLiteral("DELETE FROM contacts")));
    QSqlQuery insert;
    QVERIFY(insert.prepare(QStringLiteral(
        "INSERT INTO contacts (callsign, start_time, end_time, freq, band, mode, submode, rst_sent, rst_rcvd,"
        " dxcc, country, country_intl, cont, cqz, ituz, station_callsign, my_dxcc, my_country, my_country_intl,"
        " my_cq_zone, my_itu_zone)"
        " VALUES ('DL1ABC', '2024-01-05T10:30:15.000Z', '2024-01-05T10:35:00.000Z', 14.2, '20m', 'SSB', 'USB',"
        " '59', '59', 230, :dx, :dx, 'EU', 14, 28, 'OK1XYZ', 503, :own, :own, 15, 28)")));
    // :dx and :own each fill two columns with the same name.
    insert.bindValue(QStringLiteral(":dx"), dxCountry);
    insert.bindValue(QStringLiteral(":own"), ownCountry);
    QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    const QSqlRecord before = storedContact();

    // The answerer is made before the dialog so it sees any question; the check that it answered
    // nothing shows that no question was raised.
    DialogAnswerer answerer;
    answerer.setMessageBoxButton(QMessageBox::Yes);
    auto dialog = open();
    QCOMPARE(field<SmartSearchBox>(*dialog, QStringLiteral("countryBox"))->currentText(), dxCountry);
    QCOMPARE(field<SmartSearchBox>(*dialog, QStringLiteral("myCountryBox"))->currentText(), ownCountry);
    // Both country labels must have an empty tool tip.
    for (const char *label : {"countryLabel", "myCountryLabel"})
        QCOMPARE(field<QLabel>(*dialog, QString::fromLatin1(label))->toolTip(), QString());
    // The DX statistics table lists rows for the contact's entity.
    QVERIFY(field<QTableView>(*dialog, QStringLiteral("dxccTableWidget"))->model()->rowCount() > 0);

    // The edit button is found by its text: "&Edit" turns into "&Save" in edit mode, and a second
    // click saves and turns it back.
    QPushButton *edit = nullptr;
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("&Edit"))
            edit = button;
    }
    QVERIFY(edit);
    edit->click();
    QCOMPARE(edit->text(), QStringLiteral("&Save"));
    edit->click();
    QCOMPARE(edit->text(), QStringLiteral("&Edit"));
    QCOMPARE(answerer.answered().size(), 0);

    // The six entity and country columns must be unchanged by the save.
    const QSqlRecord after = storedContact();
    for (const char *column : {"dxcc", "country", "country_intl", "my_dxcc", "my_country", "my_country_intl"})
        QCOMPARE(after.value(QLatin1String(column)), before.value(QLatin1String(column)));
}

void TestQSODetailDialog::focusChain()
{
    // Expected Tab order; widgets inside a named one, such as a spin box's editor, count as that
    // widget.
    const QStringList expected = QStringLiteral(
        "dateTimeOnEdit dateTimeOffEdit timeLockButton callsignEdit rstSentEdit rstRcvdEdit modeEdit submodeEdit "
        "freqTXEdit freqRXEdit bandTXCombo bandRXCombo freqLockButton nameEdit qthEdit gridEdit commentEdit noteEdit "
        "tabWidget countryBox contEdit ituEdit cqEdit stateEdit countyEdit ageEdit vuccEdit iotaEdit potaEdit "
        "sotaEdit wwffEdit sigEdit sigInfoEdit dokEdit fistsEdit fistsCCEdit skccEdit tentenEdit uksmgEdit emailEdit "
        "urlEdit propagationModeEdit satNameEdit satModeEdit dxccTableWidget myCallsignEdit myOperatorNameEdit "
        "myOperatorCallsignEdit myCountryBox myITUEdit myCQEdit myGridEdit myQTHEdit myCountyEdit myDOKEdit "
        "myIOTAEdit myPOTAEdit mySOTAEdit myWWFFEdit mySIGEdit mySIGInfoEdit myVUCCEdit myRigEdit myAntEdit "
        "qslPaperReceiveDateEdit qslPaperReceiveStatusBox qslPaperSentDateEdit qslPaperSentStatusBox "
        "qslLotwSentDateEdit qslLotwSentStatusBox qslEqslSentDateEdit qslEqslSentStatusBox qslSentViaBox "
        "qslViaEdit qslPaperPicButton qslEqslPicButton contestIDEdit srxEdit srxStringEdit stxEdit stxStringEdit "
        "stationTableWidget qslReceivedMsgEdit qslSentMsgEdit")
                                     .split(QLatin1Char(' '));
    // Guards the list against entries lost or added by mistake when it is edited.
    QCOMPARE(expected.size(), 84);
    const QSet<QString> named(expected.cbegin(), expected.cend());

    auto dialog = open();
    // Walk the chain once round, over the widgets that Tab stops at; inner parts (a spin box's
    // line edit, a tab bar) count as their named owner.
    QStringList order;
    QWidget *start = field<QWidget>(*dialog, QStringLiteral("dateTimeOnEdit"));
    QWidget *w = start;
    do {
        // Only widgets that accept Tab focus count; each is then replaced by its nearest named
        // ancestor, and a widget with no named ancestor is skipped.
        QWidget *owner = (w->focusPolicy() & Qt::TabFocus) ? w : nullptr;
        while (owner && !named.contains(owner->objectName()))
            owner = owner->parentWidget();
        // A name is added only on its first visit, so several inner parts of one widget add it
        // once.
        if (owner && !order.contains(owner->objectName()))
            order << owner->objectName();
        w = w->nextInFocusChain();
    } while (w && w != start);
    // Prints the order found, since a list comparison alone would not show it.
    if (order != expected) qWarning() << order;
    QCOMPARE(order, expected);

    // Power is left out of the Tab chain but can still be focused by clicking.
    QCOMPARE(field<QWidget>(*dialog, QStringLiteral("powerEdit"))->focusPolicy(), Qt::ClickFocus);
}

void TestQSODetailDialog::formLimits()
{
    auto dialog = open();

    // Maximum text lengths per line edit; for commentEdit the expected 32767 is QLineEdit's
    // default.
    const QList<QPair<QString, int>> lengths = {
        {"callsignEdit", 25}, {"rstSentEdit", 25}, {"rstRcvdEdit", 25}, {"nameEdit", 50}, {"qthEdit", 75},
        {"gridEdit", 12},     {"ituEdit", 2},      {"cqEdit", 2},       {"qslViaEdit", 25}, {"commentEdit", 32767}};
    for (const auto &[name, length] : lengths)
        QVERIFY2(field<QLineEdit>(*dialog, name)->maxLength() == length, qPrintable(name));

    for (const QString &name : {QStringLiteral("freqTXEdit"), QStringLiteral("freqRXEdit")}) {
        auto *spin = field<QDoubleSpinBox>(*dialog, name);
        QCOMPARE(spin->decimals(), 5);
        QCOMPARE(spin->minimum(), 0.0);
        QCOMPARE(spin->maximum(), 7500000.0);
        QCOMPARE(spin->suffix(), QStringLiteral(" MHz"));
        QCOMPARE(spin->specialValueText(), QStringLiteral("Blank"));
        // A value above the maximum is clamped to 7500000.
        spin->setValue(8000000.0);
        QCOMPARE(spin->value(), 7500000.0);
        // Five decimals plus the suffix: 14.074 reads "14.07400 MHz".
        spin->setValue(14.074);
        QCOMPARE(spin->text(), QStringLiteral("14.07400 MHz"));
        // 0 is the minimum, so the special text "Blank" replaces the number.
        spin->setValue(0.0);
        QCOMPARE(spin->text(), QStringLiteral("Blank"));
    }
    auto *power = field<QDoubleSpinBox>(*dialog, QStringLiteral("powerEdit"));
    QCOMPARE(power->decimals(), 3);
    QCOMPARE(power->maximum(), 1000000.0);
    QCOMPARE(power->suffix(), QStringLiteral(" W"));
    QCOMPARE(power->text(), QStringLiteral("100.500 W"));
    power->setValue(0.0);
    QCOMPARE(power->text(), QStringLiteral("Blank"));

    for (const QString &name : {QStringLiteral("qslPaperReceiveDateEdit"), QStringLiteral("qslPaperSentDateEdit"),
                                QStringLiteral("qslLotwSentDateEdit"), QStringLiteral("qslEqslSentDateEdit")}) {
        auto *date = field<QDateEdit>(*dialog, name);
        QCOMPARE(date->minimumDate(), QDate(1900, 1, 1));
        QCOMPARE(date->specialValueText(), QStringLiteral("Blank"));
        // A date before the minimum is clamped to 1900-01-01, which displays as "Blank".
        date->setDate(QDate(1899, 12, 31));
        QCOMPARE(date->date(), QDate(1900, 1, 1));
        QCOMPARE(date->text(), QStringLiteral("Blank"));
    }
    // Both times are edited in UTC, matching the stored Z times.
    for (const QString &name : {QStringLiteral("dateTimeOnEdit"), QStringLiteral("dateTimeOffEdit")})
        QCOMPARE(field<QDateTimeEdit>(*dialog, name)->timeSpec(), Qt::UTC);

    // The fixture is a satellite contact: its name field is usable, while the satellite mode
    // list, like every list, waits for edit mode.
    QVERIFY(field<QWidget>(*dialog, QStringLiteral("satNameEdit"))->isEnabled());
    QVERIFY(!field<QWidget>(*dialog, QStringLiteral("satModeEdit"))->isEnabled());

    // The continent list starts with an empty item (no continent), followed by the seven codes in
    // order.
    auto *cont = field<QComboBox>(*dialog, QStringLiteral("contEdit"));
    QStringList items;
    for (int i = 0; i < cont->count(); ++i)
        items << cont->itemText(i);
    QCOMPARE(items, QStringList({"", "AF", "AN", "AS", "EU", "NA", "OC", "SA"}));

    // The lock toggles start checked with a two-state icon.
    for (const QString &name : {QStringLiteral("timeLockButton"), QStringLiteral("freqLockButton")}) {
        auto *lock = field<QPushButton>(*dialog, name);
        QVERIFY(lock->isCheckable() && lock->isChecked());
        QVERIFY(!lock->icon().pixmap(24, QIcon::Normal, QIcon::On).isNull());
        QVERIFY(!lock->icon().pixmap(24, QIcon::Normal, QIcon::Off).isNull());
    }

    // The height is capped: resizing to 1400×900 gives 1400×764, so the width follows while the
    // height stays at the maximum.
    QCOMPARE(dialog->maximumHeight(), 764);
    QCOMPARE(dialog->size(), QSize(1126, 764));
    dialog->resize(1400, 900);
    QCOMPARE(dialog->size(), QSize(1400, 764));
    // The form leaves the title empty; the read-only mode names the dialog.
    QCOMPARE(dialog->windowTitle(), QStringLiteral("QSO Detail"));
}

void TestQSODetailDialog::pageTitlesAndMnemonics()
{
    auto dialog = open();
    auto *tabs = field<QTabWidget>(*dialog, QStringLiteral("tabWidget"));
    // The letter after "&" is each page's Alt mnemonic.
    const QStringList titles = {"&Details", "D&X Stats", "M&y Station", "&QSL", "&Contest"};
    const QStringList pages = {"tabDetails", "dxStatTab", "tabMyStation", "tabQSL", "tabContest"};
    QCOMPARE(tabs->count(), 5);
    QCOMPARE(tabs->currentIndex(), 0);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(tabs->tabText(i), titles.at(i));
        QCOMPARE(tabs->widget(i)->objectName(), pages.at(i));
    }

    dialog->show();
    // Alt shortcuts reach only the active window.
    QApplication::setActiveWindow(dialog.get());
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    // Keys run X, Y, Q, C and then D, so starting on page 0 each key changes the page, and D's
    // return to page 0 is seen too.
    const QList<QPair<Qt::Key, int>> keys = {
        {Qt::Key_X, 1}, {Qt::Key_Y, 2}, {Qt::Key_Q, 3}, {Qt::Key_C, 4}, {Qt::Key_D, 0}};
    for (const auto &[key, page] : keys) {
        QTest::keyClick(dialog.get(), key, Qt::AltModifier);
        QTRY_COMPARE(tabs->currentIndex(), page);
    }
}

void TestQSODetailDialog::screenshotsOfThePages()
{
    auto dialog = open();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto *tabs = field<QTabWidget>(*dialog, QStringLiteral("tabWidget"));

    // Widgets that must be drawn on each page, in tab order; the header list below must be drawn
    // on every page.
    const QList<QStringList> shownFields = {
        {"countryBox", "contEdit", "ituEdit", "stateEdit", "iotaEdit", "sotaEdit", "dokEdit", "emailEdit",
         "propagationModeEdit"},
        {"dxccTableLabel", "stationTableLabel"},
        {"myCallsignEdit", "myOperatorNameEdit", "myCountryBox", "myGridEdit", "myIOTAEdit", "myRigEdit",
         "powerEdit"},
        {"qslPaperReceiveDateEdit", "qslPaperSentStatusBox", "qslLotwReceiveDateLabel", "qslEqslReceiveStatusLabel",
         "qslSentViaBox", "qslViaEdit", "qslSentMsgEdit"},
        {"contestIDEdit", "srxEdit", "srxStringEdit", "stxEdit", "stxStringEdit"},
    };
    const QStringList header = {"callsignEdit", "dateTimeOnEdit", "freqTXEdit", "modeEdit", "nameEdit",
                                "commentEdit", "noteEdit"};
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        // Lets the new page lay out and paint before the grab.
        QCoreApplication::processEvents();
        // One picture per page, named with its index.
        Screenshot screenshot(QStringLiteral("qsodetaildialog-page%1.png").arg(page));
        const QImage image = dialog->grab().toImage();
        QVERIFY(screenshot.save(image));
        // The page's own widgets plus the header, all tested on the same picture.
        for (const QString &name : shownFields.at(page) + header) {
            QWidget *w = field<QWidget>(*dialog, name);
            QVERIFY2(w && drawnOn(image, w, dialog.get()), qPrintable(QStringLiteral("page %1: %2").arg(page).arg(name)));
        }
    }
    // Filled from the contact.
    QCOMPARE(field<QLineEdit>(*dialog, QStringLiteral("contestIDEdit"))->text(), QStringLiteral("ARRL-DX-SSB"));
    QCOMPARE(field<QLineEdit>(*dialog, QStringLiteral("callsignEdit"))->text(), QStringLiteral("W1AW"));
    QVERIFY(field<QLabel>(*dialog, QStringLiteral("qslEqslReceiveStatusLabel"))->text().contains(QStringLiteral("done-24px")));
    QCOMPARE(field<QLabel>(*dialog, QStringLiteral("qslEqslReceiveStatusLabel"))->property("originvalue").toString(),
             QStringLiteral("Y"));
    // The LoTW date label must show a date, not the "-" placeholder.
    QVERIFY(field<QLabel>(*dialog, QStringLiteral("qslLotwReceiveDateLabel"))->text() != QStringLiteral("-"));
    // The cursor sits at the start, so a long comment shows its beginning.
    QCOMPARE(field<QLineEdit>(*dialog, QStringLiteral("commentEdit"))->cursorPosition(), 0);
}

void TestQSODetailDialog::countryNamesReadWhole_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("country");

    // The longest names of the Club Log list; the contact's own countries are short.
    const QString tristan = QStringLiteral("TRISTAN DA CUNHA & GOUGH ISLANDS");
    // These two entities are inserted in each row of the test; init deletes them with the rest of
    // the entity table before the next row.
    const QString marion = QStringLiteral("PRINCE EDWARD & MARION ISLANDS");
    QTest::newRow("DX, the contact's country") << "countryBox" << "United States of America";
    QTest::newRow("DX, longest name") << "countryBox" << tristan;
    QTest::newRow("DX, second longest") << "countryBox" << marion;
    QTest::newRow("own, the contact's country") << "myCountryBox" << "Czech Republic";
    QTest::newRow("own, longest name") << "myCountryBox" << tristan;
}

// At the dialog's default size the country pickers show a whole name, not a fragment of it.
void TestQSODetailDialog::countryNamesReadWhole()
{
    QFETCH(QString, box);
    QFETCH(QString, country);

    QVERIFY(exec(QStringLiteral("INSERT INTO dxcc_entities_clublog (id, name, prefix, deleted, cont, cqz, ituz) VALUES "
                                "(274, 'TRISTAN DA CUNHA & GOUGH ISLANDS', 'ZD9', 0, 'AF', 38, 66), "
                                "(201, 'PRINCE EDWARD & MARION ISLANDS', 'ZS8', 0, 'AF', 38, 57)")));
    // Shown and laid out, so the widths measured below are the real ones.
    auto dialog = openShown();
    QVERIFY(dialog);
    auto *picker = field<SmartSearchBox>(*dialog, box);
    // Selects the country by its name; the check below shows the picker found it.
    picker->setCurrentText(country);
    QCOMPARE(picker->currentText(), country);
    // The DX picker sits on page 0 and the own picker on page 2.
    field<QTabWidget>(*dialog, QStringLiteral("tabWidget"))->setCurrentIndex(box == QLatin1String("countryBox") ? 0 : 2);
    dialog->layout()->activate();
    Screenshot shot(QStringLiteral("qsodetaildialog-country-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY(shot.save(dialog->grab().toImage()));

    // The picker's direct button child is what shows the selected name.
    auto *button = picker->findChild<QPushButton *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(button && button->isVisible());
    // The width needed is the text's advance plus the style's button margin on both sides; for
    // example, a 250 px name with a 6 px margin needs a button of at least 262 px.
    const int textWidth = button->fontMetrics().horizontalAdvance(country);
    const int margins = 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    QVERIFY2(button->width() >= textWidth + margins,
             qPrintable(QStringLiteral("button %1 px, text %2 px").arg(button->width()).arg(textWidth)));
    // Drawn whole: a shortened name would carry the whole one in its tool tip.
    QCOMPARE(button->toolTip(), QString());
    // Showing any name leaves the dialog at its default size.
    QCOMPARE(dialog->size(), QSize(1126, 764));
}

// With no map page in the view (none built, or none to be had offline) the notes take the
// whole line; a page that loads brings the map back beside them, a failed one takes it away.
void TestQSODetailDialog::mapTakesNoRoomWithoutAPage()
{
    auto dialog = openShown();
    QVERIFY(dialog);
    // The map view, the notes and the comment line are looked up once and reused below.
    auto *map = field<QWebEngineView>(*dialog, QStringLiteral("mapView"));
    auto *notes = field<QTextEdit>(*dialog, QStringLiteral("noteEdit"));
    auto *comment = field<QLineEdit>(*dialog, QStringLiteral("commentEdit"));
    // The span of the header line, from the name field's left edge to the comment field's right
    // edge, which the notes must fill when there is no map.
    const int lineWidth = comment->geometry().right() - field<QWidget>(*dialog, QStringLiteral("nameEdit"))->x();
    {
        Screenshot shot(QStringLiteral("qsodetaildialog-nomap.png"));
        QVERIFY(shot.save(dialog->grab().toImage()));
        QVERIFY(!map->isVisible());
        // A 2 px tolerance allows for frame rounding.
        QVERIFY2(notes->width() >= lineWidth - 2, qPrintable(QStringLiteral("notes %1 px of %2").arg(notes->width()).arg(lineWidth)));
    }

    // A local page that loads without the network.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile page(dir.filePath(QStringLiteral("map.html")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><body style=\"background: #8ab4d8\">map</body></html>");
    page.close();
    map->load(QUrl::fromLocalFile(page.fileName()));
    // Up to 30 s for the web engine to start and load; the view becomes visible once a page has
    // loaded.
    QTRY_VERIFY_WITH_TIMEOUT(map->isVisible() && map->url().isLocalFile(), 30000);
    dialog->layout()->activate();
    QVERIFY(map->width() >= 600);
    // With a map present the notes shrink to their minimum width, and the map takes at least 600
    // px.
    QCOMPARE(notes->width(), notes->minimumWidth());

    // A file that does not exist fails to load, and the view must hide again.
    map->load(QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.html"))));
    QTRY_VERIFY_WITH_TIMEOUT(!map->isVisible(), 30000);
    dialog->layout()->activate();
    QVERIFY(notes->width() >= lineWidth - 2);
}

namespace {

int differingPixels(const QImage &a, const QImage &b)
{
    // Counts the unequal pixels in the area both pictures cover.
    int count = 0;
    for (int y = 0; y < qMin(a.height(), b.height()); ++y)
        for (int x = 0; x < qMin(a.width(), b.width()); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

} // namespace

// The real map page with a local tile: the partner's pin with its two-line label and the path
// from home. The picture fails on a blank view (no tile colour) or a missing path (taking the
// path away changes nothing).
void TestQSODetailDialog::mapShowsThePathAndLabel()
{
    HttpFixtureServer server;
    QVERIFY(server.listen());
    // Tiles are served in this colour, which the pixel count below looks for.
    const QColor sea(0x8a, 0xb4, 0xd8);
    serveTiles(server, sea);
    // The guard clears the tile URL setting on every exit, so later cases do not use this server.
    const auto resetTiles = qScopeGuard([] { TUVO_STORED(LogParam::setMapTileUrl(QString())); });

    auto dialog = openShown();
    QVERIFY(dialog);
    auto *map = field<QWebEngineView>(*dialog, QStringLiteral("mapView"));
    QTRY_VERIFY_WITH_TIMEOUT(map->isVisible(), 30000);
    dialog->layout()->activate();
    // Waits until the page script has made its map object, zoomed it to 6 and loaded more than
    // three tiles.
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(map->page(), QStringLiteral("typeof map === 'object' && map.getZoom() === 6 && "
                                                                    "document.querySelectorAll('.leaflet-tile-loaded').length > 3"))
                                 .toBool(),
                             30000);
    // A fixed wait, because fading tiles are not in their final colour yet.
    QTest::qWait(500);   // the last tiles fade in

    // The geodesic path holds at least two points.
    QVERIFY(evaluate(map->page(), QStringLiteral("shortPathsGeodesic.getLatLngs().flat().length > 1")).toBool());

    Screenshot shot(QStringLiteral("qsodetaildialog-map.png"), Screenshot::Keep::Always);
    QVERIFY(shot.save(dialog->grab().toImage()));
    const QImage withPath = map->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int seaPixels = 0;
    for (int y = 0; y < withPath.height(); ++y)
        for (int x = 0; x < withPath.width(); ++x)
            seaPixels += QColor(withPath.pixel(x, y)) == sea;
    // More than a quarter of the map must be tile colour; for an 800×400 view that means over
    // 80000 pixels.
    QVERIFY2(seaPixels > withPath.width() * withPath.height() / 4, qPrintable(QString::number(seaPixels)));

    // Removes the path layer; if the path had been drawn, more than 50 pixels change.
    QVERIFY(evaluate(map->page(), QStringLiteral("map.removeLayer(pathLayer); true")).toBool());
    QTest::qWait(300);
    const QImage withoutPath = map->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY2(differingPixels(withPath, withoutPath) > 50, qPrintable(QString::number(differingPixels(withPath, withoutPath))));

    // The pin's label, opened: the callsign over the distance.
    const QString label = evaluate(map->page(), QStringLiteral("markersLayer.getLayers().length === 1 ? "
                                                                "(markersLayer.getLayers()[0].openPopup(), "
                                                                "document.querySelector('.leaflet-popup-content').innerText) : ''"))
                              .toString();
    // Example of a match: "W1AW\n6512 km", the callsign, then a whole distance in km or mi.
    QVERIFY2(QRegularExpression(QStringLiteral("^W1AW\\n\\d+ (km|mi)$")).match(label).hasMatch(), qPrintable(label));
    Screenshot labelShot(QStringLiteral("qsodetaildialog-maplabel.png"), Screenshot::Keep::Always);
    QTest::qWait(300);
    QVERIFY(labelShot.save(map->grab().toImage()));
}

void TestQSODetailDialog::pagesLeaveNoEmptyBand_data()
{
    // One row per page index, in tab order.
    QTest::addColumn<int>("page");
    QTest::newRow("Details") << 0;
    QTest::newRow("DX Stats") << 1;
    QTest::newRow("My Station") << 2;
    QTest::newRow("QSL") << 3;
    QTest::newRow("Contest") << 4;
}

// The pages share the height of the tallest one; a short page leaves no empty band taller than
// three lines under its rows (the Contest page spreads its five rows over the height).
void TestQSODetailDialog::pagesLeaveNoEmptyBand()
{
    QFETCH(int, page);

    auto dialog = openShown();
    QVERIFY(dialog);
    auto *tabs = field<QTabWidget>(*dialog, QStringLiteral("tabWidget"));
    // Selects the page and settles the layout before measuring.
    tabs->setCurrentIndex(page);
    dialog->layout()->activate();
    Screenshot shot(QStringLiteral("qsodetaildialog-band-%1.png").arg(page));
    QVERIFY(shot.save(dialog->grab().toImage()));
    // The tallest empty horizontal band on the current page, in pixels.
    const int band = tallestEmptyBand(tabs->currentWidget());
    // A line edit's height serves as the line height: with a 30 px line, a band must stay under 90
    // px.
    const int lineHeight = field<QLineEdit>(*dialog, QStringLiteral("commentEdit"))->height();
    QVERIFY2(band < 3 * lineHeight, qPrintable(QStringLiteral("empty band of %1 px").arg(band)));
}

int main(int argc, char *argv[])
{
    // The form holds a web view; the engine needs shared contexts and, as root, no sandbox.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Qt requires this attribute to be set before the QApplication exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The test object is run with the command-line arguments, so single cases and data rows can be
    // chosen there.
    TestQSODetailDialog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qsodetaildialog.moc"
