// The contact detail dialog as an editor on a migrated log file: read-only opening, edit mode,
// Save and OK with their questions and failures (a trigger makes the UPDATE fail; the sqlite3
// shell holds the log for writing; the log is opened read-only), keys, the map calls for grid
// edits and the two card buttons.

#include <memory>
#include <optional>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimeZone>
#include <QUrl>
#include <algorithm>

#include "common/dialoganswerer.h"
#include "common/filesizelimit.h"
#include "common/httpfixtureserver.h"
#include "common/logrecorder.h"
#include "common/peerprocess.h"
#include "common/webviewtestmain.h"
#include "common/testdatabase.h"
#include "service/clubstatusquery.h"
#include "core/logdatabase.h"
#include "core/loglocale.h"
#include "data/qslstorage.h"
#include "data/data.h"
#include "models/modeltesthelpers.h"
#include "qslcards/contactrecord.h"
#include "service/eqsl/eqslqsldownloader.h"
#include "ui/component/smartsearchbox.h"
#include "ui/mappagecontroller.h"
#include "ui/paperqsldialog.h"
#include "ui/qsodetaildialog.h"

using ModelTest::exec;

namespace {

QSqlRecord contact(int id)
{
    // Reads the contact as it stands in the log at this moment. Dialogs are built from it, and
    // asserts compare with it after a save.
    return contactRecord(id);
}

QString stored(int id, const QString &column)
{
    // Gives the text of one column; a NULL reads as an empty string.
    return contact(id).value(column).toString();
}

// The map statements the dialog's controller ran or queued, oldest first, as its parameters
// category logs them (other lines of that category are no statements: they end without ";").
QStringList mapStatements(const LogRecorder &log)
{
    // The recorder keeps lines until it is cleared. Callers therefore clear it right before the
    // action whose statements they count or inspect.
    QStringList statements;
    for (const LogRecorder::Line &line : log.matching(QStringLiteral("tuvo.ui.mappagecontroller.function.parameters")))
        if (line.message.endsWith(QLatin1Char(';')))
            statements << line.message;
    return statements;
}

// The JSON argument of the last recorded script that starts with the given call.
QJsonValue lastArgument(const QStringList &scripts, const QString &call)
{
    // Scans from the newest script backwards and stops at the first one starting with "call(". It
    // drops the call name, the bracket and the closing ");", and parses the rest as JSON. Returns
    // a null QJsonValue when no script matches.
    for (qsizetype i = scripts.size() - 1; i >= 0; --i) {
        const QString &script = scripts.at(i);
        if (!script.startsWith(call + QLatin1Char('(')))
            continue;
        QString argument = script.mid(call.size() + 1);
        argument.chop(2);   // ");"
        // flyToPoint has one more argument after the JSON point. Cutting at the last comma keeps
        // just the point, e.g. "flyToPoint({...}, 6);" leaves "{...}".
        if (call == QLatin1String("flyToPoint"))
            argument = argument.left(argument.lastIndexOf(QLatin1Char(',')));
        const QJsonDocument document = QJsonDocument::fromJson(argument.toUtf8());
        // An unparsable argument is neither array nor object, and yields an empty object here.
        return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    }
    return QJsonValue();
}

// The style the dialog puts on an edited, unsaved field. Tests compare styleSheet() with it
// exactly, and with an empty string once the field is saved or reset.
const QString kOrange = QStringLiteral("color: orange;");

} // namespace

// Registered in initTestCase as the handler for file URLs, so QDesktopServices::openUrl on a local
// file lands here instead of in an outside viewer. Each URL is kept, together with the file's
// bytes read at that moment, or an empty array if it cannot be opened.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
    QList<QByteArray> contents;
public slots:
    void openUrl(const QUrl &url)
    {
        urls << url;
        QFile file(url.toLocalFile());
        contents << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
};

// The static helpers reach the dialog's own buttons, lock differences and map controller, and find
// widgets by object name. field() returns null when no child has that name and type. Every test
// therefore drives the dialog's real widgets.
class TestQSODetailEditing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void openingIsReadOnly();
    void editModeAndLockDifferences_data();
    void editModeAndLockDifferences();
    void saveWritesOnce();
    void resetRestores();
    void okInReadOnlyWritesNothing();
    void okAnsweredNoClosesWithoutWriting();
    void okAnsweredYesWrites();
    void failedSaveKeepsEditMode_data();
    void failedSaveKeepsEditMode();
    void enterIsSwallowed();
    void escapeInFieldAndOnButton();
    void mapFollowsGridEdits();
    void mapDateLineAndUnits_data();
    void mapDateLineAndUnits();
    void mapLabelIsPlainText();
    void eqslCardOpens();
    void eqslCancelAborts();
    void eqslButtonFollowsStatus();
    void paperButtonOpensCards();
    void validationRules_data();
    void validationRules();
    void validationRebuildsToolTips();
    void timeLock_data();
    void timeLock();
    void frequencyLock_data();
    void frequencyLock();
    void satelliteFields();
    void referenceCompletersFromThirdCharacter();
    void callbookAnswerFills_data();
    void callbookAnswerFills();
    void callbookErrorReenablesButtons();
    void clubAnswer();
    // Last: its read-only rows open the log again, and the lookup data's prepared statements
    // do not survive that.
    void saveRefusedByTheLogNamesTheCause_data();
    void saveRefusedByTheLogNamesTheCause();

private:
    static QPushButton *editButton(QSODetailDialog &dialog) { return dialog.editButton; }
    static QPushButton *resetButton(QSODetailDialog &dialog) { return dialog.resetButton; }
    static QPushButton *lookupButton(QSODetailDialog &dialog) { return dialog.lookupButton; }
    static qint64 timeLockDiff(QSODetailDialog &dialog) { return dialog.timeLockDiff; }
    static double freqLockDiff(QSODetailDialog &dialog) { return dialog.freqLockDiff; }
    static MapPageController *map(QSODetailDialog &dialog) { return dialog.mapController; }
    template<typename T> static T *field(QSODetailDialog &dialog, const char *name)
    {
        return dialog.findChild<T *>(QLatin1String(name));
    }
    static void clickOk(QSODetailDialog &dialog)
    {
        auto *box = field<QDialogButtonBox>(dialog, "buttonBox");
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }

    std::unique_ptr<TestDatabase> m_db;
    UrlRecorder m_recorder;
    std::unique_ptr<LogRecorder> m_log;   // made after the database and the lookup data
};

void TestQSODetailEditing::initTestCase()
{
    // Order of setup: the database first, then the lookup data, and only then the log recorder, as
    // its member comment asks. The file URL handler stays registered for the whole run.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    Data::instance();
    m_log = std::make_unique<LogRecorder>();
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_recorder, "openUrl");
}

void TestQSODetailEditing::cleanupTestCase()
{
    // The handler is removed first because QDesktopServices keeps a pointer to m_recorder. The
    // recorder then goes before the database, reversing the setup order.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    m_log.reset();
    m_db.reset();
}

void TestQSODetailEditing::init()
{
    // Every test starts from the same lookup data: two entities, 291 and 503, their prefixes W and
    // OK, and one POTA park K-0001 with grid FN31pr. The one contact passes every validation rule,
    // which the "valid contact" row confirms.
    QVERIFY(exec(QStringLiteral("DELETE FROM contacts")));
    QVERIFY(exec(QStringLiteral("DELETE FROM dxcc_entities_clublog")));
    QVERIFY(exec(QStringLiteral(
        "INSERT INTO dxcc_entities_clublog (id, name, prefix, deleted, cont, cqz, ituz) VALUES "
        "(291, 'United States of America', 'K', 0, 'NA', 5, 8), (503, 'Czech Republic', 'OK', 0, 'EU', 15, 28)")));
    QVERIFY(exec(QStringLiteral("DELETE FROM dxcc_prefixes_clublog")));
    QVERIFY(exec(QStringLiteral("INSERT INTO dxcc_prefixes_clublog (prefix, exact, dxcc, cqz, ituz, cont) VALUES "
                                "('W', 0, 291, 5, 8, 'NA'), ('OK', 0, 503, 15, 28, 'EU')")));
    QVERIFY(exec(QStringLiteral("DELETE FROM pota_directory")));
    QVERIFY(exec(QStringLiteral("INSERT INTO pota_directory (reference, name, active, entityID, grid) VALUES "
                                "('K-0001', 'Test Park', 1, 291, 'FN31pr')")));
    // A contact that passes every rule.
    QVERIFY(exec(QStringLiteral(
        "INSERT INTO contacts (id, callsign, start_time, end_time, freq, freq_rx, band, band_rx, mode, name, name_intl, "
        "gridsquare, my_gridsquare, station_callsign, dxcc, country, cont, cqz, ituz, my_dxcc, my_cq_zone, my_itu_zone, "
        "eqsl_qsl_rcvd, prop_mode) VALUES "
        "(1, 'W1AW', '2024-01-05T10:00:00.000Z', '2024-01-05T10:05:00.000Z', 14.074, 14.072, '20m', '20m', 'SSB', "
        "'Hiram', 'Hiram', 'FN31PR', 'JO70FD', 'OK1XYZ', 291, 'United States of America', 'NA', 5, 8, 503, 15, 28, "
        "'N', NULL)")));
    // The trigger adds a row to contact_updates for each updated contact, so updateCount() tells
    // how many row updates reached the log since init. Temp objects belong to the connection, so
    // IF NOT EXISTS lets init reuse them, and the table is emptied instead of recreated.
    QVERIFY(exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS contact_updates (n INTEGER)")));
    QVERIFY(exec(QStringLiteral("DELETE FROM temp.contact_updates")));
    QVERIFY(exec(QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS count_contact_updates AFTER UPDATE ON main.contacts "
                                "BEGIN INSERT INTO contact_updates VALUES (1); END")));
    // URLs from an earlier test must not count in this one.
    m_recorder.urls.clear();
    m_recorder.contents.clear();
    // mapDateLineAndUnits switches to miles. Resetting the unit here keeps a failed run of it from
    // leaking into later tests.
    LogLocale().setUseMetricFormat(true);
}

