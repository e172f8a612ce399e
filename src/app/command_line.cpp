#include "command_line.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include <shellapi.h>
#endif

#include "program.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <array>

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

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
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
                        ? parser.errorText()
                        : u"unbekannte Option „%1“"_s.arg(asTyped(arguments, unknown.first())));
    }
    if (parser.isSet(known[0])) {
        result.exitCode = 0;
        result.output = helpText();
        return result;
    }
    if (parser.isSet(known[1])) {
        result.exitCode = 0;
        result.output = u"%1 %2\n"_s.arg(program::Name, program::Version);
        return result;
    }

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return fail(u"nur eine Datei auf einmal"_s);
    if (files.size() == 1) {
        const QFileInfo file(QDir::cleanPath(QDir::current().absoluteFilePath(files.first())));
        result.directory = QDir::toNativeSeparators(file.absolutePath());
        result.fileName = file.fileName();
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
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace tarvik
