// The rigctld advanced dialog offscreen: the version shown for a preset, typed, detected or
// browsed path once the executable has answered in the background (stand-in executables count
// their version queries), the values the caller reads back, and a screenshot of the three rows.

#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "common/dialoganswerer.h"
#include "data/rigprofile.h"
#include "rig/righelpers.h"
#include "ui/rigctldadvanceddialog.h"

using namespace RigTest;

namespace {

// The full line the executable prints for its version; every test that uses it expects the dialog
// to show only the three numbers, "4.5.4", and to drop the program name, build date and hash.
const QString version454 = QStringLiteral("rigctl Hamlib 4.5.4 Jan 10 01:31:41Z 2023 SHA=921cc5");

// Builds the exact rich text the version label must hold for a version that was read; the tests
// compare the label text with this literally, so any change to the dialog's markup fails every
// such comparison.
QString green(const QString &text)
{
    return QStringLiteral("<span style=\"color: green;\">✓ %1</span>").arg(text);
}

// The label expected whenever no version comes back: a missing path, a folder, a plain file, an
// executable that prints nothing, or output without a version line.
const QString notFound = QStringLiteral("<span style=\"color: red;\">✗ Not found</span>");

// Finds the dialog's children by object name once, so each test can reach them directly; a member
// is null when no child has that name and type, and the timer is simply the first QTimer child
// found.
struct DialogParts
{
    explicit DialogParts(RigctldAdvancedDialog &dialog)
        : pathEdit(dialog.findChild<QLineEdit *>(QStringLiteral("pathEdit")))
        , argsEdit(dialog.findChild<QLineEdit *>(QStringLiteral("argsEdit")))
        , version(dialog.findChild<QLabel *>(QStringLiteral("versionValueLabel")))
        , browseButton(dialog.findChild<QPushButton *>(QStringLiteral("browseButton")))
        , autoButton(dialog.findChild<QPushButton *>(QStringLiteral("autoButton")))
        , buttonBox(dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")))
        , timer(dialog.findChild<QTimer *>())
    {
    }

    // True only when all seven lookups found a child; form() asserts it, and the other tests
    // dereference the members without checking.
    bool complete() const { return pathEdit && argsEdit && version && browseButton && autoButton && buttonBox && timer; }

    QLineEdit *pathEdit;
    QLineEdit *argsEdit;
    QLabel *version;
    QPushButton *browseButton;
    QPushButton *autoButton;
    QDialogButtonBox *buttonBox;
    QTimer *timer;
};

// Pixels of the image whose colour is close to the given one.
int pixelsNear(const QImage &image, const QRect &area, QColor colour)
{
    // The area is inclusive at both ends, because QRect::bottom() and right() are top + height - 1
    // and left + width - 1, so the loops visit exactly the area's pixels.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel must differ by less than 40; for the target (0,128,0), a pixel at
            // (20,150,10) counts and one at (0,168,0) does not, since 168 - 128 = 40 is not below
            // 40.
            if (qAbs(pixel.red() - colour.red()) < 40 && qAbs(pixel.green() - colour.green()) < 40
                && qAbs(pixel.blue() - colour.blue()) < 40)
                ++count;
        }
    }
    return count;
}

} // namespace

// All test functions share one temporary folder for the executables they write; cleanup() runs
// after every function, and after every data row, to reset the query count and the screenshot.
class TestRigctldAdvancedDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void form();
    void presetPathShowsItsVersion_data();
    void presetPathShowsItsVersion();
    void typingQueriesOnceAfterTheLastKey();
    void emptyFieldShowsTheDetectedRigctld_data();
    void emptyFieldShowsTheDetectedRigctld();
    void autoDetectFillsTheField();
    void browse_data();
    void browse();
    void okAndCancel_data();
    void okAndCancel();
    void screenshot();

private:
    // Created once for the whole run, so executables written by earlier tests stay in it for later
    // ones.
    QTemporaryDir m_dir;
    // The tests read this file with lineCount() and expect one line per version query made by the
    // executables written into the folder.
    QString m_countFile;
    // Set only by screenshot(); cleanup() uses it to decide whether the picture is kept.
    QString m_screenshotPath;
};

void TestRigctldAdvancedDialog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Several tests expect the installed rigctld to report 4.5.4, so the run stops here with a
    // reason when it is absent.
    QVERIFY2(QFile::exists(QStringLiteral("/usr/bin/rigctld")), "rigctld (libhamlib-utils) is not installed");
    m_countFile = m_dir.filePath(QStringLiteral("queries"));
}

