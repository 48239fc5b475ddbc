// The Callbook, Clubs and Chat pages of the settings form as the operator meets them: the order of
// the groups, what is shown of a typed password, the notices, which edits reach the dialog, and a
// club list that grows with the lists the dialog puts in.

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <memory>

#include "settingsformhost.h"
#include "settingsformprobe.h"
#include "settingsformtables.h"

class TestSettingsCallbook : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void callbookGroupsStayOnTop();
    void callbookStartState();
    void typedSecrets_data();
    void typedSecrets();
    void qrzNotice();
    void callbookCombos_data();
    void callbookCombos();
    void testButton_data();
    void testButton();
    void loginEditsReachNothing();

    void clubGridIsEmpty();
    void clubListGrowsDownwards();

    void chatRows();
    void chatNotice();
    void chatEditsReachNothing();

    void focusSegments_data();
    void focusSegments();

private:
    std::unique_ptr<SettingsFormHost> m_host;
};

void TestSettingsCallbook::init()
{
    m_host = std::make_unique<SettingsFormHost>();
    m_host->show();
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    m_host->clearCalls();
}

void TestSettingsCallbook::cleanup()
{
    m_host.reset();
}

// Query Order, HamQTH, QRZ.com and Web Lookup Button, top to bottom, and in a tall dialog the
// spacer below them takes the free height.
void TestSettingsCallbook::callbookGroupsStayOnTop()
{
    Ui_SettingsDialog &form = m_host->form;
    auto *column = qobject_cast<QVBoxLayout *>(form.callbooTab->layout());
    QVERIFY(column);
    const QList<QGroupBox *> groups{form.groupBox_11, form.groupBox, form.groupBox_10, form.groupBox_3};
    QCOMPARE(column->count(), 5);
    for (int i = 0; i < groups.size(); ++i)
        QCOMPARE(column->itemAt(i)->widget(), groups.at(i));
    QSpacerItem *spacer = column->itemAt(4)->spacerItem();
    QVERIFY(spacer);
    QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);

    SettingsForm::bringForward(form.callbooTab);
    m_host->resize(800, 1400);
    QTRY_COMPARE(m_host->height(), 1400);
    QTRY_VERIFY(form.groupBox_3->isVisible());
    QList<QRect> tall;
    for (QGroupBox *group : groups)
        tall << group->geometry();
    for (int i = 1; i < tall.size(); ++i)
        QVERIFY(tall.at(i).top() > tall.at(i - 1).bottom());
    QVERIFY(form.callbooTab->height() - tall.last().bottom() > 400);

    // The groups keep their place and height; only the free space below them changes.
    m_host->resize(800, 836);
    QTRY_COMPARE(m_host->height(), 836);
    QTRY_COMPARE(form.groupBox_11->geometry(), tall.first());
    for (int i = 0; i < groups.size(); ++i)
        QCOMPARE(groups.at(i)->geometry(), tall.at(i));
}

void TestSettingsCallbook::callbookStartState()
{
    Ui_SettingsDialog &form = m_host->form;
    QCOMPARE(form.primaryCallbookCombo->count(), 0);
    QCOMPARE(form.secondaryCallbookCombo->count(), 0);
    QCOMPARE(form.primaryCallbookCombo->currentIndex(), -1);
    QCOMPARE(form.secondaryCallbookCombo->currentIndex(), -1);
    for (QLineEdit *edit : {form.hamQthUsernameEdit, form.hamQthPasswordEdit, form.qrzUsernameEdit,
                            form.qrzPasswordEdit, form.webLookupURLEdit}) {
        QVERIFY2(edit->isEnabled() && edit->text().isEmpty(), qPrintable(edit->objectName()));
    }
    for (const SettingsForm::Widget &entry : SettingsForm::callbookWidgets) {
        auto *widget = m_host->findChild<QWidget *>(QString::fromLatin1(entry.objectName));
        QVERIFY2(widget && !widget->isHidden() && widget->isEnabled(), entry.objectName);
    }
}

void TestSettingsCallbook::typedSecrets_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("HamQTH user name") << "hamQthUsernameEdit" << false;
    QTest::newRow("HamQTH password") << "hamQthPasswordEdit" << true;
    QTest::newRow("QRZ.com user name") << "qrzUsernameEdit" << false;
    QTest::newRow("QRZ.com password") << "qrzPasswordEdit" << true;
    QTest::newRow("web lookup URL") << "webLookupURLEdit" << false;
    QTest::newRow("chat user name") << "vhcUsernameEdit" << false;
    QTest::newRow("chat password") << "vhcPasswordEdit" << true;
}

