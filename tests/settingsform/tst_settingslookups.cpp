// The settings dialog's look-up pages on a real log: the QSO status colours, the band-map guide
// choice, the callbook order and its test button, and the club lists.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

#include "common/dialoganswerer.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "data/bandmapguide.h"
#include "data/data.h"
#include "service/genericcallbook.h"
#include "service/membershipqe.h"
#include "settingsdialogfixture.h"
#include "ui/settingsdialog.h"

using namespace SettingsDialogFixture;

namespace {

// The six status keys the table is expected to hold; every loop below checks each of them, so a
// key the dialog adds is not covered until it is listed here.
const QStringList statusKeys = {QStringLiteral("dupe"),   QStringLiteral("newEntity"), QStringLiteral("newBandMode"),
                                QStringLiteral("newSlot"), QStringLiteral("worked"),    QStringLiteral("confirmed")};

// Finds a status row's colour button by the key kept in its qsoStatusColorKey property, not by
// row, so the checks do not depend on the table's row order.
QPushButton *colorButton(SettingsDialog &dialog, const QString &key)
{
    auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("qsoStatusColorsTable"));
    for (int row = 0; row < table->rowCount(); ++row) {
        // Column 2 holds the button; rows whose cell has no button, or one for another key, are
        // skipped.
        auto *button = qobject_cast<QPushButton *>(table->cellWidget(row, 2));
        if (button && button->property("qsoStatusColorKey").toString() == key)
            return button;
    }
    // qFatal ends the whole run, so callers never get a null button and need no checks of their
    // own.
    qFatal("no colour button %s", qPrintable(key));
}

// The colour a button keeps in its "color" property; callers compare validity as well as rgba, so
// a button with no colour is told apart from one with a colour.
QColor buttonColor(SettingsDialog &dialog, const QString &key)
{
    return colorButton(dialog, key)->property("color").value<QColor>();
}

// "none", "default", or a colour name for "Choose Color...".
void chooseColor(SettingsDialog &dialog, const QString &key, const QString &choice,
                 const std::shared_ptr<Answers> &answers)
{
    // Each choice goes through the button's menu: answerNextMenu names the entry to take when the
    // click at the end opens that menu.
    if (choice == QLatin1String("none")) {
        answerNextMenu(QStringLiteral("No Color"));
    } else if (choice == QLatin1String("default")) {
        answerNextMenu(QStringLiteral("Default"));
    } else {
        // For a custom colour the answerer is given the colour to return from the colour dialog,
        // so it has to be set before the click.
        answers->color = QColor::fromString(choice);
        answerNextMenu(QStringLiteral("Choose Color..."));
    }
    QTest::mouseClick(colorButton(dialog, key), Qt::LeftButton);
}

// Builds the map from flat key, text pairs, e.g. {"worked", "#00000000"} gives worked →
// "#00000000"; a lone last element is dropped because the loop needs i + 1 in range.
QVariantMap storedColors(const QStringList &pairs)
{
    QVariantMap map;
    for (int i = 0; i + 1 < pairs.size(); i += 2)
        map.insert(pairs.at(i), pairs.at(i + 1));
    return map;
}

// A guide with the given id and title and one fixed range; the tests here only look at id and
// title.
BandmapGuide::Profile guide(const QString &id, const QString &title)
{
    BandmapGuide::Profile profile;
    profile.id = id;
    profile.title = title;
    profile.ranges = {BandmapGuide::Range{14.0, 14.07, QColor(Qt::green), QStringLiteral("CW")}};
    return profile;
}

// Item texts in combo order, so a whole list, including a leading "Off" or "Disabled", compares in
// one step.
QStringList comboTexts(QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Receives what the dialog hands to the system's web browser.
class BrowserStandIn : public QObject
{
    Q_OBJECT
public:
    // Every URL handed to open, in order; webLookupTest expects exactly one per row.
    QList<QUrl> opened;
public slots:
    // QDesktopServices invokes this slot by name for each https URL once the object is registered
    // as that scheme's handler.
    void open(const QUrl &url) { opened << url; }
};

} // namespace

class TestSettingsLookups : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void statusColorsSaved_data();
    void statusColorsSaved();
    void restoreDefaultsThenCancel();
    void translucentColorRendering_data();
    void translucentColorRendering();
    void colorDialogStart_data();
    void colorDialogStart();
    void colorMenu();

    void guideSelection_data();
    void guideSelection();
    void guideChoiceWrittenAtOnce();
    void guideManage();

    void secondaryCallbook_data();
    void secondaryCallbook();
    void primaryChangeResetsSecondary();
    void storedSecondaryEqualToPrimary();
    void webLookupTest_data();
    void webLookupTest();

    void clubLists_data();
    void clubLists();

    void screenshots();

