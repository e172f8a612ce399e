#pragma once

#include "file_state.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace tarvik {

// What a write to a path would replace, with every symbolic link followed, decided before any
// byte is written.
struct SaveTarget
{
    QString requested; // the path asked for
    QString path;      // the file a write replaces: requested, or where its links lead
    bool exists = false;
    bool throughLink = false;  // requested is a symbolic link
    bool leavesFolder = false; // ... to a file outside the folder of requested
    bool hardLinked = false;   // the file has further names, which a replacement would part from
    QString refusal;           // why nothing may be written there; empty when it may
};

// A dangling link, a link to anything but a regular file, a file or a folder the user may not
// write are refused; so is a folder where no new file can be made, unless the file is written
// in place (a hard-linked one).
SaveTarget saveTargetOf(const QString &path);

// Writes bytes to path through a temporary file that replaces the old one only once it is
// complete and synced. Returns the system's reason on failure, the empty text on success. A link
// that leaves the folder, and a file with further hard links, are refused.
QString writeFileAtomically(const QString &path, const QByteArray &bytes);
// The same for a copy of the file like: where path is new, it gets like's owner, group, mode and
// extended attributes, so that the copy lets no one read what the file itself does not.
QString writeFileAtomically(const QString &path, const QByteArray &bytes, const QString &like);

// Runs with the new content complete and synced, just before it replaces the old file (written in
// place: just before the first byte is written); false keeps the old file.
using BeforeReplace = std::function<bool()>;

struct WriteResult
{
    QString reason;        // empty: written, or kept by the last-moment check
    bool kept = false;     // beforeReplace said no
    bool replaced = false; // the new content took the old one's place, even if reason says why
                           // it may not last
    bool damaged = false;  // written in place and stopped midway: the file may be incomplete
    FileState written;     // of the new file as it went into place
};

// The write of an agreed target, with a last look at it before the replacement: a target that
// changed since it was agreed is refused. The new file keeps the owner, group, mode and extended
// attributes of the old one where the system lets it. A hard-linked target is written in place,
// so that every name of it sees the new content: room is made for it first, but a failure in the
// middle leaves the file incomplete.
WriteResult writeFileChecked(const SaveTarget &target, const QByteArray &bytes,
                             const BeforeReplace &beforeReplace);

// The steps of a write that only a failing disk or network share makes fail, so that tests can
// make them fail: returns the system error the step of the write to path fails with, 0 to let it
// run. Write is the middle of a write in place, FolderSync the sync of the folder after the
// rename, ReadOriginal the read of the file a save replaces, for the copy kept of it.
enum class WriteStep { Sync, Commit, FolderSync, Write, ReadOriginal };
using WriteFault = std::function<int(WriteStep, const QString &path)>;
void setWriteFault(WriteFault fault);
// What the fault set makes the step fail with; 0 without one.
int writeFaultAt(WriteStep step, const QString &path);

} // namespace tarvik
