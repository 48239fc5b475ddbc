// The Station page of the settings form as the operator uses it: what can be typed, the profile
// list, and which edits reach the dialog through the form's connections.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>

#include <memory>

#include "settingsformhost.h"
#include "settingsformprobe.h"
#include "settingsformtables.h"

namespace {

// Finds a line edit of the host by object name and type. It returns null when there is no such
// child, so every caller checks the result with QVERIFY before using it.
QLineEdit *lineEdit(SettingsFormHost &host, const QString &name)
{
    return host.findChild<QLineEdit *>(name);
}

} // namespace

// Each test slot below gets a fresh host from init. Each _data slot feeds rows to the test slot of
// the same name.
class TestSettingsStation : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startState();
    void typedLength_data();
    void typedLength();
    void vuccTakesAnyText();
    void profileList();
    void doubleClickReachesTheDialog_data();
    void doubleClickReachesTheDialog();
    void textChanges_data();
    void textChanges();
    void editingFinished_data();
    void editingFinished();
    void countryComboReachesNothing();
    void buttons_data();
    void buttons();

private:
    // Rebuilt by init before each test and destroyed by cleanup, so typed text, models set on the
    // list and recorded calls never carry over from one test to the next.
    std::unique_ptr<SettingsFormHost> m_host;
};

void TestSettingsStation::init()
{
    m_host = std::make_unique<SettingsFormHost>();
    m_host->show();
    // Tests that set focus and send keys need an active window. If the window never becomes
    // active, the test fails here rather than later with misleading focus results.
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    // Drops the calls recorded while the form was built and shown, so calledSlots in each test
    // lists only what that test triggered.
    m_host->clearCalls();
}

void TestSettingsStation::cleanup()
{
    m_host.reset();
}

void TestSettingsStation::startState()
{
    // Every entry of SettingsForm::stationWidgets is looked up by its Latin-1 object name and must
    // exist, be visible and be enabled. Line edits must also start empty. The object name serves
    // as the failure message.
    for (const SettingsForm::Widget &entry : SettingsForm::stationWidgets) {
        auto *widget = m_host->findChild<QWidget *>(QString::fromLatin1(entry.objectName));
        QVERIFY2(widget && widget->isVisible() && widget->isEnabled(), entry.objectName);
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            QVERIFY2(edit->text().isEmpty(), entry.objectName);
    }
    // The form fills neither the country combo nor the profile list; both start with nothing in
    // them.
    QCOMPARE(m_host->form.stationCountryCombo->count(), 0);
    QVERIFY(!m_host->form.stationProfilesListView->model());
    QCOMPARE(m_host->form.stationAddProfileButton->text(), QStringLiteral("Add"));
}

void TestSettingsStation::typedLength_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("kept");

    // Expected length is qMin(typed, 25), so the callsign limit is probed on both sides: 24 typed
    // keeps 24, 25 keeps 25, 26 and 40 keep 25.
    for (int typed : {1, 24, 25, 26, 40})
        QTest::newRow(qPrintable(QStringLiteral("callsign %1").arg(typed)))
            << "stationCallsignEdit" << typed << qMin(typed, 25);
    // The same probe for the gridsquare with its limit of 12: 11 keeps 11, 13 keeps 12, 30 keeps
    // 12.
    for (int typed : {1, 11, 12, 13, 30})
        QTest::newRow(qPrintable(QStringLiteral("gridsquare %1").arg(typed)))
            << "stationLocatorEdit" << typed << qMin(typed, 12);
    // The other fields keep the toolkit's limit.
    QTest::newRow("operator callsign 40") << "stationOperatorCallsignEdit" << 40 << 40;
    QTest::newRow("profile name 60") << "stationProfileNameEdit" << 60 << 60;
    QTest::newRow("vucc 60") << "stationVUCCEdit" << 60 << 60;
}

void TestSettingsStation::typedLength()
{
    QFETCH(QString, edit);
    QFETCH(int, typed);
    QFETCH(int, kept);
    QLineEdit *field = lineEdit(*m_host, edit);
    QVERIFY(field);
    field->setFocus();
    // Types `typed` copies of 'J' key by key, so the length limit cuts the input the way it does
    // for the operator.
    QTest::keyClicks(field, QString(typed, QLatin1Char('J')));
    QCOMPARE(field->text(), QString(kept, QLatin1Char('J')));
}