private:
    // One log opened for the whole run and shared by every test; beyond what init resets, each
    // test sets up the state it needs itself.
    std::unique_ptr<TestDatabase> m_db;
    // Shared with the answerer: tests put in the colour or editor handler to give, and read back
    // what it saw, such as startColor.
    std::shared_ptr<Answers> m_answers;
    // Answers the dialogs and menus the settings dialog opens during a test; answered() lists what
    // it has answered.
    std::unique_ptr<DialogAnswerer> m_answerer;
};

void TestSettingsLookups::initTestCase()
{
    m_db = openLog();
    QVERIFY(m_db);
}

void TestSettingsLookups::cleanupTestCase()
{
    // The answerer is released before the log.
    m_answerer.reset();
    m_db.reset();
}

void TestSettingsLookups::init()
{
    // Fresh answers per test, so a colour or handler left by one test is never used by the next;
    // the answerer is rebuilt around them.
    m_answers = std::make_shared<Answers>();
    m_answerer = answerDialogs(m_answers);
    // Stored status colours are cleared so each row starts from the built-in colours unless it
    // stores its own.
    QVERIFY(LogParam::setQSOStatusColors({}));
    // Every test starts with the Home profile and callsign OK1TST; webLookupTest replaces them per
    // row.
    useStation(QStringLiteral("Home"), QStringLiteral("OK1TST"));
}

// Each row: what is stored, the choices made, and what Save stores (key, text pairs).
void TestSettingsLookups::statusColorsSaved_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QStringList>("saved");

    QTest::newRow("nothing stored") << QStringList() << QStringList() << QStringList();
    // "none" is saved as fully transparent black, the stored form of no colour.
    QTest::newRow("no color for worked") << QStringList() << QStringList{"worked", "none"}
                                         << QStringList{"worked", "#00000000"};
    QTest::newRow("a colour for confirmed") << QStringList() << QStringList{"confirmed", "#ff102030"}
                                            << QStringList{"confirmed", "#ff102030"};
    // Confirmed's built-in is no colour, so choosing none after a stored colour leaves nothing
    // stored: only deviations from the built-in colours are saved.
    QTest::newRow("no color for confirmed") << QStringList{"confirmed", "#ff102030"}
                                            << QStringList{"confirmed", "none"} << QStringList();
    // Picking the built-in colour by value stores nothing, just as "default" does.
    QTest::newRow("built-in chosen again") << QStringList() << QStringList{"newEntity", "#ffff3a09"} << QStringList();
    QTest::newRow("translucent stored as HexArgb") << QStringList() << QStringList{"newSlot", "#64112233"}
                                                   << QStringList{"newSlot", "#64112233"};
    QTest::newRow("default after a stored colour") << QStringList{"dupe", "#ff010203"}
                                                   << QStringList{"dupe", "default"} << QStringList();
    QTest::newRow("a stored deviation is kept") << QStringList{"dupe", "#ff010203", "worked", "#00000000"}
                                                << QStringList()
                                                << QStringList{"dupe", "#ff010203", "worked", "#00000000"};
    // Unreadable or blank text falls back to the built-in colour and is dropped on Save, as is a
    // key with no row in the table.
    QTest::newRow("invalid stored text") << QStringList{"worked", "no colour"} << QStringList() << QStringList();
    QTest::newRow("empty stored text") << QStringList{"worked", " "} << QStringList() << QStringList();
    QTest::newRow("unknown key") << QStringList{"sunspot", "#ff000000"} << QStringList() << QStringList();
    // Worked example: "default" drops worked's stored colour, newBandMode gets the no-colour form
    // and dupe the chosen colour, so two pairs remain.
    QTest::newRow("several choices") << QStringList{"worked", "#ffabcdef"}
                                     << QStringList{"worked", "default", "newBandMode", "none", "dupe", "#ff6d6d6d"}
                                     << QStringList{"newBandMode", "#00000000", "dupe", "#ff6d6d6d"};
}

void TestSettingsLookups::statusColorsSaved()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, choices);
    QFETCH(QStringList, saved);

    // The buttons are checked right after the dialog is built, so the colours have to be stored
    // first.
    QVERIFY(LogParam::setQSOStatusColors(storedColors(stored)));
    SettingsDialog dialog;

    // What is shown before any choice: the stored colour when readable, else the built-in one.
    for (const QString &key : statusKeys) {
        // A missing key gives an empty text and the text is trimmed, so " " and an absent key both
        // give an invalid colour and the built-in one is expected; "no colour" is unreadable and
        // ends the same way.
        const QColor storedColor = QColor::fromString(storedColors(stored).value(key).toString().trimmed());
        const QColor expected = storedColor.isValid() ? storedColor : Data::defaultStatusColor(key);
        QCOMPARE(buttonColor(dialog, key).rgba(), expected.rgba());
        QCOMPARE(buttonColor(dialog, key).isValid(), expected.isValid());
    }
    // With nothing stored, confirmed has no built-in colour, so its button shows text instead.
    if (stored.isEmpty())
        QCOMPARE(colorButton(dialog, QStringLiteral("confirmed"))->text(), QStringLiteral("No color"));

    // Choices apply pairwise in row order, so a later choice for the same key would win.
    for (int i = 0; i + 1 < choices.size(); i += 2)
        chooseColor(dialog, choices.at(i), choices.at(i + 1), m_answers);

    // The compare covers the whole map, so a stray extra key fails as well as a missing one.
    dialog.writeSettings();
    QCOMPARE(LogParam::getQSOStatusColors(), storedColors(saved));
}

