// One input: the bytes of a libraryfolders.vdf, as Steam writes it or as anything else left it
// there. The libraries read from it are checked against what the search promises: never more than
// it looks at, none empty, none twice, each written in the file itself, and the same on a second
// reading.

#include "files/game_folder.h"

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// How many libraries the search looks at, at the most.
constexpr qsizetype MaxLibraries = 64;

[[noreturn]] void fail(const char *what, const QByteArray &vdf, const QString &library)
{
    std::fprintf(stderr, "\n*** tarvik vdf fuzz: %s\n    library: %s\n    file: %s\n", what,
                 library.toUtf8().toPercentEncoding(" /").constData(),
                 vdf.left(400).toPercentEncoding(" {}\"/").constData());
    std::fflush(stderr);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray vdf(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QStringList libraries = tarvik::paths::steamLibraries(vdf);
    if (libraries.size() > MaxLibraries)
        fail("more libraries than the search looks at", vdf, QString());
    // An escape stands for other bytes, and bytes that are no UTF-8 read as the replacement
    // character: only the rest must stand in the file as it was read.
    const bool plain = !vdf.contains('\\');
    for (qsizetype i = 0; i < libraries.size(); ++i) {
        const QString &library = libraries[i];
        if (library.isEmpty())
            fail("an empty library", vdf, library);
        if (libraries.indexOf(library) != i)
            fail("a library twice", vdf, library);
        if (plain && !library.contains(QChar::ReplacementCharacter)
            && !vdf.contains(library.toUtf8()))
            fail("a library that the file does not name", vdf, library);
    }
    if (tarvik::paths::steamLibraries(vdf) != libraries)
        fail("another reading gives other libraries", vdf, QString());
    return 0;
}