void TestQSODetailEditing::cleanup()
{
    // failedSaveKeepsEditMode creates this refusing trigger. Dropping it here keeps a failure
    // before that test's own DROP from making every later save fail. IF EXISTS covers the tests
    // that never create it.
    exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.refuse_contact_updates"));
}

static int updateCount()
{
    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM temp.contact_updates")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

void TestQSODetailEditing::openingIsReadOnly()
{
    // A freshly opened dialog is a viewer: fields are read-only or disabled, Reset, Lookup and
    // both locks are off, and nothing is written.
    QSODetailDialog dialog(contact(1));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("QSO Detail"));
    QCOMPARE(editButton(dialog)->text(), QStringLiteral("&Edit"));
    QCOMPARE(resetButton(dialog)->text(), QStringLiteral("&Reset"));
    QCOMPARE(lookupButton(dialog)->text(), QStringLiteral("&Lookup"));
    QVERIFY(!resetButton(dialog)->isEnabled());
    QVERIFY(!lookupButton(dialog)->isEnabled());
    QVERIFY(!field<QPushButton>(dialog, "timeLockButton")->isEnabled());
    QVERIFY(!field<QPushButton>(dialog, "freqLockButton")->isEnabled());
    for (const char *name : {"callsignEdit", "nameEdit", "gridEdit", "myGridEdit"})
        QVERIFY2(field<QLineEdit>(dialog, name)->isReadOnly(), name);
    QVERIFY(field<QDoubleSpinBox>(dialog, "freqTXEdit")->isReadOnly());
    QVERIFY(field<QDateTimeEdit>(dialog, "dateTimeOnEdit")->isReadOnly());
    for (const char *name : {"modeEdit", "propagationModeEdit", "qslPaperSentStatusBox", "bandTXCombo"})
        QVERIFY2(!field<QComboBox>(dialog, name)->isEnabled(), name);
    QVERIFY(!field<SmartSearchBox>(dialog, "countryBox")->isEnabled());
    // Not a satellite contact: its satellite fields are empty and closed.
    QVERIFY(!field<QLineEdit>(dialog, "satNameEdit")->isEnabled());
    QCOMPARE(field<QComboBox>(dialog, "satModeEdit")->currentIndex(), -1);
    // Opening writes nothing.
    QCOMPARE(updateCount(), 0);
}

void TestQSODetailEditing::editModeAndLockDifferences_data()
{
    // timeDiff is end minus start in milliseconds, and freqDiff is TX minus RX in MHz. Examples:
    // 10:05 minus 10:00 is 300000; 00:00:45 the next day minus 23:59:30 is 75000; 14.074 minus
    // 14.072 is 0.002; 3.5 minus 3.6 is -0.1; an end one second before the start gives -1000.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<double>("tx");
    QTest::addColumn<double>("rx");
    QTest::addColumn<qint64>("timeDiff");
    QTest::addColumn<double>("freqDiff");

    QTest::newRow("five minutes, 2 kHz split") << "2024-01-05T10:00:00.000Z" << "2024-01-05T10:05:00.000Z" << 14.074
                                               << 14.072 << qint64(300000) << 0.002;
    QTest::newRow("same moment, no split") << "2024-01-05T10:00:00.000Z" << "2024-01-05T10:00:00.000Z" << 7.1 << 7.1
                                           << qint64(0) << 0.0;
    QTest::newRow("over midnight, RX above TX") << "2024-01-05T23:59:30.000Z" << "2024-01-06T00:00:45.000Z" << 3.5
                                                << 3.6 << qint64(75000) << -0.1;
    QTest::newRow("off before on") << "2024-01-05T12:00:00.000Z" << "2024-01-05T11:59:59.000Z" << 144.3 << 144.3
                                   << qint64(-1000) << 0.0;
}

void TestQSODetailEditing::editModeAndLockDifferences()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(double, tx);
    QFETCH(double, rx);
    QFETCH(qint64, timeDiff);
    QFETCH(double, freqDiff);
    QSqlQuery query;
    // Bound values keep the times as the exact text of each row.
    query.prepare(QStringLiteral("UPDATE contacts SET start_time = :s, end_time = :e, freq = :tx, freq_rx = :rx"));
    query.bindValue(QStringLiteral(":s"), start);
    query.bindValue(QStringLiteral(":e"), end);
    query.bindValue(QStringLiteral(":tx"), tx);
    query.bindValue(QStringLiteral(":rx"), rx);
    QVERIFY(query.exec());
    // The UPDATE just run fired the counting trigger, so the counter is emptied again; later, 0
    // means the dialog itself wrote nothing.
    QVERIFY(exec(QStringLiteral("DELETE FROM temp.contact_updates")));

    QSODetailDialog dialog(contact(1));
    // Edit takes the lock differences from the loaded values, so the differences compared below
    // come from the stored row.
    QTest::mouseClick(editButton(dialog), Qt::LeftButton);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit QSO"));
    QCOMPARE(editButton(dialog)->text(), QStringLiteral("&Save"));
    QVERIFY(resetButton(dialog)->isEnabled());
    QVERIFY(field<QPushButton>(dialog, "timeLockButton")->isEnabled());
    QVERIFY(field<QPushButton>(dialog, "freqLockButton")->isEnabled());
    // No callbook is configured.
    QVERIFY(!lookupButton(dialog)->isEnabled());
    QVERIFY(!field<QLineEdit>(dialog, "callsignEdit")->isReadOnly());
    QVERIFY(field<QComboBox>(dialog, "modeEdit")->isEnabled());
    QVERIFY(field<SmartSearchBox>(dialog, "countryBox")->isEnabled());
    QVERIFY(!field<QLineEdit>(dialog, "satNameEdit")->isEnabled());

    QCOMPARE(timeLockDiff(dialog), timeDiff);
    // Subtracting doubles is inexact, so the difference is compared within 1e-9. On failure it is
    // printed with 17 digits.
    QVERIFY2(qAbs(freqLockDiff(dialog) - freqDiff) < 1e-9, qPrintable(QString::number(freqLockDiff(dialog), 'g', 17)));
    QCOMPARE(updateCount(), 0);
}

