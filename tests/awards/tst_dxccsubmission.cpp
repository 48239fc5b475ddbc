// The DXCC submission list on a small log: which contact stands for each slot and with which
// credit state, what the form runs, the status line, translations and user filters, the export
// through the export dialog, and a picture of the list.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <memory>

#include "awardtestlog.h"
#include "common/dialoganswerer.h"
#include "common/dxcclistreference.h"
#include "common/logrecorder.h"
#include "common/screenshot.h"
#include "common/statementrows.h"
#include "common/testdatabase.h"
#include "core/loglocale.h"
#include "data/qsofiltermanager.h"
#include "models/logbookmodel.h"
#include "ui/dxccsubmissiondialog.h"
#include "ui/exportdialog.h"

namespace {

// Lines logged under this category are the dialog's own; statements() and the checks for "Cannot
// read the user filter" and "DXCC Submission query error" look only at it.
const QString statementCategory = QStringLiteral("tuvo.ui.dxccsubmissiondialog.runtime");
// Each executed statement is logged as this prefix, one separator character and the SQL, so
// mid(sqlMessage.size() + 1) leaves the bare statement: the 20-character prefix is skipped, then
// one more character.
const QString sqlMessage = QStringLiteral("DXCC Submission SQL:");

// Headers with an apostrophe, and one entity name translated so that its translation sorts
// last while its own name sorts first.
class ListTranslator : public QTranslator
{
public:
    // Off by default and reset in init(), so only apostropheInHeaders sees the suffixed headers.
    bool apostrophes = false;
    // No file is loaded, so emptiness is reported as false; every answer comes from translate()
    // below.
    bool isEmpty() const override { return false; }
    // Returns a replacement for two cases only; for anything else the empty string counts as "no
    // translation" and the source text is shown unchanged.
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        const QString text = QString::fromUtf8(sourceText);
        // The translation sorts after "Benin" while "Argentina" sorts before it, so the row order
        // tells which of the two names the list is sorted by.
        if (qstrcmp(context, "DBStrings") == 0 && text == QLatin1String("Argentina"))
            return QStringLiteral("Zargentina");
        // Appends " l'a" to the ten column headers of the dialog, putting a quote character into
        // every header text; the rows must not change because of it.
        if (apostrophes && qstrcmp(context, "DXCCSubmissionDialog") == 0
            && QStringList{"Entity", "Prefix", "Callsign", "Band", "Mode", "Date", "LoTW", "Paper", "Submitted", "Granted"}
                   .contains(text))
            return text + QStringLiteral(" l'a");
        // Every other text, including the plain headers, stays untranslated.
        return QString();
    }
};

// The rows as "id:submitted:granted", in list order.
QStringList slotRows(const QAbstractItemModel *model)
{
    // Columns 0, 9 and 10 are the contact id, submitted and granted; a submitted but not granted
    // US slot through contact 3 reads "3:Y:", an untouched slot "19::".
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows << QStringLiteral("%1:%2:%3")
                    .arg(model->index(row, 0).data().toString(), model->index(row, 9).data().toString(),
                         model->index(row, 10).data().toString());
    // An empty model gives an empty list, which is what the "nothing listed" rows expect.
    return rows;
}


} // namespace

// The database, the log recorder and the translator live for the whole run; each test function
// builds a fresh dialog on a freshly loaded log and drives it through its child widgets found by
// object name.
class TestDXCCSubmission : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void representatives_data();
    void representatives();
    void wholeCreditItems_data();
    void wholeCreditItems();
    void opening();
    void opensOnTheStationsEntity_data();
    void opensOnTheStationsEntity();
    void customScopeShowsCheckedBoxes();
    void emptiedWithoutStatement_data();
    void emptiedWithoutStatement();
    void bandButtons();
    void boxesSurviveScopeChanges();
    void statusLine_data();
    void statusLine();
    void dateColumn();
    void sortedByUntranslatedName();
    void apostropheInHeaders();
    void unreadableUserFilter();
    void userFilterInBothParts_data();
    void userFilterInBothParts();
    void exportWritesListedContacts();
    void exportOfEmptyList();
    void picture();

