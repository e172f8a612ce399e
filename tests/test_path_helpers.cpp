/*
 * Holds the functions in paths to folders, files and mount facts with known answers. Before each
 * test function, and again before each of its data rows, init() builds a small folder tree in a
 * new temporary directory. The data rows name places relative to that tree, and here() turns them
 * into full paths. Two tests need folder names that are not valid UTF-8. They make these by system
 * calls on Linux, follow the listed entries from subdirectories() through pathInto() to
 * shownPath(), and remove the folders themselves. The volume tests leave the tree alone.
 */
#include "files/path_helpers.h"
#include "test_support.h"
#ifdef Q_OS_WIN
#include "windows_helper_client.h"
#endif

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace tarvik {

class TestPathHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void tidyPath_data();
    void tidyPath();
    void canList_data();
    void canList();
    void startDirectory_data();
    void startDirectory();
    void subdirectoriesHiddenOnesIncluded_data();
    void subdirectoriesHiddenOnesIncluded();
    void folderNotInTheLocaleEncoding();
    void thousandsOfFoldersNotInTheLocaleEncoding();
    void volumeRootsOfferRootAndHome();
    void onlyUserVolumes_data();
    void onlyUserVolumes();

private:
    // Joins with a plain slash and cleans nothing, so that a row such as "Spiele//data" reaches
    // the tested function as untidy as it was written. An empty name gives the temporary directory
    // itself, without a slash at its end. It needs the directory that init() makes.
    QString here(const QString &name = QString()) const
    {
        return name.isEmpty() ? m_dir->path() : m_dir->path() + u'/' + name;
    }

    // Assigning a new directory in init() destroys the one before it, which removes that tree, so
    // nothing a row creates is seen by the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPathHelpers::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // mkpath makes the parents too: this one call yields Spiele, "Vice City – Kopie" in it and
    // data at the bottom.
    QVERIFY(QDir(here()).mkpath(u"Spiele/Vice City – Kopie/data"_s));
    // The one plain file of the tree: it exists but is no folder, which the canList and
    // startDirectory rows rely on, and a listing of Spiele must leave it out.
    QVERIFY(test::writeBytes(here(u"Spiele/handling.cfg"_s), "x"));
}

void TestPathHelpers::tidyPath_data()
{
    QTest::addColumn<QString>("path"); // relative to the temporary directory
    QTest::addColumn<QString>("tidy");
    QTest::newRow("already tidy") << u"Spiele"_s << u"Spiele"_s;
    QTest::newRow("trailing separator") << u"Spiele/"_s << u"Spiele"_s;
    QTest::newRow("doubled separators") << u"Spiele//data"_s << u"Spiele/data"_s;
    // Worked on as text: the dot goes, x and the dot-dot cancel each other, and Spiele/data is
    // left. Neither x nor Spiele/data is in the tree, so the result cannot depend on what exists.
    QTest::newRow("dot and dot-dot") << u"Spiele/./x/../data"_s << u"Spiele/data"_s;
    QTest::newRow("blanks, dash and umlaut kept")
        << u"Spiele/Vice City – Kopie/"_s << u"Spiele/Vice City – Kopie"_s;
}

void TestPathHelpers::tidyPath()
{
    QFETCH(QString, path);
    QFETCH(QString, tidy);
    QCOMPARE(paths::tidyPath(here(path)), QDir::cleanPath(here(tidy)));
    // Native separators come in as well.
    QCOMPARE(paths::tidyPath(QDir::toNativeSeparators(here(path))), QDir::cleanPath(here(tidy)));
    // A root keeps its one separator.
    QCOMPARE(paths::tidyPath(QDir::rootPath()), QDir::rootPath());
}

void TestPathHelpers::canList_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("listable");
    QTest::newRow("directory") << u"Spiele"_s << true;
    QTest::newRow("directory with blanks and a dash") << u"Spiele/Vice City – Kopie"_s << true;
    // The file is there, so existence alone must not count as listable.
    QTest::newRow("file") << u"Spiele/handling.cfg"_s << false;
    QTest::newRow("missing") << u"Spiele/weg"_s << false;
}

void TestPathHelpers::canList()
{
    QFETCH(QString, path);
    QFETCH(bool, listable);
    QCOMPARE(paths::canList(here(path)), listable);
}

