// The Sync & QSL pages of the settings form as the operator meets them: the service accounts and
// the options that wait for a complete account, the TQSL path, the QRZ.com key table, the
// Wavelog endpoint, the start-up ADI files and the confirmations that count for DXCC.

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "common/screenshot.h"
#include "settingsformhost.h"
#include "settingsformprobe.h"
#include "settingsformtables.h"

namespace {

// The row's visible rows of a table, as the selection holds them.
QList<int> selectedRows(QTableView *table)
{
    // Only fully selected rows are counted, so a row with just one of its cells selected is
    // missing from the result.
    QList<int> rows;
    for (const QModelIndex &index : table->selectionModel()->selectedRows())
        rows << index.row();
    // Sorting makes the result independent of the order of the clicks: Ctrl-clicking row 3 and
    // then row 1 still yields {1, 3}, which matches the ordered lists the tests compare against.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Clicks the centre of the cell in column 1 of the given row, optionally with modifiers. The model
// therefore needs at least two columns, and the table must be shown so that visualRect gives a
// real position.
void clickRow(QTableView *table, int row, Qt::KeyboardModifiers modifiers = {})
{
    // Column 1 rather than 0 is used, and with row selection or single selection the column does
    // not change which row the click selects.
    const QModelIndex cell = table->model()->index(row, 1);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, table->visualRect(cell).center());
}

} // namespace

// Each private slot is a QtTest case. init and cleanup run around every test function and around
// every data row, so each case works on a freshly built and shown host.
class TestSettingsSyncQsl : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void accountPages_data();
    void accountPages();
    void passwordEcho();
    void optionBoxesWaitForTheDialog();
    void optionBoxTextsAfterRetranslation();
    void hrdlogTipsAreShared();
    void accountEdits_data();
    void accountEdits();

    void tqslPathPlaceholderAndClear();
    void tqslButtons_data();
    void tqslButtons();
    void browseButtonUnderIconThemes_data();
    void browseButtonUnderIconThemes();
    void tqslVersionRow();

    void qrzKeyTable();
    void qrzKeyButtons();
    void wavelogEndpoint();

    void adifDescriptionWraps();
    void adifTableSelectsRows();
    void adifButtons();
    void adifCustomQslGroup();

    void dxccGroupStaysCompact();
    void dxccBoxes();

    void focusSegments_data();
    void focusSegments();
    void startupAdiOutsideTheChain();

    void pictures_data();
    void pictures();

private:
    // Owned here; init creates the host and cleanup destroys it, so no state such as typed text,
    // models or recorded slot calls carries over from one case to the next.
    std::unique_ptr<SettingsFormHost> m_host;
};

// Builds and shows the host, then waits until its window is active. The focus and keyboard tests
// need an active window to receive key events; if the wait fails, the test function does not run.
void TestSettingsSyncQsl::init()
{
    m_host = std::make_unique<SettingsFormHost>();
    m_host->show();
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    // Showing the host may already reach slots, so the record is emptied here; every later
    // calledSlots comparison then counts only what the test itself did.
    m_host->clearCalls();
}

void TestSettingsSyncQsl::cleanup()
{
    // Destroying the host here means even a failed case leaves nothing behind for the next one.
    m_host.reset();
}

// One row per account page: the page's object name, the name of its form layout, and the label and
// field names for each row after the blank row 0.
void TestSettingsSyncQsl::accountPages_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("labels");   // from row 1 on; "" for a row without a label
    // A field name may also be the name of a nested layout, as with LoTW's path row.
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("ClubLog") << "clublogSyncQSLTab" << "formLayout_14"
                             << QStringList{"clublogEmailLabel", "clublogPasswordLabel", "clublogApiKeyLabel",
                                            "clublogUploadImmediatelyLabel"}
                             << QStringList{"clublogEmailEdit", "clublogPasswordEdit", "clublogApiKeyEdit",
                                            "clublogUploadImmediatelyCheckbox"};
    QTest::newRow("eQSL") << "eqslSyncQSLTab" << "formLayout_5"
                          << QStringList{"eqslUsernameLabel", "eqslPasswordLabel"}
                          << QStringList{"eqslUsernameEdit", "eqslPasswordEdit"};
    QTest::newRow("HRDLog") << "hrdlogSyncQSLTab" << "formLayout"
                            << QStringList{"hrdlogCallsignLabel", "hrdlogUploadCodeLabel", "hrdlogOnAirLabel"}
                            << QStringList{"hrdlogCallsignEdit", "hrdlogUploadCodeEdit", "hrdlogOnAirCheckBox"};
    // LoTW has five rows. The path row's field is the layout "horizontalLayout" holding the edit
    // and its buttons, and the last row, lotwTextMessage, has no label at all.
    QTest::newRow("LoTW") << "lotwSyncQSLTab" << "formLayout_11"
                          << QStringList{"lotwUsernameLabel", "lotwPasswordLabel", "lotwtqslPathLabel",
                                         "tqslVersionLabel", ""}
                          << QStringList{"lotwUsernameEdit", "lotwPasswordEdit", "horizontalLayout",
                                         "tqslVersionValueLabel", "lotwTextMessage"};
    QTest::newRow("QRZ.com") << "qrzSyncQSLTab" << "formLayout_4" << QStringList{"qrzApiKeyLabel"}
                             << QStringList{"qrzApiKeyEdit"};
    QTest::newRow("Wavelog") << "wavelog" << "formLayout_13"
                             << QStringList{"wavelogAddQSOEndpointLabel", "wavelogApiKeyLabel"}
                             << QStringList{"wavelogAddQSOEndpointEdit", "wavelogApiKeyEdit"};
    QTest::newRow("chat") << "vhcTab" << "formLayout_15" << QStringList{"vhcUsernameLabel", "vhcPasswordLabel"}
                          << QStringList{"vhcUsernameEdit", "vhcPasswordEdit"};
}