private:
    // Looks the widget up by object name under the open dialog; when none is found it warns with
    // the name and returns null.
    template<typename T> T *child(const char *name) const
    {
        T *found = m_dialog->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qWarning("no child %s", name);
        return found;
    }
    // Replaces any earlier dialog; once the window is exposed the dialog's first statement is in
    // the log, which opening counts as exactly one.
    void openDialog();
    // Picks the entity in the own-entity combo box through the shared helper, then confirms that
    // the dialog reports the same entity back.
    void chooseEntity(const QString &entity);
    // Scope is the item data of the combo box: 0 entity, 1 five bands, 2 all bands, 3 custom. A
    // value not in the box gives index -1, and the comparison after it then fails.
    void chooseScope(int scope);
    // The model behind the table; its columns are those read by slotRows.
    QAbstractItemModel *list() const { return child<QTableView>("submissionTableView")->model(); }
    // All logged statements since the last clear of the recorder, in the order they ran.
    QStringList statements() const
    {
        QStringList texts;
        for (const LogRecorder::Line &line : m_log->matching(statementCategory, sqlMessage))
            texts << line.message;
        return texts;
    }

    // One test database for the whole run; init() reloads its log before each test.
    std::unique_ptr<TestDatabase> m_db;
    // Cleared in init() and in unreadableUserFilter, so statements() sees only what the current
    // test ran.
    std::unique_ptr<LogRecorder> m_log;
    // Reset in cleanup(), so every test function starts without a dialog and openDialog must come
    // first.
    std::unique_ptr<DXCCSubmissionDialog> m_dialog;
    // Installed once in initTestCase; as a member it outlives every dialog that translates through
    // it.
    ListTranslator m_translator;
};

// The translator is installed before any dialog exists, so the entity names and headers of every
// test pass through it.
void TestDXCCSubmission::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    m_log = std::make_unique<LogRecorder>();
    QCoreApplication::installTranslator(&m_translator);
}

// Saved user filters are deleted because unreadableUserFilter and userFilterInBothParts each store
// one; the recorder is cleared so statement counts start from zero.
void TestDXCCSubmission::init()
{
    QVERIFY(loadAwardSql(QStringLiteral("dxcclist.sql")));
    QSqlQuery clear;
    QVERIFY(clear.exec(QStringLiteral("DELETE FROM qso_filters")));
    m_translator.apostrophes = false;
    m_log->clear();
}

// Also runs after a failed check, so a dialog left open by one test never reaches the next.
void TestDXCCSubmission::cleanup()
{
    m_dialog.reset();
}

void TestDXCCSubmission::openDialog()
{
    m_dialog = std::make_unique<DXCCSubmissionDialog>();
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
}

void TestDXCCSubmission::chooseEntity(const QString &entity)
{
    // Afterwards the dialog must name the chosen entity, or the test stops here.
    chooseOwnEntity(child<QComboBox>("myEntityComboBox"), entity);
    QCOMPARE(m_dialog->getSelectedEntity(), entity);
}

void TestDXCCSubmission::chooseScope(int scope)
{
    auto *box = child<QComboBox>("bandScopeComboBox");
    // The scope is found by its item data rather than its position in the box.
    box->setCurrentIndex(box->findData(scope));
    QCOMPARE(int(m_dialog->currentScope()), scope);
}

// Each row names the scope, the object name of the mode radio button, the LoTW and paper
// confirmation boxes, whether granted slots are shown, and the expected rows as slotRows writes
// them.
void TestDXCCSubmission::representatives_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("lotw");
    QTest::addColumn<bool>("paper");
    QTest::addColumn<bool>("granted");
    QTest::addColumn<QStringList>("rows");

    // Entity level: LoTW and paper beat LoTW alone (US 3 over the newer 4), the newest wins
    // between equals (Germany 7), a contact in no mode of the mode table is no candidate
    // (Benin 13), nor one without or with an unknown entity, nor one of another own entity.
    // The US slot is submitted through an unlisted contact. 30m and "99m" count (Argentina).
    QTest::newRow("entity, mixed") << 0 << "mixedRadioButton" << true << true << false
                                   << QStringList{"19::", "14::", "10::", "7::", "3:Y:"};
    QTest::newRow("entity, mixed, LoTW only") << 0 << "mixedRadioButton" << true << false << false
                                              << QStringList{"19::", "14::", "10::", "7::", "3:Y:"};
    // Without LoTW only paper-confirmed slots are left: contact 8 and the submitted US slot
    // through contact 3.
    QTest::newRow("entity, mixed, paper only") << 0 << "mixedRadioButton" << false << true << false
                                               << QStringList{"8::", "3:Y:"};
    // Mode credit at entity level: Germany's CW contact holds it, Canada's only on a phone
    // contact, which does not count for CW.
    QTest::newRow("entity, CW") << 0 << "cwRadioButton" << true << true << false
                                << QStringList{"19::", "14::", "10::", "1::"};
    QTest::newRow("entity, CW, granted shown") << 0 << "cwRadioButton" << true << true << true
                                               << QStringList{"19::", "14::", "10::", "8::Y", "1::"};
    // Five bands, CW: Canada's 20m slot is granted through its phone contact; US 40m has no
    // confirmed CW contact; LoTW beats the newer paper contact on US 20m.
    QTest::newRow("five bands, CW") << 1 << "cwRadioButton" << true << true << false
                                    << QStringList{"12::", "14::", "8::", "1::"};
    QTest::newRow("five bands, CW, granted shown") << 1 << "cwRadioButton" << true << true << true
                                                   << QStringList{"12::", "14::", "10::Y", "8::", "1::"};
    // All enabled bands: 30m and "99m" are left out; US 40m is granted through an unconfirmed
    // CW contact while an SSB contact stands for it.
    QTest::newRow("all bands, mixed") << 2 << "mixedRadioButton" << true << true << false
                                      << QStringList{"12::", "14::", "7::", "8::", "1::"};
    // Showing granted slots adds the two granted ones, 10 and 3, each with "Y" in the last column,
    // among the rows that are still open.
    QTest::newRow("all bands, mixed, granted shown")
        << 2 << "mixedRadioButton" << true << true << true
        << QStringList{"12::", "14::", "10::Y", "7::", "8::", "1::", "3::Y"};
    QTest::newRow("all bands, phone, granted shown") << 2 << "phoneRadioButton" << true << true << true
                                                     << QStringList{"3::Y"};
    QTest::newRow("all bands, digital") << 2 << "digitalRadioButton" << true << true << false << QStringList{"7::"};
}