void TestQSODetailEditing::saveWritesOnce()
{
    QSODetailDialog dialog(contact(1));
    // contactUpdated must come once per successful save.
    QSignalSpy updated(&dialog, &QSODetailDialog::contactUpdated);
    QTest::mouseClick(editButton(dialog), Qt::LeftButton);
    auto *name = field<QLineEdit>(dialog, "nameEdit");
    name->setText(QStringLiteral("Hiram Percy"));
    QCOMPARE(name->styleSheet(), kOrange);

    // The answerer is made just before the click, so answered() lists only boxes raised by the
    // save. A valid contact saved with Save raises none.
    DialogAnswerer answerer;
    QTest::mouseClick(editButton(dialog), Qt::LeftButton);
    QCOMPARE(answerer.answered().size(), 0);
    QCOMPARE(updated.count(), 1);
    QCOMPARE(stored(1, QStringLiteral("name_intl")), QStringLiteral("Hiram Percy"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("QSO Detail"));
    QCOMPARE(editButton(dialog)->text(), QStringLiteral("&Edit"));
    QVERIFY(name->isReadOnly());
    // After a save the window is back to viewing, and the orange mark on the edited field is gone.
    QCOMPARE(name->styleSheet(), QString());
}

void TestQSODetailEditing::resetRestores()
{
    QSODetailDialog dialog(contact(1));
    QTest::mouseClick(editButton(dialog), Qt::LeftButton);
    auto *name = field<QLineEdit>(dialog, "nameEdit");
    auto *qth = field<QLineEdit>(dialog, "qthEdit");
    name->setText(QStringLiteral("Changed"));
    qth->setText(QStringLiteral("Somewhere"));
    // Reset puts back the values loaded from the contact, clears the marks and leaves edit mode
    // without writing; the QTH had none and stays empty.
    QTest::mouseClick(resetButton(dialog), Qt::LeftButton);
    QCOMPARE(name->text(), QStringLiteral("Hiram"));
    QCOMPARE(qth->text(), QString());
    QCOMPARE(name->styleSheet(), QString());
    QCOMPARE(qth->styleSheet(), QString());
    QCOMPARE(editButton(dialog)->text(), QStringLiteral("&Edit"));
    QCOMPARE(updateCount(), 0);
}

void TestQSODetailEditing::okInReadOnlyWritesNothing()
{
    QSODetailDialog dialog(contact(1));
    dialog.show();
    DialogAnswerer answerer;
    // OK in viewing mode asks nothing and closes as Accepted.
    clickOk(dialog);
    QCOMPARE(answerer.answered().size(), 0);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(updateCount(), 0);
}

void TestQSODetailEditing::okAnsweredNoClosesWithoutWriting()
{
    QSODetailDialog dialog(contact(1));
    dialog.show();
    QTest::mouseClick(editButton(dialog), Qt::LeftButton);
    field<QLineEdit>(dialog, "nameEdit")->setText(QStringLiteral("Not saved"));
    DialogAnswerer answerer;
    answerer.setMessageBoxButton(QMessageBox::No);
    // In edit mode OK asks "Submit changes". Answering No still closes as Accepted, yet nothing
    // reaches the log.
    clickOk(dialog);
    QCOMPARE(answerer.answered().size(), 1);
    QCOMPARE(answerer.answered().first().title, QStringLiteral("Submit changes"));
    QCOMPARE(answerer.answered().first().text, QStringLiteral("Really submit all changes?"));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(updateCount(), 0);
    QCOMPARE(stored(1, QStringLiteral("name_intl")), QStringLiteral("Hiram"));
}

void TestQSODetailEditing::okAnsweredYesWrites()
{
    QSODetailDialog dialog(contact(1));
    QSignalSpy updated(&dialog, &QSODetailDialog::contactUpdated);
    dialog.show();
    QTest::mouseClick(editButton(dialog), Qt::LeftButton);
    field<QLineEdit>(dialog, "nameEdit")->setText(QStringLiteral("Saved by OK"));
    DialogAnswerer answerer;
    answerer.setMessageBoxButton(QMessageBox::Yes);
    // Answered Yes, OK writes the edit, closes and announces it once.
    clickOk(dialog);
    QCOMPARE(answerer.answered().size(), 1);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(updated.count(), 1);
    QCOMPARE(stored(1, QStringLiteral("name_intl")), QStringLiteral("Saved by OK"));
}

void TestQSODetailEditing::failedSaveKeepsEditMode_data()
{
    // The same failure reached through Save and through OK. Their box texts differ, and both keep
    // the window open in edit mode.
    QTest::addColumn<bool>("fromOk");
    QTest::newRow("Save") << false;
    QTest::newRow("OK") << true;
}

void TestQSODetailEditing::failedSaveKeepsEditMode()
{
    QFETCH(bool, fromOk);
    QSODetailDialog dialog(contact(1));
    dialog.show();
    QTest::mouseClick(editButton(dialog), Qt::LeftButton);
    auto *name = field<QLineEdit>(dialog, "nameEdit");
    name->setText(QStringLiteral("Refused"));
    // A temp BEFORE UPDATE trigger that aborts makes the dialog's UPDATE of the contact fail after
    // the edit is typed.
    QVERIFY(exec(QStringLiteral("CREATE TEMP TRIGGER refuse_contact_updates BEFORE UPDATE ON main.contacts "
                                "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")));

    DialogAnswerer answerer;
    answerer.setMessageBoxButton(QMessageBox::Yes);
    if (fromOk)
        clickOk(dialog);
    else
        QTest::mouseClick(editButton(dialog), Qt::LeftButton);

    const auto &answered = answerer.answered();
    QVERIFY(!answered.isEmpty());
    QCOMPARE(answered.last().title, QStringLiteral("Tuvo Error"));
    QCOMPARE(answered.last().text, fromOk ? QStringLiteral("Cannot save all changes - internal error")
                                          : QStringLiteral("Cannot save all changes - try to reset all changes"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit QSO"));
    QCOMPARE(editButton(dialog)->text(), QStringLiteral("&Save"));
    QCOMPARE(name->text(), QStringLiteral("Refused"));
    QVERIFY(!name->isReadOnly());
    QCOMPARE(stored(1, QStringLiteral("name_intl")), QStringLiteral("Hiram"));

    // Once the database takes it again, the same edits are saved.
    QVERIFY(exec(QStringLiteral("DROP TRIGGER temp.refuse_contact_updates")));
    // Once the trigger is gone, Save writes the edit still held in the form without retyping it.
    QTest::mouseClick(editButton(dialog), Qt::LeftButton);
    QCOMPARE(stored(1, QStringLiteral("name_intl")), QStringLiteral("Refused"));
    QCOMPARE(editButton(dialog)->text(), QStringLiteral("&Edit"));
}

void TestQSODetailEditing::saveRefusedByTheLogNamesTheCause_data()
{
    // For each cause, the box text expected from Save and from OK, which are the same.
    QTest::addColumn<QString>("cause");   // "lock": the sqlite3 shell holds the log; "read-only"; "full disk"
    QTest::addColumn<bool>("fromOk");
    QTest::addColumn<QString>("text");    // of the box

    const QString lock = QStringLiteral("Cannot save all changes - another program holds the log for writing.\n"
                                        "The changes stay in the window: save them again once the other program "
                                        "has finished.");
    const QString readOnly = QStringLiteral("Cannot save all changes - the log file is read-only.");
    QTest::newRow("held by another program, Save") << "lock" << false << lock;
    QTest::newRow("held by another program, OK") << "lock" << true << lock;
    QTest::newRow("read-only log, Save") << "read-only" << false << readOnly;
    QTest::newRow("read-only log, OK") << "read-only" << true << readOnly;
    // The commit fails after the row was written inside the transaction.
    const QString fullDisk = QStringLiteral("Cannot save all changes - disk I/O error.\n"
                                            "Nothing of them was stored: the window shows what the log holds.");
    QTest::newRow("commit on a full disk, Save") << "full disk" << false << fullDisk;
    QTest::newRow("commit on a full disk, OK") << "full disk" << true << fullDisk;
}

void TestQSODetailEditing::saveRefusedByTheLogNamesTheCause()
{
    QFETCH(QString, cause);
    QFETCH(bool, fromOk);
    QFETCH(QString, text);

    // Snapshot of the whole stored contact, compared again after the refused save.
    const QSqlRecord before = contact(1);
    const bool readOnly = cause == QLatin1String("read-only");
    // The log opened read-only as a damaged one is; read-write again whatever the test did.
    const auto reopen = qScopeGuard([this, readOnly] {
        if (readOnly) {
            m_db->close();
            QVERIFY(LogDatabase::instance()->openDatabase());
        }
    });
    if (readOnly) {
        m_db->close();
        QVERIFY(LogDatabase::instance()->openDatabase(LogDatabase::OpenMode::ReadOnly));
    }

    // The dialog is built after any read-only reopen, so it reads and saves through the connection
    // under test.
    auto dialog = std::make_unique<QSODetailDialog>(contact(1));
    QSignalSpy updated(dialog.get(), &QSODetailDialog::contactUpdated);
    dialog->show();
    QTest::mouseClick(editButton(*dialog), Qt::LeftButton);
    auto *name = field<QLineEdit>(*dialog, "nameEdit");
    auto *grid = field<QLineEdit>(*dialog, "gridEdit");
    name->setText(QStringLiteral("Kept edit"));
    grid->setText(QStringLiteral("JO70FC"));

    PeerProcess shell;
    std::optional<FileSizeLimit> fullDisk;
    // The shell opens the same file and takes an exclusive transaction. Its echo of "lock held"
    // proves the lock is taken before the save is tried.
    if (cause == QLatin1String("lock")) {
        QVERIFY2(shell.start(QStringLiteral("sqlite3"), {m_db->dbPath()}, 0, PeerProcess::Readiness::Started),
                 qPrintable(shell.errorString()));
        shell.process().write("BEGIN EXCLUSIVE;\nSELECT 'lock held';\n");
        QTRY_VERIFY_WITH_TIMEOUT(shell.output().contains("lock held"), 20000);
    } else if (cause == QLatin1String("full disk")) {
        // Nothing of the journal is left to reuse: the commit must grow a file.
        QSqlQuery checkpoint;
        // Truncating the write-ahead log leaves no room to reuse, so the commit has to grow a
        // file. finish() ends the statement so it keeps nothing open when the dialog writes.
        QVERIFY(checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
        checkpoint.finish();
        // The limit applies only to the full-disk rows, and only until it is reset after the
        // click.
        fullDisk.emplace(1);
        QVERIFY(fullDisk->isValid());
    }

    {
        DialogAnswerer answerer;
        answerer.setMessageBoxButton(QMessageBox::Yes);
        if (fromOk)
            clickOk(*dialog);
        else
            QTest::mouseClick(editButton(*dialog), Qt::LeftButton);
        // The limit is lifted as soon as the save attempt returns, before the log is read back or
        // a check can end the test.
        fullDisk.reset();
        const auto &answered = answerer.answered();
        QVERIFY(!answered.isEmpty());
        QCOMPARE(answered.last().title, QStringLiteral("Tuvo Error"));
        QCOMPARE(answered.last().text, text);
        // The box shows its cause text as plain text, so nothing in it is read as markup.
        QCOMPARE(answered.last().textFormat, Qt::PlainText);
    }

    // Nothing of the edit is stored or announced.
    QCOMPARE(contact(1), before);
    QCOMPARE(updated.count(), 0);
    QVERIFY(dialog->isVisible());
    // After a failed commit the window reloads what the log holds and leaves edit mode. Reset then
    // still shows the stored name.
    if (cause == QLatin1String("full disk")) {
        // The window went back to what the log holds, not to what was written and taken back.
        QCOMPARE(dialog->windowTitle(), QStringLiteral("QSO Detail"));
        QCOMPARE(name->text(), QStringLiteral("Hiram"));
        QCOMPARE(grid->text(), QStringLiteral("FN31PR"));
        QTest::mouseClick(resetButton(*dialog), Qt::LeftButton);
        QCOMPARE(name->text(), QStringLiteral("Hiram"));
        return;
    }
    // The window keeps the edit in edit mode.
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Edit QSO"));
    QCOMPARE(name->text(), QStringLiteral("Kept edit"));
    QCOMPARE(grid->text(), QStringLiteral("JO70FC"));

    // A read-only log cannot take the save on a retry, so only Reset is tried; the scope guard
    // then reopens the log read-write.
    if (readOnly) {
        // Reset shows what the log holds.
        QTest::mouseClick(resetButton(*dialog), Qt::LeftButton);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("QSO Detail"));
        QCOMPARE(name->text(), QStringLiteral("Hiram"));
        QCOMPARE(grid->text(), QStringLiteral("FN31PR"));
        return;
    }

    // Once the other program lets go, the same edits are saved whole and announced once.
    shell.process().write("ROLLBACK;\n.quit\n");
    shell.process().closeWriteChannel();
    QVERIFY(shell.process().waitForFinished(10000));
    {
        DialogAnswerer answerer;
        answerer.setMessageBoxButton(QMessageBox::Yes);
        QTest::mouseClick(editButton(*dialog), Qt::LeftButton);
        // The retry raises no box at all: the edited contact still passes every rule, and Save
        // asks nothing.
        QCOMPARE(answerer.answered().size(), 0);
    }
    QCOMPARE(stored(1, QStringLiteral("name_intl")), QStringLiteral("Kept edit"));
    QCOMPARE(stored(1, QStringLiteral("gridsquare")), QStringLiteral("JO70FC"));
    QCOMPARE(updated.count(), 1);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("QSO Detail"));
}

void TestQSODetailEditing::enterIsSwallowed()
{
    QSODetailDialog dialog(contact(1));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog) || true);
    // Return and Enter are tried in a field and on the dialog, both in viewing and in edit mode.
    // Neither closes the window nor writes.
    for (bool editMode : {false, true}) {
        if (editMode)
            QTest::mouseClick(editButton(dialog), Qt::LeftButton);
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            auto *name = field<QLineEdit>(dialog, "nameEdit");
            name->setFocus();
            QTest::keyClick(name, key);
            QVERIFY(dialog.isVisible());
            QTest::keyClick(&dialog, key);
            QVERIFY(dialog.isVisible());
        }
    }
    QCOMPARE(updateCount(), 0);
}