// Every account page: a form layout on the page itself, a blank row 20 pixels high, then the
// labelled rows; shown, the first field sits below the blank row.
void TestSettingsSyncQsl::accountPages()
{
    QFETCH(QString, page);
    QFETCH(QString, layout);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, fields);

    auto *pageWidget = m_host->findChild<QWidget *>(page);
    QVERIFY(pageWidget);
    // The page's own top-level layout must be a QFormLayout; qobject_cast yields null for any
    // other kind, and the QVERIFY then fails.
    auto *rows = qobject_cast<QFormLayout *>(pageWidget->layout());
    QVERIFY(rows);
    QCOMPARE(rows->objectName(), layout);

    // Row 0 must have no label, and its field must be a spacer rather than a widget or layout.
    QVERIFY(!rows->itemAt(0, QFormLayout::LabelRole));
    QLayoutItem *blankItem = rows->itemAt(0, QFormLayout::FieldRole);
    QVERIFY(blankItem && blankItem->spacerItem());
    QSpacerItem *blank = blankItem->spacerItem();
    // The spacer is 20 by 20, may grow sideways (Minimum) but keeps its height fixed, so it always
    // adds exactly 20 pixels above the first labelled row.
    QCOMPARE(blank->sizeHint(), QSize(20, 20));
    QCOMPARE(blank->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(blank->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

    // Index i walks the name lists while row = i + 1 skips the spacer. For LoTW, i = 4 checks form
    // row 5: the label must be absent and the field must be lotwTextMessage.
    for (int i = 0; i < fields.size(); ++i) {
        const int row = i + 1;
        QLayoutItem *label = rows->itemAt(row, QFormLayout::LabelRole);
        if (labels.at(i).isEmpty())
            QVERIFY(!label);
        else
            QVERIFY2(label && label->widget() && label->widget()->objectName() == labels.at(i), qPrintable(labels.at(i)));
        QLayoutItem *field = rows->itemAt(row, QFormLayout::FieldRole);
        QVERIFY(field);
        // Takes the widget's name when the item holds a widget, otherwise the nested layout's
        // name.
        const QString fieldName = field->widget() ? field->widget()->objectName() : field->layout()->objectName();
        QCOMPARE(fieldName, fields.at(i));
    }

    // Geometries are only meaningful once the page is shown, so the page is brought forward and
    // the test waits for it to become visible before measuring.
    SettingsForm::bringForward(pageWidget);
    QTRY_VERIFY(pageWidget->isVisible());
    QLayoutItem *first = rows->itemAt(1, QFormLayout::FieldRole);
    // Geometry is relative to the page, so a top of at least 20 shows the blank row really takes
    // its space in the laid-out page.
    QVERIFY(first->geometry().top() >= 20);
}

// Exactly the fields that hold a password, a key or an upload code hide what is typed.
void TestSettingsSyncQsl::passwordEcho()
{
    // The expected set of masked fields; the Club Log application key and the HRDLog upload code
    // count as secrets here.
    const QStringList secrets{"clublogPasswordEdit", "clublogApiKeyEdit", "eqslPasswordEdit",
                              "hrdlogUploadCodeEdit", "lotwPasswordEdit", "qrzApiKeyEdit", "wavelogApiKeyEdit"};
    QStringList hidden;
    for (QLineEdit *edit : m_host->form.syncQSLTab->findChildren<QLineEdit *>()) {
        // Line edits whose names start with "qt_" are skipped; Qt creates these inside composite
        // widgets and they are not fields of the form.
        if (edit->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // Any field that does not echo normally must use exactly Password mode, not NoEcho or
        // PasswordEchoOnEdit.
        if (edit->echoMode() != QLineEdit::Normal) {
            QCOMPARE(edit->echoMode(), QLineEdit::Password);
            hidden << edit->objectName();
        }
    }
    // Both lists are sorted, so the comparison ignores the order of findChildren and fails on any
    // extra or missing masked field.
    hidden.sort();
    QStringList expected = secrets;
    expected.sort();
    QCOMPARE(hidden, expected);

    // Typed into the shown page, a key shows as bullets and is kept as typed.
    for (const QString &name : secrets) {
        auto *edit = m_host->findChild<QLineEdit *>(name);
        SettingsForm::bringForward(edit);
        edit->setFocus();
        QTRY_VERIFY2(edit->hasFocus(), qPrintable(name));
        // The field is focused first, so the typed keys go into this edit, whichever page it is
        // on.
        QTest::keyClicks(edit, QStringLiteral("Key42"));
        QCOMPARE(edit->text(), QStringLiteral("Key42"));
        // The stored text is the typed "Key42", while the shown text must not contain it. This
        // proves masking, not just a changed echo flag.
        QVERIFY2(!edit->displayText().contains(QLatin1String("Key")), qPrintable(name));
    }
}

// Right after the set-up neither option can be ticked, by mouse or by key: the dialog enables
// them once their accounts are complete. Neither has a text of its own.
void TestSettingsSyncQsl::optionBoxesWaitForTheDialog()
{
    // Both boxes are checked in the state the set-up leaves them, before the dialog has looked at
    // any account.
    for (QCheckBox *box : {m_host->form.clublogUploadImmediatelyCheckbox, m_host->form.hrdlogOnAirCheckBox}) {
        QVERIFY(!box->isEnabled());
        QVERIFY(!box->isChecked());
        QCOMPARE(box->text(), QString());
        SettingsForm::bringForward(box);
        QTRY_VERIFY(box->isVisible());
        // The click lands half the box's height in from its top-left corner, on the indicator
        // rather than on empty space to its right.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
        QTest::keyClick(box, Qt::Key_Space);
        // Neither the click nor Space may tick a disabled box.
        QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
    }
    // Nothing at all may have been reached, not even a toggle slot.
    QCOMPARE(m_host->calledSlots(), QStringList());
}

// The Club Log box's empty text belongs to the set-up, the HRDLog box's to the retranslation:
// retranslating clears only the latter.
void TestSettingsSyncQsl::optionBoxTextsAfterRetranslation()
{
    Ui_SettingsDialog &form = m_host->form;
    // Both texts are first set to a marker, so the test can tell which one retranslateUi writes.
    form.clublogUploadImmediatelyCheckbox->setText(QStringLiteral("x"));
    form.hrdlogOnAirCheckBox->setText(QStringLiteral("x"));
    form.retranslateUi(m_host.get());
    // Club Log keeps the marker, so retranslateUi does not touch its text; HRDLog's is reset to
    // empty.
    QCOMPARE(form.clublogUploadImmediatelyCheckbox->text(), QStringLiteral("x"));
    QCOMPARE(form.hrdlogOnAirCheckBox->text(), QString());
}

// Each HRDLog label carries the same tooltip as the field beside it. The upload-code tip ends with
// the site name, the on-air tip is a different text, and the callsign row has no tip.
void TestSettingsSyncQsl::hrdlogTipsAreShared()
{
    Ui_SettingsDialog &form = m_host->form;
    QCOMPARE(form.hrdlogUploadCodeLabel->toolTip(), form.hrdlogUploadCodeEdit->toolTip());
    QCOMPARE(form.hrdlogOnAirLabel->toolTip(), form.hrdlogOnAirCheckBox->toolTip());
    QVERIFY(form.hrdlogUploadCodeEdit->toolTip().endsWith(QLatin1String("hrdlog.net")));
    QVERIFY(form.hrdlogOnAirLabel->toolTip() != form.hrdlogUploadCodeLabel->toolTip());
    QCOMPARE(form.hrdlogCallsignLabel->toolTip(), QString());
}

// Each edit is paired with the slot that typing into it must reach; an empty slot means no slot
// may be recorded at all.
void TestSettingsSyncQsl::accountEdits_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("slot");   // empty: typing reaches nothing
    QTest::newRow("Club Log e-mail") << "clublogEmailEdit" << "clublogSettingChanged()";
    QTest::newRow("Club Log password") << "clublogPasswordEdit" << "clublogSettingChanged()";
    // Unlike the Club Log e-mail and password, the application key reaches no slot, so editing it
    // does not change the option's state.
    QTest::newRow("Club Log application key") << "clublogApiKeyEdit" << "";
    QTest::newRow("HRDLog callsign") << "hrdlogCallsignEdit" << "hrdlogSettingChanged()";
    QTest::newRow("HRDLog upload code") << "hrdlogUploadCodeEdit" << "hrdlogSettingChanged()";
    QTest::newRow("eQSL user name") << "eqslUsernameEdit" << "";
    QTest::newRow("eQSL password") << "eqslPasswordEdit" << "";
    QTest::newRow("LoTW user name") << "lotwUsernameEdit" << "";
    QTest::newRow("LoTW password") << "lotwPasswordEdit" << "";
    QTest::newRow("TQSL path") << "tqslPathEdit" << "";
    QTest::newRow("QRZ.com key") << "qrzApiKeyEdit" << "";
    QTest::newRow("Wavelog endpoint") << "wavelogAddQSOEndpointEdit" << "";
    QTest::newRow("Wavelog key") << "wavelogApiKeyEdit" << "";
}

// Every keystroke, and clearing the field, reaches the page's slot once, so the dialog can
// disable the option the moment an account becomes incomplete.
void TestSettingsSyncQsl::accountEdits()
{
    QFETCH(QString, edit);
    QFETCH(QString, slot);
    auto *field = m_host->findChild<QLineEdit *>(edit);
    QVERIFY(field);
    SettingsForm::bringForward(field);
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    // Selecting all first means the first typed character replaces any default text, so each of
    // the three keystrokes still changes the text exactly once.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("ok1"));
    // Ctrl+A only selects and leaves the text unchanged, so it adds no call; Delete then empties
    // the field, which is the fourth change.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QCOMPARE(field->text(), QString());
    QStringList expected;
    if (!slot.isEmpty())
        expected = QStringList(4, slot);
    QCOMPARE(m_host->calledSlots(), expected);
}

// The empty path shows the placeholder; once text is in, a clear button appears, and clearing
// with it empties the field and brings the placeholder back.
void TestSettingsSyncQsl::tqslPathPlaceholderAndClear()
{
    QLineEdit *path = m_host->form.tqslPathEdit;
    SettingsForm::bringForward(path);
    QTRY_VERIFY(path->isVisible());
    // The placeholder, the enabled clear button and the empty display are checked before the
    // reference image is taken, so that image really shows the placeholder state.
    QCOMPARE(path->placeholderText(), QStringLiteral("Leave empty for auto-detection"));
    QVERIFY(path->isClearButtonEnabled());
    QCOMPARE(path->displayText(), QString());
    const QImage placeholderShown = path->grab().toImage();

    path->setText(QStringLiteral("/usr/bin/tqsl"));
    // The clear button is the edit's only QToolButton child; finding exactly one also rules out a
    // second built-in action on the field.
    const QList<QToolButton *> buttons = path->findChildren<QToolButton *>();
    QCOMPARE(buttons.size(), 1);
    QToolButton *clear = buttons.first();
    // The button's appearance follows the text change, so the test waits for it rather than
    // checking at once.
    QTRY_VERIFY(clear->isVisible() && clear->isEnabled());
    QTest::mouseClick(clear, Qt::LeftButton);
    QTRY_COMPARE(path->text(), QString());
    QCOMPARE(path->placeholderText(), QStringLiteral("Leave empty for auto-detection"));
    // Once the clear button has faded out, the field looks as it did before: the placeholder.
    path->clearFocus();
    QTRY_VERIFY(path->grab().toImage() == placeholderShown);
}

void TestSettingsSyncQsl::tqslButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("slot");
    QTest::newRow("Browse") << "tqslPathButton" << "tqslPathBrowse()";
    QTest::newRow("Auto-Detect") << "tqslAutoButton" << "tqslAutoDetect()";
}

