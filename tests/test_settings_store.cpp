/*
 * Tests the store that keeps texts under an application, a section and a key, in an INI file or,
 * by default on Windows, in the registry. Many tests lay down a file in a temporary directory,
 * save or read through a SettingsStore, and then compare the bytes, the directory entries or what
 * QSettings makes of a copy. Others bring in forked processes, a full disk, failing write steps,
 * links and pipes. The rule behind them is that a save changes the one value it addresses, or
 * reports failure and leaves the stored bytes alone.
 */
#include "files/save_file.h"
#include "settings/settings_store.h"
#include "test_support.h"
#ifdef Q_OS_WIN
#include "windows_helper_client.h"
#endif

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace tarvik {

namespace {

// The application name passed to the store. It is also the base of the file name, so changing it
// moves the file that storeFile, the lock test and the directory listings expect.
const QString app = u"GTA Tarvik"_s;

// The file the previous version of the program wrote through QSettings.
const QByteArray previousFile = "[Multituning]\n"
                                "Beschleunigung=70\n"
                                "Bremsst%E4rke=\"2,5\"\n"
                                "Grip%20Multiplikator=\"   1\"\n"
                                "H%F6chstgeschwindigkeit=500\n"
                                "Massenmittelpunkt%20Z=-0.2\n"
                                "Schadenmultiplikator=@@x\n"
                                "\n"
                                "[Settings]\n"
                                "GTA%20Path=C:\\\\Spiele\\\\GTA Vice City\n";

// One value as a caller of the store sees it, with the escapes and quotes of the file already
// undone.
struct Stored
{
    QString section;
    QString key;
    QString value;
};

// What previousFile means once decoded, in the file's order: %E4 is ä, %20 a blank, a doubled
// backslash a single one, and @@x the text @x, since a lone @ in front marks a typed value. The
// quotes protect the comma in 2,5 and the blanks before 1. GTA Path has to stay last:
// fullDiskKeepsStoredValues takes the old path from last(), and keepsUnparseableLine leaves out
// the last entry because it overwrites that value.
const QList<Stored> previousValues = {
    {u"Multituning"_s, u"Beschleunigung"_s, u"70"_s},
    {u"Multituning"_s, u"Bremsstärke"_s, u"2,5"_s},
    {u"Multituning"_s, u"Grip Multiplikator"_s, u"   1"_s},
    {u"Multituning"_s, u"Höchstgeschwindigkeit"_s, u"500"_s},
    {u"Multituning"_s, u"Massenmittelpunkt Z"_s, u"-0.2"_s},
    {u"Multituning"_s, u"Schadenmultiplikator"_s, u"@x"_s},
    {u"Settings"_s, u"GTA Path"_s, u"C:\\Spiele\\GTA Vice City"_s},
};

// The place where the tests put bytes before a save and look for them afterwards: for app this is
// "GTA Tarvik.ini" in the given directory. It has to match the name the store itself forms, or the
// store would find none of the prepared files.
QString storeFile(const QTemporaryDir &dir)
{
    return dir.filePath(app + u".ini"_s);
}

// QSettings keeps the files it has read or written in memory for the whole process: a copy under
// a name it has never seen makes it parse the bytes.
QString freshCopy(const QString &path)
{
    // The counter gives every call in the process a new name, also for the same path. The copies
    // lie beside the original and go with its temporary directory, so a test that lists the
    // directory should do it before calling this. A failed copy returns a null string.
    static int copies = 0;
    const QString copy = path + u".%1.ini"_s.arg(++copies);
    return QFile::copy(path, copy) ? copy : QString();
}

// QSettings addresses a value as section and key joined by a slash. A missing key turns into empty
// text here, and so does a list of several items, which is what QSettings makes of an unquoted
// 2,5.
QString readByQSettings(const QString &path, const QString &section, const QString &key)
{
    return QSettings(freshCopy(path), QSettings::IniFormat).value(section + u'/' + key).toString();
}

// Hidden entries are included so that a leftover file with a dot in front shows up as well. QDir
// lists named pipes and dangling links only with QDir::System, which is not set here;
// linkedStoreFile needs them and therefore makes its own listing.
QStringList entriesOf(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

// The per-user store of texts: exact text in and out, nothing cached.
class TestSettingsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs these slots in the order they are declared. A slot whose name ends in _data is
    // not a test: it fills the table for the test of the same name, which then runs once for each
    // row.
    void absentReadsEmpty_data();
    void absentReadsEmpty();
    void roundTrip_data();
    void roundTrip();
    void laterWriteReplaces();
    void secondStoreSeesWritesAtOnce();
    void secondProcessSeesWritesAtOnce();
    void unwritableStore_data();
    void unwritableStore();
    void createsMissingDirectory();
    void writesOnlyWhatItCanKeep_data();
    void writesOnlyWhatItCanKeep();
    void fullDiskKeepsStoredValues_data();
    void fullDiskKeepsStoredValues();
    void parallelWritersLoseNothing();
    void lockThatIsNoLockFile_data();
    void lockThatIsNoLockFile();
    void linkedStoreFile_data();
    void linkedStoreFile();
    void keepsEveryOtherByte_data();
    void keepsEveryOtherByte();
    void keepsUnparseableLine_data();
    void keepsUnparseableLine();
    void quotesAndEscapesAsQSettingsReadsThem_data();
    void quotesAndEscapesAsQSettingsReadsThem();
    void readsHandWrittenFile_data();
    void readsHandWrittenFile();
    void compatibleWithQSettings_data();
    void compatibleWithQSettings();
    void defaultPlace_data();
    void defaultPlace();
};

// The test stores a single value under app, "Settings" and "Anderer Schlüssel". The rows miss it
// by the key alone, by section and key, and finally by the application name as well, which leads
// to a different store.
void TestSettingsStore::absentReadsEmpty_data()
{
    QTest::addColumn<QString>("application");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::newRow("GTA Path") << app << u"Settings"_s << u"GTA Path"_s;
    QTest::newRow("multituning key") << app << u"Multituning"_s << u"Bremsstärke"_s;
    QTest::newRow("unknown section") << app << u"Nirgends"_s << u"GTA Path"_s;
    QTest::newRow("unknown application") << u"Anderes"_s << u"Settings"_s << u"GTA Path"_s;
}

void TestSettingsStore::absentReadsEmpty()
{
    QFETCH(QString, application);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QTemporaryDir dir;
    SettingsStore store(dir.path());
    // With another value stored first, the file and its section exist. The empty result then comes
    // from looking up the address and not merely from a missing file.
    QVERIFY(store.saveSetting(app, u"Settings"_s, u"Anderer Schlüssel"_s, u"x"_s));

    const QString value = store.getSetting(application, section, key);

    QVERIFY(value.isEmpty());
    // Reading creates nothing that a later run would find.
    QVERIFY(SettingsStore(dir.path()).getSetting(application, section, key).isEmpty());
}

// The values are picked for characters that mean something in an INI file. A bare comma makes a
// list, a semicolon starts a comment, an @ in front marks a type, blanks at the ends are trimmed,
// and a backslash starts an escape. Each of them has to be quoted or escaped on the way out and
// restored on the way in.
void TestSettingsStore::roundTrip_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("Windows directory")
        << u"Settings"_s << u"GTA Path"_s << u"C:\\Spiele\\GTA Vice City"_s;
    QTest::newRow("drive root") << u"Settings"_s << u"GTA Path"_s << u"C:\\"_s;
    QTest::newRow("directory with umlauts")
        << u"Settings"_s << u"GTA Path"_s << u"/home/jörg/Vice City/Ä ö ü ß"_s;
    QTest::newRow("umlaut key, number")
        << u"Multituning"_s << u"Höchstgeschwindigkeit"_s << u"500"_s;
    QTest::newRow("umlaut key, decimal comma") << u"Multituning"_s << u"Bremsstärke"_s << u"2,5"_s;
    QTest::newRow("leading blanks") << u"Multituning"_s << u"Beschleunigung"_s << u"   70"_s;
    QTest::newRow("trailing blank") << u"Multituning"_s << u"Beschleunigung"_s << u"70 "_s;
    QTest::newRow("letters") << u"Multituning"_s << u"Grip Multiplikator"_s << u"sehr viel"_s;
    QTest::newRow("empty text") << u"Multituning"_s << u"Massenmittelpunkt Z"_s << QString();
    QTest::newRow("at sign in front") << u"Multituning"_s << u"Schadenmultiplikator"_s << u"@foo"_s;
    QTest::newRow("type marker") << u"Multituning"_s << u"Schadenmultiplikator"_s
                                 << u"@Invalid()"_s;
    QTest::newRow("commas") << u"Multituning"_s << u"Schadenmultiplikator"_s << u"a,b,c"_s;
    QTest::newRow("quotes") << u"Multituning"_s << u"Schadenmultiplikator"_s << u"\"2.5\""_s;
    QTest::newRow("INI syntax") << u"Multituning"_s << u"Schadenmultiplikator"_s
                                << u"; [x] a=b #c"_s;
    QTest::newRow("number in another notation")
        << u"Multituning"_s << u"Massenmittelpunkt Z"_s << u"-1.40e0"_s;
    QTest::newRow("true") << u"Multituning"_s << u"Grip Multiplikator"_s << u"true"_s;
    QTest::newRow("only a blank") << u"Multituning"_s << u"Beschleunigung"_s << u" "_s;
    QTest::newRow("euro sign") << u"Settings"_s << u"GTA Path"_s << u"D:\\12,50 €"_s;
    QTest::newRow("equals and semicolon") << u"Settings"_s << u"GTA Path"_s << u"a=b;c"_s;
    QTest::newRow("doubled at sign") << u"Settings"_s << u"GTA Path"_s << u"@@"_s;
    QTest::newRow("tab and line ends") << u"Settings"_s << u"GTA Path"_s << u"a\tb\r\nc"_s;
    // The literal is split because C++ would otherwise read the digits after \x01 into the same
    // escape. The file has the same trap: a hexadecimal escape there takes in the hex digits that
    // follow it, so the "1a" behind the control character must be kept apart from it.
    QTest::newRow("control character before a hex digit") << u"Settings"_s << u"GTA Path"_s
                                                          << u"\x01"
                                                             "1a"_s;
}

void TestSettingsStore::roundTrip()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QTemporaryDir dir;
    {
        // The first store lives only in this block. The one created after it can therefore get the
        // value from nowhere but the disk.
        SettingsStore store(dir.path());
        QVERIFY(store.saveSetting(app, section, key, value));
        QCOMPARE(store.getSetting(app, section, key), value);
    }
    // A later run of the program.
    SettingsStore later(dir.path());
    const QString read = later.getSetting(app, section, key);
    QCOMPARE(read, value);
    QVERIFY(!read.isNull() || value.isEmpty());
}