void TestPathHelpers::startDirectory_data()
{
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("start"); // empty: the home directory
    QTest::newRow("exists") << u"Spiele/Vice City – Kopie/data"_s
                            << u"Spiele/Vice City – Kopie/data"_s;
    // Two levels are missing here, so one step up is not enough: "auch weg" and then "weg" have to
    // be dropped before an existing folder is met.
    QTest::newRow("gone: nearest existing parent")
        << u"Spiele/Vice City – Kopie/weg/auch weg"_s << u"Spiele/Vice City – Kopie"_s;
    QTest::newRow("a file: its directory") << u"Spiele/handling.cfg"_s << u"Spiele"_s;
}

void TestPathHelpers::startDirectory()
{
    QFETCH(QString, wanted);
    QFETCH(QString, start);
    QCOMPARE(paths::startDirectory(here(wanted)), QDir::cleanPath(here(start)));
    QCOMPARE(paths::startDirectory(QDir::toNativeSeparators(here(wanted))),
             QDir::cleanPath(here(start)));
}

void TestPathHelpers::subdirectoriesHiddenOnesIncluded_data()
{
    QTest::addColumn<QString>("where"); // below the temporary directory
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("paths"); // below the temporary directory
    // The dot-dot comes first, then the names without regard to case: by character code "Spiele"
    // would stand before "alt". datei.cfg, which the test adds, must not appear.
    QTest::newRow("folders of all kinds, files left out")
        << QString() << QStringList{u".."_s, u".wine"_s, u"alt"_s, u"Spiele"_s}
        << QStringList{u".."_s, u".wine"_s, u"alt"_s, u"Spiele"_s};
    // The empty path belongs to the dot-dot entry: here() makes the temporary directory of it, the
    // parent of Spiele.
    QTest::newRow("one level down") << u"Spiele"_s << QStringList{u".."_s, u"Vice City – Kopie"_s}
                                    << QStringList{QString(), u"Spiele/Vice City – Kopie"_s};
}

void TestPathHelpers::subdirectoriesHiddenOnesIncluded()
{
    QFETCH(QString, where);
    QFETCH(QStringList, names);
    // This variable does not hide the namespace of the same name: before a double colon the
    // compiler looks only for namespaces and types, so paths::subdirectories still resolves below.
    QFETCH(QStringList, paths);
    QVERIFY(QDir(here()).mkpath(u".wine/drive_c"_s));
    QVERIFY(QDir(here()).mkpath(u"alt"_s));
    QVERIFY(test::writeBytes(here(u"datei.cfg"_s), "x"));
    QStringList shownNames;
    QStringList reached;
    for (const paths::Subdirectory &entry : paths::subdirectories(here(where))) {
        shownNames.append(entry.name);
        reached.append(entry.path);
    }
    QCOMPARE(shownNames, names);
    // Makes the expected paths absolute in place. Cleaning also resolves the dot-dot of the first
    // row to the folder above the temporary one, as the listing has to give it.
    for (QString &path : paths)
        path = QDir::cleanPath(here(path));
    QCOMPARE(reached, paths);
    // A root has nothing above it.
    QVERIFY(!paths::subdirectories(QDir::rootPath()).value(0).name.startsWith(u".."));
}