// Each button must be visible and enabled on the LoTW page, and each press must be recorded
// separately.
void TestSettingsSyncQsl::tqslButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, slot);
    auto *pressed = m_host->findChild<QPushButton *>(button);
    QVERIFY(pressed);
    SettingsForm::bringForward(pressed);
    QTRY_VERIFY(pressed->isVisible());
    QVERIFY(pressed->isEnabled());
    QTest::mouseClick(pressed, Qt::LeftButton);
    QCOMPARE(m_host->calledSlots(), QStringList{slot});
    QTest::mouseClick(pressed, Qt::LeftButton);
    // The record accumulates, so a second press appends a second entry instead of replacing the
    // first.
    QCOMPARE(m_host->calledSlots(), (QStringList{slot, slot}));
    // Pressing either button leaves the host window shown.
    QVERIFY(m_host->isVisible());
}

void TestSettingsSyncQsl::browseButtonUnderIconThemes_data()
{
    QTest::addColumn<bool>("themeHasIcon");
    QTest::newRow("theme with folder-open") << true;
    QTest::newRow("theme without folder-open") << false;
}

// Browse shows the theme's folder icon where there is one, and its text in every case.
void TestSettingsSyncQsl::browseButtonUnderIconThemes()
{
    // Each row runs once with a test icon theme that has folder-open and once with one that does
    // not.
    QFETCH(bool, themeHasIcon);
    // The icon follows the current theme, so the test theme stays until the end.
    SettingsForm::IconTheme theme(QStringLiteral("places"), QStringLiteral("folder-open"), themeHasIcon);
    QVERIFY(theme.isValid());
    // A second host is built here, after the theme is set; m_host was built before the theme
    // existed, so only this host shows the theme's icon.
    SettingsFormHost host;

    QPushButton *browse = host.form.tqslPathButton;
    QCOMPARE(browse->text(), QStringLiteral("Browse"));
    // With the icon the name is folder-open; without it the icon is empty, with no name and no
    // available sizes.
    QCOMPARE(browse->icon().name(), themeHasIcon ? QStringLiteral("folder-open") : QString());
    QCOMPARE(browse->icon().availableSizes().isEmpty(), !themeHasIcon);

    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    SettingsForm::bringForward(browse);
    QTRY_VERIFY(browse->isVisible());
    // The button must be wider than the plain advance of "Browse", so the text is not cut off even
    // when an icon sits beside it.
    QVERIFY(browse->width() > browse->fontMetrics().horizontalAdvance(browse->text()));
}