void TestSettingsStore::laterWriteReplaces()
{
    QTemporaryDir dir;
    SettingsStore store(dir.path());
    QVERIFY(store.saveSetting(app, u"Multituning"_s, u"Bremsstärke"_s, u"20"_s));
    QVERIFY(store.saveSetting(app, u"Multituning"_s, u"Bremsstärke"_s, u"2,5"_s));
    // The same key goes into another section, and this write comes last. A store that ignored the
    // section would return "anders" for Multituning in the comparison that follows.
    QVERIFY(store.saveSetting(app, u"Settings"_s, u"Bremsstärke"_s, u"anders"_s));

    QCOMPARE(store.getSetting(app, u"Multituning"_s, u"Bremsstärke"_s), u"2,5"_s);
    QCOMPARE(SettingsStore(dir.path()).getSetting(app, u"Multituning"_s, u"Bremsstärke"_s),
             u"2,5"_s);
    // Sections and spellings are kept apart.
    QCOMPARE(store.getSetting(app, u"Settings"_s, u"Bremsstärke"_s), u"anders"_s);
    QVERIFY(store.getSetting(app, u"Multituning"_s, u"Bremsstaerke"_s).isEmpty());
    QVERIFY(store.getSetting(app, u"Multituning"_s, u"bremsstärke"_s).isEmpty());
}

void TestSettingsStore::secondStoreSeesWritesAtOnce()
{
    QTemporaryDir dir;
    SettingsStore first(dir.path());
    SettingsStore second(dir.path());
    // This read gives the first store a chance to remember that the value is absent. If it did,
    // its next read, after the second store has written, would come back empty.
    QVERIFY(first.getSetting(app, u"Settings"_s, u"GTA Path"_s).isEmpty());

    // The roles change in every round: the second store writes when i is even, the first when it
    // is odd. Each reader has thus seen or written an older value just before, so anything it had
    // kept would show. All values have the same length, because i % 10 is a single digit.
    for (int i = 0; i < 20; ++i) {
        const QString value = u"D:\\Spiel%1"_s.arg(i % 10);
        SettingsStore &writer = i % 2 ? first : second;
        SettingsStore &reader = i % 2 ? second : first;
        QVERIFY(writer.saveSetting(app, u"Settings"_s, u"GTA Path"_s, value));
        QCOMPARE(reader.getSetting(app, u"Settings"_s, u"GTA Path"_s), value);
    }
}

// Another running copy of the program: a forked process with a store of its own, or on Windows
// the helper writing the registry.
void TestSettingsStore::secondProcessSeesWritesAtOnce()
{
#ifdef Q_OS_WIN
    if (!test::inBuildsWinePrefix())
        QSKIP("Writes the registry: only in the Wine prefix of a build.");
    // Without a directory the store uses its default place, which on Windows is the registry. That
    // is why the test runs only inside the Wine prefix of a build.
    SettingsStore here;
    QVERIFY(here.saveSetting(settings::GtaPath, u"C:\\"_s));
    QCOMPARE(here.getSetting(settings::GtaPath), u"C:\\"_s);

    for (int i = 0; i < 5; ++i) {
        // The helper takes the path first and then one value for each multituning key, in the
        // order of settings::multituning. In round 3 the key at index 2 gets "2,3", so each value
        // differs from its neighbours and from the round before, and a stale or misplaced one is
        // noticed.
        QStringList values{u"C:\\Spiele\\Vice City – Kopie %1"_s.arg(i)};
        for (std::size_t k = 0; k < settings::multituning.size(); ++k)
            values.append(u"%1,%2"_s.arg(k).arg(i));
        QVERIFY(test::runHelper(QStringList{u"program-settings"_s} + values));
        QCOMPARE(here.getSetting(settings::GtaPath), values.first());
        QCOMPARE(here.getSettings(settings::multituning), values.mid(1));
    }
    // And the other way round.
    QVERIFY(here.saveSetting(settings::multituning[settings::Brakes], u"2,5"_s));
    const std::optional<QByteArray> read = test::runHelper({u"program-settings"_s});
    QVERIFY(read);
    QCOMPARE(QString::fromUtf8(*read).split(u'\n').value(1 + settings::Brakes), u"2,5"_s);
#elif !defined(Q_OS_UNIX)
    QSKIP("Needs fork().");
#else
    QTemporaryDir dir;
    SettingsStore here(dir.path());
    QVERIFY(here.saveSetting(app, u"Multituning"_s, u"Beschleunigung"_s, u"70"_s));
    QCOMPARE(here.getSetting(app, u"Multituning"_s, u"Beschleunigung"_s), u"70"_s);

    // Values of the same length, written in quick succession: a store that judged freshness by
    // size and time would miss them.
    for (int i = 0; i < 10; ++i) {
        // Runs from "70" to "79". The first round writes the value that is already stored, and the
        // later ones change one digit and keep the length.
        const QString value = u"7%1"_s.arg(i);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        // The child makes its own store, as a second copy of the program would, and leaves through
        // _exit. If it returned instead, it would carry on with the test run as a second process,
        // and its copy of dir would delete the directory the parent still uses. The exit code
        // carries the result of the save.
        if (child == 0) {
            SettingsStore there(dir.path());
            const bool saved = there.saveSetting(app, u"Multituning"_s, u"Beschleunigung"_s, value);
            _exit(saved ? 0 : 1);
        }
        int status = 0;
        // The parent reads only after the child has ended, so the new value has to be there.
        // WIFEXITED is false for a child killed by a signal, which makes a crash count as a
        // failure too.
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QCOMPARE(here.getSetting(app, u"Multituning"_s, u"Beschleunigung"_s), value);
    }
#endif
}

namespace {

// The ways in which unwritableStore spoils the place of the store before it tries to save. In each
// of them both saves have to return false and the values have to read as empty.
enum class Unwritable {
    DirectoryIsFile,
    FileIsDirectory,
    ReadOnlyDirectory,
    QuoteLeftOpen,
    UnreadableFile
};

} // namespace

} // namespace tarvik

