#ifndef CORE_FILENAMEPART_H
#define CORE_FILENAMEPART_H

#include <QString>

// One part of a file name made from a text the operator or a peer chose (a callsign, a park, a
// template name), fit to stand inside a single file name: path separators, characters that
// some file systems reserve (< > : " | ? *) and control characters become "_". Null when the
// text holds a ".." path segment, which is refused rather than mended.
QString fileNamePart(const QString &text);

#endif // CORE_FILENAMEPART_H
