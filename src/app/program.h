#pragma once

#include <QString>
#include <QStringView>

// What the program calls itself: its name and version, and the one id that its desktop entry,
// metainfo and icon are installed under. The version and the id come from CMake.
namespace tarvik::program {

inline constexpr QStringView Name = u"Tarvik";
inline constexpr QStringView Version = u"" TARVIK_VERSION;
inline constexpr QStringView Id = u"" TARVIK_APP_ID;

// What --version prints and the about dialog shows.
inline QString versionLine()
{
    return Name.toString() + u' ' + Version.toString();
}

} // namespace tarvik::program