void TestSettingsLookups::restoreDefaultsThenCancel()
{
    const QVariantMap stored = storedColors({"worked", "#ff010203", "confirmed", "#ff102030"});
    QVERIFY(LogParam::setQSOStatusColors(stored));
    {
        SettingsDialog dialog;
        // Restore defaults must at once put every button back to its built-in colour, before
        // anything is saved.
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("qsoStatusColorsDefaultsButton")),
                          Qt::LeftButton);
        for (const QString &key : statusKeys)
            QCOMPARE(buttonColor(dialog, key).rgba(), Data::defaultStatusColor(key).rgba());
        QSignalSpy finished(&dialog, &QDialog::finished);
        // cancelled must finish the dialog exactly once and leave storage as it was, which is
        // checked after the dialog is destroyed at the closing brace.
        dialog.cancelled();
        QCOMPARE(finished.count(), 1);
    }
    QCOMPARE(LogParam::getQSOStatusColors(), stored);

    // Saved, the defaults leave nothing stored.
    SettingsDialog dialog;
    // A second dialog, this time saved: the defaults are written as an empty map, not as six
    // built-in entries.
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("qsoStatusColorsDefaultsButton")), Qt::LeftButton);
    dialog.writeSettings();
    QCOMPARE(LogParam::getQSOStatusColors(), QVariantMap());
}

// The text reads against the colour as it shows: a translucent one laid over the button.
void TestSettingsLookups::translucentColorRendering_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("buttonColor");
    QTest::addColumn<bool>("lightText");

    QTest::newRow("dark, opaque") << QColor(10, 20, 30, 255) << QColor(Qt::white) << true;
    QTest::newRow("light, opaque") << QColor(250, 240, 200, 255) << QColor(Qt::black) << false;
    // Worked example: alpha 100 over white blends red to about 10·100/255 + 255·155/255 ≈ 159,
    // green ≈ 163 and blue ≈ 167, a light shade, so dark text is expected; over black the channels
    // stay near 4, 8 and 12, and the text is light.
    QTest::newRow("dark at alpha 100 over white") << QColor(10, 20, 30, 100) << QColor(Qt::white) << false;
    QTest::newRow("dark at alpha 100 over black") << QColor(10, 20, 30, 100) << QColor(Qt::black) << true;
    QTest::newRow("light at alpha 100 over black") << QColor(250, 250, 250, 100) << QColor(Qt::black) << true;
}

void TestSettingsLookups::translucentColorRendering()
{
    QFETCH(QColor, color);
    QFETCH(QColor, buttonColor);
    QFETCH(bool, lightText);

    SettingsDialog dialog;
    QPushButton *button = colorButton(dialog, QStringLiteral("worked"));
    // The palette's Button colour is what lies under a translucent choice, so it is set before
    // choosing.
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, buttonColor);
    button->setPalette(palette);
    // HexArgb keeps the alpha, so a row with alpha 100 reaches the answerer still translucent.
    chooseColor(dialog, QStringLiteral("worked"), color.name(QColor::HexArgb), m_answers);

    const QString sheet = button->styleSheet();
    // The sheet must start with the chosen colour as rgba, alpha included, followed by the text
    // colour.
    QVERIFY2(sheet.startsWith(QStringLiteral("QPushButton { background-color: rgba(%1, %2, %3, %4); color: #")
                                  .arg(color.red())
                                  .arg(color.green())
                                  .arg(color.blue())
                                  .arg(color.alpha())),
             qPrintable(sheet));
    // Worked example: splitting "QPushButton { background-color: rgba(...); color: #..." at
    // "color: " gives section 0 up to "background-", section 1 the rgba part and section 2 the
    // text colour onward; cutting at the first ';' leaves only the colour.
    const QColor text = QColor::fromString(sheet.section(QStringLiteral("color: "), 2).section(QLatin1Char(';'), 0, 0));
    QVERIFY2(text.isValid(), qPrintable(sheet));
    // Lightness above 127 counts as light text.
    QCOMPARE(text.lightness() > 127, lightText);
    QVERIFY(button->text().isEmpty());
    QCOMPARE(button->toolTip(), QStringLiteral("Click to change color or set no color."));

    // Choosing no colour afterwards must empty the sheet and bring back the text and a different
    // tooltip.
    chooseColor(dialog, QStringLiteral("worked"), QStringLiteral("none"), m_answers);
    QCOMPARE(button->text(), QStringLiteral("No color"));
    QCOMPARE(button->toolTip(), QStringLiteral("No highlight. Click to choose a color or set no color."));
    QVERIFY(button->styleSheet().isEmpty());
}

