#include "save_file.h"

#include "file_reading.h"
#include "system_error.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/xattr.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>

#include <io.h>
#endif

namespace tarvik {

namespace {

WriteFault &writeFault()
{
    static WriteFault fault;
    return fault;
}

// In German, whatever the system's language: the C library speaks English under C.
QString systemText(int systemError)
{
    return germanErrno(systemError);
}

// A reason put in parentheses inside a sentence of its own.
QString withoutFullStop(QString reason)
{
    if (reason.endsWith(u'.'))
        reason.chop(1);
    return reason;
}

QString fullDisk()
{
    return germanErrno(ENOSPC);
}

QString nameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

QString notAFile(const QString &path)
{
    return QStringLiteral("„%1“ ist keine gewöhnliche Datei und wird nicht ersetzt.")
        .arg(nameOf(path));
}

QString partedLinks(const QString &path)
{
    return QStringLiteral("„%1“ hat weitere harte Links, die die neue Fassung nicht sähen; die "
                          "Datei wird nicht ersetzt.")
        .arg(nameOf(path));
}

// The system's reason, in German words a user can act on. A short write leaves the device without
// an error of its own; errno still holds why the system stopped.
QString reasonOf(const QFileDevice &file, int systemError)
{
    if (systemError == ENOSPC || file.error() == QFileDevice::ResourceError)
        return fullDisk();
    QString reason = germanFileError(file, systemError);
    if (!reason.isEmpty())
        return reason;
#ifndef Q_OS_WIN
    if (systemError != 0)
        return germanErrno(systemError);
#endif
    return QStringLiteral("Unbekannter Fehler beim Schreiben.");
}

QString syncReason(int systemError, const QString &systemReason)
{
    if (systemError == ENOSPC)
        return fullDisk();
#ifdef EDQUOT
    if (systemError == EDQUOT)
        return germanErrno(EDQUOT);
#endif
    return QStringLiteral("Die Daten konnten nicht sicher auf den Datenträger geschrieben "
                          "werden (%1).")
        .arg(withoutFullStop(systemReason));
}

QString commitReason(const QString &systemReason)
{
    return QStringLiteral("Die alte Datei konnte nicht durch die neue ersetzt werden (%1).")
        .arg(withoutFullStop(systemReason));
}

// Qt's commit() ignores a failing sync: a share or a thin disk that cannot keep the data would
// still get the rename, and the old file would be gone for a new one that never arrives.
QString syncFailure(int descriptor, const QString &path)
{
    if (const int fault = writeFaultAt(WriteStep::Sync, path))
        return syncReason(fault, systemText(fault));
#ifdef Q_OS_UNIX
    if (::fsync(descriptor) != 0 && errno != EINVAL) // EINVAL: a file system without syncs
        return syncReason(errno, systemText(errno));
#elif defined(Q_OS_WIN)
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    if (handle != INVALID_HANDLE_VALUE && !FlushFileBuffers(handle)) {
        const DWORD error = GetLastError();
        const QString words = germanSystemError(int(error));
        return syncReason(error == ERROR_DISK_FULL ? ENOSPC : 0,
                          words.isEmpty() ? QStringLiteral("Fehler Nr. %1 des Systems.").arg(error)
                                          : words);
    }
#else
    Q_UNUSED(descriptor);
#endif
    return QString();
}

// The rename is an entry of the folder: until the folder is synced too, a power loss can bring
// back the old file after the save said it was done.
QString folderSyncFailure(const QString &path)
{
    if (const int fault = writeFaultAt(WriteStep::FolderSync, path))
        return syncReason(fault, systemText(fault));
#ifdef Q_OS_UNIX
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return QString();
    // EINVAL and EROFS: a file system that keeps no syncs of folders, or no changes at all.
    const bool failed = ::fsync(folder) != 0 && errno != EINVAL && errno != EROFS;
    const int error = errno;
    ::close(folder);
    if (failed)
        return syncReason(error, systemText(error));
#endif
    return QString();
}

// The rename, or the failure a test puts in its place: either way its result decides.
bool committed(QSaveFile &file, QString &reason)
{
    if (const int fault = writeFaultAt(WriteStep::Commit, file.fileName())) {
        file.cancelWriting();
        reason = systemText(fault);
        return false;
    }
    errno = 0;
    if (file.commit())
        return true;
    reason = reasonOf(file, errno);
    return false;
}

#ifdef Q_OS_UNIX
QByteArray realPathOf(const QByteArray &path)
{
    char *real = ::realpath(path.constData(), nullptr);
    if (!real)
        return QByteArray();
    QByteArray result(real);
    std::free(real);
    return result;
}

// Whether the real path lies in the real folder or below it.
bool lies(const QByteArray &real, const QByteArray &folder)
{
    return folder == "/" || real.startsWith(folder + '/');
}

// Why no new file can be made in the folder of path; empty when it can.
QString folderRefusal(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0)
        return QString();
    const int error = errno;
    if (error == EACCES || error == EPERM)
        return QStringLiteral("Keine Berechtigung, im Ordner „%1“ Dateien anzulegen.")
            .arg(QDir::toNativeSeparators(folder));
    return germanErrno(error);
}

// Where the links of a link lead to, or why nothing is written through it.
bool followLink(SaveTarget &target)
{
    const QByteArray native = QFile::encodeName(target.requested);
    const QString name = nameOf(target.requested);
    const QByteArray real = realPathOf(native);
    if (real.isEmpty()) {
        const int error = errno;
        if (error == ELOOP) {
            target.refusal = QStringLiteral("„%1“ ist ein Link, der im Kreis führt (%2).")
                                 .arg(name, withoutFullStop(systemText(ELOOP)));
        } else if (error == ENOENT || error == ENOTDIR) {
            // The write would make a file wherever the link points, with no one having chosen it.
            target.refusal =
                QStringLiteral("„%1“ ist ein Link auf „%2“, das es nicht gibt; durch "
                               "den Link wird nichts geschrieben.")
                    .arg(name,
                         QDir::toNativeSeparators(QFileInfo(target.requested).symLinkTarget()));
        } else {
            target.refusal = germanErrno(error);
        }
        return false;
    }
    target.path = QFile::decodeName(real);
    if (QFile::encodeName(target.path) != real) {
        target.refusal = QStringLiteral("„%1“ ist ein Link auf eine Datei, deren Pfad kein Text "
                                        "wiedergibt; durch den Link wird nichts geschrieben.")
                             .arg(name);
        return false;
    }
    const QByteArray folder =
        realPathOf(QFile::encodeName(QFileInfo(target.requested).absolutePath()));
    target.leavesFolder = folder.isEmpty() || !lies(real, folder);
    return true;
}
#endif

} // namespace

