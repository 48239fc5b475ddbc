#ifndef TESTS_SCREENSHOT_H
#define TESTS_SCREENSHOT_H

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTest>

// A picture of a widget test, kept in TUVO_SCREENSHOT_DIR (defined by the test's target) when
// the test fails, so that a blank window or a missing panel can be looked at; Keep::Always keeps
// it in every case, for pictures that are looked at after a passing run too.
class Screenshot
{
public:
    enum class Keep { OnFailure, Always };

    explicit Screenshot(const QString &name, Keep keep = Keep::OnFailure)
        : m_path(QDir(QStringLiteral(TUVO_SCREENSHOT_DIR)).filePath(name))
        , m_keep(keep)
    {
        QDir().mkpath(QStringLiteral(TUVO_SCREENSHOT_DIR));
    }
    ~Screenshot()
    {
        if (QTest::currentTestFailed())
            qWarning("screenshot kept: %s", qPrintable(m_path));
        else if (m_keep == Keep::OnFailure)
            QFile::remove(m_path);
    }
    Screenshot(const Screenshot &) = delete;
    Screenshot &operator=(const Screenshot &) = delete;

    bool save(const QImage &image) const { return image.save(m_path); }

private:
    QString m_path;
    Keep m_keep;
};

#endif // TESTS_SCREENSHOT_H
