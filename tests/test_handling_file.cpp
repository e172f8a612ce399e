#include "document/car_locator.h"
#include "document/document_buffer.h"
#include "document/handling_editor.h"
#include "files/save_file.h"
#include "test_support.h"
#ifdef Q_OS_WIN
#include "windows_helper_client.h"
#endif

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <limits>
#include <optional>
#include <thread>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <dlfcn.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/xattr.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace tarvik {

namespace {

using test::entriesOf;
using test::failurePrefix;
using test::Session;
using test::successText;

const QString notAFile = u"„handling.cfg“ ist keine gewöhnliche Datei und wird nicht ersetzt."_s;
const QString replaceQuestion =
    u"handling.cfg in diesem Ordner wird durch den Inhalt von mein.cfg ersetzt. Fortfahren?"_s;
const QString mayBeIncomplete = u"\nhandling.cfg kann jetzt unvollständig sein; das aufbewahrte "
                                u"Original liegt in handling.cfg.orig."_s;

QByteArray fixture()
{
    return test::readBytes(test::dataPath(u"handling-complete.cfg"_s));
}

// LANDSTAL's mass changed in the editor, ready for "save changes".
void editLandstal(Session &s)
{
    s.pick(u"LANDSTAL");
    s.editor.setSlot(0, u"1234.5"_s);
}

// mein.cfg loaded, with LANDSTAL's mass edited, beside a handling.cfg of size bytes, all zeros (a
// sparse file) and the answer "Ja" to replacing it.
bool loadBesideAHandlingOf(Session &s, qint64 size)
{
    QFile sparse(s.path(u"handling.cfg"_s));
    if (!sparse.open(QIODevice::WriteOnly) || !sparse.resize(size))
        return false;
    sparse.close();
    if (!s.load(fixture(), u"mein.cfg"_s))
        return false;
    editLandstal(s);
    s.messages.answers = {true};
    return true;
}

// Every message and question of a save, in the order they came, as a child process reports it.
QByteArray logOf(const Session &s)
{
    return s.messages.log.join(u'\n').toUtf8();
}

#ifdef Q_OS_UNIX
ino_t inodeOf(const QString &path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}
#endif

// Where a link named handling.cfg leads.
enum class Leads { File, Nowhere, Pipe, Device, BackToItself };
// What the save of the file behind it comes to.
enum class Outcome { Saved, Declined, Refused };
// What another program does to the file a step of the save opens.
enum class Opener { Load, SettingsRead, SaveCheck };
// How the reason of a failed save is put to the test.
enum class Fault { RenameAcrossDisks, RenameNotSupported, FileSizeLimit, ReadOnlyDisk };

// How a save is made to fail.
enum class Breakage {
    HandlingIsDirectory,
    DirectoryRemoved,
    DirectoryWithHandlingRemoved,
    ParentIsFile,
    ReadOnlyDirectory,
    ReadOnlyHandling,
    HeldByAnotherProgram,
    SyncFails,
    SyncFindsTheDiskFull,
    CommitFails,
    NamedPipe,
    LinkToNamedPipe,
};

// Whose the file is before a save, beside its mode.
enum class Owner { User, OthersOfTheUsersGroups, GamesUser };

} // namespace

} // namespace tarvik

Q_DECLARE_METATYPE(tarvik::Leads)
Q_DECLARE_METATYPE(tarvik::Outcome)
Q_DECLARE_METATYPE(tarvik::Opener)
Q_DECLARE_METATYPE(tarvik::Fault)
Q_DECLARE_METATYPE(tarvik::Breakage)
Q_DECLARE_METATYPE(tarvik::Owner)

namespace tarvik {

// Saving the loaded file as handling.cfg beside it: what a save replaces and only that (links,
// hard links, the kept original), who may use the file after it, another program's changes, and
// every way it fails, said in German and costing nothing.
class TestHandlingFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveThroughALink_data();
    void saveThroughALink();
    void hardLinkedFile_data();
    void hardLinkedFile();
    void stateIsThatOfTheBytesLoaded();
    void neverWaitsToOpen_data();
    void neverWaitsToOpen();
    void originalLargerThanAnyLoad();
    void originalAsLargeAsTheLargestLoad_data();
    void originalAsLargeAsTheLargestLoad();
    void folderIsSyncedAfterTheRename_data();
    void folderIsSyncedAfterTheRename();
    void reasonOfAFailedSave_data();
    void reasonOfAFailedSave();
    void savesBesideTheLoadedFile_data();
    void savesBesideTheLoadedFile();
    void failedSave_data();
    void failedSave();
    void saveWaitsForAProgramThatHoldsTheFile();
    void unreadableTargetIsNoChange();
    void saveKeepsWhoMayUseTheFile_data();
    void saveKeepsWhoMayUseTheFile();
    void saveThatRunsOutOfSpace_data();
    void saveThatRunsOutOfSpace();
    void changedBehindOurBack_data();
    void changedBehindOurBack();
    void vanishedDirectoryThenLoadElsewhere();
    void replaceQuestionHoldsForOneLoad();
    void originalNameTakenByADanglingLink();
    void hardLinkMadeWhileTheFileIsWritten();
    void failingSyncOfTheSystem();
    void originalThatCannotBeReadStopsTheSave();
    void copyIsNeverWrittenThroughAnotherName_data();
    void copyIsNeverWrittenThroughAnotherName();
};

void TestHandlingFile::saveThroughALink_data()
{
    // Where handling.cfg beside the loaded mein.cfg leads: "{aussen}" is a folder outside the
    // loaded file's, "weg" a link in the folder to that one.
    QTest::addColumn<QString>("link");
    QTest::addColumn<Leads>("leads");
    QTest::addColumn<bool>("answer"); // to the question about a file outside the folder
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("reason"); // of a refusal; %1 the link's target, absolute

    const QString nowhere =
        u"„handling.cfg“ ist ein Link auf „%1“, das es nicht gibt; durch den Link wird nichts "
        u"geschrieben."_s;
    // A player who keeps handling.cfg elsewhere in the game and links it in.
    QTest::newRow("inside: a file beside it")
        << u"echt.cfg"_s << Leads::File << false << Outcome::Saved << QString();
    QTest::newRow("inside: a file in a folder below")
        << u"mods/handling.cfg"_s << Leads::File << false << Outcome::Saved << QString();
    // The save would make a file wherever the link points, with no one having chosen it.
    QTest::newRow("inside: dangling")
        << u"mods/neu.cfg"_s << Leads::Nowhere << true << Outcome::Refused << nowhere;
    QTest::newRow("outside: dangling, an autostart file")
        << u"{aussen}/autostart/mod.desktop"_s << Leads::Nowhere << true << Outcome::Refused
        << nowhere;
    QTest::newRow("outside: a file, Ja")
        << u"{aussen}/.profile"_s << Leads::File << true << Outcome::Saved << QString();
    QTest::newRow("outside: a file, Nein")
        << u"{aussen}/.profile"_s << Leads::File << false << Outcome::Declined << QString();
    // Every link is followed: one inside the folder that passes through a link out of it.
    QTest::newRow("outside through a linked folder, Ja")
        << u"weg/handling.cfg"_s << Leads::File << true << Outcome::Saved << QString();
    QTest::newRow("outside through a linked folder, Nein")
        << u"weg/handling.cfg"_s << Leads::File << false << Outcome::Declined << QString();
    QTest::newRow("outside: a named pipe")
        << u"{aussen}/rohr"_s << Leads::Pipe << true << Outcome::Refused << notAFile;
    // Run as root, the rename would replace the device itself.
    QTest::newRow("outside: a device")
        << u"/dev/null"_s << Leads::Device << true << Outcome::Refused << notAFile;
    QTest::newRow("a circle of two links")
        << u"kreis.cfg"_s << Leads::BackToItself << true << Outcome::Refused
        << u"„handling.cfg“ ist ein Link, der im Kreis führt (Zu viele Links hintereinander)."_s;
}

