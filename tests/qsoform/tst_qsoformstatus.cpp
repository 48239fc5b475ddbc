// The DXCC status the QSO form shows follows the log whatever writes to it: for each writer of
// contacts, the status the form shows for a callsign before the write and after it, retyped as
// the operator would. Nothing tells the status cache about the writes; no main window wires
// the panels together here.

#include <functional>
#include <memory>

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include "common/dialoganswerer.h"
#include "common/formtestsetup.h"
#include "common/testdatabase.h"
#include "common/webviewtestmain.h"
#include "core/adifrecoveryconfig.h"
#include "core/logparam.h"
#include "data/stationprofile.h"
#include "logformat/adiformat.h"
#include "logformat/adifrecoverymanager.h"
#include "models/logbookmodel.h"
#include "ui/component/qtableqsoview.h"
#include "ui/logbookwidget.h"
#include "ui/newcontactwidget.h"
#include "ui/qsodetaildialog.h"

namespace {

using FormTestSetup::child;
using LM = LogbookModel;

// Each writer selects one branch of write(); the data table carries it as an int, and
// statusFollowsEveryWriter casts it back.
enum Writer {
    FormSave,
    ExternalContact,
    Import,
    StartupRecovery,
    QslMerge,
    MarkQslReceived,
    CellEdit,
    MultiRowEdit,
    DetailDialog,
    Delete,
};

// The one callsign every row logs, types and checks, so the status always concerns the same
// entity.
const QString dxCallsign = QStringLiteral("DK9ZZ");

// An earlier contact with DK9ZZ (Germany) on 1 May 2024, from a station of any entity.
bool logContact(const QString &band, const QString &mode, int minute)
{
    // Every row gets entity 230, both QSL flags 'N', the same start and end time and a fixed
    // station callsign; the minute keeps rows apart in time (the row at index i starts at 10:i),
    // and a failed prepare or exec returns false, the latter with a warning.
    QSqlQuery query;
    if (!query.prepare(QStringLiteral("INSERT INTO contacts (callsign, start_time, end_time, band, mode, dxcc,"
                                      " qsl_rcvd, lotw_qsl_rcvd, station_callsign)"
                                      " VALUES (:call, :start, :start, :band, :mode, 230, 'N', 'N', 'OK1TST')")))
        return false;
    query.bindValue(QStringLiteral(":call"), dxCallsign);
    query.bindValue(QStringLiteral(":start"), QDateTime(QDate(2024, 5, 1), QTime(10, minute), Qt::UTC));
    query.bindValue(QStringLiteral(":band"), band);
    query.bindValue(QStringLiteral(":mode"), mode);
    if (!query.exec()) {
        qWarning() << query.lastError().text();
        return false;
    }
    return true;
}

QSqlRecord firstContact()
{
    // Ordered by id, so the lowest-id contact comes back; an empty log gives an empty record.
    QSqlQuery query(QStringLiteral("SELECT * FROM contacts ORDER BY id"));
    return query.next() ? query.record() : QSqlRecord();
}

QString fixturePath(const char *name)
{
    // The directory comes from the build-time macro TUVO_TEST_DATA_DIR.
    return QStringLiteral(TUVO_TEST_DATA_DIR "/qsoform/") + QLatin1String(name);
}

QByteArray fixture(const char *name)
{
    QFile file(fixturePath(name));
    // A file that cannot be opened gives an empty array, so the failure only surfaces in the
    // caller's later checks.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class QsoFormStatusTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void statusFollowsEveryWriter_data();
    void statusFollowsEveryWriter();

private:
    // The status the form shows once the callsign is typed anew.
    QString statusFor(NewContactWidget &form);
    void write(Writer writer, NewContactWidget &form);

    // Writers in the logbook panel, on its newest rows.
    void onNewestContact(void (LogbookWidget::*action)());
    void editBandInLogbook(const QList<int> &rows, const QString &band);
    void inLogbook(const std::function<void(LogbookWidget &, QTableQSOView &)> &action);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DialogAnswerer> m_answerer;
};

void QsoFormStatusTest::initTestCase()
{
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);
}