// Checks the list twice: the rows the dialog shows, and the rows its own last statement yields
// against those of an independently built reference statement for the same choice.
void TestDXCCSubmission::representatives()
{
    QFETCH(int, scope);
    QFETCH(QString, mode);
    QFETCH(bool, lotw);
    QFETCH(bool, paper);
    QFETCH(bool, granted);
    QFETCH(QStringList, rows);

    openDialog();
    chooseEntity(QStringLiteral("503"));
    chooseScope(scope);
    // Clicking, not setting the check state, so the button's group and the dialog react as to an
    // operator.
    child<QRadioButton>(qPrintable(mode))->click();
    child<QCheckBox>("lotwCheckBox")->setChecked(lotw);
    child<QCheckBox>("paperCheckBox")->setChecked(paper);
    child<QCheckBox>("showGrantedCheckBox")->setChecked(granted);
    QCOMPARE(slotRows(list()), rows);

    // The same rows as the statement first written out.
    DxccListChoice choice;
    choice.myEntity = QStringLiteral("503");
    choice.scope = scope;
    choice.mixed = mode == QLatin1String("mixedRadioButton");
    // The mode filter is taken from the dialog itself; every other part of the choice is set here
    // from the row's data.
    choice.modeGroup = m_dialog->buildModeGroupFilter();
    choice.lotw = lotw;
    choice.paper = paper;
    choice.granted = granted;
    // The bands the dialog resolves for its current scope, so the reference statement restricts to
    // the same ones.
    choice.bands = m_dialog->getSelectedBands(m_dialog->currentScope());
    // Each change of a control runs a statement; the last one belongs to the final state set
    // above.
    const QString ownStatement = statements().constLast().mid(sqlMessage.size() + 1);
    // The two statements are run and their result rows compared, so they may differ in wording but
    // not in what they return.
    QCOMPARE(statementRows(ownStatement), statementRows(referenceDxccListStatement(choice)));
}

// The granted and submitted marks are expected only when DXCC_BAND is a whole comma-separated
// item, with no blank before it and nothing after it; NULL and empty credit count as none.
void TestDXCCSubmission::wholeCreditItems_data()
{
    QTest::addColumn<QVariant>("credit");
    QTest::addColumn<QString>("granted");

    QTest::newRow("alone") << QVariant(QStringLiteral("DXCC_BAND")) << "Y";
    QTest::newRow("second item") << QVariant(QStringLiteral("DXCC,DXCC_BAND")) << "Y";
    QTest::newRow("first item") << QVariant(QStringLiteral("DXCC_BAND,DXCC_MODE")) << "Y";
    QTest::newRow("blank after the comma") << QVariant(QStringLiteral("DXCC, DXCC_BAND")) << "";
    QTest::newRow("suffix after a colon") << QVariant(QStringLiteral("DXCC_BAND:x")) << "";
    QTest::newRow("other credit") << QVariant(QStringLiteral("DXCC")) << "";
    QTest::newRow("empty") << QVariant(QString()) << "";
    QTest::newRow("NULL") << QVariant() << "";
}

// Writes the same credit into both the granted and the submitted column of contact 12 and expects
// both columns of the list to show the same mark.
void TestDXCCSubmission::wholeCreditItems()
{
    QFETCH(QVariant, credit);
    QFETCH(QString, granted);

    QSqlQuery update;
    // The one named placeholder appears twice and is bound once, so both columns always receive
    // the same value, NULL included.
    update.prepare(QStringLiteral("UPDATE contacts SET credit_granted = :credit, credit_submitted = :credit WHERE id = 12"));
    update.bindValue(QStringLiteral(":credit"), credit);
    QVERIFY(update.exec());
    openDialog();
    chooseEntity(QStringLiteral("503"));
    // Granted slots must be shown, or a granted contact 12 would drop out of the list instead of
    // showing "Y".
    child<QCheckBox>("showGrantedCheckBox")->setChecked(true);
    // Five bands, so the band-level credit item is the one that counts.
    chooseScope(1);
    // Benin 20m comes first.
    QCOMPARE(list()->index(0, 0).data().toInt(), 12);
    QCOMPARE(list()->index(0, 10).data().toString(), granted);
    QCOMPARE(list()->index(0, 9).data().toString(), granted);
}

