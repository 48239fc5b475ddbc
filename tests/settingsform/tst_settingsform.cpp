// The settings form's frame as the dialog and the operator meet it: the host dialog's
// properties, the page tabs, Save and Cancel, a set-up that runs no slot, the texts through the
// translation catalogues, the keyboard focus chain, the connections and a picture of every page.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMetaMethod>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <algorithm>
#include <memory>

#include "common/screenshot.h"
#include "markertranslator.h"
#include "settingsformhost.h"
#include "settingsformprobe.h"
#include "settingsformtables.h"
#include "ui/settingsdialog.h"

Q_DECLARE_METATYPE(SettingsForm::Text)

namespace {

// The own slots of a dialog class: what it adds to QDialog.
QStringList ownSlots(const QMetaObject &meta)
{
    QStringList signatures;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (method.methodType() == QMetaMethod::Slot)
            signatures << QString::fromLatin1(method.methodSignature());
    }
    signatures.sort();
    return signatures;
}

struct Connection
{
    QString sender;     // object name
    QString receiver;   // object name, the host's for the dialog
    QString slot;       // normalised signature; "<unknown>" for a connection to a function
};

// Every connection into the objects of the host (the host included), as each object reports
// its senders.
QList<Connection> incomingConnections(QWidget *host)
{
    static QStringList lines;
    lines.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) { lines << text; });
    QList<QObject *> objects{host};
    objects += host->findChildren<QObject *>();
    QList<Connection> found;
    for (QObject *object : std::as_const(objects)) {
        lines.clear();
        object->dumpObjectInfo();
        const qsizetype in = lines.indexOf(QStringLiteral("  SIGNALS IN"));
        // "          <-- QRadioButton::dateFormatCustomRadioButton <unknown>"
        static const QRegularExpression sender(QStringLiteral("^\\s*<-- \\w+::(\\S+)\\s+(\\S+)$"));
        for (qsizetype i = in + 1; in >= 0 && i < lines.size(); ++i) {
            const QRegularExpressionMatch match = sender.match(lines.at(i));
            if (match.hasMatch())
                found.append({match.captured(1), object->objectName(), match.captured(2)});
        }
    }
    qInstallMessageHandler(previous);
    return found;
}

// A connection between two objects of the form: the toolkit's own, inside one widget or between
// the parts of a tab bar, are left out.
bool isFormConnection(QWidget *host, const Connection &connection)
{
    const auto isFormObject = [host](const QString &name) {
        if (name.isEmpty() || name == QLatin1String("unnamed") || name.startsWith(QLatin1String("qt_")))
            return false;
        auto *widget = host->findChild<QWidget *>(name);
        return name == host->objectName() || (widget && !qobject_cast<QTabBar *>(widget->parentWidget()));
    };
    return connection.sender != connection.receiver && isFormObject(connection.sender)
           && isFormObject(connection.receiver);
}

// Changes the text the way the dialog or a user could, so that a later retranslation shows
// whether it sets that text again.
void write(QWidget *host, const SettingsForm::Text &text, const QString &value)
{
    QWidget *widget = SettingsForm::find(host, text.objectName);
    QVERIFY(widget);
    const QString property = QString::fromLatin1(text.property);
    if (property == QLatin1String("tabText")) {
        auto *tabs = qobject_cast<QTabWidget *>(widget->parentWidget()->parentWidget());
        QVERIFY(tabs);
        tabs->setTabText(tabs->indexOf(widget), value);
    } else if (property.startsWith(QLatin1String("item"))) {
        auto *combo = qobject_cast<QComboBox *>(widget);
        QVERIFY(combo);
        combo->setItemText(property.mid(4).toInt(), value);
    } else {
        QVERIFY(widget->setProperty(text.property, value));
    }
    QCOMPARE(SettingsForm::read(host, text), value);
}

void addTextRows(const QList<SettingsForm::Text> &texts)
{
    for (const SettingsForm::Text &text : texts)
        QTest::newRow(qPrintable(SettingsForm::describe(text))) << text;
}

} // namespace

class TestSettingsForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void dialogName_data();
    void dialogName();
    void dialogFrame();
    void widthStaysInBounds_data();
    void widthStaysInBounds();
    void widgets_data();
    void widgets();
    void tabPages_data();
    void tabPages();
    void startsOnFirstPages();

    void saveAndCancelReachTheirSlots_data();
    void saveAndCancelReachTheirSlots();
    void escapeAndCloseRejectWithoutCancelled_data();
    void escapeAndCloseRejectWithoutCancelled();
    void setUpRunsNoSlotAndWarnsNothing_data();
    void setUpRunsNoSlotAndWarnsNothing();
    void settingsDialogHostsTheForm();
    void connectionsOfTheWholeForm_data();
    void connectionsOfTheWholeForm();
    void passwordEchoOnSecretsOnly();
    void sourceTexts_data();
    void sourceTexts();
    void markedTexts_data();
    void markedTexts();
    void lookupKeys();
    void fixedTextsStayOutOfRetranslation_data();
    void fixedTextsStayOutOfRetranslation();
    void compiledCatalogue();

    void focusChainList();
    void focusChainOrder();
    void tabFollowsTheChain();

    void pages_data();
    void pages();

private:
    std::unique_ptr<SettingsFormHost> m_plain;
    std::unique_ptr<SettingsFormHost> m_marked;
    QList<MarkerTranslator::Lookup> m_lookups;
};

void TestSettingsForm::initTestCase()
{
    m_plain = std::make_unique<SettingsFormHost>();

    // The form reads its texts once, while it is set up: the marker only has to be there then.
    MarkerTranslator marker;
    QCoreApplication::installTranslator(&marker);
    m_marked = std::make_unique<SettingsFormHost>();
    QCoreApplication::removeTranslator(&marker);
    m_lookups = marker.lookups();
}

void TestSettingsForm::cleanupTestCase()
{
    m_marked.reset();
    m_plain.reset();
}

void TestSettingsForm::dialogName_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no name yet") << QString() << QStringLiteral("SettingsDialog");
    QTest::newRow("already named") << QStringLiteral("preferences") << QStringLiteral("preferences");
}

void TestSettingsForm::dialogName()
{
    QFETCH(QString, preset);
    QFETCH(QString, expected);
    SettingsFormHost host(preset);
    QCOMPARE(host.objectName(), expected);
}

void TestSettingsForm::dialogFrame()
{
    SettingsFormHost host;
    QCOMPARE(host.size(), QSize(800, 836));
    QVERIFY(host.isModal());
    QCOMPARE(host.windowTitle(), QStringLiteral("Settings"));
    QCOMPARE(host.minimumWidth(), 770);
    QCOMPARE(host.maximumWidth(), 800);
    QCOMPARE(host.maximumHeight(), QWIDGETSIZE_MAX);

    auto *grid = qobject_cast<QGridLayout *>(host.layout());
    QVERIFY(grid);
    QCOMPARE(grid->objectName(), QStringLiteral("gridLayout"));
    QVERIFY(grid->itemAtPosition(0, 0));
    QCOMPARE(grid->itemAtPosition(0, 0)->widget(), host.form.tabWidget);
    QVERIFY(!grid->itemAtPosition(1, 0));
    QVERIFY(grid->itemAtPosition(2, 0));
    QCOMPARE(grid->itemAtPosition(2, 0)->widget(), host.form.buttonBox);
    QCOMPARE(grid->count(), 2);
    QCOMPARE(host.form.buttonBox->standardButtons(), QDialogButtonBox::Save | QDialogButtonBox::Cancel);

    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(host.size(), QSize(800, 836));
}

void TestSettingsForm::widthStaysInBounds_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("expected");
    for (int width : {300, 769, 770, 771, 785, 799, 800, 801, 1600})
        QTest::newRow(qPrintable(QString::number(width))) << width << qBound(770, width, 800);
}

void TestSettingsForm::widthStaysInBounds()
{
    QFETCH(int, requested);
    QFETCH(int, expected);
    SettingsFormHost host;
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    host.resize(requested, 900);
    QTRY_COMPARE(host.width(), expected);
    QCOMPARE(host.height(), 900);
}

void TestSettingsForm::widgets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    for (const SettingsForm::Widget &widget : SettingsForm::allWidgets())
        QTest::newRow(widget.objectName) << QString::fromLatin1(widget.objectName)
                                         << QString::fromLatin1(widget.className);
}

