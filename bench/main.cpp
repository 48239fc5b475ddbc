#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTextStream>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "benchregistry.h"
#include "core/dbschemamigration.h"

namespace {

// With TUVO_BENCH_TIMEOUT_S set (the test wrapper sets it for the smoke runs), a mode that has
// not ended by then fails with a line that says what it was doing instead of hanging until
// the test runner kills it. A modal box left open is the usual cause: the timer below runs in
// its event loop and names it. A mode busy without an event loop is ended by the thread.
void armTimeout(const QString &mode)
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("TUVO_BENCH_TIMEOUT_S", &ok);
    if (!ok || seconds <= 0)
        return;
    const QByteArray name = mode.toUtf8();
    auto *timer = new QTimer(qApp);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, qApp, [name, seconds] {
        std::fprintf(stderr, "tuvo-bench %s: no end after %d s\n", name.constData(), seconds);
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QDialog *>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            const auto *box = qobject_cast<QMessageBox *>(dialog);
            std::fprintf(stderr, "  waiting on %s \"%s\"%s%s\n", dialog->metaObject()->className(),
                         qPrintable(dialog->windowTitle()), box ? ": " : "",
                         box ? qPrintable(box->text()) : "");
        }
        std::fflush(stderr);
        std::_Exit(3);
    });
    timer->start(seconds * 1000);
    std::thread([name, seconds] {
        std::this_thread::sleep_for(std::chrono::seconds(seconds + 10));
        std::fprintf(stderr, "tuvo-bench %s: no end after %d s, and no event loop ran to say why\n",
                     name.constData(), seconds + 10);
        std::fflush(stderr);
        std::_Exit(3);
    }).detach();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-bench"));
    // Benchmarks build throwaway databases and measure nothing of the network.
    DBSchemaMigration::setListRefreshEnabled(false);

    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const auto &modes = BenchRegistry::modes();
    if (args.isEmpty() || !modes.contains(args.constFirst())) {
        std::fprintf(stderr, "usage: tuvo-bench MODE [ARGS]\nmodes: %s\n",
                     qPrintable(QStringList(modes.keys()).join(QStringLiteral(", "))));
        return 2;
    }
    const QString mode = args.takeFirst();
    armTimeout(mode);
    return modes.value(mode)(args);
}
