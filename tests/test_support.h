#pragma once

#include "document/messages.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QtTest>

namespace tarvik::test {

// Records every message instead of showing it.
class RecordingMessages : public Messages
{
public:
    struct Entry
    {
        QString text;
        MessageIcon icon;
    };

    void show(const QString &text, MessageIcon icon) override { shown.append({text, icon}); }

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

} // namespace tarvik::test