// Q_DECLARE_METATYPE has to stand at global scope, so the namespaces are closed for it and opened
// again afterwards. It lets addColumn and QFETCH carry the enum through the test table.
Q_DECLARE_METATYPE(tarvik::Unwritable)

namespace tarvik {

void TestSettingsStore::unwritableStore_data()
{
    QTest::addColumn<Unwritable>("how");
    QTest::newRow("store directory is a regular file") << Unwritable::DirectoryIsFile;
    QTest::newRow("store file is a directory") << Unwritable::FileIsDirectory;
    QTest::newRow("read-only directory") << Unwritable::ReadOnlyDirectory;
    // The new lines would end up inside the quoted value and read as part of it.
    QTest::newRow("quote left open before the new key") << Unwritable::QuoteLeftOpen;
    // Written over, it would lose every value it holds.
    QTest::newRow("settings file without read permission") << Unwritable::UnreadableFile;
}

void TestSettingsStore::unwritableStore()
{
    QFETCH(Unwritable, how);
    const bool permissions =
        how == Unwritable::ReadOnlyDirectory || how == Unwritable::UnreadableFile;
#ifdef Q_OS_UNIX
    if (permissions && geteuid() == 0)
        QSKIP("File permissions do not stop root from writing.");
#else
    if (permissions)
        QSKIP("Windows ignores the read-only attribute of directories and has no unreadable "
              "files for their owner.");
#endif
    QTemporaryDir dir;
    QString storeDirectory = dir.path();
    // The first text leaves a quote open, so a key added behind it would become part of the value
    // of Notiz. The second holds a GTA Path; when it cannot be read, the store has to answer with
    // empty text and must not take the file for an empty one that it may replace.
    const QByteArray before = how == Unwritable::QuoteLeftOpen
                                  ? QByteArray("[Settings]\nNotiz=\"offen\n")
                                  : QByteArray("[Settings]\nGTA%20Path=C:\\\\alt\n");
    switch (how) {
    case Unwritable::DirectoryIsFile:
        storeDirectory = dir.filePath(u"datei"_s);
        QVERIFY(test::writeBytes(storeDirectory, "keine Mappe"));
        break;
    case Unwritable::FileIsDirectory:
        // A directory with the very name of the store file: it can neither be read as a file nor
        // be replaced by one through a rename.
        QVERIFY(QDir().mkpath(SettingsStore(storeDirectory).location(app)));
        break;
    case Unwritable::ReadOnlyDirectory:
        // Reading and entering the directory stay allowed. Only creating something in it fails, be
        // it the store file, a temporary file or a lock.
        QVERIFY(QFile::setPermissions(storeDirectory, QFile::ReadOwner | QFile::ExeOwner));
        break;
    case Unwritable::QuoteLeftOpen:
        QVERIFY(test::writeBytes(storeFile(dir), before));
        break;
    case Unwritable::UnreadableFile:
        QVERIFY(test::writeBytes(storeFile(dir), before));
        // Writing stays allowed and the directory is writable too, so the system would let the
        // file be replaced. What protects its contents is that the store refuses to write over
        // something it could not read.
        QVERIFY(QFile::setPermissions(storeFile(dir), QFile::WriteOwner));
        break;
    }

    SettingsStore store(storeDirectory);
    QVERIFY(!store.saveSetting(app, u"Settings"_s, u"GTA Path"_s, u"C:\\Spiele"_s));
    QVERIFY(!store.saveSetting(app, u"Multituning"_s, u"Bremsstärke"_s, u"20"_s));

    // Neither this store nor a later one pretends the values were kept.
    QVERIFY(store.getSetting(app, u"Settings"_s, u"GTA Path"_s).isEmpty());
    QVERIFY(store.getSetting(app, u"Multituning"_s, u"Bremsstärke"_s).isEmpty());
    QVERIFY(SettingsStore(storeDirectory).getSetting(app, u"Settings"_s, u"GTA Path"_s).isEmpty());
    if (how == Unwritable::DirectoryIsFile)
        QCOMPARE(test::readBytes(storeDirectory), QByteArray("keine Mappe"));
    // Gives the write permission back, so that whatever lies in the directory can be deleted when
    // dir goes out of scope.
    if (how == Unwritable::ReadOnlyDirectory)
        QVERIFY(QFile::setPermissions(storeDirectory,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The unreadable file needs its read permission back before its bytes can be compared. The
    // listing then shows that the refused saves left neither a lock nor a temporary file behind.
    if (how == Unwritable::QuoteLeftOpen || how == Unwritable::UnreadableFile) {
        QVERIFY(QFile::setPermissions(storeFile(dir), QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(test::readBytes(storeFile(dir)), before);
        QCOMPARE(entriesOf(dir.path()), QStringList{app + u".ini"_s});
    }
}

void TestSettingsStore::createsMissingDirectory()
{
    QTemporaryDir dir;
    // Neither "neu" nor "tiefer" exists, so the save has to create both levels. Afterwards the
    // store file is the only entry, which means the lock is gone as well.
    const QString directory = dir.filePath(u"neu/tiefer"_s);
    QVERIFY(SettingsStore(directory).saveSetting(app, u"Settings"_s, u"GTA Path"_s, u"C:\\"_s));

    QCOMPARE(SettingsStore(directory).getSetting(app, u"Settings"_s, u"GTA Path"_s), u"C:\\"_s);
    QCOMPARE(entriesOf(directory), QStringList{app + u".ini"_s});
}

namespace {

// What stands where the store file is, or what the disk does to the write.
enum class Store { File, NamedPipe, LinkToNamedPipe, SecondName, SyncFails, CommitFails };

// The file the previous version wrote, padded with a section of its own to size bytes.
QByteArray previousFileOfSize(qsizetype size)
{
    // The padding sits in a section of its own, so previousValues still holds for the result. The
    // loop adds lines until fewer than about a hundred bytes are missing. A line has at most 92
    // bytes at the sizes used here, so 9 to 100 bytes remain; "Rest=" and the line end take 6 of
    // them and the letter y fills the other 3 to 94. The size asked for must be well above that of
    // previousFile.
    QByteArray file = previousFile + "\n[Verlauf]\n";
    for (int i = 0; file.size() < size - 100; ++i)
        file += "Datei" + QByteArray::number(i) + "=" + QByteArray(80, 'x') + "\n";
    const QByteArray last = "Rest=";
    return file + last + QByteArray(size - file.size() - last.size() - 1, 'y') + "\n";
}

} // namespace

} // namespace tarvik

Q_DECLARE_METATYPE(tarvik::Store)

namespace tarvik {

void TestSettingsStore::writesOnlyWhatItCanKeep_data()
{
    QTest::addColumn<Store>("store");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("key"); // in the section "Settings"
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("gtaPath"); // what "GTA Path" reads before; null: not asked

    const QString old = u"C:\\Spiele\\GTA Vice City"_s;
    // The equal length matters for the first row: the replacement leaves the file at exactly the
    // cap instead of pushing it over.
    const QString value = u"D:\\Spiele\\GTA Vice Citx"_s; // as long as the old path
    // The cap counts the bytes of the whole file and applies to reading as well: with one byte
    // more, GTA Path already reads as empty before any save is tried.
    const qsizetype cap = qsizetype(1024) * 1024;
    QTest::newRow("exactly 1 MiB")
        << Store::File << previousFileOfSize(cap) << u"GTA Path"_s << value << true << old;
    // No settings file of this program comes near: parsing it at every access would freeze
    // the multituning dialog.
    QTest::newRow("larger than 1 MiB") << Store::File << previousFileOfSize(cap + 1)
                                       << u"GTA Path"_s << value << false << QString(u""_s);
    // The size is checked again for the result of the save. The file itself is below the cap and
    // its path can be read, but the new line takes 30 bytes, which would make it 26 bytes too
    // large.
    QTest::newRow("larger than 1 MiB once the new key is in")
        << Store::File << previousFileOfSize(cap - 4) << u"Neu"_s << value << false << old;
    // The value runs to the end of the file: writing it would cut every line after it.
    QTest::newRow("quote that never closes, in the value written")
        << Store::File << QByteArray("[Settings]\nGTA%20Path=\"C:\\alt\n[Multituning]\nk=1\n")
        << u"GTA Path"_s << value << false << QString();
    // An empty value used to read back from the new line that the open quote swallowed.
    QTest::newRow("quote left open before the new section, empty value")
        << Store::File << QByteArray("[Verlauf]\nAlt=\"offen\n") << u"GTA Path"_s << QString()
        << false << QString(u""_s);
    // A new key goes to the end of its section, which here lies behind the open quote, so the save
    // is refused although GTA Path in front of the quote can still be read.
    QTest::newRow("quote left open before the new key")
        << Store::File << QByteArray("[Settings]\nGTA%20Path=x\nAlt=\"offen\n") << u"Neu"_s << value
        << false << u"x"_s;
    // The counterpart to the rows above: the addressed line stands before the open quote.
    // Replacing it leaves everything from the quote onwards as it was, so the save goes through.
    QTest::newRow("quote left open after the value written")
        << Store::File << QByteArray("[Settings]\nGTA%20Path=x\n\n[Verlauf]\nAlt=\"offen\n")
        << u"GTA Path"_s << value << true << u"x"_s;
#ifdef Q_OS_UNIX
    // Never opened: a pipe would block the reader, and the rename would replace it.
    QTest::newRow("store file is a named pipe")
        << Store::NamedPipe << QByteArray() << u"GTA Path"_s << value << false << QString(u""_s);
    QTest::newRow("store file links to a named pipe")
        << Store::LinkToNamedPipe << QByteArray() << u"GTA Path"_s << value << false
        << QString(u""_s);
    QTest::newRow("store file has a second name")
        << Store::SecondName << previousFile << u"GTA Path"_s << value << false << old;
#endif
    QTest::newRow("sync fails") << Store::SyncFails << previousFile << u"GTA Path"_s << value
                                << false << old;
    QTest::newRow("rename fails") << Store::CommitFails << previousFile << u"GTA Path"_s << value
                                  << false << old;
}

// A write changes the one value it addresses and keeps the file whole, or changes nothing.
void TestSettingsStore::writesOnlyWhatItCanKeep()
{
    QFETCH(Store, store);
    QFETCH(QByteArray, before);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, saved);
    QFETCH(QString, gtaPath);
    QTemporaryDir dir;
    const QString file = storeFile(dir);
    const QString pipe = dir.filePath(u"rohr"_s);
    const QString secondName = dir.filePath(u"zweiter Name.ini"_s);
    // The write fault belongs to the whole process and not to one store. A failed check returns
    // from the function at once, so the guard clears the fault on every way out; otherwise the
    // saves of later rows and tests would fail too.
    const auto noFault = qScopeGuard([] { setWriteFault({}); });
    if (!before.isEmpty())
        QVERIFY(test::writeBytes(file, before));
    switch (store) {
    case Store::File:
        break;
    case Store::NamedPipe:
    case Store::LinkToNamedPipe:
#ifdef Q_OS_UNIX
        // The pipe rows carry no contents, because mkfifo fails when the name is already taken. In
        // one row the pipe has the name of the store file, in the other it is called "rohr" and
        // the store file is a link to it.
        QCOMPARE(
            mkfifo(QFile::encodeName(store == Store::NamedPipe ? file : pipe).constData(), 0644),
            0);
        if (store == Store::LinkToNamedPipe)
            QVERIFY(QFile::link(pipe, file));
#endif
        break;
    case Store::SecondName:
#ifdef Q_OS_UNIX
        // A hard link: both names lead to the same file. A rename over one of them would leave the
        // other with the old contents, so the store is expected to refuse and both names have to
        // show the bytes from before.
        QCOMPARE(
            ::link(QFile::encodeName(file).constData(), QFile::encodeName(secondName).constData()),
            0);
#endif
        break;
    case Store::SyncFails:
        // The function is asked at the steps of a write and answers with an errno value to make
        // that step fail, or with 0 to let it go on. Here only the sync fails; the next case lets
        // only the commit fail.
        setWriteFault(
            [](WriteStep step, const QString &) { return step == WriteStep::Sync ? EIO : 0; });
        break;
    case Store::CommitFails:
        setWriteFault(
            [](WriteStep step, const QString &) { return step == WriteStep::Commit ? EACCES : 0; });
        break;
    }
    // Taken after the preparations, so a second name or a pipe's link belongs to the expected
    // picture. Compared again after the save, it shows that no temporary file or lock was left,
    // whether the save worked or not.
    const QStringList entries = entriesOf(dir.path());
    SettingsStore settings(dir.path());
    if (!gtaPath.isNull())
        QCOMPARE(settings.getSetting(app, u"Settings"_s, u"GTA Path"_s), gtaPath);

    QCOMPARE(settings.saveSetting(app, u"Settings"_s, key, value), saved);

    QCOMPARE(entriesOf(dir.path()), entries);
    if (saved) {
        QCOMPARE(settings.getSetting(app, u"Settings"_s, key), value);
        QByteArray expected = before;
        // Both rows that expect success write GTA Path, so the expected file is the old one with
        // just that line exchanged. The range ends before the line end, which stays in place, and
        // the new text has its backslashes doubled as the file needs them.
        const qsizetype line = expected.indexOf("GTA%20Path=");
        const qsizetype end = expected.indexOf('\n', line);
        expected.replace(line, end - line, "GTA%20Path=D:\\\\Spiele\\\\GTA Vice Citx");
        QCOMPARE(test::readBytes(file), expected);
    } else if (store == Store::NamedPipe || store == Store::LinkToNamedPipe) {
        // The pipe is judged by its kind alone, since opening it to read would block until someone
        // writes. The link has to be a link still, and the pipe must not have turned into a
        // regular file.
        QVERIFY(QFileInfo::exists(file) && !QFileInfo(file).isFile());
        QCOMPARE(QFileInfo(file).isSymLink(), store == Store::LinkToNamedPipe);
    } else {
        QCOMPARE(test::readBytes(file), before);
        if (!gtaPath.isNull())
            QCOMPARE(settings.getSetting(app, u"Settings"_s, u"GTA Path"_s), gtaPath);
    }
    if (store == Store::SecondName)
        QCOMPARE(test::readBytes(secondName), before);
}

void TestSettingsStore::fullDiskKeepsStoredValues_data()
{
    QTest::addColumn<bool>("newKey");
    QTest::addColumn<bool>("oneByteShort");
    QTest::newRow("value replaced, 4 KiB free") << false << false;
    QTest::newRow("value replaced, one byte short") << false << true;
    QTest::newRow("key added, 4 KiB free") << true << false;
    QTest::newRow("key added, one byte short") << true << true;
}

// A file that outgrows the buffer of a buffered writer, on a disk that fills up during the save.
void TestSettingsStore::fullDiskKeepsStoredValues()
{
#ifndef Q_OS_UNIX
    QSKIP("Needs fork() and setrlimit() to run out of space.");
#else
    QFETCH(bool, newKey);
    QFETCH(bool, oneByteShort);
    QTemporaryDir dir;
    QByteArray original = previousFile + "\n[Verlauf]\n";
    // Grows the file to at least 9500 bytes. With the 4096 byte limit a write then breaks off in
    // the middle, and the lines added here lie partly before and partly behind that point.
    for (int i = 0; original.size() < 9500; ++i)
        original += "Datei" + QByteArray::number(i) + "=D:\\\\Mods\\\\handling-"
                    + QByteArray(60, 'x') + ".cfg\n";
    QVERIFY(test::writeBytes(storeFile(dir), original));
    const QString key = newKey ? u"Neu"_s : u"GTA Path"_s;
    // As long as the old path: a replacement does not change the size.
    const QString value = u"D:\\Spiele\\GTA Vice Citx"_s;
    const QByteArray addedLine = "Neu=D:\\\\Spiele\\\\GTA Vice Citx\n";
    // A replaced path leaves the size as it is, while a new key adds exactly addedLine. One byte
    // less than this is the hardest limit to notice, since all but the last byte of the new file
    // can still be written.
    const qint64 newSize = original.size() + (newKey ? addedLine.size() : 0);
    const rlim_t limit = rlim_t(oneByteShort ? newSize - 1 : 4096);

    // The save runs in a child process, so the size limit does not bind the test program itself.
    // The child reports in two words what the save returned and what the same store reads
    // afterwards; "refused old" is the expected answer.
    const test::ChildReport child = test::onFullDisk(limit, [&] {
        SettingsStore store(dir.path());
        const bool saved = store.saveSetting(app, u"Settings"_s, key, value);
        // For a new key the old state is an absent value, which reads as empty text. For GTA Path
        // it is the path from previousFile.
        const bool readsOld = store.getSetting(app, u"Settings"_s, key)
                              == (newKey ? QString() : previousValues.last().value);
        return QByteArray(saved ? "saved" : "refused") + (readsOld ? " old" : " new");
    });
    // Separates an orderly end from one by a signal, such as the SIGXFSZ that a write past the
    // file size limit raises. The next check tells apart the case that the limit could not be set,
    // in which the rest would prove nothing.
    QVERIFY2(child.exited, "the save ended the program");
    QVERIFY2(child.exitCode != test::NoFileSizeLimit, "no file size limit");
    QCOMPARE(child.exitCode, 0);
    QVERIFY2(!child.report.startsWith("saved"), "the failed save reported success");
    QVERIFY2(child.report.endsWith(" old"), "the failed save's own store read a value not stored");

    // Seen from the parent, the file has to be the same byte for byte, with nothing beside it. A
    // partly written temporary file must therefore have been removed by the save that failed.
    QCOMPARE(test::readBytes(storeFile(dir)), original);
    QCOMPARE(entriesOf(dir.path()), QStringList{app + u".ini"_s});
    SettingsStore store(dir.path());
    for (const Stored &stored : previousValues)
        QCOMPARE(store.getSetting(app, stored.section, stored.key), stored.value);
    QCOMPARE(store.getSetting(app, u"Verlauf"_s, u"Datei0"_s),
             u"D:\\Mods\\handling-"_s + QString(60, u'x') + u".cfg"_s);

    // Without the limit the same save goes through.
    QVERIFY(store.saveSetting(app, u"Settings"_s, key, value));
    QCOMPARE(store.getSetting(app, u"Settings"_s, key), value);
    QCOMPARE(test::readBytes(storeFile(dir)).size(), newSize);
    QVERIFY(!newKey || test::readBytes(storeFile(dir)).contains(addedLine));
#endif
}

// Copies of the program that save at the same moment: each one's values survive the others.
void TestSettingsStore::parallelWritersLoseNothing()
{
#ifndef Q_OS_UNIX
    QSKIP("Needs fork(); on Windows the store is the registry, which writes each value alone.");
#else
    QTemporaryDir dir;
    constexpr int writers = 4;
    constexpr int keysEach = 15;
    QList<pid_t> children;
    // All the children are started before the first one is waited for, so that their saves
    // overlap. A save has to read the file, change it and put it back as a whole; without a lock
    // around that, one copy would write back a state that lacks what another has just added.
    for (int w = 0; w < writers; ++w) {
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            SettingsStore store(dir.path());
            for (int k = 0; k < keysEach; ++k) {
                // Each value is tied to its writer and key: writer 2 stores "207" under "Kopie2
                // Nr7". A refused save ends the child with 1, so a lock that could not be had in
                // time fails the test as well.
                if (!store.saveSetting(app, u"Verlauf"_s, u"Kopie%1 Nr%2"_s.arg(w).arg(k),
                                       QString::number(w * 100 + k)))
                    _exit(1);
            }
            _exit(0);
        }
        children.append(child);
    }
    for (pid_t child : children) {
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    SettingsStore store(dir.path());
    for (int w = 0; w < writers; ++w) {
        for (int k = 0; k < keysEach; ++k) {
            QCOMPARE(store.getSetting(app, u"Verlauf"_s, u"Kopie%1 Nr%2"_s.arg(w).arg(k)),
                     QString::number(w * 100 + k));
        }
    }
    // After 60 saves by four processes only the store file is left, with no lock and no temporary
    // file.
    QCOMPARE(entriesOf(dir.path()), QStringList{app + u".ini"_s});
#endif
}

void TestSettingsStore::lockThatIsNoLockFile_data()
{
    QTest::addColumn<bool>("folder"); // else a link that leads nowhere
    QTest::newRow("a folder") << true;
#ifdef Q_OS_UNIX
    QTest::newRow("a link that leads nowhere") << false;
#endif
}

// A folder or a link where the lock file goes, as a slip or another program may leave one: no
// lock is ever taken there, so waiting for it is of no use, and it stays as it is.
void TestSettingsStore::lockThatIsNoLockFile()
{
    QFETCH(bool, folder);
    QTemporaryDir dir;
    QVERIFY(test::writeBytes(storeFile(dir), previousFile));
    const QString lock = dir.filePath(app + u".ini.lock"_s);
    // The lock goes beside the store file, with ".lock" added to its name. In the second row the
    // link points to "weg", which does not exist, so the name is taken although opening it finds
    // nothing.
    if (folder)
        QVERIFY(QDir().mkdir(lock));
    else
        QVERIFY(QFile::link(dir.filePath(u"weg"_s), lock));
    SettingsStore store(dir.path());
    QElapsedTimer clock;
    clock.start();

    QVERIFY(!store.saveSetting(app, u"Settings"_s, u"GTA Path"_s, u"D:\\Spiele"_s));

    // Half the time a lock that someone holds is waited for.
    QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(test::readBytes(storeFile(dir)), previousFile);
    QCOMPARE(store.getSetting(app, u"Settings"_s, u"GTA Path"_s), u"C:\\Spiele\\GTA Vice City"_s);
    // For a dangling link isSymLink is true while exists would be false, so this shows that the
    // link was neither removed nor replaced. In the folder row it only shows that no link has
    // taken the folder's place.
    QCOMPARE(QFileInfo(lock).isSymLink(), !folder);
}

namespace {

// Where a settings file that is a link leads.
enum class StoreLink { Beside, Nowhere, OutsideYes, OutsideNo, OutsideUnasked, OutsidePipe };

} // namespace

} // namespace tarvik

Q_DECLARE_METATYPE(tarvik::StoreLink)

namespace tarvik {

void TestSettingsStore::linkedStoreFile_data()
{
    QTest::addColumn<StoreLink>("link");
    QTest::addColumn<bool>("saved");
    // As a dotfile manager keeps it: the file in a folder of its own, linked in.
    QTest::newRow("a file beside it") << StoreLink::Beside << true;
    QTest::newRow("dangling") << StoreLink::Nowhere << false;
    QTest::newRow("a file outside its folder, Ja") << StoreLink::OutsideYes << true;
    QTest::newRow("a file outside its folder, Nein") << StoreLink::OutsideNo << false;
    QTest::newRow("a file outside its folder, no one to ask") << StoreLink::OutsideUnasked << false;
    QTest::newRow("a named pipe outside its folder") << StoreLink::OutsidePipe << false;
}

// The settings file's link is followed only where the user meant it to be.
void TestSettingsStore::linkedStoreFile()
{
#ifndef Q_OS_UNIX
    QSKIP("Symbolic links are a POSIX matter here.");
#else
    QFETCH(StoreLink, link);
    QFETCH(bool, saved);
    QTemporaryDir dir;
    QTemporaryDir outside;
    QVERIFY(dir.isValid() && outside.isValid());
    // Beside and Nowhere lead to "echt.ini" in the store's own directory. The other four lead into
    // a second temporary directory, which is the case the store has to ask about.
    const bool leaves = link != StoreLink::Beside && link != StoreLink::Nowhere;
    const QString target = leaves ? outside.filePath(u"tarvik.ini"_s) : dir.filePath(u"echt.ini"_s);
    // Nowhere falls through both branches, so its target is not created and the link dangles.
    if (link == StoreLink::OutsidePipe)
        QCOMPARE(mkfifo(QFile::encodeName(target).constData(), 0644), 0);
    else if (link != StoreLink::Nowhere)
        QVERIFY(test::writeBytes(target, previousFile));
    QVERIFY(QFile::link(target, storeFile(dir)));
    test::RecordingMessages messages;
    messages.answers = {link != StoreLink::OutsideNo};
    SettingsStore store(dir.path());
    // In the unasked row the store gets no one to put its question to. It has to refuse by itself
    // and must not take the silence for a yes.
    if (link != StoreLink::OutsideUnasked)
        store.askThrough(&messages);

    QCOMPARE(store.saveSetting(app, u"Settings"_s, u"GTA Path"_s, u"D:\\Spiele"_s), saved);
    // Agreed once, the same file is not asked about again.
    QCOMPARE(store.saveSetting(app, u"Settings"_s, u"Neu"_s, u"1"_s), saved);

    // Only a regular file outside the directory leads to the question, which names the resolved
    // target. The pipe is refused without asking although messages is attached, and neither the
    // file beside the link nor the dangling one brings a question.
    const QStringList asked =
        link == StoreLink::OutsideYes || link == StoreLink::OutsideNo
            ? QStringList{u"Die Einstellungen von Tarvik sind ein Link auf eine Datei außerhalb "
                          u"ihres Ordners:\n%1\nSollen sie dort gespeichert werden?"_s.arg(
                              QFileInfo(target).canonicalFilePath())}
            : QStringList();
    // A yes is remembered for the second save, so the question appears once. A no is not, so both
    // saves ask and the same text is recorded twice.
    QCOMPARE(messages.asked, link == StoreLink::OutsideNo ? asked + asked : asked);
    QVERIFY(QFileInfo(storeFile(dir)).isSymLink());
    // The refused save must not have created the missing target. In the other refused cases the
    // target has to keep its kind or its bytes.
    if (link == StoreLink::Nowhere) {
        QVERIFY(!QFileInfo::exists(target));
    } else if (link == StoreLink::OutsidePipe) {
        QVERIFY(!QFileInfo(target).isFile());
    } else if (saved) {
        QCOMPARE(SettingsStore(dir.path()).getSetting(app, u"Settings"_s, u"GTA Path"_s),
                 u"D:\\Spiele"_s);
        QVERIFY(test::readBytes(target).contains("GTA%20Path=D:\\\\Spiele"));
    } else {
        QCOMPARE(test::readBytes(target), previousFile);
    }
    // Nothing left beside the link, nor made where it leads.
    const QStringList entries = leaves || link == StoreLink::Nowhere
                                    ? QStringList{app + u".ini"_s}
                                    : QStringList{app + u".ini"_s, u"echt.ini"_s};
    // QDir::System makes the listing include a dangling link and a pipe. Sorting by QDir::Name
    // without ignoring case puts the capital G before the small e, which is the order in which
    // entries is written.
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
             entries);
#endif
}

void TestSettingsStore::keepsEveryOtherByte_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("value replaced, comments and CR LF kept")
        << QByteArray("; Tarvik\r\n[Settings]\r\nGTA%20Path=C:\\\\alt\r\n\r\n# Tuning\r\n"
                      "[Multituning]\r\nBeschleunigung=70\r\n")
        << u"Settings"_s << u"GTA Path"_s << u"D:\\neu"_s
        << QByteArray("; Tarvik\r\n[Settings]\r\nGTA%20Path=D:\\\\neu\r\n\r\n# Tuning\r\n"
                      "[Multituning]\r\nBeschleunigung=70\r\n");
    // The new key goes right after the last key line of its section, before the comment and the
    // blank line that close it. The umlaut is written as %E4, and the comma makes quotes
    // necessary.
    QTest::newRow("new key at the end of its section")
        << QByteArray("[Multituning]\nBeschleunigung=70\n; Ende\n\n[Settings]\nGTA%20Path=x\n")
        << u"Multituning"_s << u"Bremsstärke"_s << u"2,5"_s
        << QByteArray("[Multituning]\nBeschleunigung=70\nBremsst%E4rke=\"2,5\"\n; Ende\n\n"
                      "[Settings]\nGTA%20Path=x\n");
    // A section that does not exist yet is added at the end of the file, set off by a blank line.
    QTest::newRow("new section at the end")
        << QByteArray("[Settings]\nGTA%20Path=x\n") << u"Multituning"_s << u"Beschleunigung"_s
        << u"70"_s << QByteArray("[Settings]\nGTA%20Path=x\n\n[Multituning]\nBeschleunigung=70\n");
    // A new file gets the platform's line end.
#ifdef Q_OS_WIN
    const QByteArray newLine = "\r\n";
#else
    const QByteArray newLine = "\n";
#endif
    QTest::newRow("empty file") << QByteArray() << u"Settings"_s << u"GTA Path"_s << u"x"_s
                                << "[Settings]" + newLine + "GTA%20Path=x" + newLine;
    // The missing line end has to be added first, or the new key would run on as part of the old
    // value. It is given in the kind the file already uses, and the rows below ask the same of
    // files with CR alone and with CR LF.
    QTest::newRow("last line without line end")
        << QByteArray("[Settings]\nGTA%20Path=x") << u"Settings"_s << u"Neu"_s << u"1"_s
        << QByteArray("[Settings]\nGTA%20Path=x\nNeu=1\n");
    QTest::newRow("carriage returns only")
        << QByteArray("[Settings]\rGTA%20Path=x\r") << u"Settings"_s << u"Neu"_s << u"1"_s
        << QByteArray("[Settings]\rGTA%20Path=x\rNeu=1\r");
    QTest::newRow("new key in a CR LF settings file")
        << QByteArray("[Settings]\r\nGTA%20Path=x\r\n") << u"Settings"_s << u"Neu"_s << u"1"_s
        << QByteArray("[Settings]\r\nGTA%20Path=x\r\nNeu=1\r\n");
    // Only the value itself is exchanged. The two blanks and the comment behind it are kept, so
    // the replaced range has to end before the blanks and not at the line end.
    QTest::newRow("comment after the value")
        << QByteArray("[Settings]\nGTA%20Path=x  ; alt\nNeu=1\n") << u"Settings"_s << u"GTA Path"_s
        << u"y"_s << QByteArray("[Settings]\nGTA%20Path=y  ; alt\nNeu=1\n");
    // Keys are compared after decoding, so the raw umlaut is recognised as the key that the store
    // would write with %E4. The indentation and the spelling stay; the blank after the equals sign
    // goes along with the old value.
    QTest::newRow("hand-written spelling of the key")
        << QByteArray("[Multituning]\n  Bremsstärke = 20\n") << u"Multituning"_s << u"Bremsstärke"_s
        << u"2,5"_s << QByteArray("[Multituning]\n  Bremsstärke =\"2,5\"\n");
    // When a section or key appears twice, the later one counts for reading. The write therefore
    // has to go to k=3; changing k=1 would succeed on disk and yet not be seen.
    QTest::newRow("of two sections of a name, the later one")
        << QByteArray("[S]\nk=1\n\n[T]\nk=2\n\n[S]\nk=3\n\n[T]\nj=4\n") << u"S"_s << u"k"_s
        << u"9"_s << QByteArray("[S]\nk=1\n\n[T]\nk=2\n\n[S]\nk=9\n\n[T]\nj=4\n");
    QTest::newRow("new key goes to the later section of a name")
        << QByteArray("[S]\nk=1\n\n[T]\nk=2\n\n[S]\nk=3\n\n[T]\nj=4\n") << u"S"_s << u"n"_s
        << u"9"_s << QByteArray("[S]\nk=1\n\n[T]\nk=2\n\n[S]\nk=3\nn=9\n\n[T]\nj=4\n");
    // The backslash before the line end continues the value of j, so the old value is x and y
    // together and both lines have to go. The quoted value of k, which also spans two lines, must
    // stay as it is.
    QTest::newRow("value over two lines replaced whole")
        << QByteArray("[S]\nk=\"a\nb\"\nj=x\\\ny\n") << u"S"_s << u"j"_s << u"neu"_s
        << QByteArray("[S]\nk=\"a\nb\"\nj=neu\n");
    // The three bytes in front are not part of the first header. They have to be passed over to
    // find [Settings] and still be there after the write.
    QTest::newRow("byte order mark")
        << QByteArray("\xEF\xBB\xBF[Settings]\nGTA%20Path=x\n") << u"Settings"_s << u"GTA Path"_s
        << u"y"_s << QByteArray("\xEF\xBB\xBF[Settings]\nGTA%20Path=y\n");
}

void TestSettingsStore::keepsEveryOtherByte()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    QVERIFY(test::writeBytes(storeFile(dir), before));
    SettingsStore store(dir.path());

    QVERIFY(store.saveSetting(app, section, key, value));

    QCOMPARE(test::readBytes(storeFile(dir)), after);
    QCOMPARE(store.getSetting(app, section, key), value);
}

void TestSettingsStore::keepsUnparseableLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("line without equals sign") << QByteArray("foo");
    QTest::newRow("header without closing bracket") << QByteArray("[Multi");
}

