// The TQSL row of the settings dialog's LoTW page: the version label from the real TQSL under an
// X server and from stub programs, asked off the window's thread and once per typing pause, and
// the Browse and Auto-Detect buttons.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "common/dialoganswerer.h"
#include "common/testdatabase.h"
#include "common/xvfbdisplay.h"
#include "core/logparam.h"
#include "service/lotw/lotwbase.h"
#include "settingsdialogfixture.h"
#include "ui/settingsdialog.h"

using namespace SettingsDialogFixture;

namespace {

const QString notFound = QStringLiteral("<span style=\"color: red;\">✗ Not found</span>");
const QString notTqsl = QStringLiteral("<span style=\"color: red;\">✗ Not TQSL: no TQSL version answer</span>");
const QString noAnswer = QStringLiteral("<span style=\"color: red;\">✗ No answer within 2 s</span>");

QString found(const QString &version)
{
    return QStringLiteral("<span style=\"color: green;\">✓ %1</span>").arg(version);
}

int lineCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return int(file.readAll().count('\n'));
}

} // namespace

class TestSettingsTqsl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void versionLabel_data();
    void versionLabel();
    void realTqsl();
    void windowKeepsRunning();
    void oncePerTypingPause();
    void autoDetect();
    void browse();

private:
    void writeStub(const QString &name, const QString &body);
    QString label(SettingsDialog &dialog) const;

    std::unique_ptr<TestDatabase> m_db;
    std::shared_ptr<Answers> m_answers;
    std::unique_ptr<DialogAnswerer> m_answerer;
    QTemporaryDir m_work;
    QString m_stubDir;   // holds "tqsl" and the other stubs
    QString m_emptyDir;  // a search path without TQSL
    QByteArray m_systemPath;
    QString m_realTqsl;
    XvfbDisplay m_xvfb;
};

void TestSettingsTqsl::writeStub(const QString &name, const QString &body)
{
    const QString path = m_stubDir + QLatin1Char('/') + name;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The tests narrow the search path to the stubs: the stubs' own tools are named in full.
    file.write(QStringLiteral("#!/bin/sh\nPATH=/usr/bin:/bin\necho run >> '%1/%2.runs'\n").arg(m_work.path(), name).toUtf8());
    file.write(body.toUtf8());
    file.close();
    QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
}

QString TestSettingsTqsl::label(SettingsDialog &dialog) const
{
    return dialog.findChild<QLabel *>(QStringLiteral("tqslVersionValueLabel"))->text();
}

void TestSettingsTqsl::initTestCase()
{
    m_db = openLog();
    QVERIFY(m_db);
    m_answers = std::make_shared<Answers>();
    m_answerer = answerDialogs(m_answers);
    m_systemPath = qgetenv("PATH");
    m_realTqsl = QStandardPaths::findExecutable(QStringLiteral("tqsl"));

    m_stubDir = m_work.filePath(QStringLiteral("bin"));
    m_emptyDir = m_work.filePath(QStringLiteral("empty"));
    QVERIFY(QDir().mkpath(m_stubDir));
    QVERIFY(QDir().mkpath(m_emptyDir));
    // As the real one prints it, with its exit code.
    writeStub(QStringLiteral("tqsl"), QStringLiteral("echo 'TQSL Version 2.6.5 [unknown]'\nexit 255\n"));
    // A file at the path that is no program at all.
    QFile plain(m_stubDir + QStringLiteral("/plain.txt"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    QVERIFY(plain.write("not a program\n") > 0);
    plain.close();
    writeStub(QStringLiteral("nomatch"), QStringLiteral("echo 'tqsl: unknown option'\nexit 1\n"));
    writeStub(QStringLiteral("slow"), QStringLiteral("touch '%1/slow.started'\nsleep 3\necho 'TQSL Version 2.6.5'\n"
                                                     "touch '%1/slow.done'\n")
                                          .arg(m_work.path()));
}

void TestSettingsTqsl::cleanupTestCase()
{
    qputenv("PATH", m_systemPath);
    m_answerer.reset();
    m_db.reset();
}

void TestSettingsTqsl::init()
{
    // Only the stubs, unless a row says otherwise.
    qputenv("PATH", m_emptyDir.toUtf8());
    QVERIFY(LogParam::setLotwTQSLPath(QString()));
    LotwBase::setTQSLVersionTimeoutMs(2000);
    m_answerer->clear();
}

// Each row: the stored path, whether the stubs are on the search path, the label.
void TestSettingsTqsl::versionLabel_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("stubInPath");
    QTest::addColumn<QString>("expected");

    QTest::newRow("explicit path") << "bin/tqsl" << false << found("2.6.5");
    QTest::newRow("explicit path with blanks") << "  bin/tqsl  " << false << found("2.6.5");
    QTest::newRow("empty path, found on the search path") << "" << true << found("2.6.5") + " (bin/tqsl)";
    QTest::newRow("no match") << "bin/nomatch" << false << notTqsl;
    QTest::newRow("answers after 3 s") << "bin/slow" << false << noAnswer;
    QTest::newRow("a file that is no program") << "bin/plain.txt" << false << notTqsl;
    QTest::newRow("nothing found") << "" << false << notFound;
    QTest::newRow("path that is no program") << "bin/none" << true << notFound;
}

void TestSettingsTqsl::versionLabel()
{
    QFETCH(QString, path);
    QFETCH(bool, stubInPath);
    QFETCH(QString, expected);

    if (stubInPath)
        qputenv("PATH", (m_stubDir + QLatin1Char(':') + m_emptyDir).toUtf8());
    path.replace(QStringLiteral("bin/"), m_stubDir + QLatin1Char('/'));
    expected.replace(QStringLiteral("bin/"), m_stubDir + QLatin1Char('/'));
    QVERIFY(LogParam::setLotwTQSLPath(path));

    SettingsDialog dialog;
    QTRY_COMPARE_WITH_TIMEOUT(label(dialog), expected, 8000);
    if (path.contains(QStringLiteral("slow")))
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_work.filePath(QStringLiteral("slow.started"))), 5000);
    dialog.reject();
}

