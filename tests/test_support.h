#pragma once

#include "document/field_table.h"
#include "document/messages.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QtTest>

namespace tarvik::test {

// Records every message instead of showing it, and answers questions from a list.
class RecordingMessages : public Messages
{
public:
    struct Entry
    {
        QString text;
        MessageIcon icon;
    };

    void show(const QString &text, MessageIcon icon) override { shown.append({text, icon}); }
    // The next answer given, "Nein" once the list is used up: the answer of the default button.
    bool ask(const QString &text) override
    {
        asked.append(text);
        return answers.isEmpty() ? false : answers.takeFirst();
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
};

// A file from tests/data.
inline QString dataPath(const QString &name)
{
    return QStringLiteral(TARVIK_TEST_DATA "/") + name;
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

} // namespace tarvik::test
