// The built tuvo program on a display of its own, on a log whose country list, loaded from a
// country file as the program loads one, names an entity with markup: a large font of a colour
// the program never draws and a picture of that colour. A callsign of the entity typed into the
// QSO form shows the name as text: no picture of the screen holds the colour.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "common/testdatabase.h"
#include "common/tuvodesktop.h"
#include "core/logparam.h"
#include "outsidetext/outsidetexthelpers.h"

using namespace OutsideText;

namespace {

// The started program runs in this namespace, and so on the database of this process.
const QString programNamespace = QStringLiteral("outsidetext");

} // namespace

class TestOutsideTextDesktop : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void entityNameOnTheForm();

private:
    // A picture of the whole screen once two taken one after the other are the same (the window
    // has drawn what it was given), or the last of several when they never are.
    static QImage settledScreen(TuvoDesktop &desktop, const QString &path);
};

void TestOutsideTextDesktop::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-") + programNamespace);
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
}

QImage TestOutsideTextDesktop::settledScreen(TuvoDesktop &desktop, const QString &path)
{
    QImage previous;
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (!desktop.screenshot(path))
            return QImage();
        const QImage image(path);
        if (!previous.isNull() && image == previous)
            return image;
        previous = image;
        QTest::qWait(200);
    }
    return previous;
}

void TestOutsideTextDesktop::entityNameOnTheForm()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("markup.png"));
    QVERIFY(writeMarkupPicture(picture));
    const QString name = QStringLiteral("<font color=%1 size=6>Japan</font><img src=file://%2>").arg(markupColourName, picture);

    TestDatabase database;
    QVERIFY(prepareDesktopLog(database));
    QVERIFY(loadCountryFile(339, name));
    QVERIFY(LogParam::setLOVLastUpdate(QStringLiteral("LOV/last_cty_update"), QDate::currentDate()));
    database.close();

    TuvoDesktop desktop;
    const auto evidence = qScopeGuard([&desktop] { desktop.keepEvidenceOfFailure(); });
    QVERIFY2(desktop.start({QStringLiteral("--namespace"), programNamespace},
                           {QStringLiteral("QT_LOGGING_RULES=tuvo.ui.newcontactwidget.function.parameters.debug=true")}),
             qPrintable(desktop.errorString()));
    const QString before = dir.filePath(QStringLiteral("before.png"));
    const QImage start = settledScreen(desktop, before);
    QVERIFY(!start.isNull());
    QCOMPARE(markupPixels(start), 0);

    // The callsign typed into the form: the form looks the entity up and shows its name.
    QVERIFY2(desktop.focusMainWindow(), qPrintable(desktop.errorString()));
    QVERIFY(desktop.typeText(QStringLiteral("JA1ABC")));
    QVERIFY2(desktop.waitForOutput("339 \"<font color=" + markupColourName.toUtf8() + " size=6>Japan</font>", 60000),
             desktop.output().right(3000).constData());
    const QString after = dir.filePath(QStringLiteral("after.png"));
    const QImage shown = settledScreen(desktop, after);
    QVERIFY(!shown.isNull());
    QVERIFY(shown != start);
    QCOMPARE(markupPixels(shown), 0);

    QCOMPARE(desktop.stop(), 0);
}

QTEST_MAIN(TestOutsideTextDesktop)
#include "tst_outsidetextdesktop.moc"