SaveTarget saveTargetOf(const QString &path)
{
    SaveTarget target;
    target.requested = path;
    target.path = path;
#ifdef Q_OS_UNIX
    struct stat status = {};
    target.throughLink =
        ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
    if (target.throughLink && !followLink(target))
        return target;
    const QByteArray native = QFile::encodeName(target.path);
    target.exists = ::stat(native.constData(), &status) == 0;
    if (!target.exists) {
        if (errno == ELOOP) {
            target.refusal = QStringLiteral("„%1“ ist ein Link, der im Kreis führt (%2).")
                                 .arg(nameOf(path), withoutFullStop(systemText(ELOOP)));
            return target;
        }
        target.refusal = folderRefusal(target.path);
        return target;
    }
    // The rename would put a regular file in place of a device, a pipe or a directory.
    if (!S_ISREG(status.st_mode)) {
        target.refusal = notAFile(path);
        return target;
    }
    target.hardLinked = status.st_nlink > 1;
    if (::access(native.constData(), W_OK) != 0) {
        target.refusal = writeRefusal(target.path, errno);
        return target;
    }
    // Written in place, a hard-linked file needs no new entry in its folder.
    if (!target.hardLinked)
        target.refusal = folderRefusal(target.path);
#else
    const QFileInfo info(path);
    target.exists = info.exists();
    if (target.exists && !info.isFile())
        target.refusal = notAFile(path);
    else if (target.exists && !info.isWritable())
        target.refusal = writeRefusal(path, EACCES);
#endif
    return target;
}