void TestPathHelpers::folderNotInTheLocaleEncoding()
{
#ifndef Q_OS_LINUX
    QSKIP("only Linux keeps names that are not UTF-8 and reaches them by descriptor");
#else
    // Put together as bytes, because a QString cannot carry the name: 0x96 alone is a continuation
    // byte with no lead byte, hence invalid UTF-8. The blank after it also ends the hex escape.
    const QByteArray folder = QFile::encodeName(here(u"Spiele"_s)) + "/Vice City \x96 Kopie";
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    QVERIFY(::mkdir((folder + "/data").constData(), 0755) == 0);
    QVERIFY(test::writeNativePath(folder + "/handling.cfg", "x"));
    // A failed check returns from the function at once, so the removal hangs on a guard. It goes
    // from the inside out, since rmdir takes only empty folders.
    const auto removeFolder = qScopeGuard([&] {
        ::unlink((folder + "/handling.cfg").constData());
        ::rmdir((folder + "/data").constData());
        ::rmdir(folder.constData());
    });

    const QString shown = here(u"Spiele/Vice City \uFFFD Kopie"_s);
    // Stays empty if no entry carries the expected name. The check after the loop then fails,
    // where the comparisons inside it would merely have been passed over.
    QString reached;
    for (const paths::Subdirectory &entry : paths::subdirectories(here(u"Spiele"_s))) {
        if (entry.name == u"Vice City \uFFFD Kopie") {
            // No text names it: the way in is opened only when it is entered.
            QCOMPARE(entry.path, QString());
            // The bytes of the one name, not of a whole path, which is why pathInto() is given the
            // listed folder along with the entry.
            QCOMPARE(entry.native, QByteArray("Vice City \x96 Kopie"));
            reached = paths::pathInto(here(u"Spiele"_s), entry);
        }
    }
    QVERIFY(!reached.isEmpty());
    QVERIFY(paths::canList(reached));
    QCOMPARE(QDir(reached).entryList(QDir::Files), QStringList{u"handling.cfg"_s});
    QCOMPARE(paths::shownPath(reached), shown);
    QCOMPARE(paths::shownPath(reached + u"/data"_s), shown + u"/data"_s);
    // Another descriptor whose number begins with this one's is no folder below it.
    QCOMPARE(paths::shownPath(reached + u"0"_s), reached + u"0"_s);
    // Up goes back to the folder it was listed in; down goes on through it.
    const QList<paths::Subdirectory> inside = paths::subdirectories(reached);
    // The dot-dot and data; handling.cfg does not count. A wrong size ends the test here, before
    // the indexes below could run past the end.
    QCOMPARE(inside.size(), 2);
    QCOMPARE(inside[0].path, here(u"Spiele"_s));
    QCOMPARE(inside[1].name, u"data"_s);
    QCOMPARE(paths::shownPath(inside[1].path), shown + u"/data"_s);
    // Listed again, the same way in.
    for (const paths::Subdirectory &entry : paths::subdirectories(here(u"Spiele"_s))) {
        if (entry.name == u"Vice City \uFFFD Kopie")
            QCOMPARE(paths::pathInto(here(u"Spiele"_s), entry), reached);
    }
#endif
}

// An unpacked archive of old Windows names: thousands of folders that no text names. Listing
// them holds no descriptor, so a low limit of open files still leaves room for every entry and
// for the save.
void TestPathHelpers::thousandsOfFoldersNotInTheLocaleEncoding()
{
#ifndef Q_OS_LINUX
    QSKIP("only Linux keeps names that are not UTF-8 and reaches them by descriptor");
#else
    // Must stay well above the limit of open files set in the child, or a listing that kept a
    // descriptor for each entry would go unnoticed.
    constexpr int folders = 2000;
    const QString mods = here(u"Mods"_s);
    QVERIFY(QDir().mkpath(mods));
    for (int i = 0; i < folders; ++i) {
        const QByteArray name = QFile::encodeName(mods) + "/Mod \xe4 " + QByteArray::number(i);
        QVERIFY(::mkdir(name.constData(), 0755) == 0);
    }
    // Neither QDir nor QTemporaryDir removes names that no text holds.
    const auto removeFolders = qScopeGuard([&] {
        for (int i = 0; i < folders; ++i) {
            ::rmdir((QFile::encodeName(mods) + "/Mod \xe4 " + QByteArray::number(i)).constData());
        }
    });
    test::Session s;
    QVERIFY(s.loadFixture(u"handling-complete.cfg"_s));
    s.pick(u"LANDSTAL");
    s.editor.setSlot(0, u"1234.5"_s);

    // The limit is set in a child process so that it does not bind the tests that run afterwards
    // in this one.
    const test::ChildReport child = test::runInChild([&] {
        // Far fewer than the folders, and room enough for what the program itself keeps open.
        const rlimit few{256, 256};
        // Has to come before the first listing. If it fails, exit code 2 makes the comparison
        // below fail, so the test cannot pass without the limit.
        if (setrlimit(RLIMIT_NOFILE, &few) != 0)
            _exit(2);
        QByteArray report;
        // Repeated because descriptors left behind by one listing would add up over the rounds.
        for (int round = 0; round < 3; ++round) {
            const QList<paths::Subdirectory> listed = paths::subdirectories(mods);
            report += QByteArray::number(listed.size()) + ' ';
        }
        s.write();
        // Joined with a bar, so a further message beside the one of success would change the
        // report and fail the comparison.
        return report + s.messages.texts().join(u'|').toUtf8();
    });
    QVERIFY(child.exited);
    QCOMPARE(child.exitCode, 0);
    // Each listing shows all of them and "..".
    QCOMPARE(QString::fromUtf8(child.report),
             u"2001 2001 2001 handling.cfg wurde erfolgreich gespeichert!"_s);
#endif
}

