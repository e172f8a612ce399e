#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>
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

// arguments as the program got them, the program's own path first. nativeArguments, where
// given, are the same as the system passed them: a file is then found by its bytes, also where
// no text holds them or the working directory has no path that the system can give.
CommandLine parseCommandLine(const QStringList &arguments,
                             const QList<QByteArray> &nativeArguments = {});

// The program's arguments as the user typed them. On Windows they come from the wide command
// line: argv holds them in the ANSI code page, which loses every letter it has not got.
QStringList programArguments(int argc, char *argv[]);
// Their bytes, where the system passes bytes (empty on Windows).
QList<QByteArray> nativeArguments(int argc, char *argv[]);

// Prints output and errors of a command line that ends at once; the exit code, which fails when
// the output could not be written (a full disk, a closed pipe).
int finish(const CommandLine &commandLine, std::FILE *output, std::FILE *errors);

} // namespace tarvik
