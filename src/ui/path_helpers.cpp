/*
 * Finds places that a file dialog can show. startDirectory() climbs from a wanted path to the
 * nearest folder that canList() accepts. volumeRoots() gathers the entries for a list of drives,
 * and outside Windows isUserVolume() keeps the system's own mounts out of it.
 */
#include "path_helpers.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

namespace tarvik::paths {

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
    // Made absolute first, so that the climb ends at a root. With /games/old/data wanted and "old"
    // gone, it tries that path, then /games/old, then returns /games; a path to a file gives the
    // file's folder.
    QString path = tidyPath(wanted);
    for (;;) {
        if (canList(path))
            return path;
        const QString parent = QFileInfo(path).path();
        // A root is its own parent, so nothing is left to try.
        if (parent == path)
            return QDir::homePath();
        path = parent;
    }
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
        // The added slash keeps a mount such as /development from passing for one below /dev.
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
    // The root is usually among the mounted volumes too, and home may be a volume of its own; the
    // first of equal entries stays, so the root remains on top.
    roots.removeDuplicates();
#endif
    return roots;
}

} // namespace tarvik::paths
