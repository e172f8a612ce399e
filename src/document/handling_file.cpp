#include "handling_file.h"

#include "files/messages.h"
#include "files/program_files.h"
#include "files/save_file.h"
#include "files/system_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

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
    if (!m_buffer.loadFile(joinPath(directory, fileName), errorText))
        return false;
    m_loaded = true;
    m_directory = directory;
    m_fileName = fileName;
    m_replaceConfirmed = false;
    m_unsavedText = false;
    m_savedState = FileState::of(savePath());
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

QString HandlingFile::keepOriginal(const QString &filePath)
{
    const QFileInfo original(filePath + QStringLiteral(".orig"));
    // A name that is taken, even by a dangling link, is never written over.
    if (!QFileInfo(filePath).isFile() || original.exists() || original.isSymLink())
        return QString();
    QFile file(filePath);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return readFailure(file, errno);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return readFailure(file, errno);
    return writeFileAtomically(original.filePath(), bytes, filePath);
}

bool HandlingFile::saveFile(const QString &filePath, const QByteArray &textToSave)
{
    // A folder that is gone takes its handling.cfg with it: asking whether to overwrite that
    // file would only lead to a failure of less use.
    if (const QString folder = QFileInfo(filePath).absolutePath(); !QFileInfo(folder).isDir()) {
        m_messages.show(QStringLiteral("handling.cfg konnte nicht gespeichert werden!\nDer Ordner "
                                       "„%1“ existiert nicht mehr.")
                            .arg(QDir::toNativeSeparators(folder)),
                        MessageIcon::Critical);
        return false;
    }
    const bool target = m_loaded && filePath == savePath();
    if (target && !m_replaceConfirmed && replacesAnotherFile(filePath)) {
        if (!m_messages.ask(QStringLiteral("handling.cfg in diesem Ordner wird durch den Inhalt "
                                           "von %1 ersetzt. Fortfahren?")
                                .arg(m_fileName)))
            return false;
        m_replaceConfirmed = true;
    }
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
        if (const QString reason = keepOriginal(filePath); !reason.isEmpty()) {
            m_messages.show(QStringLiteral("handling.cfg konnte nicht gespeichert werden!\nDas "
                                           "Original konnte nicht als handling.cfg.orig "
                                           "aufbewahrt werden: %1")
                                .arg(withWayOut(reason, filePath)),
                            MessageIcon::Critical);
            return false;
        }
    }
    // Once more just before the rename: a slow disk or a share leaves time for another write.
    const WriteResult result = writeFileChecked(
        filePath, textToSave, target ? BeforeReplace(mayReplace) : BeforeReplace());
    if (result.kept)
        return false;
    if (!result.reason.isEmpty()) {
        m_messages.show(QStringLiteral("handling.cfg konnte nicht gespeichert werden!\n%1")
                            .arg(withWayOut(result.reason, filePath)),
                        MessageIcon::Critical);
        return false;
    }
    if (target) {
        m_savedState = result.written;
        m_unsavedText = false;
        // What stands there now is ours: no question on the next save.
        m_replaceConfirmed = true;
    }
    m_messages.show(QStringLiteral("handling.cfg wurde erfolgreich gespeichert!"),
                    MessageIcon::Information);
    return true;
}

} // namespace tarvik
