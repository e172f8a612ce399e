#include "app/command_line.h"
#include "main_window_fixture.h"
#include "settings/setting_keys.h"
#include "test_support.h"
#include "ui/main_window.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QStatusBar>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/stat.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#endif

using namespace Qt::Literals::StringLiterals;
using namespace tarvik;

namespace {

// The help as the user reads it, every line of it.
const QString usage = u"Aufruf: tarvik [Datei]\n"
                      u"Tarvik, der Handling-Editor für GTA Vice City.\n"
                      u"\n"
                      u"Optionen:\n"
                      u"  -h, --help     Zeigt diese Hilfe.\n"
                      u"  -v, --version  Zeigt die Version.\n"
                      u"\n"
                      u"Argumente:\n"
                      u"  Datei          Eine Handling-Datei, die beim Start geladen wird.\n"_s;
const QString versionLine = u"Tarvik " TARVIK_VERSION "\n"_s;
const QString noFile = u"No file loaded"_s;

// The program as a user would start it, with a home and configuration of its own; without a
// display unless offscreen is asked for.
QProcessEnvironment environment(const QString &home, bool offscreen)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        env.remove(name);
    if (offscreen)
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"HOME"_s, home);
    env.insert(u"XDG_CONFIG_HOME"_s, home);
    env.insert(u"XDG_CACHE_HOME"_s, home);
    return env;
}

} // namespace

class TestCommandLine : public QObject, public test::WindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void parse_data();
    void parse();
    void endsAtOnce_data();
    void endsAtOnce();
    void helpReachesTheConsoleAsText();
    void startsTheWindow_data();
    void startsTheWindow();
    void findsTheFileByItsBytes_data();
    void findsTheFileByItsBytes();
    void ignoresTheFileSizeSignal();
    void rootIsAFolder();
    void loadsAsTheOpenDialogsOk_data();
    void loadsAsTheOpenDialogsOk();

private:
    QString statusPanel() const
    {
        return control<QStatusBar>(u"StatusBar1"_s)->findChild<QLabel *>(u"stat"_s)->text();
    }
    // The names of the editing controls that are on; start-up switches all of them off.
    QStringList editingControlsOn() const;
};

void TestCommandLine::cleanup()
{
    destroyWindow();
}

