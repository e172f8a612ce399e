#include "handling_file.h"

#include "messages.h"
#include "save_file.h"

#include <QDir>

namespace tarvik {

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

bool HandlingFile::saveFile(const QString &filePath, const QString &textToSave)
{
    // Whatever another program wrote there since the load, or since our last save, would be lost.
    const bool target = m_loaded && filePath == savePath();
    FileState agreed = m_savedState;
    const auto mayReplace = [&] {
        const FileState now = FileState::of(filePath);
        if (now == agreed)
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
    // Once more just before the rename: a slow disk or a share leaves time for another write.
    const WriteResult result = writeFileChecked(
        filePath, textToSave.toLatin1(), target ? BeforeReplace(mayReplace) : BeforeReplace());
    if (result.kept)
        return false;
    if (!result.reason.isEmpty()) {
        m_messages.show(
            QStringLiteral("handling.cfg konnte nicht gespeichert werden!\n%1").arg(result.reason),
            MessageIcon::Critical);
        return false;
    }
    if (target)
        m_savedState = result.written;
    m_messages.show(QStringLiteral("handling.cfg wurde erfolgreich gespeichert!"),
                    MessageIcon::Information);
    return true;
}

} // namespace tarvik
