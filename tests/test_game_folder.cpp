/*
 * Builds folder trees in temporary directories and checks which data folder paths::findGameData()
 * returns for them, and which libraries paths::steamLibraries() reads from the text of a
 * libraryfolders.vdf. A test that searches makes its tree first, then fills a GamePlaces with the
 * folders to look in and compares the path that comes back. Further tests cover the limits of the
 * search, a libraryfolders.vdf that is no regular file, and broken or random text. The working
 * directory and the environment belong to the whole process, so the tests that change them put
 * them back through scope guards.
 */
#include "files/game_folder.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace tarvik {

namespace {

// Both are relative and have no slash in front: they are appended to a Steam folder or to a
// Program Files folder. They end at the data folder, which is what the search returns, not at
// handling.cfg.
const QString steamGame = u"steamapps/common/Grand Theft Auto Vice City/data"_s;
const QString rockstarGame = u"Rockstar Games/Grand Theft Auto Vice City/data"_s;

// libraryfolders.vdf as Steam writes it today: a block for each library, "{root}" for the
// temporary directory.
QString libraryFolders(const QStringList &libraries)
{
    // The paths go in as they are, without escaping, so a caller must not pass one with a quote or
    // a backslash.
    QString text = u"\"libraryfolders\"\n{\n"_s;
    for (qsizetype i = 0; i < libraries.size(); ++i) {
        // The nested "apps" block holds a number as key with a plain value, the same shape in
        // which the old format lists a library. The reader has to tell the two apart and must not
        // return 4621307213 as a path.
        text += u"\t\"%1\"\n\t{\n\t\t\"path\"\t\t\"%2\"\n\t\t\"label\"\t\t\"\"\n"
                "\t\t\"apps\"\n\t\t{\n\t\t\t\"12110\"\t\t\"4621307213\"\n\t\t}\n\t}\n"_s.arg(i)
                    .arg(libraries[i]);
    }
    return text + u"}\n"_s;
}

} // namespace

// QtTest runs a slot once for each row of the slot with the same name and _data at its end; the
// slots without such a partner run once.
class TestGameFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findsTheGame_data();
    void findsTheGame();
    void windowsProgramFilesInTheGamesOrder();
    void searchIsBounded_data();
    void searchIsBounded();
    void libraryFoldersThatIsNoFile_data();
    void libraryFoldersThatIsNoFile();
    void steamLibraries_data();
    void steamLibraries();
    void anyContentReadsWithoutHarm();
};