// Lines QSettings reports as an error and drops when it writes the file back.
void TestSettingsStore::keepsUnparseableLine()
{
    QFETCH(QByteArray, line);
    QTemporaryDir dir;
    QByteArray before = previousFile;
    // Puts the odd line directly before [Settings], behind the blank line that ends Multituning.
    // Both the section it follows and the one after it are then written to.
    before.replace("\n[Settings]", "\n" + line + "\n[Settings]");
    QVERIFY(test::writeBytes(storeFile(dir), before));
    SettingsStore store(dir.path());

    QVERIFY(store.saveSetting(app, u"Settings"_s, u"GTA Path"_s, u"D:\\GTA"_s));
    QVERIFY(store.saveSetting(app, u"Multituning"_s, u"Neu"_s, u"1"_s));

    QByteArray expected = before;
    expected.replace("GTA%20Path=C:\\\\Spiele\\\\GTA Vice City", "GTA%20Path=D:\\\\GTA");
    // The new key follows the last key line of Multituning, so it lands before the blank line and
    // the odd line, and both of them move down unchanged.
    expected.replace("Schadenmultiplikator=@@x\n", "Schadenmultiplikator=@@x\nNeu=1\n");
    QCOMPARE(test::readBytes(storeFile(dir)), expected);
    for (const Stored &stored : previousValues.first(previousValues.size() - 1))
        QCOMPARE(store.getSetting(app, stored.section, stored.key), stored.value);
    QCOMPARE(store.getSetting(app, u"Settings"_s, u"GTA Path"_s), u"D:\\GTA"_s);
    QCOMPARE(readByQSettings(storeFile(dir), u"Settings"_s, u"GTA Path"_s), u"D:\\GTA"_s);
}