void TestQSODetailEditing::escapeInFieldAndOnButton()
{
    QSODetailDialog dialog(contact(1));
    dialog.show();
    QTest::mouseClick(editButton(dialog), Qt::LeftButton);
    auto *name = field<QLineEdit>(dialog, "nameEdit");
    name->setFocus();
    // Typing marks the field orange. Escape in that field then restores its stored value and
    // clears the mark without leaving edit mode or closing.
    name->setText(QStringLiteral("Typed"));
    QCOMPARE(name->styleSheet(), kOrange);
    QTest::keyClick(name, Qt::Key_Escape);
    QCOMPARE(name->text(), QStringLiteral("Hiram"));
    QCOMPARE(name->styleSheet(), QString());
    QVERIFY(dialog.isVisible());
    QCOMPARE(editButton(dialog)->text(), QStringLiteral("&Save"));

    // Escape with focus on a button closes the dialog as Rejected, and the edit is not written.
    resetButton(dialog)->setFocus();
    QTest::keyClick(resetButton(dialog), Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(updateCount(), 0);
}

void TestQSODetailEditing::mapFollowsGridEdits()
{
    // Cleared before the dialog is built, so the recorder holds only what opening sends to the
    // map.
    m_log->clear();
    QSODetailDialog dialog(contact(1));
    MapPageController *controller = map(dialog);
    QVERIFY(controller);
    QCOMPARE(controller->mapId(), QStringLiteral("qsodetail"));
    // Opening: the DX station, then home, then the map time.
    const QStringList opening = mapStatements(*m_log);
    QVERIFY2(opening.indexOf(QRegularExpression(QStringLiteral("drawPoints\\(.*"))) >= 0, qPrintable(opening.join(QLatin1Char('\n'))));
    QVERIFY(opening.indexOf(QRegularExpression(QStringLiteral("drawPointsGroup2\\(.*"))) >= 0);
    // The last statement of the opening sets the map time to the contact's start, 2024-01-05 10:00
    // UTC, in milliseconds since the epoch.
    QCOMPARE(opening.last(), QStringLiteral("setStaticMapTime(new Date(%1));")
                                 .arg(QDateTime(QDate(2024, 1, 5), QTime(10, 0), Qt::UTC).toMSecsSinceEpoch()));
    // Dark mode is set later than the opening statements, so this waits up to 30 s for it to be
    // the newest statement.
    QTRY_VERIFY_WITH_TIMEOUT(mapStatements(*m_log).last().contains(QLatin1String("setMapDarkMode(")), 30000);

    QTest::mouseClick(editButton(dialog), Qt::LeftButton);
    auto *grid = field<QLineEdit>(dialog, "gridEdit");
    m_log->clear();
    // Clearing the grid sends nothing to the map.
    grid->clear();
    QCOMPARE(mapStatements(*m_log), QStringList());
    // Typed one character at a time: only whole locators move the marker.
    QStringList drawnAt;
    // The recorder is cleared before each character, so drawnAt lists the texts that made the map
    // move. Only the even lengths 2, 4 and 6 do: "JN", "JN89", "JN89ab".
    for (const QChar c : QStringLiteral("JN89ab")) {
        m_log->clear();
        grid->setText(grid->text() + c);
        if (!mapStatements(*m_log).isEmpty())
            drawnAt << grid->text();
    }
    QCOMPARE(drawnAt, QStringList({"JN", "JN89", "JN89ab"}));
    // Since the recorder was cleared before the last character, scripts holds only what "JN89ab"
    // sent. That is five statements in a fixed order: clear the grid lists, draw the point, draw
    // the path, redraw the grid layer, fly to the point.
    const QStringList scripts = mapStatements(*m_log);
    QCOMPARE(scripts.size(), 5);
    QCOMPARE(scripts.at(0), QStringLiteral("grids_confirmed = [];grids_worked = [];"));
    QVERIFY(scripts.at(1).startsWith(QLatin1String("drawPoints(")));
    QVERIFY(scripts.at(2).startsWith(QLatin1String("drawShortPaths(")));
    QCOMPARE(scripts.at(3), QStringLiteral("maidenheadConfWorked.redraw();"));
    QVERIFY(scripts.at(4).startsWith(QLatin1String("flyToPoint(")));
    QVERIFY(scripts.at(4).endsWith(QLatin1String(", 6);")));
    // The label is plain text: the callsign, a line feed and the distance.
    const QJsonObject point = lastArgument(scripts, QStringLiteral("drawPoints")).toArray().first().toObject();
    QCOMPARE(point.value(QStringLiteral("icon")).toString(), QStringLiteral("yellowIcon"));
    // The label is the callsign, a line feed, a whole number and the unit; its form depends on the
    // metric setting.
    QVERIFY2(QRegularExpression(QStringLiteral("^W1AW\\n\\d+ (km|mi)$")).match(point.value(QStringLiteral("label")).toString()).hasMatch(),
             qPrintable(point.value(QStringLiteral("label")).toString()));

    // Home: no flight, no path.
    m_log->clear();
    // Setting the own grid sends three statements. The second draws the home marker, labelled with
    // the station callsign and using homeIcon; no flight and no path are sent.
    field<QLineEdit>(dialog, "myGridEdit")->setText(QStringLiteral("JO70"));
    QCOMPARE(mapStatements(*m_log).size(), 3);
    QVERIFY(mapStatements(*m_log).at(1).startsWith(QLatin1String("drawPointsGroup2(")));
    const QJsonObject home = lastArgument(mapStatements(*m_log), QStringLiteral("drawPointsGroup2")).toArray().first().toObject();
    QCOMPARE(home.value(QStringLiteral("label")).toString(), QStringLiteral("OK1XYZ"));
    QCOMPARE(home.value(QStringLiteral("icon")).toString(), QStringLiteral("homeIcon"));

    // An invalid locator leaves the map as it was.
    m_log->clear();
    // An odd-length own grid and a DX grid outside the fields are both refused, so nothing is
    // sent.
    field<QLineEdit>(dialog, "myGridEdit")->setText(QStringLiteral("JO7"));
    grid->setText(QStringLiteral("ZZ99"));
    QCOMPARE(mapStatements(*m_log), QStringList());
}

void TestQSODetailEditing::mapDateLineAndUnits_data()
{
    // markerLng is the longitude the DX marker must have, within 1.5 degrees. unit is the distance
    // unit in the label, and empty when there is no own grid.
    QTest::addColumn<QString>("dxGrid");
    QTest::addColumn<QString>("myGrid");
    QTest::addColumn<bool>("metric");
    QTest::addColumn<double>("markerLng");
    QTest::addColumn<QString>("unit");

    // RJ50aa lies at 170.04 E, AJ50aa at 169.96 W, IJ50ba at 9.88 W (179.92 degrees away from
    // RJ50aa), FN31 around 73 W, JO70 around 15 E.
    QTest::newRow("170 E seen from 170 W") << "RJ50aa" << "AJ50aa" << true << -190.0 << "km";
    QTest::newRow("170 W seen from 170 E") << "AJ50aa" << "RJ50aa" << true << 190.0 << "km";
    QTest::newRow("just inside the half turn") << "RJ50aa" << "IJ50ba" << true << 170.0 << "km";
    QTest::newRow("same side, miles") << "FN31" << "JO70" << false << -73.0 << "miles";
    QTest::newRow("no own grid") << "FN31" << "" << true << -73.0 << "";
}

void TestQSODetailEditing::mapDateLineAndUnits()
{
    QFETCH(QString, dxGrid);
    QFETCH(QString, myGrid);
    QFETCH(bool, metric);
    QFETCH(double, markerLng);
    QFETCH(QString, unit);
    // Switched for this row only. It is set back at the end, and init() restores it if a check
    // ends the test first.
    LogLocale().setUseMetricFormat(metric);

    QSODetailDialog dialog(contact(1));
    QTest::mouseClick(editButton(dialog), Qt::LeftButton);
    // The own grid is set first and the recorder cleared afterwards, so scripts holds only what
    // the DX-grid edit sent.
    field<QLineEdit>(dialog, "myGridEdit")->setText(myGrid);
    m_log->clear();
    field<QLineEdit>(dialog, "gridEdit")->setText(dxGrid);
    const QStringList scripts = mapStatements(*m_log);
    const QJsonObject point = lastArgument(scripts, QStringLiteral("drawPoints")).toArray().first().toObject();
    QVERIFY2(qAbs(point.value(QStringLiteral("lng")).toDouble() - markerLng) < 1.5,
             qPrintable(QString::number(point.value(QStringLiteral("lng")).toDouble())));
    const QJsonArray paths = lastArgument(scripts, QStringLiteral("drawShortPaths")).toArray();
    const QString label = point.value(QStringLiteral("label")).toString();
    // Without an own grid the label is the bare callsign and no path is drawn. Otherwise exactly
    // one path is drawn, and it ends at the marker's shifted longitude.
    if (unit.isEmpty()) {
        QCOMPARE(label, QStringLiteral("W1AW"));
        QCOMPARE(paths.size(), 0);
    } else {
        QVERIFY2(QRegularExpression(QStringLiteral("^W1AW\\n\\d+ %1$").arg(unit)).match(label).hasMatch(),
                 qPrintable(label));
        QCOMPARE(paths.size(), 1);
        const QJsonObject to = paths.first().toObject().value(QStringLiteral("to")).toObject();
        QVERIFY(qAbs(to.value(QStringLiteral("lng")).toDouble() - markerLng) < 1.5);
    }
    LogLocale().setUseMetricFormat(true);
}

// Labels go to the page as plain text (the page shows them as text): markup in a logged
// callsign reaches it unchanged, not escaped twice.
void TestQSODetailEditing::mapLabelIsPlainText()
{
    // Both callsigns carry markup and an ampersand. The labels must keep them exactly as stored.
    QVERIFY(exec(QStringLiteral("UPDATE contacts SET callsign = '<b>W1AW</b>&', station_callsign = '<i>OK1XYZ'")));
    m_log->clear();
    QSODetailDialog dialog(contact(1));
    const QStringList scripts = mapStatements(*m_log);
    const QString dxLabel =
        lastArgument(scripts, QStringLiteral("drawPoints")).toArray().first().toObject().value(QStringLiteral("label")).toString();
    QVERIFY2(dxLabel.startsWith(QLatin1String("<b>W1AW</b>&\n")), qPrintable(dxLabel));
    const QString homeLabel = lastArgument(scripts, QStringLiteral("drawPointsGroup2"))
                                  .toArray()
                                  .first()
                                  .toObject()
                                  .value(QStringLiteral("label"))
                                  .toString();
    QCOMPARE(homeLabel, QStringLiteral("<i>OK1XYZ"));
}

void TestQSODetailEditing::eqslCardOpens()
{
    // The button opens a card only when the eQSL received status is Y.
    QVERIFY(exec(QStringLiteral("UPDATE contacts SET eqsl_qsl_rcvd = 'Y'")));
    QSLObject card;
    card.contactId = 1;
    card.source = QSLObject::EQSL;
    // The card is saved under the file name the downloader uses for this contact. The button then
    // finds it in local storage and opens it without a request.
    card.name = EQSLQSLDownloader::QSLImageFilename(contact(1));
    card.data = QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF\x00", 11);
    QVERIFY(QSLStorage().add(card));

    QSODetailDialog dialog(contact(1));
    dialog.show();
    auto *button = field<QPushButton>(dialog, "qslEqslPicButton");
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(m_recorder.urls.size(), 1);
    // The handler read the opened file, so its bytes must be exactly the stored card data.
    QCOMPARE(m_recorder.contents.first(), card.data);
    auto *progress = dialog.findChild<QProgressDialog *>();
    QVERIFY(progress);
    // The progress dialog exists but is hidden once the card is opened, and the downloader object
    // is gone afterwards.
    QVERIFY(!progress->isVisible());
    QTRY_VERIFY(!dialog.findChild<EQSLQSLDownloader *>());
}

void TestQSODetailEditing::eqslCancelAborts()
{
    QVERIFY(exec(QStringLiteral("UPDATE contacts SET eqsl_qsl_rcvd = 'Y'")));
    // eQSL's local stand-in holds the card page back until the cancel.
    HttpFixtureServer server;
    QVERIFY(server.listen());
    HttpFixtureServer::Reply page;
    // A silent reply sends nothing, so the download is still waiting when Cancel is pressed.
    page.silent = true;
    // The handler captures page by reference. Reassigning page later changes the reply to the next
    // request.
    server.setHandler(QStringLiteral("/qslcard/GeteQSL.cfm"), [&page](const HttpFixtureServer::Request &) { return page; });
    EQSLBase::setRootURL(server.url(QString()));

    QSODetailDialog dialog(contact(1));
    dialog.show();
    QTest::mouseClick(field<QPushButton>(dialog, "qslEqslPicButton"), Qt::LeftButton);
    auto *progress = dialog.findChild<QProgressDialog *>();
    QVERIFY(progress);
    QPushButton *cancel = progress->findChild<QPushButton *>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    // Waits until the request has arrived, so the cancel interrupts a running download rather than
    // one not yet sent.
    QTRY_COMPARE(server.requests().size(), 1);
    QTest::mouseClick(cancel, Qt::LeftButton);
    // Cancel removes the downloader, and no card is opened.
    QTRY_VERIFY(!dialog.findChild<EQSLQSLDownloader *>());
    QVERIFY(server.roundTrip());
    QCOMPARE(m_recorder.urls.size(), 0);

    // eQSL's error line ends in an error box; a second press starts afresh.
    page = HttpFixtureServer::Reply{200, "Error: No such eQSL\n"};
    // The second press must start a fresh download. eQSL's "Error: " line ends as a Tuvo Error box
    // whose text carries the message without that prefix and without the line feed.
    DialogAnswerer answerer;
    answerer.setDialogHandler([](QDialog *) {});
    QTest::mouseClick(field<QPushButton>(dialog, "qslEqslPicButton"), Qt::LeftButton);
    QTRY_VERIFY(std::any_of(answerer.answered().cbegin(), answerer.answered().cend(),
                            [](const DialogAnswerer::Answered &a) { return a.title == QLatin1String("Tuvo Error"); }));
    const auto error = std::find_if(answerer.answered().cbegin(), answerer.answered().cend(),
                                    [](const DialogAnswerer::Answered &a) { return a.title == QLatin1String("Tuvo Error"); });
    QCOMPARE(error->text, QStringLiteral("eQSL Download Image failed: No such eQSL"));
    QCOMPARE(m_recorder.urls.size(), 0);
}

void TestQSODetailEditing::eqslButtonFollowsStatus()
{
    // For each status the button is enabled only for Y, in viewing mode and again after Edit.
    for (const char *status : {"'N'", "'R'", "'I'", "'Y'"}) {
        QVERIFY(exec(QStringLiteral("UPDATE contacts SET eqsl_qsl_rcvd = %1").arg(QLatin1String(status))));
        QSODetailDialog dialog(contact(1));
        const bool expected = QLatin1String(status) == QLatin1String("'Y'");
        QCOMPARE(field<QPushButton>(dialog, "qslEqslPicButton")->isEnabled(), expected);
        QTest::mouseClick(editButton(dialog), Qt::LeftButton);
        QCOMPARE(field<QPushButton>(dialog, "qslEqslPicButton")->isEnabled(), expected);
    }
}

void TestQSODetailEditing::paperButtonOpensCards()
{
    QSLObject card;
    card.contactId = 1;
    card.source = QSLObject::PAPER;
    card.name = QStringLiteral("front.png");
    card.data = "x";
    // One paper card for the contact is stored, so the paper dialog has a file to list.
    QVERIFY(QSLStorage().add(card));

    QSODetailDialog dialog(contact(1));
    dialog.show();
    QStringList shown;
    DialogAnswerer answerer;
    // The handler notes the name the paper dialog lists first and rejects it, so its modal loop
    // returns and the test goes on.
    answerer.setDialogHandler([&shown](QDialog *opened) {
        if (auto *label = opened->findChild<QLabel *>(QStringLiteral("fileLabel0")))
            shown << label->text();
        opened->reject();
    });
    QTest::mouseClick(field<QPushButton>(dialog, "qslPaperPicButton"), Qt::LeftButton);
    // The button opens exactly one PaperQSLDialog, which lists the stored file, and the detail
    // dialog stays open.
    QCOMPARE(answerer.answered().size(), 1);
    QCOMPARE(answerer.answered().first().className, QStringLiteral("PaperQSLDialog"));
    QCOMPARE(shown, QStringList({"front.png"}));
    QVERIFY(dialog.isVisible());
}

// Each row changes the valid contact and names every label that must turn yellow, with its
// warnings in rule order. Every other label must stay plain with an empty tool tip.
void TestQSODetailEditing::validationRules_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("warnings");   // "label|message"

    // The frequency-or-band message goes on both the frequency and the band label.
    const QString fill = QStringLiteral("TX Frequency or Band must be filled");
    QTest::newRow("valid contact") << "" << QStringList();
    QTest::newRow("both callsigns, frequency and band empty")
        << "callsign = '', station_callsign = '', freq = NULL, band = NULL"
        << QStringList({"callsignLabel|DX Callsign must not be empty", "freqTXLabel|" + fill, "bandLabel|" + fill,
                        "myCallsignLabel|Own Callsign must not be empty"});
    QTest::newRow("DX callsign format") << "callsign = 'W1AW//'"
                                        << QStringList({"callsignLabel|DX callsign has an incorrect format"});
    QTest::newRow("band differs from frequency") << "band = '40m'" << QStringList({"bandLabel|TX Band should be <b>20m</b>"});
    QTest::newRow("frequency in no band") << "freq = 14.5" << QStringList({"bandLabel|TX Band should be <b>OOB</b>"});
    QTest::newRow("RX band differs") << "band_rx = '40m'" << QStringList({"bandLabel|RX Band should be <b>20m</b>"});
    // A band without a frequency breaks no rule; at least one of the two is enough.
    QTest::newRow("band without frequency") << "freq = NULL" << QStringList();
    QTest::newRow("DX grid format") << "gridsquare = 'FN3'" << QStringList({"gridLabel|DX Grid has an incorrect format"});
    QTest::newRow("country differs from callsign")
        << "dxcc = 503"
        << QStringList({"countryLabel|Based on callsign, DXCC Country is different from the entered value - expecting "
                        "<b> United States of America</b>"});
    QTest::newRow("continent differs") << "cont = 'EU'"
                                       << QStringList({"contLabel|Based on callsign, DXCC Continent is different from "
                                                       "the entered value - expecting <b> NA</b>"});
    QTest::newRow("zones differ") << "cqz = 4, ituz = 7"
                                  << QStringList({"ituLabel|Based on callsign, DXCC ITU is different from the entered "
                                                  "value - expecting <b> 8</b>",
                                                  "cqLabel|Based on callsign, DXCC CQZ is different from the entered "
                                                  "value - expecting <b> 5</b>"});
    // A callsign that matches no known prefix skips the entity rules, so wrong zones and continent
    // raise nothing.
    QTest::newRow("unknown callsign skips the entity rules") << "callsign = 'ZZ9ZZ', cqz = 1, ituz = 2, cont = 'AF'"
                                                             << QStringList();
    QTest::newRow("own zones and country differ")
        << "my_itu_zone = 27, my_cq_zone = 14, my_dxcc = 291"
        << QStringList({"myITULabel|Based on own callsign, own DXCC ITU is different from the entered value - expecting <b> 28</b>",
                        "myCQLabel|Based on own callsign, own DXCC CQZ is different from the entered value - expecting <b> 15</b>",
                        "myCountryLabel|Based on own callsign, own DXCC Country is different from the entered value - "
                        "expecting <b> Czech Republic</b>"});
    QTest::newRow("own callsign format") << "station_callsign = 'OK1XYZ//'"
                                         << QStringList({"myCallsignLabel|Own callsign has an incorrect format"});
    QTest::newRow("satellite without name") << "prop_mode = 'SAT', sat_mode = NULL, sat_name = NULL"
                                            << QStringList({"satNameLabel|Sat name must not be empty"});
    QTest::newRow("satellite mode on HF") << "prop_mode = 'SAT', sat_name = 'AO-7', sat_mode = 'VU'"
                                          << QStringList({"satModeLabel|Based on Frequencies, Sat Mode should be <b>blank</b>"});
    QTest::newRow("VU: up on 2m, down on 70cm")
        << "prop_mode = 'SAT', sat_name = 'AO-7', sat_mode = 'VU', freq = 145.9, band = '2m', freq_rx = 435.8, band_rx = '70cm'"
        << QStringList();
    QTest::newRow("UV against VU frequencies")
        << "prop_mode = 'SAT', sat_name = 'AO-7', sat_mode = 'UV', freq = 145.9, band = '2m', freq_rx = 435.8, band_rx = '70cm'"
        << QStringList({"satModeLabel|Based on Frequencies, Sat Mode should be <b>VU</b>"});
    // The POTA reference and the QTH are compared without regard to case.
    QTest::newRow("POTA in lower case, QTH in other case")
        << "pota_ref = 'k-0001', qth = 'TEST park', qth_intl = 'TEST park'" << QStringList();
    QTest::newRow("POTA QTH and grid differ")
        << "pota_ref = 'K-0001', qth = 'Elsewhere', qth_intl = 'Elsewhere', gridsquare = 'FN42'"
        << QStringList({"qthLabel|Based on POTA record, QTH does not match POTA Name - expecting <b> Test Park</b>",
                        "gridLabel|Based on POTA record, Grid does not match POTA Grid - expecting <b> FN31PR</b>"});
    // An unknown POTA reference has no record to compare with, so QTH and grid go unchecked.
    QTest::newRow("unknown POTA reference") << "pota_ref = 'K-9999', qth = 'Elsewhere', qth_intl = 'Elsewhere'"
                                            << QStringList();
    QTest::newRow("LoTW date with status No")
        << "lotw_qslsdate = '2024-01-10', lotw_qsl_sent = 'N'"
        << QStringList({"lotwHeaderLabel|LoTW Sent Status to <b>No</b> does not make any sense if QSL Sent Date is set. "
                        "Set Date to 1.1.1900 to leave the date field blank"});
    QTest::newRow("LoTW Yes without date") << "lotw_qslsdate = NULL, lotw_qsl_sent = 'Y'"
                                           << QStringList({"lotwHeaderLabel|Date should be present for LoTW Sent Status <b>Yes</b>"});
    QTest::newRow("eQSL date with status No")
        << "eqsl_qslsdate = '2024-01-10', eqsl_qsl_sent = 'N'"
        << QStringList({"eqslHeaderLabel|eQSL Sent Status to <b>No</b> does not make any sense if QSL Sent Date is set. "
                        "Set Date to 1.1.1900 to leave the date field blank"});
    QTest::newRow("paper Yes without date") << "qsl_sdate = NULL, qsl_sent = 'Y'"
                                            << QStringList({"qslSentLabel|Date should be present for Paper Sent Status <b>Yes</b>"});
    QTest::newRow("other statuses with and without date") << "qsl_sdate = '2024-01-10', qsl_sent = 'Q', lotw_qsl_sent = 'R'"
                                                          << QStringList();
}

