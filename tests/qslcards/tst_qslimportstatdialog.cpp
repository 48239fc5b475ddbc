// The summary after a QSL download: counts and details text from one result and from one
// result per service, and a picture of the dialog.

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "common/screenshot.h"
#include "logformat/logformat.h"
#include "ui/qslimportstatdialog.h"

namespace {

// Builds a QSLMergeStat from four lists and a download count, so each test row controls exactly
// what the dialog receives and nothing comes from a real merge.
QSLMergeStat stat(const QStringList &newQSLs, const QStringList &updated, const QStringList &unmatched,
                  const QStringList &errors, int downloaded)
{
    QSLMergeStat result;
    result.newQSLs = newQSLs;
    result.updatedQSOs = updated;
    result.unmatchedQSLs = unmatched;
    result.errorQSLs = errors;
    result.downloadedQSOs = downloaded;
    return result;
}

// Looks up a QLabel child by object name and returns its text, or "<missing>" when no such child
// exists, so a renamed widget fails the comparison with a readable value instead of dereferencing
// null.
QString label(QDialog &dialog, const char *name)
{
    auto *widget = dialog.findChild<QLabel *>(QLatin1String(name));
    return widget ? widget->text() : QStringLiteral("<missing>");
}

// Same lookup for the details text edit named detailsText, with the same "<missing>" fallback.
QString details(QDialog &dialog)
{
    auto *edit = dialog.findChild<QPlainTextEdit *>(QStringLiteral("detailsText"));
    return edit ? edit->toPlainText() : QStringLiteral("<missing>");
}

} // namespace

class TestQSLImportStatDialog : public QObject
{
    Q_OBJECT
private slots:
    void oneResult_data();
    void oneResult();
    void servicesExample();
    void emptyHash();
    void closeRejects();
    void screenshot();
};

// The updated count is the sum of new and updated entries: in the second row 2 new plus 1 updated
// gives "3". The error texts are counted but never written into the details, as the third row
// shows.
void TestQSLImportStatDialog::oneResult_data()
{
    QTest::addColumn<QStringList>("newQSLs");
    QTest::addColumn<QStringList>("updated");
    QTest::addColumn<QStringList>("unmatched");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QString>("updatedCount");
    QTest::addColumn<QString>("detailsText");

    QTest::newRow("nothing changed") << QStringList() << QStringList() << QStringList() << QStringList() << "0" << "";
    QTest::newRow("new and updated count together")
        << QStringList({"A", "B"}) << QStringList({"U"}) << QStringList() << QStringList() << "3"
        << "*** New QSLs:\nA\nB\n\n*** Updated QSOs:\nU";
    QTest::newRow("errors only counted") << QStringList() << QStringList() << QStringList({"X"})
                                         << QStringList({"bad record 1", "bad record 2"}) << "0"
                                         << "*** Unmatched QSLs:\nX";
    // The two blank new entries still count, so updatedCount is "2", but they produce no New QSLs
    // section; only the unmatched C is listed.
    QTest::newRow("blank entries make no section") << QStringList({"  ", ""}) << QStringList() << QStringList({"C"})
                                                   << QStringList() << "2" << "*** Unmatched QSLs:\nC";
}

void TestQSLImportStatDialog::oneResult()
{
    QFETCH(QStringList, newQSLs);
    QFETCH(QStringList, updated);
    QFETCH(QStringList, unmatched);
    QFETCH(QStringList, errors);
    QFETCH(QString, updatedCount);
    QFETCH(QString, detailsText);

    // The download count is fixed at 17 for every row, so downloadedNumber is checked apart from
    // the lists.
    QSLImportStatDialog dialog(stat(newQSLs, updated, unmatched, errors, 17));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("QSL Import Summary"));
    QCOMPARE(label(dialog, "downloadedNumber"), QStringLiteral("17"));
    QCOMPARE(label(dialog, "updatedNumber"), updatedCount);
    // The unmatched and error labels are expected to equal the list sizes, so the rows do not need
    // their own columns for these two counts.
    QCOMPARE(label(dialog, "unmatchedNumber"), QString::number(unmatched.size()));
    QCOMPARE(label(dialog, "errorsNumber"), QString::number(errors.size()));
    QCOMPARE(details(dialog), detailsText);
}

