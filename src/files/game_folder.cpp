#include "game_folder.h"

#include "file_reading.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <utility>

namespace tarvik::paths {

namespace {

using namespace Qt::StringLiterals;

constexpr auto steamGame = "steamapps/common/Grand Theft Auto Vice City/data"_L1;
constexpr auto rockstarGame = "Rockstar Games/Grand Theft Auto Vice City/data"_L1;
// A libraryfolders.vdf is a few kilobytes; anything far larger is not one.
constexpr qint64 MaxVdfSize = qint64(1024) * 1024;
// Bounds what a broken file or a crowded disk can make the search look at.
constexpr qsizetype MaxLibraries = 64;
constexpr qsizetype MaxPrefixes = 256;

bool holdsHandlingFile(const QString &data)
{
    return QFileInfo(data + u"/handling.cfg"_s).isFile();
}

void appendOnce(QStringList &list, const QString &path)
{
    if (!path.isEmpty() && !list.contains(path))
        list.append(path);
}

// A Steam installation and every library its libraryfolders.vdf lists.
void appendLibraries(QStringList &libraries, const QString &steam)
{
    if (steam.isEmpty() || !QFileInfo(steam).isDir())
        return;
    appendOnce(libraries, QDir::cleanPath(steam));
    // A pipe would block the open dialog for ever, a device never end: a regular file only.
    const FileRead vdf = readRegularFile(steam + u"/steamapps/libraryfolders.vdf"_s, MaxVdfSize);
    if (vdf.outcome != FileRead::Outcome::Read)
        return;
    for (const QString &listed : steamLibraries(vdf.bytes)) {
        const QString path = QDir::cleanPath(QDir::fromNativeSeparators(listed));
        if (libraries.size() >= MaxLibraries)
            return;
        if (QDir::isAbsolutePath(path))
            appendOnce(libraries, path);
    }
}

// One token of a VDF file: a quoted string, a brace, or nothing at the end.
struct Token
{
    enum Kind { End, Text, Open, Close } kind = End;
    QByteArray text;
};

class VdfTokens
{
public:
    explicit VdfTokens(const QByteArray &text)
        : m_text(text)
    {}

    Token next()
    {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '{')
                return {Token::Open, {}};
            if (c == '}')
                return {Token::Close, {}};
            if (c == '"')
                return {Token::Text, quoted()};
            if (c == '/' && m_at < m_text.size() && m_text[m_at] == '/')
                skipLine();
            // Anything else between tokens, unquoted words included, is passed over.
        }
        return {};
    }

private:
    // The rest of a quoted string; one that never ends runs to the end of the file.
    QByteArray quoted()
    {
        QByteArray text;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"')
                break;
            if (c == '\\' && m_at < m_text.size()) {
                const char escaped = m_text[m_at++];
                switch (escaped) {
                case 'n':
                    text += '\n';
                    break;
                case 't':
                    text += '\t';
                    break;
                case '\\':
                case '"':
                    text += escaped;
                    break;
                default:
                    text += '\\';
                    text += escaped;
                    break;
                }
                continue;
            }
            text += c;
        }
        return text;
    }

    void skipLine()
    {
        while (m_at < m_text.size() && m_text[m_at] != '\n')
            ++m_at;
    }

    const QByteArray &m_text;
    qsizetype m_at = 0;
};

bool isNumber(const QByteArray &text)
{
    return !text.isEmpty()
           && std::all_of(text.cbegin(), text.cend(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

QStringList steamLibraries(const QByteArray &vdf)
{
    // Today's files give each library a block with a "path"; older ones gave its path as the
    // value of a number right inside the outer block.
    QStringList libraries;
    VdfTokens tokens(vdf);
    int depth = 0;
    QByteArray key;
    bool haveKey = false;
    for (Token token = tokens.next(); token.kind != Token::End; token = tokens.next()) {
        switch (token.kind) {
        case Token::Open:
            ++depth;
            haveKey = false;
            break;
        case Token::Close:
            depth = std::max(0, depth - 1);
            haveKey = false;
            break;
        case Token::Text:
            if (!haveKey) {
                key = token.text;
                haveKey = true;
                break;
            }
            haveKey = false;
            if ((key.compare("path", Qt::CaseInsensitive) == 0 && depth >= 1)
                || (isNumber(key) && depth == 1)) {
                const QString path = QString::fromUtf8(token.text);
                if (!path.isEmpty() && !libraries.contains(path))
                    libraries.append(path);
                if (libraries.size() >= MaxLibraries)
                    return libraries;
            }
            break;
        case Token::End:
            break;
        }
    }
    return libraries;
}

GamePlaces systemGamePlaces()
{
    GamePlaces places;
#ifdef Q_OS_WIN
    // The game is a 32-bit program: its usual place comes first.
    for (const char *name : {"ProgramFiles(x86)", "ProgramW6432", "ProgramFiles"}) {
        const QString folder = QDir::fromNativeSeparators(qEnvironmentVariable(name));
        if (!folder.isEmpty() && !places.programFiles.contains(folder, Qt::CaseInsensitive))
            places.programFiles.append(folder);
    }
    const QSettings steam(u"HKEY_CURRENT_USER\\Software\\Valve\\Steam"_s, QSettings::NativeFormat);
    places.steamPath = QDir::fromNativeSeparators(steam.value(u"SteamPath"_s).toString());
#else
    places.home = QDir::homePath();
#endif
    return places;
}

QString findGameData(const GamePlaces &places)
{
    QStringList candidates;
    if (!places.home.isEmpty()) {
        const QString &home = places.home;
        QStringList libraries;
        for (const QString &steam :
             {home + u"/.steam/steam"_s, home + u"/.local/share/Steam"_s,
              home + u"/.var/app/com.valvesoftware.Steam/.local/share/Steam"_s})
            appendLibraries(libraries, steam);
        for (const QString &library : std::as_const(libraries))
            candidates.append(library + u'/' + steamGame);

        // Wine's own prefix, then those Proton makes for each game under Steam's libraries.
        QStringList prefixes{home + u"/.wine"_s};
        for (const QString &library : std::as_const(libraries)) {
            const QDir compatdata(library + u"/steamapps/compatdata"_s);
            const QStringList games =
                compatdata.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
            for (const QString &game : games) {
                if (prefixes.size() >= MaxPrefixes)
                    break;
                prefixes.append(compatdata.filePath(game) + u"/pfx"_s);
            }
        }
        for (const QString &prefix : std::as_const(prefixes)) {
            for (QLatin1StringView programFiles : {"Program Files (x86)"_L1, "Program Files"_L1}) {
                candidates.append(prefix + u"/drive_c/"_s + programFiles + u'/' + rockstarGame);
            }
        }
    }

    for (const QString &programFiles : places.programFiles) {
        if (!programFiles.isEmpty())
            candidates.append(QDir::cleanPath(programFiles) + u'/' + rockstarGame);
    }
    if (!places.steamPath.isEmpty()) {
        QStringList libraries;
        appendLibraries(libraries, places.steamPath);
        for (const QString &library : std::as_const(libraries))
            candidates.append(library + u'/' + steamGame);
    }

    for (const QString &data : std::as_const(candidates)) {
        if (holdsHandlingFile(data))
            return QDir::cleanPath(data);
    }
    return {};
}

} // namespace tarvik::paths