QStringList TestCommandLine::editingControlsOn() const
{
    QStringList on;
    for (const QString &name :
         {u"TabStrip1"_s, u"dimensionen"_s, u"bremsen"_s, u"aufhängung"_s, u"engine"_s,
          u"allgemein"_s, u"Combo1"_s, u"Text1"_s, u"btn_search"_s, u"Command2"_s}) {
        if (control<QWidget>(name)->isEnabled())
            on.append(name);
    }
    if (control<QMenu>(u"presettings"_s)->menuAction()->isEnabled())
        on.append(u"presettings"_s);
    if (control<QAction>(u"multituning"_s)->isEnabled())
        on.append(u"multituning"_s);
    return on;
}

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode"); // -1: the window starts
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("firstError"); // the errors' first line; the help follows it
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("fileName");

    const QString here = QDir::toNativeSeparators(QDir::currentPath());
    const QString sub = QDir::toNativeSeparators(QDir::current().absoluteFilePath(u"sub"_s));
    QTest::newRow("no argument") << QStringList() << -1 << QString() << QString() << QString()
                                 << QString();
    QTest::newRow("--version") << QStringList{u"--version"_s} << 0 << versionLine << QString()
                               << QString() << QString();
    QTest::newRow("-v") << QStringList{u"-v"_s} << 0 << versionLine << QString() << QString()
                        << QString();
    QTest::newRow("--help") << QStringList{u"--help"_s} << 0 << usage << QString() << QString()
                            << QString();
    QTest::newRow("-h, before a file")
        << QStringList{u"-h"_s, u"mein.cfg"_s} << 0 << usage << QString() << QString() << QString();
    QTest::newRow("a file here") << QStringList{u"mein.cfg"_s} << -1 << QString() << QString()
                                 << here << u"mein.cfg"_s;
    QTest::newRow("a file below, untidy") << QStringList{u"./sub//x/../mein.cfg"_s} << -1
                                          << QString() << QString() << sub << u"mein.cfg"_s;
    QTest::newRow("an absolute file")
        << QStringList{u"/a/b/../mein.cfg"_s} << -1 << QString() << QString()
        << QDir::toNativeSeparators(QFileInfo(u"/a"_s).absoluteFilePath()) << u"mein.cfg"_s;
    // Whether it is a file at all is the load's to say, as after the dialog's OK.
    QTest::newRow("a directory") << QStringList{u"sub/"_s} << -1 << QString() << QString() << here
                                 << u"sub"_s;
    QTest::newRow("a file after --")
        << QStringList{u"--"_s, u"-v"_s} << -1 << QString() << QString() << here << u"-v"_s;
    QTest::newRow("unknown long option")
        << QStringList{u"--frobnicate"_s} << 2 << QString()
        << u"tarvik: unbekannte Option „--frobnicate“"_s << QString() << QString();
    QTest::newRow("unknown short option, with a file")
        << QStringList{u"mein.cfg"_s, u"-x"_s} << 2 << QString()
        << u"tarvik: unbekannte Option „-x“"_s << QString() << QString();
    QTest::newRow("unknown word after one dash")
        << QStringList{u"-platform"_s, u"offscreen"_s} << 2 << QString()
        << u"tarvik: unbekannte Option „-platform“"_s << QString() << QString();
    QTest::newRow("a value where none is taken")
        << QStringList{u"--version=2"_s} << 2 << QString()
        << u"tarvik: die Option „--version“ nimmt keinen Wert an"_s << QString() << QString();
    QTest::newRow("a value after a short option")
        << QStringList{u"-h=1"_s} << 2 << QString()
        << u"tarvik: die Option „-h“ nimmt keinen Wert an"_s << QString() << QString();
    // The load says it is a folder; the directory is the root itself.
    QTest::newRow("the root") << QStringList{QDir::rootPath()} << -1 << QString() << QString()
                              << QDir::toNativeSeparators(QDir::rootPath()) << u"."_s;
    QTest::newRow("two files") << QStringList{u"a.cfg"_s, u"b.cfg"_s} << 2 << QString()
                               << u"tarvik: nur eine Datei auf einmal"_s << QString() << QString();
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, firstError);
    QFETCH(QString, directory);
    QFETCH(QString, fileName);

    const CommandLine line = parseCommandLine(QStringList{u"tarvik"_s} + arguments);
    QCOMPARE(line.exitCode.value_or(-1), exitCode);
    QCOMPARE(line.output, output);
    if (firstError.isEmpty())
        QCOMPARE(line.errors, QString());
    else
        QVERIFY2(line.errors.startsWith(firstError + u"\n\n"_s + usage), qPrintable(line.errors));
    QCOMPARE(line.directory, directory);
    QCOMPARE(line.fileName, fileName);
}

void TestCommandLine::endsAtOnce_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // the start of standard output
    QTest::addColumn<QString>("errors"); // the start of standard error
    QTest::addColumn<bool>("full");      // standard output goes to a device that is always full

    QTest::newRow("--version") << QStringList{u"--version"_s} << 0 << versionLine << QString()
                               << false;
    QTest::newRow("--help") << QStringList{u"--help"_s} << 0 << usage << QString() << false;
    QTest::newRow("unknown option")
        << QStringList{u"--frobnicate"_s} << 2 << QString()
        << u"tarvik: unbekannte Option „--frobnicate“\n\n"_s + usage << false;
    // A script must not take a version or a help that never arrived for one. In German, as the
    // C library would not say it under C.
    const QString notWritten = u"tarvik: Die Ausgabe konnte nicht geschrieben werden (Kein "
                               u"Speicherplatz mehr auf dem Datenträger).\n"_s;
    QTest::newRow("--version to a full disk")
        << QStringList{u"--version"_s} << 1 << QString() << notWritten << true;
    QTest::newRow("--help to a full disk")
        << QStringList{u"--help"_s} << 1 << QString() << notWritten << true;
}

// The real program, without any display: none of these may need one.
void TestCommandLine::endsAtOnce()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, errors);
    QFETCH(bool, full);
    QTemporaryDir home;
    QVERIFY(home.isValid());

    QProcess process;
    process.setProcessEnvironment(environment(home.path(), false));
    if (full) {
        if (!QFileInfo::exists(u"/dev/full"_s))
            QSKIP("This system has no /dev/full.");
        process.setStandardOutputFile(u"/dev/full"_s);
    }
    process.start(QStringLiteral(TARVIK_EXECUTABLE), arguments);
    QVERIFY(process.waitForFinished(10000));
