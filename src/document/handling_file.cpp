#include "handling_file.h"

#include "files/file_reading.h"
#include "files/messages.h"
#include "files/path_helpers.h"
#include "files/program_files.h"
#include "files/save_file.h"
#include "files/system_error.h"

#include <QDir>
#include <QFileInfo>

namespace tarvik {

// Another program's change to a file of the largest size that loads is found by its content.
static_assert(FileState::MaxHashedSize >= DocumentBuffer::MaxFileSize);

HandlingFile::HandlingFile(Messages &messages)
    : m_messages(messages)
{}

QString HandlingFile::joinPath(const QString &directory, const QString &fileName)
{
    return directory + QDir::separator() + fileName;
}

bool HandlingFile::load(const QString &directory, const QString &fileName, QString *errorText)
{
    if (fileName.isEmpty()) {
        if (errorText)
            *errorText = QStringLiteral("Es wurde keine Datei ausgewählt.");
        return false;
    }
    const QString path = joinPath(directory, fileName);
    FileState read;
    // A name that no text holds is opened through the descriptor it was reached by.
    if (!m_buffer.loadFile(paths::openablePath(path), errorText, &read))
        return false;
    m_loaded = true;
    m_directory = directory;
    m_fileName = fileName;
    m_replaceConfirmed = false;
    m_linkConfirmed.clear();
    m_inPlaceConfirmed.clear();
    m_unsavedText = false;
    // Where the loaded file is the save target, its state is that of the bytes read: another
    // program's write between the read and a second look would pass for the loaded file.
    m_savedState = QFileInfo(path) == QFileInfo(savePath()) ? read : FileState::of(savePath());
    m_loadedText = m_buffer.text();
    refreshOriginal();
    tellOfRedirectedCopy();
    return true;
}

void HandlingFile::refreshOriginal()
{
    // A copy that cannot be read is no original to go back to: the file as loaded still is.
    DocumentBuffer original;
    if (m_loaded && original.loadFile(savePath() + QStringLiteral(".orig"))) {
        m_originalText = original.text();
        m_originalName = QStringLiteral("handling.cfg.orig");
        return;
    }
    m_originalText = m_loadedText;
    m_originalName = m_fileName;
}

void HandlingFile::tellOfRedirectedCopy() const
{
    const QString copy = virtualStoreCopyOf(savePath(), localAppDataFolder());
    if (copy.isEmpty())
        return;
    m_messages.show(QStringLiteral("Windows hat für das Spiel eine eigene Kopie von handling.cfg "
                                   "angelegt. Solange das Spiel nicht als Administrator läuft, "
                                   "liest es diese Kopie:\n%1\nTarvik bearbeitet und speichert die "
                                   "Datei im Spielordner:\n%2")
                        .arg(copy, QDir::toNativeSeparators(savePath())),
                    MessageIcon::Information);
}

QString HandlingFile::withWayOut(const QString &reason, const QString &filePath)
{
    const QString advice = programFilesAdvice(reason, filePath, programFilesFolders());
    return advice.isEmpty() ? reason : reason + u'\n' + advice;
}

QString HandlingFile::savePath() const
{
    return joinPath(m_directory, QStringLiteral("handling.cfg"));
}

bool HandlingFile::replacesAnotherFile(const QString &filePath) const
{
    // QFileInfo compares as the file system does: a differently cased name on Windows is the
    // same file.
    return QFileInfo(filePath).isFile()
           && QFileInfo(joinPath(m_directory, m_fileName)) != QFileInfo(filePath);
}

QString HandlingFile::keepOriginal(const QString &filePath, const QString &replaced)
{
    const QFileInfo original(filePath + QStringLiteral(".orig"));
    // A name that is taken, even by a dangling link, is never written over.
    if (original.exists() || original.isSymLink())
        return QString();
    // No larger than a file that loads: a huge file is no handling file, and reading it whole
    // would cost all the memory there is.
    FileRead read = readRegularFile(replaced, DocumentBuffer::MaxFileSize);
    // A disk that fails this read, which a test can make fail.
    if (const int fault = writeFaultAt(WriteStep::ReadOriginal, replaced)) {
        read.outcome = FileRead::Outcome::Failed;
        read.reason = germanErrno(fault);
    }
    switch (read.outcome) {
    case FileRead::Outcome::Read:
        break;
    case FileRead::Outcome::Missing:
        return QString();
    case FileRead::Outcome::TooLarge:
        return DocumentBuffer::tooLarge();
    case FileRead::Outcome::Directory:
    case FileRead::Outcome::NotAFile:
        return QStringLiteral("Das ist keine gewöhnliche Datei.");
    case FileRead::Outcome::Failed:
        return read.reason;
    }
    return writeFileAtomically(original.filePath(), read.bytes, replaced);
}

bool HandlingFile::agreesToReplace(const SaveTarget &target)
{
    const bool loadedTarget = m_loaded && target.requested == savePath();
    if (target.leavesFolder && m_linkConfirmed != target.path) {
        // An unpacked archive may hold handling.cfg as a link to any file of the user's.
        if (!m_messages.ask(QStringLiteral("handling.cfg in diesem Ordner ist ein Link auf eine "
                                           "Datei außerhalb des Ordners:\n%1\nDiese Datei wird "
                                           "beim Speichern ersetzt. Fortfahren?")
                                .arg(QDir::toNativeSeparators(target.path))))
            return false;
        m_linkConfirmed = target.path;
        m_replaceConfirmed = true;
    }
    if (loadedTarget && !m_replaceConfirmed && replacesAnotherFile(target.requested)) {
        if (!m_messages.ask(QStringLiteral("handling.cfg in diesem Ordner wird durch den Inhalt "
                                           "von %1 ersetzt. Fortfahren?")
                                .arg(m_fileName)))
            return false;
        m_replaceConfirmed = true;
    }
    // A mod manager's second name of the file: a new file in its place would leave the other
    // names with the old content.
    if (target.hardLinked && m_inPlaceConfirmed != target.path) {
        if (!m_messages.ask(QStringLiteral(
                "handling.cfg hat weitere harte Links: weitere Namen derselben Datei, wie sie "
                "Mod-Manager anlegen. Damit jeder Name die neue Fassung sieht, wird die Datei an "
                "Ort und Stelle überschrieben. Bricht das Schreiben mittendrin ab, kann sie "
                "unvollständig bleiben; das aufbewahrte Original in handling.cfg.orig ist dann "
                "der Weg zurück. Fortfahren?")))
            return false;
        m_inPlaceConfirmed = target.path;
    }
    return true;
}

bool HandlingFile::saveFile(const QString &filePath, const QByteArray &textToSave)
{
    auto failed = [this](const QString &reason) {
        m_messages.show(QStringLiteral("handling.cfg konnte nicht gespeichert werden!\n") + reason,
                        MessageIcon::Critical);
        return false;
    };
    // A folder that is gone takes its handling.cfg with it: asking whether to overwrite that
    // file would only lead to a failure of less use.
    if (const QString folder = QFileInfo(filePath).absolutePath(); !QFileInfo(folder).isDir()) {
        return failed(QStringLiteral("Der Ordner „%1“ existiert nicht mehr.")
                          .arg(QDir::toNativeSeparators(folder)));
    }
    const bool target = m_loaded && filePath == savePath();
    // Every refusal before any question, and before the original is kept: nothing is asked or
    // copied for a save that cannot happen.
    const SaveTarget where = saveTargetOf(filePath);
    if (!where.refusal.isEmpty())
        return failed(where.refusal);
    if (!agreesToReplace(where))
        return false;
    // Whatever another program wrote there since the load, or since our last save, would be lost.
    FileState agreed = m_savedState;
    const auto mayReplace = [&] {
        const FileState now = FileState::of(filePath);
        // A file that cannot be looked at is no change: the reason, and no question.
        if (!now.unreadable.isEmpty()) {
            m_messages.show(QStringLiteral("handling.cfg konnte nicht gespeichert werden!\n%1")
                                .arg(now.unreadable),
                            MessageIcon::Critical);
            return false;
        }
        if (!now.changedSince(agreed))
            return true;
        if (!m_messages.ask(QStringLiteral("handling.cfg wurde seit dem Laden von einem anderen "
                                           "Programm geändert. Trotzdem speichern?\n%1")
                                .arg(QDir::toNativeSeparators(filePath)))) {
            return false;
        }
        agreed = now;
        return true;
    };
    if (target && !mayReplace())
        return false;
    if (target) {
        if (const QString reason = keepOriginal(filePath, where.path); !reason.isEmpty()) {
            return failed(QStringLiteral("Das Original konnte nicht als handling.cfg.orig "
                                         "aufbewahrt werden: %1")
                              .arg(withWayOut(reason, filePath)));
        }
    }
    // Once more just before the rename: a slow disk or a share leaves time for another write.
    const WriteResult result =
        writeFileChecked(where, textToSave, target ? BeforeReplace(mayReplace) : BeforeReplace());
    if (result.kept)
        return false;
    if (target && (result.replaced || result.damaged)) {
        // What stands there now is ours, even a write that stopped midway: no question on the
        // next save.
        m_savedState = result.replaced ? result.written : FileState::of(filePath);
        m_replaceConfirmed = true;
    }
    if (!result.reason.isEmpty()) {
        const QString reason = withWayOut(result.reason, filePath);
        return failed(result.damaged ? reason
                                           + QStringLiteral("\nhandling.cfg kann jetzt "
                                                            "unvollständig sein; das aufbewahrte "
                                                            "Original liegt in handling.cfg.orig.")
                                     : reason);
    }
    if (target)
        m_unsavedText = false;
    m_messages.show(QStringLiteral("handling.cfg wurde erfolgreich gespeichert!"),
                    MessageIcon::Information);
    return true;
}

} // namespace tarvik