void TestQSODetailEditing::validationRules()
{
    QFETCH(QString, change);
    QFETCH(QStringList, warnings);
    if (!change.isEmpty())
        QVERIFY(exec(QStringLiteral("UPDATE contacts SET ") + change));

    QSODetailDialog dialog(contact(1));
    // doValidation() returns true exactly when no rule raised a warning.
    QCOMPARE(dialog.doValidation(), warnings.isEmpty());

    QMap<QString, QString> expected;
    // Each warning becomes "<b>Warning: </b>message<br>", appended on its label in rule order. Two
    // warnings on one label give one tool tip of two such parts.
    for (const QString &warning : warnings) {
        const QString label = warning.section(QLatin1Char('|'), 0, 0);
        const QString message = warning.section(QLatin1Char('|'), 1);
        expected[label] += QStringLiteral("<b>Warning: </b>") + message + QStringLiteral("<br>");
    }
    const QString yellow = QStringLiteral("color: black; border-radius: 5px; background: yellow;");
    // Every named label must carry exactly its expected tool tip and, if warned, the yellow style.
    // Unnamed labels are skipped, and each checked name is removed from expected.
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        if (label->objectName().isEmpty())
            continue;
        const QString tip = expected.value(label->objectName());
        QCOMPARE(label->toolTip(), tip);
        QCOMPARE(label->styleSheet(), tip.isEmpty() ? QString() : yellow);
        expected.remove(label->objectName());
    }
    // Any name left over is an expected label missing from the dialog.
    QCOMPARE(expected.keys(), QStringList());
}

