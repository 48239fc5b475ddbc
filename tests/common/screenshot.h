#ifndef TESTS_SCREENSHOT_H
#define TESTS_SCREENSHOT_H

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTest>

// A picture of a widget test, kept in TUVO_SCREENSHOT_DIR (defined by the test's target) only
// when the test fails, so that a blank window or a missing panel can be looked at.
class Screenshot
{
public:
    explicit Screenshot(const QString &name)
        : m_path(QDir(QStringLiteral(TUVO_SCREENSHOT_DIR)).filePath(name))
    {
        QDir().mkpath(QStringLiteral(TUVO_SCREENSHOT_DIR));
    }
    ~Screenshot()
    {
        if (QTest::currentTestFailed())
            qWarning("screenshot kept: %s", qPrintable(m_path));
        else
            QFile::remove(m_path);
    }
    Screenshot(const Screenshot &) = delete;
    Screenshot &operator=(const Screenshot &) = delete;

    bool save(const QImage &image) const { return image.save(m_path); }

private:
    QString m_path;
};

#endif // TESTS_SCREENSHOT_H