void TestRigctldAdvancedDialog::cleanup()
{
    // Deleting the file makes the next test's count start at zero; when the file is already
    // missing, QFile::remove just returns false.
    QFile::remove(m_countFile);
    // The screenshot stays only when its test failed.
    if (!m_screenshotPath.isEmpty() && !QTest::currentTestFailed())
        QFile::remove(m_screenshotPath);
    // Cleared so that the cleanup() of a later test does not delete a picture it did not take.
    m_screenshotPath.clear();
}

void TestRigctldAdvancedDialog::form()
{
    // Checks the fixed setup: typing is debounced by a single-shot timer of 500 ms, and building
    // the dialog leaves that timer stopped.
    RigctldAdvancedDialog dialog;
    const DialogParts parts(dialog);
    QVERIFY(parts.complete());
    QCOMPARE(dialog.objectName(), QStringLiteral("RigctldAdvancedDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Rigctld Advanced Settings"));
    QCOMPARE(parts.pathEdit->placeholderText(), QStringLiteral("Leave empty for auto-detection"));
    QCOMPARE(parts.argsEdit->placeholderText(), QStringLiteral("e.g. -v -v for verbose logging"));
    QVERIFY(parts.pathEdit->isClearButtonEnabled());
    QVERIFY(parts.argsEdit->isClearButtonEnabled());
    QCOMPARE(parts.autoButton->toolTip(), QStringLiteral("Auto-detect Rigctld path"));
    QCOMPARE(parts.buttonBox->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QVERIFY(parts.timer->isSingleShot());
    QCOMPARE(parts.timer->interval(), 500);
    QVERIFY(!parts.timer->isActive());
}

void TestRigctldAdvancedDialog::presetPathShowsItsVersion_data()
{
    // A non-empty name makes the test write an executable of that name into the folder; leading
    // and trailing blanks in it are kept in the preset path.
    QTest::addColumn<QString>("name");          // of a stand-in in the test folder; "" a path of its own
    QTest::addColumn<QString>("versionLine");
    QTest::addColumn<QString>("path");          // used when name is empty; "{dir}" is the test folder
    QTest::addColumn<QString>("label");

    QTest::newRow("rigctld 4.5.4") << "rigctld" << version454 << "" << green("4.5.4");
    QTest::newRow("an old rigctld still shows") << "rigctld-old" << "rigctld Hamlib 3.3.0" << "" << green("3.3.0");
    // The executable is written under the trimmed name, but the preset keeps the blanks, so the
    // dialog must trim before it runs the path while the field still shows the text unchanged.
    QTest::newRow("blanks around the path") << " rigctld-blanks " << version454 << "" << green("4.5.4");
    QTest::newRow("no version line") << "not-rigctld" << "Usage: something else" << "" << notFound;
    QTest::newRow("silent executable") << "silent" << "" << "" << notFound;
    // The .txt file is given a valid-looking version line, so notFound proves the dialog runs the
    // path rather than reading the file's text.
    QTest::newRow("plain file") << "" << "" << "{dir}/queries-not-a-program.txt" << notFound;
    QTest::newRow("folder") << "" << "" << "{dir}" << notFound;
    QTest::newRow("missing file") << "" << "" << "{dir}/missing/rigctld" << notFound;
}

void TestRigctldAdvancedDialog::presetPathShowsItsVersion()
{
    QFETCH(QString, name);
    QFETCH(QString, versionLine);
    QFETCH(QString, path);
    QFETCH(QString, label);

    QString preset;
    if (!name.isEmpty()) {
        writeFakeRigctld(m_dir.path(), name.trimmed(), versionLine, m_countFile);
        // Keeps the blanks and swaps in the full path; " rigctld-blanks " becomes "
        // <dir>/rigctld-blanks ".
        preset = name.replace(name.trimmed(), m_dir.filePath(name.trimmed()));
    } else {
        preset = QString(path).replace(QStringLiteral("{dir}"), m_dir.path());
        // Only the plain-file row is created here; the folder row uses the test folder itself, and
        // the missing-file row points below a folder that does not exist.
        if (preset.endsWith(QLatin1String(".txt"))) {
            QFile text(preset);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("rigctl Hamlib 4.5.4\n");
        }
    }

    RigctldAdvancedDialog dialog;
    const DialogParts parts(dialog);
    // A preset goes straight to a query: the assertions below expect the label without any typing,
    // and expect the debounce timer not to be left running.
    dialog.setRigctldPath(preset);

    // The query runs in the background, so the label is polled until it matches or QTRY_COMPARE's
    // default timeout ends.
    QTRY_COMPARE(parts.version->text(), label);
    QCOMPARE(parts.version->textFormat(), Qt::RichText);
    QVERIFY(!parts.timer->isActive());
    QCOMPARE(parts.pathEdit->text(), preset);
    // Exactly one line in the count file: setting the preset asks the executable once.
    if (!name.isEmpty())
        QCOMPARE(lineCount(m_countFile), 1);
}

void TestRigctldAdvancedDialog::typingQueriesOnceAfterTheLastKey()
{
    // Every prefix of the file name is an executable of its own, so a query made while typing
    // would be counted too.
    const QString name = QStringLiteral("rigctld");
    const QString script = writeFakeRigctld(m_dir.path(), name, version454, m_countFile);
    // Links "r", "ri", … "rigctl" to the same script, so every text reached while typing is a
    // runnable path with a version, and any query made before the last key would add a line to the
    // count.
    for (int length = 1; length < name.size(); ++length)
        QVERIFY(QFile::link(script, m_dir.filePath(name.left(length))));

    RigctldAdvancedDialog dialog;
    const DialogParts parts(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QElapsedTimer sinceLastKey;
    // Restarted on every change, so after typing it measures the time since the last key.
    connect(parts.pathEdit, &QLineEdit::textChanged, this, [&sinceLastKey] { sinceLastKey.start(); });
    QTest::keyClicks(parts.pathEdit, m_dir.path() + QLatin1Char('/'));
    // Slower than typing fast, faster than the delay: no query until the typing stops.
    QTest::keyClicks(parts.pathEdit, name, Qt::NoModifier, 150);
    QVERIFY(parts.timer->isActive());
    // Keys 150 ms apart keep restarting the 500 ms single-shot timer, so no query has run yet.
    QCOMPARE(lineCount(m_countFile), 0);

    QTRY_COMPARE(lineCount(m_countFile), 1);
    // One query, no sooner than 450 ms after the last key: the 500 ms interval with 50 ms of slack
    // for timer inaccuracy.
    QVERIFY2(sinceLastKey.elapsed() >= 450, qPrintable(QString::number(sinceLastKey.elapsed())));
    QTRY_COMPARE(parts.version->text(), green("4.5.4"));
    // Waiting longer than the interval proves the timer does not fire a second query on its own.
    QTest::qWait(800);
    QCOMPARE(lineCount(m_countFile), 1);

    // Clearing the field is a change like any other.
    parts.pathEdit->clear();
    // Clearing emits textChanged, which restarts the same debounce timer.
    QVERIFY(parts.timer->isActive());
    // An empty field is resolved to the installed rigctld, whose path is appended in brackets;
    // that executable writes no count line, so the count stays at 1.
    QTRY_COMPARE(parts.version->text(), green("4.5.4") + QStringLiteral(" (/usr/bin/rigctld)"));
    QCOMPARE(lineCount(m_countFile), 1);
}

void TestRigctldAdvancedDialog::emptyFieldShowsTheDetectedRigctld_data()
{
    QTest::addColumn<QString>("path");

    // The null row skips setRigctldPath() altogether, to show that a freshly built dialog also
    // detects rigctld.
    QTest::newRow("new dialog") << QString();
    QTest::newRow("preset empty") << "";
    QTest::newRow("preset blanks") << "   ";
}

void TestRigctldAdvancedDialog::emptyFieldShowsTheDetectedRigctld()
{
    QFETCH(QString, path);

    RigctldAdvancedDialog dialog;
    const DialogParts parts(dialog);
    if (!path.isNull())
        dialog.setRigctldPath(path);
    QTRY_COMPARE(parts.version->text(), green("4.5.4") + QStringLiteral(" (/usr/bin/rigctld)"));
    // The field keeps whatever was set, blanks included, while getRigctldPath() returns empty for
    // it, so the caller stores no path.
    QCOMPARE(parts.pathEdit->text(), path);
    QVERIFY(!parts.timer->isActive());
    QCOMPARE(dialog.getRigctldPath(), QString());
}

void TestRigctldAdvancedDialog::autoDetectFillsTheField()
{
    // Starts from an old version, so a label that changes to 4.5.4 proves the auto button ran a
    // new query against the detected path.
    const QString script = writeFakeRigctld(m_dir.path(), QStringLiteral("rigctld-old"), QStringLiteral("rigctld Hamlib 3.3.0"));
    RigctldAdvancedDialog dialog;
    const DialogParts parts(dialog);
    dialog.setRigctldPath(script);
    QTRY_COMPARE(parts.version->text(), green("3.3.0"));

    DialogAnswerer answerer;
    // The field is filled by the click itself; only the version query afterwards runs in the
    // background.
    QTest::mouseClick(parts.autoButton, Qt::LeftButton);
    QCOMPARE(parts.pathEdit->text(), QStringLiteral("/usr/bin/rigctld"));
    QTRY_COMPARE(parts.version->text(), green("4.5.4"));
    QVERIFY(!parts.timer->isActive());
    QCOMPARE(dialog.getRigctldPath(), QStringLiteral("/usr/bin/rigctld"));
    // Gives any message box the click might open time to appear before checking that none was
    // answered.
    QTest::qWait(100);
    QVERIFY(answerer.answered().isEmpty());
}

void TestRigctldAdvancedDialog::browse_data()
{
    QTest::addColumn<bool>("pick");

    QTest::newRow("cancelled") << false;
    QTest::newRow("a file picked") << true;
}

void TestRigctldAdvancedDialog::browse()
{
    QFETCH(bool, pick);

    // Both executables log to the same count file: 1 means only the preset was queried, 2 means
    // the picked file was queried afterwards.
    const QString before = writeFakeRigctld(m_dir.path(), QStringLiteral("rigctld-before"), version454, m_countFile);
    const QString picked = writeFakeRigctld(m_dir.path(), QStringLiteral("rigctld-picked"),
                                            QStringLiteral("rigctld Hamlib 4.6.1"), m_countFile);
    RigctldAdvancedDialog dialog;
    const DialogParts parts(dialog);
    dialog.setRigctldPath(before);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    DialogAnswerer answerer;
    QString title;
    QString startIn;
    bool listed = false;
    bool handled = false;
    // The answerer calls this for every dialog it finds, possibly more than once for the same file
    // dialog, so the flag below lets it act only once.
    answerer.setDialogHandler([&](QDialog *shown) {
        auto *files = qobject_cast<QFileDialog *>(shown);
        if (!files) {
            // Any other dialog is rejected, so an unexpected box cannot block the test.
            shown->reject();
            return;
        }
        // The wait below runs the answerer's poll again.
        if (handled)
            return;
        handled = true;
        title = files->windowTitle();
        // The file dialog is expected to open in the folder of the current path, which is the test
        // folder.
        startIn = files->directory().absolutePath();
        // The dialog lists the folder in the background and then selects the file it started
        // on; a file picked before that would be overridden. The listing also shows that an
        // executable without an extension passes the dialog's filter.
        auto *list = files->findChild<QListView *>(QStringLiteral("listView"));
        auto *model = list ? qobject_cast<QFileSystemModel *>(list->model()) : nullptr;
        // Polls every 20 ms, for up to 5 s, until the model knows the picked file.
        QDeadlineTimer deadline(5000);
        while (model && !model->index(picked).isValid() && !deadline.hasExpired())
            QTest::qWait(20);
        listed = model && model->index(picked).isValid();
        // Lets the dialog finish selecting its starting file before a name is set, as the comment
        // above explains.
        QTest::qWait(100);
        auto *nameEdit = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (pick && nameEdit) {
            // As the operator would: the name typed into the dialog's name field.
            nameEdit->setText(picked);
            static_cast<QDialog *>(files)->accept();
        } else {
            files->reject();
        }
    });
    QTest::mouseClick(parts.browseButton, Qt::LeftButton);
    // The click returns only after the file dialog has been answered, and that dialog is the only
    // one shown.
    QCOMPARE(answerer.answered().size(), 1);
    QCOMPARE(answerer.answered().first().className, QStringLiteral("QFileDialog"));
    QCOMPARE(title, QStringLiteral("Select rigctld executable"));
    QCOMPARE(startIn, m_dir.path());
    QVERIFY(listed);

    // Cancelling keeps both the field and the label of the preset, and adds no query.
    QCOMPARE(parts.pathEdit->text(), pick ? picked : before);
    QTRY_COMPARE(parts.version->text(), green(pick ? "4.6.1" : "4.5.4"));
    QVERIFY(!parts.timer->isActive());
    QCOMPARE(lineCount(m_countFile), pick ? 2 : 1);
}

void TestRigctldAdvancedDialog::okAndCancel_data()
{
    QTest::addColumn<bool>("accept");

    QTest::newRow("Cancel") << false;
    QTest::newRow("OK") << true;
}

void TestRigctldAdvancedDialog::okAndCancel()
{
    QFETCH(bool, accept);

    RigProfile profile;
    profile.rigctld_path = QStringLiteral("/usr/bin/rigctld");
    profile.rigctld_args = QStringLiteral("-v");
    // A copy of the profile, used to prove that Cancel leaves every field untouched.
    const RigProfile stored = profile;
    const QString script = writeFakeRigctld(m_dir.path(), QStringLiteral("rigctld-new"), version454);

    // What the rig-profile editor does with the dialog.
    RigctldAdvancedDialog dialog;
    dialog.setRigctldPath(profile.rigctld_path);
    dialog.setRigctldArgs(profile.rigctld_args);
    const DialogParts parts(dialog);
    QCOMPARE(parts.argsEdit->text(), QStringLiteral("-v"));

    DialogAnswerer answerer;
    answerer.setDialogHandler([&](QDialog *shown) {
        if (shown != &dialog) {
            shown->reject();
            return;
        }
        parts.pathEdit->setText(QStringLiteral("  ") + script + QStringLiteral(" "));
        parts.argsEdit->setText(QStringLiteral("  -vv -T 0.0.0.0  "));
        QDialogButtonBox::StandardButton button = accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel;
        QTest::mouseClick(parts.buttonBox->button(button), Qt::LeftButton);
    });
    // exec() runs until the handler clicks OK or Cancel in this same dialog.
    const int result = dialog.exec();
    QCOMPARE(result, accept ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // Like the profile editor, the test copies the values back only when the dialog is accepted.
    if (result == QDialog::Accepted) {
        profile.rigctld_path = dialog.getRigctldPath();
        profile.rigctld_args = dialog.getRigctldArgs();
    }

    if (accept) {
        QCOMPARE(profile.rigctld_path, script);
        QCOMPARE(profile.rigctld_args, QStringLiteral("-vv -T 0.0.0.0"));
    } else {
        QVERIFY(profile == stored);
    }
}

void TestRigctldAdvancedDialog::screenshot()
{
    RigctldAdvancedDialog dialog;
    // A set path shows the version without the bracketed path, unlike auto-detection.
    dialog.setRigctldPath(QStringLiteral("/usr/bin/rigctld"));
    dialog.setRigctldArgs(QStringLiteral("-v -v"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The version comes from the executable in the background.
    QTRY_COMPARE(dialog.findChild<QLabel *>(QStringLiteral("versionValueLabel"))->text(), green("4.5.4"));
    // A short pause lets the changed label repaint before the grab.
    QTest::qWait(50);

    const QImage image = dialog.grab().toImage();
    QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    // Remembered so that cleanup() deletes the picture when the test passes.
    m_screenshotPath = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/rigctldadvanceddialog.png");
    QVERIFY(image.save(m_screenshotPath));

    QVERIFY(image.width() >= 400 && image.height() >= 100);
    const DialogParts parts(dialog);
    // The three rows: each label and field shown, one below the other, inside the picture.
    const QList<QWidget *> rows{parts.pathEdit, parts.version, parts.argsEdit};
    const QStringList labels{"pathLabel", "versionLabel", "argsLabel"};
    // Starts at -1 so the first row, whose top is at least 0, passes the order check.
    int lastTop = -1;
    for (int i = 0; i < rows.size(); ++i) {
        auto *label = dialog.findChild<QLabel *>(labels.at(i));
        QVERIFY(label && label->isVisible() && rows.at(i)->isVisible());
        // The row's rectangle in dialog coordinates, the same ones the grabbed image uses.
        const QRect area(rows.at(i)->mapTo(&dialog, QPoint(0, 0)), rows.at(i)->size());
        QVERIFY2(image.rect().contains(area), qPrintable(labels.at(i)));
        QVERIFY(area.top() > lastTop);
        lastTop = area.top();
        const QRect labelArea(label->mapTo(&dialog, QPoint(0, 0)), label->size());
        // Each label sits entirely to the left of its field.
        QVERIFY(labelArea.right() < area.left());
        // Each label's text is drawn: dark pixels on the light background.
        QVERIFY2(pixelsNear(image, labelArea, dialog.palette().color(QPalette::WindowText)) > 20,
                 qPrintable(labels.at(i)));
    }
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("browseButton"))->isVisible());
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("autoButton"))->isVisible());
    QVERIFY(parts.buttonBox->isVisible());

    // The version is drawn in green.
    const QRect versionArea(parts.version->mapTo(&dialog, QPoint(0, 0)), parts.version->size());
    // More than 20 pixels near (0,128,0) show the version drawn in green; none near pure red shows
    // it is not the not-found text.
    QVERIFY(pixelsNear(image, versionArea, QColor(0, 128, 0)) > 20);
    QCOMPARE(pixelsNear(image, versionArea, QColor(255, 0, 0)), 0);
}

QTEST_MAIN(TestRigctldAdvancedDialog)
#include "tst_rigctldadvanceddialog.moc"