// Tool tips are rebuilt on every run: one put there by something else goes, a fixed field's
// warning goes, and the rule's other warnings on the same label stay.
void TestQSODetailEditing::validationRebuildsToolTips()
{
    // Both bands disagree with 14.074, so the band label carries two warnings. The counter is
    // emptied because this UPDATE fired the counting trigger.
    QVERIFY(exec(QStringLiteral("UPDATE contacts SET band = '40m', band_rx = '40m'")));
    QVERIFY(exec(QStringLiteral("DELETE FROM temp.contact_updates")));
    QSODetailDialog dialog(contact(1));
    auto *memberList = field<QLabel>(dialog, "memberListLabel");
    QVERIFY(memberList);
    // A tool tip set from outside validation; the next run must wipe it.
    memberList->setToolTip(QStringLiteral("club table"));
    QTest::mouseClick(editButton(dialog), Qt::LeftButton);
    auto *band = field<QLabel>(dialog, "bandLabel");
    QVERIFY(!dialog.doValidation());
    QCOMPARE(memberList->toolTip(), QString());
    QCOMPARE(band->toolTip(), QStringLiteral("<b>Warning: </b>TX Band should be <b>20m</b><br>"
                                             "<b>Warning: </b>RX Band should be <b>20m</b><br>"));

    // Fixing the TX band through the form re-runs the validation by itself.
    field<QComboBox>(dialog, "bandTXCombo")->setCurrentText(QStringLiteral("20m"));
    // Fixing only the TX band drops that warning and keeps the RX one. Fixing RX as well leaves
    // the label plain.
    QCOMPARE(band->toolTip(), QStringLiteral("<b>Warning: </b>RX Band should be <b>20m</b><br>"));
    field<QComboBox>(dialog, "bandRXCombo")->setCurrentText(QStringLiteral("20m"));
    QCOMPARE(band->toolTip(), QString());
    QCOMPARE(band->styleSheet(), QString());

    // A declined question keeps edit mode and the entered values.
    field<QLineEdit>(dialog, "callsignEdit")->setText(QString());
    DialogAnswerer answerer;
    answerer.setMessageBoxButton(QMessageBox::No);
    // An empty callsign makes Save ask the Validation question. Declining keeps edit mode and the
    // empty field, and writes nothing.
    QTest::mouseClick(editButton(dialog), Qt::LeftButton);
    QCOMPARE(answerer.answered().size(), 1);
    QCOMPARE(answerer.answered().first().title, QStringLiteral("Validation"));
    QCOMPARE(answerer.answered().first().text,
             QStringLiteral("Yellow marked fields are invalid.<p>Nevertheless, save the changes?</p>"));
    QCOMPARE(editButton(dialog)->text(), QStringLiteral("&Save"));
    QCOMPARE(field<QLineEdit>(dialog, "callsignEdit")->text(), QString());
    QCOMPARE(updateCount(), 0);
}

