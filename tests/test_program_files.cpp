/*
 * Checks which Program Files folder a path lies in, when a failed save adds the advice to start as
 * administrator, and where a redirected copy of a file is found. The table-driven tests pass in
 * the folders or the local application data path, so they need no Windows. The last two tests run
 * HandlingFile's load and save on real folders and skip unless they are on Windows in a build's
 * own Wine prefix. A write fault is set through a free function and outlives a single save, so the
 * test that sets one also clears it.
 */
#include "document/handling_file.h"
#include "files/program_files.h"
#include "files/save_file.h"
#include "test_support.h"
#ifdef Q_OS_WIN
#include "windows_helper_client.h"
#endif

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace tarvik {

namespace {

// A match is returned with this list's upper and lower case, not the path's: a path below
// c:/PROGRAM FILES (X86) gives C:/Program Files (x86).
const QStringList windowsFolders = {u"C:\\Program Files (x86)"_s, u"C:\\Program Files"_s};
// The advice hangs on this wording. The rename row holds it in brackets and without the full stop,
// so it has to be found inside a longer text.
const QString noPermission = u"Keine Berechtigung für diese Datei oder diesen Ordner."_s;

QString adviceFor(const QString &folder)
{
    return u"Der Ordner liegt unter „%1“, wo Windows nur Administratoren schreiben lässt. Tarvik "
           u"als Administrator starten (Rechtsklick auf tarvik.exe, „Als Administrator "
           u"ausführen“) oder das Spiel außerhalb von „Programme“ installieren."_s.arg(
               QDir::toNativeSeparators(folder));
}

} // namespace

// Windows' Program Files folders and the copies it redirects out of them: the same rules on
// every platform, the folders passed in; under Wine the real ones of the test's prefix.
class TestProgramFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void folderOfAPath_data();
    void folderOfAPath();
    void adviceOnlyForARefusalThere_data();
    void adviceOnlyForARefusalThere();
    void redirectedCopy_data();
    void redirectedCopy();
    void loadTellsOfTheRedirectedCopy();
    void refusalInProgramFilesNamesTheWayOut();
};

void TestProgramFiles::folderOfAPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder"); // with '/', empty for none

    // Begins with '/', so the rows that put it behind a folder written with backslashes also test
    // mixed separators.
    const QString game = u"/Rockstar Games/Grand Theft Auto Vice City/data/handling.cfg"_s;
    QTest::newRow("retail install")
        << u"C:\\Program Files (x86)"_s + game << u"C:/Program Files (x86)"_s;
    QTest::newRow("64-bit folder") << u"C:/Program Files"_s + game << u"C:/Program Files"_s;
    // Windows compares names without regard to case.
    QTest::newRow("other case, forward slashes")
        << u"c:/PROGRAM FILES (X86)"_s + game << u"C:/Program Files (x86)"_s;
    // "C:\Program Files" is not the folder of "C:\Program Files (x86)\...".
    QTest::newRow("longer name with the same start")
        << u"C:\\Program Files Kopie"_s + game << QString();
    // A path must lead to something below the folder; the folder alone counts as outside.
    QTest::newRow("the folder itself") << u"C:\\Program Files"_s << QString();
    QTest::newRow("game outside") << u"C:\\Spiele"_s + game << QString();
    QTest::newRow("other drive") << u"D:\\Program Files (x86)"_s + game << QString();
}

void TestProgramFiles::folderOfAPath()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    // toNativeSeparators() turns '/' into '\' on Windows only, so elsewhere the folder is expected
    // with '/', although the list passed in has backslashes.
    QCOMPARE(programFilesFolderOf(path, windowsFolders), QDir::toNativeSeparators(folder));
    QCOMPARE(programFilesFolderOf(path, {}), QString());
}

void TestProgramFiles::adviceOnlyForARefusalThere_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("advised");

    const QString inside = u"C:\\Program Files (x86)\\Rockstar Games\\data\\handling.cfg"_s;
    QTest::newRow("refused there") << noPermission << inside << true;
    // As the rename's failure words it, inside a sentence of its own.
    QTest::newRow("rename refused there")
        << u"Die alte Datei konnte nicht durch die neue ersetzt werden (Keine Berechtigung für "
           u"diese Datei oder diesen Ordner)."_s
        << inside << true;
    // Being an administrator helps against none of these.
    QTest::newRow("read-only file there")
        << u"Die Datei ist schreibgeschützt."_s << inside << false;
    QTest::newRow("held there") << u"Die Datei wird gerade von einem anderen Programm benutzt."_s
                                << inside << false;
    QTest::newRow("disk full there")
        << u"Kein Speicherplatz mehr auf dem Datenträger."_s << inside << false;
    // The same refusal as in the first row with another path: reason and folder must both fit.
    QTest::newRow("refused elsewhere")
        << noPermission << u"C:\\Spiele\\Vice City\\data\\handling.cfg"_s << false;
}

