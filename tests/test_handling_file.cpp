#include "document/document_buffer.h"
#include "document/handling_editor.h"
#include "files/save_file.h"
#include "test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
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
#include <sys/inotify.h>
#include <sys/mount.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace tarvik {

namespace {

using test::Session;

const QString successText = u"handling.cfg wurde erfolgreich gespeichert!"_s;
const QString failurePrefix = u"handling.cfg konnte nicht gespeichert werden!\n"_s;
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

// Every message and question of a save, in the order they came, as a child process reports it.
QByteArray logOf(const Session &s)
{
    return s.messages.log.join(u'\n').toUtf8();
}

#ifdef Q_OS_UNIX
QStringList entriesOf(const QString &directory)
{
    return QDir(directory).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

ino_t inodeOf(const QString &path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}
#endif

// Where a link named handling.cfg leads.
enum class Leads { File, Nowhere, Pipe, Device };
// What the save of the file behind it comes to.
enum class Outcome { Saved, Declined, Refused };
// What another program does to the file a step of the save opens.
enum class Opener { Load, SettingsRead, SaveCheck };
// How the reason of a failed save is put to the test.
enum class Fault { RenameAcrossDisks, RenameNotSupported, FileSizeLimit, ReadOnlyDisk };

} // namespace

} // namespace tarvik

Q_DECLARE_METATYPE(tarvik::Leads)
Q_DECLARE_METATYPE(tarvik::Outcome)
Q_DECLARE_METATYPE(tarvik::Opener)
Q_DECLARE_METATYPE(tarvik::Fault)

namespace tarvik {

// What a save replaces, and only that: links, hard links, the kept original and the reasons.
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
    void folderIsSyncedAfterTheRename_data();
    void folderIsSyncedAfterTheRename();
    void reasonOfAFailedSave_data();
    void reasonOfAFailedSave();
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
        QCOMPARE(QFileInfo::exists(target), leads != Leads::Nowhere);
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
    QTest::newRow("Ja: every name sees the new content") << true << false;
    QTest::newRow("Nein: nothing is written") << false << false;
    QTest::newRow("Ja, the write fails midway") << true << true;
}

// A mod manager's second name of handling.cfg: a new file in its place would part the names.
void TestHandlingFile::hardLinkedFile()
{
#ifndef Q_OS_UNIX
    QSKIP("Hard links are tested on POSIX systems.");
#else
    QFETCH(bool, answer);
    QFETCH(bool, failsMidway);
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
    // Longer than the value it replaces: every byte behind it moves, into the half not written.
    s.editor.setSlot(1, u"2.000001"_s);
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
    {
        QFile sparse(s.path(u"handling.cfg"_s));
        QVERIFY(sparse.open(QIODevice::WriteOnly));
        QVERIFY(sparse.resize(huge));
    }
    QVERIFY(s.load(fixture(), u"mein.cfg"_s));
    editLandstal(s);
    s.messages.answers = {true};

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

} // namespace tarvik

QTEST_GUILESS_MAIN(tarvik::TestHandlingFile)
#include "test_handling_file.moc"