// No input mask: grid lists of any shape are typed as they are, and an empty field stays empty.
void TestSettingsStation::vuccTakesAnyText()
{
    QLineEdit *vucc = m_host->form.stationVUCCEdit;
    // With an input mask, displayText would show the mask's blank characters even when nothing has
    // been typed. An empty mask keeps both strings empty.
    QCOMPARE(vucc->inputMask(), QString());
    QCOMPARE(vucc->displayText(), QString());
    // Mixed separators, a space and lower case all survive, so the edit neither reformats the text
    // nor changes its case.
    QTest::keyClicks(vucc, QStringLiteral("EN98,FM08,em97 FM07"));
    QCOMPARE(vucc->text(), QStringLiteral("EN98,FM08,em97 FM07"));
}

// The list takes no focus, offers no context menu, selects one row and is never edited in place.
void TestSettingsStation::profileList()
{
    QListView *list = m_host->form.stationProfilesListView;
    QCOMPARE(list->focusPolicy(), Qt::NoFocus);
    QCOMPARE(list->contextMenuPolicy(), Qt::NoContextMenu);
    QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);

    // Two rows are needed so that a click can land on row 1. The model lives on the stack and only
    // for the length of this test.
    QStringListModel model({QStringLiteral("Home"), QStringLiteral("Portable")});
    list->setModel(&model);
    // Focus is placed on another widget first, so the check after the click can show that the
    // NoFocus list did not take it.
    m_host->form.stationCallsignEdit->setFocus();
    QTRY_VERIFY(m_host->form.stationCallsignEdit->hasFocus());
    const QPoint onRow = list->visualRect(model.index(1, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onRow);
    QVERIFY(m_host->form.stationCallsignEdit->hasFocus());
    // F2 and a double-click are the usual ways to open an editor. With NoEditTriggers neither may
    // open one: no index widget, no line-edit child, and the strings stay unchanged.
    QTest::keyClick(list, Qt::Key_F2);
    SettingsForm::doubleClick(list->viewport(), onRow);
    QVERIFY(!list->indexWidget(model.index(1, 0)));
    QVERIFY(list->findChildren<QLineEdit *>().isEmpty());
    QCOMPARE(model.stringList(), (QStringList{"Home", "Portable"}));
}

void TestSettingsStation::doubleClickReachesTheDialog_data()
{
    QTest::addColumn<int>("row");
    // Probes the first row, a middle row and the last of the four rows in the model.
    for (int row : {0, 1, 3})
        QTest::newRow(qPrintable(QStringLiteral("row %1").arg(row))) << row;
}

void TestSettingsStation::doubleClickReachesTheDialog()
{
    QFETCH(int, row);
    QListView *list = m_host->form.stationProfilesListView;
    QStringListModel model({QStringLiteral("Home"), QStringLiteral("Portable"), QStringLiteral("Field day"),
                            QStringLiteral("Contest")});
    list->setModel(&model);
    // Double-clicks at the centre of the row's visual rectangle, so the hit lands on that row.
    SettingsForm::doubleClick(list->viewport(), list->visualRect(model.index(row, 0)).center());
    // Exactly one recorded call, which is the form's doubleClicked connection reaching the
    // dialog's slot.
    QCOMPARE(m_host->calledSlots(), QStringList{"doubleClickStationProfile(QModelIndex)"});
    // The recorded argument holds the QModelIndex. Comparing its model pointer and row shows that
    // the index is passed through unchanged.
    const QModelIndex index = m_host->calls().first().argument.value<QModelIndex>();
    QCOMPARE(index.model(), &model);
    QCOMPARE(index.row(), row);
}

void TestSettingsStation::textChanges_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("slot");   // empty: the change reaches nothing
    QTest::addColumn<bool>("withText");

    // Rows with withText true expect a slot that takes the new QString. Rows with a slot name and
    // withText false expect a slot without arguments.
    QTest::newRow("callsign") << "stationCallsignEdit" << "stationCallsignChanged()" << false;
    QTest::newRow("gridsquare") << "stationLocatorEdit" << "adjustLocatorTextColor()" << false;
    QTest::newRow("vucc") << "stationVUCCEdit" << "adjustVUCCLocatorTextColor()" << false;
    QTest::newRow("operator callsign") << "stationOperatorCallsignEdit" << "adjustOperatorTextColor()" << false;
    QTest::newRow("sota") << "stationSOTAEdit" << "sotaChanged(QString)" << true;
    QTest::newRow("wwff") << "stationWWFFEdit" << "wwffChanged(QString)" << true;
    QTest::newRow("pota") << "stationPOTAEdit" << "potaChanged(QString)" << true;
    // These edits have no connection; setting their text must record no call at all.
    QTest::newRow("profile name") << "stationProfileNameEdit" << "" << false;
    QTest::newRow("operator name") << "stationOperatorEdit" << "" << false;
    QTest::newRow("county") << "stationCountyEdit" << "" << false;
    QTest::newRow("itu") << "stationITUEdit" << "" << false;
    QTest::newRow("cqz") << "stationCQZEdit" << "" << false;
    QTest::newRow("qth") << "stationQTHEdit" << "" << false;
    QTest::newRow("sig") << "stationSIGEdit" << "" << false;
    QTest::newRow("sig info") << "stationSIGInfoEdit" << "" << false;
    QTest::newRow("iota") << "stationIOTAEdit" << "" << false;
    QTest::newRow("dok") << "stationDarcDokEdit" << "" << false;
}

