#include "open_file.h"

#include "document/handling_editor.h"
#include "document/messages.h"
#include "settings/settings_store.h"

namespace tarvik {

bool openHandlingFile(HandlingEditor &editor, SettingsStore &settings, Messages &messages,
                      const QString &directory, const QString &fileName,
                      const std::function<void(const QString &path)> &loaded)
{
    const QString path = HandlingFile::joinPath(directory, fileName);
    // Loading comes first so that a failure leaves the window, the status and the store alone.
    QString reason;
    if (!editor.loadFile(directory, fileName, &reason)) {
        messages.show(QStringLiteral("„%1“ konnte nicht geladen werden:\n%2").arg(path, reason),
                      MessageIcon::Critical);
        return false;
    }
    loaded(path);
    // A store that cannot be written only costs the next opening its start directory.
    settings.saveSetting(settings::GtaPath, directory);
    return true;
}

} // namespace tarvik
