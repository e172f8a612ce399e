#pragma once

#include "document/field_table.h"
#include "document/handling_editor.h"
#include "document/messages.h"
#include "settings/settings_store.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QSignalSpy>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

namespace tarvik::test {

// Records every message instead of showing it, and answers questions from a list.
class RecordingMessages : public Messages
{
public:
    struct Entry
    {
        QString text;
        MessageIcon icon;
        QString informative;
    };

    void show(const QString &text, MessageIcon icon,
              const QString &informativeText = QString()) override
    {
        shown.append({text, icon, informativeText});
    }
    // The next answer given, "Nein" once the list is used up: the answer of the default button.
    bool ask(const QString &text) override
    {
        asked.append(text);
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    // The next three-way answer, "Nein" once the list is used up: the flow of a program that
    // never asked. Its text joins the other questions in asked.
    Answer askYesNoCancel(const QString &text) override
    {
        asked.append(text);
        return choices.isEmpty() ? Answer::No : choices.takeFirst();
    }

    qsizetype count(const QString &text) const
    {
        return std::count_if(shown.cbegin(), shown.cend(),
                             [&](const Entry &e) { return e.text == text; });
    }
    QStringList texts() const
    {
        QStringList result;
        for (const Entry &e : shown)
            result.append(e.text);
        return result;
    }

    QList<Entry> shown;
    QStringList asked;
    QList<bool> answers;
    QList<Answer> choices;
};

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

// The 32 values of the first line of a file that starts with the identifier name.
inline QList<QByteArray> valuesOf(const QByteArray &file, const QByteArray &name)
{
    for (const QByteArray &line : file.split('\n')) {
        if (line.startsWith(name + ' ') || line.startsWith(name + '\t'))
            return line.simplified().split(' ').mid(1);
    }
    return {};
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
            editor.writeBack();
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