// Checks the statement run on opening and the initial state of the form.
void TestDXCCSubmission::opening()
{
    openDialog();
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("DXCC Submission List"));
    const QStringList run = statements();
    QCOMPARE(run.size(), 1);
    const QString &statement = run.first();
    // Entity-level credit is looked for as the whole item DXCC between commas, as band-level
    // credit is in wholeCreditItems.
    QVERIFY(statement.contains(QStringLiteral("',DXCC,') > 0")));
    // At entity scope both the slot credits and the choice of one contact per slot are keyed on
    // the entity alone.
    QVERIFY(statement.contains(QStringLiteral("slot_credits AS (   SELECT c.dxcc,     MAX(")));
    QVERIFY(statement.contains(QStringLiteral("GROUP BY c.dxcc )")));
    QVERIFY(statement.contains(QStringLiteral("PARTITION BY c.dxcc       ORDER BY")));
    // Without a band scope the statement carries no band restriction at all.
    QVERIFY(!statement.contains(QStringLiteral("c.band IN")));
    // With granted slots hidden, only slots that are neither submitted nor granted, or submitted
    // but not yet granted, are kept, each through the first-ranked contact.
    QVERIFY(statement.contains(QStringLiteral(
        "WHERE bc.rn = 1   AND ((sc.slot_submitted = 0 AND sc.slot_granted = 0) OR (sc.slot_submitted = 1 AND "
        "sc.slot_granted = 0)) ORDER BY")));

    // The first own entity (230) has one contact: the United States at entity level.
    QCOMPARE(m_dialog->getSelectedEntity(), QStringLiteral("230"));
    // The combo box names the own entity together with the station callsign.
    QCOMPARE(child<QComboBox>("myEntityComboBox")->currentText(), QStringLiteral("Fed. Rep. of Germany (DL1XYZ)"));
    QCOMPARE(child<QComboBox>("userFilterComboBox")->currentText(), QStringLiteral("No User Filter"));
    QCOMPARE(list()->rowCount(), 1);
    // Eleven columns: the hidden id at 0, entity at 1 through granted at 10.
    QCOMPARE(list()->columnCount(), 11);
    QVERIFY(child<QTableView>("submissionTableView")->isColumnHidden(0));
    QCOMPARE(list()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Entity"));
    QCOMPARE(list()->headerData(10, Qt::Horizontal).toString(), QStringLiteral("Granted"));
    // Enabled because the list has a row.
    QVERIFY(child<QPushButton>("exportADIFButton")->isEnabled());
    QVERIFY(child<QRadioButton>("mixedRadioButton")->isChecked());
    QVERIFY(!child<QCheckBox>("showGrantedCheckBox")->isChecked());
    // Band buttons and boxes are only shown for the custom scope.
    QVERIFY(!child<QPushButton>("fiveBandButton")->isVisible());
    QVERIFY(!child<QCheckBox>("bandCheckBox_20m")->isVisible());
    // Six enabled bands, each with its box.
    QCOMPARE(m_dialog->getSelectedBands(DXCCSubmissionDialog::SCOPE_ALL_BANDS),
             (QStringList{"160m", "80m", "40m", "20m", "15m", "10m"}));
    // 30m is not an enabled band, so it gets no box and no place in the all-bands list.
    QVERIFY(!m_dialog->findChild<QCheckBox *>(QStringLiteral("bandCheckBox_30m")));

    // A double click changes nothing and selects nothing.
    auto *view = child<QTableView>("submissionTableView");
    // The view is read-only and selects nothing.
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(view->selectionMode(), QAbstractItemView::NoSelection);
}

void TestDXCCSubmission::opensOnTheStationsEntity_data()
{
    // Rows give the profile's entity and the entity expected to be selected, with 230 as the first
    // own entity of the log.
    stationEntityRows(QStringLiteral("230"));
}

void TestDXCCSubmission::opensOnTheStationsEntity()
{
    QFETCH(int, profileEntity);
    QFETCH(QString, selected);

    // The guard restores the station with entity 0 even when a check below ends the test early.
    const auto noStation = qScopeGuard([] { useStationOfEntity(0); });
    useStationOfEntity(profileEntity);
    openDialog();
    QCOMPARE(m_dialog->getSelectedEntity(), selected);
    const QStringList run = statements();
    QCOMPARE(run.size(), 1);
    // Only one statement runs, and it already filters on the entity taken from the station.
    QVERIFY2(run.first().contains(QStringLiteral("WHERE c.my_dxcc = '%1'").arg(selected)), qPrintable(run.first().left(2000)));
}

