#include "file_state.h"

#include "system_error.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace tarvik {

namespace {

bool hashes(qint64 size)
{
    return size <= FileState::MaxHashedSize;
}

} // namespace

FileState FileState::of(const QString &path)
{
    FileState state;
    const QFileInfo info(path);
    if (!info.exists())
        return state;
    state.exists = true;
    state.size = info.size();
    state.modified = info.lastModified().toUTC();
    // Size and time alone miss a rewrite within the same tick; the content does not.
    if (!info.isFile() || !hashes(state.size))
        return state;
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        state.unreadable = readFailure(file, errno);
        return state;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (hash.addData(&file))
        state.hash = hash.result();
    else
        state.unreadable = readFailure(file, errno);
    return state;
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