// Start 10:00:00, end 10:05:00 as stored. Times are compared in whole seconds.
void TestQSODetailEditing::timeLock_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("moveStart");
    QTest::addColumn<int>("moveBySecs");
    QTest::addColumn<int>("expectedStartSecs");   // from 10:00:00
    QTest::addColumn<int>("expectedEndSecs");
    QTest::addColumn<bool>("partnerMarked");

    // Locked, moving either end by the same amount moves the other by it too, so the 300 s gap
    // stays and both fields are marked. The shifts range from -61 minutes to one day and 3
    // minutes.
    for (int minutes : {-61, -1, 1, 10, 59, 24 * 60 + 3}) {
        QTest::addRow("locked, start moved %d min", minutes)
            << true << true << minutes * 60 << minutes * 60 << minutes * 60 + 300 << true;
        QTest::addRow("locked, end moved %d min", minutes)
            << true << false << minutes * 60 << minutes * 60 << minutes * 60 + 300 << true;
    }
    // Unlocked, the partner moves only when the order would break, and is then set equal. A start
    // moved to 301 s pushes the end from 300 to 301; an end moved by -301 s, to -1, pushes the
    // start to -1. Only a partner that moved is marked.
    QTest::newRow("unlocked, start inside the contact") << false << true << 120 << 120 << 300 << false;
    QTest::newRow("unlocked, start on the end") << false << true << 300 << 300 << 300 << false;
    QTest::newRow("unlocked, start after the end") << false << true << 301 << 301 << 301 << true;
    QTest::newRow("unlocked, start an hour later") << false << true << 3600 << 3600 << 3600 << true;
    QTest::newRow("unlocked, end earlier inside") << false << false << -60 << 0 << 240 << false;
    QTest::newRow("unlocked, end on the start") << false << false << -300 << 0 << 0 << false;
    QTest::newRow("unlocked, end before the start") << false << false << -301 << -1 << -1 << true;
}

void TestQSODetailEditing::timeLock()
{
    QFETCH(bool, locked);
    QFETCH(bool, moveStart);
    QFETCH(int, moveBySecs);
    QFETCH(int, expectedStartSecs);
    QFETCH(int, expectedEndSecs);
    QFETCH(bool, partnerMarked);

    QSODetailDialog dialog(contact(1));
    QTest::mouseClick(editButton(dialog), Qt::LeftButton);
    auto *lock = field<QPushButton>(dialog, "timeLockButton");
    QVERIFY(lock->isCheckable());
    lock->setChecked(locked);
    auto *start = field<QDateTimeEdit>(dialog, "dateTimeOnEdit");
    auto *end = field<QDateTimeEdit>(dialog, "dateTimeOffEdit");
    const QDateTime base(QDate(2024, 1, 5), QTime(10, 0), Qt::UTC);
    QCOMPARE(start->dateTime().toSecsSinceEpoch(), base.toSecsSinceEpoch());

    QDateTimeEdit *moved = moveStart ? start : end;
    QDateTimeEdit *partner = moveStart ? end : start;
    moved->setDateTime(moved->dateTime().addSecs(moveBySecs));
    QCOMPARE(start->dateTime().toSecsSinceEpoch() - base.toSecsSinceEpoch(), qint64(expectedStartSecs));
    QCOMPARE(end->dateTime().toSecsSinceEpoch() - base.toSecsSinceEpoch(), qint64(expectedEndSecs));
    QCOMPARE(moved->styleSheet(), kOrange);
    QCOMPARE(partner->styleSheet(), partnerMarked ? kOrange : QString());
}

void TestQSODetailEditing::frequencyLock_data()
{
    QTest::addColumn<double>("tx");
    QTest::addColumn<double>("rx");
    QTest::addColumn<bool>("moveRx");
    QTest::addColumn<double>("newValue");
    QTest::addColumn<double>("expectedTx");
    QTest::addColumn<double>("expectedRx");

    // The lock keeps TX minus RX. RX from 14.195 to 14.190 moves TX by -0.005 to 14.195, and TX
    // from 14.200 to 14.300 moves RX to 14.295. An empty RX, 0, stays empty.
    QTest::newRow("RX moves TX") << 14.200 << 14.195 << true << 14.190 << 14.195 << 14.190;
    QTest::newRow("TX moves RX") << 14.200 << 14.195 << false << 14.300 << 14.300 << 14.295;
    QTest::newRow("no RX stays none") << 14.200 << 0.0 << false << 14.250 << 14.250 << 0.0;
    // A move below zero stops at 0. With RX at 0.002, TX would be 0.003 minus 0.006, which is
    // negative, so TX becomes 0. With TX at 0.0002, RX would be 0.0005 minus 0.0008, which is
    // negative, so RX becomes 0.
    QTest::newRow("TX never negative") << 0.003 << 0.008 << true << 0.002 << 0.0 << 0.002;
    QTest::newRow("RX never negative") << 0.001 << 0.0005 << false << 0.0002 << 0.0002 << 0.0;
}

void TestQSODetailEditing::frequencyLock()
{
    QFETCH(double, tx);
    QFETCH(double, rx);
    QFETCH(bool, moveRx);
    QFETCH(double, newValue);
    QFETCH(double, expectedTx);
    QFETCH(double, expectedRx);
    QSqlQuery query;
    query.prepare(QStringLiteral("UPDATE contacts SET freq = :tx, freq_rx = :rx"));
    query.bindValue(QStringLiteral(":tx"), tx);
    // An RX of 0 in the data is stored as NULL, the "no RX" case.
    query.bindValue(QStringLiteral(":rx"), rx == 0.0 ? QVariant() : QVariant(rx));
    QVERIFY(query.exec());

    QSODetailDialog dialog(contact(1));
    QTest::mouseClick(editButton(dialog), Qt::LeftButton);
    auto *txEdit = field<QDoubleSpinBox>(dialog, "freqTXEdit");
    auto *rxEdit = field<QDoubleSpinBox>(dialog, "freqRXEdit");
    auto *lock = field<QPushButton>(dialog, "freqLockButton");
    // Unchecking and then checking makes sure the lock is switched on now, whatever state Edit
    // left it in. The difference comes from the values loaded from this row.
    lock->setChecked(false);
    lock->setChecked(true);
    (moveRx ? rxEdit : txEdit)->setValue(newValue);
    QVERIFY2(qAbs(txEdit->value() - expectedTx) < 1e-6, qPrintable(QString::number(txEdit->value(), 'f', 6)));
    QVERIFY2(qAbs(rxEdit->value() - expectedRx) < 1e-6, qPrintable(QString::number(rxEdit->value(), 'f', 6)));

    // Unlocked, the partner stays where it is.
    lock->setChecked(false);
    // With the lock off, moving one frequency again leaves the other where the locked step put it.
    const double partnerBefore = (moveRx ? txEdit : rxEdit)->value();
    (moveRx ? rxEdit : txEdit)->setValue(newValue + 1.0);
    QCOMPARE((moveRx ? txEdit : rxEdit)->value(), partnerBefore);
}

void TestQSODetailEditing::satelliteFields()
{
    QVERIFY(exec(QStringLiteral("UPDATE contacts SET prop_mode = 'SAT', sat_name = 'AO-7', sat_mode = 'VU'")));
    QSODetailDialog dialog(contact(1));
    auto *propagation = field<QComboBox>(dialog, "propagationModeEdit");
    auto *satName = field<QLineEdit>(dialog, "satNameEdit");
    auto *satMode = field<QComboBox>(dialog, "satModeEdit");
    QCOMPARE(satName->text(), QStringLiteral("AO-7"));
    // A satellite contact shows its name and enables the name field already in viewing mode; the
    // mode field opens with Edit.
    QVERIFY(satName->isEnabled());
    QTest::mouseClick(editButton(dialog), Qt::LeftButton);
    QVERIFY(satMode->isEnabled());

    const QString satellite = Data::instance()->propagationModeIDToText(QStringLiteral("SAT"));
    const QString other = Data::instance()->propagationModeIDToText(QStringLiteral("TR"));
    QVERIFY(!other.isEmpty());
    // Another propagation mode clears and disables both satellite fields. Choosing satellite again
    // enables them, but the cleared name does not come back.
    propagation->setCurrentText(other);
    QCOMPARE(satName->text(), QString());
    QCOMPARE(satMode->currentIndex(), -1);
    QVERIFY(!satName->isEnabled());
    QVERIFY(!satMode->isEnabled());
    propagation->setCurrentText(satellite);
    QVERIFY(satName->isEnabled());
    QVERIFY(satMode->isEnabled());
    QCOMPARE(satName->text(), QString());
}