void TestHandlingFile::saveThroughALink()
{
#ifndef Q_OS_UNIX
    QSKIP("Symbolic links are a POSIX matter here.");
#else
    QFETCH(QString, link);
    QFETCH(Leads, leads);
    QFETCH(bool, answer);
    QFETCH(Outcome, outcome);
    QFETCH(QString, reason);
    Session s;
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    QVERIFY(QDir(s.dir.path()).mkpath(u"mods"_s));
    QVERIFY(QDir(outside.path()).mkpath(u"autostart"_s));
    if (link.startsWith(u"weg/"))
        QVERIFY(QFile::link(outside.path(), s.path(u"weg"_s)));
    const QString linked = QString(link).replace(u"{aussen}"_s, outside.path());
    const QString target = QDir::cleanPath(
        QDir(s.dir.path())
            .absoluteFilePath(linked.startsWith(u"weg/") ? outside.filePath(linked.sliced(4))
                                                         : linked));
    const QByteArray theirs = "export PATH=/usr/bin\n";
    if (leads == Leads::File)
        QVERIFY(test::writeBytes(target, theirs));
    if (leads == Leads::Pipe)
        QCOMPARE(mkfifo(QFile::encodeName(target).constData(), 0644), 0);
    if (leads == Leads::BackToItself)
        QVERIFY(QFile::link(u"handling.cfg"_s, target));
    const QString handling = s.path(u"handling.cfg"_s);
    QVERIFY(QFile::link(linked, handling));
    QVERIFY(s.load(fixture(), u"mein.cfg"_s));
    editLandstal(s);
    const QStringList inside = entriesOf(s.dir.path());
    const QStringList beyond = entriesOf(outside.path());
    const bool leaves = !linked.startsWith(u"mods/") && linked != u"echt.cfg";
    s.messages.answers = {leaves ? answer : true};

    s.write();

    QStringList asked;
    if (outcome != Outcome::Refused) {
        asked.append(leaves ? u"handling.cfg in diesem Ordner ist ein Link auf eine Datei "
                              u"außerhalb des Ordners:\n%1\nDiese Datei wird beim Speichern "
                              u"ersetzt. Fortfahren?"_s.arg(QFileInfo(target).canonicalFilePath())
                            : replaceQuestion);
    }
    QCOMPARE(s.messages.asked, asked);
    // The link stays a link, whatever came of the save.
    QCOMPARE(QFileInfo(handling).symLinkTarget(),
             QDir::cleanPath(QDir(s.dir.path()).absoluteFilePath(linked)));
    switch (outcome) {
    case Outcome::Saved:
        QCOMPARE(s.messages.texts(), QStringList{successText});
        QCOMPARE(test::readBytes(target), s.editor.buffer().bytes());
        // The file that was replaced is the one kept.
        QCOMPARE(test::readBytes(s.path(u"handling.cfg.orig"_s)), theirs);
        break;
    case Outcome::Declined:
        QCOMPARE(s.messages.texts(), QStringList());
        QCOMPARE(test::readBytes(target), theirs);
        QCOMPARE(entriesOf(s.dir.path()), inside);
        break;
    case Outcome::Refused:
        QCOMPARE(s.messages.shown.size(), 1);
        QCOMPARE(s.messages.shown[0].icon, MessageIcon::Critical);
        QCOMPARE(s.messages.shown[0].text,
                 failurePrefix + (reason.contains(u"%1") ? reason.arg(target) : reason));
        // Nothing made where the link points, and nothing kept for a file that stays.
        QCOMPARE(QFileInfo::exists(target),
                 leads != Leads::Nowhere && leads != Leads::BackToItself);
        QCOMPARE(entriesOf(s.dir.path()), inside);
        break;
    }
    QCOMPARE(entriesOf(outside.path()), beyond);
    if (leads == Leads::Pipe)
        QVERIFY(!QFileInfo(target).isFile());

    // Agreed once, the same file is not asked about again.
    if (outcome == Outcome::Saved) {
        s.messages.asked.clear();
        s.messages.shown.clear();
        s.editor.setSlot(0, u"1234.75"_s);
        s.write();
        QCOMPARE(s.messages.asked, QStringList());
        QCOMPARE(s.messages.texts(), QStringList{successText});
        QCOMPARE(test::readBytes(target), s.editor.buffer().bytes());
    }
#endif
}

void TestHandlingFile::hardLinkedFile_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("failsMidway");
    // The second value: longer than the one it replaces, every byte behind it moves, into the
    // half not written; shorter, the file ends earlier than it did.
    QTest::addColumn<QString>("second");
    QTest::newRow("Ja: every name sees the new content") << true << false << u"2.000001"_s;
    QTest::newRow("Nein: nothing is written") << false << false << u"2.000001"_s;
    QTest::newRow("Ja, the write fails midway") << true << true << u"2.000001"_s;
    QTest::newRow("Ja, shorter: nothing of the old end stays") << true << false << u"2"_s;
}

// A mod manager's second name of handling.cfg: a new file in its place would part the names.
void TestHandlingFile::hardLinkedFile()
{
#ifndef Q_OS_UNIX
    QSKIP("Hard links are tested on POSIX systems.");
#else
    QFETCH(bool, answer);
    QFETCH(bool, failsMidway);
    QFETCH(QString, second);
    Session s;
    const QByteArray old = fixture();
    QVERIFY(s.load(old));
    const QString handling = s.path(u"handling.cfg"_s);
    const QString secondName = s.path(u"mods/handling.cfg"_s);
    QVERIFY(QDir(s.dir.path()).mkpath(u"mods"_s));
    QCOMPARE(
        ::link(QFile::encodeName(handling).constData(), QFile::encodeName(secondName).constData()),
        0);
    const ino_t inode = inodeOf(handling);
    editLandstal(s);
    s.editor.setSlot(1, second);
    s.messages.answers = {answer};
    const auto noFault = qScopeGuard([] { setWriteFault({}); });
    if (failsMidway) {
        setWriteFault([](WriteStep step, const QString &path) {
            return step == WriteStep::Write && path.endsWith(u"handling.cfg") ? EIO : 0;
        });
    }

    s.write();

    QCOMPARE(s.messages.asked,
             QStringList{u"handling.cfg hat weitere harte Links: weitere Namen derselben Datei, "
                         u"wie sie Mod-Manager anlegen. Damit jeder Name die neue Fassung sieht, "
                         u"wird die Datei an Ort und Stelle überschrieben. Bricht das Schreiben "
                         u"mittendrin ab, kann sie unvollständig bleiben; das aufbewahrte "
                         u"Original in handling.cfg.orig ist dann der Weg zurück. Fortfahren?"_s});
    // One file under two names, whatever came of the save.
    QCOMPARE(inodeOf(handling), inode);
    QCOMPARE(inodeOf(secondName), inode);
    if (!answer) {
        QCOMPARE(s.messages.texts(), QStringList());
        QCOMPARE(test::readBytes(handling), old);
        QCOMPARE(entriesOf(s.dir.path()), (QStringList{u"handling.cfg"_s, u"mods"_s}));
        return;
    }
    // Kept before the first byte was written: the way back.
    QCOMPARE(test::readBytes(s.path(u"handling.cfg.orig"_s)), old);
    QCOMPARE(entriesOf(s.dir.path()),
             (QStringList{u"handling.cfg"_s, u"handling.cfg.orig"_s, u"mods"_s}));
    if (failsMidway) {
        QCOMPARE(s.messages.shown.size(), 1);
        QCOMPARE(s.messages.shown[0].icon, MessageIcon::Critical);
        QCOMPARE(s.messages.shown[0].text,
                 failurePrefix + u"Ein- oder Ausgabefehler des Datenträgers."_s + mayBeIncomplete);
        QVERIFY(test::readBytes(handling) != s.editor.buffer().bytes());
        // Once the disk works again the save goes through, with nothing asked twice.
        setWriteFault({});
        s.messages.asked.clear();
        s.messages.shown.clear();
        s.write();
        QCOMPARE(s.messages.asked, QStringList());
    }
    QCOMPARE(s.messages.texts(), QStringList{successText});
    QCOMPARE(test::readBytes(handling), s.editor.buffer().bytes());
    QCOMPARE(test::readBytes(secondName), s.editor.buffer().bytes());
#endif
}

// Another program that writes handling.cfg right after the load has read it: its write is a
// change the save asks about, however soon it came.
void TestHandlingFile::stateIsThatOfTheBytesLoaded()
{
#ifndef Q_OS_LINUX
    QSKIP("Needs inotify to write at the moment the load has read.");
#else
    Session s;
    const QString handling = s.path(u"handling.cfg"_s);
    // A long file: the load takes its time over the text after the read.
    QByteArray original = fixture();
    while (original.size() < qsizetype(8) * 1024 * 1024)
        original += ';' + QByteArray(1021, 'x') + "\r\n";
    QVERIFY(test::writeBytes(handling, original));
    const qsizetype at = original.indexOf("1700.0");
    QVERIFY(at > 0);
    const int watch = inotify_init1(IN_CLOEXEC);
    QVERIFY(watch >= 0);
    const auto closeWatch = qScopeGuard([watch] { ::close(watch); });
    QVERIFY(inotify_add_watch(watch, QFile::encodeName(handling).constData(), IN_ACCESS) >= 0);
    bool written = false;
    std::thread other([&] {
        char event[sizeof(inotify_event) + 256];
        if (::read(watch, event, sizeof event) <= 0)
            return;
        const int file = ::open(QFile::encodeName(handling).constData(), O_WRONLY | O_CLOEXEC);
        written = file >= 0 && ::pwrite(file, "9999.9", 6, off_t(at)) == 6;
        ::close(file);
    });

    const bool loaded = s.editor.loadFile(s.dir.path(), u"handling.cfg"_s);
    other.join();
    QVERIFY(loaded);
    QVERIFY(written);
    s.pick(u"LANDSTAL");
    QCOMPARE(s.editor.slot(0), u"1700.0"_s);
    s.editor.setSlot(0, u"1234.5"_s);

    s.write();

    QCOMPARE(s.messages.asked, QStringList{u"handling.cfg wurde seit dem Laden von einem anderen "
                                           u"Programm geändert. Trotzdem speichern?\n"_s
                                           + handling});
    QCOMPARE(s.messages.texts(), QStringList());
    QCOMPARE(test::readBytes(handling).mid(at, 6), QByteArray("9999.9"));
#endif
}

void TestHandlingFile::neverWaitsToOpen_data()
{
    QTest::addColumn<Opener>("opener");
    QTest::newRow("the load") << Opener::Load;
    QTest::newRow("the read of the settings") << Opener::SettingsRead;
    QTest::newRow("the save's look at what another program did") << Opener::SaveCheck;
}

