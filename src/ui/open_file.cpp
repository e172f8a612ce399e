#include "open_file.h"

#include "document/handling_editor.h"
#include "document/value_counts.h"
#include "files/messages.h"
#include "files/path_helpers.h"
#include "settings/settings_store.h"

#include <QDir>

namespace tarvik {

bool openHandlingFile(HandlingEditor &editor, SettingsStore &settings, Messages &messages,
                      const QString &directory, const QString &fileName,
                      const std::function<void(const QString &path)> &loaded)
{
    // What the user reads, and where the next opening starts: a folder reached through a
    // descriptor has no path of its own to keep.
    const QString shownDirectory =
        QDir::toNativeSeparators(paths::shownPath(QDir::fromNativeSeparators(directory)));
    // A root ends in its separator already, and "." names the folder itself.
    const QString path = fileName == u"." ? shownDirectory
                         : shownDirectory.endsWith(QDir::separator())
                             ? shownDirectory + fileName
                             : HandlingFile::joinPath(shownDirectory, fileName);
    if (!editor.settleUnsaved(HandlingEditor::Replacing::Text))
        return false;
    // Loading comes first so that a failure leaves the window, the status and the store alone.
    QString reason;
    if (!editor.loadFile(directory, fileName, &reason)) {
        messages.show(QStringLiteral("„%1“ konnte nicht geladen werden:\n%2").arg(path, reason),
                      MessageIcon::Critical);
        return false;
    }
    loaded(path);
    // A store that cannot be written only costs the next opening its start directory.
    settings.saveSetting(settings::GtaPath, shownDirectory);
    // Once, now, rather than with every pick that would fail.
    if (const LayoutNote note = layoutNote(editor.buffer().text()); !note.text.isEmpty())
        messages.show(note.text, MessageIcon::Information, note.informative);
    return true;
}

} // namespace tarvik