void TestSettingsForm::widgets()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    const QList<QWidget *> found = m_plain->findChildren<QWidget *>(name);
    QCOMPARE(found.size(), 1);
    QCOMPARE(QString::fromLatin1(found.first()->metaObject()->className()), className);
    QCOMPARE(found.first()->window(), m_plain.get());
}

void TestSettingsForm::tabPages_data()
{
    QTest::addColumn<QString>("tabs");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<bool>("documentMode");

    QTest::newRow("main") << "tabWidget"
                          << QStringList{"stationTab", "equipmentTab", "callbooTab", "clubsTab", "syncQSLTab",
                                         "chatTab", "bandsTab", "modesTab", "networkTab", "guiTab", "dangeZoneTab"}
                          << QStringList{"Station", "Equipment", "Callbook", "Clubs", "Sync && QSL", "Chat",
                                         "Bands", "Modes", "Network", "GUI", "Danger Zone"}
                          << false;
    QTest::newRow("equipment") << "equipmentTabWidget" << QStringList{"antennasTab", "cwTab", "rigsTab", "rotsTab"}
                               << QStringList{"Antennas", "CW Keyers", "Rigs", "Rotators"} << true;
    QTest::newRow("sync and qsl") << "tabWidget_2"
                                  << QStringList{"clublogSyncQSLTab", "eqslSyncQSLTab", "hrdlogSyncQSLTab",
                                                 "lotwSyncQSLTab", "qrzSyncQSLTab", "wavelog", "adifFilesSyncQSLTab",
                                                 "othersTab"}
                                  << QStringList{"ClubLog", "eQSL", "HRDLog", "LoTW", "QRZ.com", "Wavelog",
                                                 "Startup ADI", "Others"}
                                  << true;
    QTest::newRow("chat") << "tabWidget_3" << QStringList{"vhcTab"} << QStringList{"VHCNET"} << true;
}

void TestSettingsForm::tabPages()
{
    QFETCH(QString, tabs);
    QFETCH(QStringList, pages);
    QFETCH(QStringList, captions);
    QFETCH(bool, documentMode);

    auto *tabWidget = m_plain->findChild<QTabWidget *>(tabs);
    QVERIFY(tabWidget);
    QStringList pageNames;
    QStringList pageCaptions;
    for (int i = 0; i < tabWidget->count(); ++i) {
        pageNames << tabWidget->widget(i)->objectName();
        pageCaptions << tabWidget->tabText(i);
    }
    QCOMPARE(pageNames, pages);
    QCOMPARE(pageCaptions, captions);
    QCOMPARE(tabWidget->documentMode(), documentMode);
    QCOMPARE(tabWidget->tabShape(), QTabWidget::Rounded);
    QCOMPARE(tabWidget->currentIndex(), 0);
}

// Every tab widget and stacked widget of the form shows its first page.
void TestSettingsForm::startsOnFirstPages()
{
    int checked = 0;
    for (QTabWidget *tabs : m_plain->findChildren<QTabWidget *>()) {
        QVERIFY2(tabs->currentIndex() == 0, qPrintable(tabs->objectName()));
        ++checked;
    }
    for (QStackedWidget *stack : m_plain->findChildren<QStackedWidget *>()) {
        if (stack->objectName().startsWith(QLatin1String("qt_")))
            continue;   // a tab widget's own page stack
        QVERIFY2(stack->currentIndex() == 0, qPrintable(stack->objectName()));
        ++checked;
    }
    QVERIFY(checked >= 4);
    QCOMPARE(m_plain->form.tabWidget->currentWidget(), m_plain->form.stationTab);
}

void TestSettingsForm::saveAndCancelReachTheirSlots_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("slot");
    QTest::newRow("save") << int(QDialogButtonBox::Save) << "save()";
    QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << "cancelled()";
}

void TestSettingsForm::saveAndCancelReachTheirSlots()
{
    QFETCH(int, button);
    QFETCH(QString, slot);
    SettingsFormHost host;
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QAbstractButton *pressed = host.form.buttonBox->button(QDialogButtonBox::StandardButton(button));
    QVERIFY(pressed);
    QTest::mouseClick(pressed, Qt::LeftButton);
    QCOMPARE(host.calledSlots(), QStringList{slot});
    // The slots decide whether the dialog closes; these do nothing, so it stays.
    QVERIFY(host.isVisible());
}