// A file whose open would have to wait, as a pipe put in its place between a look and the open
// would make it: here another program holds a lease on it, so the open waits until it lets go.
void TestHandlingFile::neverWaitsToOpen()
{
#ifndef Q_OS_LINUX
    QSKIP("Leases are Linux's.");
#else
    QFETCH(Opener, opener);
    Session s;
    const QString settings = s.storeDir.filePath(u"GTA Tarvik.ini"_s);
    QVERIFY(test::writeBytes(settings, "[Settings]\nGTA%20Path=C:\\\\alt\n"));
    QVERIFY(test::writeBytes(s.path(u"handling.cfg"_s), fixture()));
    if (opener == Opener::SaveCheck) {
        QVERIFY(s.load(fixture(), u"mein.cfg"_s));
        editLandstal(s);
    } else if (opener == Opener::Load) {
        QVERIFY(test::writeBytes(s.path(u"mein.cfg"_s), fixture()));
    }
    const QString held = opener == Opener::SettingsRead ? settings
                         : opener == Opener::Load       ? s.path(u"mein.cfg"_s)
                                                        : s.path(u"handling.cfg"_s);
    // The holder is told of every open by a signal that would end it.
    struct sigaction ignore = {};
    struct sigaction before = {};
    ignore.sa_handler = SIG_IGN;
    QCOMPARE(sigaction(SIGIO, &ignore, &before), 0);
    const auto restore = qScopeGuard([&] { sigaction(SIGIO, &before, nullptr); });
    const int lease = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(lease >= 0);
    const auto letGo = qScopeGuard([lease] {
        fcntl(lease, F_SETLEASE, F_UNLCK);
        ::close(lease);
    });
    if (fcntl(lease, F_SETLEASE, F_WRLCK) != 0)
        QSKIP("This file system takes no leases.");
    s.messages.answers = {true};

    const test::ChildReport child = test::runInChild([&] {
        // Far less than the 45 seconds the system lets the holder take.
        alarm(10);
        switch (opener) {
        case Opener::Load: {
            QString why;
            return s.editor.loadFile(s.dir.path(), u"mein.cfg"_s, &why) ? QByteArray("geladen")
                                                                        : why.toUtf8();
        }
        case Opener::SettingsRead:
            return (s.settings.getSetting(settings::GtaPath) + u'|'
                    + (s.settings.saveSetting(settings::GtaPath, u"neu"_s) ? u"gespeichert"_s
                                                                           : u"nicht"_s))
                .toUtf8();
        case Opener::SaveCheck:
            s.write();
            return logOf(s);
        }
        return QByteArray();
    });
    QVERIFY2(child.exited, "the open waited for the other program");
    QCOMPARE(child.exitCode, 0);
    const QString report = QString::fromUtf8(child.report);
    switch (opener) {
    case Opener::Load:
        QCOMPARE(report, u"Die Datei wird gerade von einem anderen Programm benutzt."_s);
        break;
    case Opener::SettingsRead:
        // Unread, the file is not written over either.
        QCOMPARE(report, u"|nicht"_s);
        break;
    case Opener::SaveCheck:
        // What cannot be looked at is no change to ask about: said at once, and nothing written.
        QCOMPARE(report, u"question: "_s + replaceQuestion
                             + u"\nmessage 3: handling.cfg konnte nicht gespeichert werden!\n"
                               u"Die Datei wird gerade von einem anderen Programm benutzt."_s);
        break;
    }
#endif
}

// A handling.cfg far larger than any load, as a broken disk or a prank leaves it: the copy of
// the original is refused in words, never by running out of memory.
void TestHandlingFile::originalLargerThanAnyLoad()
{
#ifndef Q_OS_UNIX
    QSKIP("Needs fork() and setrlimit() for a limit of the address space.");
#else
    Session s;
    const qint64 huge = qint64(3) * 1024 * 1024 * 1024;
    QVERIFY(loadBesideAHandlingOf(s, huge));

    const test::ChildReport child = test::runInChild([&] {
        // A copy of gigabytes would take far longer, where it does not run out of memory first.
        alarm(30);
#if !defined(__SANITIZE_ADDRESS__)
        // The sanitizer's shadow memory takes more than the limit.
        const rlimit twoGigabytes{rlim_t(2) << 30, rlim_t(2) << 30};
        if (setrlimit(RLIMIT_AS, &twoGigabytes) != 0)
            _exit(2);
#endif
        s.write();
        return logOf(s);
    });
    QVERIFY2(child.exited, "the copy of the original ended the program");
    QCOMPARE(child.exitCode, 0);
    QCOMPARE(QString::fromUtf8(child.report),
             u"question: "_s + replaceQuestion + u"\nmessage %1: "_s.arg(int(MessageIcon::Critical))
                 + failurePrefix
                 + u"Das Original konnte nicht als handling.cfg.orig aufbewahrt werden: "_s
                 + DocumentBuffer::tooLarge());
    QCOMPARE(entriesOf(s.dir.path()), (QStringList{u"handling.cfg"_s, u"mein.cfg"_s}));
    QCOMPARE(QFileInfo(s.path(u"handling.cfg"_s)).size(), huge);
#endif
}

void TestHandlingFile::originalAsLargeAsTheLargestLoad_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("kept");
    QTest::newRow("the largest that loads") << DocumentBuffer::MaxFileSize << true;
    QTest::newRow("one byte more") << DocumentBuffer::MaxFileSize + 1 << false;
}

// The copy of the original reads what a load reads, to the byte: a handling.cfg that loads is
// kept, one a byte larger is refused in words.
void TestHandlingFile::originalAsLargeAsTheLargestLoad()
{
    QFETCH(qint64, size);
    QFETCH(bool, kept);
    Session s;
    QVERIFY(loadBesideAHandlingOf(s, size));
    s.write();

    QCOMPARE(s.messages.asked, QStringList{replaceQuestion});
    if (kept) {
        QCOMPARE(s.messages.texts(), QStringList{successText});
        QCOMPARE(QFileInfo(s.path(u"handling.cfg.orig"_s)).size(), size);
        QCOMPARE(test::valuesOf(s.saved(), "LANDSTAL").value(0), "1234.5");
    } else {
        QCOMPARE(s.messages.texts(),
                 QStringList{failurePrefix
                             + u"Das Original konnte nicht als handling.cfg.orig aufbewahrt "
                               u"werden: "_s
                             + DocumentBuffer::tooLarge()});
        QCOMPARE(entriesOf(s.dir.path()), (QStringList{u"handling.cfg"_s, u"mein.cfg"_s}));
        QCOMPARE(QFileInfo(s.path(u"handling.cfg"_s)).size(), size);
    }
}

void TestHandlingFile::folderIsSyncedAfterTheRename_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("both renames synced") << false;
    QTest::newRow("the folder's sync fails") << true;
}

// The rename is an entry of the folder: a power loss right after "erfolgreich" must not bring the
// old file back.
void TestHandlingFile::folderIsSyncedAfterTheRename()
{
    QFETCH(bool, fails);
    Session s;
    QVERIFY(s.loadFixture(u"handling-complete.cfg"_s));
    editLandstal(s);
    QStringList synced;
    const auto noFault = qScopeGuard([] { setWriteFault({}); });
    setWriteFault([&](WriteStep step, const QString &path) {
        if (step != WriteStep::FolderSync)
            return 0;
        synced.append(QFileInfo(path).fileName());
        return fails && path.endsWith(u"handling.cfg") ? EIO : 0;
    });

    s.write();

    QCOMPARE(synced, (QStringList{u"handling.cfg.orig"_s, u"handling.cfg"_s}));
    // In place, but not yet sure to stay: said so, and the next save is no change of another's.
    QCOMPARE(s.saved(), s.editor.buffer().bytes());
    if (!fails) {
        QCOMPARE(s.messages.texts(), QStringList{successText});
        return;
    }
    QCOMPARE(s.messages.texts(),
             QStringList{failurePrefix
                         + u"Die Daten konnten nicht sicher auf den Datenträger geschrieben werden "
                           u"(Ein- oder Ausgabefehler des Datenträgers)."_s});
    setWriteFault({});
    s.messages.shown.clear();
    s.write();
    QCOMPARE(s.messages.asked, QStringList());
    QCOMPARE(s.messages.texts(), QStringList{successText});
}

void TestHandlingFile::reasonOfAFailedSave_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("reason");
    const QString renamed = u"Die alte Datei konnte nicht durch die neue ersetzt werden (%1)."_s;
    QTest::newRow("rename across file systems")
        << Fault::RenameAcrossDisks
        << renamed.arg(u"Die Datei und ihr Ziel liegen auf verschiedenen Datenträgern"_s);
    QTest::newRow("rename the file system cannot do")
        << Fault::RenameNotSupported
        << renamed.arg(u"Der Datenträger unterstützt diesen Vorgang nicht"_s);
    // A limit on the size of one file, not a full disk: more room would not help.
    QTest::newRow("file-size limit")
        << Fault::FileSizeLimit
        << u"Die Datei wäre größer, als das System oder der Datenträger für eine Datei erlaubt."_s;
    // With the original kept, nothing else is tried on the disk that may tell otherwise.
    QTest::newRow("read-only disk, the original kept")
        << Fault::ReadOnlyDisk << u"Der Datenträger ist schreibgeschützt."_s;
}