// One change of the text reaches the field's slot exactly once, with the new text where the slot
// takes it.
void TestSettingsStation::textChanges()
{
    QFETCH(QString, edit);
    QFETCH(QString, slot);
    QFETCH(bool, withText);
    QLineEdit *field = lineEdit(*m_host, edit);
    QVERIFY(field);

    // setText emits textChanged synchronously because the text differs from the empty start.
    field->setText(QStringLiteral("OK-0123"));
    // Checks the whole list, so a second call or a call to another slot also fails the row.
    QCOMPARE(m_host->calledSlots(), slot.isEmpty() ? QStringList() : QStringList{slot});
    if (withText)
        QCOMPARE(m_host->calls().first().argument.toString(), QStringLiteral("OK-0123"));
    else if (!slot.isEmpty())
        QVERIFY(!m_host->calls().first().argument.isValid());

    // Setting the same text again is no change.
    m_host->clearCalls();
    field->setText(QStringLiteral("OK-0123"));
    QCOMPARE(m_host->calledSlots(), QStringList());
}

void TestSettingsStation::editingFinished_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("slot");   // empty: finishing reaches nothing

    // Only these three edits connect editingFinished. The rows below check that finishing other
    // edits reaches nothing.
    QTest::newRow("sota") << "stationSOTAEdit" << "sotaEditFinished()";
    QTest::newRow("wwff") << "stationWWFFEdit" << "wwffEditFinished()";
    QTest::newRow("pota") << "stationPOTAEdit" << "potaEditFinished()";
    QTest::newRow("callsign") << "stationCallsignEdit" << "";
    QTest::newRow("gridsquare") << "stationLocatorEdit" << "";
    QTest::newRow("qth") << "stationQTHEdit" << "";
    QTest::newRow("iota") << "stationIOTAEdit" << "";
}

// Typing into the field and leaving it finishes the edit.
void TestSettingsStation::editingFinished()
{
    QFETCH(QString, edit);
    QFETCH(QString, slot);
    QLineEdit *field = lineEdit(*m_host, edit);
    QVERIFY(field);
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    // Types one key so the field holds a change for leaving it to finish.
    QTest::keyClick(field, Qt::Key_K);
    // Typing can reach the field's text-change slots, for example stationCallsignChanged(). These
    // are cleared so only the effect of leaving the field is counted.
    m_host->clearCalls();

    // Moving focus to another edit is what ends the edit. The QTRY waits until focus has really
    // moved.
    m_host->form.stationProfileNameEdit->setFocus();
    QTRY_VERIFY(m_host->form.stationProfileNameEdit->hasFocus());
    QCOMPARE(m_host->calledSlots(), slot.isEmpty() ? QStringList() : QStringList{slot});
}

void TestSettingsStation::countryComboReachesNothing()
{
    QComboBox *country = m_host->form.stationCountryCombo;
    // The test fills the combo itself, because the form leaves it empty.
    country->addItems({QStringLiteral("-"), QStringLiteral("Czech Republic"), QStringLiteral("Slovakia")});
    country->setCurrentIndex(1);
    country->setCurrentIndex(2);
    country->setFocus();
    // Up moves the index from 2 to 1. Changes made in code and from the keyboard must both reach
    // no slot.
    QTest::keyClick(country, Qt::Key_Up);
    QCOMPARE(country->currentIndex(), 1);
    QCOMPARE(m_host->calledSlots(), QStringList());
}

void TestSettingsStation::buttons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("slot");
    // Each button must reach exactly its own slot, once.
    QTest::newRow("add") << "stationAddProfileButton" << "addStationProfile()";
    QTest::newRow("delete") << "stationDelProfileButton" << "deleteStationProfile()";
}

void TestSettingsStation::buttons()
{
    QFETCH(QString, button);
    QFETCH(QString, slot);
    auto *pressed = m_host->findChild<QPushButton *>(button);
    QVERIFY(pressed);
    QTest::mouseClick(pressed, Qt::LeftButton);
    QCOMPARE(m_host->calledSlots(), QStringList{slot});
    // The click leaves the host shown, so neither button closes the window it sits in.
    QVERIFY(m_host->isVisible());
}

QTEST_MAIN(TestSettingsStation)
#include "tst_settingsstation.moc"
