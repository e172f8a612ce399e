#include "command_line.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include <io.h>
#include <shellapi.h>
#endif

#include "files/path_helpers.h"
#include "files/system_error.h"
#include "program.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace tarvik {

namespace {

struct Option
{
    QStringView shortName;
    QStringView longName;
    QStringView description;
};

constexpr std::array<Option, 2> options{{
    {u"h", u"help", u"Zeigt diese Hilfe."},
    {u"v", u"version", u"Zeigt die Version."},
}};

constexpr int HelpColumn = 17;

QString helpText()
{
    QString text = u"Aufruf: tarvik [Datei]\n"
                   u"Tarvik, der Handling-Editor für GTA Vice City.\n\n"
                   u"Optionen:\n"_s;
    for (const Option &option : options) {
        text += u"  -%1, --%2"_s.arg(option.shortName, option.longName).leftJustified(HelpColumn)
                + option.description.toString() + u'\n';
    }
    text += u"\nArgumente:\n"_s + u"  Datei"_s.leftJustified(HelpColumn)
            + u"Eine Handling-Datei, die beim Start geladen wird.\n"_s;
    return text;
}

// Qt names an unknown option without its dashes; the message quotes it as it was typed.
QString asTyped(const QStringList &arguments, const QString &name)
{
    for (const QString &argument : arguments.mid(1)) {
        if (argument == u"--")
            break;
        QString option = argument.section(u'=', 0, 0);
        if (option == u"-"_s + name || option == u"--"_s + name)
            return option;
    }
    return u"--"_s + name;
}

// The one error Qt's parser knows besides an unknown option, for options that take no value:
// in German, naming the option as it was typed.
QString valueNotTaken(const QStringList &arguments)
{
    for (const QString &argument : arguments.mid(1)) {
        if (argument == u"--")
            break;
        if (argument.startsWith(u'-') && argument.contains(u'='))
            return u"die Option „%1“ nimmt keinen Wert an"_s.arg(argument.section(u'=', 0, 0));
    }
    return u"ungültiger Aufruf"_s;
}

#ifdef Q_OS_LINUX
// A file named by bytes that no text turns back into, or below a working directory longer than
// the system's paths: its directory is reached through a descriptor, as the open dialog reaches
// such folders, and so is a file whose own name no text holds. False where that directory
// cannot be opened.
bool reachFile(const QByteArray &native, CommandLine &result)
{
    // Latin-1 holds every byte as it is, and only '/' and '.' matter to the tidying.
    const QString tidy = QDir::cleanPath(QString::fromLatin1(native));
    const qsizetype slash = tidy.lastIndexOf(u'/');
    const QByteArray directory =
        slash < 0 ? QByteArray(".") : tidy.first(qMax(slash, qsizetype(1))).toLatin1();
    // The real folder, even where its path is longer than any the system hands out.
    const QString shown = QDir::cleanPath(
        QDir(paths::workingDirectory()).absoluteFilePath(QFile::decodeName(directory)));
    const QString reached = paths::reachDirectory(directory, shown);
    if (reached.isEmpty())
        return false;
    const QByteArray name = tidy.sliced(slash + 1).toLatin1();
    result.directory = reached;
    result.fileName = QFile::decodeName(name);
    if (QFile::encodeName(result.fileName) != name) {
        if (const QString reachedName = paths::reachFile(reached, name); !reachedName.isEmpty())
            result.fileName = reachedName;
    }
    return true;
}
#endif

void locateFile(const QString &file, const QByteArray &native, CommandLine &result)
{
#ifdef Q_OS_LINUX
    const bool relative = !native.startsWith('/');
    const bool textHoldsBytes = QFile::encodeName(file) == native;
    if (!native.isEmpty() && (!textHoldsBytes || (relative && QDir::currentPath().isEmpty()))
        && reachFile(native, result)) {
        return;
    }
#else
    Q_UNUSED(native);
#endif
    const QFileInfo info(QDir::cleanPath(QDir::current().absoluteFilePath(file)));
    result.directory = QDir::toNativeSeparators(info.absolutePath());
    // A root has no name of its own: "." names it, so that the load says it is a folder.
    result.fileName = info.fileName().isEmpty() ? u"."_s : info.fileName();
}

#ifdef Q_OS_WIN
HANDLE handleOf(std::FILE *stream)
{
    const int descriptor = _fileno(stream);
    return descriptor < 0 ? INVALID_HANDLE_VALUE
                          : reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

bool hasHandle(std::FILE *stream)
{
    const HANDLE handle = handleOf(stream);
    // -2: the C library's mark for a stream that the window subsystem left without one.
    return handle != INVALID_HANDLE_VALUE && handle != reinterpret_cast<HANDLE>(-2)
           && handle != nullptr;
}

// A program of the window subsystem gets no console of its own: started from cmd.exe or
// PowerShell, it writes into the one it was started from.
void useParentConsole(std::FILE *output, std::FILE *errors)
{
    if ((hasHandle(output) && hasHandle(errors)) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    for (std::FILE *stream : {output, errors}) {
        if (!hasHandle(stream) && !std::freopen("CONOUT$", "w", stream)) {
            // Stays without output, as without a console.
        }
    }
}
#endif

// Writes text to stream and flushes it; false where that failed. A Windows console gets the
// text as UTF-16, which it shows as it is whatever its code page: a German one has code page
// 850, where the program's own 8-bit text would show other letters.
bool writeText(std::FILE *stream, const QString &text)
{
#ifdef Q_OS_WIN
    if (DWORD mode = 0; hasHandle(stream) && GetConsoleMode(handleOf(stream), &mode)) {
        std::fflush(stream);
        const QString lines = QString(text).replace(u"\n"_s, u"\r\n"_s);
        DWORD written = 0;
        return WriteConsoleW(handleOf(stream), lines.utf16(), DWORD(lines.size()), &written,
                             nullptr)
               && written == DWORD(lines.size());
    }
#endif
    const QByteArray bytes = text.toLocal8Bit();
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size())
           && std::fflush(stream) == 0 && !std::ferror(stream);
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments, const QList<QByteArray> &nativeArguments)
{
    QCommandLineParser parser;
    // "-version" is one option, not six letters: what a user typed is what the error names.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    QList<QCommandLineOption> known;
    for (const Option &option : options) {
        known.append(QCommandLineOption({option.shortName.toString(), option.longName.toString()},
                                        option.description.toString()));
        parser.addOption(known.last());
    }

    CommandLine result;
    auto fail = [&result](const QString &why) {
        result.exitCode = 2;
        result.errors = u"tarvik: "_s + why + u"\n\n"_s + helpText();
        return result;
    };
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        return fail(unknown.isEmpty()
                        ? valueNotTaken(arguments)
                        : u"unbekannte Option „%1“"_s.arg(asTyped(arguments, unknown.first())));
    }
    if (parser.isSet(known[0])) {
        result.exitCode = 0;
        result.output = helpText();
        return result;
    }
    if (parser.isSet(known[1])) {
        result.exitCode = 0;
        result.output = program::versionLine() + u'\n';
        return result;
    }

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return fail(u"nur eine Datei auf einmal"_s);
    if (files.size() == 1) {
        // The one positional argument; an option is never equal to it, or it would be one.
        const qsizetype index = arguments.lastIndexOf(files.first());
        const QByteArray native = nativeArguments.size() == arguments.size()
                                      ? nativeArguments.value(index)
                                      : QByteArray();
        locateFile(files.first(), native, result);
    }
    return result;
}

QStringList programArguments(int argc, char *argv[])
{
    QStringList arguments;
#ifdef Q_OS_WIN
    int count = 0;
    if (LPWSTR *wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            arguments.append(QString::fromWCharArray(wide[i]));
        LocalFree(wide);
        return arguments;
    }
#endif
    // As file names, whatever the locale says: QFile turns the text back into the same bytes.
    for (int i = 0; i < argc; ++i)
        arguments.append(QFile::decodeName(argv[i]));
    return arguments;
}

QList<QByteArray> nativeArguments(int argc, char *argv[])
{
    QList<QByteArray> arguments;
#ifndef Q_OS_WIN
    for (int i = 0; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
#endif
    return arguments;
}

int finish(const CommandLine &commandLine, std::FILE *output, std::FILE *errors)
{
#ifdef Q_OS_WIN
    useParentConsole(output, errors);
#endif
    errno = 0;
    bool printed = writeText(output, commandLine.output);
    int reason = errno;
#ifdef Q_OS_WIN
    // A program of the window subsystem started without a console has no output to lose.
    if (!hasHandle(output)) {
        printed = true;
        reason = 0;
    }
#endif
    writeText(errors, commandLine.errors);
    if (!printed) {
        // In German, whatever the locale: the C library's words would be English under C.
        QString words = germanErrno(reason != 0 ? reason : EIO);
        words.chop(words.endsWith(u'.') ? 1 : 0);
        writeText(errors,
                  u"tarvik: Die Ausgabe konnte nicht geschrieben werden (%1).\n"_s.arg(words));
    }
    // A run that should have printed and could not must not look like success to a script.
    const int code = commandLine.exitCode.value_or(0);
    return printed || code != 0 ? code : 1;
}

} // namespace tarvik