void TestGameFolder::findsTheGame_data()
{
    // Paths below the temporary directory: the home is "home". A file is "path" or
    // "path=content", a folder "path/".
    QTest::addColumn<QStringList>("files");
    // Chooses the kind of system: with folders here findsTheGame() leaves the home empty, without
    // them it sets the home.
    QTest::addColumn<QStringList>("programFiles");
    QTest::addColumn<QString>("steamPath");
    // Below the temporary directory, like the files; empty where nothing may be found.
    QTest::addColumn<QString>("expected");

    // Gives a list, so that rows can join several installations and vdf files with +. In the rows
    // on precedence the expected place is never the first one listed, so it does not win by being
    // created first.
    const auto game = [](const QString &data) { return QStringList{data + u"/handling.cfg"_s}; };
    const QString steam = u"home/.steam/steam/"_s + steamGame;
    const QString local = u"home/.local/share/Steam/"_s + steamGame;
    const QString flatpak =
        u"home/.var/app/com.valvesoftware.Steam/.local/share/Steam/"_s + steamGame;
    const QString library = u"Spiele/SteamLibrary/"_s + steamGame;
    // Ends in "=", so the content of the file can be appended directly.
    const QString localVdf = u"home/.local/share/Steam/steamapps/libraryfolders.vdf="_s;
    const QString wineX86 = u"home/.wine/drive_c/Program Files (x86)/"_s + rockstarGame;
    const QString wine = u"home/.wine/drive_c/Program Files/"_s + rockstarGame;
    const QString proton =
        u"home/.local/share/Steam/steamapps/compatdata/12110/pfx/drive_c/Program Files (x86)/"_s
        + rockstarGame;
    const QStringList none;

    QTest::newRow("nothing installed") << QStringList{u"home/"_s} << none << QString() << QString();
    QTest::newRow("~/.steam/steam") << game(steam) << none << QString() << steam;
    QTest::newRow("~/.local/share/Steam") << game(local) << none << QString() << local;
    QTest::newRow("Flatpak Steam") << game(flatpak) << none << QString() << flatpak;
    QTest::newRow("library that libraryfolders.vdf lists")
        << game(library) + QStringList{localVdf + libraryFolders({u"{root}/Spiele/SteamLibrary"_s})}
        << none << QString() << library;
    // In this format a numbered key holds the path itself, with no block and no "path" key.
    // "TimeNextStatsReport" stands beside it and is no library.
    QTest::newRow("library in the vdf of old")
        << game(library)
               + QStringList{localVdf
                             + u"\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t"
                               "\"1700000000\"\n\t\"1\"\t\"{root}/Spiele/SteamLibrary\"\n}\n"_s}
        << none << QString() << library;
    // The first library listed is never created, so the search has to pass over a missing folder
    // and go on to the second.
    QTest::newRow("library of the Flatpak's vdf")
        << game(library)
               + QStringList{u"home/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/"
                             "libraryfolders.vdf="_s
                             + libraryFolders(
                                 {u"{root}/Anderswo"_s, u"{root}/Spiele/SteamLibrary"_s})}
        << none << QString() << library;
    QTest::newRow("~/.wine, Program Files (x86)") << game(wineX86) << none << QString() << wineX86;
    QTest::newRow("~/.wine, Program Files") << game(wine) << none << QString() << wine;
    QTest::newRow("Proton's prefix") << game(proton) << none << QString() << proton;
    // A prefix can also lie in a library away from Steam's own folder, so compatdata has to be
    // searched in the listed libraries too.
    const QString libraryProton =
        u"Spiele/SteamLibrary/steamapps/compatdata/12110/pfx/drive_c/Program Files/"_s
        + rockstarGame;
    QTest::newRow("Proton's prefix in a library")
        << game(libraryProton)
               + QStringList{localVdf + libraryFolders({u"{root}/Spiele/SteamLibrary"_s})}
        << none << QString() << libraryProton;
    QTest::newRow("Steam before Wine") << game(wineX86) + game(local) << none << QString() << local;
    // The order the README gives: ~/.steam/steam, ~/.local/share/Steam, then the Flatpak's;
    // in a prefix Program Files (x86), where the 32-bit game installs itself, first.
    QTest::newRow("~/.steam/steam before ~/.local/share/Steam")
        << game(local) + game(steam) + game(flatpak) << none << QString() << steam;
    QTest::newRow("~/.local/share/Steam before the Flatpak's")
        << game(flatpak) + game(local) << none << QString() << local;
    QTest::newRow("~/.wine: Program Files (x86) before Program Files")
        << game(wine) + game(wineX86) << none << QString() << wineX86;
    // Counted from the working directory, a relative library would be whatever folder the
    // program was started in.
    QTest::newRow("relative library, not from the working directory")
        << game(library) + QStringList{localVdf + libraryFolders({u"Spiele/SteamLibrary"_s})}
        << none << QString() << QString();
    // Two near misses in one tree: a file whose name only begins with handling.cfg, and an empty
    // data folder, made by the slash at the end.
    QTest::newRow("data folder without handling.cfg")
        << QStringList{local + u"/handling.cfg.bak"_s, wineX86 + u'/'} << none << QString()
        << QString();
    // The slash at the end makes handling.cfg a folder: that the name exists is not enough.
    QTest::newRow("handling.cfg that is a folder")
        << QStringList{local + u"/handling.cfg/"_s} << none << QString() << QString();
    // The game is there, but the text breaks off before it names the library, so nothing leads to
    // it.
    QTest::newRow("broken libraryfolders.vdf")
        << game(library) + QStringList{localVdf + u"}}}\"libraryfolders\" {{ \"0\" { \"path"_s}
        << none << QString() << QString();
    // A useless vdf must not stop the search of Steam's own folder, which needs no listing.
    QTest::newRow("broken libraryfolders.vdf, game in Steam itself")
        << game(local) + QStringList{localVdf + u"\x01\x02\"path\" \"{root}/Spiele"_s} << none
        << QString() << local;

    // Windows: the Program Files folders and Steam's path come from the system.
    const QString programFilesX86 = u"Program Files (x86)/"_s + rockstarGame;
    const QString programFiles = u"Program Files/"_s + rockstarGame;
    const QString windowsSteam = u"Steam/"_s + steamGame;
    // The order matters: the folders reach the search in this order, and the row with the game in
    // both expects the first.
    const QStringList both{u"Program Files (x86)"_s, u"Program Files"_s};
    QTest::newRow("Windows: Program Files (x86)")
        << game(programFilesX86) << both << u"Steam"_s << programFilesX86;
    QTest::newRow("Windows: Program Files")
        << game(programFiles) << both << u"Steam"_s << programFiles;
    QTest::newRow("Windows: Steam") << game(windowsSteam) << both << u"Steam"_s << windowsSteam;
    // Steam lists its own folder among the libraries. The game is not there, so the search must go
    // on to the next entry.
    QTest::newRow("Windows: a library of Steam's")
        << game(library)
               + QStringList{u"Steam/steamapps/libraryfolders.vdf="_s
                             + libraryFolders({u"{root}/Steam"_s, u"{root}/Spiele/SteamLibrary"_s})}
        << both << u"Steam"_s << library;
    QTest::newRow("Windows: Program Files (x86) before Program Files")
        << game(programFiles) + game(programFilesX86) << both << u"Steam"_s << programFilesX86;
    QTest::newRow("Windows: Program Files before Steam")
        << game(windowsSteam) + game(programFiles) << both << u"Steam"_s << programFiles;
    QTest::newRow("Windows: nothing installed")
        << QStringList{u"Program Files/"_s, u"Steam/"_s} << both << u"Steam"_s << QString();
}