// The custom scope starts with every enabled band checked, so it must list exactly what the
// all-bands scope listed.
void TestDXCCSubmission::customScopeShowsCheckedBoxes()
{
    openDialog();
    chooseEntity(QStringLiteral("503"));
    chooseScope(2);
    const QStringList allBands = slotRows(list());
    chooseScope(3);
    for (const char *name : {"bandsLabel", "fiveBandButton", "allBandsButton"})
        QVERIFY2(m_dialog->findChild<QWidget *>(QString::fromLatin1(name))->isVisible(), name);
    const QList<QCheckBox *> boxes = m_dialog->findChildren<QCheckBox *>(QRegularExpression(QStringLiteral("^bandCheckBox_")));
    QCOMPARE(boxes.size(), 6);
    for (const QCheckBox *box : boxes) {
        QVERIFY2(box->isVisible(), qPrintable(box->objectName()));
        QVERIFY2(box->isChecked(), qPrintable(box->objectName()));
    }
    QCOMPARE(slotRows(list()), allBands);
    // The band restriction lists the boxes in band order, as strings quoted inside the IN list.
    QVERIFY(statements().constLast().contains(QStringLiteral("AND c.band IN ('160m','80m','40m','20m','15m','10m')")));
}

// Each row lists boxes to uncheck; only the last one leaves nothing to choose.
void TestDXCCSubmission::emptiedWithoutStatement_data()
{
    QTest::addColumn<QStringList>("unchecked");

    // Before the last box, the list still has rows.
    QTest::newRow("no band") << QStringList{"bandCheckBox_160m", "bandCheckBox_80m", "bandCheckBox_40m",
                                            "bandCheckBox_15m",  "bandCheckBox_10m", "bandCheckBox_20m"};
    QTest::newRow("no confirmation") << QStringList{"lotwCheckBox", "paperCheckBox"};
    QTest::newRow("no credit state") << QStringList{"showSubmittedCheckBox", "showUnsubmittedCheckBox"};
}

void TestDXCCSubmission::emptiedWithoutStatement()
{
    QFETCH(QStringList, unchecked);

    openDialog();
    chooseEntity(QStringLiteral("503"));
    chooseScope(3);
    QVERIFY(list()->rowCount() > 0);
    auto *exportButton = child<QPushButton>("exportADIFButton");
    // The last box leaves nothing to list; each before it runs its statement.
    for (qsizetype i = 0; i + 1 < unchecked.size(); ++i)
        child<QCheckBox>(qPrintable(unchecked.at(i)))->setChecked(false);
    QVERIFY(list()->rowCount() > 0);
    QVERIFY(exportButton->isEnabled());
    const int before = statements().size();
    child<QCheckBox>(qPrintable(unchecked.constLast()))->setChecked(false);
    // Emptying the choice runs no statement: the model is cleared to zero rows and zero columns
    // and the status line says nothing matches, while export stays enabled.
    QCOMPARE(statements().size(), before);
    QCOMPARE(list()->rowCount(), 0);
    QCOMPARE(list()->columnCount(), 0);
    QVERIFY(exportButton->isEnabled());
    QCOMPARE(child<QLabel>("statusLabel")->text(), QStringLiteral("No contacts match the selected criteria."));
}

// Band 10m is renamed 10M for this test and renamed back by the guard, even after a failed check.
void TestDXCCSubmission::bandButtons()
{
    QSqlQuery rename;
    QVERIFY(rename.exec(QStringLiteral("UPDATE bands SET name = '10M' WHERE name = '10m'")));
    const auto restore = qScopeGuard([] {
        QSqlQuery back;
        back.exec(QStringLiteral("UPDATE bands SET name = '10m' WHERE name = '10M'"));
    });
    openDialog();
    chooseEntity(QStringLiteral("503"));
    chooseScope(3);
    // 20m is unchecked first so the preset has something to change; 160m stays out because it is
    // not one of the five bands.
    child<QCheckBox>("bandCheckBox_20m")->setChecked(false);

    // The preset ignores the letter case of the band names and leaves the custom scope.
    int before = statements().size();
    // Each preset button runs exactly one statement.
    child<QPushButton>("fiveBandButton")->click();
    QCOMPARE(statements().size(), before + 1);
    // The preset only sets boxes; the scope stays custom.
    QCOMPARE(int(m_dialog->currentScope()), 3);
    QStringList checked;
    for (const QCheckBox *box : m_dialog->findChildren<QCheckBox *>(QRegularExpression(QStringLiteral("^bandCheckBox_"))))
        if (box->isChecked())
            checked << box->text();
    // Box texts are the band names as stored, here 10M, and match the case-insensitive preset.
    QCOMPARE(checked, (QStringList{"80m", "40m", "20m", "15m", "10M"}));
    QCOMPARE(m_dialog->getSelectedBands(DXCCSubmissionDialog::SCOPE_CUSTOM), checked);

    before = statements().size();
    child<QPushButton>("allBandsButton")->click();
    QCOMPARE(statements().size(), before + 1);
    // All six enabled bands are checked again.
    QCOMPARE(m_dialog->getSelectedBands(DXCCSubmissionDialog::SCOPE_CUSTOM).size(), 6);
}

