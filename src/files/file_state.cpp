#include "file_state.h"

#include "file_reading.h"

#include <QCryptographicHash>

namespace tarvik {

namespace {

bool hashes(qint64 size)
{
    return size <= FileState::MaxHashedSize;
}

} // namespace

FileState FileState::of(const QString &path)
{
    // Size and time alone miss a rewrite within the same tick; the content does not.
    FileRead read = readRegularFile(path, MaxHashedSize);
    // A file that is there but could not be read: nothing is known of its content.
    if (read.outcome == FileRead::Outcome::Failed && read.state.exists)
        read.state.unreadable = read.reason;
    return read.state;
}

bool FileState::changedSince(const FileState &earlier) const
{
    if (exists != earlier.exists)
        return true;
    if (!exists)
        return false;
    if (!hash.isEmpty() && !earlier.hash.isEmpty())
        return hash != earlier.hash;
    return size != earlier.size || modified != earlier.modified || hash != earlier.hash;
}

FileState FileState::ofContent(const QByteArray &bytes, const QDateTime &modified)
{
    FileState state;
    state.exists = true;
    state.size = bytes.size();
    state.modified = modified.toUTC();
    if (hashes(state.size))
        state.hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return state;
}

} // namespace tarvik