void TestGameFolder::findsTheGame()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, programFiles);
    QFETCH(QString, steamPath);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.path();
    for (const QString &file : std::as_const(files)) {
        // The first "=" separates path and content, so a path here cannot contain one, while the
        // content may.
        const qsizetype equals = file.indexOf(u'=');
        const QString path = root + u'/' + (equals < 0 ? file : file.left(equals));
        if (path.endsWith(u'/')) {
            QVERIFY(QDir().mkpath(path));
            continue;
        }
        // The folders above a file have to exist before it can be written.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        // A row without content still gets a line of text, so its handling.cfg is not empty.
        // {root} is replaced only now, because the temporary directory is not known when the rows
        // are made.
        const QString content = equals < 0 ? u"; handling\r\n"_s : file.mid(equals + 1);
        QVERIFY(test::writeBytes(path, QString(content).replace(u"{root}"_s, root).toUtf8()));
    }

    // A relative path would be found from here.
    const QString before = QDir::currentPath();
    // With the root as working directory the relative "Spiele/SteamLibrary" of one row does exist.
    // A search that resolved it from here would find the game, and that row would fail.
    QVERIFY(QDir::setCurrent(root));
    // Declared after dir, so it runs before dir is destroyed: the process has left the folder by
    // the time it is removed.
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    paths::GamePlaces places;
    if (programFiles.isEmpty())
        places.home = root + u"/home"_s;
    for (const QString &folder : std::as_const(programFiles))
        places.programFiles.append(root + u'/' + folder);
    // Left unset when empty; joined all the same, it would name the temporary directory itself as
    // Steam's folder.
    if (!steamPath.isEmpty())
        places.steamPath = root + u'/' + steamPath;
    QCOMPARE(paths::findGameData(places), expected.isEmpty() ? QString() : root + u'/' + expected);
}