// Opens on the default own entity; the box states set under the custom scope must be kept while
// hidden under scope 1.
void TestDXCCSubmission::boxesSurviveScopeChanges()
{
    openDialog();
    chooseScope(3);
    child<QCheckBox>("bandCheckBox_40m")->setChecked(false);
    child<QCheckBox>("bandCheckBox_15m")->setChecked(false);
    chooseScope(1);
    QVERIFY(!child<QCheckBox>("bandCheckBox_20m")->isVisible());
    QVERIFY(!child<QCheckBox>("bandCheckBox_40m")->isChecked());
    chooseScope(3);
    QCOMPARE(m_dialog->getSelectedBands(DXCCSubmissionDialog::SCOPE_CUSTOM), (QStringList{"160m", "80m", "20m", "10m"}));
    QVERIFY(child<QCheckBox>("bandCheckBox_20m")->isVisible());
}

// The count and bands are passed straight to updateStatusLabel: one entry takes the singular form,
// only the custom scope text uses the number of bands, and zero gives the fixed message whatever
// the mode.
void TestDXCCSubmission::statusLine_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("scope");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("bands");
    QTest::addColumn<QString>("text");

    QTest::newRow("one entity") << "mixedRadioButton" << 0 << 1 << QStringList()
                                << QStringLiteral("1 entity entry \u2014 DXCC Mixed / any band");
    QTest::newRow("twelve band slots") << "cwRadioButton" << 1 << 12 << QStringList{"80m", "40m", "20m", "15m", "10m"}
                                       << QStringLiteral("12 band-slot entries \u2014 DXCC CW / 5-band");
    QTest::newRow("all bands") << "phoneRadioButton" << 2 << 2 << QStringList{"20m"}
                               << QStringLiteral("2 band-slot entries \u2014 DXCC Phone / all bands");
    QTest::newRow("chosen bands") << "digitalRadioButton" << 3 << 1 << QStringList{"40m", "20m", "10m"}
                                  << QStringLiteral("1 band-slot entry \u2014 DXCC Digital / 3 selected band(s)");
    QTest::newRow("nothing") << "cwRadioButton" << 3 << 0 << QStringList{"40m"}
                             << QStringLiteral("No contacts match the selected criteria.");
}

// Checks the status line alone, without running any statement.
void TestDXCCSubmission::statusLine()
{
    QFETCH(QString, mode);
    QFETCH(int, scope);
    QFETCH(int, count);
    QFETCH(QStringList, bands);
    QFETCH(QString, text);

    openDialog();
    // The mode name in the text comes from the checked radio button.
    child<QRadioButton>(qPrintable(mode))->setChecked(true);
    m_dialog->updateStatusLabel(count, bands, DXCCSubmissionDialog::DXCCBandScope(scope));
    QCOMPARE(child<QLabel>("statusLabel")->text(), text);
}

// The model holds the ISO date; column 6's delegate shows it in the log locale's short format with
// a four-digit year.
void TestDXCCSubmission::dateColumn()
{
    openDialog();
    chooseEntity(QStringLiteral("503"));
    auto *view = child<QTableView>("submissionTableView");
    // Row 0 is Argentina, first by its untranslated name; its contact is dated 2024-01-03.
    const QModelIndex date = list()->index(0, 6);
    QCOMPARE(date.data().toString(), QStringLiteral("2024-01-03"));
    auto *delegate = dynamic_cast<QStyledItemDelegate *>(view->itemDelegateForColumn(6));
    QVERIFY(delegate);
    const QString format = LogLocale().formatDateShortWithYYYY();
    QVERIFY(format.contains(QStringLiteral("yyyy")));
    // The delegate's text must equal the same date formatted with the locale's format string.
    QCOMPARE(delegate->displayText(date.data(), QLocale()), QDate(2024, 1, 3).toString(format));
}

// The translated name is shown, yet the row stays first, so the order uses the untranslated name.
void TestDXCCSubmission::sortedByUntranslatedName()
{
    openDialog();
    chooseEntity(QStringLiteral("503"));
    QCOMPARE(list()->index(0, 1).data().toString(), QStringLiteral("Zargentina"));
    QCOMPARE(list()->index(0, 2).data().toString(), QStringLiteral("LU"));
    QCOMPARE(list()->index(1, 1).data().toString(), QStringLiteral("Benin"));
}

