#include <QApplication>
#include <QTextStream>

#include <cstdio>

#include "benchregistry.h"
#include "core/dbschemamigration.h"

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
    return modes.value(mode)(args);
}
