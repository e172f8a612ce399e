/*
 * Reads a regular file into memory up to a limit and reports the outcome together with the file's
 * state. On Unix the file is opened first and then examined through its descriptor, so the checks
 * and the read concern the same file; elsewhere the path is examined before the open. Both ways
 * end in readAll(), after which the state is rebuilt from the bytes that arrived.
 */
#include "file_reading.h"

#include "system_error.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarvik {

namespace {

using Outcome = FileRead::Outcome;

// The file may grow after the look at its size: never more than the limit and one byte is read.
// A read of the limit at once would take its whole memory for every small file, so the file is
// read in pieces of about its own size.
bool readAll(QFile &file, qint64 size, qint64 limit, FileRead &result)
{
    QByteArray content;
    content.reserve(std::min(size, limit));
    for (;;) {
        // At least 1, since content never exceeds the limit when a round starts; a request for 0
        // bytes would look like the end of the file. With a limit of 10000 and 8192 bytes read,
        // 1809 remain, and the last of them would prove the file too large.
        const qint64 room = limit + 1 - content.size();
        errno = 0;
        const QByteArray piece = file.read(std::min(std::max<qint64>(size, 4096), room));
        // An empty piece can mean an error as well as the end, so the error is checked first.
        if (file.error() != QFileDevice::NoError) {
            result.outcome = Outcome::Failed;
            result.reason = readFailure(file, errno);
            return false;
        }
        if (piece.isEmpty())
            break;
        content += piece;
        if (content.size() > limit) {
            result.outcome = Outcome::TooLarge;
            return false;
        }
    }
    result.bytes = content;
    return true;
}

#ifdef Q_OS_UNIX
QDateTime modifiedOf(const struct stat &status)
{
#ifdef Q_OS_LINUX
    // Nanoseconds are cut to whole milliseconds: 5 s and 1999999 ns give 5001.
    const qint64 milliseconds =
        qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
#else
    const qint64 milliseconds = qint64(status.st_mtime) * 1000;
#endif
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
}

void lookAt(const struct stat &status, FileState &state)
{
    state.exists = true;
    state.size = status.st_size;
    state.modified = modifiedOf(status);
}
#endif

} // namespace

FileRead readRegularFile(const QString &path, qint64 limit)
{
    FileRead result;
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking: opening a pipe for reading would otherwise wait for a writer for ever.
    const int descriptor = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        // Kept at once, because the stat() below may overwrite errno.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            result.outcome = Outcome::Missing;
            return result;
        }
        // Unreadable, but there: how it looks still tells a change.
        if (struct stat status = {}; ::stat(native.constData(), &status) == 0) {
            lookAt(status, result.state);
            if (S_ISDIR(status.st_mode))
                result.outcome = Outcome::Directory;
        }
        if (result.outcome != Outcome::Directory)
            result.reason = germanErrno(error);
        return result;
    }
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0) {
        // Taken before close(), which may set errno itself.
        result.reason = germanErrno(errno);
        ::close(descriptor);
        return result;
    }
    lookAt(status, result.state);
    // Decided before any read. A size equal to the limit still passes, and for anything but a
    // regular file the type determines the outcome, not the size.
    if (!S_ISREG(status.st_mode) || status.st_size > limit) {
        result.outcome = S_ISDIR(status.st_mode)   ? Outcome::Directory
                         : S_ISREG(status.st_mode) ? Outcome::TooLarge
                                                   : Outcome::NotAFile;
        ::close(descriptor);
        return result;
    }
    QFile file;
    // Once this succeeds, file owns the descriptor and closes it on every return below.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        result.reason = readFailure(file, errno);
        return result;
    }
    const qint64 size = status.st_size;
#else
    const QFileInfo info(path);
    if (!info.exists()) {
        result.outcome = Outcome::Missing;
        return result;
    }
    result.state.exists = true;
    result.state.size = info.size();
    result.state.modified = info.lastModified().toUTC();
    if (info.isDir()) {
        result.outcome = Outcome::Directory;
        return result;
    }
    if (!info.isFile()) {
        result.outcome = Outcome::NotAFile;
        return result;
    }
    if (info.size() > limit) {
        result.outcome = Outcome::TooLarge;
        return result;
    }
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        result.reason = readFailure(file, errno);
        return result;
    }
    const qint64 size = info.size();
#endif
    if (!readAll(file, size, limit, result))
        return result;
    result.outcome = Outcome::Read;
    // Size and hash now follow the bytes read, even if the file grew or shrank since the look; the
    // time stays the one seen before the read.
    result.state = FileState::ofContent(result.bytes, result.state.modified);
    return result;
}

#ifdef Q_OS_UNIX
FileState stateOf(int descriptor, const QByteArray &bytes)
{
    struct stat status = {};
    // Without a look the state is the default one, which says that no file exists.
    if (::fstat(descriptor, &status) != 0)
        return FileState();
    return FileState::ofContent(bytes, modifiedOf(status));
}
#endif

} // namespace tarvik