void TestDXCCSubmission::apostropheInHeaders()
{
    // Turns on the apostrophe headers for this test only; init() turns them off again.
    m_translator.apostrophes = true;
    openDialog();
    chooseEntity(QStringLiteral("503"));
    // The same rows as the "entity, mixed" data row, so the quoted header text does not reach the
    // statement.
    QCOMPARE(slotRows(list()), (QStringList{"19::", "14::", "10::", "7::", "3:Y:"}));
    QCOMPARE(list()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Entity l'a"));
    QCOMPARE(list()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Date l'a"));
}

// The filter's operator table is renamed away, so reading the saved filter fails; both statement
// parts then get AND (1 = 0) and the list is empty with all its columns.
void TestDXCCSubmission::unreadableUserFilter()
{
    QSOFilter filter;
    filter.filterName = QStringLiteral("CW only");
    filter.rules = {{LogbookModel::COLUMN_MODE, 0, QStringLiteral("CW")}};
    // The filter is stored before the dialog opens, so its name is in the filter combo box.
    QVERIFY(QSOFilterManager::instance()->save(filter).stored);
    openDialog();
    chooseEntity(QStringLiteral("503"));

    QSqlQuery rename;
    QVERIFY(rename.exec(QStringLiteral("ALTER TABLE qso_filter_operators RENAME TO qso_filter_operators_away")));
    const auto restore = qScopeGuard([] {
        QSqlQuery back;
        back.exec(QStringLiteral("ALTER TABLE qso_filter_operators_away RENAME TO qso_filter_operators"));
    });
    // Two warnings, one for each failed prepare or read, are expected and silenced.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot (prepare|read)")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot (prepare|read)")));
    // Only what the filter change causes is counted below.
    m_log->clear();
    child<QComboBox>("userFilterComboBox")->setCurrentText(QStringLiteral("CW only"));

    QCOMPARE(m_log->matching(statementCategory, QStringLiteral("Cannot read the user filter")).size(), 1);
    // The statement itself runs without error; it just returns nothing.
    QCOMPARE(m_log->matching(statementCategory, QStringLiteral("DXCC Submission query error")).size(), 0);
    QCOMPARE(statements().size(), 1);
    QCOMPARE(statements().constFirst().count(QStringLiteral("AND (1 = 0)")), 2);
    QCOMPARE(list()->rowCount(), 0);
    QCOMPARE(list()->columnCount(), 11);
    // Unlike an emptied choice, a statement that returned no rows disables export.
    QVERIFY(!child<QPushButton>("exportADIFButton")->isEnabled());
}

// Each row gives a log column, a value and the rows expected with that single filter rule, scope
// all bands and granted slots shown.
void TestDXCCSubmission::userFilterInBothParts_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("rows");

    // Only CW contacts: the US 40m slot has none confirmed, and Germany only its 80m one; the
    // 40m slot's credit was on a CW contact.
    QTest::newRow("mode") << int(LogbookModel::COLUMN_MODE) << "CW" << QStringList{"12::", "14::", "10::", "8::", "1::"};
    // A column the mode table has as well.
    QTest::newRow("entity") << int(LogbookModel::COLUMN_DXCC) << "291" << QStringList{"1::", "3::Y"};
}

// The filter's WHERE clause must appear twice in the last statement, and the statement must return
// the same rows as the reference built with that clause.
void TestDXCCSubmission::userFilterInBothParts()
{
    QFETCH(int, column);
    QFETCH(QString, value);
    QFETCH(QStringList, rows);

    QSOFilter filter;
    filter.filterName = QStringLiteral("only");
    filter.rules = {{column, 0, value}};
    QVERIFY(QSOFilterManager::instance()->save(filter).stored);
    openDialog();
    chooseEntity(QStringLiteral("503"));
    chooseScope(2);
    child<QCheckBox>("showGrantedCheckBox")->setChecked(true);
    child<QComboBox>("userFilterComboBox")->setCurrentText(QStringLiteral("only"));

    // The clause is built for table alias "c", the alias the dialog's statement uses.
    const QString clause = QStringLiteral("AND ") + QSOFilterManager::getWhereClause(QStringLiteral("only"), QStringLiteral("c"));
    QCOMPARE(statements().constLast().count(clause), 2);
    QCOMPARE(m_log->matching(statementCategory, QStringLiteral("DXCC Submission query error")).size(), 0);
    QCOMPARE(slotRows(list()), rows);
    DxccListChoice choice;
    choice.myEntity = QStringLiteral("503");
    choice.scope = 2;
    choice.granted = true;
    choice.bands = m_dialog->getSelectedBands(DXCCSubmissionDialog::SCOPE_ALL_BANDS);
    choice.userFilter = clause;
    QCOMPARE(statementRows(statements().constLast().mid(sqlMessage.size() + 1)), statementRows(referenceDxccListStatement(choice)));
}

// The answerer handles each export dialog once, sets ADIF and a file in a temporary directory,
// runs the export and closes it if still open; the log's sent states must not change.
void TestDXCCSubmission::exportWritesListedContacts()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dxcc.adi"));
    DialogAnswerer answerer;
    QStringList titles;
    // Guarded pointers, so a destroyed dialog drops out instead of dangling in the list.
    QList<QPointer<ExportDialog>> handled;
    answerer.setDialogHandler([&](QDialog *shown) {
        auto *exporter = qobject_cast<ExportDialog *>(shown);
        if (!exporter || handled.contains(exporter))
            return;
        handled << exporter;
        titles << exporter->windowTitle();
        // Run from a timer of its own: the answerer's does not fire inside its own handler.
        QTimer::singleShot(0, exporter, [exporter, path] {
            const ExportDialog::Form &form = exporter->form();
            form.typeSelect->setCurrentIndex(form.typeSelect->findData(QStringLiteral("adi")));
            form.fileEdit->setText(path);
            exporter->runExport();
            if (exporter->isVisible())
                exporter->reject();
        });
    });

    // Snapshot of every sent column, compared after the export.
    const QString sentStates =
        QStringLiteral("SELECT id, qsl_sent, qsl_sdate, lotw_qsl_sent, lotw_qslsdate, eqsl_qsl_sent FROM contacts ORDER BY id");
    const QList<QVariantList> sentBefore = statementRows(sentStates);
    openDialog();
    chooseEntity(QStringLiteral("503"));
    child<QPushButton>("exportADIFButton")->click();
    // The export dialog was shown and handled by the time the click returns.
    QCOMPARE(titles, QStringList{QStringLiteral("Export DXCC Submission List as ADIF")});

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString adif = QString::fromUtf8(file.readAll());
    // Listed: 19, 14, 10, 7 and 3; written in start-time order with their other columns.
    QStringList calls;
    // Collects the callsign after each CALL tag, whatever the length in the tag and its letter
    // case.
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("<CALL:\\d+>([^<\\s]+)"), QRegularExpression::CaseInsensitiveOption).globalMatch(adif);
    while (it.hasNext())
        calls << it.next().captured(1);
    // The five listed contacts, ordered by start time rather than by list order.
    QCOMPARE(calls, (QStringList{"VE1AA", "TY3CC", "LU2BB", "W3CD", "DL2BB"}));
    QVERIFY(adif.contains(QStringLiteral("<LOTW_QSL_RCVD:1>Y"), Qt::CaseInsensitive));
    QVERIFY(adif.contains(QStringLiteral("<STATION_CALLSIGN:6>OK1ABC"), Qt::CaseInsensitive));
    QVERIFY(adif.contains(QStringLiteral("<QSL_RCVD:1>Y"), Qt::CaseInsensitive));
    // Nothing in the log is marked.
    QCOMPARE(statementRows(sentStates), sentBefore);
}