// The system's own reason in words of their own, not a shrug or another fault's.
void TestHandlingFile::reasonOfAFailedSave()
{
    QFETCH(Fault, fault);
    QFETCH(QString, reason);
    Session s;
    const QByteArray original = fixture();
    const QString kept = s.path(u"handling.cfg.orig"_s);
    QVERIFY(s.load(original));
    QVERIFY(test::writeBytes(kept, "vorher\r\n"));
    editLandstal(s);
    const auto noFault = qScopeGuard([] { setWriteFault({}); });
    QByteArray report;
    switch (fault) {
    case Fault::RenameAcrossDisks:
    case Fault::RenameNotSupported:
        setWriteFault([fault](WriteStep step, const QString &) {
            return step != WriteStep::Commit           ? 0
                   : fault == Fault::RenameAcrossDisks ? EXDEV
                                                       : EOPNOTSUPP;
        });
        s.write();
        report = logOf(s);
        break;
    case Fault::FileSizeLimit:
    case Fault::ReadOnlyDisk: {
#ifndef Q_OS_LINUX
        QSKIP("Needs fork(), setrlimit() and a mount namespace.");
#else
        const test::ChildReport child = test::runInChild([&] {
            if (fault == Fault::ReadOnlyDisk) {
                // The same files on a disk of the child's own, then made read-only.
                if (!test::mountSmallDisk(s.dir.path()))
                    _exit(4);
                if (!s.load(original) || !test::writeBytes(kept, "vorher\r\n"))
                    _exit(2);
                editLandstal(s);
                if (mount(nullptr, QFile::encodeName(s.dir.path()).constData(), nullptr,
                          MS_REMOUNT | MS_RDONLY, nullptr)
                    != 0)
                    _exit(2);
                s.write();
                return logOf(s);
            }
            const test::FileSizeLimit limit(rlim_t(4096));
            if (!limit.ok())
                _exit(2);
            s.write();
            return logOf(s);
        });
        if (child.exitCode == 4)
            QSKIP("This system lets the test mount no file system of its own.");
        QVERIFY(child.exited);
        QCOMPARE(child.exitCode, 0);
        report = child.report;
#endif
        break;
    }
    }
    QCOMPARE(QString::fromUtf8(report),
             u"message %1: "_s.arg(int(MessageIcon::Critical)) + failurePrefix + reason);
    QCOMPARE(test::readBytes(s.path(u"handling.cfg"_s)), original);
    QCOMPARE(test::readBytes(kept), QByteArray("vorher\r\n"));
}

void TestHandlingFile::savesBesideTheLoadedFile_data()
{
    QTest::addColumn<QString>("subdirectory");
    QTest::addColumn<bool>("handlingExists");
    QTest::newRow("no handling.cfg yet") << u"Vice City Ä"_s << false;
    QTest::newRow("handling.cfg replaced") << u"Vice City Ä"_s << true;
    QTest::newRow("blanks, dash and umlauts two levels down")
        << u"Spiele/Vice City – Kopie"_s << true;
}

void TestHandlingFile::savesBesideTheLoadedFile()
{
    QFETCH(QString, subdirectory);
    QFETCH(bool, handlingExists);
    Session s;
    const QString name = u"mein händling.cfg"_s;
    const QByteArray original = test::readBytes(test::dataPath(u"handling-tabbed.cfg"_s));
    const QString directory = s.path(subdirectory);
    QVERIFY(QDir().mkpath(directory));
    if (handlingExists)
        QVERIFY(test::writeBytes(directory + u"/handling.cfg"_s, "alt\r\n"));
    QVERIFY(s.load(original, name, subdirectory));
    QCOMPARE(QDir::fromNativeSeparators(s.editor.file().savePath()),
             directory + u"/handling.cfg"_s);
    s.pick(u"PEREN");
    s.editor.setSlot(12, u"199.5"_s);
    s.messages.answers = {true};

    s.write();

    QCOMPARE(s.messages.asked,
             handlingExists
                 ? QStringList{u"handling.cfg in diesem Ordner wird durch den Inhalt von "
                               u"mein händling.cfg ersetzt. Fortfahren?"_s}
                 : QStringList());
    QCOMPARE(s.messages.texts(), QStringList{successText});
    QCOMPARE(test::readBytes(directory + u"/handling.cfg"_s), s.editor.buffer().bytes());
    QCOMPARE(test::readBytes(directory + u'/' + name), original);
    const QStringList entries = handlingExists
                                    ? QStringList{u"handling.cfg"_s, u"handling.cfg.orig"_s, name}
                                    : QStringList{u"handling.cfg"_s, name};
    QCOMPARE(entriesOf(directory), entries);
    if (handlingExists)
        QCOMPARE(test::readBytes(directory + u"/handling.cfg.orig"_s), QByteArray("alt\r\n"));
    QCOMPARE(entriesOf(s.dir.path()), QStringList{subdirectory.section(u'/', 0, 0)});
#ifdef Q_OS_WIN
    // C:\...\Spiele\Vice City – Kopie, as a player's copy of the game would be.
    QVERIFY2(QDir::toNativeSeparators(s.editor.file().savePath()).startsWith(u"C:\\"),
             qPrintable(s.editor.file().savePath()));
#endif
}

void TestHandlingFile::failedSave_data()
{
    QTest::addColumn<Breakage>("breakage");
    QTest::addColumn<QString>("reason"); // in German, whatever the system's language
    const QString vanished = u"Der Ordner „%1“ existiert nicht mehr."_s;
    const QString noPermission = u"Keine Berechtigung für diese Datei oder diesen Ordner."_s;
    QTest::newRow("handling.cfg is a directory") << Breakage::HandlingIsDirectory << notAFile;
    QTest::newRow("directory removed after the load") << Breakage::DirectoryRemoved << vanished;
    // Nothing to ask about a handling.cfg that went with its folder.
    QTest::newRow("directory with handling.cfg removed after the load")
        << Breakage::DirectoryWithHandlingRemoved << vanished;
    QTest::newRow("directory replaced by a file") << Breakage::ParentIsFile << vanished;
    // The folder is named as the cause, before anything is kept.
    QTest::newRow("read-only directory")
        << Breakage::ReadOnlyDirectory
        << u"Keine Berechtigung, im Ordner „%1“ Dateien anzulegen."_s;
    // By its mode, or by Windows' read-only attribute.
    QTest::newRow("read-only handling.cfg")
        << Breakage::ReadOnlyHandling << u"Die Datei ist schreibgeschützt."_s;
#ifdef Q_OS_WIN
    // Longer than every try together: a game or a scanner that does not let go.
    QTest::newRow("handling.cfg held by another program")
        << Breakage::HeldByAnotherProgram
        << u"Die alte Datei konnte nicht durch die neue ersetzt werden (Die Datei wird gerade von "
           u"einem anderen Programm benutzt)."_s;
#endif
    // A network share or a thin disk that cannot keep the data says so only in the sync.
    QTest::newRow("sync fails") << Breakage::SyncFails
                                << u"Die Daten konnten nicht sicher auf den Datenträger "
                                   u"geschrieben werden (Ein- oder Ausgabefehler des "
                                   u"Datenträgers)."_s;
    QTest::newRow("sync finds the disk full")
        << Breakage::SyncFindsTheDiskFull << u"Kein Speicherplatz mehr auf dem Datenträger."_s;
    QTest::newRow("rename fails") << Breakage::CommitFails
                                  << u"Die alte Datei konnte nicht durch die neue ersetzt werden "
                                     u"(Keine Berechtigung für diese Datei oder diesen Ordner)."_s;
#ifdef Q_OS_UNIX
    QTest::newRow("handling.cfg is a named pipe") << Breakage::NamedPipe << notAFile;
    // Run as root, a link to a device would have replaced the device.
    QTest::newRow("handling.cfg links to a named pipe") << Breakage::LinkToNamedPipe << notAFile;
#endif
}

void TestHandlingFile::failedSave()
{
    QFETCH(Breakage, breakage);
    QFETCH(QString, reason);
    const bool readOnly =
        breakage == Breakage::ReadOnlyDirectory || breakage == Breakage::ReadOnlyHandling;
    // The folder goes, and the handling.cfg that was in it at the load with it.
    const bool vanished = breakage == Breakage::DirectoryWithHandlingRemoved;
    const QSet<Breakage> keepsOld = {Breakage::HeldByAnotherProgram, Breakage::SyncFails,
                                     Breakage::SyncFindsTheDiskFull, Breakage::CommitFails};
    const bool oldTarget = readOnly || keepsOld.contains(breakage) || vanished;
    // Refused before anything is asked or kept: what stands there cannot be replaced.
    const bool refusedFirst = readOnly || breakage == Breakage::HandlingIsDirectory
                              || breakage == Breakage::NamedPipe
                              || breakage == Breakage::LinkToNamedPipe;
#ifdef Q_OS_UNIX
    if (readOnly && geteuid() == 0)
        QSKIP("File permissions do not stop root from writing.");
#else
    if (breakage == Breakage::ReadOnlyDirectory)
        QSKIP("Windows ignores the read-only attribute of directories.");
#endif

    Session s;
    const QString directory = s.path(u"spiel"_s);
    const QString target = directory + u"/handling.cfg"_s;
    const QByteArray old = "alt\r\n";
    QVERIFY(QDir().mkpath(directory));
    if (oldTarget)
        QVERIFY(test::writeBytes(target, old));
    QVERIFY(s.load(test::readBytes(test::dataPath(u"handling-complete.cfg"_s)), u"input.cfg"_s,
                   u"spiel"_s));
    s.pick(u"LANDSTAL");
    s.editor.setSlot(0, u"1234.5"_s);

    const QFile::Permissions writable = QFile::permissions(directory);
#ifdef Q_OS_WIN
    std::optional<test::HeldFile> held;
#endif
    const QString pipe = directory + u"/rohr"_s;
    int fault = 0;
    const auto noFault = qScopeGuard([] { setWriteFault({}); });
    switch (breakage) {
    case Breakage::HandlingIsDirectory:
        QVERIFY(QDir().mkdir(target));
        break;
    case Breakage::DirectoryRemoved:
    case Breakage::DirectoryWithHandlingRemoved:
        QVERIFY(QDir(directory).removeRecursively());
        break;
    case Breakage::ParentIsFile:
        QVERIFY(QDir(directory).removeRecursively());
        QVERIFY(test::writeBytes(directory, "keine Mappe"));
        break;
    case Breakage::ReadOnlyDirectory:
        QVERIFY(QFile::setPermissions(directory, QFile::ReadOwner | QFile::ExeOwner));
        break;
    case Breakage::ReadOnlyHandling:
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner));
        break;
    case Breakage::HeldByAnotherProgram:
#ifdef Q_OS_WIN
        held.emplace(target, 60000, test::HeldFile::Sharing::Read);
        QVERIFY(held->isHeld());
#endif
        break;
    case Breakage::SyncFails:
    case Breakage::SyncFindsTheDiskFull:
        fault = breakage == Breakage::SyncFails ? EIO : ENOSPC;
        // handling.cfg's own write, not the one that keeps the original.
        setWriteFault([fault](WriteStep step, const QString &path) {
            return step == WriteStep::Sync && path.endsWith(u"handling.cfg") ? fault : 0;
        });
        break;
    case Breakage::CommitFails:
        setWriteFault([](WriteStep step, const QString &path) {
            return step == WriteStep::Commit && path.endsWith(u"handling.cfg") ? EACCES : 0;
        });
        break;
    case Breakage::NamedPipe:
    case Breakage::LinkToNamedPipe:
#ifdef Q_OS_UNIX
        QCOMPARE(
            mkfifo(QFile::encodeName(breakage == Breakage::NamedPipe ? target : pipe).constData(),
                   0644),
            0);
        if (breakage == Breakage::LinkToNamedPipe)
            QVERIFY(QFile::link(u"rohr"_s, target));
#endif
        break;
    }
    const QStringList entriesBefore = entriesOf(s.dir.path());
    const QStringList innerBefore = entriesOf(directory);
    // An old handling.cfg beside input.cfg is replaced only after a "Ja".
    s.messages.answers = {true};

    s.write();

    // The copy question for an old handling.cfg beside the loaded file; nothing for a folder that
    // went, nor for a target that is refused as it stands.
    const bool asked = oldTarget && !vanished && !refusedFirst;
    QCOMPARE(s.messages.asked.size(), asked ? 1 : 0);
    QCOMPARE(s.messages.shown.size(), 1);
    const auto &message = s.messages.shown.first();
    QCOMPARE(message.icon, MessageIcon::Critical);
    QVERIFY2(message.text.startsWith(failurePrefix) && message.text.size() > failurePrefix.size(),
             qPrintable(message.text));
    QCOMPARE(message.text.sliced(failurePrefix.size()),
             reason.contains(u"%1") ? reason.arg(QDir::toNativeSeparators(directory)) : reason);
    // Nothing half written, and nothing left over but the original, kept whole before the save.
    QCOMPARE(entriesOf(s.dir.path()), entriesBefore);
    QStringList innerAfter = innerBefore;
    if (asked) {
        innerAfter.append(u"handling.cfg.orig"_s);
        innerAfter.sort();
        QCOMPARE(test::readBytes(target + u".orig"_s), old);
    }
    QCOMPARE(entriesOf(directory), innerAfter);
    switch (breakage) {
    case Breakage::HandlingIsDirectory:
        QVERIFY(QFileInfo(target).isDir());
        break;
    case Breakage::DirectoryRemoved:
    case Breakage::DirectoryWithHandlingRemoved:
        QVERIFY(!QFileInfo::exists(directory));
        break;
    case Breakage::ParentIsFile:
        QCOMPARE(test::readBytes(directory), QByteArray("keine Mappe"));
        break;
    case Breakage::ReadOnlyDirectory:
    case Breakage::ReadOnlyHandling:
    case Breakage::HeldByAnotherProgram:
    case Breakage::SyncFails:
    case Breakage::SyncFindsTheDiskFull:
    case Breakage::CommitFails:
        QCOMPARE(test::readBytes(target), old);
        break;
    case Breakage::NamedPipe:
    case Breakage::LinkToNamedPipe:
        QVERIFY(QFileInfo::exists(target) && !QFileInfo(target).isFile());
        QCOMPARE(QFileInfo(target).isSymLink(), breakage == Breakage::LinkToNamedPipe);
        break;
    }
    // The buffer keeps the change and the re-read ran on it.
    QVERIFY(s.editor.rangeFits());
    QCOMPARE(s.editor.slot(0), u"1234.5"_s);
    QCOMPARE(CarLocator::locate(s.editor.buffer().text(), u"LANDSTAL", 33).tokens[1], u"1234.5");

    // Once the cause is gone, the next save writes the kept change.
    switch (breakage) {
    case Breakage::HandlingIsDirectory:
        QVERIFY(QDir().rmdir(target));
        break;
    case Breakage::DirectoryRemoved:
    case Breakage::DirectoryWithHandlingRemoved:
        QVERIFY(QDir().mkpath(directory));
        break;
    case Breakage::ParentIsFile:
        QVERIFY(QFile::remove(directory));
        QVERIFY(QDir().mkpath(directory));
        break;
    case Breakage::ReadOnlyDirectory:
        QVERIFY(QFile::setPermissions(directory, writable));
        break;
    case Breakage::ReadOnlyHandling:
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
        break;
    case Breakage::HeldByAnotherProgram:
#ifdef Q_OS_WIN
        held->letGo();
#endif
        break;
    case Breakage::SyncFails:
    case Breakage::SyncFindsTheDiskFull:
    case Breakage::CommitFails:
        setWriteFault({});
        break;
    case Breakage::NamedPipe:
    case Breakage::LinkToNamedPipe:
        QVERIFY(QFile::remove(target));
        QVERIFY(breakage == Breakage::NamedPipe || QFile::remove(pipe));
        break;
    }
    s.messages.shown.clear();
    s.write();
    QCOMPARE(s.messages.texts(), QStringList{successText});
    QCOMPARE(test::readBytes(target), s.editor.buffer().bytes());
    QVERIFY(test::readBytes(target).contains("LANDSTAL 1234.5 2.00"));
}

// A game or a virus scanner that holds handling.cfg for a moment, sharing it for reading only.
void TestHandlingFile::saveWaitsForAProgramThatHoldsTheFile()
{
#ifndef Q_OS_WIN
    QSKIP("Only Windows keeps a file that another program holds open from being replaced.");
#else
    Session s;
    QVERIFY(s.loadFixture(u"handling-complete.cfg"_s));
    s.pick(u"LANDSTAL");
    s.editor.setSlot(0, u"1234.5"_s);
    // Let go between the first try and the last, with room for a slow start either way.
    test::HeldFile held(s.path(u"handling.cfg"_s), 200, test::HeldFile::Sharing::Read);
    QVERIFY(held.isHeld());
    QElapsedTimer clock;
    clock.start();

    s.write();

    const qint64 took = clock.elapsed();
    QVERIFY(held.isLetGo());
    QCOMPARE(s.messages.texts(), QStringList{successText});
    QCOMPARE(test::readBytes(s.path(u"handling.cfg"_s)), s.editor.buffer().bytes());
    QVERIFY(s.saved().contains("LANDSTAL 1234.5 2.00"));
    // Nothing but the file and the original kept before the first save.
    QCOMPARE(entriesOf(s.dir.path()), (QStringList{u"handling.cfg"_s, u"handling.cfg.orig"_s}));
    QCOMPARE(test::readBytes(s.path(u"handling.cfg.orig"_s)), s.original);
    // The first try met the held file: the save waited for a second one.
    QVERIFY2(took >= 200, qPrintable(QString::number(took)));
#endif
}

// A handling.cfg that cannot be looked at, held open by a program that shares nothing or not
// readable for the user, may have changed or not: the save says why it stops, at once, and asks
// nothing. Once the file can be read again and is as it was, the save goes through unasked.
void TestHandlingFile::unreadableTargetIsNoChange()
{
    Session s;
    QVERIFY(s.loadFixture(u"handling-complete.cfg"_s));
    s.pick(u"LANDSTAL");
    s.editor.setSlot(0, u"1234.5"_s);
    const QString target = s.path(u"handling.cfg"_s);
#ifdef Q_OS_WIN
    test::HeldFile held(target, 60000, test::HeldFile::Sharing::Nothing);
    QVERIFY(held.isHeld());
    const QString reason = u"Die Datei wird gerade von einem anderen Programm benutzt."_s;
#else
    QVERIFY(QFile::setPermissions(target, QFile::WriteOwner));
    const auto readable =
        qScopeGuard([&] { QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner); });
    if (QFile probe(target); probe.open(QIODevice::ReadOnly))
        QSKIP("This user can read files without read permission.");
    const QString reason = u"Keine Berechtigung für diese Datei oder diesen Ordner."_s;
#endif

    s.write();

    QCOMPARE(s.messages.asked, QStringList());
    QCOMPARE(s.messages.shown.size(), 1);
    QCOMPARE(s.messages.shown.first().icon, MessageIcon::Critical);
    QCOMPARE(s.messages.shown.first().text, failurePrefix + reason);