void TestSettingsForm::escapeAndCloseRejectWithoutCancelled_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("escape key") << true;
    QTest::newRow("close control") << false;
}

void TestSettingsForm::escapeAndCloseRejectWithoutCancelled()
{
    QFETCH(bool, escape);
    SettingsFormHost host;
    host.show();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    QSignalSpy rejected(&host, &QDialog::rejected);
    if (escape)
        QTest::keyClick(host.form.stationProfileNameEdit, Qt::Key_Escape);
    else
        QVERIFY(host.close());
    QCOMPARE(rejected.count(), 1);
    QVERIFY(!host.isVisible());
    QCOMPARE(host.result(), int(QDialog::Rejected));
    QCOMPARE(host.calledSlots(), QStringList());
}

void TestSettingsForm::setUpRunsNoSlotAndWarnsNothing_data()
{
    QTest::addColumn<bool>("standIn");
    QTest::newRow("test host") << false;
    QTest::newRow("settings dialog") << true;
}

// A slot missing from the dialog, a misspelt signature or an on_ slot without its widget would
// each show up as a connect warning while the form is set up.
void TestSettingsForm::setUpRunsNoSlotAndWarnsNothing()
{
    QFETCH(bool, standIn);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("connect")));
    if (standIn) {
        SettingsDialog dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("SettingsDialog"));
        QVERIFY(dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget")));
    } else {
        SettingsFormHost host;
        QCOMPARE(host.calledSlots(), QStringList());
    }
}

// The settings dialog receives every connection the form can make, and has no by-name slot.
void TestSettingsForm::settingsDialogHostsTheForm()
{
    const QStringList dialogSlots = ownSlots(SettingsDialog::staticMetaObject);
    QCOMPARE(dialogSlots.size(), 74);
    QCOMPARE(dialogSlots, ownSlots(SettingsFormHost::staticMetaObject));
    for (const QString &slot : dialogSlots)
        QVERIFY2(!slot.startsWith(QLatin1String("on_")), qPrintable(slot));

    // Every host slot records itself under its own signature.
    SettingsFormHost host;
    for (const QString &slot : dialogSlots) {
        host.clearCalls();
        const QMetaMethod method =
            host.metaObject()->method(host.metaObject()->indexOfSlot(slot.toLatin1().constData()));
        bool invoked = false;
        if (method.parameterCount() == 0)
            invoked = method.invoke(&host);
        else if (method.parameterType(0) == QMetaType::Int)
            invoked = method.invoke(&host, Q_ARG(int, 0));
        else if (method.parameterType(0) == QMetaType::QString)
            invoked = method.invoke(&host, Q_ARG(QString, QString()));
        else
            invoked = method.invoke(&host, Q_ARG(QModelIndex, QModelIndex()));
        QVERIFY2(invoked, qPrintable(slot));
        QCOMPARE(host.calledSlots(), QStringList{slot});
    }
}

void TestSettingsForm::connectionsOfTheWholeForm_data()
{
    QTest::addColumn<bool>("standIn");
    QTest::newRow("test host") << false;
    QTest::newRow("settings dialog") << true;
}

// The whole form makes 81 connections: 78 reach 74 distinct slots of the dialog, and "Custom"
// drives three widgets' visibility straight. No other form widget is wired to anything.
void TestSettingsForm::connectionsOfTheWholeForm()
{
    QFETCH(bool, standIn);
    std::unique_ptr<QDialog> dialog;
    if (standIn)
        dialog = std::make_unique<SettingsDialog>();
    else
        dialog = std::make_unique<SettingsFormHost>();
    const QString host = dialog->objectName();

    QList<Connection> form;
    for (const Connection &connection : incomingConnections(dialog.get())) {
        // The form reaches the dialog through named slots only; a connection of the dialog to a
        // function of its own is the dialog's code, not the form's.
        const bool dialogsOwn = connection.receiver == host && connection.slot == QLatin1String("<unknown>");
        if (isFormConnection(dialog.get(), connection) && !dialogsOwn)
            form << connection;
    }
    QStringList toDialog;
    QStringList direct;
    for (const Connection &connection : std::as_const(form)) {
        if (connection.receiver == host)
            toDialog << connection.slot;
        else
            direct << connection.sender + QStringLiteral(" -> ") + connection.receiver;
    }
    direct.sort();
    QCOMPARE(direct, (QStringList{"dateFormatCustomRadioButton -> dateFormatDocLabel",
                                  "dateFormatCustomRadioButton -> dateFormatResultLabel",
                                  "dateFormatCustomRadioButton -> dateFormatStringEdit"}));
    QCOMPARE(form.size(), 81);
    QCOMPARE(toDialog.size(), 78);
    toDialog.removeDuplicates();
    toDialog.sort();
    QCOMPARE(toDialog, ownSlots(SettingsDialog::staticMetaObject));
}

