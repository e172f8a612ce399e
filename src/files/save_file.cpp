#include "save_file.h"

#include "system_error.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <cerrno>

#ifdef Q_OS_UNIX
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

int injectedFault(WriteStep step, const QSaveFile &file)
{
    return writeFault() ? writeFault()(step, file.fileName()) : 0;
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

// The system's reason, in German words a user can act on. A short write leaves the device without
// an error of its own; errno still holds why the system stopped.
QString reasonOf(const QFileDevice &file, int systemError)
{
    if (systemError == ENOSPC || file.error() == QFileDevice::ResourceError)
        return fullDisk();
    const QString reason = germanFileError(file, systemError);
    return reason.isEmpty() ? QStringLiteral("Unbekannter Fehler beim Schreiben.") : reason;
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
QString syncFailure(QSaveFile &file)
{
    if (const int fault = injectedFault(WriteStep::Sync, file))
        return syncReason(fault, systemText(fault));
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0 && errno != EINVAL) // EINVAL: a file system without syncs
        return syncReason(errno, systemText(errno));
#elif defined(Q_OS_WIN)
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    if (handle != INVALID_HANDLE_VALUE && !FlushFileBuffers(handle)) {
        const DWORD error = GetLastError();
        const QString words = germanSystemError(int(error));
        return syncReason(error == ERROR_DISK_FULL ? ENOSPC : 0,
                          words.isEmpty() ? QStringLiteral("Fehler Nr. %1 des Systems.").arg(error)
                                          : words);
    }
#else
    Q_UNUSED(file);
#endif
    return QString();
}

// The rename, or the failure a test puts in its place: either way its result decides.
bool committed(QSaveFile &file, QString &reason)
{
    if (const int fault = injectedFault(WriteStep::Commit, file)) {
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
// The target as the rename will meet it: with its links followed, as QSaveFile follows them.
struct Target
{
    bool exists = false;
    int error = 0; // why it could not be looked at, if it is not there
    struct stat status = {};
};

Target targetOf(const QString &path)
{
    Target target;
    target.exists = ::stat(QFile::encodeName(path).constData(), &target.status) == 0;
    target.error = target.exists ? 0 : errno;
    return target;
}

// Why the target must not be replaced; empty when it may be.
QString refusalOf(const QString &path)
{
    const Target target = targetOf(path);
    const QString name = QFileInfo(path).fileName();
    if (target.error == ELOOP)
        return QStringLiteral("„%1“ ist ein Link, der im Kreis führt (%2).")
            .arg(name, withoutFullStop(systemText(ELOOP)));
    if (!target.exists)
        return QString();
    // The rename would put a regular file in place of a device, a pipe or a directory.
    if (!S_ISREG(target.status.st_mode))
        return QStringLiteral("„%1“ ist keine gewöhnliche Datei und wird nicht ersetzt.").arg(name);
    // The other names would keep the old content: the links would silently part.
    if (target.status.st_nlink > 1)
        return QStringLiteral("„%1“ hat weitere harte Links, die die neue Fassung nicht sähen; "
                              "die Datei wird nicht ersetzt.")
            .arg(name);
    return QString();
}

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

// The state of the new file as the rename puts it in place: taken before, so that no other
// program's write just after the rename passes for ours.
FileState writtenState(QSaveFile &file, const QByteArray &bytes)
{
#ifdef Q_OS_LINUX
    struct stat status = {};
    if (::fstat(file.handle(), &status) == 0) {
        return FileState::ofContent(
            bytes,
            QDateTime::fromMSecsSinceEpoch(
                qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000, Qt::UTC));
    }
#else
    Q_UNUSED(file);
    Q_UNUSED(bytes);
#endif
    return FileState();
}

WriteResult writeOnce(const QString &path, const QByteArray &bytes,
                      const BeforeReplace &beforeReplace, const QString &like)
{
    WriteResult result;
#ifdef Q_OS_UNIX
    result.reason = refusalOf(path);
    if (!result.reason.isEmpty())
        return result;
    // Whose the file is, and who may read it: the old file's, or for a new copy the original's.
    QString accessOf = path;
    Target old = targetOf(path);
    if (!old.exists && !like.isEmpty()) {
        accessOf = like;
        old = targetOf(like);
    }
#else
    Q_UNUSED(like);
    if (const QFileInfo info(path); info.exists() && !info.isFile()) {
        result.reason = QStringLiteral("„%1“ ist keine gewöhnliche Datei und wird nicht ersetzt.")
                            .arg(info.fileName());
        return result;
    }
#endif

    QSaveFile file(path);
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
    if (old.exists)
        keepAccess(accessOf, old.status, file.handle());
#endif
    if (const QString reason = syncFailure(file); !reason.isEmpty())
        return fail(reason);

    if (beforeReplace && !beforeReplace()) {
        result.kept = true;
        return fail(QString());
    }
#ifdef Q_OS_UNIX
    // What stands there may have changed while the file was written.
    if (const QString refusal = refusalOf(path); !refusal.isEmpty())
        return fail(refusal);
#endif
    result.written = writtenState(file, bytes);

    if (QString reason; !committed(file, reason)) {
        result.reason = commitReason(reason);
        return result;
    }
    if (!result.written.exists)
        result.written = FileState::of(path);
    return result;
}

WriteResult writeWithRetries(const QString &path, const QByteArray &bytes,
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
        result = writeOnce(path, bytes, beforeReplace, like);
        if (result.reason.isEmpty())
            return result;
    }
    if (result.reason == QLatin1String("Unknown error"))
        result.reason = QStringLiteral("Unbekannter Fehler beim Schreiben.");
    return result;
}

} // namespace

void setWriteFault(WriteFault fault)
{
    writeFault() = std::move(fault);
}

WriteResult writeFileChecked(const QString &path, const QByteArray &bytes,
                             const BeforeReplace &beforeReplace)
{
    return writeWithRetries(path, bytes, beforeReplace, QString());
}

QString writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    return writeWithRetries(path, bytes, BeforeReplace(), QString()).reason;
}

QString writeFileAtomically(const QString &path, const QByteArray &bytes, const QString &like)
{
    return writeWithRetries(path, bytes, BeforeReplace(), like).reason;
}

} // namespace tarvik