// A password shows as bullets while it is typed and is kept as typed; other fields show the text.
void TestSettingsCallbook::typedSecrets()
{
    QFETCH(QString, edit);
    QFETCH(bool, hidden);
    auto *field = m_host->findChild<QLineEdit *>(edit);
    QVERIFY(field);
    SettingsForm::bringForward(field);
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("Ok1Secret"));
    QCOMPARE(field->text(), QStringLiteral("Ok1Secret"));
    QCOMPARE(field->echoMode(), hidden ? QLineEdit::Password : QLineEdit::Normal);
    if (hidden) {
        QCOMPARE(field->displayText().size(), 9);
        QVERIFY(!field->displayText().contains(QLatin1Char('S')));
    } else {
        QCOMPARE(field->displayText(), QStringLiteral("Ok1Secret"));
    }
}

// The notice stands in the field column beside an empty label, in bold where it says "Notice:",
// and wraps: the group grows taller, never wider.
void TestSettingsCallbook::qrzNotice()
{
    Ui_SettingsDialog &form = m_host->form;
    auto *rows = qobject_cast<QFormLayout *>(form.groupBox_10->layout());
    QVERIFY(rows);
    QCOMPARE(rows->itemAt(2, QFormLayout::LabelRole)->widget(), form.qrzNoticePadding);
    QCOMPARE(rows->itemAt(2, QFormLayout::FieldRole)->widget(), form.qrzNotice);
    QCOMPARE(form.qrzNoticePadding->text(), QString());

    QVERIFY(Qt::mightBeRichText(form.qrzNotice->text()));
    QCOMPARE(form.qrzNotice->textFormat(), Qt::AutoText);
    QVERIFY(form.qrzNotice->wordWrap());
    QVERIFY(SettingsForm::showsBold(form.qrzNotice, QStringLiteral("Notice:")));
    QVERIFY(!SettingsForm::showsBold(form.qrzNotice, QStringLiteral("At least a QRZ XML Subscription")));

    SettingsForm::bringForward(form.callbooTab);
    QTRY_VERIFY(form.qrzNotice->isVisible());
    QVERIFY(form.qrzNotice->height() >= 2 * form.qrzNotice->fontMetrics().height());
    QVERIFY(form.groupBox_10->geometry().right() <= form.callbooTab->width());
    QCOMPARE(form.groupBox_10->width(), form.groupBox->width());
}

void TestSettingsCallbook::callbookCombos_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("slot");
    QTest::newRow("primary") << "primaryCallbookCombo" << "primaryCallbookChanged(int)";
    QTest::newRow("secondary") << "secondaryCallbookCombo" << "secondaryCallbookChanged(int)";
}

// Every change of the choice reaches the combo's own slot once, with the new index; the other
// combo's slot never runs.
void TestSettingsCallbook::callbookCombos()
{
    QFETCH(QString, combo);
    QFETCH(QString, slot);
    auto *choice = m_host->findChild<QComboBox *>(combo);
    QVERIFY(choice);
    choice->addItems({QStringLiteral("Disabled"), QStringLiteral("HamQTH"), QStringLiteral("QRZ.com")});
    QCOMPARE(m_host->calledSlots(), QStringList{slot});   // the first entry becomes current
    QCOMPARE(m_host->calls().first().argument.toInt(), 0);

    m_host->clearCalls();
    SettingsForm::bringForward(choice);
    choice->setFocus();
    QTRY_VERIFY(choice->hasFocus());
    QTest::keyClick(choice, Qt::Key_Down);
    QTest::keyClick(choice, Qt::Key_Down);
    choice->setCurrentIndex(2);   // no change
    choice->setCurrentIndex(0);
    QCOMPARE(m_host->calledSlots(), (QStringList{slot, slot, slot}));
    QList<int> indexes;
    for (const SettingsFormHost::Call &call : m_host->calls())
        indexes << call.argument.toInt();
    QCOMPARE(indexes, (QList<int>{1, 2, 0}));
}

void TestSettingsCallbook::testButton_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("empty URL") << QString();
    QTest::newRow("with a URL") << QStringLiteral("https://www.example.org/db/<DXCALL>");
}

// "Test" is always there to press, also with nothing to test; each press reaches the dialog once.
void TestSettingsCallbook::testButton()
{
    QFETCH(QString, url);
    Ui_SettingsDialog &form = m_host->form;
    form.webLookupURLEdit->setText(url);
    QCOMPARE(m_host->calledSlots(), QStringList());
    SettingsForm::bringForward(form.webLookupURLTestButton);
    QTRY_VERIFY(form.webLookupURLTestButton->isVisible());
    QVERIFY(form.webLookupURLTestButton->isEnabled());
    QTest::mouseClick(form.webLookupURLTestButton, Qt::LeftButton);
    QTest::mouseClick(form.webLookupURLTestButton, Qt::LeftButton);
    QCOMPARE(m_host->calledSlots(), (QStringList{"testWebLookupURL()", "testWebLookupURL()"}));
    QVERIFY(m_host->isVisible());
    QVERIFY(!form.webLookupURLEdit->toolTip().endsWith(QLatin1Char('.')));
}

