#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvik {

// What the command line asks for. It is read before any window exists, so that --version and
// --help need no display.
struct CommandLine
{
    // Set: end at once with this code, after printing output and errors.
    std::optional<int> exitCode;
    QString output; // for standard output
    QString errors; // for standard error
    // The file to load once the window is up, split as the open dialog's OK takes it: the
    // absolute directory in the platform's form, and the name. Both empty: none.
    QString directory;
    QString fileName;
};

// arguments as the program got them, the program's own path first.
CommandLine parseCommandLine(const QStringList &arguments);

// The program's arguments as the user typed them. On Windows they come from the wide command
// line: argv holds them in the ANSI code page, which loses every letter it has not got.
QStringList programArguments(int argc, char *argv[]);

} // namespace tarvik