// Exactly the fields that hold a password, an API key or an upload code hide what is typed, on
// every page of the form.
void TestSettingsForm::passwordEchoOnSecretsOnly()
{
    QStringList hidden;
    for (QLineEdit *edit : m_plain->findChildren<QLineEdit *>()) {
        if (edit->echoMode() == QLineEdit::Normal)
            continue;
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        hidden << edit->objectName();
    }
    hidden.sort();
    QCOMPARE(hidden, (QStringList{"clublogApiKeyEdit", "clublogPasswordEdit", "eqslPasswordEdit",
                                  "hamQthPasswordEdit", "hrdlogUploadCodeEdit", "lotwPasswordEdit",
                                  "qrzApiKeyEdit", "qrzPasswordEdit", "vhcPasswordEdit", "wavelogApiKeyEdit"}));
}

void TestSettingsForm::sourceTexts_data()
{
    QTest::addColumn<SettingsForm::Text>("text");
    addTextRows(SettingsForm::allTexts());
    addTextRows(SettingsForm::fixedTexts);
}

// Without a catalogue every text is its source, blanks and doubled ampersands included.
void TestSettingsForm::sourceTexts()
{
    QFETCH(SettingsForm::Text, text);
    QCOMPARE(SettingsForm::read(m_plain.get(), text), QString::fromUtf8(text.source));
}

void TestSettingsForm::markedTexts_data()
{
    QTest::addColumn<SettingsForm::Text>("text");
    QTest::addColumn<bool>("fixed");
    for (const SettingsForm::Text &text : SettingsForm::allTexts())
        QTest::newRow(qPrintable(SettingsForm::describe(text))) << text << false;
    for (const SettingsForm::Text &text : SettingsForm::fixedTexts)
        QTest::newRow(qPrintable(SettingsForm::describe(text))) << text << true;
}

// Every text that the retranslation applies comes from the catalogue; texts set empty and the
// fixed literals never do.
void TestSettingsForm::markedTexts()
{
    QFETCH(SettingsForm::Text, text);
    QFETCH(bool, fixed);
    const QString source = QString::fromUtf8(text.source);
    const QString expected = fixed || source.isEmpty() ? source : MarkerTranslator::marked(source);
    QCOMPARE(SettingsForm::read(m_marked.get(), text), expected);
}

// One lookup per text under the key context "SettingsDialog", the source, no disambiguation and
// no plural; nothing else of the form is looked up. The toolkit looks up its own texts (the
// standard buttons) under its own contexts.
void TestSettingsForm::lookupKeys()
{
    QStringList formSources;
    for (const MarkerTranslator::Lookup &lookup : std::as_const(m_lookups)) {
        if (lookup.context != QLatin1String("SettingsDialog")) {
            QVERIFY2(lookup.context.startsWith(QLatin1Char('Q')), qPrintable(lookup.context + ": " + lookup.source));
            continue;
        }
        QVERIFY2(lookup.disambiguation.isNull(), qPrintable(lookup.source));
        QCOMPARE(lookup.n, -1);
        QVERIFY(!lookup.source.isEmpty());
        formSources << lookup.source;
    }
    QStringList expected;
    for (const SettingsForm::Text &text : SettingsForm::allTexts()) {
        if (*text.source)
            expected << QString::fromUtf8(text.source);
    }
    formSources.sort();
    expected.sort();
    QCOMPARE(formSources, expected);
    // 361 texts, and the two of the Club Log application key: its label and its tool tip.
    QCOMPARE(formSources.size(), 363);
    // A fixed text may be translated on another widget ("1200" of the other baud-rate lists), but
    // it adds no lookup of its own.
    for (const SettingsForm::Text &text : SettingsForm::fixedTexts) {
        const QString source = QString::fromUtf8(text.source);
        QCOMPARE(formSources.count(source), expected.count(source));
    }
}