void TestSettingsStore::quotesAndEscapesAsQSettingsReadsThem_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("saved");
    // QSettings reads on to the end of the file for the closing quote, wherever it opens, and
    // reads nothing of what it passes over: a line written there would never be seen, one before
    // it is.
    QTest::newRow("a quote left open in a line of its own")
        << QByteArray("[Settings]\njunk\"\nGTA%20Path=x\n") << true;
    // The quote opens before the [Settings] header, so the header is passed over too. A new
    // section at the end of the file would lie behind the quote as well, and the save has to be
    // refused.
    QTest::newRow("a lone quote before the section")
        << QByteArray("[Multituning]\nBeschleunigung=70\n\"\n[Settings]\nGTA%20Path=x\n") << false;
    // Here the header comes before the quote and is still read. A line put right under it is seen,
    // although everything from the damaged key to the end of the file is not.
    QTest::newRow("a quote in the key") << QByteArray("[Settings]\nGTA\"%20Path=x\nk=2\n") << true;
    QTest::newRow("a quote in the header") << QByteArray("[Sett\"ings]\nGTA%20Path=x\n") << false;
    // An escaped '=' belongs to the key: this line is another key, whose name stays as it is.
    QTest::newRow("an escaped equals sign in the key")
        << QByteArray("[Settings]\nGTA%20Path\\=x=y\n") << true;
    // An unquoted ';' ends the line: the rest is a comment, and the line no key.
    QTest::newRow("a semicolon in the key")
        << QByteArray("[Settings]\nGTA%20Pa;th=x\nk=2\n") << true;
}

