#include "path_helpers.h"

#include <QDir>
#include <QFileInfo>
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
        if (volume.isValid() && volume.isReady())
            roots.append(volume.rootPath());
    }
    roots.append(QDir::homePath());
    roots.removeDuplicates();
#endif
    return roots;
}

} // namespace tarvik::paths