// LoTW brought A and B new and C unmatched, eQSL brought D: blocks in the hash's order.
void TestQSLImportStatDialog::servicesExample()
{
    // QHash gives no fixed iteration order, so the expected text is built by walking this same
    // hash instead of being written out as a literal.
    QHash<QString, QSLMergeStat> stats;
    stats.insert(QStringLiteral("LoTW"), stat({"A", "B"}, {}, {"C"}, {"LoTW error"}, 5));
    stats.insert(QStringLiteral("eQSL"), stat({"D"}, {}, {}, {}, 2));

    QString newSection = QStringLiteral("*** New QSLs:\n");
    for (auto it = stats.cbegin(); it != stats.cend(); ++it) {
        if (it.key() == QLatin1String("LoTW"))
            newSection += QStringLiteral("* LoTW\nA\nB\n\n");
        else
            newSection += QStringLiteral("* eQSL\nD\n\n");
    }
    // Each block ends with a blank line; trimmed() removes the last one before the Unmatched
    // section is added. Only LoTW has an unmatched entry, so eQSL gets no block there.
    const QString expected = newSection.trimmed() + QStringLiteral("\n\n*** Unmatched QSLs:\n* LoTW\nC");

    QSLImportStatDialog dialog(stats);
    QCOMPARE(details(dialog), expected);
    // The totals are summed over services: updated 2 + 1 = 3, downloaded 5 + 2 = 7, errors 1 + 0 =
    // 1.
    QCOMPARE(label(dialog, "updatedNumber"), QStringLiteral("3"));
    QCOMPARE(label(dialog, "unmatchedNumber"), QStringLiteral("1"));
    QCOMPARE(label(dialog, "downloadedNumber"), QStringLiteral("7"));
    QCOMPARE(label(dialog, "errorsNumber"), QStringLiteral("1"));
    QVERIFY(!details(dialog).contains(QLatin1String("LoTW error")));
}

void TestQSLImportStatDialog::emptyHash()
{
    // With no service at all, every count reads "0" and the details are an empty string.
    QSLImportStatDialog dialog(QHash<QString, QSLMergeStat>{});
    for (const char *name : {"downloadedNumber", "updatedNumber", "unmatchedNumber", "errorsNumber"})
        QCOMPARE(label(dialog, name), QStringLiteral("0"));
    QCOMPARE(details(dialog), QString());
}

void TestQSLImportStatDialog::closeRejects()
{
    QSLImportStatDialog dialog(stat({"A"}, {}, {}, {}, 1));
    dialog.show();
    auto *box = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QVERIFY(box);
    QPushButton *close = box->button(QDialogButtonBox::Close);
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    // Pressing Close has to end the dialog as rejected and hide it.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
}

void TestQSLImportStatDialog::screenshot()
{
    QHash<QString, QSLMergeStat> stats;
    stats.insert(QStringLiteral("LoTW"), stat({"OK1AA 2024-03-05 20m CW"}, {}, {"W1AW 2024-03-20 160m SSB"}, {}, 2));
    QSLImportStatDialog dialog(stats);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage image = dialog.grab().toImage();
    Screenshot shot(QStringLiteral("qslimportstatdialog.png"));
    QVERIFY(shot.save(image));
    // Sampling every third pixel and requiring more than four distinct colours tells a drawn
    // dialog apart from a blank or single-colour grab.
    QVERIFY(image.width() >= 300 && image.height() >= 300);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    }
    QVERIFY(colours.size() > 4);
    for (QWidget *widget : {static_cast<QWidget *>(dialog.findChild<QPlainTextEdit *>(QStringLiteral("detailsText"))),
                            static_cast<QWidget *>(dialog.findChild<QLabel *>(QStringLiteral("updatedNumber")))})
        QVERIFY(widget && widget->isVisible());
}

QTEST_MAIN(TestQSLImportStatDialog)
#include "tst_qslimportstatdialog.moc"
