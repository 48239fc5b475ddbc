#ifndef CORE_FILENAMEPART_H
#define CORE_FILENAMEPART_H

#include <QString>

// Text fit to stand inside a single file name: path separators, characters that some file
// systems reserve and control characters become "_". Null when the text holds a ".." path
// segment, which is refused rather than mended; an empty text gives an empty, non-null one.
QString fileNamePart(const QString &text);

#endif // CORE_FILENAMEPART_H