#ifdef Q_OS_WIN
    // Into a pipe in the system's 8-bit code page, and in lines as Windows ends them.
    const auto text = [](const QByteArray &bytes) {
        return QString::fromLocal8Bit(bytes).remove(u'\r');
    };
#else
    const auto text = [](const QByteArray &bytes) { return QString::fromUtf8(bytes); };
#endif
    const QString out = text(process.readAllStandardOutput());
    const QString err = text(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    if (output.isEmpty())
        QCOMPARE(out, QString());
    else
        QVERIFY2(out.startsWith(output) && (output != versionLine || out == output),
                 qPrintable(out));
    if (errors.isEmpty())
        QCOMPARE(err, QString());
    else
        QVERIFY2(err.startsWith(errors), qPrintable(err));
    QVERIFY(QDir(home.path()).isEmpty());
}

// A console shows the help's letters as they are, whatever its code page: 850 here, as on a
// German Windows, where the program's 8-bit text would come out as other letters.
void TestCommandLine::helpReachesTheConsoleAsText()
{
#ifndef Q_OS_WIN
    QSKIP("Only a Windows console has a code page of its own.");
#else
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    const UINT codePage = GetConsoleOutputCP();
    // Wine gives a program whose output goes to a pipe, as ctest's does, no console that works.
    if (console == INVALID_HANDLE_VALUE || codePage == 0)
        QSKIP("This test has no console to write to and read back.");
    QVERIFY(SetConsoleOutputCP(850));
    const auto restore = qScopeGuard([codePage] { SetConsoleOutputCP(codePage); });
    std::FILE *stream = _fdopen(_open_osfhandle(intptr_t(console), _O_WRONLY | _O_TEXT), "w");
    QVERIFY(stream);
    const auto close = qScopeGuard([stream] { std::fclose(stream); });

    const CommandLine help = parseCommandLine({u"tarvik"_s, u"--help"_s});
    QCOMPARE(finish(help, stream, stream), 0);

    // Read back from the screen: the line below the usage, counted up from where the help ended.
    CONSOLE_SCREEN_BUFFER_INFO after;
    QVERIFY(GetConsoleScreenBufferInfo(console, &after));
    const auto lines = SHORT(help.output.count(u'\n'));
    const QString expected = u"Tarvik, der Handling-Editor für GTA Vice City."_s;
    std::wstring shown(std::size_t(expected.size()), L' ');
    DWORD read = 0;
    QVERIFY(ReadConsoleOutputCharacterW(console, shown.data(), DWORD(shown.size()),
                                        COORD{0, SHORT(after.dwCursorPosition.Y - lines + 1)},
                                        &read));
    QCOMPARE(QString::fromStdWString(shown.substr(0, read)), expected);
#endif
}

void TestCommandLine::startsTheWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("stores");

    QTest::newRow("no argument") << QStringList() << false;
    QTest::newRow("a good file, named from its directory") << QStringList{u"mein.cfg"_s} << true;
    QTest::newRow("a missing file") << QStringList{u"fehlt.cfg"_s} << false;
    QTest::newRow("a directory") << QStringList{u"ordner"_s} << false;
}

// The real program, offscreen: it keeps running, and only a good file is remembered.
void TestCommandLine::startsTheWindow()
{
#ifdef Q_OS_WIN
    QSKIP("There the program keeps its settings in the registry, not in the test's home.");
#endif
    QFETCH(QStringList, arguments);
    QFETCH(bool, stores);
    QTemporaryDir home;
    QTemporaryDir files;
    QVERIFY(home.isValid() && files.isValid());
    QVERIFY(QFile::copy(test::dataPath(u"handling-complete.cfg"_s), files.filePath(u"mein.cfg"_s)));
    QVERIFY(QDir(files.path()).mkdir(u"ordner"_s));
    const SettingsStore store(home.path());

    QProcess process;
    QProcessEnvironment env = environment(home.path(), true);
    // Qt logs each window and message box as it makes it accessible: the sign that the program
    // got that far.
    env.insert(u"QT_LOGGING_RULES"_s, u"qt.accessibility.cache.debug=true"_s);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(files.path());
    process.start(QStringLiteral(TARVIK_EXECUTABLE), arguments);
    QVERIFY(process.waitForStarted(10000));
    if (stores) {
        QTRY_COMPARE_WITH_TIMEOUT(store.getSetting(settings::GtaPath),
                                  QDir::toNativeSeparators(files.path()), 10000);
    } else {
        // A failed load shows its message and leaves the window up; nothing to remember.
        const QByteArray shown =
            arguments.isEmpty() ? "obj=tarvik::MainWindow" : "role=AlertMessage";
        QByteArray log;
        const auto hasShown = [&] {
            log += process.readAllStandardError();
            return log.contains(shown);
        };
        QTRY_VERIFY_WITH_TIMEOUT(hasShown(), 10000);
        QCOMPARE(store.getSetting(settings::GtaPath), QString());
    }
    QCOMPARE(process.state(), QProcess::Running);
    process.kill();
    QVERIFY(process.waitForFinished(10000));
}

