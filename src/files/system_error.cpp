#include "system_error.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>
#include <iterator>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace tarvik {

namespace {

struct Wording
{
    int code;
    const char16_t *text;
};

constexpr const char16_t *noPermission = u"Keine Berechtigung für diese Datei oder diesen Ordner.";
constexpr const char16_t *readOnly = u"Der Datenträger ist schreibgeschützt.";
constexpr const char16_t *readOnlyFile = u"Die Datei ist schreibgeschützt.";
constexpr const char16_t *notFound = u"Die Datei oder der Ordner wurde nicht gefunden.";
constexpr const char16_t *isDirectory = u"Das ist ein Ordner, keine Datei.";
constexpr const char16_t *notDirectory = u"Ein Teil des Pfads ist kein Ordner.";
constexpr const char16_t *diskFull = u"Kein Speicherplatz mehr auf dem Datenträger.";
constexpr const char16_t *quota = u"Das Speicherkontingent auf dem Datenträger ist erschöpft.";
constexpr const char16_t *busy = u"Die Datei wird gerade von einem anderen Programm benutzt.";
constexpr const char16_t *nameTooLong = u"Der Pfad ist zu lang.";

constexpr const char16_t *inputOutput = u"Ein- oder Ausgabefehler des Datenträgers.";
constexpr const char16_t *linkLoop = u"Zu viele Links hintereinander.";
// A file-size limit, of the system's or of the file system's: not a full disk, which more room
// would cure.
constexpr const char16_t *tooLarge =
    u"Die Datei wäre größer, als das System oder der Datenträger für eine Datei erlaubt.";
constexpr const char16_t *otherDisk =
    u"Die Datei und ihr Ziel liegen auf verschiedenen Datenträgern.";
constexpr const char16_t *notSupported = u"Der Datenträger unterstützt diesen Vorgang nicht.";
constexpr const char16_t *tooManyFiles = u"Es sind zu viele Dateien zugleich geöffnet.";

// The C library's numbers, which Windows has as well.
constexpr Wording cLibraryWordings[] = {
    {EACCES, noPermission},
    {EPERM, noPermission},
    {EROFS, readOnly},
    {ENOENT, notFound},
    {EISDIR, isDirectory},
    {ENOTDIR, notDirectory},
    {ENOSPC, diskFull},
#ifdef EDQUOT
    {EDQUOT, quota},
#endif
    {EFBIG, tooLarge},
#ifdef ETXTBSY
    {ETXTBSY, busy},
#endif
    {EBUSY, busy},
    {ENAMETOOLONG, nameTooLong},
    {EIO, inputOutput},
#ifdef ELOOP
    {ELOOP, linkLoop},
#endif
    {EXDEV, otherDisk},
#ifdef EOPNOTSUPP
    {EOPNOTSUPP, notSupported},
#endif
#if defined(ENOTSUP) && defined(EOPNOTSUPP) && ENOTSUP != EOPNOTSUPP
    {ENOTSUP, notSupported},
#endif
    {EMFILE, tooManyFiles},
    {ENFILE, tooManyFiles},
    // An open that would have to wait, as for a file another program holds a lease on.
    {EAGAIN, busy},
#if defined(EWOULDBLOCK) && EWOULDBLOCK != EAGAIN
    {EWOULDBLOCK, busy},
#endif
};

#ifdef Q_OS_WIN
constexpr Wording wordings[] = {
    {ERROR_ACCESS_DENIED, noPermission}, {ERROR_WRITE_PROTECT, readOnly},
    {ERROR_FILE_NOT_FOUND, notFound},    {ERROR_PATH_NOT_FOUND, notFound},
    {ERROR_INVALID_DRIVE, notFound},     {ERROR_DIRECTORY, notDirectory},
    {ERROR_DISK_FULL, diskFull},         {ERROR_HANDLE_DISK_FULL, diskFull},
    {WindowsDiskQuotaExceeded, quota},   {ERROR_SHARING_VIOLATION, busy},
    {ERROR_LOCK_VIOLATION, busy},        {ERROR_FILENAME_EXCED_RANGE, nameTooLong},
    {ERROR_FILE_TOO_LARGE, tooLarge},    {ERROR_NOT_SAME_DEVICE, otherDisk},
    {ERROR_NOT_SUPPORTED, notSupported}, {ERROR_TOO_MANY_OPEN_FILES, tooManyFiles},
};
#else
constexpr const Wording (&wordings)[std::size(cLibraryWordings)] = cLibraryWordings;
#endif

QString wordingOf(const Wording *begin, const Wording *end, int code)
{
    for (const Wording *wording = begin; wording != end; ++wording) {
        if (wording->code == code)
            return QString::fromUtf16(wording->text);
    }
    return QString();
}

} // namespace

