#include "app/command_line.h"
#include "app/first_frame.h"
#include "app/program.h"
#include "app/translations.h"
#include "settings/settings_store.h"
#include "ui/main_window.h"
#include "ui/message_box_messages.h"
#include "ui/program_font.h"
#include "ui/program_icon.h"

#include <QApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
#ifdef SIGXFSZ
    // Under a file-size limit the write then fails with EFBIG and the save says so, instead of
    // the signal ending the program with its unsaved edits.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QCoreApplication::setApplicationName(tarvik::program::Name.toString());
    QCoreApplication::setApplicationVersion(tarvik::program::Version.toString());
    QGuiApplication::setDesktopFileName(tarvik::program::Id.toString());

    // Read before QApplication exists, which would need a display even for --version.
    const tarvik::CommandLine commandLine = tarvik::parseCommandLine(
        tarvik::programArguments(argc, argv), tarvik::nativeArguments(argc, argv));
    if (commandLine.exitCode)
        return tarvik::finish(commandLine, stdout, stderr);

    QApplication app(argc, argv);
    tarvik::exitAfterFirstFrameIfAsked();
    // Before any window, so that no other font is loaded first.
    tarvik::useProgramFont(nullptr);
    tarvik::installQtTranslation(app);
    QApplication::setWindowIcon(tarvik::programIcon());
    tarvik::MessageBoxMessages messages;
    tarvik::SettingsStore settings;
    settings.askThrough(&messages);
    // The frames that the start does not show follow right after the first frame.
    tarvik::MainWindow window(messages, settings, nullptr,
                              tarvik::MainWindow::Build::HiddenFramesAfterFirstFrame);
    window.show();
    // Once the window is up and whole, before anything the user does reaches it, as if the user
    // had chosen the file at once.
    if (!commandLine.directory.isEmpty()) {
        window.whenComplete([&] { window.openFile(commandLine.directory, commandLine.fileName); });
    }
    return app.exec();
}
