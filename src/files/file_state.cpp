#include "file_state.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace tarvik {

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
    if (!info.isFile() || state.size > MaxHashedSize)
        return state;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return state;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (hash.addData(&file))
        state.hash = hash.result();
    return state;
}

} // namespace tarvik
