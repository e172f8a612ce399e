#pragma once

#include "document_buffer.h"
#include "files/file_state.h"

#include <QString>

namespace tarvik {

class Messages;

// The loaded handling file: its text, the directory it came from, and the save that writes
// handling.cfg beside it without ever costing the old file.
class HandlingFile
{
public:
    explicit HandlingFile(Messages &messages);

    const DocumentBuffer &buffer() const { return m_buffer; }
    // Only the editor changes the text: it keeps the positions that point into it.
    DocumentBuffer &buffer() { return m_buffer; }

    // On failure nothing changes and errorText says why.
    bool load(const QString &directory, const QString &fileName, QString *errorText = nullptr);
    static QString joinPath(const QString &directory, const QString &fileName);
    bool isLoaded() const { return m_loaded; }
    // Where a save writes: handling.cfg beside the file that was loaded.
    QString savePath() const;

    // The buffer's own bytes to savePath().
    bool save() { return saveFile(savePath(), m_buffer.bytes()); }
    // Shows the success message, or the reason of the failure; the old file stays whole then.
    // Asks first when another program changed the save target since the load or the last save,
    // and writes nothing on "Nein".
    bool saveFile(const QString &filePath, const QByteArray &textToSave);

private:
    Messages &m_messages;
    DocumentBuffer m_buffer;
    bool m_loaded = false;
    QString m_directory;
    FileState m_savedState; // of savePath(), at the load or our last save
};

} // namespace tarvik