#ifdef Q_OS_WIN
    held.letGo();
#else
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
#endif
    // Nothing written, not even the kept original.
    QCOMPARE(test::readBytes(target), s.original);
    QCOMPARE(entriesOf(s.dir.path()), QStringList{u"handling.cfg"_s});
    QCOMPARE(s.editor.slot(0), u"1234.5"_s);

    s.messages.shown.clear();
    s.write();
    QCOMPARE(s.messages.asked, QStringList());
    QCOMPARE(s.messages.texts(), QStringList{successText});
    QVERIFY(s.saved().contains("LANDSTAL 1234.5 2.00"));
}

void TestHandlingFile::saveKeepsWhoMayUseTheFile_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<Owner>("owner");
    QTest::addColumn<bool>("attribute"); // with an extended attribute

    QTest::newRow("0664, the user's") << 0664 << Owner::User << false;
    QTest::newRow("0664, a shared group") << 0664 << Owner::OthersOfTheUsersGroups << false;
    QTest::newRow("2640 of the game's user") << 02640 << Owner::GamesUser << false;
    QTest::newRow("read-only 0444") << 0444 << Owner::User << false;
    QTest::newRow("0600 with an extended attribute") << 0600 << Owner::User << true;
}

void TestHandlingFile::saveKeepsWhoMayUseTheFile()
{
#ifndef Q_OS_UNIX
    QSKIP("Owners, groups and modes are POSIX ones.");
#else
    QFETCH(int, mode);
    QFETCH(Owner, owner);
    QFETCH(bool, attribute);
    const bool root = geteuid() == 0;
    if (!root && (owner == Owner::GamesUser || !(mode & 0200)))
        QSKIP("Only root saves a file of another user, or one without write permission.");
    uid_t uid = geteuid();
    gid_t gid = getegid();
    if (owner == Owner::GamesUser) {
        uid = 65534;
        gid = 65534;
    } else if (owner == Owner::OthersOfTheUsersGroups) {
        if (root) {
            gid = 65534;
        } else {
            gid_t groups[64];
            const int count = getgroups(64, groups);
            const auto other = std::find_if(groups, groups + qMax(count, 0),
                                            [&](gid_t g) { return g != getegid(); });
            if (other == groups + qMax(count, 0))
                QSKIP("The user is a member of no second group.");
            gid = *other;
        }
    }

    Session s;
    QVERIFY(s.loadFixture(u"handling-complete.cfg"_s));
    const QByteArray target = QFile::encodeName(s.path(u"handling.cfg"_s));
    QCOMPARE(chown(target.constData(), uid, gid), 0);
    QCOMPARE(chmod(target.constData(), mode_t(mode)), 0);
    const QByteArray name = "user.tarvik.herkunft";
    const QByteArray value = "Mod-Paket 3";
#ifdef Q_OS_LINUX
    if (attribute
        && setxattr(target.constData(), name.constData(), value.constData(), size_t(value.size()),
                    0)
               != 0)
        QSKIP("The file system keeps no extended attributes for users.");
#else
    if (attribute)
        QSKIP("Extended attributes are tested on Linux.");
#endif
    s.pick(u"LANDSTAL");
    s.editor.setSlot(0, u"1234.5"_s);

    s.write();

    QCOMPARE(s.messages.texts(), QStringList{successText});
    QVERIFY(s.saved().contains("LANDSTAL 1234.5 2.00"));
    QCOMPARE(entriesOf(s.dir.path()), (QStringList{u"handling.cfg"_s, u"handling.cfg.orig"_s}));
    QCOMPARE(test::readBytes(s.path(u"handling.cfg.orig"_s)), s.original);
    // The kept original lets no one read what the file itself does not.
    for (const QByteArray &file : {target, target + ".orig"}) {
        struct stat status = {};
        QCOMPARE(stat(file.constData(), &status), 0);
        QCOMPARE(int(status.st_mode & 07777), mode);
        QCOMPARE(status.st_uid, uid);
        QCOMPARE(status.st_gid, gid);
#ifdef Q_OS_LINUX
        if (attribute) {
            QByteArray read(64, '\0');
            const ssize_t got = getxattr(file.constData(), name.constData(), read.data(), 64);
            QCOMPARE(read.first(qMax<ssize_t>(got, 0)), value);
        }
#endif
    }
#endif
}

// The complete fixture cut at a line end and padded with a comment to exactly size bytes.
QByteArray fixtureOfSize(qsizetype size)
{
    QByteArray whole = test::readBytes(test::dataPath(u"handling-complete.cfg"_s));
    if (size >= whole.size())
        return whole;
    QByteArray cut = whole.left(whole.lastIndexOf('\n', size - 40) + 1);
    const qsizetype padding = size - cut.size() - 3;
    return cut + ';' + QByteArray(padding, 'x') + "\r\n";
}

void TestHandlingFile::saveThatRunsOutOfSpace_data()
{
    QTest::addColumn<qsizetype>("fileSize");
    QTest::addColumn<int>("limit");
    // With handling.cfg.orig there already, the save of handling.cfg itself meets the full disk.
    QTest::addColumn<bool>("originalKept");
    QTest::addColumn<bool>("fullDisk"); // a file system that fills up, not a limit on file size
    // Files below Qt's 16 KiB write buffer used to be lost whole: the write seemed to succeed
    // and only the flush in the commit failed, unnoticed.
    QTest::newRow("12 000 bytes, 4 KiB free") << qsizetype(12000) << 4096 << true << false;
    QTest::newRow("12 000 bytes, 8 KiB free") << qsizetype(12000) << 8192 << true << false;
    QTest::newRow("whole fixture, 4 KiB free") << qsizetype(1) << 4096 << true << false;
    QTest::newRow("whole fixture, 16 KiB free") << qsizetype(1) << 16384 << true << false;
    // The copy of the original comes first: without it nothing is saved.
    QTest::newRow("original to keep, 4 KiB free") << qsizetype(12000) << 4096 << false << false;
    QTest::newRow("original to keep, whole fixture, 16 KiB free")
        << qsizetype(1) << 16384 << false << false;
    QTest::newRow("12 000 bytes, full disk") << qsizetype(12000) << 0 << true << true;
    QTest::newRow("whole fixture, 8 KiB free on the disk") << qsizetype(1) << 8192 << true << true;
    QTest::newRow("original to keep, full disk") << qsizetype(12000) << 0 << false << true;
}

void TestHandlingFile::saveThatRunsOutOfSpace()
{
#ifndef Q_OS_UNIX
    QSKIP("Needs fork() and setrlimit() to run out of space.");
#else
    QFETCH(qsizetype, fileSize);
    QFETCH(int, limit);
    QFETCH(bool, originalKept);
    QFETCH(bool, fullDisk);
#ifndef Q_OS_LINUX
    if (fullDisk)
        QSKIP("Needs a mount namespace for a disk of its own.");
#endif
    Session s;
    const QByteArray original =
        fixtureOfSize(fileSize == 1 ? std::numeric_limits<qsizetype>::max() : fileSize);
    if (fileSize != 1)
        QCOMPARE(original.size(), fileSize);
    QVERIFY(original.size() > limit);
    QVERIFY(s.load(original));
    const QString keptOriginal = s.path(u"handling.cfg.orig"_s);
    if (originalKept)
        QVERIFY(test::writeBytes(keptOriginal, "vorher\r\n"));
    s.pick(u"LANDSTAL");
    s.editor.setSlot(0, u"1234.5"_s);

    const test::ChildReport child = test::runInChild([&] {
        std::optional<test::FileSizeLimit> full;
        if (fullDisk) {
#ifdef Q_OS_LINUX
            // The same files, load and edit, on a disk of the child's own.
            if (!test::mountSmallDisk(s.dir.path()))
                _exit(4);
            if (!s.load(original)
                || (originalKept && !test::writeBytes(keptOriginal, "vorher\r\n")))
                _exit(2);
            s.pick(u"LANDSTAL");
            s.editor.setSlot(0, u"1234.5"_s);
            if (!test::fillDisk(s.dir.path(), limit))
                _exit(2);
#endif
        } else {
            // Every file may grow to the limit only.
            full.emplace(rlim_t(limit));
            if (!full->ok())
                _exit(2);
        }
        s.write();
        QByteArray report;
        for (const auto &entry : s.messages.shown)
            report += QByteArray::number(int(entry.icon)) + ' ' + entry.text.toUtf8() + '\0';
        const bool kept = s.editor.slot(0) == u"1234.5" && s.editor.rangeFits();
        report += kept ? "kept" : "lost";
        // Only the child sees its disk.
        QStringList entries{u"handling.cfg"_s};
        if (originalKept)
            entries.append(u"handling.cfg.orig"_s);
        if (fullDisk)
            entries.prepend(u"filler"_s);
        const bool whole = test::readBytes(s.path(u"handling.cfg"_s)) == original
                           && entriesOf(s.dir.path()) == entries;
        report += '\0';
        report += whole ? "whole" : "damaged";
        return report;
    });
    QVERIFY2(child.exited, "the save ended the program");
    if (child.exitCode == 4)
        QSKIP("This system lets the test mount no file system of its own.");
    QCOMPARE(child.exitCode, 0);

    const QList<QByteArray> parts = child.report.split('\0');
    QCOMPARE(parts.size(), 3);
    const QString message = QString::fromUtf8(parts[0]);
    QVERIFY2(message.startsWith(u"%1 %2"_s.arg(int(MessageIcon::Critical)).arg(failurePrefix))
                 && message.size() > failurePrefix.size() + 2,
             qPrintable(message));
    // The system's reason, not a shrug; a full disk in words a user can act on.
    QVERIFY2(!message.contains(u"Unbekannter Fehler"_s), qPrintable(message));
    if (fullDisk)
        QVERIFY2(message.contains(u"Kein Speicherplatz mehr auf dem Datenträger"_s),
                 qPrintable(message));
    QCOMPARE(parts[1], QByteArray("kept"));
    QCOMPARE(parts[2], QByteArray("whole"));
    QCOMPARE(test::readBytes(s.path(u"handling.cfg"_s)), original);
    QCOMPARE(message.contains(u"handling.cfg.orig"_s), !originalKept);
    QCOMPARE(entriesOf(s.dir.path()), originalKept
                                          ? (QStringList{u"handling.cfg"_s, u"handling.cfg.orig"_s})
                                          : QStringList{u"handling.cfg"_s});

    // Once there is room again the same save goes through, and the original is kept once.
    s.write();
    QCOMPARE(test::readBytes(keptOriginal), originalKept ? QByteArray("vorher\r\n") : original);
    QCOMPARE(s.messages.texts(), QStringList{successText});
    QCOMPARE(test::readBytes(s.path(u"handling.cfg"_s)), s.editor.buffer().bytes());
    QVERIFY(test::readBytes(s.path(u"handling.cfg"_s)).contains("LANDSTAL 1234.5 2.00"));
#endif
}