// The 32-bit game installs itself under Program Files (x86): that folder is searched first, and
// Program Files once, however many variables name it.
void TestGameFolder::windowsProgramFilesInTheGamesOrder()
{
#ifndef Q_OS_WIN
    QSKIP("The Program Files folders are Windows'.");
#else
    // Two variables name the same folder, and the (x86) one comes last. The result must hold
    // C:/Programme once and (x86) first, both with forward slashes.
    const std::pair<const char *, QByteArray> variables[] = {
        {"ProgramFiles", "C:\\Programme"},
        {"ProgramW6432", "C:\\Programme"},
        {"ProgramFiles(x86)", "C:\\Programme (x86)"},
    };
    QList<std::pair<const char *, QByteArray>> before;
    for (const auto &[name, value] : variables) {
        before.append({name, qgetenv(name)});
        qputenv(name, value);
    }
    // A variable that was not set was saved as an empty value, and on Windows qputenv() with an
    // empty value removes it again.
    const auto restore = qScopeGuard([&] {
        for (const auto &[name, value] : std::as_const(before))
            qputenv(name, value);
    });

    QCOMPARE(paths::systemGamePlaces().programFiles,
             (QStringList{u"C:/Programme (x86)"_s, u"C:/Programme"_s}));
#endif
}

void TestGameFolder::searchIsBounded_data()
{
    QTest::addColumn<int>("libraries"); // listed in libraryfolders.vdf, 0: Proton's prefixes
    QTest::addColumn<int>("gameIn");    // the library or prefix, counted from 0, with the game
    QTest::addColumn<bool>("found");
    // Steam's own folder and 63 listed ones make the 64 libraries the search looks at.
    QTest::newRow("the last library looked at") << 70 << 62 << true;
    // Index 62 is the 63rd library listed and, with Steam's own folder, the 64th looked at. Index
    // 63 would be the 65th.
    QTest::newRow("the first library passed over") << 70 << 63 << false;
    // ~/.wine and 255 of Proton's make the 256 prefixes.
    QTest::newRow("the last prefix looked at") << 0 << 254 << true;
    // Index 254 is the 255th of Proton's prefixes and the 256th with ~/.wine, which counts
    // although this tree has none. Index 255 is one too many.
    QTest::newRow("the first prefix passed over") << 0 << 255 << false;
}

// A broken libraryfolders.vdf or a disk crowded with Proton's prefixes costs the first opening
// a bounded search, not a wait.
void TestGameFolder::searchIsBounded()
{
    QFETCH(int, libraries);
    QFETCH(int, gameIn);
    QFETCH(bool, found);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString steam = dir.filePath(u"home/.local/share/Steam"_s);
    QString data;
    // One test for two limits: a vdf with more libraries than are looked at, or a compatdata
    // folder with more prefixes.
    if (libraries > 0) {
        QStringList listed;
        for (int i = 0; i < libraries; ++i)
            listed.append(dir.filePath(u"Bibliothek%1"_s.arg(i, 3, 10, QChar(u'0'))));
        // Of the listed libraries only the one with the game is created, further down. The missing
        // ones still use up their places in the limit.
        QVERIFY(QDir().mkpath(steam + u"/steamapps"_s));
        QVERIFY(test::writeBytes(steam + u"/steamapps/libraryfolders.vdf"_s,
                                 libraryFolders(listed).toUtf8()));
        data = listed[gameIn] + u'/' + steamGame;
    } else {
        // 300 lies well above the 255 that are looked at. The zeros in front make the order by
        // name the same as the order by number, so gameIn tells the place in a search sorted by
        // name.
        for (int i = 0; i < 300; ++i)
            QVERIFY(QDir().mkpath(steam
                                  + u"/steamapps/compatdata/%1/pfx"_s.arg(i, 5, 10, QChar(u'0'))));
        // The number is padded as in the loop above, so the game goes into one of the 300 prefixes
        // and does not add another.
        data = steam
               + u"/steamapps/compatdata/%1/pfx/drive_c/Program Files/"_s.arg(gameIn, 5, 10,
                                                                              QChar(u'0'))
               + rockstarGame;
    }
    QVERIFY(QDir().mkpath(data));
    QVERIFY(test::writeBytes(data + u"/handling.cfg"_s, "; handling\r\n"));
    paths::GamePlaces places;
    places.home = dir.filePath(u"home"_s);

    QCOMPARE(paths::findGameData(places), found ? QDir::cleanPath(data) : QString());
}