// The version row is one line high and never narrower than its text; the note on the internal
// TQSL is built visible (the dialog hides it).
void TestSettingsSyncQsl::tqslVersionRow()
{
    Ui_SettingsDialog &form = m_host->form;
    // Fixed vertical policy keeps the value label at one line height; Minimum horizontal lets it
    // grow but never shrink below its hint.
    QCOMPARE(form.tqslVersionValueLabel->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(form.tqslVersionValueLabel->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(form.lotwTextMessage->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    QCOMPARE(form.lotwTextMessage->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
    // isHidden is false, meaning the note was not hidden explicitly; isVisible would also depend
    // on the page being shown.
    QVERIFY(!form.lotwTextMessage->isHidden());

    // A long version string is used so the width check means something.
    form.tqslVersionValueLabel->setText(QStringLiteral("TQSL Version 2.7.5 [v2.7.5]"));
    SettingsForm::bringForward(form.lotwSyncQSLTab);
    // A tall window leaves the page enough room for the note as well.
    m_host->resize(800, 1200);
    QTRY_VERIFY(form.lotwTextMessage->isVisible());
    // The label must be at least as wide as its text, so the string is never clipped.
    QTRY_VERIFY(form.tqslVersionValueLabel->width()
                >= form.tqslVersionValueLabel->fontMetrics().horizontalAdvance(form.tqslVersionValueLabel->text()));
    // Height equal to the hint shows the label stays one line high even though the window is 1200
    // pixels tall.
    QCOMPARE(form.tqslVersionValueLabel->height(), form.tqslVersionValueLabel->sizeHint().height());
}

// One key per callsign: single rows, no row header, columns of at least 300 pixels with the last
// one stretched, scrolled pixel by pixel.
void TestSettingsSyncQsl::qrzKeyTable()
{
    QTableView *table = m_host->form.qrzCallsignApiKeyTableView;
    // The form itself sets no model; the dialog supplies one, and this test attaches a local one.
    QVERIFY(!table->model());
    QVERIFY(table->alternatingRowColors());
    QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(table->verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(table->horizontalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QVERIFY(table->verticalHeader()->isHidden());
    QCOMPARE(table->horizontalHeader()->minimumSectionSize(), 300);
    QVERIFY(table->horizontalHeader()->stretchLastSection());

    // Four callsigns with one key each, in two columns.
    QStandardItemModel keys(4, 2);
    for (int row = 0; row < 4; ++row) {
        keys.setItem(row, 0, new QStandardItem(QStringLiteral("OK1AB%1").arg(row)));
        keys.setItem(row, 1, new QStandardItem(QStringLiteral("KEY-%1").arg(row)));
    }
    table->setModel(&keys);
    SettingsForm::bringForward(table);
    QTRY_VERIFY(table->isVisible());
    // Asking for 100 pixels is clamped to the header's minimum, so the section stays at 300.
    table->horizontalHeader()->resizeSection(0, 100);
    QCOMPARE(table->horizontalHeader()->sectionSize(0), 300);
    clickRow(table, 1);
    // In single-selection mode Ctrl-click does not add: row 1's selection is replaced by one index
    // in row 3.
    clickRow(table, 3, Qt::ControlModifier);
    // One selected index rather than two shows that items, not rows, are selected.
    QCOMPARE(table->selectionModel()->selectedIndexes().size(), 1);
    QCOMPARE(table->selectionModel()->selectedIndexes().first().row(), 3);
    // The local model is detached before it goes out of scope at the end of the function.
    table->setModel(nullptr);
}

void TestSettingsSyncQsl::qrzKeyButtons()
{
    Ui_SettingsDialog &form = m_host->form;
    // groupBox_5 holds the key table and its two buttons.
    SettingsForm::bringForward(form.groupBox_5);
    QTRY_VERIFY(form.qrzCallsignApiKeyAddButton->isVisible());
    QTest::mouseClick(form.qrzCallsignApiKeyAddButton, Qt::LeftButton);
    QTest::mouseClick(form.qrzCallsignApiKeyDelButton, Qt::LeftButton);
    // Each button reaches its own slot, in the order of the clicks.
    QCOMPARE(m_host->calledSlots(), (QStringList{"qrzAddCallsignAPIKey()", "qrzDelCallsignAPIKey()"}));
    // Add sits to the left of Remove.
    QVERIFY(form.qrzCallsignApiKeyAddButton->x() < form.qrzCallsignApiKeyDelButton->x());
}

// Until the dialog fills it, the endpoint shows the local default.
void TestSettingsSyncQsl::wavelogEndpoint()
{
    QLineEdit *endpoint = m_host->form.wavelogAddQSOEndpointEdit;
    // The endpoint is shown as plain text with a default value, while the key field starts empty.
    QCOMPARE(endpoint->text(), QStringLiteral("https://localhost/index.php/api/qso"));
    QCOMPARE(endpoint->echoMode(), QLineEdit::Normal);
    QCOMPARE(m_host->form.wavelogApiKeyEdit->text(), QString());
}

void TestSettingsSyncQsl::adifDescriptionWraps()
{
    QLabel *description = m_host->form.adifRecoveryDescriptionLabel;
    // Word wrapping is required; the height check below then proves the text really wraps onto at
    // least two lines.
    QVERIFY(description->wordWrap());
    SettingsForm::bringForward(description);
    QTRY_VERIFY(description->isVisible());
    QVERIFY(description->height() >= 2 * description->fontMetrics().height());
    // The label's right edge, mapped into page coordinates, stays inside the page, so wrapping
    // keeps the text from running off.
    QVERIFY(SettingsForm::rectIn(description, m_host->form.adifFilesSyncQSLTab).right() < m_host->form.adifFilesSyncQSLTab->width());
}

// A click selects the whole row; Ctrl-click adds and removes rows, Shift-click a range.
void TestSettingsSyncQsl::adifTableSelectsRows()
{
    QTableView *table = m_host->form.adifFileTableView;
    QVERIFY(!table->model());
    QVERIFY(table->verticalHeader()->isHidden());
    QCOMPARE(table->verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(table->horizontalScrollMode(), QAbstractItemView::ScrollPerPixel);
    // The table is scrolled per pixel with no row header, and resizing one column may push the
    // next ones (cascading).
    QVERIFY(table->horizontalHeader()->cascadingSectionResizes());

    // Five rows of three cells, each cell named "row/column", so a whole-row selection is three
    // indexes.
    QStandardItemModel files(5, 3);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 3; ++column)
            files.setItem(row, column, new QStandardItem(QStringLiteral("%1/%2").arg(row).arg(column)));
    table->setModel(&files);
    SettingsForm::bringForward(table);
    QTRY_VERIFY(table->isVisible());

    // A plain click on row 1 selects all three of its cells.
    clickRow(table, 1);
    QCOMPARE(selectedRows(table), QList<int>{1});
    QCOMPARE(table->selectionModel()->selectedIndexes().size(), 3);
    clickRow(table, 3, Qt::ControlModifier);
    QCOMPARE(selectedRows(table), (QList<int>{1, 3}));
    // Ctrl-clicking an already selected row removes it, leaving only row 3.
    clickRow(table, 1, Qt::ControlModifier);
    QCOMPARE(selectedRows(table), QList<int>{3});
    // A plain click on row 0 resets the selection and sets the anchor for the following
    // Shift-click.
    clickRow(table, 0);
    // Shift-click on row 4 selects every row from the anchor through row 4.
    clickRow(table, 4, Qt::ShiftModifier);
    QCOMPARE(selectedRows(table), (QList<int>{0, 1, 2, 3, 4}));
    // A plain click replaces the range with row 2 alone.
    clickRow(table, 2);
    QCOMPARE(selectedRows(table), QList<int>{2});
    table->setModel(nullptr);
}

// Add and Remove sit together in the middle of their row, between two spacers, and each press
// reaches its slot.
void TestSettingsSyncQsl::adifButtons()
{
    Ui_SettingsDialog &form = m_host->form;
    QHBoxLayout *row = form.adifFilesButtonLayout;
    // Exactly four items: a spacer, Add, Remove and a spacer. The two spacers share the free space
    // and keep the buttons centred.
    QCOMPARE(row->count(), 4);
    QVERIFY(row->itemAt(0)->spacerItem());
    QCOMPARE(row->itemAt(1)->widget(), form.adifFileAddButton);
    QCOMPARE(row->itemAt(2)->widget(), form.adifFileRemoveButton);
    QVERIFY(row->itemAt(3)->spacerItem());

    SettingsForm::bringForward(form.adifFilesSyncQSLTab);
    QTRY_VERIFY(form.adifFileRemoveButton->isVisible());
    // Add's x is taken as the gap on the left and the page width minus Remove's right edge as the
    // gap on the right. For a page 600 pixels wide with Add at 250 and Remove ending at 350, both
    // gaps are 250.
    const int left = form.adifFileAddButton->x();
    const int right = form.adifFilesSyncQSLTab->width() - form.adifFileRemoveButton->geometry().right();
    // Up to 4 pixels of difference between the two gaps are allowed.
    QVERIFY2(qAbs(left - right) <= 4, qPrintable(QStringLiteral("%1 / %2").arg(left).arg(right)));
    // Less than 20 pixels between the buttons keeps them together as a pair.
    QVERIFY(form.adifFileRemoveButton->x() - form.adifFileAddButton->geometry().right() < 20);

    QTest::mouseClick(form.adifFileAddButton, Qt::LeftButton);
    QTest::mouseClick(form.adifFileRemoveButton, Qt::LeftButton);
    QCOMPARE(m_host->calledSlots(), (QStringList{"addAdifRecoveryFile()", "removeAdifRecoveryFile()"}));
}

// The four QSL-sent combos are empty, in columns 0 and 2 under their labels; column 1 holds
// nothing.
void TestSettingsSyncQsl::adifCustomQslGroup()
{
    Ui_SettingsDialog &form = m_host->form;
    QGridLayout *grid = form.adifRecoveryCustomQslLayout;
    // The grid must be the group box's own layout, not one nested inside it.
    QCOMPARE(form.adifRecoveryCustomQslGroupBox->layout(), grid);
    // Each QPoint holds (row, column) for itemAtPosition. For example, {1, 0} puts the paper combo
    // in row 1, column 0, under its label in row 0.
    const QList<QPair<QWidget *, QPoint>> cells = {
        {form.adifRecoveryQslSentStatusPaperLabel, {0, 0}}, {form.adifRecoveryQslSentStatusPaperCombo, {1, 0}},
        {form.adifRecoveryQslSentStatusEqslLabel, {2, 0}},  {form.adifRecoveryQslSentStatusEqslCombo, {3, 0}},
        {form.adifRecoveryQslSentStatusLotwLabel, {0, 2}},  {form.adifRecoveryQslSentStatusLotwCombo, {1, 2}},
        {form.adifRecoveryQslSentStatusDclLabel, {2, 2}},   {form.adifRecoveryQslSentStatusDclCombo, {3, 2}},
    };
    // Eight items in all, so the grid holds nothing beyond these labels and combos.
    QCOMPARE(grid->count(), cells.size());
    for (const auto &[widget, cell] : cells) {
        QLayoutItem *item = grid->itemAtPosition(cell.x(), cell.y());
        QVERIFY2(item && item->widget() == widget, qPrintable(widget->objectName()));
        QCOMPARE(widget->parentWidget(), form.adifRecoveryCustomQslGroupBox);
        if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            // The combos start with no entries; the dialog fills them later.
            QCOMPARE(combo->count(), 0);
            QCOMPARE(combo->currentText(), QString());
        }
    }
    // Column 1 is empty in every row, leaving a gap between the two pairs of columns.
    for (int row = 0; row < 4; ++row)
        QVERIFY(!grid->itemAtPosition(row, 1));
}

// However tall the dialog, the DXCC group keeps the height of its contents at the top.
void TestSettingsSyncQsl::dxccGroupStaysCompact()
{
    Ui_SettingsDialog &form = m_host->form;
    QCOMPARE(form.groupBox_4->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    // Maximum vertical policy stops the group from growing past its hint when the page has height
    // to spare.
    QCOMPARE(form.groupBox_4->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
    SettingsForm::bringForward(form.othersTab);
    for (int height : {836, 1200, 1600}) {
        m_host->resize(800, height);
        // Resizing may take effect only later, so the test waits until the requested height is
        // reached before measuring.
        QTRY_COMPARE(m_host->height(), height);
        QTRY_VERIFY(form.groupBox_4->isVisible());
        // At each of the three heights the group keeps its hint height, and its top stays under 30
        // pixels.
        QCOMPARE(form.groupBox_4->height(), form.groupBox_4->sizeHint().height());
        QVERIFY(form.groupBox_4->y() < 30);
    }
}

// The three boxes start clear and stay together on the left, 10 pixels apart and 20 pixels in,
// at every width the dialog allows.
void TestSettingsSyncQsl::dxccBoxes()
{
    Ui_SettingsDialog &form = m_host->form;
    const QList<QCheckBox *> boxes{form.dxccConfirmedByLotwCheckBox, form.dxccConfirmedByPaperCheckBox,
                                   form.dxccConfirmedByEqslCheckBox};
    for (QCheckBox *box : boxes) {
        QVERIFY(!box->isChecked());
        // All three boxes are direct children of the DXCC group.
        QCOMPARE(box->parentWidget(), form.groupBox_4);
    }
    SettingsForm::bringForward(form.othersTab);
    for (int width : {770, 785, 800}) {
        m_host->resize(width, 836);
        QTRY_COMPARE(m_host->width(), width);
        QTRY_VERIFY(boxes.first()->isVisible());
        // Offsets are measured against the geometry of the row layout that holds the boxes.
        const QRect field = form.horizontalLayout_33->geometry();
        QCOMPARE(boxes.at(0)->x() - field.left(), 20);
        // geometry().right() is the last pixel of a box, so right() + 1 is the first pixel after
        // it. If box 0 is at x 20 and 80 pixels wide, right() is 99, and box 1 must start at 110.
        QCOMPARE(boxes.at(1)->x() - boxes.at(0)->geometry().right() - 1, 10);
        QCOMPARE(boxes.at(2)->x() - boxes.at(1)->geometry().right() - 1, 10);
        // More than 100 pixels left over on the right shows that the boxes keep to the left
        // instead of spreading across the row.
        QVERIFY(field.right() - boxes.at(2)->geometry().right() > 100);
        // The label ends before the first box starts.
        QVERIFY(form.dxccConfirmedByLabel->geometry().right() < boxes.at(0)->x());
    }
}

void TestSettingsSyncQsl::focusSegments_data()
{
    // Each row is one stretch of the Tab order. It begins with the last stop of the page before
    // and ends with the first stop of the page after, so the links between pages are checked too.
    QTest::addColumn<QStringList>("segment");
    QTest::newRow("ClubLog, eQSL and HRDLog")
        << QStringList{"webLookupURLTestButton", "clublogEmailEdit", "clublogPasswordEdit", "clublogApiKeyEdit",
                       "clublogUploadImmediatelyCheckbox", "eqslUsernameEdit", "eqslPasswordEdit",
                       "hrdlogCallsignEdit", "hrdlogUploadCodeEdit", "hrdlogOnAirCheckBox", "lotwUsernameEdit"};
    QTest::newRow("LoTW") << QStringList{"hrdlogOnAirCheckBox", "lotwUsernameEdit", "lotwPasswordEdit",
                                         "tqslPathEdit", "tqslPathButton", "tqslAutoButton", "qrzApiKeyEdit"};
    // This stretch runs from the Wavelog key straight to the first DXCC box, with no Startup ADI
    // widget in between.
    QTest::newRow("QRZ.com and Wavelog")
        << QStringList{"tqslAutoButton", "qrzApiKeyEdit", "qrzCallsignApiKeyTableView", "qrzCallsignApiKeyAddButton",
                       "qrzCallsignApiKeyDelButton", "wavelogAddQSOEndpointEdit", "wavelogApiKeyEdit",
                       "dxccConfirmedByLotwCheckBox"};
    QTest::newRow("Others") << QStringList{"wavelogApiKeyEdit", "dxccConfirmedByLotwCheckBox",
                                           "dxccConfirmedByPaperCheckBox", "dxccConfirmedByEqslCheckBox"};
}

// Tab runs through each page's fields in order, entering from the page before and leaving to the
// page after, with nothing else in between; from Wavelog it passes over Startup ADI.
void TestSettingsSyncQsl::focusSegments()
{
    QFETCH(QStringList, segment);
    // The stretch starts at the list's first name and is as long as the list, so any stop
    // inserted, dropped or reordered makes the comparison fail.
    QCOMPARE(SettingsForm::tabStopsFrom(m_host.get(), segment.first(), segment.size()), segment);
}

// The Startup ADI widgets are in no explicit link: among themselves they keep the order in which
// the set-up creates them, and Tab on the shown page follows it.
void TestSettingsSyncQsl::startupAdiOutsideTheChain()
{
    // The Startup ADI widgets in the order the set-up creates them: table, the two buttons, then
    // the four combos.
    const QStringList created{"adifFileTableView",
                              "adifFileAddButton",
                              "adifFileRemoveButton",
                              "adifRecoveryQslSentStatusPaperCombo",
                              "adifRecoveryQslSentStatusEqslCombo",
                              "adifRecoveryQslSentStatusLotwCombo",
                              "adifRecoveryQslSentStatusDclCombo"};
    QCOMPARE(SettingsForm::tabStopsFrom(m_host.get(), created.first(), created.size()), created);
    // None of them may appear in the form's explicit focus chain.
    for (const QString &name : created)
        QVERIFY2(!SettingsForm::focusChain.contains(name), qPrintable(name));

    // On the page as it is shown, pressing Tab from the table must follow the same order.
    SettingsForm::bringForward(m_host->form.adifFilesSyncQSLTab);
    QTRY_VERIFY(m_host->form.adifFileTableView->isVisible());
    QCOMPARE(SettingsForm::tabThrough(m_host->form.adifFileTableView, created.size()), created);
}

void TestSettingsSyncQsl::pictures_data()
{
    // Each row names a page and the widgets that must appear drawn in its picture.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("content");   // what must be drawn on it
    QTest::newRow("LoTW") << "lotwSyncQSLTab"
                          << QStringList{"lotwUsernameEdit", "lotwPasswordEdit", "lotwtqslPathLabel", "tqslPathEdit",
                                         "tqslPathButton", "tqslAutoButton", "tqslVersionLabel",
                                         "tqslVersionValueLabel", "lotwTextMessage"};
    QTest::newRow("Startup ADI") << "adifFilesSyncQSLTab"
                                 << QStringList{"adifRecoveryDescriptionLabel", "adifFileTableView",
                                                "adifFileAddButton", "adifFileRemoveButton",
                                                "adifRecoveryCustomQslGroupBox",
                                                "adifRecoveryQslSentStatusDclCombo"};
}

// A picture of the page as the dialog fills it, kept in the screenshot folder: every row is there,
// inside the page and drawn, the path row and the file table included.
void TestSettingsSyncQsl::pictures()
{
    QFETCH(QString, page);
    QFETCH(QStringList, content);
    Ui_SettingsDialog &form = m_host->form;
    // Sample values fill the path, the version, a three-row file table and three entries per
    // combo, so every widget has something to draw.
    form.tqslPathEdit->setText(QStringLiteral("/usr/bin/tqsl"));
    form.tqslVersionValueLabel->setText(QStringLiteral("2.7.5"));
    QStandardItemModel files(3, 2);
    for (int row = 0; row < 3; ++row) {
        files.setItem(row, 0, new QStandardItem(QStringLiteral("/home/op/wsjtx_log_%1.adi").arg(row)));
        files.setItem(row, 1, new QStandardItem(QStringLiteral("Custom")));
    }
    form.adifFileTableView->setModel(&files);
    for (QComboBox *combo : form.adifRecoveryCustomQslGroupBox->findChildren<QComboBox *>())
        combo->addItems({QStringLiteral("No"), QStringLiteral("Yes"), QStringLiteral("Requested")});

    auto *pageWidget = m_host->findChild<QWidget *>(page);
    SettingsForm::bringForward(pageWidget);
    QTRY_VERIFY(pageWidget->isVisible());
    // The picture is named after the page's object name and is kept whether or not the checks
    // below pass.
    Screenshot shot(QStringLiteral("settings-filled-%1.png").arg(page), Screenshot::Keep::Always);
    const QImage image = pageWidget->grab().toImage();
    // The picture is saved before the checks, so a failing case still leaves a picture to look at.
    QVERIFY(shot.save(image));

    for (const QString &name : content) {
        auto *widget = pageWidget->findChild<QWidget *>(name);
        // Each listed widget must be found on the page and be visible.
        QVERIFY2(widget && widget->isVisible(), qPrintable(name));
        const QRect area = SettingsForm::rectIn(widget, pageWidget);
        // The widget's area, mapped into page coordinates, must lie wholly inside the page.
        QVERIFY2(pageWidget->rect().contains(area), qPrintable(name));
        // A widget squeezed below its minimum height fails here even if it lies inside the page.
        QVERIFY2(widget->height() >= widget->minimumSizeHint().height(), qPrintable(name));
        // The widget's area of the picture must hold at least four colours; a place that is laid
        // out but not painted fails as "not drawn".
        QVERIFY2(SettingsForm::colourCount(image, area) >= 4, qPrintable(name + " not drawn"));
    }
    // Detaches the local file model before it is destroyed at the end of the function.
    form.adifFileTableView->setModel(nullptr);
}

// Creates the application and runs every private slot as a test. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSettingsSyncQsl)
#include "tst_settingssyncqsl.moc"
