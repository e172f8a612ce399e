#pragma once

#include "file_state.h"

#include <QByteArray>
#include <QString>

namespace tarvik {

// A file read whole. It is opened before it is looked at, without waiting: a pipe or a device put
// in its place between a look and the open can never block the read, and the state describes the
// very file and bytes that were read.
struct FileRead
{
    enum class Outcome { Read, Missing, Directory, NotAFile, TooLarge, Failed };

    Outcome outcome = Outcome::Failed;
    QByteArray bytes; // Read: the whole content
    // Of the file that was opened; for Read taken from the bytes read. Not there for Missing, and
    // for Failed where not even a look was possible.
    FileState state;
    QString reason; // Failed: why, in German
};

// The regular file at path, if it holds at most limit bytes; a larger one is TooLarge, and no more
// than limit and one bytes of it are ever read.
FileRead readRegularFile(const QString &path, qint64 limit);

#ifdef Q_OS_UNIX
// The state of the open file descriptor, holding bytes: what readRegularFile() would find.
FileState stateOf(int descriptor, const QByteArray &bytes);
#endif

} // namespace tarvik