void TestProgramFiles::adviceOnlyForARefusalThere()
{
    QFETCH(QString, reason);
    QFETCH(QString, path);
    QFETCH(bool, advised);
    // A null and an empty QString compare equal, so either passes as no advice.
    QCOMPARE(programFilesAdvice(reason, path, windowsFolders),
             advised ? adviceFor(u"C:/Program Files (x86)"_s) : QString());
}

void TestProgramFiles::redirectedCopy_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("made"); // what the test makes below VirtualStore, empty for nothing
    QTest::addColumn<bool>("found");

    const QString retail = u"C:\\Program Files (x86)\\Rockstar Games\\GTA Vice City\\data"_s;
    const QString copy = u"Program Files (x86)/Rockstar Games/GTA Vice City/data/handling.cfg"_s;
    QTest::newRow("copy there") << retail + u"\\handling.cfg"_s << copy << true;
    QTest::newRow("forward slashes")
        << QString(retail).replace(u'\\', u'/') + u"/handling.cfg"_s << copy << true;
    QTest::newRow("no copy") << retail + u"\\handling.cfg"_s << QString() << false;
    QTest::newRow("copy of another folder") << u"C:\\Spiele\\data\\handling.cfg"_s << copy << false;
    // mkpath() makes handling.cfg a folder here, with a file in it, so a check for mere existence
    // would take it for a copy.
    QTest::newRow("a folder in the copy's place")
        << retail + u"\\handling.cfg"_s << copy + u"/inside"_s << false;
    // A share is never redirected.
    QTest::newRow("network share") << u"\\\\server\\Spiele\\data\\handling.cfg"_s
                                   << u"server/Spiele/data/handling.cfg"_s << false;
    // A file is made where plainly joining the path to VirtualStore would lead, so the row fails
    // unless relative paths are turned down.
    QTest::newRow("relative path") << u"data\\handling.cfg"_s << u"data/handling.cfg"_s << false;
}

void TestProgramFiles::redirectedCopy()
{
    QFETCH(QString, path);
    QFETCH(QString, made);
    QFETCH(bool, found);
    QTemporaryDir localAppData;
    QVERIFY(localAppData.isValid());
    if (!made.isEmpty()) {
        const QString file = localAppData.filePath(u"VirtualStore/"_s + made);
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QVERIFY(test::writeBytes(file, "kopie\r\n"));
    }

    const QString expected = QDir::toNativeSeparators(localAppData.filePath(
        u"VirtualStore/Program Files (x86)/Rockstar Games/GTA Vice City/data/handling.cfg"_s));
    QCOMPARE(virtualStoreCopyOf(path, localAppData.path()), found ? expected : QString());
    // Without a local application data folder there is no copy, even in the rows that made one.
    QCOMPARE(virtualStoreCopyOf(path, QString()), QString());
}

