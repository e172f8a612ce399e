#include "settings/settings_store.h"
#include "test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace tarvik {

namespace {

const QString app = u"GTA Tarvik"_s;

} // namespace

// The per-user store of texts: exact text in and out, nothing cached.
class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void absentReadsEmpty_data();
    void absentReadsEmpty();
    void roundTrip_data();
    void roundTrip();
    void laterWriteReplaces();
    void secondStoreSeesWritesAtOnce();
    void secondProcessSeesWritesAtOnce();
    void unwritableStore_data();
    void unwritableStore();
    void defaultPlace_data();
    void defaultPlace();
};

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
    QVERIFY(store.saveSetting(app, u"Settings"_s, u"Anderer Schlüssel"_s, u"x"_s));

    const QString value = store.getSetting(application, section, key);

    QVERIFY(value.isEmpty());
    // Reading creates nothing that a later run would find.
    QVERIFY(SettingsStore(dir.path()).getSetting(application, section, key).isEmpty());
}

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
}

void TestSettingsStore::roundTrip()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QTemporaryDir dir;
    {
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
    QVERIFY(first.getSetting(app, u"Settings"_s, u"GTA Path"_s).isEmpty());

    for (int i = 0; i < 20; ++i) {
        const QString value = u"D:\\Spiel%1"_s.arg(i % 10);
        SettingsStore &writer = i % 2 ? first : second;
        SettingsStore &reader = i % 2 ? second : first;
        QVERIFY(writer.saveSetting(app, u"Settings"_s, u"GTA Path"_s, value));
        QCOMPARE(reader.getSetting(app, u"Settings"_s, u"GTA Path"_s), value);
    }
}

// Another running copy of the program: a forked process with a store of its own.
void TestSettingsStore::secondProcessSeesWritesAtOnce()
{
    QTemporaryDir dir;
    SettingsStore here(dir.path());
    QVERIFY(here.saveSetting(app, u"Multituning"_s, u"Beschleunigung"_s, u"70"_s));
    QCOMPARE(here.getSetting(app, u"Multituning"_s, u"Beschleunigung"_s), u"70"_s);

    // Values of the same length, written in quick succession: a store that judged freshness by
    // size and time would miss them.
    for (int i = 0; i < 10; ++i) {
        const QString value = u"7%1"_s.arg(i);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            SettingsStore there(dir.path());
            const bool saved = there.saveSetting(app, u"Multituning"_s, u"Beschleunigung"_s, value);
            _exit(saved ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QCOMPARE(here.getSetting(app, u"Multituning"_s, u"Beschleunigung"_s), value);
    }
}

namespace {

enum class Unwritable { DirectoryIsFile, FileIsDirectory, ReadOnlyDirectory };

} // namespace

} // namespace tarvik

Q_DECLARE_METATYPE(tarvik::Unwritable)

namespace tarvik {

void TestSettingsStore::unwritableStore_data()
{
    QTest::addColumn<Unwritable>("how");
    QTest::newRow("store directory is a regular file") << Unwritable::DirectoryIsFile;
    QTest::newRow("store file is a directory") << Unwritable::FileIsDirectory;
    QTest::newRow("read-only directory") << Unwritable::ReadOnlyDirectory;
}

void TestSettingsStore::unwritableStore()
{
    QFETCH(Unwritable, how);
    if (how == Unwritable::ReadOnlyDirectory && geteuid() == 0)
        QSKIP("File permissions do not stop root from writing.");
    QTemporaryDir dir;
    QString storeDirectory = dir.path();
    switch (how) {
    case Unwritable::DirectoryIsFile:
        storeDirectory = dir.filePath(u"datei"_s);
        QVERIFY(test::writeBytes(storeDirectory, "keine Mappe"));
        break;
    case Unwritable::FileIsDirectory:
        QVERIFY(QDir().mkpath(SettingsStore(storeDirectory).location(app)));
        break;
    case Unwritable::ReadOnlyDirectory:
        QVERIFY(QFile::setPermissions(storeDirectory, QFile::ReadOwner | QFile::ExeOwner));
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
    if (how == Unwritable::ReadOnlyDirectory)
        QVERIFY(QFile::setPermissions(storeDirectory,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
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
    QFETCH(bool, xdgSet);
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    if (xdgSet)
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u"konfig"_s)));
    else
        qunsetenv("XDG_CONFIG_HOME");

    const QString location = SettingsStore().location(app);

    qputenv("HOME", oldHome);
    if (hadXdg)
        qputenv("XDG_CONFIG_HOME", oldXdg);
    else
        qunsetenv("XDG_CONFIG_HOME");
    const QString expectedDirectory = home.filePath(xdgSet ? u"konfig"_s : u".config"_s);
    QCOMPARE(QFileInfo(location).absolutePath(), expectedDirectory);
    QVERIFY2(QFileInfo(location).fileName().startsWith(app), qPrintable(location));
}

} // namespace tarvik

QTEST_GUILESS_MAIN(tarvik::TestSettingsStore)
#include "test_settings_store.moc"
