#pragma once

#include "document/field_table.h"
#include "document/handling_editor.h"
#include "files/messages.h"
#include "settings/settings_store.h"
#include "test_support_core.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QSignalSpy>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <functional>

#ifdef Q_OS_UNIX
#include <sys/wait.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sched.h>
#include <sys/mount.h>
#endif

namespace tarvik::test {

// What a save says when it wrote the file, and how it begins when it did not.
inline const QString successText = QStringLiteral("handling.cfg wurde erfolgreich gespeichert!");
inline const QString failurePrefix =
    QStringLiteral("handling.cfg konnte nicht gespeichert werden!\n");

// Every entry of a folder, hidden ones included, by name.
inline QStringList entriesOf(const QString &directory)
{
    return QDir(directory).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A file from tests/data, or from the copy that TARVIK_TEST_DATA names: a run as another user
// may not reach the source tree.
inline QString dataPath(const QString &name)
{
    const QString copy = qEnvironmentVariable("TARVIK_TEST_DATA");
    return (copy.isEmpty() ? QStringLiteral(TARVIK_TEST_DATA) : copy) + u'/' + name;
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

#ifdef Q_OS_UNIX
// Names that QFile cannot reach: bytes that are not valid in the locale's encoding.
inline bool writeNativePath(const QByteArray &path, const QByteArray &bytes)
{
    std::FILE *file = std::fopen(path.constData(), "wb");
    if (!file)
        return false;
    const bool written =
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), file)
        == static_cast<std::size_t>(bytes.size());
    return std::fclose(file) == 0 && written;
}

inline QByteArray readNativePath(const QByteArray &path)
{
    QByteArray bytes;
    std::FILE *file = std::fopen(path.constData(), "rb");
    if (!file)
        return bytes;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        bytes.append(chunk, static_cast<qsizetype>(got));
    std::fclose(file);
    return bytes;
}
#endif

#ifdef Q_OS_UNIX
// What a child process of runInChild() did: whether it ended by itself, how, and what it said.
struct ChildReport
{
    bool exited = false;
    int exitCode = -1;
    QByteArray report;
};
// The child's exit code when the file size limit could not be set.
inline constexpr int NoFileSizeLimit = 64;

// Runs work in a child process and hands back what it reported, so that what it does to its own
// process (a full disk, a file system of its own) never reaches this one. Work may end the child
// early with _exit() and a code of its own.
inline ChildReport runInChild(const std::function<QByteArray()> &work)
{
    ChildReport result;
    int fds[2];
    if (pipe(fds) != 0)
        return result;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return result;
    }
    if (child == 0) {
        close(fds[0]);
        // A crash ends the child alone: Qt Test's handler would report it as the parent's.
        for (int fatal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
            std::signal(fatal, SIG_DFL);
        const QByteArray report = work();
        const bool sent =
            ::write(fds[1], report.constData(), static_cast<std::size_t>(report.size()))
            == report.size();
        _exit(sent ? 0 : 3);
    }
    close(fds[1]);
    char chunk[4096];
    for (ssize_t n; (n = read(fds[0], chunk, sizeof chunk)) > 0;)
        result.report.append(chunk, n);
    close(fds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return result;
    result.exited = WIFEXITED(status);
    result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
    return result;
}

// The same on a disk that is full after limit bytes of any one file.
inline ChildReport onFullDisk(rlim_t limit, const std::function<QByteArray()> &work)
{
    return runInChild([&] {
        const FileSizeLimit full(limit);
        if (!full.ok())
            _exit(NoFileSizeLimit);
        return work();
    });
}
#endif

#ifdef Q_OS_LINUX
// A small empty file system over directory, seen by this process alone: a mount namespace of its
// own, inside a user namespace where the process may not mount otherwise. The process must have
// one thread only.
inline bool mountSmallDisk(const QString &directory)
{
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (uid == 0) {
        if (unshare(CLONE_NEWNS) != 0)
            return false;
    } else if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0
               || !writeBytes(QStringLiteral("/proc/self/setgroups"), "deny")
               || !writeBytes(QStringLiteral("/proc/self/uid_map"),
                              "0 " + QByteArray::number(uid) + " 1")
               || !writeBytes(QStringLiteral("/proc/self/gid_map"),
                              "0 " + QByteArray::number(gid) + " 1")) {
        return false;
    }
    // Private first: a mount below a shared one would show in every other namespace too.
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
           && mount("tmpfs", QFile::encodeName(directory).constData(), "tmpfs", 0, "size=1m") == 0;
}
#endif

#ifdef Q_OS_LINUX
// Fills the file system of directory up to free bytes, a multiple of its 4 KiB pages.
inline bool fillDisk(const QString &directory, qint64 free)
{
    QFile filler(directory + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray page(4096, 'x');
    while (filler.write(page) == page.size()) {
    }
    return filler.size() >= free && filler.resize(filler.size() / page.size() * page.size() - free);
}
#endif

// The position of an identifier in the vehicle list, -1 if it is not there.
inline int vehicleIndexOf(QStringView name)
{
    for (std::size_t i = 0; i < fields::vehicles.size(); ++i) {
        if (fields::vehicles[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

// The tokens of a line, cut at blanks, tabs and line ends, written apart from the locator.
inline QStringList tokensOf(QStringView line)
{
    QStringList result;
    QString token;
    for (QChar c : line) {
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
            if (!token.isEmpty())
                result.append(std::exchange(token, QString()));
        } else {
            token += c;
        }
    }
    if (!token.isEmpty())
        result.append(token);
    return result;
}

// The line with its value k (counted from 0 behind the identifier) replaced by value, every other
// character as it was: what a save of that one change writes, worked out apart from the writer.
inline QString withValue(const QString &line, int k, const QString &value)
{
    const auto separates = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
    };
    int token = -1; // the identifier
    for (qsizetype at = 0; at < line.size();) {
        while (at < line.size() && separates(line[at]))
            ++at;
        qsizetype end = at;
        while (end < line.size() && !separates(line[end]))
            ++end;
        if (end == at)
            break;
        if (token == k)
            return line.left(at) + value + line.mid(end);
        ++token;
        at = end;
    }
    return line;
}

// The 32 values of the first line of a file that starts with the identifier name.
inline QList<QByteArray> valuesOf(const QByteArray &file, const QByteArray &name)
{
    for (const QByteArray &line : file.split('\n')) {
        if (line.startsWith(name + ' ') || line.startsWith(name + '\t'))
            return line.simplified().split(' ').mid(1);
    }
    return {};
}

// The line range's start and end as the locator counts them, -1 before the first location.
inline qsizetype startOf(const HandlingEditor &editor)
{
    return editor.lineRange() ? editor.lineRange()->start : -1;
}
inline qsizetype endOf(const HandlingEditor &editor)
{
    return editor.lineRange() ? editor.lineRange()->end : -1;
}

// One editor on a file in a temporary directory of its own, with a settings store of its own.
struct Session
{
    Session() { QVERIFY(dir.isValid() && storeDir.isValid()); }

    QString path(const QString &name) const { return dir.filePath(name); }

    bool load(const QByteArray &bytes, const QString &name = QStringLiteral("handling.cfg"),
              const QString &subdirectory = QString())
    {
        const QString directory = subdirectory.isEmpty() ? dir.path() : dir.filePath(subdirectory);
        original = bytes;
        if (!QDir().mkpath(directory) || !writeBytes(directory + u'/' + name, bytes))
            return false;
        return editor.loadFile(directory, name);
    }
    bool loadFixture(const QString &fixture, const QString &name = QStringLiteral("handling.cfg"))
    {
        return load(readBytes(dataPath(fixture)), name);
    }

    void pick(QStringView name) { editor.pickVehicle(vehicleIndexOf(name)); }

    // What "save changes" does, or the batch's write of one vehicle.
    void write(HandlingEditor::Saving saving = HandlingEditor::Saving::Yes)
    {
        if (saving == HandlingEditor::Saving::Yes)
            editor.saveChanges();
        else
            editor.buildCarLine(HandlingEditor::Saving::No);
    }

    // handling.cfg in the session's directory.
    QByteArray saved() const { return readBytes(path(QStringLiteral("handling.cfg"))); }

    QTemporaryDir dir;
    QTemporaryDir storeDir;
    SettingsStore settings{storeDir.path()};
    RecordingMessages messages;
    HandlingEditor editor{messages};
    QByteArray original; // what the last load wrote
};

// Whether the tab strip would be on: it follows every location of the editor.
class TabStripProbe
{
public:
    explicit TabStripProbe(HandlingEditor &editor)
    {
        QObject::connect(&editor, &HandlingEditor::searched, &editor,
                         [this](bool found) { m_enabled = found; });
    }
    bool isEnabled() const { return m_enabled; }

private:
    bool m_enabled = true;
};

} // namespace tarvik::test
