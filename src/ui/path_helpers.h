#pragma once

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

// What stands for the drives: the drive letters on Windows; elsewhere the root, the home
// directory and the mounted volumes.
QStringList volumeRoots();

} // namespace tarvik::paths
