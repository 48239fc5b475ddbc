/*
 * Checks that the program's translation catalogues match its source texts and that loaded
 * catalogues reach the user interface, the database and the data layer. One test runs the
 * catalogue build tools on a temporary copy of the German catalogue and compares message keys.
 * Another requires all six catalogues to hold the same keys and no translations. The last two load
 * catalogues through setupTranslator and inspect the settings form, a SQL query and
 * Data::statusToText. Tests share the translators parented to qApp, which cleanup and each loading
 * test remove first, and one test database that lives for the whole run.
 */
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include <memory>

#include "app/startup.h"
#include "common/testdatabase.h"
#include "data/data.h"
#include "data/dxccstatus.h"
#include "ui/settingsdialog.h"

namespace {

// The shipped languages. German is the reference in sixCataloguesAgree and is also in this list,
// so it is compared with itself as well, which still checks that it reads without error.
const QStringList languages = {QStringLiteral("cs"), QStringLiteral("de"), QStringLiteral("es"),
                               QStringLiteral("fr"), QStringLiteral("it"), QStringLiteral("zh_CN")};

QString catalogue(const QString &lang)
{
    // TUVO_I18N_DIR is joined to the literal at compile time; for "cs" this yields
    // <dir>/tuvo_cs.ts.
    return QStringLiteral(TUVO_I18N_DIR "/tuvo_%1.ts").arg(lang);
}

// What a catalogue holds, as lupdate keys it: context, source text and disambiguation.
struct Catalogue
{
    // One key per message: context, source and comment joined by the 0x1f character, so a message
    // repeated in the catalogue counts once.
    QSet<QString> keys;
    // Every context name seen, including contexts whose messages are all duplicates.
    QSet<QString> contexts;
    // Number of translation elements that carry a finished or non-empty translation; zero means
    // nothing is translated yet.
    int translated = 0;
    // Empty when the file opened and parsed; otherwise the open or XML error, and the sets may be
    // partial.
    QString error;
};

// Turns a key back into readable form for failure messages. value() yields an empty string for a
// missing part, so a short key cannot overrun; "Data\x1fNew Entity\x1f" becomes Data: "New Entity"
// with no parentheses.
QString describeKey(const QString &key)
{
    QStringList parts = key.split(QChar(0x1f));
    QString text = parts.value(0) + QStringLiteral(": \"") + parts.value(1) + QLatin1Char('"');
    if (!parts.value(2).isEmpty())
        text += QStringLiteral(" (") + parts.value(2) + QLatin1Char(')');
    return text;
}

// Streams the .ts XML and tracks the current context, source and comment. The key is stored at
// each translation element, so it relies on translation coming after source and comment inside a
// message.
Catalogue readCatalogue(const QString &path)
{
    Catalogue result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    QString comment;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
            result.contexts.insert(context);
        } else if (name == QLatin1String("message")) {
            // Reset at each message so a message without a comment does not inherit the previous
            // message's comment.
            source.clear();
            comment.clear();
        } else if (name == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (name == QLatin1String("comment")) {
            comment = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            // An entry counts as translated unless it is marked unfinished and its text is blank;
            // an unfinished entry that already has text still counts.
            const bool unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            // IncludeChildElements collects text from numerus-form children instead of stopping
            // with an unexpected-element error.
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (!unfinished || !text.trimmed().isEmpty())
                ++result.translated;
            result.keys.insert(context + QChar(0x1f) + source + QChar(0x1f) + comment);
        }
    }
    // A parse error ends the loop via atEnd; callers must check error before trusting the sets.
    if (xml.hasError())
        result.error = xml.errorString();
    return result;
}

// Sorted, readable key list for failure messages, capped at 25 lines; 30 keys give 25 lines plus
// "... and 5 more". Lines are joined with a newline and two spaces to match the indentation of the
// messages that embed them.
QString listed(const QSet<QString> &keys)
{
    QStringList lines;
    for (const QString &key : keys)
        lines << describeKey(key);
    lines.sort();
    if (lines.size() > 25) {
        const qsizetype more = lines.size() - 25;
        lines = lines.mid(0, 25);
        lines << QStringLiteral("... and %1 more").arg(more);
    }
    return lines.join(QStringLiteral("\n  "));
}