void TestSettingsLookups::colorDialogStart_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QColor>("start");

    // The colour dialog opens on the button's colour; with no colour it opens on the key's
    // built-in colour, translucent ones included as for dupe; confirmed has neither, so the
    // application's highlight colour is used.
    QTest::newRow("the button's colour") << "worked" << "#ff112233" << QColor(0x11, 0x22, 0x33);
    QTest::newRow("no colour: the built-in one") << "worked" << "none" << Data::defaultStatusColor("worked");
    QTest::newRow("translucent built-in") << "dupe" << "none" << Data::defaultStatusColor("dupe");
    QTest::newRow("neither: the highlight") << "confirmed" << "none"
                                            << QApplication::palette().color(QPalette::Highlight);
}

void TestSettingsLookups::colorDialogStart()
{
    QFETCH(QString, key);
    QFETCH(QString, before);
    QFETCH(QColor, start);

    SettingsDialog dialog;
    // The first choice sets the button's state; the next click then opens the colour dialog, whose
    // start colour is recorded.
    chooseColor(dialog, key, before, m_answers);
    // Cancelled: nothing changes.
    const QColor kept = buttonColor(dialog, key);
    // An invalid answer colour stands for cancelling the colour dialog.
    m_answers->color = QColor();
    answerNextMenu(QStringLiteral("Choose Color..."));
    QTest::mouseClick(colorButton(dialog, key), Qt::LeftButton);
    // startColor is the colour the answerer found the dialog opened with.
    QCOMPARE(m_answers->startColor.rgba(), start.rgba());
    QCOMPARE(buttonColor(dialog, key).rgba(), kept.rgba());
}

void TestSettingsLookups::colorMenu()
{
    SettingsDialog dialog;
    QStringList texts;
    // An empty choice closes the menu without taking an entry, while its entries are collected
    // into texts.
    answerNextMenu(QString(), &texts);
    QTest::mouseClick(colorButton(dialog, QStringLiteral("newSlot")), Qt::LeftButton);
    QCOMPARE(texts, (QStringList{"Choose Color...", "Default", "No Color"}));
    // Closed without a choice: the colour stays.
    QCOMPARE(buttonColor(dialog, QStringLiteral("newSlot")).rgba(), Data::defaultStatusColor("newSlot").rgba());

    // A snapshot of what was answered so far, so exactly one more, the colour dialog, can be
    // counted after the next click.
    const QList<DialogAnswerer::Answered> answered = m_answerer->answered();
    answerNextMenu(QStringLiteral("Choose Color..."));
    m_answers->color = QColor(1, 2, 3);
    QTest::mouseClick(colorButton(dialog, QStringLiteral("newSlot")), Qt::LeftButton);
    QCOMPARE(m_answerer->answered().size(), answered.size() + 1);
    // The colour dialog is recognised by its title.
    QCOMPARE(m_answerer->answered().constLast().title, QStringLiteral("Status Color"));
}

// Each row: the guides stored, whether guides are on, the stored id; what the combo shows and
// what is stored afterwards.
void TestSettingsLookups::guideSelection_data()
{
    QTest::addColumn<int>("profiles");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("currentId");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("enabledAfter");
    QTest::addColumn<QString>("idAfter");

    QTest::newRow("off") << 2 << false << "g2" << "Off" << false << "g2";
    QTest::newRow("on, stored guide") << 2 << true << "g2" << "Second" << true << "g2";
    // A stale id falls back to the first guide and stores its id; with no guides the combo shows
    // Off and guides are switched off, while the id is kept.
    QTest::newRow("on, stale id, two guides") << 2 << true << "gone" << "First" << true << "g1";
    QTest::newRow("on, no guides") << 0 << true << "g1" << "Off" << false << "g1";
}

void TestSettingsLookups::guideSelection()
{
    QFETCH(int, profiles);
    QFETCH(bool, enabled);
    QFETCH(QString, currentId);
    QFETCH(QString, shown);
    QFETCH(bool, enabledAfter);
    QFETCH(QString, idAfter);

    QList<BandmapGuide::Profile> guides = {guide("g1", "First"), guide("g2", "Second")};
    // mid(0, profiles) stores the first 0 or 2 guides.
    QVERIFY(BandmapGuide::saveProfiles(guides.mid(0, profiles)));
    QCOMPARE(BandmapGuide::profiles().size(), profiles);
    QVERIFY(BandmapGuide::setCurrentProfileId(currentId));
    QVERIFY(BandmapGuide::setEnabled(enabled));

    SettingsDialog dialog;
    auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("bandmapGuideComboBox"));
    QCOMPARE(combo->currentText(), shown);
    // The combo always starts with "Off", then one entry per stored guide in stored order.
    QCOMPARE(comboTexts(combo), (QStringList{"Off"} + QStringList{"First", "Second"}.mid(0, profiles)));
    // Building the dialog alone can rewrite the stored state, as the stale-id and no-guides rows
    // show.
    QCOMPARE(BandmapGuide::isEnabled(), enabledAfter);
    QCOMPARE(BandmapGuide::currentProfileId(), idAfter);
}