namespace {

#ifdef Q_OS_UNIX
#ifdef Q_OS_LINUX
// Labels, access lists and the like: copied where the file systems have them.
void copyExtendedAttributes(const QByteArray &from, int to)
{
    const ssize_t listed = ::listxattr(from.constData(), nullptr, 0);
    if (listed <= 0)
        return;
    QByteArray names(listed, '\0');
    const ssize_t got = ::listxattr(from.constData(), names.data(), size_t(names.size()));
    if (got <= 0)
        return;
    names.truncate(got);
    for (const QByteArray &name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        const ssize_t size = ::getxattr(from.constData(), name.constData(), nullptr, 0);
        if (size < 0)
            continue;
        QByteArray value(size, '\0');
        const ssize_t read =
            ::getxattr(from.constData(), name.constData(), value.data(), size_t(size));
        // One the file system or the user may not set is left out; the others still go over.
        if (read >= 0
            && ::fsetxattr(to, name.constData(), value.constData(), size_t(read), 0) != 0) {
            continue;
        }
    }
}
#endif

// Who may read and write the file stays as it was: a save must not lock the game, or the
// game's user, out of it. Owner and group where the process may set them (the group whenever
// the user is a member of it); the mode last, since a change of owner clears setgid.
void keepAccess(const QString &path, const struct stat &old, int descriptor)
{
    if (::fchown(descriptor, old.st_uid, old.st_gid) != 0
        && ::fchown(descriptor, uid_t(-1), old.st_gid) != 0) {
        // Neither is ours to give: the new file keeps the user's own.
    }
#ifdef Q_OS_LINUX
    copyExtendedAttributes(QFile::encodeName(path), descriptor);
#else
    Q_UNUSED(path);
#endif
    if (::fchmod(descriptor, old.st_mode & 07777) != 0) {
        // The temporary file is ours: only a file system without modes refuses, and keeps none.
    }
}
#endif

// The state of the new file as it goes into place: taken before, so that no other program's
// write just after the rename passes for ours.
FileState writtenState(int descriptor, const QByteArray &bytes)
{
#ifdef Q_OS_UNIX
    return stateOf(descriptor, bytes);
#else
    Q_UNUSED(descriptor);
    Q_UNUSED(bytes);
    return FileState();
#endif
}

// What stands at the target now, if it is no longer what was agreed.
QString changedSince(const SaveTarget &agreed)
{
    const SaveTarget now = saveTargetOf(agreed.requested);
    if (!now.refusal.isEmpty())
        return now.refusal;
    if (now.hardLinked && !agreed.hardLinked)
        return partedLinks(agreed.requested);
    if (now.path != agreed.path || now.throughLink != agreed.throughLink)
        return QStringLiteral("„%1“ wurde während des Speicherns durch etwas anderes ersetzt; es "
                              "wurde nichts geschrieben.")
            .arg(nameOf(agreed.requested));
    return QString();
}

WriteResult writeAtomically(const SaveTarget &target, const QByteArray &bytes,
                            const BeforeReplace &beforeReplace, const QString &like)
{
    WriteResult result;
    result.reason = target.refusal;
    if (!result.reason.isEmpty())
        return result;
#ifdef Q_OS_UNIX
    // Whose the file is, and who may read it: the old file's, or for a new copy the original's.
    QString accessOf = target.path;
    struct stat old = {};
    bool hasOld = ::stat(QFile::encodeName(accessOf).constData(), &old) == 0;
    if (!hasOld && !like.isEmpty()) {
        accessOf = like;
        hasOld = ::stat(QFile::encodeName(accessOf).constData(), &old) == 0;
    }
#else
    Q_UNUSED(like);
#endif

    QSaveFile file(target.path);
    // Unbuffered, so that a full disk shows in write() itself: a failure in the flush inside
    // commit() would go unnoticed and the short file would replace the old one.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        result.reason = reasonOf(file, errno);
        return result;
    }
    auto fail = [&](const QString &reason) {
        file.cancelWriting();
        result.reason = reason;
        return result;
    };
    if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError)
        return fail(reasonOf(file, errno));
#ifdef Q_OS_UNIX
    if (hasOld)
        keepAccess(accessOf, old, file.handle());
#endif
    if (const QString reason = syncFailure(file.handle(), file.fileName()); !reason.isEmpty())
        return fail(reason);

    if (beforeReplace && !beforeReplace()) {
        result.kept = true;
        return fail(QString());
    }
    // What stands there may have changed while the file was written.
    if (const QString changed = changedSince(target); !changed.isEmpty())
        return fail(changed);
    result.written = writtenState(file.handle(), bytes);

    if (QString reason; !committed(file, reason)) {
        result.reason = commitReason(reason);
        return result;
    }
    result.replaced = true;
    if (!result.written.exists)
        result.written = FileState::of(target.path);
    result.reason = folderSyncFailure(target.path);
    return result;
}