// The log-ins are read by the dialog when it saves; typing them reaches no slot.
void TestSettingsCallbook::loginEditsReachNothing()
{
    Ui_SettingsDialog &form = m_host->form;
    for (QLineEdit *edit :
         {form.hamQthUsernameEdit, form.hamQthPasswordEdit, form.qrzUsernameEdit, form.qrzPasswordEdit,
          form.webLookupURLEdit}) {
        edit->setText(QStringLiteral("OK1ABC"));
        edit->clear();
    }
    QCOMPARE(m_host->calledSlots(), QStringList());
}

// The dialog reaches the grid through the form record; the form leaves it empty, and nothing on
// the page takes the keyboard focus.
void TestSettingsCallbook::clubGridIsEmpty()
{
    Ui_SettingsDialog &form = m_host->form;
    QGridLayout *grid = form.clubListGrig;
    QVERIFY(grid);
    QCOMPARE(grid->objectName(), QStringLiteral("clubListGrig"));
    QCOMPARE(grid->count(), 0);
    auto *groupColumn = qobject_cast<QVBoxLayout *>(form.clubListGroup->layout());
    QVERIFY(groupColumn);
    QCOMPARE(groupColumn->count(), 1);
    QCOMPARE(groupColumn->itemAt(0)->layout(), grid);

    auto *pageColumn = qobject_cast<QVBoxLayout *>(form.clubsTab->layout());
    QVERIFY(pageColumn);
    QCOMPARE(pageColumn->count(), 2);
    QCOMPARE(pageColumn->itemAt(0)->widget(), form.clubListGroup);
    QVERIFY(pageColumn->itemAt(1)->spacerItem());

    for (QWidget *widget : form.clubsTab->findChildren<QWidget *>())
        QVERIFY2(!(widget->focusPolicy() & Qt::TabFocus), qPrintable(widget->objectName()));
}

// Ten lists put into the grid as the dialog does it: the group keeps its place at the top, grows
// downwards to show all of them, and the page's spacer keeps the rest.
void TestSettingsCallbook::clubListGrowsDownwards()
{
    Ui_SettingsDialog &form = m_host->form;
    SettingsForm::bringForward(form.clubsTab);
    m_host->resize(800, 1100);
    QTRY_COMPARE(m_host->height(), 1100);
    QTRY_VERIFY(form.clubListGroup->isVisible());
    const QRect empty = form.clubListGroup->geometry();

    QList<QCheckBox *> boxes;
    for (int i = 0; i < 10; ++i) {
        auto *box = new QCheckBox(QStringLiteral("Club list %1").arg(i + 1), form.clubListGroup);
        form.clubListGrig->addWidget(box, i / 5, i % 5);
        boxes << box;
    }
    QTRY_VERIFY(boxes.last()->isVisible());
    QTRY_VERIFY(form.clubListGroup->height() > empty.height());
    const QRect filled = form.clubListGroup->geometry();
    QCOMPARE(filled.top(), empty.top());
    QCOMPARE(filled.height(), form.clubListGroup->sizeHint().height());
    QVERIFY(form.clubsTab->height() - filled.bottom() > 500);
    for (QCheckBox *box : std::as_const(boxes)) {
        const QRect area(box->mapTo(form.clubListGroup, QPoint(0, 0)), box->size());
        QVERIFY2(form.clubListGroup->rect().contains(area), qPrintable(box->text()));
        QVERIFY(box->height() >= box->minimumSizeHint().height());
    }
}

