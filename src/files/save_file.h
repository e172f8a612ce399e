#pragma once

#include "file_state.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace tarvik {

// Writes bytes to path through a temporary file that replaces the old one only once it is
// complete and synced. Returns the system's reason on failure, the empty text on success.
QString writeFileAtomically(const QString &path, const QByteArray &bytes);
// The same for a copy of the file like: where path is new, it gets like's owner, group, mode and
// extended attributes, so that the copy lets no one read what the file itself does not.
QString writeFileAtomically(const QString &path, const QByteArray &bytes, const QString &like);

// Runs with the new content complete and synced, just before it replaces the old file; false
// keeps the old file.
using BeforeReplace = std::function<bool()>;

struct WriteResult
{
    QString reason;    // empty: written, or kept by the last-moment check
    bool kept = false; // beforeReplace said no
    FileState written; // of the new file as it went into place
};

// The same write, with a last look at the target before the replacement. The new file keeps
// the owner, group, mode and extended attributes of the old one where the system lets it.
WriteResult writeFileChecked(const QString &path, const QByteArray &bytes,
                             const BeforeReplace &beforeReplace);

// The two steps of a write that only a failing disk or network share makes fail, so that tests
// can make them fail: returns the system error the step of the write to path fails with, 0 to
// let it run.
enum class WriteStep { Sync, Commit };
using WriteFault = std::function<int(WriteStep, const QString &path)>;
void setWriteFault(WriteFault fault);

} // namespace tarvik