void QsoFormStatusTest::init()
{
    // Every row starts from an empty log with the home station and the classic layout; immediate
    // Club Log upload and every ADIF recovery config are switched off, so only the writer under
    // test changes contacts, and any message box a writer raises is answered Yes.
    QVERIFY(FormTestSetup::startEmpty());
    FormTestSetup::useHomeStation();
    FormTestSetup::useClassicLayout();
    QVERIFY(LogParam::setClubLogUploadImmediately(false));
    QVERIFY(LogParam::setAdifRecoveryConfigs({}));
    m_answerer = std::make_unique<DialogAnswerer>();
    m_answerer->setMessageBoxButton(QMessageBox::Yes);
}

void QsoFormStatusTest::cleanup()
{
    m_answerer.reset();
}

QString QsoFormStatusTest::statusFor(NewContactWidget &form)
{
    // Clearing first makes the keystrokes a fresh entry rather than text appended to the previous
    // callsign.
    auto *callsign = child<QLineEdit>(form, "callsignEdit");
    callsign->clear();
    QTest::keyClicks(callsign, dxCallsign);
    return child<QLabel>(form, "dxccStatus")->text();
}

void QsoFormStatusTest::statusFollowsEveryWriter_data()
{
    QTest::addColumn<int>("writer");
    QTest::addColumn<QStringList>("logged");  // band:mode of the earlier contacts
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // Rows on an empty log start at New Entity!; rows with one 80m CW contact already show Worked
    // for the form's 80m CW, and the confirming writers turn that into Confirmed.
    const QStringList none;
    const QStringList worked{QStringLiteral("80m:CW")};
    QTest::newRow("form save") << int(Writer::FormSave) << none << "New Entity!" << "Worked";
    QTest::newRow("WSJT-X or fldigi contact") << int(Writer::ExternalContact) << none << "New Entity!" << "Worked";
    QTest::newRow("import") << int(Writer::Import) << none << "New Entity!" << "Worked";
    QTest::newRow("start-up ADI recovery") << int(Writer::StartupRecovery) << none << "New Entity!" << "Worked";
    QTest::newRow("LoTW merge") << int(Writer::QslMerge) << worked << "Worked" << "Confirmed";
    QTest::newRow("mark QSL received") << int(Writer::MarkQslReceived) << worked << "Worked" << "Confirmed";
    // The earlier contacts are on other bands only, so the status is New Band! until an edit moves
    // one of them to 80m.
    QTest::newRow("cell edit") << int(Writer::CellEdit) << QStringList{QStringLiteral("20m:CW")} << "New Band!"
                               << "Worked";
    QTest::newRow("multi-row edit") << int(Writer::MultiRowEdit)
                                    << QStringList{QStringLiteral("20m:CW"), QStringLiteral("40m:CW")}
                                    << "New Band!" << "Worked";
    QTest::newRow("detail dialog save") << int(Writer::DetailDialog) << worked << "Worked" << "Confirmed";
    // Deleting the only contact takes the entity back to New Entity!.
    QTest::newRow("delete") << int(Writer::Delete) << worked << "Worked" << "New Entity!";
}

void QsoFormStatusTest::statusFollowsEveryWriter()
{
    QFETCH(int, writer);
    QFETCH(QStringList, logged);
    QFETCH(QString, before);
    QFETCH(QString, after);

    // Each "band:mode" entry is split at the colon, and its index is the minute, so the second
    // contact starts at 10:01.
    for (int i = 0; i < logged.size(); ++i) {
        const QStringList parts = logged.at(i).split(QLatin1Char(':'));
        QVERIFY(logContact(parts.at(0), parts.at(1), i));
    }

    NewContactWidget form;
    child<QComboBox>(form, "modeEdit")->setCurrentText(QStringLiteral("CW"));
    // The rows assume the form sits on 80m in CW; this check fails the row early if the form's
    // band is another.
    QCOMPARE(child<QLabel>(form, "bandRXLabel")->text(), QStringLiteral("80m"));
    QCOMPARE(statusFor(form), before);

    write(Writer(writer), form);
    // A failed check inside write() returns only from write(), so the failure is looked up here
    // before the second status is compared.
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(statusFor(form), after);
}

