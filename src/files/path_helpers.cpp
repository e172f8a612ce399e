#include "path_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace tarvik::paths {

namespace {

// A folder whose name no text holds, reached through a descriptor.
struct Reached
{
    QString parent; // where it was listed
    QString shown;  // the path as the user reads it
};

// By the path that names the descriptor. The descriptors stay open while the program runs: a
// path into one may be kept anywhere, by the loaded file for its save among others.
QHash<QString, Reached> &reachedByPath()
{
    static QHash<QString, Reached> reached;
    return reached;
}

#ifdef Q_OS_UNIX
QString childOf(const QString &directory, const QString &name)
{
    return directory.endsWith(u'/') ? directory + name : directory + u'/' + name;
}
#endif

QString parentOf(const QString &path)
{
    const auto found = reachedByPath().constFind(path);
    return found != reachedByPath().cend() ? found->parent : QFileInfo(path).path();
}

#ifdef Q_OS_LINUX
QString reachedPath(int descriptor, const QString &parent, const QString &shown)
{
    QString path = QStringLiteral("/proc/self/fd/%1").arg(descriptor);
    reachedByPath().insert(path, {parent, shown});
    return path;
}

// The way into a subdirectory of parent that has no path of its own; opened once for each.
QString reach(int parentDescriptor, const char *name, const QString &parent,
              const QString &shownName)
{
    static QHash<QByteArray, QString> opened; // by the folder's native path
    const QByteArray nativePath = QFile::encodeName(parent) + '/' + name;
    if (const auto found = opened.constFind(nativePath); found != opened.cend())
        return *found;
    const int descriptor = ::openat(parentDescriptor, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return QString();
    QString path = reachedPath(descriptor, parent, childOf(shownPath(parent), shownName));
    opened.insert(nativePath, path);
    return path;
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
                found.append({name, childOf(path, name)});
                continue;
            }
#ifdef Q_OS_LINUX
            if (const QString reached = reach(::dirfd(listing), entry->d_name, path, name);
                !reached.isEmpty())
                found.append({name, reached});
#endif
        }
        ::closedir(listing);
    }
#else
    for (const QFileInfo &entry :
         QDir(path).entryInfoList(QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot))
        found.append({entry.fileName(), entry.filePath()});
#endif
    std::sort(found.begin(), found.end(), [](const Subdirectory &a, const Subdirectory &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    if (!QDir(path).isRoot())
        found.prepend({QStringLiteral(".."), parentOf(path)});
    return found;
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

QString shownPath(const QString &path)
{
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