// What another program does to the save target between the load and the save.
enum class Change {
    None,
    Rewritten,
    RewrittenInPlace,
    WrittenAnewUnchanged,
    Deleted,
    Created,
    RewrittenWhileSaving,
    RewrittenRightAfterOurSave
};

void TestHandlingFile::changedBehindOurBack_data()
{
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("answer");

    const QString own = u"handling.cfg"_s;
    const QString other = u"mein.cfg"_s;
    QTest::newRow("untouched") << own << Change::None << false;
    QTest::newRow("rewritten, Nein") << own << Change::Rewritten << false;
    QTest::newRow("rewritten, Ja") << own << Change::Rewritten << true;
    // Same size and the old time: only the content tells.
    QTest::newRow("rewritten in place, Nein") << own << Change::RewrittenInPlace << false;
    // Another time, the same bytes: nothing that the save would cost.
    QTest::newRow("written anew with the same bytes")
        << own << Change::WrittenAnewUnchanged << false;
    // Between the first look and the rename: a slow disk or a share leaves that time.
    QTest::newRow("rewritten while the new file is synced, Nein")
        << own << Change::RewrittenWhileSaving << false;
    QTest::newRow("rewritten while the new file is synced, Ja")
        << own << Change::RewrittenWhileSaving << true;
    // Behind the rename, before the folder is synced: the next save finds it.
    QTest::newRow("rewritten right after our save")
        << own << Change::RewrittenRightAfterOurSave << true;
    QTest::newRow("deleted, Nein") << own << Change::Deleted << false;
    QTest::newRow("deleted, Ja") << own << Change::Deleted << true;
    QTest::newRow("other file loaded, target untouched") << other << Change::None << false;
    QTest::newRow("other file loaded, target rewritten, Nein")
        << other << Change::Rewritten << false;
    QTest::newRow("other file loaded, target created, Nein") << other << Change::Created << false;
    QTest::newRow("other file loaded, target created, Ja") << other << Change::Created << true;
}

void TestHandlingFile::changedBehindOurBack()
{
    QFETCH(QString, loaded);
    QFETCH(Change, change);
    QFETCH(bool, answer);
    Session s;
    const QByteArray original = test::readBytes(test::dataPath(u"handling-complete.cfg"_s));
    const QString target = s.path(u"handling.cfg"_s);
    const QByteArray theirs = QByteArray(original).replace("1700.0", "9999.9");
    QCOMPARE(theirs.size(), original.size());
    if (loaded != u"handling.cfg" && change != Change::Created)
        QVERIFY(test::writeBytes(target, original));
    QVERIFY(s.load(original, loaded));
    s.pick(u"LANDSTAL");
    s.editor.setSlot(0, u"1234.5"_s);

    const QDateTime modified = QFileInfo(target).lastModified();
    const auto noFault = qScopeGuard([] { setWriteFault({}); });
    QByteArray onDisk;
    switch (change) {
    case Change::None:
        break;
    case Change::RewrittenWhileSaving:
    case Change::RewrittenRightAfterOurSave:
        onDisk = theirs + "; mehr\r\n";
        setWriteFault([&, written = false,
                       when = change == Change::RewrittenWhileSaving ? WriteStep::Sync
                                                                     : WriteStep::FolderSync](
                          WriteStep step, const QString &path) mutable {
            if (step == when && path.endsWith(u"handling.cfg") && !std::exchange(written, true))
                test::writeBytes(target, onDisk);
            return 0;
        });
        break;
    case Change::Rewritten:
    case Change::Created:
        QVERIFY(test::writeBytes(target, theirs + "; mehr\r\n"));
        break;
    case Change::RewrittenInPlace: {
        QVERIFY(test::writeBytes(target, theirs));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        break;
    }
    case Change::WrittenAnewUnchanged: {
        QVERIFY(test::writeBytes(target, original));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified.addSecs(-3600), QFileDevice::FileModificationTime));
        break;
    }
    case Change::Deleted:
        QVERIFY(QFile::remove(target));
        break;
    }
    const bool afterOurSave = change == Change::RewrittenRightAfterOurSave;
    if (change != Change::RewrittenWhileSaving && !afterOurSave)
        onDisk = test::readBytes(target);
    const bool exists = QFileInfo::exists(target);
    // A handling.cfg beside another loaded file is replaced only after a question of its own,
    // answered with "Ja" here.
    const bool replacesCopy = loaded != u"handling.cfg" && exists;
    s.messages.answers = {answer};
    if (replacesCopy)
        s.messages.answers.prepend(true);

    s.write();

    const bool asks =
        change != Change::None && change != Change::WrittenAnewUnchanged && !afterOurSave;
    const QString question = u"handling.cfg wurde seit dem Laden von einem anderen Programm "
                             u"geändert. Trotzdem speichern?\n"_s
                             + QDir::toNativeSeparators(target);
    QStringList questions = asks ? QStringList{question} : QStringList();
    if (replacesCopy)
        questions.prepend(u"handling.cfg in diesem Ordner wird durch den Inhalt von mein.cfg "
                          u"ersetzt. Fortfahren?"_s);
    QCOMPARE(s.messages.asked, questions);
    s.messages.asked = s.messages.asked.mid(replacesCopy ? 1 : 0);
    // The buffer keeps the change either way, and the re-read ran.
    QVERIFY(s.editor.rangeFits());
    QCOMPARE(s.editor.slot(0), u"1234.5"_s);
    if (asks && !answer) {
        QCOMPARE(s.messages.texts(), QStringList());
        QCOMPARE(QFileInfo::exists(target), exists);
        QCOMPARE(test::readBytes(target), onDisk);
    } else {
        QCOMPARE(s.messages.texts(), QStringList{successText});
        QCOMPARE(test::readBytes(target), afterOurSave ? onDisk : s.editor.buffer().bytes());
    }
    if (loaded != u"handling.cfg")
        QCOMPARE(test::readBytes(s.path(loaded)), original);

    // What we wrote ourselves is no change behind our back; a refused save still is.
    s.messages.asked.clear();
    s.messages.shown.clear();
    s.messages.answers = {true};
    s.write();
    QCOMPARE(s.messages.asked.size(), (asks && !answer) || afterOurSave ? 1 : 0);
    QCOMPARE(s.messages.texts(), QStringList{successText});
    QCOMPARE(test::readBytes(target), s.editor.buffer().bytes());
}

void TestHandlingFile::vanishedDirectoryThenLoadElsewhere()
{
    Session s;
    const QByteArray original = test::readBytes(test::dataPath(u"handling-tabbed.cfg"_s));
    QVERIFY(s.load(original, u"handling.cfg"_s, u"weg"_s));
    s.pick(u"CHEETAH");
    s.editor.setSlot(12, u"333.0"_s);
    QVERIFY(QDir(s.path(u"weg"_s)).removeRecursively());
    s.messages.answers = {true};

    s.write();

    // Said as it is, with nothing asked about the handling.cfg that went with the folder.
    QCOMPARE(s.messages.asked.size(), 0);
    QCOMPARE(s.messages.shown.size(), 1);
    QCOMPARE(s.messages.shown[0].icon, MessageIcon::Critical);
    QVERIFY(s.messages.shown[0].text.startsWith(failurePrefix));
    QVERIFY(s.messages.shown[0].text.contains(QDir::toNativeSeparators(s.path(u"weg"_s))));
    QVERIFY(!QFileInfo::exists(s.path(u"weg"_s)));
    QCOMPARE(CarLocator::locate(s.editor.buffer().text(), u"CHEETAH", 33).tokens[13], u"333.0");

    QVERIFY(s.load(original, u"handling.cfg"_s, u"da"_s));
    s.pick(u"CHEETAH");
    s.editor.setSlot(12, u"444.0"_s);
    s.messages.shown.clear();
    s.write();

    QCOMPARE(s.messages.texts(), QStringList{successText});
    const QByteArray saved = test::readBytes(s.path(u"da/handling.cfg"_s));
    QCOMPARE(saved, s.editor.buffer().bytes());
    const QString savedText = QString::fromLatin1(saved);
    QCOMPARE(CarLocator::locate(savedText, u"CHEETAH", 33).tokens[13], u"444.0");
    QVERIFY(!QFileInfo::exists(s.path(u"weg"_s)));
}