// Every byte read as QSettings reads it: what the store reads is what QSettings reads, and a write
// that reports success is one QSettings sees, with nothing else changed for it.
void TestSettingsStore::quotesAndEscapesAsQSettingsReadsThem()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, saved);
    QTemporaryDir dir;
    QVERIFY(test::writeBytes(storeFile(dir), before));
    SettingsStore store(dir.path());
    const QString path = u"Settings/GTA Path"_s;
    // Collects what QSettings reads for all the keys except the one being written. It is called
    // before and after the save, each time on a fresh copy, so a value that appears, vanishes or
    // changes as a side effect shows up as a difference.
    const auto everything = [&] {
        QSettings settings(freshCopy(storeFile(dir)), QSettings::IniFormat);
        QMap<QString, QVariant> values;
        for (const QString &key : settings.allKeys()) {
            if (key != path)
                values.insert(key, settings.value(key));
        }
        return values;
    };
    // The store and QSettings have to agree before the save too, including the rows where the
    // damage hides GTA Path from both of them.
    QCOMPARE(store.getSetting(app, u"Settings"_s, u"GTA Path"_s),
             readByQSettings(storeFile(dir), u"Settings"_s, u"GTA Path"_s));
    const QMap<QString, QVariant> others = everything();

    QCOMPARE(store.saveSetting(app, u"Settings"_s, u"GTA Path"_s, u"D:\\Spiele"_s), saved);

    if (!saved) {
        // A refused save has to leave the bytes alone. The checks after this block expect the new
        // path, so the row ends here.
        QCOMPARE(test::readBytes(storeFile(dir)), before);
        return;
    }
    QCOMPARE(readByQSettings(storeFile(dir), u"Settings"_s, u"GTA Path"_s), u"D:\\Spiele"_s);
    QCOMPARE(store.getSetting(app, u"Settings"_s, u"GTA Path"_s), u"D:\\Spiele"_s);
    QCOMPARE(everything(), others);
}

