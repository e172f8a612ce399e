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
    return readRegularFile(path, MaxHashedSize).state;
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
