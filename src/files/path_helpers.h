#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The file-system side of the open dialog: QtCore only, so it is tested without a window.
namespace tarvik::paths {

// Inside the dialog paths use '/' and carry no trailing separator except at a root; only what
// leaves the dialog is in the platform's native form.
QString tidyPath(const QString &path);

// Whether a directory exists and can be listed.
bool canList(const QString &path);

// A stored directory may have gone since: the nearest one above it that still exists, else home.
QString startDirectory(const QString &wanted);

// A subdirectory as the directory list shows it: its name, and the path that leads into it.
struct Subdirectory
{
    QString name;
    QString path;      // empty for a name that no text holds: pathInto() opens the way in
    QByteArray native; // such a name's bytes
};

// The subdirectories of path, hidden ones too, by name; ".." first unless path is a root. A
// name that is not valid in the locale's encoding shows with replacement characters. Nothing is
// left open: a listing of thousands of such folders costs no descriptor.
QList<Subdirectory> subdirectories(const QString &path);

// The path into a subdirectory that subdirectories(directory) listed. For a name that no text
// holds, on Linux, a path through a descriptor: opened when the folder is first entered and held
// while the program runs, since the loaded file's save may lead through it. Empty where it cannot
// be opened.
QString pathInto(const QString &directory, const Subdirectory &entry);

// A directory named by bytes that no text holds, as a command line may name it: on Linux its
// path through a descriptor held open, read by the user as shown. Empty where it cannot be
// opened, and on other systems.
QString reachDirectory(const QByteArray &nativePath, const QString &shown);

// A file of a reached directory whose name no text holds: on Linux the name the user reads,
// which a load of directory and that name opens through a descriptor held open (openablePath).
// Empty where it cannot be opened, and on other systems.
QString reachFile(const QString &directory, const QByteArray &nativeName);

// The path a load of this path opens: the descriptor of a file reached by its bytes, or the path
// itself.
QString openablePath(const QString &path);

// The working directory, also where its path is longer than any the system hands out: then it
// is found by climbing to the root.
QString workingDirectory();

// The path as the user reads it: one through a descriptor shows where the folder lies.
QString shownPath(const QString &path);

// What the drive list needs to know of a mounted volume.
struct Volume
{
    QString rootPath;
    QByteArray type;
    QByteArray device;
    bool readOnly = false;
    bool ready = true;
};

// Whether a volume is a disk of the user's: ready, and neither a file system the system keeps
// for itself nor a read-only image such as a snap.
bool isUserVolume(const Volume &volume);

// What stands for the drives: the drive letters on Windows; elsewhere the root, the home
// directory and the user's volumes.
QStringList volumeRoots();

} // namespace tarvik::paths
