// Every resource path the program names, in its forms, its sources, its style sheet and its map
// page, exists among the resources built into the program's libraries: an image the form names
// and the build lacks shows as nothing. A name that code completes (":/flags/16/" plus a code,
// ":/res/sql/migration_%1.sql") needs at least one resource it completes to.

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace {

const QString sourceDir = QStringLiteral(TUVO_SOURCE_DIR);

// The files that may name resources: the program's sources and forms, and those of its own
// resources that load others (not the bundled libraries of the map page).
QStringList namingFiles()
{
    QStringList files;
    QDirIterator sources(sourceDir + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h"),
                                                             QStringLiteral("*.ui")},
                         QDir::Files, QDirIterator::Subdirectories);
    while (sources.hasNext())
        files << sources.next();
    for (const QString &folder : {QStringLiteral("/res"), QStringLiteral("/res/map")}) {
        QDirIterator own(sourceDir + folder, {QStringLiteral("*.css"), QStringLiteral("*.qss"), QStringLiteral("*.html"),
                                             QStringLiteral("*.js")},
                         QDir::Files);
        while (own.hasNext())
            files << own.next();
    }
    files.sort();
    return files;
}

// Each resource path named, with the first place that names it ("src/ui/x.ui:12"): a text that
// begins a string literal, an XML text or attribute, or a style sheet's url() with ":/" or
// "qrc:/".
QMap<QString, QString> namedPaths()
{
    static const QRegularExpression named(QStringLiteral(R"re((?:"|'|>|url\(\s*["']?)(?:qrc)?(:/(?!/)[^"'<>)\s\\]*))re"));
    QMap<QString, QString> paths;
    for (const QString &path : namingFiles()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QString relative = path.mid(sourceDir.size() + 1);
        int lineNumber = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            ++lineNumber;
            QRegularExpressionMatchIterator matches = named.globalMatch(line);
            while (matches.hasNext()) {
                const QString resource = matches.next().captured(1);
                if (!paths.contains(resource))
                    paths.insert(resource, QStringLiteral("%1:%2").arg(relative).arg(lineNumber));
            }
        }
    }
    return paths;
}

// Every file among the built resources.
QStringList builtResources()
{
    QStringList resources;
    QDirIterator all(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
    while (all.hasNext())
        resources << all.next();
    return resources;
}

} // namespace

class TestResourcePaths : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void exists_data();
    void exists();

private:
    QStringList m_resources;
};

void TestResourcePaths::initTestCase()
{
    m_resources = builtResources();
    // The scan and the resources both reach what the program surely has.
    const QMap<QString, QString> paths = namedPaths();
    QVERIFY2(paths.size() >= 40, qPrintable(QString::number(paths.size())));
    for (const QString &known : {QStringLiteral(":/res/stylesheet.css"), QStringLiteral(":/res/sql/migration_%1.sql"),
                                 QStringLiteral(":/icons/connect.svg")})
        QVERIFY2(paths.contains(known), qPrintable(known));
    QVERIFY(m_resources.contains(QStringLiteral(":/res/stylesheet.css")));
}

void TestResourcePaths::exists_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("where");
    const QMap<QString, QString> paths = namedPaths();
    for (auto it = paths.cbegin(); it != paths.cend(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.key() << it.value();
}

void TestResourcePaths::exists()
{
    QFETCH(QString, path);
    QFETCH(QString, where);

    const QString fileName = path.section(QLatin1Char('/'), -1);
    static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
    const bool completedByCode = path.contains(placeholder) || !fileName.contains(QLatin1Char('.'));
    if (!completedByCode) {
        QVERIFY2(QFile::exists(path), qPrintable(QStringLiteral("%1 names %2, which is not built").arg(where, path)));
        return;
    }
    // A placeholder stands for one name part; a name without its file type is completed by code.
    QStringList parts = path.split(placeholder);
    for (QString &part : parts)
        part = QRegularExpression::escape(part);
    QString pattern = parts.join(QStringLiteral("[^/]+"));
    if (!fileName.contains(QLatin1Char('.')))
        pattern += QStringLiteral("[^/]+");
    const QRegularExpression completion(QRegularExpression::anchoredPattern(pattern));
    const bool completed = std::any_of(m_resources.cbegin(), m_resources.cend(),
                                       [&completion](const QString &resource) { return completion.match(resource).hasMatch(); });
    QVERIFY2(completed, qPrintable(QStringLiteral("%1 names %2, which completes to no built resource").arg(where, path)));
}

QTEST_GUILESS_MAIN(TestResourcePaths)
#include "tst_resourcepaths.moc"
