// A termination request made while a modal dialog or a popup holds the window's thread: each
// kind ends as the operator's Escape or Cancel ends it (never with a yes), the ones inside it too,
// and the request says when none is left.

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

#include "app/terminationrequest.h"

namespace {

// Makes the request as soon as something modal (or a popup) is open.
void requestOnceOpen(TerminationRequest &request)
{
    auto *poll = new QTimer(&request);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, &request, [poll, &request] {
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
            poll->stop();
            request.request();
        }
    });
    poll->start();
}

} // namespace

class TestTerminationRequest : public QObject
{
    Q_OBJECT
private slots:
    void openDialogEnds_data();
    void openDialogEnds();
    void dialogOpenedLaterEnds();
    void nothingOpenSettlesAtOnce();
};

void TestTerminationRequest::openDialogEnds_data()
{
    // Runs the modal thing and says how it ended; the expected answer follows.
    QTest::addColumn<std::function<QString()>>("run");
    QTest::addColumn<QString>("expected");

    QTest::newRow("question with a No button") << std::function<QString()>([] {
        const auto answer = QMessageBox::question(nullptr, QStringLiteral("Delete"), QStringLiteral("Delete them?"));
        return answer == QMessageBox::Yes ? QStringLiteral("yes") : QStringLiteral("not yes");
    }) << "not yes";
    QTest::newRow("box without an escape button") << std::function<QString()>([] {
        // The shape of an import's result box: OK and an action, no button for Escape.
        QMessageBox box;
        box.setText(QStringLiteral("Imported 3 contacts"));
        box.setStandardButtons(QMessageBox::Ok);
        QPushButton *save = box.addButton(QStringLiteral("Save Details..."), QMessageBox::ActionRole);
        box.exec();
        if (box.clickedButton() == save)
            return QStringLiteral("saved");
        return box.clickedButton() ? QStringLiteral("clicked") : QStringLiteral("none clicked");
    }) << "none clicked";
    QTest::newRow("box with a Cancel button") << std::function<QString()>([] {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Quit"), QStringLiteral("Unsaved contacts"),
                        QMessageBox::Discard | QMessageBox::Cancel);
        return box.exec() == QMessageBox::Cancel ? QStringLiteral("cancel") : QStringLiteral("other");
    }) << "cancel";
    QTest::newRow("dialog") << std::function<QString()>([] {
        QDialog dialog;
        dialog.setModal(true);
        return dialog.exec() == QDialog::Rejected ? QStringLiteral("rejected") : QStringLiteral("accepted");
    }) << "rejected";
    QTest::newRow("file dialog") << std::function<QString()>([] {
        const QString name = QFileDialog::getSaveFileName(nullptr, QStringLiteral("Pack"), QString(), QString(),
                                                          nullptr, QFileDialog::DontUseNativeDialog);
        return name.isEmpty() ? QStringLiteral("no file") : name;
    }) << "no file";
    QTest::newRow("input dialog") << std::function<QString()>([] {
        bool ok = true;
        QInputDialog::getText(nullptr, QStringLiteral("Name"), QStringLiteral("Name"), QLineEdit::Normal,
                              QStringLiteral("x"), &ok);
        return ok ? QStringLiteral("ok") : QStringLiteral("cancelled");
    }) << "cancelled";
    QTest::newRow("progress of a long job") << std::function<QString()>([] {
        QProgressDialog progress(QStringLiteral("Compressing database..."), QString(), 0, 100);
        progress.setWindowModality(Qt::ApplicationModal);
        progress.setMinimumDuration(0);
        progress.setValue(0);
        QElapsedTimer running;
        running.start();
        // The job watches its dialog between steps, as the compression does.
        while (!progress.wasCanceled() && running.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QTest::qSleep(5);
        }
        return progress.wasCanceled() ? QStringLiteral("cancelled") : QStringLiteral("ran on");
    }) << "cancelled";
    QTest::newRow("popup menu") << std::function<QString()>([] {
        QMenu menu;
        menu.addAction(QStringLiteral("Delete"));
        return menu.exec(QPoint(10, 10)) ? QStringLiteral("chosen") : QStringLiteral("none chosen");
    }) << "none chosen";
    QTest::newRow("box inside a dialog") << std::function<QString()>([] {
        QDialog dialog;
        dialog.setModal(true);
        QString inner;
        QTimer::singleShot(0, &dialog, [&inner] {
            QMessageBox box;
            box.setStandardButtons(QMessageBox::Ok);
            box.addButton(QStringLiteral("Details"), QMessageBox::ActionRole);
            box.exec();
            inner = box.clickedButton() ? QStringLiteral("clicked") : QStringLiteral("none clicked");
        });
        const int outer = dialog.exec();
        return inner + (outer == QDialog::Rejected ? QStringLiteral(", rejected") : QStringLiteral(", accepted"));
    }) << "none clicked, rejected";
}

void TestTerminationRequest::openDialogEnds()
{
    QFETCH(std::function<QString()>, run);
    QFETCH(QString, expected);

    TerminationRequest request;
    QSignalSpy settled(&request, &TerminationRequest::settled);
    requestOnceOpen(request);
    QCOMPARE(run(), expected);
    QVERIFY(TerminationRequest::isRequested());
    QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 1, 5000);
    QVERIFY(!QApplication::activeModalWidget());
}

// A box that opens after the request (the next step of an operation whose first dialog was just
// ended) is ended too.
void TestTerminationRequest::dialogOpenedLaterEnds()
{
    TerminationRequest request;
    request.request();
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok);
    box.addButton(QStringLiteral("Details"), QMessageBox::ActionRole);
    // Ends the box if nothing else does, so that a box left open fails instead of hanging.
    bool leftOpen = false;
    QTimer::singleShot(60000, &box, [&box, &leftOpen] {
        leftOpen = true;
        box.done(QMessageBox::Ok);
    });
    box.exec();
    QVERIFY2(!leftOpen, "a box opened after the request stayed open");
    QCOMPARE(box.clickedButton(), nullptr);
}

void TestTerminationRequest::nothingOpenSettlesAtOnce()
{
    TerminationRequest request;
    QSignalSpy settled(&request, &TerminationRequest::settled);
    request.request();
    QCOMPARE(settled.count(), 1);
    request.request();
    QCOMPARE(settled.count(), 1);
}

QTEST_MAIN(TestTerminationRequest)
#include "tst_terminationrequest.moc"