void TestSettingsStore::readsHandWrittenFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("asQSettings");

    const QString m = u"Multituning"_s;
    QTest::newRow("blanks around key and value, key in UTF-8")
        << QByteArray("[Multituning]\n  Bremsstärke\t=  20 \t\n") << m << u"Bremsstärke"_s
        << u"20"_s << true;
    QTest::newRow("escape in small letters") << QByteArray("[Multituning]\nBremsst%e4rke=20\n") << m
                                             << u"Bremsstärke"_s << u"20"_s << true;
    QTest::newRow("escape of four digits")
        << QByteArray("[Multituning]\nH%U00F6chstgeschwindigkeit=500\n") << m
        << u"Höchstgeschwindigkeit"_s << u"500"_s << true;
    QTest::newRow("blanks inside the header") << QByteArray("[ Multituning ]\nBeschleunigung=70\n")
                                              << m << u"Beschleunigung"_s << u"70"_s << true;
    QTest::newRow("comments") << QByteArray("; a=1\n#b\n[Settings]\nGTA%20Path=C:\\\\x ; alt\n")
                              << u"Settings"_s << u"GTA Path"_s << u"C:\\x"_s << true;
    // Three lines compete, and the last one in the file wins even though it stands in a repeated
    // section: a, then b, then c from the second [Settings].
    QTest::newRow("the later of two lines")
        << QByteArray("[Settings]\nGTA%20Path=a\nGTA%20Path=b\n[Multituning]\n[Settings]\n"
                      "GTA%20Path=c\n")
        << u"Settings"_s << u"GTA Path"_s << u"c"_s << true;
    QTest::newRow("carriage returns only")
        << QByteArray("[Multituning]\rBeschleunigung=70\rBremsst%E4rke=20\r") << m
        << u"Bremsstärke"_s << u"20"_s << true;
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[Multituning]\nBeschleunigung=7\n")
                                     << m << u"Beschleunigung"_s << u"7"_s << true;
    // The backslash and the line end vanish, but the blanks around them count. One blank stands
    // before the backslash and two begin the next line, which gives "x", three blanks and "y".
    QTest::newRow("continued line")
        << QByteArray("[S]\nk=x \\\n  y\nj=2\n") << u"S"_s << u"k"_s << u"x   y"_s << true;
    QTest::newRow("quoted across lines")
        << QByteArray("[S]\nk=\"a\r\nb\"\nj=2\n") << u"S"_s << u"k"_s << u"a\r\nb"_s << true;
    // Read from the left: \x41 is A, \101 is octal 65 and so A again, \x00e4 is ä, and \q is no
    // known escape and yields nothing. That leaves "AAä".
    QTest::newRow("numeric escapes")
        << QByteArray("[S]\nk=\\x41\\101\\x00e4\\q\n") << u"S"_s << u"k"_s << u"AAä"_s << true;
    QTest::newRow("after an unparseable line")
        << QByteArray("[S]\nfoo\nk=1\n") << u"S"_s << u"k"_s << u"1"_s << true;
    // A lookup folds the slashes of the address and drops them at its ends.
    QTest::newRow("a slash at the end of the address")
        << QByteArray("[S]\nk=1\n") << u"S"_s << u"k/"_s << u"1"_s << true;
    QTest::newRow("header without closing bracket")
        << QByteArray("[Multituning\nBeschleunigung=70\n") << m << u"Beschleunigung"_s << u"70"_s
        << true;
    // In a QSettings file [General] holds the keys that belong to no section. A section that is
    // really named General is written with a percent sign in front, so the address General/k finds
    // the 2 and not the 1.
    QTest::newRow("section named General") << QByteArray("[General]\nk=1\n[%General]\nk=2\n")
                                           << u"General"_s << u"k"_s << u"2"_s << true;
    QTest::newRow("byte array") << QByteArray("[S]\nk=@ByteArray(C:\\\\x)\n") << u"S"_s << u"k"_s
                                << u"C:\\x"_s << true;
    // QSettings reads a list and gives no text for it; the comma was surely typed by hand.
    QTest::newRow("decimal comma without quotes")
        << QByteArray("[Multituning]\nBremsst%E4rke=2,5\n") << m << u"Bremsstärke"_s << u"2,5"_s
        << false;
}