void QsoFormStatusTest::write(Writer writer, NewContactWidget &form)
{
    switch (writer) {
    case Writer::FormSave: {
        QSignalSpy added(&form, &NewContactWidget::contactAdded);
        // Saves what the form holds, the typed callsign on its band and mode, and expects exactly
        // one contactAdded.
        form.saveContact();
        QCOMPARE(added.count(), 1);
        break;
    }
    case Writer::ExternalContact: {
        // Built from the empty contacts record; frequency 3.55 and mode CW match the form's 80m
        // CW, so the status for that band and mode becomes Worked.
        QSqlRecord record = QSqlDatabase::database().record(QStringLiteral("contacts"));
        record.setValue(QStringLiteral("callsign"), dxCallsign);
        record.setValue(QStringLiteral("start_time"), QDateTime(QDate(2024, 6, 1), QTime(10, 15), Qt::UTC));
        record.setValue(QStringLiteral("end_time"), QDateTime(QDate(2024, 6, 1), QTime(10, 16), Qt::UTC));
        record.setValue(QStringLiteral("freq"), 3.55);
        record.setValue(QStringLiteral("mode"), QStringLiteral("CW"));
        QSignalSpy added(&form, &NewContactWidget::contactAdded);
        form.saveExternalContact(record);
        QCOMPARE(added.count(), 1);
        break;
    }
    case Writer::Import: {
        QFile file(fixturePath("status-new-contact.adi"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTextStream stream(&file);
        // The fixture holds one contact, and runImport must report exactly one record; the three
        // null pointers leave its optional parameters unset.
        AdiFormat format(stream, true);
        QString log;
        QTextStream logStream(&log);
        QCOMPARE(format.runImport(logStream, nullptr, nullptr, nullptr), 1UL);
        break;
    }
    case Writer::StartupRecovery: {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        AdifRecoveryConfig config;
        // The recovery watches a file in a temporary directory for the profile Home, which init()
        // set up as the current station.
        config.stationProfileName = QStringLiteral("Home");
        config.path = dir.filePath(QStringLiteral("other.adi"));
        QVERIFY(LogParam::setAdifRecoveryConfigs({config}));
        const QByteArray file = fixture("status-new-contact.adi");
        // The split point lies just past "<EOH>" and one more byte, its five characters plus one:
        // if the tag starts at byte 100, the header is the first 106 bytes and the rest holds the
        // record.
        const qsizetype header = file.indexOf("<EOH>") + 6;
        // Each start appends its part, closes the file and runs a fresh manager's start-up
        // recovery, waiting up to 20 s for the scan to end; one contactsRecovered is expected only
        // when the appended part contains "<eor>" in lower case, so the header-only start expects
        // none.
        const auto runStart = [](QFile &log, const QByteArray &content) {
            QVERIFY(log.open(QIODevice::Append));
            QCOMPARE(log.write(content), content.size());
            log.close();
            AdifRecoveryManager manager;
            QSignalSpy recovered(&manager, &AdifRecoveryManager::contactsRecovered);
            manager.startStartupRecovery();
            QVERIFY(QTest::qWaitFor([&manager] { return !manager.isScanning(); }, 20000));
            QCOMPARE(recovered.count(), content.contains("<eor>") ? 1 : 0);
        };
        // The first start takes the file's end as its load point; the next loads what came since.
        QFile log(config.path);
        runStart(log, file.left(header));
        // Stops before the second start if the first one already failed.
        if (QTest::currentTestFailed())
            return;
        runStart(log, file.mid(header));
        break;
    }
    case Writer::QslMerge: {
        QByteArray report = fixture("status-lotw-confirmation.adi");
        // The LoTW report is read from memory through a buffer; the count is checked right after
        // runQSLImport, so QSLMergeFinished has to be emitted before it returns, and its stats
        // must list exactly one new QSL.
        QBuffer buffer(&report);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QTextStream stream(&buffer);
        AdiFormat format(stream, true);
        QSignalSpy finished(&format, &LogFormat::QSLMergeFinished);
        format.runQSLImport(LogFormat::LOTW);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).value<QSLMergeStat>().newQSLs.size(), 1);
        break;
    }
    case Writer::MarkQslReceived:
        onNewestContact(&LogbookWidget::markQslReceived);
        break;
    case Writer::CellEdit:
        editBandInLogbook({0}, QStringLiteral("80m"));
        break;
    case Writer::MultiRowEdit:
        editBandInLogbook({0, 1}, QStringLiteral("80m"));
        break;
    case Writer::DetailDialog: {
        // Edit, the paper QSL received, Save.
        QSODetailDialog dialog(firstContact());
        QPushButton *edit = nullptr;
        for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String("&Edit"))
                edit = button;
        }
        QVERIFY(edit);
        edit->click();
        QCOMPARE(edit->text(), QStringLiteral("&Save"));
        auto *received = dialog.findChild<QComboBox *>(QStringLiteral("qslPaperReceiveStatusBox"));
        QVERIFY(received);
        received->setCurrentIndex(received->findData(QStringLiteral("Y")));
        edit->click();
        QCOMPARE(edit->text(), QStringLiteral("&Edit"));
        break;
    }
    case Writer::Delete:
        onNewestContact(&LogbookWidget::deleteContact);
        break;
    }
}