void TestQSODetailEditing::referenceCompletersFromThirdCharacter()
{
    // OR IGNORE keeps a repeat run on the same log from failing on an existing summit.
    QVERIFY(exec(QStringLiteral("INSERT OR IGNORE INTO sota_summits (summit_code, summit_name, altm) VALUES "
                                "('OK/PL-001', 'Klinovec', 1244)")));
    QSODetailDialog dialog(contact(1));
    QTest::mouseClick(editButton(dialog), Qt::LeftButton);
    // Each reference field has a completer only while its text has three characters or more. "OK"
    // has none, "OK/" and longer have one, and shortening back to "OK" drops it again.
    for (const char *name : {"sotaEdit", "potaEdit", "wwffEdit", "mySOTAEdit", "myPOTAEdit", "myWWFFEdit"}) {
        auto *edit = field<QLineEdit>(dialog, name);
        QVERIFY2(!edit->completer(), name);
        edit->setText(QStringLiteral("OK"));
        QVERIFY2(!edit->completer(), name);
        edit->setText(QStringLiteral("OK/"));
        QVERIFY2(edit->completer(), name);
        edit->setText(QStringLiteral("OK/PL-001"));
        QVERIFY2(edit->completer(), name);
        edit->setText(QStringLiteral("OK"));
        QVERIFY2(!edit->completer(), name);
    }
    // The two own/DX completers of a kind are distinct objects.
    auto *sota = field<QLineEdit>(dialog, "sotaEdit");
    auto *mySota = field<QLineEdit>(dialog, "mySOTAEdit");
    sota->setText(QStringLiteral("OK/"));
    mySota->setText(QStringLiteral("OK/"));
    // DX and own fields of the same kind each get their own completer.
    QVERIFY(sota->completer() != mySota->completer());
}

void TestQSODetailEditing::callbookAnswerFills_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("nameFmt");
    QTest::addColumn<QString>("fname");
    QTest::addColumn<QString>("lname");
    QTest::addColumn<QString>("answerEmail");
    QTest::addColumn<QString>("expectedName");
    QTest::addColumn<QString>("expectedGrid");
    QTest::addColumn<QString>("expectedEmail");

    // The rows show the fill rules. A name the answer holds only in part, or an empty one, takes
    // the formatted name, otherwise the first name plus a blank and the last name, otherwise the
    // nickname. A typed name and email the answer does not hold stay. The grid JO70 becomes
    // JO70FC, while JO71 stays.
    QTest::newRow("first name grows to the formatted name")
        << "Hiram" << "JO70" << "" << "Hiram Percy Maxim" << "Hiram" << "Maxim" << "w1aw@example.org"
        << "Hiram Percy Maxim" << "JO70FC" << "w1aw@example.org";
    QTest::newRow("typed name none of the forms holds stays")
        << "Bob" << "JO71" << "kept@example.org" << "Hiram Percy Maxim" << "Hiram" << "Maxim" << ""
        << "Bob" << "JO71" << "kept@example.org";
    // With only a first name and an empty last name, the filled name is "Hiram " with its trailing
    // blank.
    QTest::newRow("first name alone keeps its blank")
        << "" << "" << "" << "" << "Hiram" << "" << "" << "Hiram " << "JO70FC" << "";
    QTest::newRow("nick when nothing else") << "" << "JO70FC" << "" << "" << "" << "" << ""
                                            << "Hi" << "JO70FC" << "";
}

void TestQSODetailEditing::callbookAnswerFills()
{
    QFETCH(QString, name);
    QFETCH(QString, grid);
    QFETCH(QString, email);
    QFETCH(QString, nameFmt);
    QFETCH(QString, fname);
    QFETCH(QString, lname);
    QFETCH(QString, answerEmail);
    QFETCH(QString, expectedName);
    QFETCH(QString, expectedGrid);
    QFETCH(QString, expectedEmail);

    QSODetailDialog dialog(contact(1));
    QTest::mouseClick(editButton(dialog), Qt::LeftButton);
    field<QLineEdit>(dialog, "nameEdit")->setText(name);
    field<QLineEdit>(dialog, "gridEdit")->setText(grid);
    field<QLineEdit>(dialog, "emailEdit")->setText(email);
    field<QLineEdit>(dialog, "dokEdit")->setText(QStringLiteral("A01"));

    CallbookResponseData answer;
    answer.call = QStringLiteral("W1AW");
    answer.name_fmt = nameFmt;
    answer.fname = fname;
    answer.lname = lname;
    answer.nick = QStringLiteral("Hi");
    answer.gridsquare = QStringLiteral("JO70FC");
    answer.email = answerEmail;
    answer.dok = QStringLiteral("Z99");
    answer.cqz = QStringLiteral("5");
    // The answer is handed in directly, so no callbook has to be set up.
    dialog.callsignFound(answer);

    QCOMPARE(field<QLineEdit>(dialog, "nameEdit")->text(), expectedName);
    QCOMPARE(field<QLineEdit>(dialog, "gridEdit")->text(), expectedGrid);
    QCOMPARE(field<QLineEdit>(dialog, "emailEdit")->text(), expectedEmail);
    // Only empty fields are filled.
    QCOMPARE(field<QLineEdit>(dialog, "dokEdit")->text(), QStringLiteral("A01"));
    QCOMPARE(field<QLineEdit>(dialog, "cqEdit")->text(), QStringLiteral("5"));
    // After filling, Save and Reset are enabled again. A name the answer changed is marked as
    // edited.
    QVERIFY(editButton(dialog)->isEnabled());
    QVERIFY(resetButton(dialog)->isEnabled());
    if (expectedName != name)
        QCOMPARE(field<QLineEdit>(dialog, "nameEdit")->styleSheet(), kOrange);
}

void TestQSODetailEditing::callbookErrorReenablesButtons()
{
    QSODetailDialog dialog(contact(1));
    QTest::mouseClick(editButton(dialog), Qt::LeftButton);
    // Without a callbook the manager answers "not found" at once: the wait ends again.
    dialog.lookupButtonPressed();
    QVERIFY(editButton(dialog)->isEnabled());
    QCOMPARE(lookupButton(dialog)->text(), QStringLiteral("&Lookup"));

    // While a lookup runs, Save, Reset and Lookup are all disabled. An error raises one Tuvo Error
    // box that shows the message after "Callbook error: " with its markup unchanged, and
    // re-enables the buttons.
    dialog.callbookLookupStart();
    QVERIFY(!editButton(dialog)->isEnabled());
    QVERIFY(!resetButton(dialog)->isEnabled());
    QVERIFY(!lookupButton(dialog)->isEnabled());
    DialogAnswerer answerer;
    dialog.callbookError(QStringLiteral("<b>quota</b> exceeded"));
    QCOMPARE(answerer.answered().size(), 1);
    QCOMPARE(answerer.answered().first().title, QStringLiteral("Tuvo Error"));
    QCOMPARE(answerer.answered().first().text, QStringLiteral("Callbook error: <b>quota</b> exceeded"));
    QVERIFY(editButton(dialog)->isEnabled());
    QVERIFY(resetButton(dialog)->isEnabled());
    QCOMPARE(lookupButton(dialog)->text(), QStringLiteral("&Lookup"));
}

void TestQSODetailEditing::clubAnswer()
{
    QSODetailDialog dialog(contact(1));
    auto *label = field<QLabel>(dialog, "memberListLabel");
    // Three clubs, one with the new status and a markup name, to check order, escaping, colour and
    // the member table.
    QMap<QString, ClubStatusQuery::ClubInfo> clubs;
    ClubStatusQuery::ClubInfo plain;
    plain.status = ClubStatusQuery::UnknownStatusClub;
    plain.memberId = QStringLiteral("1234");
    ClubStatusQuery::ClubInfo fresh;
    fresh.status = ClubStatusQuery::NewClub;
    clubs.insert(QStringLiteral("SKCC"), plain);
    clubs.insert(QStringLiteral("<b>AGCW</b>"), fresh);
    clubs.insert(QStringLiteral("FISTS"), plain);

    // An answer for another callsign is dropped.
    dialog.clubQueryResult(QStringLiteral("OK1AA"), clubs);
    QCOMPARE(label->text(), QString());

    dialog.clubQueryResult(QStringLiteral("W1AW"), clubs);
    const QString line = label->text();
    // The club names appear in the map's key order. '<' sorts before letters, so the escaped AGCW
    // comes before FISTS and SKCC. Its markup shows as text, never as tags.
    const qsizetype agcw = line.indexOf(QLatin1String("&lt;b&gt;AGCW&lt;/b&gt;"));
    const qsizetype fists = line.indexOf(QLatin1String("FISTS"));
    const qsizetype skcc = line.indexOf(QLatin1String("SKCC"));
    QVERIFY2(agcw >= 0 && agcw < fists && fists < skcc, qPrintable(line));
    QVERIFY(!line.contains(QLatin1String("<b>AGCW")));
    QVERIFY(line.contains(QLatin1String("&nbsp;&nbsp;&nbsp;")));
    // A font tag appears only when the status colour for a new club is valid, so the check follows
    // whatever that colour is.
    QCOMPARE(line.contains(QLatin1String("<font color=")),
             Data::statusToColor(DxccStatus(int(ClubStatusQuery::NewClub)), false, QColor()).isValid());
    const QString tip = label->toolTip();
    // The tool tip is a Member table listing each member number with a "#" prefix, e.g. "#1234".
    QVERIFY(tip.startsWith(QLatin1String("<qt><b>Member</b><table cellspacing='2' cellpadding='0'>")));
    QVERIFY(tip.contains(QLatin1String("<td>&nbsp;&nbsp;#1234</td>")));
    QVERIFY(tip.endsWith(QLatin1String("</table></qt>")));

    // An empty answer for the contact's callsign clears both the label and its tool tip.
    dialog.clubQueryResult(QStringLiteral("W1AW"), {});
    QCOMPARE(label->text(), QString());
    QCOMPARE(label->toolTip(), QString());
}

TUVO_WEBVIEW_TEST_MAIN(TestQSODetailEditing)
#include "tst_qsodetailediting.moc"