void TestPathHelpers::volumeRootsOfferRootAndHome()
{
    const QStringList roots = paths::volumeRoots();
    QVERIFY(!roots.isEmpty());
    // The set drops duplicates, so equal sizes mean that no root is offered twice.
    QCOMPARE(roots.size(), QSet<QString>(roots.cbegin(), roots.cend()).size());
    for (const QString &root : roots)
        QVERIFY2(QFileInfo(root).isDir(), qPrintable(root));
#ifdef Q_OS_WIN
    // Drive letters only, the system's drive among them; Wine adds the Unix root as Z:.
    for (const QString &root : roots)
        QVERIFY2(root.size() == 3 && root[0].isLetter() && root.endsWith(u":/"), qPrintable(root));
    QVERIFY(roots.contains(u"C:/"_s));
    if (test::underWine())
        QVERIFY(roots.contains(u"Z:/"_s));
#else
    // The place of the root directory is fixed as the first; the home directory may stand anywhere
    // in the list.
    QCOMPARE(roots.first(), QDir::rootPath());
    QVERIFY(roots.contains(QDir::homePath()));
#endif
}

void TestPathHelpers::onlyUserVolumes_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("device");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<bool>("offered");
    QTest::newRow("disk") << u"/media/spieler/Spiele"_s << QByteArray("ext4")
                          << QByteArray("/dev/sdb1") << false << true << true;
    QTest::newRow("Windows partition through FUSE")
        << u"/mnt/windows"_s << QByteArray("fuseblk") << QByteArray("/dev/sda3") << false << true
        << true;
    QTest::newRow("network share") << u"/mnt/nas"_s << QByteArray("cifs")
                                   << QByteArray("//nas/spiele") << false << true << true;
    // Type and read-only flag are the same as in the "read-only image" row below, yet this one is
    // offered: only the device, /dev/sr0 against /dev/loop7, and the mount point differ.
    QTest::newRow("CD") << u"/media/cdrom"_s << QByteArray("iso9660") << QByteArray("/dev/sr0")
                        << true << true << true;
    // A loop device alone is no reason to refuse: this one is writable, while the two read-only
    // ones below are left out.
    QTest::newRow("writable image") << u"/mnt/disk"_s << QByteArray("ext4")
                                    << QByteArray("/dev/loop9") << false << true << true;
    QTest::newRow("drive not ready") << u"/media/usb"_s << QByteArray("vfat")
                                     << QByteArray("/dev/sdc1") << false << false << false;
    QTest::newRow("snap") << u"/snap/core22/1380"_s << QByteArray("squashfs")
                          << QByteArray("/dev/loop3") << true << true << false;
    QTest::newRow("read-only image") << u"/mnt/image"_s << QByteArray("iso9660")
                                     << QByteArray("/dev/loop7") << true << true << false;
    // From here on the volumes are writable and ready, so neither flag can be what rules them out.
    QTest::newRow("proc") << u"/proc"_s << QByteArray("proc") << QByteArray("proc") << false << true
                          << false;
    QTest::newRow("runtime directory") << u"/run/user/1000"_s << QByteArray("tmpfs")
                                       << QByteArray("tmpfs") << false << true << false;
    QTest::newRow("cgroups") << u"/sys/fs/cgroup"_s << QByteArray("cgroup2")
                             << QByteArray("cgroup2") << false << true << false;
    QTest::newRow("container layer")
        << u"/var/lib/docker/overlay2/3f/merged"_s << QByteArray("overlay") << QByteArray("overlay")
        << false << true << false;
    // Counterpart to the fuseblk row: not everything mounted through FUSE is refused or offered
    // alike.
    QTest::newRow("document portal") << u"/run/user/1000/doc"_s << QByteArray("fuse.portal")
                                     << QByteArray("portal") << false << true << false;
}

void TestPathHelpers::onlyUserVolumes()
{
    QFETCH(QString, root);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, device);
    QFETCH(bool, readOnly);
    QFETCH(bool, ready);
    QFETCH(bool, offered);
    // The values go in by position. The two flags at the end are both bool, so swapping them would
    // still compile.
    QCOMPARE(paths::isUserVolume({root, type, device, readOnly, ready}), offered);
}

} // namespace tarvik

// Stands outside the namespace because the macro defines main(), hence the qualified class name.
// It sets up an application without a GUI, so the tests need no display.
QTEST_GUILESS_MAIN(tarvik::TestPathHelpers)
#include "test_path_helpers.moc"
