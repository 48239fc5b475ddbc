#ifndef TESTS_OUTSIDETEXT_OUTSIDETEXTHELPERS_H
#define TESTS_OUTSIDETEXT_OUTSIDETEXTHELPERS_H

#include <QColor>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QTextDocument>

#include "core/logdatabase.h"
#include "service/lovdownloader.h"

// What the tests of text from outside the program share: the texts a list, a service or a peer
// may send, and how to tell text shown as it is from text read as markup.
namespace OutsideText {

// The colour of the markup's font and picture, written as the markup writes it: one the program
// never draws (its map, for one, draws magenta).
inline const QColor markupColour(0x5a, 0x1e, 0x7c);
inline const QString markupColourName = QStringLiteral("#5a1e7c");

// Writes a picture of the markup's colour; false when it cannot.
inline bool writeMarkupPicture(const QString &path)
{
    QImage picture(48, 48, QImage::Format_RGB32);
    picture.fill(markupColour);
    return picture.save(path, "PNG");
}

// The pixels of the picture in the markup's colour (a glyph of the large font has a solid core).
inline int markupPixels(const QImage &image)
{
    const QRgb markup = markupColour.rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xffffff) == (markup & 0xffffff) ? 1 : 0;
    }
    return count;
}

// The text a tool tip shows: Qt reads a tool tip as rich text when its first line looks like
// markup, and then shows the document's text.
inline QString shownToolTip(const QString &toolTip)
{
    if (!Qt::mightBeRichText(toolTip))
        return toolTip;
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText();
}

// The text a rich-text document made of html shows.
inline QString shownHtml(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

// The rows every table of outside texts holds, in a column "text": markup with a large font and
// a picture (picturePath), a tag, a link, a character reference, a lone '<' and markup written
// escaped. around is the ordinary text each carries. No row holds a comma.
inline void addRows(const QString &around, const QString &picturePath)
{
    QTest::addColumn<QString>("text");
    QTest::newRow("large font and picture")
        << QStringLiteral("<font color=%1 size=6>%2</font><img src=file://%3>").arg(markupColourName, around, picturePath);
    QTest::newRow("tag") << QStringLiteral("<b>%1</b>").arg(around);
    QTest::newRow("link") << QStringLiteral("<a href=\"http://127.0.0.1:9/\">%1</a>").arg(around);
    QTest::newRow("character reference") << QStringLiteral("%1 &amp; Co").arg(around);
    QTest::newRow("lone less-than") << QStringLiteral("%1 < 2").arg(around);
    QTest::newRow("escaped markup") << QStringLiteral("&lt;b&gt;%1&lt;/b&gt;").arg(around);
}

// The real country file with the name of one entity replaced, cached and loaded as the program
// loads its cached country file. False when a step fails.
inline bool loadCountryFile(int entity, const QString &name)
{
    QFile real(QStringLiteral(TUVO_TEST_DATA_DIR "/cty/cty.csv"));
    if (!real.open(QIODevice::ReadOnly))
        return false;
    QList<QByteArray> lines = real.readAll().split('\n');
    bool replaced = false;
    for (QByteArray &line : lines) {
        QList<QByteArray> fields = line.split(',');
        if (fields.size() == 10 && fields.at(2) == QByteArray::number(entity)) {
            fields[1] = name.toUtf8();
            line = fields.join(',');
            replaced = true;
        }
    }
    QFile cached(LogDatabase::dataDir().filePath(QStringLiteral("cty.csv")));
    const QByteArray content = lines.join('\n');
    if (!replaced || !cached.open(QIODevice::WriteOnly | QIODevice::Truncate) || cached.write(content) != content.size())
        return false;
    cached.close();
    LOVDownloader downloader;
    QSignalSpy finished(&downloader, &LOVDownloader::finished);
    downloader.loadData(downloader.source(LOVDownloader::CTY));
    return finished.count() == 1 && finished.at(0).at(0).toBool();
}

} // namespace OutsideText

#endif // TESTS_OUTSIDETEXT_OUTSIDETEXTHELPERS_H