void TestCommandLine::findsTheFileByItsBytes_data()
{
    QTest::addColumn<QString>("script"); // run by sh in the files' directory, $0 the program
    QTest::addColumn<QString>("stored"); // "GTA Path" afterwards, below the files' directory

    // The folder Latin-1 spells "latäin", not valid in UTF-8.
    QTest::newRow("folder whose name is not UTF-8")
        << u"exec \"$0\" \"$(printf 'lat\\344in')/mein.cfg\""_s << u"/lat\uFFFDin"_s;
    QTest::newRow("file whose name is not UTF-8")
        << u"exec \"$0\" \"$(printf 'lat\\344in.cfg')\""_s << QString();
    // 18 folders of 250 characters: far longer than any path the system hands out. The real
    // folder is kept all the same, for the next opening to start as near to it as it can.
    const QString deep = QString(250, u'0');
    QTest::newRow("working directory longer than PATH_MAX")
        << u"d=$(printf '%0250d' 0); for i in $(seq 18); do mkdir \"$d\" && cd -P \"$d\" || exit "
           u"9; "
           u"done; cp ../../../../../../../../../../../../../../../../../../mein.cfg . && exec "
           u"\"$0\" mein.cfg"_s
        << u'/' + QStringList(18, deep).join(u'/');
}

// `tarvik PATH` as a shell passes it: bytes, whatever the locale makes of them.
void TestCommandLine::findsTheFileByItsBytes()
{
#ifndef Q_OS_LINUX
    QSKIP("Bytes that no text holds are reached through /proc.");
#else
    QFETCH(QString, script);
    QFETCH(QString, stored);
    QTemporaryDir home;
    QTemporaryDir files;
    QVERIFY(home.isValid() && files.isValid());
    const QByteArray fixture = test::readBytes(test::dataPath(u"handling-complete.cfg"_s));
    QVERIFY(test::writeBytes(files.filePath(u"mein.cfg"_s), fixture));
    const QByteArray folder = QFile::encodeName(files.path()) + "/lat\xe4in";
    QCOMPARE(::mkdir(folder.constData(), 0755), 0);
    QVERIFY(test::writeNativePath(folder + "/mein.cfg", fixture));
    QVERIFY(test::writeNativePath(QFile::encodeName(files.path()) + "/lat\xe4in.cfg", fixture));
    const SettingsStore store(home.path());
    // Neither a tree this deep nor a name that no text holds can Qt remove.
    const auto removeAll = qScopeGuard([&] {
        QProcess::execute(u"rm"_s, {u"-rf"_s, files.path()});
    });

    QProcess process;
    process.setProcessEnvironment(environment(home.path(), true));
    process.setWorkingDirectory(files.path());
    process.start(u"sh"_s, {u"-c"_s, script, QStringLiteral(TARVIK_EXECUTABLE)});
    QVERIFY(process.waitForStarted(10000));
    // Only a loaded file is remembered.
    QTRY_COMPARE_WITH_TIMEOUT(store.getSetting(settings::GtaPath), files.path() + stored, 10000);
    QCOMPARE(process.state(), QProcess::Running);
    process.kill();
    QVERIFY(process.waitForFinished(10000));
#endif
}

void TestCommandLine::ignoresTheFileSizeSignal()
{
#ifndef Q_OS_LINUX
    QSKIP("Only POSIX systems have the signal; /proc shows it on Linux.");
#else
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // The program must ignore it itself, not inherit that from us.
    const auto restore =
        qScopeGuard([old = std::signal(SIGXFSZ, SIG_DFL)] { std::signal(SIGXFSZ, old); });
    QProcess process;
    process.setProcessEnvironment(environment(home.path(), true));
    process.start(QStringLiteral(TARVIK_EXECUTABLE), QStringList());
    QVERIFY(process.waitForStarted(10000));
    const auto ignored = [&] {
        QFile status(u"/proc/%1/status"_s.arg(process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("SigIgn:"))
                return ((line.sliced(7).trimmed().toULongLong(nullptr, 16) >> (SIGXFSZ - 1)) & 1)
                       != 0;
        }
        return false;
    };
    // Once the window is up, main has long passed its first lines.
    QTRY_VERIFY_WITH_TIMEOUT(ignored(), 10000);
    process.kill();
    QVERIFY(process.waitForFinished(10000));
#endif
}