void QsoFormStatusTest::inLogbook(const std::function<void(LogbookWidget &, QTableQSOView &)> &action)
{
    // The panel is shown and its window exposed before the action, so the table has its rows and
    // geometry; a failed check here returns only from inLogbook.
    LogbookWidget panel;
    panel.resize(1000, 500);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto *table = panel.findChild<QTableQSOView *>(QStringLiteral("contactTable"));
    QVERIFY(table);
    action(panel, *table);
}

void QsoFormStatusTest::onNewestContact(void (LogbookWidget::*action)())
{
    // Row 0 is taken as the newest contact; it is selected alone and the given member action runs
    // on the panel.
    inLogbook([action](LogbookWidget &panel, QTableQSOView &table) {
        table.selectRow(0);
        (panel.*action)();
    });
}

void QsoFormStatusTest::editBandInLogbook(const QList<int> &rows, const QString &band)
{
    // Selects the given rows whole, then makes the first row's band cell current with NoUpdate, so
    // the selection stays as it was.
    inLogbook([&rows, &band](LogbookWidget &panel, QTableQSOView &table) {
        QItemSelectionModel *selection = table.selectionModel();
        for (int row : rows)
            selection->select(table.model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The cell editor opens as the Edit Value action opens it, and commits as the view does.
        const QModelIndex cell = table.model()->index(rows.constFirst(), LM::COLUMN_BAND);
        // Shown in case the view's layout hides the band column, so the editor opens on a visible
        // cell.
        table.setColumnHidden(LM::COLUMN_BAND, false);
        selection->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
        panel.editContact();
        // editContact must have opened a combo box as the cell's index widget; the band is then
        // chosen by its text.
        auto *combo = qobject_cast<QComboBox *>(table.indexWidget(cell));
        QVERIFY(combo);
        combo->setCurrentIndex(combo->findText(band));
        // The column's own delegate is used when it has one, otherwise the view's default
        // delegate; commitData writes the value to the model before closeEditor closes it.
        QAbstractItemDelegate *delegate = table.itemDelegateForColumn(LM::COLUMN_BAND);
        if (!delegate)
            delegate = table.itemDelegate();
        emit delegate->commitData(combo);
        emit delegate->closeEditor(combo);
    });
}

// The test's main comes from the project's web-view variant of the test main macro.
TUVO_WEBVIEW_TEST_MAIN(QsoFormStatusTest)

#include "tst_qsoformstatus.moc"