void TestSettingsLookups::guideChoiceWrittenAtOnce()
{
    QVERIFY(BandmapGuide::saveProfiles({guide("g1", "First"), guide("g2", "Second")}));
    QVERIFY(BandmapGuide::setCurrentProfileId(QStringLiteral("g2")));
    QVERIFY(BandmapGuide::setEnabled(true));

    SettingsDialog dialog;
    auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("bandmapGuideComboBox"));
    // Index 0 is Off: guides switch off at once, but the stored id stays g2.
    combo->setCurrentIndex(0);
    QCOMPARE(BandmapGuide::isEnabled(), false);
    QCOMPARE(BandmapGuide::currentProfileId(), QStringLiteral("g2"));

    // Index 1 is the first guide, g1, and is written at once.
    combo->setCurrentIndex(1);
    QCOMPARE(BandmapGuide::isEnabled(), true);
    QCOMPARE(BandmapGuide::currentProfileId(), QStringLiteral("g1"));

    // Cancel does not undo choices already written.
    dialog.cancelled();
    QCOMPARE(BandmapGuide::isEnabled(), true);
    QCOMPARE(BandmapGuide::currentProfileId(), QStringLiteral("g1"));
}

void TestSettingsLookups::guideManage()
{
    QVERIFY(BandmapGuide::saveProfiles({guide("g1", "First")}));
    QVERIFY(BandmapGuide::setCurrentProfileId(QStringLiteral("g1")));
    QVERIFY(BandmapGuide::setEnabled(true));

    SettingsDialog dialog;
    auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("bandmapGuideComboBox"));
    auto *manage = dialog.findChild<QPushButton *>(QStringLiteral("editBandmapGuideButton"));

    // Cancelled: nothing changes.
    m_answers->handler = [](QDialog *editor) {
        editor->findChild<QPushButton *>(QStringLiteral("newButton"))->click();
        editor->reject();
    };
    QTest::mouseClick(manage, Qt::LeftButton);
    QCOMPARE(combo->count(), 2);

    // The spy is made only now, so only signals from the accepted edit are counted.
    QSignalSpy changed(BandmapGuide::instance(), &BandmapGuide::changed);
    m_answers->handler = [](QDialog *editor) {
        editor->findChild<QPushButton *>(QStringLiteral("newButton"))->click();
        editor->accept();
    };
    QTest::mouseClick(manage, Qt::LeftButton);
    QCOMPARE(BandmapGuide::profiles().size(), 2);
    QCOMPARE(combo->count(), 3);
    // The new guide's entry follows First with the new id as item data, while the selection stays
    // on First.
    QCOMPARE(combo->itemData(2).toString(), BandmapGuide::profiles().at(1).id);
    QCOMPARE(combo->currentText(), QStringLiteral("First"));
    QVERIFY(changed.count() > 0);
}

void TestSettingsLookups::secondaryCallbook_data()
{
    QTest::addColumn<QString>("primary");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("ids");

    // With the primary disabled the secondary combo is disabled and empty; otherwise it offers
    // Disabled and the service not chosen as primary.
    QTest::newRow("disabled") << "none" << false << QStringList() << QStringList();
    QTest::newRow("HamQTH") << "hamqth" << true << QStringList{"Disabled", "QRZ.com"} << QStringList{"none", "qrzcom"};
    QTest::newRow("QRZ.com") << "qrzcom" << true << QStringList{"Disabled", "HamQTH"} << QStringList{"none", "hamqth"};
}

void TestSettingsLookups::secondaryCallbook()
{
    QFETCH(QString, primary);
    QFETCH(bool, enabled);
    QFETCH(QStringList, items);
    QFETCH(QStringList, ids);

    SettingsDialog dialog;
    auto *primaryCombo = dialog.findChild<QComboBox *>(QStringLiteral("primaryCallbookCombo"));
    auto *secondaryCombo = dialog.findChild<QComboBox *>(QStringLiteral("secondaryCallbookCombo"));
    QCOMPARE(comboTexts(primaryCombo), (QStringList{"Disabled", "HamQTH", "QRZ.com"}));

    // From another primary, so that the choice is a change.
    primaryCombo->setCurrentIndex(primaryCombo->findData(primary == QLatin1String("hamqth") ? "qrzcom" : "hamqth"));
    primaryCombo->setCurrentIndex(primaryCombo->findData(primary));
    QCOMPARE(secondaryCombo->isEnabled(), enabled);
    QCOMPARE(comboTexts(secondaryCombo), items);
    QStringList shownIds;
    for (int i = 0; i < secondaryCombo->count(); ++i)
        shownIds << secondaryCombo->itemData(i).toString();
    QCOMPARE(shownIds, ids);
    // After a primary change the secondary starts on its first entry, Disabled; with no entries
    // the index is -1.
    QCOMPARE(secondaryCombo->currentIndex(), items.isEmpty() ? -1 : 0);

    dialog.writeSettings();
    QCOMPARE(LogParam::getPrimaryCallbook(QStringLiteral("?")), primary);
    // An empty secondary combo saves as empty text; otherwise Disabled saves as "none".
    QCOMPARE(LogParam::getSecondaryCallbook(QStringLiteral("?")), items.isEmpty() ? QString() : QStringLiteral("none"));
}