// The copy made where Windows would have made it for this folder, in the prefix's own
// %LOCALAPPDATA%.
void TestProgramFiles::loadTellsOfTheRedirectedCopy()
{
#ifndef Q_OS_WIN
    QSKIP("Only Windows redirects a program's writes into the VirtualStore folder.");
#else
    if (!test::inBuildsWinePrefix())
        QSKIP("Writes the user's VirtualStore folder: only in the Wine prefix of a build's own.");
    QTemporaryDir game;
    QVERIFY(game.isValid());
    const QString folder = QDir::toNativeSeparators(game.path());
    // sliced(3) below cuts off the drive, as in "C:\", so the path has to begin with one and go on
    // after it.
    QVERIFY(folder.size() > 3 && folder[1] == u':');
    // This value differs from the copy's 9999.9, so the loaded bytes tell which of the two files
    // was read.
    QVERIFY(test::writeBytes(game.filePath(u"handling.cfg"_s), "LANDSTAL 1700.0\r\n"));
    const QString store = QDir(localAppDataFolder()).filePath(u"VirtualStore"_s);
    const QString copyFolder = QDir(store).filePath(QDir::fromNativeSeparators(folder.sliced(3)));
    // Nothing of the test stays in the prefix.
    const bool storeWasThere = QFileInfo::exists(store);
    // Also runs when a failed check leaves the function early. Whether the store was there has to
    // be asked before mkpath() makes it: a store that was there loses only copyFolder, otherwise
    // the whole store goes.
    const auto removeCopy =
        qScopeGuard([&] { QDir(storeWasThere ? copyFolder : store).removeRecursively(); });
    QVERIFY(QDir().mkpath(copyFolder));
    QVERIFY(test::writeBytes(copyFolder + u"/handling.cfg"_s, "LANDSTAL 9999.9\r\n"));

    test::RecordingMessages messages;
    HandlingFile file(messages);
    QVERIFY(file.load(folder, u"handling.cfg"_s));
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().icon, MessageIcon::Information);
    QCOMPARE(messages.shown.first().text,
             u"Windows hat für das Spiel eine eigene Kopie von handling.cfg angelegt. Solange das "
             u"Spiel nicht als Administrator läuft, liest es diese Kopie:\n%1\nTarvik bearbeitet "
             u"und speichert die Datei im Spielordner:\n%2"_s.arg(
                 QDir::toNativeSeparators(copyFolder + u"/handling.cfg"_s),
                 folder + u"\\handling.cfg"_s));
    // The file in the game's folder is the one loaded.
    QCOMPARE(file.buffer().bytes(), QByteArray("LANDSTAL 1700.0\r\n"));

    // Without the copy the load says nothing.
    QVERIFY(QDir(copyFolder).removeRecursively());
    // Messages pile up in the list, so it is emptied before the next count.
    messages.shown.clear();
    QVERIFY(file.load(folder, u"handling.cfg"_s));
    QCOMPARE(messages.shown.size(), 0);
#endif
}

// Wine lets the tests' root user write everywhere: the system's refusal of the rename is put in
// by the write's fault hook, in a real Program Files folder of the prefix.
void TestProgramFiles::refusalInProgramFilesNamesTheWayOut()
{
#ifndef Q_OS_WIN
    QSKIP("Only Windows keeps a normal user from writing the Program Files folders.");
#else
    if (!test::inBuildsWinePrefix())
        QSKIP("Writes into Program Files: only in the Wine prefix of a build's own.");
    const QStringList folders = programFilesFolders();
    QVERIFY(!folders.isEmpty());
    // QTemporaryDir replaces the X's with random characters and removes the folder at the end of
    // the test. first() needs the check for an empty list above.
    QTemporaryDir game(folders.first() + u"/Tarvik-Test-XXXXXX"_s);
    QVERIFY(game.isValid());
    const QString folder = QDir::toNativeSeparators(game.path());
    const QString target = game.filePath(u"handling.cfg"_s);
    QVERIFY(test::writeBytes(target, "LANDSTAL 1700.0\r\n"));
    test::RecordingMessages messages;
    HandlingFile file(messages);
    QVERIFY(file.load(folder, u"handling.cfg"_s));
    // Nothing shown by the load, so the one message counted after the save is the save's own.
    QCOMPARE(messages.shown.size(), 0);

    // Stands before the fault is set, so a failed check can't leave it in force for later saves.
    const auto noFault = qScopeGuard([] { setWriteFault({}); });
    // Returns the error number that a step is to fail with, or 0 to let it go on. Only the commit
    // of a path ending in handling.cfg is refused.
    setWriteFault([](WriteStep step, const QString &path) {
        return step == WriteStep::Commit && path.endsWith(u"handling.cfg") ? EACCES : 0;
    });
    QVERIFY(!file.save());
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().icon, MessageIcon::Critical);
    QCOMPARE(messages.shown.first().text,
             u"handling.cfg konnte nicht gespeichert werden!\nDie alte Datei konnte nicht durch "
             u"die neue ersetzt werden (Keine Berechtigung für diese Datei oder diesen Ordner).\n"_s
                 + adviceFor(folders.first()));
    // The refused commit must leave the old file whole.
    QCOMPARE(test::readBytes(target), QByteArray("LANDSTAL 1700.0\r\n"));

    // Once the system lets it, the same save goes through, and says nothing of the folder.
    setWriteFault({});
    messages.shown.clear();
    // The same object saves again without a new load, so a failed save has to leave it usable.
    QVERIFY(file.save());
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown.first().text, u"handling.cfg wurde erfolgreich gespeichert!"_s);
#endif
}

} // namespace tarvik

QTEST_GUILESS_MAIN(tarvik::TestProgramFiles)
#include "test_program_files.moc"