#ifdef Q_OS_UNIX
// Into the file itself, so that every name of it sees the new content.
WriteResult writeInPlace(const SaveTarget &target, const QByteArray &bytes,
                         const BeforeReplace &beforeReplace)
{
    WriteResult result;
    if (const QString changed = changedSince(target); !changed.isEmpty()) {
        result.reason = changed;
        return result;
    }
    const int descriptor = ::open(QFile::encodeName(target.path).constData(),
                                  O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        result.reason = germanErrno(errno);
        return result;
    }
    auto finish = [&](const QString &reason) {
        if (::close(descriptor) != 0 && reason.isEmpty() && result.replaced) {
            // A share may report only now that the data never arrived.
            result.reason = syncReason(errno, systemText(errno));
            result.damaged = true;
            return result;
        }
        result.reason = reason;
        return result;
    };
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return finish(notAFile(target.requested));
    if (beforeReplace && !beforeReplace()) {
        result.kept = true;
        return finish(QString());
    }
    const qint64 size = bytes.size();
#ifdef Q_OS_LINUX
    // The room for the new length first: a full disk then refuses before a byte is changed.
    if (size > status.st_size && ::fallocate(descriptor, 0, 0, size) != 0
        && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {
        return finish(errno == ENOSPC ? fullDisk() : germanErrno(errno));
    }
#endif
    // In two halves, so that a test can fail the write between them.
    const qint64 half = size / 2;
    qint64 done = 0;
    while (done < size) {
        if (done >= half) {
            if (const int fault = writeFaultAt(WriteStep::Write, target.path)) {
                result.damaged = true;
                return finish(fault == ENOSPC ? fullDisk() : systemText(fault));
            }
        }
        const qint64 end = done < half ? half : size;
        const ssize_t written =
            ::pwrite(descriptor, bytes.constData() + done, size_t(end - done), off_t(done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int error = written < 0 ? errno : EIO;
            result.damaged = true;
            return finish(error == ENOSPC ? fullDisk() : systemText(error));
        }
        done += written;
    }
    if (::ftruncate(descriptor, off_t(size)) != 0) {
        result.damaged = true;
        return finish(systemText(errno));
    }
    if (const QString reason = syncFailure(descriptor, target.path); !reason.isEmpty()) {
        result.damaged = true;
        return finish(reason);
    }
    result.written = stateOf(descriptor, bytes);
    result.replaced = true;
    return finish(QString());
}
#endif

WriteResult writeWithRetries(const SaveTarget &target, const QByteArray &bytes,
                             const BeforeReplace &beforeReplace, const QString &like)
{
#ifdef Q_OS_WIN
    // A virus scanner or the game itself may hold the file for a moment.
    constexpr int attempts = 3;
#else
    constexpr int attempts = 1;
#endif
    WriteResult result;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (attempt > 0)
            QThread::msleep(200);
        result = writeAtomically(target, bytes, beforeReplace, like);
        if (result.reason.isEmpty() || result.replaced)
            return result;
    }
    if (result.reason == QLatin1String("Unknown error"))
        result.reason = QStringLiteral("Unbekannter Fehler beim Schreiben.");
    return result;
}

QString writeNew(const QString &path, const QByteArray &bytes, const QString &like)
{
    const SaveTarget target = saveTargetOf(path);
    if (!target.refusal.isEmpty())
        return target.refusal;
    if (target.leavesFolder)
        return QStringLiteral("„%1“ ist ein Link aus seinem Ordner hinaus; durch den Link wird "
                              "nichts geschrieben.")
            .arg(nameOf(path));
    // The other names would keep the old content: the links would silently part.
    if (target.hardLinked)
        return partedLinks(path);
    return writeWithRetries(target, bytes, BeforeReplace(), like).reason;
}

} // namespace

void setWriteFault(WriteFault fault)
{
    writeFault() = std::move(fault);
}

int writeFaultAt(WriteStep step, const QString &path)
{
    return writeFault() ? writeFault()(step, path) : 0;
}

WriteResult writeFileChecked(const SaveTarget &target, const QByteArray &bytes,
                             const BeforeReplace &beforeReplace)
{
#ifdef Q_OS_UNIX
    if (target.hardLinked && target.refusal.isEmpty())
        return writeInPlace(target, bytes, beforeReplace);
#endif
    return writeWithRetries(target, bytes, beforeReplace, QString());
}

QString writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    return writeNew(path, bytes, QString());
}

QString writeFileAtomically(const QString &path, const QByteArray &bytes, const QString &like)
{
    return writeNew(path, bytes, like);
}

} // namespace tarvik
