#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Where an installed game keeps its handling.cfg, for an open dialog that has nothing stored yet:
// QtCore only, and told where to look, so it is tested on a home of its own.
namespace tarvik::paths {

// The places of this system that the search starts from; any of them may be empty.
struct GamePlaces
{
    QString home;             // Steam and Wine under a Linux home
    QStringList programFiles; // both Program Files folders of Windows
    QString steamPath;        // where Windows' Steam is installed, as the registry says
};

// The places of the running system: the home on Linux, the Program Files folders and Steam's
// registry entry on Windows.
GamePlaces systemGamePlaces();

// The libraries that Steam's libraryfolders.vdf lists, as written there. Any content is read
// without harm: what is not a library gives nothing.
QStringList steamLibraries(const QByteArray &vdf);

// The first data folder of an installed Vice City that holds a regular file handling.cfg, in
// the order: Steam's libraries, then Wine's prefixes (Linux); the Program Files folders, then
// Steam's libraries (Windows). Empty when there is none.
QString findGameData(const GamePlaces &places);

} // namespace tarvik::paths
