#pragma once

// What the Windows tests need: another program beside them (windows_helper.exe, from
// tests/windows_helper.cpp) and the knowledge whether the registry they would write is a
// throwaway one.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace tarvik::test {

inline bool underWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// The default settings store writes the registry of whoever runs the program: only in the Wine
// prefix that tools/build-windows.sh makes inside the build directory, never a user's own.
inline bool inBuildsWinePrefix()
{
    if (!underWine())
        return false;
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    // Wine shows the Unix root as drive Z:.
    return prefix.startsWith(u'/')
           && QFileInfo::exists(QStringLiteral("Z:") + prefix
                                + QStringLiteral("/../CMakeCache.txt"));
}

inline QString windowsHelper()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/windows_helper.exe");
}

// Runs the helper to its end; its output, or nothing when it failed.
inline std::optional<QByteArray> runHelper(const QStringList &arguments)
{
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(windowsHelper(), arguments);
    if (!helper.waitForFinished(60000) || helper.exitStatus() != QProcess::NormalExit
        || helper.exitCode() != 0)
        return std::nullopt;
    return helper.readAllStandardOutput();
}

// Another program that holds a file open for a while, as a game or a virus scanner does.
class HeldFile
{
public:
    enum class Sharing { Read, Nothing };

    HeldFile(const QString &path, int milliseconds, Sharing sharing)
    {
        m_helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_helper.start(
            windowsHelper(),
            {QStringLiteral("hold"), QDir::toNativeSeparators(path), QString::number(milliseconds),
             sharing == Sharing::Read ? QStringLiteral("read") : QStringLiteral("none")});
    }
    ~HeldFile() { letGo(); }
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;

    // Waits until the other program has the file open.
    bool isHeld()
    {
        while (!m_helper.canReadLine()) {
            if (!m_helper.waitForReadyRead(30000))
                return false;
        }
        return m_helper.readLine() == "held\n";
    }
    // Waits until the other program has let go of the file by itself.
    bool isLetGo()
    {
        return m_helper.waitForFinished(60000) && m_helper.exitStatus() == QProcess::NormalExit
               && m_helper.exitCode() == 0;
    }
    // Ends the other program now; the system closes the file.
    void letGo()
    {
        if (m_helper.state() != QProcess::NotRunning) {
            m_helper.kill();
            m_helper.waitForFinished(30000);
        }
    }

private:
    QProcess m_helper;
};

} // namespace tarvik::test