void TestGameFolder::libraryFoldersThatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    // Read, it would wait for a writer for ever, with the open dialog frozen.
    QTest::newRow("a named pipe") << u"pipe"_s;
    QTest::newRow("a folder") << u"folder"_s;
    // /dev/zero gives bytes without end, so reading it to its end would never finish.
    QTest::newRow("a link to a device that never ends") << u"device"_s;
}

// libraryfolders.vdf is read only as a regular file: anything else is passed over at once, and
// the search goes on.
void TestGameFolder::libraryFoldersThatIsNoFile()
{
#ifndef Q_OS_UNIX
    QSKIP("Pipes and devices are tested on POSIX systems.");
#else
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString steam = dir.filePath(u"home/.local/share/Steam"_s);
    const QString vdf = steam + u"/steamapps/libraryfolders.vdf"_s;
    // The game lies in Steam's own folder, so the answer does not depend on the vdf: the search
    // only has to get past it.
    QVERIFY(QDir().mkpath(steam + u'/' + steamGame));
    QVERIFY(test::writeBytes(steam + u'/' + steamGame + u"/handling.cfg"_s, "; handling\r\n"));
    // Opening a named pipe to read blocks until someone opens it to write, and nobody does here.
    // The link is called libraryfolders.vdf and points to the device, so a check has to look at
    // the target and not at the link.
    if (kind == u"pipe")
        QCOMPARE(mkfifo(QFile::encodeName(vdf).constData(), 0644), 0);
    else if (kind == u"folder")
        QVERIFY(QDir().mkpath(vdf));
    else
        QVERIFY(QFile::link(u"/dev/zero"_s, vdf));
    paths::GamePlaces places;
    places.home = dir.filePath(u"home"_s);

    // In a child process a search that hangs does not take the test program with it. The path
    // comes back as bytes in the child's report.
    const test::ChildReport child = test::runInChild([&] {
        // After ten seconds SIGALRM ends the child, since its default action is to terminate the
        // process; the child then has not exited by itself.
        alarm(10);
        return paths::findGameData(places).toUtf8();
    });

    // Checked before the report, which means something only if the search came to its end.
    QVERIFY2(child.exited, "the search waited on libraryfolders.vdf");
    QCOMPARE(QString::fromUtf8(child.report), QDir::cleanPath(steam + u'/' + steamGame));
#endif
}