// "Ja" to replacing the handling.cfg beside a file of another name holds for that load alone: a
// copy loaded from another folder asks again before it replaces that folder's file.
void TestHandlingFile::replaceQuestionHoldsForOneLoad()
{
    Session s;
    const QByteArray theirs = "alt\r\n";
    for (const QString &folder : {u"erste"_s, u"zweite"_s}) {
        QVERIFY(QDir(s.dir.path()).mkpath(folder));
        QVERIFY(test::writeBytes(s.path(folder + u"/handling.cfg"_s), theirs));
    }
    QVERIFY(s.load(fixture(), u"mein.cfg"_s, u"erste"_s));
    editLandstal(s);
    s.messages.answers = {true};
    s.write();
    QCOMPARE(s.messages.asked, QStringList{replaceQuestion});
    QCOMPARE(s.messages.texts(), QStringList{successText});

    QVERIFY(s.load(fixture(), u"mein.cfg"_s, u"zweite"_s));
    editLandstal(s);
    s.messages.asked.clear();
    s.messages.shown.clear();
    s.messages.answers = {false};
    s.write();

    QCOMPARE(s.messages.asked, QStringList{replaceQuestion});
    QCOMPARE(s.messages.texts(), QStringList());
    QCOMPARE(test::readBytes(s.path(u"zweite/handling.cfg"_s)), theirs);
    QCOMPARE(entriesOf(s.path(u"zweite"_s)), (QStringList{u"handling.cfg"_s, u"mein.cfg"_s}));
}

// A link named handling.cfg.orig that leads nowhere takes the name: nothing is written through
// it, wherever it points, and the save itself goes on.
void TestHandlingFile::originalNameTakenByADanglingLink()
{
#ifndef Q_OS_UNIX
    QSKIP("Symbolic links are a POSIX matter here.");
#else
    Session s;
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    QVERIFY(s.loadFixture(u"handling-complete.cfg"_s));
    const QString kept = s.path(u"handling.cfg.orig"_s);
    const QString nowhere = outside.filePath(u"autostart.desktop"_s);
    QVERIFY(QFile::link(nowhere, kept));
    editLandstal(s);

    s.write();

    QCOMPARE(s.messages.asked, QStringList());
    QCOMPARE(s.messages.texts(), QStringList{successText});
    QCOMPARE(s.saved(), s.editor.buffer().bytes());
    QCOMPARE(QFileInfo(kept).symLinkTarget(), nowhere);
    QVERIFY(!QFileInfo::exists(nowhere));
    QCOMPARE(entriesOf(outside.path()), QStringList());
#endif
}

// A second name given to handling.cfg while the new file is written would keep the old content:
// the last look before the rename refuses, and the file and its new name stay one.
void TestHandlingFile::hardLinkMadeWhileTheFileIsWritten()
{
#ifndef Q_OS_UNIX
    QSKIP("Hard links are tested on POSIX systems.");
#else
    Session s;
    QVERIFY(s.loadFixture(u"handling-complete.cfg"_s));
    const QString handling = s.path(u"handling.cfg"_s);
    const QString secondName = s.path(u"zweiter-name.cfg"_s);
    editLandstal(s);
    const auto noFault = qScopeGuard([] { setWriteFault({}); });
    setWriteFault([&](WriteStep step, const QString &path) {
        if (step == WriteStep::Sync && path.endsWith(u"handling.cfg")
            && !QFileInfo::exists(secondName))
            ::link(QFile::encodeName(handling).constData(),
                   QFile::encodeName(secondName).constData());
        return 0;
    });

    s.write();

    QCOMPARE(s.messages.texts(),
             QStringList{failurePrefix
                         + u"„handling.cfg“ hat weitere harte Links, die die neue Fassung nicht "
                           u"sähen; die Datei wird nicht ersetzt."_s});
    QCOMPARE(test::readBytes(handling), s.original);
    QCOMPARE(inodeOf(handling), inodeOf(secondName));
#endif
}

#ifdef Q_OS_LINUX
namespace {
// While set, every sync of a regular file fails with this error, as a share that cannot keep the
// data makes the system's own call fail.
std::atomic<int> failingSync{0};
} // namespace
} // namespace tarvik

// The system's fsync for the whole test program, failing while tarvik::failingSync is set.
extern "C" int fsync(int descriptor)
{
    if (const int error = tarvik::failingSync.load(); error != 0) {
        struct stat status = {};
        if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
            errno = error;
            return -1;
        }
    }
    using Sync = int (*)(int);
    static const auto real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fsync"));
    return real(descriptor);
}

namespace tarvik {
#endif

// The system's own sync that fails, not only the test's seam before it: the old file stays, and
// the reason is said.
void TestHandlingFile::failingSyncOfTheSystem()
{
#ifndef Q_OS_LINUX
    QSKIP("The system's fsync is replaced in the test program on Linux.");
#else
    Session s;
    QVERIFY(s.loadFixture(u"handling-complete.cfg"_s));
    // Kept already: only handling.cfg's own write is synced.
    QVERIFY(test::writeBytes(s.path(u"handling.cfg.orig"_s), "vorher\r\n"));
    editLandstal(s);
    failingSync = EIO;
    const auto syncs = qScopeGuard([] { failingSync = 0; });

    s.write();

    failingSync = 0;
    QCOMPARE(s.messages.texts(),
             QStringList{failurePrefix
                         + u"Die Daten konnten nicht sicher auf den Datenträger geschrieben werden "
                           u"(Ein- oder Ausgabefehler des Datenträgers)."_s});
    QCOMPARE(s.saved(), s.original);
    QCOMPARE(entriesOf(s.dir.path()), (QStringList{u"handling.cfg"_s, u"handling.cfg.orig"_s}));
    s.messages.shown.clear();
    s.write();
    QCOMPARE(s.messages.texts(), QStringList{successText});
    QCOMPARE(s.saved(), s.editor.buffer().bytes());
#endif
}

// The file to be replaced, read for the copy kept of it, fails to read: nothing is written, and
// the reason is said, for without the copy there is no way back.
void TestHandlingFile::originalThatCannotBeReadStopsTheSave()
{
    Session s;
    QVERIFY(s.loadFixture(u"handling-complete.cfg"_s));
    editLandstal(s);
    const auto noFault = qScopeGuard([] { setWriteFault({}); });
    setWriteFault([](WriteStep step, const QString &path) {
        return step == WriteStep::ReadOriginal && path.endsWith(u"handling.cfg") ? EIO : 0;
    });

    s.write();

    QCOMPARE(s.messages.texts(),
             QStringList{failurePrefix
                         + u"Das Original konnte nicht als handling.cfg.orig aufbewahrt werden: "
                           u"Ein- oder Ausgabefehler des Datenträgers."_s});
    QCOMPARE(s.saved(), s.original);
    QCOMPARE(entriesOf(s.dir.path()), QStringList{u"handling.cfg"_s});
    setWriteFault({});
    s.messages.shown.clear();
    s.write();
    QCOMPARE(s.messages.texts(), QStringList{successText});
    QCOMPARE(test::readBytes(s.path(u"handling.cfg.orig"_s)), s.original);
}

// A copy, such as handling.cfg.orig, is a new file of its own: a name that is another name of
// a file, or a link out of its folder, is refused, and what stands there stays as it is.
void TestHandlingFile::copyIsNeverWrittenThroughAnotherName_data()
{
    QTest::addColumn<QString>("name"); // what stands at kopie.cfg
    QTest::addColumn<QString>("reason");
    QTest::newRow("nothing: written") << u"neu"_s << QString();
    QTest::newRow("a second name of another file")
        << u"harter Link"_s
        << u"„kopie.cfg“ hat weitere harte Links, die die neue Fassung nicht sähen; die Datei "
           u"wird nicht ersetzt."_s;
    QTest::newRow("a link out of the folder")
        << u"Link hinaus"_s
        << u"„kopie.cfg“ ist ein Link aus seinem Ordner hinaus; durch den Link wird nichts "
           u"geschrieben."_s;
}

void TestHandlingFile::copyIsNeverWrittenThroughAnotherName()
{
#ifndef Q_OS_UNIX
    QSKIP("Hard and symbolic links are tested on POSIX systems.");
#else
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QTemporaryDir outside;
    QVERIFY(dir.isValid() && outside.isValid());
    const QString copy = dir.filePath(u"kopie.cfg"_s);
    const QString other = outside.filePath(u"andere.cfg"_s);
    const QByteArray theirs = "alt\r\n";
    QVERIFY(test::writeBytes(other, theirs));
    if (name == u"harter Link")
        QCOMPARE(::link(QFile::encodeName(other).constData(), QFile::encodeName(copy).constData()),
                 0);
    else if (name == u"Link hinaus")
        QVERIFY(QFile::link(other, copy));

    QCOMPARE(writeFileAtomically(copy, "neu\r\n"), reason);

    QCOMPARE(test::readBytes(other), theirs);
    QCOMPARE(test::readBytes(copy), reason.isEmpty() ? QByteArray("neu\r\n") : theirs);
#endif
}

} // namespace tarvik

QTEST_GUILESS_MAIN(tarvik::TestHandlingFile)
#include "test_handling_file.moc"
