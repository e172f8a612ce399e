#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace tarvik {

// What a file on disk looks like at one moment, so that a save can tell whether another program
// changed or removed it since.
struct FileState
{
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;
    QByteArray hash; // of the content; empty for a file that is not there or cannot be read

    // A larger file is told apart by its size and time only; it is no file the program loads.
    static constexpr qint64 MaxHashedSize = qint64(16) * 1024 * 1024;

    static FileState of(const QString &path);
    // A file holding bytes, last written at modified: what of() reads of it, without a read.
    static FileState ofContent(const QByteArray &bytes, const QDateTime &modified);

    bool operator==(const FileState &other) const = default;
};

} // namespace tarvik
