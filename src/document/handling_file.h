#pragma once

#include "document_buffer.h"
#include "files/file_state.h"
#include "files/save_file.h"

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
    // What stands at the target is judged first: a link that leads nowhere or to no regular file,
    // and a file or folder that cannot be written, are refused before anything is asked or kept.
    // Asks when handling.cfg is a link to a file outside the folder (naming that file), when it
    // has further hard links (it is then written in place), when another program changed it
    // since the load or the last save, and again when it changes while the new file is written,
    // and when a file loaded under another name replaces the handling.cfg beside it; writes
    // nothing on "Nein". The first time an existing handling.cfg is replaced, the file that is
    // replaced is kept as handling.cfg.orig; without that copy nothing is written.
    bool saveFile(const QString &filePath, const QByteArray &textToSave);

    // Where a vehicle's original values are read: handling.cfg.orig beside the loaded file where
    // it can be read, else the file as it was loaded. The name says which, as the user knows it.
    const QString &originalText() const { return m_originalText; }
    const QString &originalName() const { return m_originalName; }
    // Reads handling.cfg.orig again, which the first save may have made.
    void refreshOriginal();

    // The text was changed since the load or the last save, and no save has put it on disk.
    bool hasUnsavedText() const { return m_unsavedText; }
    void noteTextChanged() { m_unsavedText = true; }

private:
    // The empty text once handling.cfg.orig holds the original, or was never needed; otherwise
    // why it could not be written.
    static QString keepOriginal(const QString &filePath, const QString &replaced);
    bool replacesAnotherFile(const QString &filePath) const;
    // At a load: where Windows keeps a redirected copy of handling.cfg for the game, which copy
    // the game reads and which file this program writes.
    void tellOfRedirectedCopy() const;
    // A refusal in a Program Files folder, with the way out.
    static QString withWayOut(const QString &reason, const QString &filePath);
    // The questions before the target is replaced; false on the first "Nein".
    bool agreesToReplace(const SaveTarget &target);

    Messages &m_messages;
    DocumentBuffer m_buffer;
    bool m_loaded = false;
    QString m_directory;
    QString m_fileName;
    bool m_replaceConfirmed = false; // the user agreed, or handling.cfg holds our own save
    QString m_linkConfirmed;         // the file outside the folder the user agreed to replace
    QString m_inPlaceConfirmed;      // the hard-linked file the user agreed to write in place
    bool m_unsavedText = false;
    FileState m_savedState; // of savePath(), at the load or our last save
    QString m_loadedText;
    QString m_originalText;
    QString m_originalName;
};

} // namespace tarvik