void TestSettingsTqsl::realTqsl()
{
    if (m_realTqsl.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("Xvfb"), {QStringLiteral("/usr/bin")}).isEmpty())
        QSKIP("TQSL or Xvfb is not installed");
    QVERIFY2(m_xvfb.start({}), qPrintable(m_xvfb.errorString()));
    const QByteArray oldDisplay = qgetenv("DISPLAY");
    qputenv("DISPLAY", m_xvfb.display().toLatin1());
    // The first start of TQSL is slow.
    LotwBase::setTQSLVersionTimeoutMs(15000);
    QVERIFY(LogParam::setLotwTQSLPath(m_realTqsl));
    // The first start is the slowest, and a loaded machine slower still: the dialog meets the
    // second.
    LotwBase::getTQSLVersion(m_realTqsl);

    SettingsDialog dialog;
    QTRY_COMPARE_WITH_TIMEOUT(label(dialog), found(QStringLiteral("2.6.5")), 16000);
    dialog.reject();
    qputenv("DISPLAY", oldDisplay);
    m_xvfb.stop();
}

// While TQSL thinks, the window goes on: the question runs beside it.
void TestSettingsTqsl::windowKeepsRunning()
{
    QFile::remove(m_work.filePath(QStringLiteral("slow.started")));
    QFile::remove(m_work.filePath(QStringLiteral("slow.done")));
    LotwBase::setTQSLVersionTimeoutMs(5000);
    SettingsDialog dialog;
    QCOMPARE(label(dialog), notFound);

    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("tqslPathEdit"));
    edit->setText(m_stubDir + QStringLiteral("/slow"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_work.filePath(QStringLiteral("slow.started"))), 5000);
    // Events are handled while the program runs.
    bool ran = false;
    QTimer::singleShot(0, &dialog, [&ran]() { ran = true; });
    QTRY_VERIFY(ran);
    QVERIFY(!QFile::exists(m_work.filePath(QStringLiteral("slow.done"))));
    QCOMPARE(label(dialog), notFound);
    QTRY_COMPARE_WITH_TIMEOUT(label(dialog), found(QStringLiteral("2.6.5")), 8000);
}

void TestSettingsTqsl::oncePerTypingPause()
{
    const QString runs = m_work.filePath(QStringLiteral("tqsl.runs"));
    QFile::remove(runs);
    SettingsDialog dialog;
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("tqslPathEdit"));

    // A key every 50 ms: the 500 ms pause comes only after the last one.
    QTest::keyClicks(edit, m_stubDir + QStringLiteral("/tqsl"), Qt::NoModifier, 50);
    QCOMPARE(lineCount(runs), 0);
    QTRY_COMPARE_WITH_TIMEOUT(label(dialog), found(QStringLiteral("2.6.5")), 5000);
    QTest::qWait(700);
    QCOMPARE(lineCount(runs), 1);

    // Every further pause asks again.
    QTest::keyClick(edit, Qt::Key_Backspace, Qt::NoModifier, 50);
    QTest::keyClicks(edit, QStringLiteral("l"), Qt::NoModifier, 50);
    QTRY_COMPARE_WITH_TIMEOUT(lineCount(runs), 2, 5000);
}

void TestSettingsTqsl::autoDetect()
{
    SettingsDialog dialog;
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("tqslPathEdit"));
    auto *button = dialog.findChild<QPushButton *>(QStringLiteral("tqslAutoButton"));
    edit->setText(QStringLiteral("/somewhere/tqsl"));

    // Nothing to find: a warning, and the field keeps its text.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(m_answerer->answered().size(), 1);
    QCOMPARE(m_answerer->answered().constFirst().title, QStringLiteral("Auto Detect"));
    QCOMPARE(m_answerer->answered().constFirst().text,
             QStringLiteral("TQSL was not found on this system.\nPlease install TQSL or specify the path manually."));
    QCOMPARE(edit->text(), QStringLiteral("/somewhere/tqsl"));
    QTRY_COMPARE(label(dialog), notFound);

    // Found: the field takes the path, and the label follows.
    qputenv("PATH", m_stubDir.toUtf8());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(m_answerer->answered().size(), 1);
    QCOMPARE(edit->text(), m_stubDir + QStringLiteral("/tqsl"));
    QTRY_COMPARE_WITH_TIMEOUT(label(dialog), found(QStringLiteral("2.6.5")), 5000);
}

void TestSettingsTqsl::browse()
{
    SettingsDialog dialog;
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("tqslPathEdit"));
    auto *button = dialog.findChild<QPushButton *>(QStringLiteral("tqslPathButton"));

    // Cancelled: nothing changes; an empty field starts at the root.
    m_answers->file.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(m_answers->shownDirectory, QDir::rootPath());
    QCOMPARE(edit->text(), QString());

    m_answers->file = m_stubDir + QStringLiteral("/tqsl");
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(edit->text(), m_stubDir + QStringLiteral("/tqsl"));
    QCOMPARE(m_answerer->answered().constLast().title, QStringLiteral("Select File"));

    // A chosen path starts the next search in its folder.
    m_answers->file.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(m_answers->shownDirectory, m_stubDir);
    QTRY_COMPARE_WITH_TIMEOUT(label(dialog), found(QStringLiteral("2.6.5")), 5000);
}

QTEST_MAIN(TestSettingsTqsl)
#include "tst_settingstqsl.moc"
