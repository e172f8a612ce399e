#include "path_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>
#include <cstring>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarvik::paths {

namespace {

// A folder whose name no text holds, reached through a descriptor.
struct Reached
{
    QString parent; // where it was listed
    QString shown;  // the path as the user reads it
};

// The ways in are looked at while the directory list fills itself off the user interface's
// thread.
QMutex &reachedLock()
{
    static QMutex lock;
    return lock;
}

// By the path that names the descriptor. The descriptors stay open while the program runs: a
// path into one may be kept anywhere, by the loaded file for its save among others.
QHash<QString, Reached> &reachedByPath()
{
    static QHash<QString, Reached> reached;
    return reached;
}

#ifdef Q_OS_LINUX
// The path of each folder opened by its name, by the folder's native path: opened once.
QHash<QByteArray, QString> &openedByNative()
{
    static QHash<QByteArray, QString> opened;
    return opened;
}
#endif

// A file reached by its bytes: the path of its descriptor, by the path a load names it by.
QHash<QString, QString> &filesByPath()
{
    static QHash<QString, QString> files;
    return files;
}

#ifdef Q_OS_UNIX
QString childOf(const QString &directory, const QString &name)
{
    return directory.endsWith(u'/') ? directory + name : directory + u'/' + name;
}
#endif

QString parentOf(const QString &path)
{
    const QMutexLocker locker(&reachedLock());
    const auto found = reachedByPath().constFind(path);
    return found != reachedByPath().cend() ? found->parent : QFileInfo(path).path();
}

#ifdef Q_OS_LINUX
QString descriptorPath(int descriptor)
{
    return QStringLiteral("/proc/self/fd/%1").arg(descriptor);
}

QString reachedPath(int descriptor, const QString &parent, const QString &shown)
{
    QString path = descriptorPath(descriptor);
    const QMutexLocker locker(&reachedLock());
    reachedByPath().insert(path, {parent, shown});
    return path;
}
#endif

#ifdef Q_OS_UNIX
bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The name under which folder holds the file of status; empty where it holds none.
QByteArray nameIn(int folder, const struct stat &status)
{
    const int listed = ::dup(folder);
    DIR *listing = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!listing) {
        if (listed >= 0)
            ::close(listed);
        return QByteArray();
    }
    QByteArray name;
    while (const dirent *entry = ::readdir(listing)) {
        struct stat candidate = {};
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0
            && ::fstatat(folder, entry->d_name, &candidate, AT_SYMLINK_NOFOLLOW) == 0
            && sameFile(candidate, status)) {
            name = entry->d_name;
            break;
        }
    }
    ::closedir(listing);
    return name;
}
#endif

} // namespace

QString tidyPath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath());
}

bool canList(const QString &path)
{
    return QFileInfo(path).isDir() && QDir(path).isReadable();
}

QString startDirectory(const QString &wanted)
{
    QString path = tidyPath(wanted);
    for (;;) {
        if (canList(path))
            return path;
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            return QDir::homePath();
        path = parent;
    }
}