// Runs a tool and returns true only if it finished within 240 s, exited normally and returned 0.
// Merged channels put stderr into output, so a failure message shows the tool's complaints; after
// a timeout, output holds whatever was produced so far.
bool run(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(240000);
    *output = QString::fromLocal8Bit(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Only translators parented to qApp are found; each is uninstalled before it is deleted.
void removeTranslators()
{
    for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// Lists the files of the installed translators, so a test can check which catalogues were loaded.
QStringList installedTranslatorFiles()
{
    QStringList files;
    for (QTranslator *translator : qApp->findChildren<QTranslator *>())
        files << translator->filePath();
    return files;
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void cataloguesHoldEveryText();
    void sixCataloguesAgree();
    void bundledCatalogues_data();
    void bundledCatalogues();
    void catalogueReachesFormDatabaseAndData();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TestTranslations::initTestCase()
{
    // Created once before any test; the last test's translate_to_locale query runs against it.
    m_db = std::make_unique<TestDatabase>();
}

void TestTranslations::cleanup()
{
    // Runs after each test so one test's catalogues cannot change the texts another test sees.
    removeTranslators();
}

// lupdate over the program, with the options and the project of the refresh command, into a
// copy of the committed catalogue: the copy must hold exactly the committed entries.
void TestTranslations::cataloguesHoldEveryText()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Works on a copy so lupdate never rewrites the committed catalogue.
    const QString copy = dir.filePath(QStringLiteral("tuvo_de.ts"));
    QVERIFY(QFile::copy(catalogue(QStringLiteral("de")), copy));
    // The copy is made owner-writable so lupdate can rewrite it whatever mode the committed file
    // has.
    QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QString project = dir.filePath(QStringLiteral("project.json"));

    QString output;
    // CMake in script mode builds the lupdate project file from the configured template into the
    // temporary directory.
    QVERIFY2(run(QStringLiteral(CMAKE_BINARY),
                 {QStringLiteral("-DIN_FILE=" LUPDATE_PROJECT_IN), QStringLiteral("-DOUT_FILE=") + project,
                  QStringLiteral("-P"), QStringLiteral(LUPDATE_PROJECT_SCRIPT)},
                 &output),
             qPrintable(output));
    // -no-obsolete drops entries the program no longer has and -locations none keeps source
    // positions out of the file, so only real text changes alter the key set.
    QVERIFY2(run(QStringLiteral(LUPDATE_BINARY),
                 {QStringLiteral("-project"), project, QStringLiteral("-no-obsolete"), QStringLiteral("-locations"),
                  QStringLiteral("none"), QStringLiteral("-ts"), copy},
                 &output),
             qPrintable(output));

    const Catalogue committed = readCatalogue(catalogue(QStringLiteral("de")));
    const Catalogue current = readCatalogue(copy);
    QVERIFY2(committed.error.isEmpty(), qPrintable(committed.error));
    QVERIFY2(current.error.isEmpty(), qPrintable(current.error));
    // Keys the program has but the committed catalogue lacks; the next line is the reverse. Only
    // keys are compared, not translations.
    const QSet<QString> missing = current.keys - committed.keys;
    const QSet<QString> extra = committed.keys - current.keys;
    QVERIFY2(missing.isEmpty() && extra.isEmpty(),
             qPrintable(QStringLiteral("The translation catalogues are out of date. Refresh them with\n"
                                       "  cmake --build build --target update_translations\n"
                                       "Missing from res/i18n:\n  %1\nNo longer in the program:\n  %2")
                            .arg(listed(missing), listed(extra))));
}

// One set of entries in all six, the form's and the database's contexts among them, and not a
// single translation: the catalogues wait for translators.
void TestTranslations::sixCataloguesAgree()
{
    const Catalogue reference = readCatalogue(catalogue(QStringLiteral("de")));
    QVERIFY2(reference.error.isEmpty(), qPrintable(reference.error));
    // A near-empty reference would let every per-language comparison below pass, so a lower bound
    // on its size is required.
    QVERIFY(reference.keys.size() > 2000);
    for (const char *context : {"SettingsDialog", "DBStrings", "Data", "MainWindow"})
        QVERIFY2(reference.contexts.contains(QLatin1String(context)), context);
    // The literal is split after \x1f because "Ca" are hex digits and would otherwise extend the
    // escape. The trailing separator stands for an empty comment.
    QVERIFY(reference.keys.contains(QStringLiteral("DBStrings\x1f" "Canada\x1f")));
    QVERIFY(reference.keys.contains(QStringLiteral("DBStrings\x1f" "PHONE\x1f")));
    // The menu's pack and unpack texts are found in the main window's context.
    QVERIFY(reference.keys.contains(QStringLiteral("MainWindow\x1f" "Pack Data && Settings\x1f")));

    for (const QString &lang : languages) {
        const Catalogue other = readCatalogue(catalogue(lang));
        QVERIFY2(other.error.isEmpty(), qPrintable(lang + QStringLiteral(": ") + other.error));
        // On mismatch, prints the keys found in either catalogue but not in both.
        QVERIFY2(other.keys == reference.keys,
                 qPrintable(lang + QStringLiteral(" differs from de:\n  ") + listed((other.keys - reference.keys) + (reference.keys - other.keys))));
        // Every catalogue must still be untranslated.
        QCOMPARE(other.translated, 0);
    }
}

void TestTranslations::bundledCatalogues_data()
{
    // One row per shipped language, named by its code.
    QTest::addColumn<QString>("lang");
    for (const QString &lang : languages)
        QTest::newRow(qPrintable(lang)) << lang;
}

// Each language loads the toolkit's catalogue and the bundled one; the form keeps its source
// texts (nothing is translated yet) while the toolkit's standard buttons follow the language.
void TestTranslations::bundledCatalogues()
{
    QFETCH(QString, lang);
    // Starts the row from no installed translators, whatever ran before it.
    removeTranslators();
    // An empty third argument leaves only the language; the checks below expect the bundled
    // resource catalogue and the toolkit's catalogue for it.
    setupTranslator(qApp, lang, QString());

    const QStringList files = installedTranslatorFiles();
    QVERIFY2(files.contains(QStringLiteral(":/i18n/tuvo_") + lang + QStringLiteral(".qm")), qPrintable(files.join(u' ')));
    // The toolkit's catalogue comes from Qt's translations directory, so this row needs Qt's own
    // translations installed for the language.
    const QString toolkit = QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qt_") + lang + QStringLiteral(".qm"));
    QVERIFY2(files.contains(toolkit), qPrintable(files.join(u' ')));

    SettingsDialog dialog;
    auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    QVERIFY(tabs);
    // The bundled catalogues hold no translations, so the form and Data keep their English source
    // texts.
    QCOMPARE(tabs->tabText(0), QStringLiteral("Station"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Settings"));
    QCOMPARE(Data::statusToText(DxccStatus::NewEntity), QStringLiteral("New Entity"));

    auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QVERIFY(buttons);
    const QString save = buttons->button(QDialogButtonBox::Save)->text();
    // Both the plain and the mnemonic English forms are rejected, so any translated Save text
    // passes; only German is checked exactly.
    QVERIFY2(save != QLatin1String("Save") && save != QLatin1String("&Save"), qPrintable(save));
    if (lang == QLatin1String("de"))
        QCOMPARE(save, QStringLiteral("Speichern"));
}

// A catalogue with one translation in each of three contexts changes the settings form, the
// database function translate_to_locale and Data: the keys the catalogues hold are the ones the
// program looks up.
void TestTranslations::catalogueReachesFormDatabaseAndData()
{
    QTemporaryDir dir;
    // The test catalogue is compiled into a temporary .qm so nothing in the source tree is
    // written.
    const QString qm = dir.filePath(QStringLiteral("wired_cs.qm"));
    QString output;
    QVERIFY2(run(QStringLiteral(LRELEASE_BINARY),
                 {QStringLiteral("-silent"), QStringLiteral(TUVO_TEST_DATA_DIR "/i18n/wired_cs.ts"), QStringLiteral("-qm"), qm},
                 &output),
             qPrintable(output));
    removeTranslators();
    // The compiled file is passed as the third argument and must appear among the installed
    // translators.
    setupTranslator(qApp, QStringLiteral("cs"), qm);
    QVERIFY(installedTranslatorFiles().contains(qm));

    SettingsDialog dialog;
    // Translated by the test catalogue, while the window title has no entry there and stays in
    // English.
    QCOMPARE(dialog.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->tabText(0), QStringLiteral("Stanice"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Settings"));

    QSqlQuery query;
    // Canada has an entry in the test catalogue and Alaska does not, so the second column shows
    // the untranslated source text coming back.
    QVERIFY(query.exec(QStringLiteral("SELECT translate_to_locale('Canada'), translate_to_locale('Alaska')")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("Kanada"));
    QCOMPARE(query.value(1).toString(), QStringLiteral("Alaska"));

    // NewEntity is translated; NewBand has no entry and stays in English.
    QCOMPARE(Data::statusToText(DxccStatus::NewEntity), QStringLiteral("Nová země"));
    QCOMPARE(Data::statusToText(DxccStatus::NewBand), QStringLiteral("New Band"));
}

int main(int argc, char *argv[])
{
    // The application must exist before the test object, because the tests create widgets and
    // install translators on qApp.
    QApplication app(argc, argv);
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translations.moc"
