// The Bands, Modes and Network pages of the settings form as the operator meets them: the guide
// choice with its Manage button, the band and mode tables, the WSJT-X port and multicast fields,
// the notification targets with the log's id, and which changes reach the dialog.

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <memory>

#include "settingsformhost.h"
#include "settingsformprobe.h"
#include "settingsformtables.h"

class TestSettingsBandsNetwork : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void guideLabel();
    void labelsWrap_data();
    void labelsWrap();
    void guideComboFitsItsEntries();
    void manageUnderIconThemes_data();
    void manageUnderIconThemes();
    void guideReachesTheDialog();
    void tables_data();
    void tables();

    void portRanges_data();
    void portRanges();
    void startState();
    void logIdIsReadOnly();
    void addressPlaceholders();
    void multicastReachesTheDialog();

    void connections_data();
    void connections();
    void focusSegments_data();
    void focusSegments();

private:
    std::unique_ptr<SettingsFormHost> m_host;
};

void TestSettingsBandsNetwork::init()
{
    m_host = std::make_unique<SettingsFormHost>();
}

void TestSettingsBandsNetwork::cleanup()
{
    m_host.reset();
}

// "Bandmap Guide" stands out in bold in the rich-text hint; the rest is plain.
void TestSettingsBandsNetwork::guideLabel()
{
    QLabel *label = m_host->form.bandmapGuideLabel;
    QVERIFY(Qt::mightBeRichText(label->text()));
    QVERIFY(SettingsForm::showsBold(label, QStringLiteral("Bandmap Guide")));
    QVERIFY(!SettingsForm::showsBold(label, QStringLiteral("profile shown as visual frequency hints")));
}

void TestSettingsBandsNetwork::labelsWrap_data()
{
    QTest::addColumn<QString>("label");
    QTest::newRow("guide") << "bandmapGuideLabel";
    QTest::newRow("band table help") << "bandTableHelpLabel";
    QTest::newRow("report marker") << "label_3";
}

// In the narrowest dialog each note wraps onto more lines instead of widening its page.
void TestSettingsBandsNetwork::labelsWrap()
{
    QFETCH(QString, label);
    auto *note = m_host->findChild<QLabel *>(label);
    QVERIFY(note);
    QVERIFY(note->wordWrap());
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    m_host->resize(770, 836);
    SettingsForm::bringForward(note);
    QTRY_VERIFY(note->isVisible());
    QTRY_COMPARE(m_host->width(), 770);
    QVERIFY(note->height() >= 2 * note->fontMetrics().lineSpacing());
    QWidget *page = note->parentWidget();
    QVERIFY(page->rect().contains(SettingsForm::rectIn(note, page)));
}