QString germanSystemError(int systemError)
{
    return wordingOf(std::begin(wordings), std::end(wordings), systemError);
}

QString germanErrno(int error)
{
    const QString text = wordingOf(std::begin(cLibraryWordings), std::end(cLibraryWordings), error);
    return text.isEmpty() ? QStringLiteral("Fehler Nr. %1 des Systems.").arg(error) : text;
}

namespace {

QString wordedByQt(const QFileDevice &file, int systemError)
{
    // Qt puts the system's own sentence into its error text, in whatever language that is.
    const QString reported = file.errorString();
    for (const Wording &wording : wordings) {
        const QString sentence = qt_error_string(wording.code);
        if (!sentence.isEmpty() && reported.contains(sentence))
            return QString::fromUtf16(wording.text);
    }
    // Refusals that Qt words itself, before it asks the system.
    const QFileInfo path(file.fileName());
    if (path.isDir())
        return QString::fromUtf16(isDirectory);
    if (path.exists() && !path.isWritable() && file.openMode() == QIODevice::NotOpen
        && (file.error() == QFileDevice::WriteError || file.error() == QFileDevice::OpenError)) {
        // A file that lets no one write it, by its mode or by Windows' read-only attribute.
        constexpr QFileDevice::Permissions writable =
            QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup
            | QFileDevice::WriteOther;
        return QString::fromUtf16(
            path.isFile() && (path.permissions() & writable) == 0 ? readOnlyFile : noPermission);
    }
#ifndef Q_OS_WIN
    // A short write leaves no sentence at all; errno still says why. The C library's errno says
    // nothing of the system's own calls on Windows.
    if (QString text = germanSystemError(systemError); !text.isEmpty())
        return text;
#else
    Q_UNUSED(systemError)
#endif
    if (file.error() == QFileDevice::ResourceError)
        return QString::fromUtf16(diskFull);
    return QString();
}

#ifdef Q_OS_WIN
// Windows refuses to replace a file that another program holds open as if permission were
// lacking; opening it for writing tells the two apart without changing it.
bool heldByAnotherProgram(const QString &path)
{
    QFile probe(path);
    if (probe.open(QIODevice::ReadWrite))
        return false;
    const QString reported = probe.errorString();
    return reported.contains(qt_error_string(ERROR_SHARING_VIOLATION))
           || reported.contains(qt_error_string(ERROR_LOCK_VIOLATION));
}
#endif

} // namespace

QString germanFileError(const QFileDevice &file, int systemError)
{
    QString reason = wordedByQt(file, systemError);
#ifdef Q_OS_WIN
    if (reason == QStringView(noPermission)) {
        const QFileInfo path(file.fileName());
        if (path.isFile() && path.isWritable() && heldByAnotherProgram(path.filePath()))
            return QString::fromUtf16(busy);
    }
#endif
    return reason;
}

QString readFailure(const QFileDevice &file, int systemError)
{
    const QString reason = germanFileError(file, systemError);
    return reason.isEmpty() ? QStringLiteral("Die Datei konnte nicht gelesen werden.") : reason;
}

QString writeRefusal(const QString &path, int systemError)
{
    constexpr QFileDevice::Permissions writable = QFileDevice::WriteOwner | QFileDevice::WriteUser
                                                  | QFileDevice::WriteGroup
                                                  | QFileDevice::WriteOther;
    const QFileInfo info(path);
    if ((systemError == EACCES || systemError == EPERM) && info.isFile()
        && (info.permissions() & writable) == 0)
        return QString::fromUtf16(readOnlyFile);
    return germanErrno(systemError);
}

bool isPermissionRefusal(const QString &reason)
{
    // Inside a sentence of its own the wording has lost its full stop.
    return reason.contains(QStringView(noPermission).chopped(1));
}

} // namespace tarvik