void TestGameFolder::steamLibraries_data()
{
    QTest::addColumn<QByteArray>("vdf");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("today's format")
        << libraryFolders({u"/home/spieler/.local/share/Steam"_s, u"/mnt/Spiele"_s}).toUtf8()
        << QStringList{u"/home/spieler/.local/share/Steam"_s, u"/mnt/Spiele"_s};
    // Only the numbered keys are libraries; the other two are dropped. C++ and the vdf each escape
    // the backslash, so four in this source are two in the file and one in the path.
    QTest::newRow("the format of old")
        << QByteArray("\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1700000000\"\n"
                      "\t\"ContentStatsID\"\t\t\"-123\"\n\t\"1\"\t\t\"D:\\\\SteamLibrary\"\n"
                      "\t\"2\"\t\t\"E:\\\\Spiele\"\n}\n")
        << QStringList{u"D:\\SteamLibrary"_s, u"E:\\Spiele"_s};
    QTest::newRow("escapes and umlauts") << QByteArray(
        "\"libraryfolders\" { \"0\" { \"path\" \"/mnt/Sp\\\"ie\\\\le/M\xc3\xbcll\" } }")
                                         << QStringList{u"/mnt/Sp\"ie\\le/Müll"_s};
    // The entry in the comment line must not come back, and "Path" counts as "path".
    QTest::newRow("comments and a key in other case") << QByteArray(
        "// Steam\n\"libraryfolders\" {\n// \"1\" \"/alt\"\n\"0\" { \"Path\" \"/neu\" } }")
                                                      << QStringList{u"/neu"_s};
    QTest::newRow("the same library twice")
        << libraryFolders({u"/mnt/Spiele"_s, u"/mnt/Spiele"_s}).toUtf8()
        << QStringList{u"/mnt/Spiele"_s};
    QTest::newRow("empty") << QByteArray() << QStringList();
    QTest::newRow("a path outside any block") << QByteArray("\"path\" \"/mnt/x\"") << QStringList();
    // The end of the text also ends the string, and what was read up to there counts as the path.
    QTest::newRow("a string that never ends")
        << QByteArray("\"libraryfolders\" { \"0\" { \"path\" \"/mnt/x") << QStringList{u"/mnt/x"_s};
    // Surplus closing braces must not upset the count of open blocks: the numbered key after them
    // still stands outside any block.
    QTest::newRow("closing braces first") << QByteArray("}}}} \"1\" \"/mnt/x\"") << QStringList();
    // The length is given because the text begins with a null byte, at which the constructor would
    // otherwise stop. The seven are the six bytes written and the null that ends the literal.
    QTest::newRow("not text at all") << QByteArray("\x00\xff\xfe{\x00\"", 7) << QStringList();
    // A reader that called itself for each brace could run out of stack at this depth.
    QTest::newRow("deep blocks") << QByteArray(100000, '{') + QByteArray("\"path\" \"/tief\"")
                                 << QStringList{u"/tief"_s};
    // A broken file that lists ever more: the first 64, as many as the search looks at.
    QStringList many;
    // Each name is different, so the list is shortened by the limit and not by the dropping of
    // duplicates.
    for (int i = 0; i < 70; ++i)
        many.append(u"/mnt/Bibliothek%1"_s.arg(i));
    QTest::newRow("more libraries than the search looks at")
        << libraryFolders(many).toUtf8() << many.first(64);
}

void TestGameFolder::steamLibraries()
{
    QFETCH(QByteArray, vdf);
    QFETCH(QStringList, expected);
    // Compares whole lists, so the order of the file counts as well as the paths.
    QCOMPARE(paths::steamLibraries(vdf), expected);
}

void TestGameFolder::anyContentReadsWithoutHarm()
{
    // Random texts of the file's own characters: whatever is read back was written in them, and
    // never more libraries than the search looks at.
    QRandomGenerator random(21);
    // Has the letters for "path" and "Path", digits for numbered keys and the slash for comments;
    // the quote stands twice, so it comes up more often. It has no backslash: an undone escape
    // would give a path that is not in the text as it stands, and the check below would fail.
    const QByteArray alphabet = "{}\"\" \n\t/pathP019x";
    for (int round = 0; round < 3000; ++round) {
        // The length is 0 to 399, so an empty text can come up too. The bytes start out
        // uninitialized, and the loop fills each of them before the text is read.
        QByteArray vdf(static_cast<qsizetype>(random.bounded(400)), Qt::Uninitialized);
        for (char &c : vdf)
            c = alphabet[random.bounded(alphabet.size())];
        const QStringList libraries = paths::steamLibraries(vdf);
        QVERIFY(libraries.size() <= 64);
        // Should a library not be in the text, the message shows the whole text that led to it.
        // The fixed seed brings the same text again in the next run.
        for (const QString &library : libraries)
            QVERIFY2(vdf.contains(library.toUtf8()), vdf.constData());
    }
}

} // namespace tarvik

// A core application is enough, as the search needs no window. The moc include has to stay at the
// end, after the class it describes.
QTEST_GUILESS_MAIN(tarvik::TestGameFolder)
#include "test_game_folder.moc"
