// Another program, for the Windows tests: one that holds a file open the way a game or a virus
// scanner does, or another running copy of Tarvik that writes its settings.
//   windows_helper hold PATH MILLISECONDS read|none
//   windows_helper save DIRECTORY SECTION KEY VALUE [KEY VALUE]...
//   windows_helper program-settings [GTA_PATH VALUE1 ... VALUE6]
#include "settings/setting_keys.h"
#include "settings/settings_store.h"
#include "windows_helper_client.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace {

void printLine(const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

int hold(const QString &path, int milliseconds, bool shareRead)
{
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ,
                                    shareRead ? FILE_SHARE_READ : 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "cannot open %s: error %lu\n", qPrintable(path), GetLastError());
        return 1;
    }
    // The test saves only once it has read this line: the file is held from here on.
    printLine(QStringLiteral("held"));
    Sleep(static_cast<DWORD>(milliseconds));
    CloseHandle(file);
    return 0;
}

int save(const QStringList &arguments)
{
    tarvik::SettingsStore store(arguments[0]);
    for (qsizetype i = 2; i + 1 < arguments.size(); i += 2) {
        if (!store.saveSetting(tarvik::settings::Application.toString(), arguments[1], arguments[i],
                               arguments[i + 1]))
            return 1;
    }
    return 0;
}

// What the program itself stores: the start directory of the open dialog and the six values of
// the batch, written or, without values, printed one a line.
int programSettings(const QStringList &values)
{
    if (!tarvik::test::inBuildsWinePrefix()) {
        std::fprintf(stderr, "refused: not in a Wine prefix of a build's own\n");
        return 3;
    }
    tarvik::SettingsStore store;
    if (values.isEmpty()) {
        printLine(store.getSetting(tarvik::settings::GtaPath));
        for (const QString &value : store.getSettings(tarvik::settings::multituning))
            printLine(value);
        return 0;
    }
    bool saved = store.saveSetting(tarvik::settings::GtaPath, values[0]);
    for (std::size_t i = 0; i < tarvik::settings::multituning.size(); ++i)
        saved =
            store.saveSetting(tarvik::settings::multituning[i], values[qsizetype(i) + 1]) && saved;
    return saved ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    const QCoreApplication application(argc, argv);
    // Line ends as written: the tests read this output on Linux.
    _setmode(_fileno(stdout), _O_BINARY);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString command = arguments.value(0);
    if (command == u"hold" && arguments.size() == 4)
        return hold(arguments[1], arguments[2].toInt(), arguments[3] == u"read");
    if (command == u"save" && arguments.size() >= 5 && arguments.size() % 2 == 1)
        return save(arguments.mid(1));
    const auto valueCount = qsizetype(tarvik::settings::multituning.size()) + 1;
    if (command == u"program-settings"
        && (arguments.size() == 1 || arguments.size() == valueCount + 1))
        return programSettings(arguments.mid(1));
    std::fprintf(stderr, "usage: see the head of windows_helper.cpp\n");
    return 2;
}