void TestSettingsStore::readsHandWrittenFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QFETCH(bool, asQSettings);
    QTemporaryDir dir;
    QVERIFY(test::writeBytes(storeFile(dir), file));

    QCOMPARE(SettingsStore(dir.path()).getSetting(app, section, key), expected);
    // Where the flag is set, QSettings has to read the same text. This keeps the expected column
    // honest: it cannot ask for something that only this store understands.
    if (asQSettings)
        QCOMPARE(readByQSettings(storeFile(dir), section, key), expected);
}

void TestSettingsStore::compatibleWithQSettings_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    const QString m = u"Multituning"_s;
    const QString s = u"Settings"_s;
    QTest::newRow("Windows directory") << s << u"GTA Path"_s << u"C:\\Spiele\\GTA Vice City"_s;
    QTest::newRow("drive root") << s << u"GTA Path"_s << u"C:\\"_s;
    QTest::newRow("decimal comma") << m << u"Bremsstärke"_s << u"2,5"_s;
    QTest::newRow("leading blanks") << m << u"Höchstgeschwindigkeit"_s << u"   70"_s;
    QTest::newRow("trailing blank") << m << u"Beschleunigung"_s << u"70 "_s;
    QTest::newRow("only a blank") << m << u"Beschleunigung"_s << u" "_s;
    QTest::newRow("empty text") << m << u"Massenmittelpunkt Z"_s << QString();
    QTest::newRow("at sign") << m << u"Schadenmultiplikator"_s << u"@x"_s;
    QTest::newRow("doubled at sign") << m << u"Schadenmultiplikator"_s << u"@@"_s;
    QTest::newRow("type marker") << m << u"Schadenmultiplikator"_s << u"@Invalid()"_s;
    QTest::newRow("byte array marker") << m << u"Schadenmultiplikator"_s << u"@ByteArray(x)"_s;
    QTest::newRow("commas") << m << u"Schadenmultiplikator"_s << u"a,b,c"_s;
    QTest::newRow("equals and semicolon") << m << u"Schadenmultiplikator"_s << u"a=b;c"_s;
    QTest::newRow("quotes and backslashes") << s << u"GTA Path"_s << u"\"C:\\x\" \\\\ \""_s;
    QTest::newRow("euro and umlauts") << s << u"GTA Path"_s << u"€ 5, Jörg"_s;
    QTest::newRow("outside the BMP") << s << u"GTA Path"_s << u"🚗"_s;
    QTest::newRow("comment marks and brackets") << s << u"GTA Path"_s << u"#c ;d [Settings]"_s;
    QTest::newRow("tab and line ends") << s << u"GTA Path"_s << u"a\tb\nc\rd"_s;
    QTest::newRow("control character before a hex digit") << s << u"GTA Path"_s
                                                          << u"\x01"
                                                             "a"_s;
    QTest::newRow("null character") << s << u"GTA Path"_s << QString(QChar(0)) + u"1"_s;
    QTest::newRow("key with blanks at both ends") << m << u" Beschleunigung "_s << u"1"_s;
    QTest::newRow("key with INI syntax") << m << u"a=b;c#[d]%\"@"_s << u"1"_s;
    // The address becomes Multituning/Grip/Multiplikator. The store is given section and key
    // separately, whereas QSettings gets one path, and both still have to mean the same line in
    // the file.
    QTest::newRow("key with a slash") << m << u"Grip/Multiplikator"_s << u"1"_s;
    QTest::newRow("key with a backslash") << m << u"Grip\\Multiplikator"_s << u"1"_s;
    QTest::newRow("key with euro and emoji") << m << u"€uro 🚗"_s << u"1"_s;
    QTest::newRow("new section with blanks and umlauts") << u"Säction Zwei"_s << u"k"_s << u"1"_s;
    QTest::newRow("section named General") << u"General"_s << u"k"_s << u"1"_s;
    QTest::newRow("section named general") << u"general"_s << u"k"_s << u"1"_s;
}

// The files the previous version wrote through QSettings, and the other way round.
void TestSettingsStore::compatibleWithQSettings()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
#ifdef Q_OS_WIN
    if (section == u"general")
        QSKIP("QSettings on Windows does not tell keys apart by case: general is its General.");
#endif
    const QString address = section + u'/' + key;

    // First direction: QSettings writes the file and the store reads it. The row's value is set
    // after previousValues, so it wins where the two share an address.
    QTemporaryDir written;
    {
        QSettings settings(storeFile(written), QSettings::IniFormat);
        for (const Stored &stored : previousValues)
            settings.setValue(stored.section + u'/' + stored.key, stored.value);
        settings.setValue(address, value);
        // Brings the values to the disk before the store opens the file, and makes status report a
        // write that failed.
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
    }
    SettingsStore reader(written.path());
    // Compared with what QSettings itself reads back from the same bytes, so the check asks
    // whether the two readers agree on the file.
    QCOMPARE(reader.getSetting(app, section, key),
             readByQSettings(storeFile(written), section, key));

    // Second direction: the store saves into a file of the previous form, and QSettings has to
    // parse the result without an error and find the new value in it.
    QTemporaryDir ours;
    QVERIFY(test::writeBytes(storeFile(ours), previousFile));
    QVERIFY(SettingsStore(ours.path()).saveSetting(app, section, key, value));
    QSettings settings(freshCopy(storeFile(ours)), QSettings::IniFormat);
    QCOMPARE(settings.status(), QSettings::NoError);
    QCOMPARE(settings.value(address).toString(), value);
    for (const Stored &stored : previousValues) {
        // Several rows write to an address that previousFile holds already, such as Settings/GTA
        // Path. The old value is gone there and is left out; all the others have to have come
        // through the save unharmed.
        if (stored.section + u'/' + stored.key != address)
            QCOMPARE(settings.value(stored.section + u'/' + stored.key).toString(), stored.value);
    }
}

void TestSettingsStore::defaultPlace_data()
{
    QTest::addColumn<bool>("xdgSet");
    QTest::newRow("XDG_CONFIG_HOME") << true;
    QTest::newRow("~/.config") << false;
}

// Only the place is asked for: nothing is read from or written to the user's own store.
void TestSettingsStore::defaultPlace()
{
#ifdef Q_OS_WIN
    QSKIP("On Windows the default place is the registry.");
#endif
    QFETCH(bool, xdgSet);
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    // qgetenv returns an empty array both for an empty variable and for one that is not set. This
    // flag keeps the two apart, so that the variable can be restored exactly or removed again.
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    if (xdgSet)
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u"konfig"_s)));
    else
        qunsetenv("XDG_CONFIG_HOME");

    // Created while the changed environment is in force, so the default place falls inside the
    // temporary home. Asking for the location is all that is done with this store.
    const QString location = SettingsStore().location(app);

    // The environment is restored before anything is checked. A failed check returns at once and
    // would otherwise leave later code in this process with a home directory that has been
    // deleted.
    qputenv("HOME", oldHome);
    if (hadXdg)
        qputenv("XDG_CONFIG_HOME", oldXdg);
    else
        qunsetenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME decides when it is set, and otherwise .config in the home directory. Of the
    // file name only the beginning is checked, which has to be the application name.
    const QString expectedDirectory = home.filePath(xdgSet ? u"konfig"_s : u".config"_s);
    QCOMPARE(QFileInfo(location).absolutePath(), expectedDirectory);
    QVERIFY2(QFileInfo(location).fileName().startsWith(app), qPrintable(location));
}

} // namespace tarvik

// Runs the tests with a QCoreApplication and without a GUI, so this program needs no display.
QTEST_GUILESS_MAIN(tarvik::TestSettingsStore)
#include "test_settings_store.moc"
