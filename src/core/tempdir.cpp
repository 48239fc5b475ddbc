/*
 * A namespace-scope QTemporaryDir, so tempDir() always returns the same one.
 */
#include "core/tempdir.h"

#include <QTemporaryDir>

namespace {

QTemporaryDir processTempDir;

} // namespace

QTemporaryDir &tempDir()
{
    return processTempDir;
}