void TestSettingsLookups::primaryChangeResetsSecondary()
{
    QVERIFY(LogParam::setPrimaryCallbook(QStringLiteral("hamqth")));
    QVERIFY(LogParam::setSecondaryCallbook(QStringLiteral("qrzcom")));
    SettingsDialog dialog;
    auto *primaryCombo = dialog.findChild<QComboBox *>(QStringLiteral("primaryCallbookCombo"));
    auto *secondaryCombo = dialog.findChild<QComboBox *>(QStringLiteral("secondaryCallbookCombo"));
    QCOMPARE(primaryCombo->currentData().toString(), QStringLiteral("hamqth"));
    QCOMPARE(secondaryCombo->currentData().toString(), QStringLiteral("qrzcom"));

    primaryCombo->setCurrentIndex(primaryCombo->findData(QStringLiteral("qrzcom")));
    // The stored qrzcom secondary would equal the new primary, so the change resets it to
    // Disabled, saved as "none".
    QCOMPARE(secondaryCombo->currentText(), QStringLiteral("Disabled"));
    dialog.writeSettings();
    QCOMPARE(LogParam::getPrimaryCallbook(QStringLiteral("?")), QStringLiteral("qrzcom"));
    QCOMPARE(LogParam::getSecondaryCallbook(QStringLiteral("?")), QStringLiteral("none"));
}

void TestSettingsLookups::storedSecondaryEqualToPrimary()
{
    QVERIFY(LogParam::setPrimaryCallbook(QStringLiteral("qrzcom")));
    QVERIFY(LogParam::setSecondaryCallbook(QStringLiteral("qrzcom")));
    SettingsDialog dialog;
    auto *secondaryCombo = dialog.findChild<QComboBox *>(QStringLiteral("secondaryCallbookCombo"));
    // A stored secondary equal to the primary is not offered: two entries, none selected, and Save
    // stores empty text.
    QCOMPARE(secondaryCombo->count(), 2);
    QCOMPARE(secondaryCombo->currentIndex(), -1);
    dialog.writeSettings();
    QCOMPARE(LogParam::getSecondaryCallbook(QStringLiteral("?")), QString());
}

void TestSettingsLookups::webLookupTest_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<QString>("urlTemplate");
    QTest::addColumn<QString>("opened");

    // Without a station profile the callsign is empty, leaving "//" in the path.
    QTest::newRow("no station profile") << "" << "" << "https://lookup.example/<DXCALL>/info"
                                        << "https://lookup.example//info";
    QTest::newRow("plain callsign") << "Home" << "OK1TST" << "https://lookup.example/<DXCALL>/info"
                                    << "https://lookup.example/OK1TST/info";
    // Slashes in the callsign are encoded as %2F, so the call stays one path segment or one query
    // value.
    QTest::newRow("prefix and suffix") << "Home" << "DL/AB1CD/P" << "https://lookup.example/<DXCALL>/info"
                                       << "https://lookup.example/DL%2FAB1CD%2FP/info";
    QTest::newRow("in a query") << "Home" << "DL/AB1CD/P" << "https://lookup.example/q?call=<DXCALL>&x=1"
                                << "https://lookup.example/q?call=DL%2FAB1CD%2FP&x=1";
    // Every <DXCALL> is replaced, not only the first.
    QTest::newRow("twice") << "Home" << "W1AW" << "https://lookup.example/<DXCALL>?again=<DXCALL>"
                           << "https://lookup.example/W1AW?again=W1AW";
}

void TestSettingsLookups::webLookupTest()
{
    QFETCH(QString, profile);
    QFETCH(QString, callsign);
    QFETCH(QString, urlTemplate);
    QFETCH(QString, opened);

    useStation(profile, callsign);
    BrowserStandIn browser;
    // Sends https URLs the dialog opens to the browser object instead of the system.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    {
        SettingsDialog dialog;
        dialog.findChild<QLineEdit *>(QStringLiteral("webLookupURLEdit"))->setText(urlTemplate);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("webLookupURLTestButton")), Qt::LeftButton);
        // Escape closes a dialog without a station profile.
        dialog.reject();
    }
    // Unset before any QCOMPARE, since a failing compare returns at once and would leave the local
    // object registered after it is destroyed.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(browser.opened.size(), 1);
    // FullyEncoded keeps the %2F escapes in the compared text.
    QCOMPARE(browser.opened.constFirst().toString(QUrl::FullyEncoded), opened);
}

