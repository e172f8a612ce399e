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
    // Why the content could not be read, in German words: another program holds the file open
    // and shares nothing, or the user may not read it. Nothing is known of the content then.
    QString unreadable;

    // A larger file is told apart by its size and time only; it is no file the program loads.
    static constexpr qint64 MaxHashedSize = qint64(16) * 1024 * 1024;

    static FileState of(const QString &path);
    // A file holding bytes, last written at modified: what of() reads of it, without a read.
    static FileState ofContent(const QByteArray &bytes, const QDateTime &modified);

    // Whether this is another file, or another content, than earlier: told by the content where
    // both were read, so that the same bytes written anew are no change; else by size and time.
    bool changedSince(const FileState &earlier) const;

    bool operator==(const FileState &other) const = default;
};

} // namespace tarvik
