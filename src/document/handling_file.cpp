#include "handling_file.h"

#include "files/messages.h"
#include "files/save_file.h"

#include <QDir>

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
    m_savedState = FileState::of(savePath());
    return true;
}

QString HandlingFile::savePath() const
{
    return joinPath(m_directory, QStringLiteral("handling.cfg"));
}

bool HandlingFile::saveFile(const QString &filePath, const QByteArray &textToSave)
{
    // Whatever another program wrote there since the load, or since our last save, would be lost.
    const bool target = m_loaded && filePath == savePath();
    if (target && FileState::of(filePath) != m_savedState
        && !m_messages.ask(QStringLiteral("handling.cfg wurde seit dem Laden von einem anderen "
                                          "Programm geändert. Trotzdem speichern?\n%1")
                               .arg(QDir::toNativeSeparators(filePath)))) {
        return false;
    }
    const QString reason = writeFileAtomically(filePath, textToSave);
    if (!reason.isEmpty()) {
        m_messages.show(
            QStringLiteral("handling.cfg konnte nicht gespeichert werden!\n%1").arg(reason),
            MessageIcon::Critical);
        return false;
    }
    if (target)
        m_savedState = FileState::of(filePath);
    m_messages.show(QStringLiteral("handling.cfg wurde erfolgreich gespeichert!"),
                    MessageIcon::Information);
    return true;
}

} // namespace tarvik