void TestSettingsLookups::clubLists_data()
{
    QTest::addColumn<int>("lists");
    QTest::addColumn<QStringList>("enabled");

    // With no lists the stored choice is left as it was; MISSING in the seven row names no list
    // and is dropped on Save.
    QTest::newRow("none: the stored choice stays") << 0 << QStringList{"CLUBA", "CLUBB"};
    QTest::newRow("one") << 1 << QStringList{"CLUBA"};
    QTest::newRow("six") << 6 << QStringList{"CLUBF", "CLUBB"};
    QTest::newRow("seven") << 7 << QStringList{"CLUBG", "CLUBC", "MISSING"};
    QTest::newRow("thirteen") << 13 << QStringList{"CLUBM"};
}

void TestSettingsLookups::clubLists()
{
    QFETCH(int, lists);
    QFETCH(QStringList, enabled);

    QSqlQuery query;
    // Emptied first, so only this row's lists exist.
    QVERIFY(query.exec(QStringLiteral("DELETE FROM membership_directory")));
    QVERIFY(query.prepare(QStringLiteral("INSERT INTO membership_directory (short_desc, long_desc, filename, "
                                         "last_update, num_records) VALUES (:short, :long, :file, '2026-12-01', :n)")));
    // Inserted backwards: the boxes come in name order.
    for (int i = lists - 1; i >= 0; --i) {
        // Names run CLUBA, CLUBB and so on by index; long text "Club i", a lower-case .txt file
        // name and count 100 + i, which the tooltip check rebuilds.
        const QString name = QStringLiteral("CLUB") + QChar(u'A' + i);
        query.bindValue(QStringLiteral(":short"), name);
        query.bindValue(QStringLiteral(":long"), QStringLiteral("Club %1").arg(i));
        query.bindValue(QStringLiteral(":file"), name.toLower() + QStringLiteral(".txt"));
        query.bindValue(QStringLiteral(":n"), 100 + i);
        QVERIFY(query.exec());
    }
    // Stored before the dialog is built, so the boxes start checked from it.
    QVERIFY(MembershipQE::instance()->saveEnabledClubLists(enabled));

    SettingsDialog dialog;
    auto *grid = dialog.findChild<QGridLayout *>(QStringLiteral("clubListGrig"));
    QList<QCheckBox *> boxes;
    for (int i = 0; i < grid->count(); ++i) {
        // Only check boxes are counted; the grid can hold other widgets, such as the hint label.
        if (auto *box = qobject_cast<QCheckBox *>(grid->itemAt(i)->widget()))
            boxes << box;
    }
    QCOMPARE(boxes.size(), lists);
    if (lists == 0) {
        QCOMPARE(grid->count(), 1);
        auto *hint = qobject_cast<QLabel *>(grid->itemAt(0)->widget());
        QVERIFY(hint);
        QCOMPARE(hint->text(), QStringLiteral("Required internet connection during application start"));
    }
    QStringList checked;
    for (int i = 0; i < boxes.size(); ++i) {
        QCheckBox *box = boxes.at(i);
        QCOMPARE(box->text(), QStringLiteral("CLUB") + QChar(u'A' + i));
        QCOMPARE(box->toolTip(), QStringLiteral("Club %1 (members: %2)").arg(i).arg(100 + i));
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(box), &row, &column, &rowSpan, &columnSpan);
        // Six boxes per row: i = 6 is row 1, column 0, and with thirteen lists CLUBM lands at row
        // 2, column 0.
        QCOMPARE(row, i / 6);
        QCOMPARE(column, i % 6);
        QCOMPARE(box->isChecked(), enabled.contains(box->text()));
        // Every other box changes.
        if (i % 2 == 0)
            box->setChecked(!box->isChecked());
        if (box->isChecked())
            checked << box->text();
    }

    dialog.writeSettings();
    // Worked example: seven lists with CLUBG and CLUBC stored start with boxes 2 and 6 checked;
    // toggling the even indexes checks A and E and clears C and G, so CLUBA, CLUBE are saved in
    // box order and MISSING is gone.
    QCOMPARE(MembershipQE::instance()->getEnabledClubLists(), lists == 0 ? QList<QString>(enabled) : QList<QString>(checked));
}