// With both confirmation boxes off the list is emptied without a statement, export stays enabled,
// and clicking it shows a message instead of the export dialog.
void TestDXCCSubmission::exportOfEmptyList()
{
    DialogAnswerer answerer;
    openDialog();
    chooseEntity(QStringLiteral("503"));
    child<QCheckBox>("lotwCheckBox")->setChecked(false);
    child<QCheckBox>("paperCheckBox")->setChecked(false);
    QVERIFY(child<QPushButton>("exportADIFButton")->isEnabled());
    child<QPushButton>("exportADIFButton")->click();
    // Waits up to the default timeout for the message to be answered.
    QTRY_COMPARE(answerer.answered().size(), 1);
    QCOMPARE(answerer.answered().first().title, QStringLiteral("Export ADIF"));
    QCOMPARE(answerer.answered().first().text, QStringLiteral("No contacts to export."));
}

void TestDXCCSubmission::picture()
{
    // The picture is kept even when every check passes.
    Screenshot shot(QStringLiteral("dxcc-submission.png"), Screenshot::Keep::Always);
    openDialog();
    chooseEntity(QStringLiteral("503"));
    child<QCheckBox>("showGrantedCheckBox")->setChecked(true);
    // Granted slots are shown so the picture has at least five rows.
    QVERIFY(list()->rowCount() >= 5);
    const QImage image = m_dialog->grab().toImage();
    QVERIFY(shot.save(image));
    QVERIFY(!image.isNull());
}

// QTEST_MAIN creates a full application object, which the dialog's widgets need.
QTEST_MAIN(TestDXCCSubmission)
#include "tst_dxccsubmission.moc"