void TestSettingsForm::fixedTextsStayOutOfRetranslation_data()
{
    QTest::addColumn<SettingsForm::Text>("text");
    addTextRows(SettingsForm::fixedTexts);
}

// The set-up sets these once; retranslating the form leaves whatever they hold, while the texts
// of the retranslation come back.
void TestSettingsForm::fixedTextsStayOutOfRetranslation()
{
    QFETCH(SettingsForm::Text, text);
    SettingsFormHost host;
    write(&host, text, QStringLiteral("changed"));
    host.setWindowTitle(QStringLiteral("changed"));
    host.form.retranslateUi(&host);
    QCOMPARE(SettingsForm::read(&host, text), QStringLiteral("changed"));
    QCOMPARE(host.windowTitle(), QStringLiteral("Settings"));
}

// A real catalogue that translates two texts changes exactly the widgets that carry them.
void TestSettingsForm::compiledCatalogue()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString qm = dir.filePath(QStringLiteral("settingsform_cs.qm"));
    QProcess lrelease;
    lrelease.start(QStringLiteral(LRELEASE_BINARY),
                   {QStringLiteral("-silent"), QStringLiteral(TUVO_TEST_DATA_DIR "/i18n/settingsform_cs.ts"),
                    QStringLiteral("-qm"), qm});
    QVERIFY(lrelease.waitForFinished(30000));
    QCOMPARE(lrelease.exitCode(), 0);

    QTranslator catalogue;
    QVERIFY(catalogue.load(qm));
    QCoreApplication::installTranslator(&catalogue);
    SettingsFormHost translated;
    QCoreApplication::removeTranslator(&catalogue);

    const QHash<QString, QString> translations = {{QStringLiteral("Station"), QStringLiteral("Stanice")},
                                                  {QStringLiteral("Profile Name"), QStringLiteral("Název profilu")}};
    int changed = 0;
    for (const QList<SettingsForm::Text> &texts : {SettingsForm::allTexts(), SettingsForm::fixedTexts}) {
        for (const SettingsForm::Text &text : texts) {
            const QString source = QString::fromUtf8(text.source);
            const QString expected = translations.value(source, source);
            QVERIFY2(SettingsForm::read(&translated, text) == expected, qPrintable(SettingsForm::describe(text)));
            changed += expected != source;
        }
    }
    QVERIFY(changed >= 2);
    // The window title and the untranslated captions stay as written.
    QCOMPARE(translated.windowTitle(), QStringLiteral("Settings"));
    QCOMPARE(translated.form.tabWidget->tabText(1), QStringLiteral("Equipment"));
}

void TestSettingsForm::focusChainList()
{
    QCOMPARE(SettingsForm::focusChain.size(), 185);
    QCOMPARE(QSet<QString>(SettingsForm::focusChain.begin(), SettingsForm::focusChain.end()).size(), 185);
    QCOMPARE(SettingsForm::focusChain.first(), QStringLiteral("stationProfileNameEdit"));
    QCOMPARE(SettingsForm::focusChain.last(), QStringLiteral("shortcutsTableView"));
}

// Walking the chain once round from its first widget meets the listed widgets in list order.
void TestSettingsForm::focusChainOrder()
{
    for (const QString &name : SettingsForm::focusChain)
        QVERIFY2(m_plain->findChild<QWidget *>(name), qPrintable(name));
    const QStringList &expected = SettingsForm::focusChain;

    QWidget *start = m_plain->form.stationProfileNameEdit;
    QStringList walked;
    QWidget *widget = start;
    int steps = 0;
    do {
        if (SettingsForm::focusChain.contains(widget->objectName()))
            walked << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != start && ++steps < 100000);
    QCOMPARE(walked, expected);
}