void TestSettingsLookups::screenshots()
{
    // Confirmed is opaque and mostly blue, which the pixel check below relies on; worked is
    // translucent.
    QVERIFY(LogParam::setQSOStatusColors(storedColors({"worked", "#64ff0000", "confirmed", "#ff2040c0"})));
    SettingsDialog dialog;
    dialog.resize(900, 700);
    dialog.show();
    QTRY_VERIFY(dialog.isVisible());
    auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"));

    tabs->setCurrentWidget(dialog.findChild<QWidget *>(QStringLiteral("guiTab")));
    auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("qsoStatusColorsTable"));
    QTRY_VERIFY(table->isVisible());
    {
        Screenshot shot(QStringLiteral("settings-dialog-statuscolors.png"), Screenshot::Keep::Always);
        const QImage image = dialog.grab().toImage();
        QVERIFY(shot.save(image));
        // The whole table shows: every row, no scroll bar.
        QCOMPARE(table->height(), table->horizontalHeader()->sizeHint().height() + table->verticalHeader()->length()
                                      + 2 * table->frameWidth());
        const QPushButton *confirmed = colorButton(dialog, QStringLiteral("confirmed"));
        // The sample point sits a quarter of the button's height below its centre, mapped into
        // dialog coordinates.
        const QPoint centre = confirmed->mapTo(&dialog, confirmed->rect().center() + QPoint(0, confirmed->height() / 4));
        // The grabbed image is in device pixels, so logical coordinates are scaled by its ratio.
        const QColor shown = image.pixelColor(centre * image.devicePixelRatio());
        // Worked example: the stored confirmed colour has blue 192 against red 32 and green 64,
        // margins of 160 and 128, so a margin of 80 leaves room for blending.
        QVERIFY2(shown.blue() > shown.red() + 80 && shown.blue() > shown.green() + 80, qPrintable(shown.name()));
    }

    // The pages as an operator fills them; TQSL is a stub that answers at once.
    QTemporaryDir work;
    // A shell script at the TQSL path that prints one version line.
    const QString tqsl = work.filePath(QStringLiteral("tqsl"));
    {
        QFile stub(tqsl);
        QVERIFY(stub.open(QIODevice::WriteOnly));
        stub.write("#!/bin/sh\necho 'TQSL Version 2.6.5 [unknown]'\n");
        stub.close();
        // The owner execute bit lets the script run as a program.
        QVERIFY(stub.setPermissions(stub.permissions() | QFileDevice::ExeOwner));
    }
    auto *primary = dialog.findChild<QComboBox *>(QStringLiteral("primaryCallbookCombo"));
    primary->setCurrentIndex(primary->findData(QStringLiteral("hamqth")));
    auto *secondary = dialog.findChild<QComboBox *>(QStringLiteral("secondaryCallbookCombo"));
    secondary->setCurrentIndex(secondary->findData(QStringLiteral("qrzcom")));
    // Filled fields make the page screenshots look as an operator would leave them.
    for (const auto &[name, text] : QList<std::pair<const char *, QString>>{{"hamQthUsernameEdit", "OK1TST"},
                                                                          {"hamQthPasswordEdit", "password"},
                                                                          {"qrzUsernameEdit", "OK1TST"},
                                                                          {"qrzPasswordEdit", "password"},
                                                                          {"lotwUsernameEdit", "ok1tst"},
                                                                          {"lotwPasswordEdit", "password"},
                                                                          {"tqslPathEdit", tqsl}})
        dialog.findChild<QLineEdit *>(QString::fromLatin1(name))->setText(text);
    auto *version = dialog.findChild<QLabel *>(QStringLiteral("tqslVersionValueLabel"));
    // The label is updated only after the script has run, so it is polled for up to five seconds.
    QTRY_COMPARE_WITH_TIMEOUT(version->text(), QStringLiteral("<span style=\"color: green;\">✓ 2.6.5</span>"), 5000);

    // The LoTW page is a page of the Sync & QSL tab.
    const QList<std::pair<const char *, const char *>> pages = {{"callbooTab", nullptr},
                                                                {"syncQSLTab", "lotwSyncQSLTab"},
                                                                {"clubsTab", nullptr}};
    // For a nested page the outer tab is selected first, then the page in tabWidget_2; a null
    // pageName means the tab itself is shot.
    for (const auto &[tabName, pageName] : pages) {
        tabs->setCurrentWidget(dialog.findChild<QWidget *>(QString::fromLatin1(tabName)));
        QWidget *tab = dialog.findChild<QWidget *>(QString::fromLatin1(pageName ? pageName : tabName));
        // tabName is the failure message when the widget is not found.
        QVERIFY2(tab, tabName);
        if (pageName)
            dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget_2"))->setCurrentWidget(tab);
        QTRY_VERIFY(tab->isVisible());
        Screenshot shot(QStringLiteral("settings-dialog-%1.png").arg(tab->objectName()),
                        Screenshot::Keep::Always);
        const QImage image = dialog.grab().toImage();
        QVERIFY(shot.save(image));
        if (tab->objectName() == QLatin1String("lotwSyncQSLTab")) {
            // The version shows, in green.
            const QRect area(version->mapTo(&dialog, QPoint(0, 0)) * image.devicePixelRatio(),
                             version->size() * image.devicePixelRatio());
            // Counts clearly green pixels in the label's area; more than ten means the green
            // version text was drawn.
            int green = 0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    if (pixel.green() > pixel.red() + 60 && pixel.green() > pixel.blue() + 60)
                        ++green;
                }
            }
            QVERIFY(green > 10);
        }
    }
    // Closed with reject rather than saved.
    dialog.reject();
}

QTEST_MAIN(TestSettingsLookups)
#include "tst_settingslookups.moc"
