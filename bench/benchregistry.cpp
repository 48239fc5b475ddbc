#include "benchregistry.h"

#include <QJsonDocument>

#include <cstdio>
#include <sys/resource.h>

QMap<QString, BenchMode> &BenchRegistry::modes()
{
    static QMap<QString, BenchMode> registry;
    return registry;
}

bool BenchRegistry::add(const QString &name, BenchMode mode)
{
    modes().insert(name, std::move(mode));
    return true;
}

void printJson(const QJsonObject &object)
{
    const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact);
    std::fprintf(stdout, "%s\n", line.constData());
    std::fflush(stdout);
}

double peakRssMb()
{
    struct rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;   // kilobytes on Linux
}

QString optionValue(const QStringList &args, const QString &option, const QString &fallback)
{
    const qsizetype at = args.indexOf(option);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
}