// Tab on the shown dialog moves through the chain as the operator sees it.
void TestSettingsForm::tabFollowsTheChain()
{
    SettingsFormHost host;
    host.show();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    QStringList expected;
    for (const QString &name : SettingsForm::focusChain) {
        auto *widget = host.findChild<QWidget *>(name);
        if (widget && widget->isVisible())
            expected << name;
    }
    // Past the last visible widget of the chain, Tab reaches the next page tabs.
    host.form.stationProfileNameEdit->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), host.form.stationProfileNameEdit);
    QStringList visited{QApplication::focusWidget()->objectName()};
    while (visited.size() < expected.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        // The page tabs take focus through their tab bar.
        QWidget *named = qobject_cast<QTabBar *>(focus) ? focus->parentWidget() : focus;
        visited << named->objectName();
    }
    QCOMPARE(visited, expected);
}

void TestSettingsForm::pages_data()
{
    QTest::addColumn<QStringList>("path");   // the page and the pages it lies in, outermost first
    QTest::addColumn<QString>("content");    // the groups or widgets that must be drawn on it, blank-separated

    // One row per page. A table without the dialog's model is blank: the page tests draw them filled.
    QTest::newRow("station") << QStringList{"stationTab"} << "stationProfileGroup";
    QTest::newRow("antennas") << QStringList{"equipmentTab", "antennasTab"} << "antennasProfileGroup antProfileGroup";
    QTest::newRow("cw keyers") << QStringList{"equipmentTab", "cwTab"}
                               << "cwProfileGroup cwShortcutProfileGroup cwPortEdit cwBaudSelect cwShortcutF7MacroEdit";
    QTest::newRow("rigs") << QStringList{"equipmentTab", "rigsTab"}
                          << "rigProfileGroup rigGetModeCheckBox rigDXSpots2RigCheckBox rigShareAdvancedButton "
                             "rigPollIntervalSpinBox rigSerialPage rigPortEdit rigPTTTypeCombo";
    QTest::newRow("rotators") << QStringList{"equipmentTab", "rotsTab"}
                              << "rotsProfileGroup_2 rotProfileGroup rotSerialPage rotParitySelect groupBox_2 "
                                 "rotUsrButtonGroup rotUsrButtonSpinBox4";
    QTest::newRow("callbook") << QStringList{"callbooTab"} << "groupBox_11 groupBox groupBox_10 groupBox_3";
    QTest::newRow("clubs") << QStringList{"clubsTab"} << "clubListGroup";
    QTest::newRow("clublog") << QStringList{"syncQSLTab", "clublogSyncQSLTab"}
                             << "clublogEmailEdit clublogPasswordEdit clublogApiKeyEdit clublogUploadImmediatelyCheckbox";
    QTest::newRow("eqsl") << QStringList{"syncQSLTab", "eqslSyncQSLTab"} << "eqslUsernameEdit eqslPasswordEdit";
    QTest::newRow("hrdlog") << QStringList{"syncQSLTab", "hrdlogSyncQSLTab"}
                            << "hrdlogCallsignEdit hrdlogUploadCodeEdit hrdlogOnAirCheckBox";
    QTest::newRow("lotw") << QStringList{"syncQSLTab", "lotwSyncQSLTab"}
                          << "lotwUsernameEdit lotwPasswordEdit lotwtqslPathLabel tqslPathEdit tqslPathButton "
                             "tqslAutoButton tqslVersionLabel lotwTextMessage";
    QTest::newRow("qrz") << QStringList{"syncQSLTab", "qrzSyncQSLTab"}
                         << "qrzApiKeyEdit groupBox_5 qrzCallsignApiKeyAddButton qrzCallsignApiKeyDelButton";
    QTest::newRow("wavelog") << QStringList{"syncQSLTab", "wavelog"}
                             << "wavelogAddQSOEndpointEdit wavelogApiKeyEdit";
    QTest::newRow("startup adi") << QStringList{"syncQSLTab", "adifFilesSyncQSLTab"}
                                 << "adifRecoveryDescriptionLabel adifFileAddButton adifFileRemoveButton "
                                    "adifRecoveryCustomQslGroupBox";
    QTest::newRow("others") << QStringList{"syncQSLTab", "othersTab"} << "groupBox_4";
    QTest::newRow("chat") << QStringList{"chatTab", "vhcTab"}
                          << "vhcUsernameEdit vhcPasswordEdit vhcSecurityNoticeLabel";
    QTest::newRow("bands") << QStringList{"bandsTab"}
                           << "bandmapGuideLabel bandmapGuideComboBox editBandmapGuideButton bandTableHelpLabel";
    QTest::newRow("modes") << QStringList{"modesTab"} << "label_3";
    QTest::newRow("network") << QStringList{"networkTab"}
                             << "groupBox_15 wsjtForwardEdit wsjtPortSpin wsjtMulticastAddressEdit "
                                "wsjtMulticastTTLSpin groupBox_17 notifLogIDEdit notifRigEdit";
    QTest::newRow("gui") << QStringList{"guiTab"}
                         << "dateFormatSystemRadioButton dateFormatStringEdit dateFormatDocLabel "
                            "timeFormat12RadioButton unitFormatImperialRadioButton qsoStatusColorsGroupBox "
                            "qsoStatusColorsDefaultsButton shortcutTitleLabel";
    QTest::newRow("danger zone") << QStringList{"dangeZoneTab"}
                                 << "dangerLabel deleteAllQSOsButton deleteAllPasswordsButton";
}