// Row 0 is a blank row 20 pixels high, the account and the notice follow, and the last row's
// spacer keeps them at the top of the page.
void TestSettingsCallbook::chatRows()
{
    Ui_SettingsDialog &form = m_host->form;
    auto *rows = qobject_cast<QFormLayout *>(form.vhcTab->layout());
    QVERIFY(rows);
    QCOMPARE(rows->rowCount(), 5);

    QVERIFY(!rows->itemAt(0, QFormLayout::LabelRole));
    QSpacerItem *blank = rows->itemAt(0, QFormLayout::FieldRole)->spacerItem();
    QVERIFY(blank);
    QCOMPARE(blank->sizeHint(), QSize(20, 20));
    QCOMPARE(blank->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    QCOMPARE(blank->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

    QCOMPARE(rows->itemAt(1, QFormLayout::LabelRole)->widget(), form.vhcUsernameLabel);
    QCOMPARE(rows->itemAt(1, QFormLayout::FieldRole)->widget(), form.vhcUsernameEdit);
    QCOMPARE(rows->itemAt(2, QFormLayout::LabelRole)->widget(), form.vhcPasswordLabel);
    QCOMPARE(rows->itemAt(2, QFormLayout::FieldRole)->widget(), form.vhcPasswordEdit);
    QVERIFY(!rows->itemAt(3, QFormLayout::LabelRole));
    QCOMPARE(rows->itemAt(3, QFormLayout::FieldRole)->widget(), form.vhcSecurityNoticeLabel);
    QVERIFY(!rows->itemAt(4, QFormLayout::LabelRole));
    QSpacerItem *rest = rows->itemAt(4, QFormLayout::FieldRole)->spacerItem();
    QVERIFY(rest);
    QCOMPARE(rest->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);

    SettingsForm::bringForward(form.vhcTab);
    QTRY_VERIFY(form.vhcUsernameEdit->isVisible());
    QVERIFY(form.vhcUsernameEdit->y() >= 20);
    QVERIFY(form.vhcUsernameEdit->y() < 20 + 2 * form.vhcUsernameEdit->height());
}

// "Security Notice:" in bold, then two paragraphs, the second about choosing the password; the
// notice wraps within the field column.
void TestSettingsCallbook::chatNotice()
{
    QLabel *label = m_host->form.vhcSecurityNoticeLabel;
    QVERIFY(Qt::mightBeRichText(label->text()));
    QVERIFY(label->wordWrap());
    QTextDocument notice;
    notice.setHtml(label->text());
    QCOMPARE(notice.blockCount(), 2);
    QVERIFY(notice.begin().text().startsWith(QLatin1String("Security Notice: Tuvo stores all passwords")));
    QVERIFY(notice.begin().next().text().startsWith(QLatin1String("Please exercise caution")));
    QVERIFY(SettingsForm::showsBold(label, QStringLiteral("Security Notice:")));
    QVERIFY(!SettingsForm::showsBold(label, QStringLiteral("Please exercise caution")));

    SettingsForm::bringForward(label);
    QTRY_VERIFY(label->isVisible());
    QVERIFY(label->height() >= 3 * label->fontMetrics().height());
    QVERIFY(label->geometry().right() <= m_host->form.vhcTab->width());
}

void TestSettingsCallbook::chatEditsReachNothing()
{
    Ui_SettingsDialog &form = m_host->form;
    SettingsForm::bringForward(form.vhcTab);
    form.vhcUsernameEdit->setFocus();
    QTRY_VERIFY(form.vhcUsernameEdit->hasFocus());
    QTest::keyClicks(form.vhcUsernameEdit, QStringLiteral("ok1abc"));
    QTest::keyClick(form.vhcUsernameEdit, Qt::Key_Tab);
    QTRY_VERIFY(form.vhcPasswordEdit->hasFocus());
    QTest::keyClicks(form.vhcPasswordEdit, QStringLiteral("secret"));
    QCOMPARE(m_host->calledSlots(), QStringList());
}

void TestSettingsCallbook::focusSegments_data()
{
    QTest::addColumn<QStringList>("segment");
    QTest::newRow("callbook") << QStringList{"primaryCallbookCombo", "secondaryCallbookCombo", "hamQthUsernameEdit",
                                             "hamQthPasswordEdit", "qrzUsernameEdit", "qrzPasswordEdit",
                                             "webLookupURLEdit", "webLookupURLTestButton"};
    QTest::newRow("chat") << QStringList{"tabWidget_3", "vhcUsernameEdit", "vhcPasswordEdit"};
}

// Tab runs through a page's fields in this order, with nothing of another page in between.
void TestSettingsCallbook::focusSegments()
{
    QFETCH(QStringList, segment);
    QCOMPARE(SettingsForm::tabStopsFrom(m_host.get(), segment.first(), segment.size()), segment);

    // On the shown page, Tab from the first field meets the others in the same order.
    QStringList fields = segment;
    if (fields.first() == QLatin1String("tabWidget_3"))
        fields.removeFirst();
    QWidget *start = m_host->findChild<QWidget *>(fields.first());
    SettingsForm::bringForward(start);
    QTRY_VERIFY(start->isVisible());
    QCOMPARE(SettingsForm::tabThrough(start, fields.size()), fields);
}

QTEST_MAIN(TestSettingsCallbook)
#include "tst_settingscallbook.moc"