QList<Subdirectory> subdirectories(const QString &path)
{
    QList<Subdirectory> found;
#ifdef Q_OS_UNIX
    // Below Qt, which leaves out every name that it could not turn back into the same bytes.
    if (DIR *listing = ::opendir(QFile::encodeName(path).constData())) {
        while (const dirent *entry = ::readdir(listing)) {
            const QByteArray native(entry->d_name);
            struct stat status = {};
            if (native == "." || native == ".."
                || ::fstatat(::dirfd(listing), entry->d_name, &status, 0) != 0
                || !S_ISDIR(status.st_mode))
                continue;
            const QString name = QFile::decodeName(native);
            if (QFile::encodeName(name) == native) {
                found.append({name, childOf(path, name), QByteArray()});
                continue;
            }
#ifdef Q_OS_LINUX
            found.append({name, QString(), native});
#endif
        }
        ::closedir(listing);
    }
#else
    for (const QFileInfo &entry :
         QDir(path).entryInfoList(QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot))
        found.append({entry.fileName(), entry.filePath(), QByteArray()});
#endif
    std::sort(found.begin(), found.end(), [](const Subdirectory &a, const Subdirectory &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    if (!QDir(path).isRoot())
        found.prepend({QStringLiteral(".."), parentOf(path), QByteArray()});
    return found;
}

QString pathInto(const QString &directory, const Subdirectory &entry)
{
    if (!entry.path.isEmpty())
        return entry.path;
#ifdef Q_OS_LINUX
    const QByteArray nativePath = QFile::encodeName(directory) + '/' + entry.native;
    {
        const QMutexLocker locker(&reachedLock());
        if (const auto found = openedByNative().constFind(nativePath);
            found != openedByNative().cend())
            return *found;
    }
    const int descriptor = ::open(nativePath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return QString();
    QString path = reachedPath(descriptor, directory, childOf(shownPath(directory), entry.name));
    const QMutexLocker locker(&reachedLock());
    openedByNative().insert(nativePath, path);
    return path;
#else
    Q_UNUSED(directory);
    return QString();
#endif
}

QString reachDirectory(const QByteArray &nativePath, const QString &shown)
{
#ifdef Q_OS_LINUX
    const int descriptor = ::open(nativePath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return descriptor < 0 ? QString() : reachedPath(descriptor, QFileInfo(shown).path(), shown);
#else
    Q_UNUSED(nativePath);
    Q_UNUSED(shown);
    return QString();
#endif
}

QString reachFile(const QString &directory, const QByteArray &nativeName)
{
#ifdef Q_OS_LINUX
    // Without waiting: a pipe of that name is the load's to refuse.
    const int descriptor = ::open((QFile::encodeName(directory) + '/' + nativeName).constData(),
                                  O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return QString();
    QString name = QFile::decodeName(nativeName);
    const QMutexLocker locker(&reachedLock());
    filesByPath().insert(childOf(directory, name), descriptorPath(descriptor));
    return name;
#else
    Q_UNUSED(directory);
    Q_UNUSED(nativeName);
    return QString();
#endif
}

QString openablePath(const QString &path)
{
    const QMutexLocker locker(&reachedLock());
    return filesByPath().value(path, path);
}

QString workingDirectory()
{
    if (QString current = QDir::currentPath(); !current.isEmpty())
        return current;
#ifdef Q_OS_UNIX
    // Up through "..", each time looking for the name the folder below has in the one above.
    QList<QByteArray> names;
    int here = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (here >= 0) {
        struct stat status = {};
        struct stat above = {};
        const int up = ::openat(here, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool looked = up >= 0 && ::fstat(here, &status) == 0 && ::fstat(up, &above) == 0;
        ::close(here);
        here = up;
        if (!looked)
            break;
        if (sameFile(status, above)) {
            ::close(here);
            return QFile::decodeName('/' + names.join('/'));
        }
        const QByteArray name = nameIn(here, status);
        if (name.isEmpty())
            break;
        names.prepend(name);
    }
    if (here >= 0)
        ::close(here);
#endif
    return QString();
}

QString shownPath(const QString &path)
{
    const QMutexLocker locker(&reachedLock());
    for (auto it = reachedByPath().cbegin(); it != reachedByPath().cend(); ++it) {
        if (path == it.key() || path.startsWith(it.key() + u'/'))
            return it->shown + path.sliced(it.key().size());
    }
    return path;
}

bool isUserVolume(const Volume &volume)
{
    using namespace Qt::StringLiterals;
    // The system's own views of itself: processes, devices, memory, containers, desktop
    // plumbing.
    static const QSet<QByteArray> systemTypes{
        "autofs",      "binfmt_misc",   "bpf",      "cgroup",    "cgroup2",         "configfs",
        "debugfs",     "devpts",        "devtmpfs", "efivarfs",  "fuse.gvfsd-fuse", "fuse.lxcfs",
        "fuse.portal", "fuse.snapfuse", "fusectl",  "hugetlbfs", "mqueue",          "nsfs",
        "overlay",     "proc",          "pstore",   "ramfs",     "rpc_pipefs",      "securityfs",
        "selinuxfs",   "sysfs",         "tmpfs",    "tracefs",
    };
    static const QStringList systemRoots{u"/proc"_s, u"/sys"_s,      u"/dev"_s,
                                         u"/snap"_s, u"/var/snap"_s, u"/var/lib/snapd"_s};
    if (!volume.ready || systemTypes.contains(volume.type))
        return false;
    for (const QString &root : systemRoots) {
        if (volume.rootPath == root || volume.rootPath.startsWith(root + u'/'))
            return false;
    }
    // Snaps, and disc images mounted to be read: files, not disks.
    return !(volume.readOnly
             && (volume.type == "squashfs" || volume.device.startsWith("/dev/loop")));
}

QStringList volumeRoots()
{
    QStringList roots;
#ifdef Q_OS_WIN
    for (const QFileInfo &drive : QDir::drives())
        roots.append(drive.absolutePath());
#else
    // Without drive letters the volumes stand in for drives, and home is where most files are.
    roots.append(QDir::rootPath());
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid()
            && isUserVolume({volume.rootPath(), volume.fileSystemType(), volume.device(),
                             volume.isReadOnly(), volume.isReady()}))
            roots.append(volume.rootPath());
    }
    roots.append(QDir::homePath());
    roots.removeDuplicates();
#endif
    return roots;
}

} // namespace tarvik::paths