// A picture of every page, kept in the screenshot folder: it fails on a blank
// dialog, a missing tab bar, an empty page or a page whose widgets are cut off.
void TestSettingsForm::pages()
{
    QFETCH(QStringList, path);
    QFETCH(QString, content);

    SettingsFormHost host;
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QWidget *page = nullptr;
    for (const QString &name : path) {
        page = host.findChild<QWidget *>(name);
        QVERIFY2(page, qPrintable(name));
        for (QWidget *up = page->parentWidget(); up; up = up->parentWidget()) {
            if (auto *tabs = qobject_cast<QTabWidget *>(up)) {
                tabs->setCurrentWidget(page);
                break;
            }
        }
    }
    QTRY_VERIFY(page->isVisible());
    QList<QWidget *> shown;
    for (const QString &name : content.split(QLatin1Char(' '))) {
        auto *widget = host.findChild<QWidget *>(name);
        QVERIFY2(widget && widget->isVisible(), qPrintable(name));
        shown << widget;
    }

    Screenshot shot(QStringLiteral("settings-%1.png").arg(path.last()), Screenshot::Keep::Always);
    const QImage image = host.grab().toImage();
    QVERIFY(shot.save(image));

    QVERIFY2(SettingsForm::colourCount(image, image.rect()) >= 8, "blank dialog");
    QTabBar *bar = host.form.tabWidget->tabBar();
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->count(), 11);
    QVERIFY2(SettingsForm::colourCount(image, SettingsForm::rectIn(bar, &host)) >= 4, "tab bar not drawn");
    for (QWidget *widget : std::as_const(shown))
        QVERIFY2(SettingsForm::colourCount(image, SettingsForm::rectIn(widget, &host)) >= 4,
                 qPrintable(widget->objectName() + " not drawn"));

    // Nothing is cut off: every visible widget of the page lies inside the page and gets at
    // least its minimum size. A group box with a minimum width of its own may be squeezed a few
    // pixels below what its contents ask for when the dialog is at its widest; that eats the
    // padding around a check box's text, not the text.
    const int squeeze = 5;
    const QRect pageRect = page->rect();
    for (QWidget *widget : page->findChildren<QWidget *>()) {
        // A table's corner button has no size until the table has a model.
        if (!widget->isVisible() || widget->isWindow() || widget->size().isEmpty())
            continue;
        const QRect area = SettingsForm::rectIn(widget, page);
        QVERIFY2(pageRect.contains(area), qPrintable(widget->objectName()));
        if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")))
            continue;   // the parts of a toolkit widget
        const QSize minimum = widget->minimumSizeHint().expandedTo(widget->minimumSize());
        QVERIFY2(widget->width() + squeeze >= qMin(minimum.width(), widget->maximumWidth())
                     && widget->height() >= qMin(minimum.height(), widget->maximumHeight()),
                 qPrintable(QStringLiteral("%1 is %2 x %3, needs %4 x %5")
                                .arg(widget->objectName())
                                .arg(widget->width())
                                .arg(widget->height())
                                .arg(minimum.width())
                                .arg(minimum.height())));
    }
}

QTEST_MAIN(TestSettingsForm)
#include "tst_settingsform.moc"