// `tarvik /` as the open dialog's OK takes it: the folder named as it was typed.
void TestCommandLine::rootIsAFolder()
{
    createWindow();
    const CommandLine line = parseCommandLine({u"tarvik"_s, QDir::rootPath()});

    QVERIFY(!m_window->openFile(line.directory, line.fileName));

    QCOMPARE(
        m_messages.texts(),
        QStringList{u"„%1“ konnte nicht geladen werden:\nDas ist ein Ordner, keine Datei."_s.arg(
            QDir::toNativeSeparators(QDir::rootPath()))});
}

void TestCommandLine::loadsAsTheOpenDialogsOk_data()
{
    QTest::addColumn<QString>("name"); // in the working directory; empty: no file named
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("reason"); // of a failed load; empty: the system's own words

    const QByteArray complete = test::readBytes(test::dataPath(u"handling-complete.cfg"_s));
    QTest::newRow("a good file") << u"mein.cfg"_s << complete << true << true << QString();
    QTest::newRow("another name") << u"meine Wagen.txt"_s << complete << true << true << QString();
    QTest::newRow("a missing file")
        << u"fehlt.cfg"_s << QByteArray() << true << false << u"Die Datei existiert nicht."_s;
    QTest::newRow("a directory") << u"ordner"_s << QByteArray() << true << false
                                 << u"Das ist ein Ordner, keine Datei."_s;
    QTest::newRow("a file the user may not read")
        << u"gesperrt.cfg"_s << complete << false << false << QString();
    QTest::newRow("no file name") << QString() << QByteArray() << true << false
                                  << u"Es wurde keine Datei ausgewählt."_s;
}

// What `tarvik PATH` runs once the window is up, on the real window.
void TestCommandLine::loadsAsTheOpenDialogsOk()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, readable);
    QFETCH(bool, loads);
    QFETCH(QString, reason);
    createWindow();
    if (!content.isEmpty())
        QVERIFY(test::writeBytes(work(name), content));
    if (name == u"ordner")
        QVERIFY(QDir(work()).mkdir(name));
    if (!readable) {
#ifndef Q_OS_UNIX
        QSKIP("Windows file attributes cannot take read access away; the buffer's tests load a "
              "file another program holds instead.");
#endif
        QVERIFY(QFile::setPermissions(work(name), QFileDevice::Permissions()));
        QFile probe(work(name));
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("This user can read files without read permission.");
    }
    const QString directory = QDir::toNativeSeparators(work());
    const QString path = directory + QDir::separator() + name;

    QCOMPARE(m_window->openFile(directory, name), loads);
    if (loads) {
        QVERIFY(m_messages.shown.isEmpty());
        QCOMPARE(m_window->editor().buffer().text().toLatin1(), content);
        QCOMPARE(statusPanel(), path);
        QCOMPARE(m_store->getSetting(settings::GtaPath), directory);
        // The fields follow once a vehicle is shown.
        QCOMPARE(editingControlsOn(),
                 (QStringList{u"Combo1"_s, u"Text1"_s, u"btn_search"_s, u"Command2"_s,
                              u"presettings"_s, u"multituning"_s}));
    } else {
        // The window stays as it started.
        QCOMPARE(m_messages.shown.size(), 1);
        QCOMPARE(m_messages.shown[0].icon, MessageIcon::Critical);
        const QString text = m_messages.shown[0].text;
        const QString head = u"„%1“ konnte nicht geladen werden:\n"_s.arg(path);
        QVERIFY2(text.startsWith(head) && text.size() > head.size(), qPrintable(text));
        if (!reason.isEmpty())
            QCOMPARE(text, head + reason);
        QVERIFY(!m_window->editor().file().isLoaded());
        QCOMPARE(statusPanel(), noFile);
        QCOMPARE(m_store->getSetting(settings::GtaPath), QString());
        QCOMPARE(editingControlsOn(), QStringList());
    }
}

QTEST_MAIN(TestCommandLine)
#include "test_command_line.moc"
