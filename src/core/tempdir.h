#ifndef CORE_TEMPDIR_H
#define CORE_TEMPDIR_H

class QTemporaryDir;

// One temporary directory for the whole run, made when the program loads and removed at exit.
QTemporaryDir &tempDir();

#endif // CORE_TEMPDIR_H