// The combo box is as wide as its longest entry and no wider, and keeps one height.
void TestSettingsBandsNetwork::guideComboFitsItsEntries()
{
    QComboBox *combo = m_host->form.bandmapGuideComboBox;
    QCOMPARE(combo->count(), 0);
    QCOMPARE(combo->sizeAdjustPolicy(), QComboBox::AdjustToContents);
    QCOMPARE(combo->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    QCOMPARE(combo->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(m_host->form.editBandmapGuideButton->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    QCOMPARE(m_host->form.editBandmapGuideButton->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    SettingsForm::bringForward(combo);
    combo->addItem(QStringLiteral("Off"));
    QTRY_VERIFY(combo->isVisible());
    // The toolkit's combo box never gets narrower than its minimum size hint.
    const auto fitting = [combo] { return combo->sizeHint().expandedTo(combo->minimumSizeHint()).width(); };
    QTRY_COMPARE(combo->width(), fitting());
    const int shortWidth = combo->width();
    combo->addItem(QStringLiteral("IARU Region 1 band plan with contest segments"));
    QTRY_VERIFY(combo->width() > shortWidth);
    QTRY_COMPARE(combo->width(), fitting());
    QCOMPARE(combo->height(), combo->sizeHint().height());
    QPushButton *manage = m_host->form.editBandmapGuideButton;
    QCOMPARE(manage->width(), manage->sizeHint().width());
    QCOMPARE(manage->height(), manage->sizeHint().height());
}

void TestSettingsBandsNetwork::manageUnderIconThemes_data()
{
    QTest::addColumn<bool>("themeHasIcon");
    QTest::newRow("theme with preferences-system") << true;
    QTest::newRow("theme without preferences-system") << false;
}

// Manage shows the theme's icon where there is one, and its text in every case.
void TestSettingsBandsNetwork::manageUnderIconThemes()
{
    QFETCH(bool, themeHasIcon);
    SettingsForm::IconTheme theme(QStringLiteral("categories"), QStringLiteral("preferences-system"), themeHasIcon);
    QVERIFY(theme.isValid());
    SettingsFormHost host;

    QPushButton *manage = host.form.editBandmapGuideButton;
    QCOMPARE(manage->text(), QStringLiteral("Manage"));
    QCOMPARE(manage->icon().name(), themeHasIcon ? QStringLiteral("preferences-system") : QString());
    QCOMPARE(manage->icon().availableSizes().isEmpty(), !themeHasIcon);

    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    SettingsForm::bringForward(manage);
    QTRY_VERIFY(manage->isVisible());
    QVERIFY(manage->width() > manage->fontMetrics().horizontalAdvance(manage->text()));
}

// Every press of Manage reaches the editor slot; every change of the guide reaches the guide slot
// with the new index, the dialog's own filling included.
void TestSettingsBandsNetwork::guideReachesTheDialog()
{
    Ui_SettingsDialog &form = m_host->form;
    m_host->show();
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    SettingsForm::bringForward(form.bandsTab);
    QTRY_VERIFY(form.editBandmapGuideButton->isVisible());
    QTest::mouseClick(form.editBandmapGuideButton, Qt::LeftButton);
    QTest::mouseClick(form.editBandmapGuideButton, Qt::LeftButton);
    QCOMPARE(m_host->calledSlots(), (QStringList{"editBandmapGuide()", "editBandmapGuide()"}));

    m_host->clearCalls();
    form.bandmapGuideComboBox->addItems({QStringLiteral("Off"), QStringLiteral("IARU R1"), QStringLiteral("ARRL")});
    form.bandmapGuideComboBox->setFocus();
    QTRY_VERIFY(form.bandmapGuideComboBox->hasFocus());
    QTest::keyClick(form.bandmapGuideComboBox, Qt::Key_Down);
    QTest::keyClick(form.bandmapGuideComboBox, Qt::Key_Down);
    QTest::keyClick(form.bandmapGuideComboBox, Qt::Key_Down);   // already on the last entry
    form.bandmapGuideComboBox->setCurrentIndex(0);
    form.bandmapGuideComboBox->clear();
    QList<int> indexes;
    for (const SettingsFormHost::Call &call : m_host->calls()) {
        QCOMPARE(call.slot, QStringLiteral("bandmapGuideChanged(int)"));
        indexes << call.argument.toInt();
    }
    QCOMPARE(indexes, (QList<int>{0, 1, 2, 0, -1}));
}

void TestSettingsBandsNetwork::tables_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("bands") << "bandTableView";
    QTest::newRow("modes") << "modeTableView";
}

// Rows 20 pixels high that cannot be made lower, alternating colours, pixel scrolling, a visible
// row header, and the last column taking the spare width.
void TestSettingsBandsNetwork::tables()
{
    QFETCH(QString, table);
    auto *view = m_host->findChild<QTableView *>(table);
    QVERIFY(view);
    QVERIFY(!view->model());
    QVERIFY(view->alternatingRowColors());
    QCOMPARE(view->verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(view->horizontalScrollMode(), QAbstractItemView::ScrollPerPixel);

    QStandardItemModel rows(60, 4);
    for (int row = 0; row < rows.rowCount(); ++row)
        rows.setItem(row, 0, new QStandardItem(QStringLiteral("%1m").arg(160 - row)));
    view->setModel(&rows);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    SettingsForm::bringForward(view);
    QTRY_VERIFY(view->isVisible());
    QHeaderView *rowHeader = view->verticalHeader();
    QVERIFY(rowHeader->isVisible());
    for (int row : {0, 1, 30, 59})
        QCOMPARE(view->rowHeight(row), 20);
    // Dragged by the operator, a row grows but never gets lower than 20 pixels.
    SettingsForm::dragSectionEdge(rowHeader, 3, -15);
    QCOMPARE(view->rowHeight(3), 20);
    SettingsForm::dragSectionEdge(rowHeader, 3, 15);
    QCOMPARE(view->rowHeight(3), 35);
    SettingsForm::dragSectionEdge(rowHeader, 3, -30);
    QCOMPARE(view->rowHeight(3), 20);
    QHeaderView *columns = view->horizontalHeader();
    QTRY_COMPARE(columns->length(), view->viewport()->width());
    QVERIFY(columns->sectionSize(3) > columns->sectionSize(0));

    // Scrolling moves by pixels, not by whole rows.
    view->verticalScrollBar()->setValue(7);
    QCOMPARE(view->rowAt(0), 0);
    QCOMPARE(view->rowViewportPosition(0), -7);
    view->setModel(nullptr);
}

void TestSettingsBandsNetwork::portRanges_data()
{
    QTest::addColumn<QString>("spin");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");

    QTest::newRow("port 1024") << "wsjtPortSpin" << "1024" << 2237;
    QTest::newRow("port 1025") << "wsjtPortSpin" << "1025" << 1025;
    QTest::newRow("port 2238") << "wsjtPortSpin" << "2238" << 2238;
    QTest::newRow("port 65534") << "wsjtPortSpin" << "65534" << 65534;
    QTest::newRow("port 65535") << "wsjtPortSpin" << "65535" << 6553;
    QTest::newRow("port 70000") << "wsjtPortSpin" << "70000" << 7000;
    QTest::newRow("port minus") << "wsjtPortSpin" << "-2300" << 2300;
    QTest::newRow("ttl 0") << "wsjtMulticastTTLSpin" << "0" << 1;
    QTest::newRow("ttl 1") << "wsjtMulticastTTLSpin" << "1" << 1;
    QTest::newRow("ttl 64") << "wsjtMulticastTTLSpin" << "64" << 64;
    QTest::newRow("ttl 255") << "wsjtMulticastTTLSpin" << "255" << 255;
    QTest::newRow("ttl 256") << "wsjtMulticastTTLSpin" << "256" << 25;
}

// Typed over the whole number and confirmed: what the box refuses never arrives.
void TestSettingsBandsNetwork::portRanges()
{
    QFETCH(QString, spin);
    QFETCH(QString, typed);
    QFETCH(int, value);
    auto *box = m_host->findChild<QSpinBox *>(spin);
    QVERIFY(box);
    box->selectAll();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Enter);
    QCOMPARE(box->value(), value);

    // Stepping stops at the ends.
    box->setValue(box->maximum());
    box->stepUp();
    QCOMPARE(box->value(), spin == QLatin1String("wsjtPortSpin") ? 65534 : 255);
    box->setValue(box->minimum());
    box->stepDown();
    QCOMPARE(box->value(), spin == QLatin1String("wsjtPortSpin") ? 1025 : 1);
}

// As the form leaves it: the listening port and TTL at their defaults, both boxes textless and
// unchecked, every field empty, and the whole page shown and enabled (the dialog hides the
// multicast fields itself).
void TestSettingsBandsNetwork::startState()
{
    Ui_SettingsDialog &form = m_host->form;
    QCOMPARE(form.wsjtPortSpin->value(), 2237);
    QCOMPARE(form.wsjtMulticastTTLSpin->value(), 1);
    for (QCheckBox *box : {form.wsjtColorCqSpotsCheckbox, form.wsjtMulticastCheckbox}) {
        QVERIFY(!box->isChecked());
        QCOMPARE(box->text(), QString());
    }
    for (QLineEdit *edit : form.networkTab->findChildren<QLineEdit *>()) {
        if (!edit->objectName().startsWith(QLatin1String("qt_")))
            QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
    }
    for (const SettingsForm::Widget &entry : SettingsForm::networkWidgets) {
        auto *widget = m_host->findChild<QWidget *>(QString::fromLatin1(entry.objectName));
        QVERIFY2(widget && !widget->isHidden() && widget->isEnabled(), entry.objectName);
    }
}

// The log's id can be selected and copied but not typed over or cleared.
void TestSettingsBandsNetwork::logIdIsReadOnly()
{
    QLineEdit *logId = m_host->form.notifLogIDEdit;
    QVERIFY(logId->isEnabled());
    QVERIFY(logId->isReadOnly());
    QVERIFY(!logId->isClearButtonEnabled());
    QVERIFY(logId->placeholderText().isEmpty());

    logId->setText(QStringLiteral("0f3c2a9e-5b1d"));
    m_host->show();
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    SettingsForm::bringForward(logId);
    QTRY_VERIFY(logId->isVisible());
    logId->setFocus();
    QTRY_VERIFY(logId->hasFocus());
    QTest::keyClick(logId, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(logId->selectedText(), QStringLiteral("0f3c2a9e-5b1d"));
    QTest::keyClicks(logId, QStringLiteral("x"));
    QTest::keyClick(logId, Qt::Key_Backspace);
    QTest::keyClick(logId, Qt::Key_Delete);
    QCOMPARE(logId->text(), QStringLiteral("0f3c2a9e-5b1d"));
}

// An empty address list shows how to write one; the multicast address and the log's id do not.
void TestSettingsBandsNetwork::addressPlaceholders()
{
    const QString example = QStringLiteral("ex. 192.168.1.1:1234 192.168.2.1:1234");
    QStringList withExample;
    for (QLineEdit *edit : m_host->form.networkTab->findChildren<QLineEdit *>()) {
        if (edit->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (!edit->placeholderText().isEmpty()) {
            QCOMPARE(edit->placeholderText(), example);
            withExample << edit->objectName();
        }
    }
    withExample.sort();
    QCOMPARE(withExample, (QStringList{"notifDXSpotsEdit", "notifQSOEdit", "notifRigEdit", "notifSpotAlertEdit",
                                       "notifWSJTXCQSpotsEdit", "wsjtForwardEdit"}));
}

// Checking and unchecking both reach the dialog with the new state; every edit of the multicast
// address, typed or set, reaches its colouring.
void TestSettingsBandsNetwork::multicastReachesTheDialog()
{
    Ui_SettingsDialog &form = m_host->form;
    m_host->show();
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    SettingsForm::bringForward(form.networkTab);
    QTRY_VERIFY(form.wsjtMulticastCheckbox->isVisible());
    QTest::mouseClick(form.wsjtMulticastCheckbox, Qt::LeftButton, {},
                      QPoint(form.wsjtMulticastCheckbox->height() / 2, form.wsjtMulticastCheckbox->height() / 2));
    QTest::keyClick(form.wsjtMulticastCheckbox, Qt::Key_Space);
    form.wsjtMulticastCheckbox->setChecked(true);
    QList<int> states;
    for (const SettingsFormHost::Call &call : m_host->calls()) {
        QCOMPARE(call.slot, QStringLiteral("joinMulticastChanged(int)"));
        states << call.argument.toInt();
    }
    QCOMPARE(states, (QList<int>{Qt::Checked, Qt::Unchecked, Qt::Checked}));

    m_host->clearCalls();
    form.wsjtMulticastAddressEdit->setText(QStringLiteral("239.255.0.1"));
    form.wsjtMulticastAddressEdit->setFocus();
    QTRY_VERIFY(form.wsjtMulticastAddressEdit->hasFocus());
    QTest::keyClick(form.wsjtMulticastAddressEdit, Qt::Key_Backspace);
    QTest::keyClicks(form.wsjtMulticastAddressEdit, QStringLiteral("00"));
    form.wsjtMulticastAddressEdit->clear();
    QCOMPARE(m_host->calledSlots(), QStringList(5, QStringLiteral("adjustWSJTXMulticastAddrTextColor()")));
    QCOMPARE(form.wsjtMulticastAddressEdit->text(), QString());
}

void TestSettingsBandsNetwork::connections_data()
{
    SettingsForm::addConnectionRows(
        {QStringLiteral("bandsTab"), QStringLiteral("modesTab"), QStringLiteral("networkTab")},
        {{QStringLiteral("editBandmapGuideButton"), {QStringLiteral("editBandmapGuide()")}},
         {QStringLiteral("bandmapGuideComboBox"), {QStringLiteral("bandmapGuideChanged(int)")}},
         {QStringLiteral("wsjtMulticastCheckbox"), {QStringLiteral("joinMulticastChanged(int)")}},
         {QStringLiteral("wsjtMulticastAddressEdit"), {QStringLiteral("adjustWSJTXMulticastAddrTextColor()")}}});
}

// Each widget an operator can change reaches exactly its slots, the others none.
void TestSettingsBandsNetwork::connections()
{
    QFETCH(QString, widget);
    QFETCH(QStringList, reached);
    SettingsForm::checkConnection(*m_host, widget, reached);
}

void TestSettingsBandsNetwork::focusSegments_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("segment");
    QTest::newRow("bands") << "bandsTab"
                           << QStringList{"bandmapGuideComboBox", "editBandmapGuideButton", "bandTableView"};
    QTest::newRow("network") << "networkTab"
                             << QStringList{"wsjtForwardEdit", "wsjtPortSpin", "wsjtColorCqSpotsCheckbox",
                                            "wsjtMulticastCheckbox", "wsjtMulticastAddressEdit",
                                            "wsjtMulticastTTLSpin", "notifLogIDEdit", "notifDXSpotsEdit",
                                            "notifSpotAlertEdit", "notifQSOEdit", "notifWSJTXCQSpotsEdit",
                                            "notifRigEdit"};
}

// The chain enters from the Others page, runs through the tables to the Network page and leaves
// it for the page tabs; on a shown page Tab follows it.
void TestSettingsBandsNetwork::focusSegments()
{
    QFETCH(QString, page);
    QFETCH(QStringList, segment);
    const QStringList whole{"dxccConfirmedByEqslCheckBox", "bandmapGuideComboBox", "editBandmapGuideButton",
                            "bandTableView", "modeTableView", "wsjtForwardEdit"};
    QCOMPARE(SettingsForm::tabStopsFrom(m_host.get(), whole.first(), whole.size()), whole);
    QCOMPARE(SettingsForm::tabStopsFrom(m_host.get(), QStringLiteral("notifRigEdit"), 2),
             (QStringList{"notifRigEdit", "tabWidget"}));

    m_host->show();
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    auto *start = m_host->findChild<QWidget *>(segment.first());
    QVERIFY(start);
    SettingsForm::bringForward(m_host->findChild<QWidget *>(page));
    QTRY_VERIFY(start->isVisible());
    QCOMPARE(SettingsForm::tabThrough(start, segment.size()), segment);
}

QTEST_MAIN(TestSettingsBandsNetwork)
#include "tst_settingsbandsnetwork.moc"
