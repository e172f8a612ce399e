#pragma once

#include <QString>

#include <functional>

namespace tarvik {

class HandlingEditor;
class Messages;
class SettingsStore;

// The open dialog's OK, shared with a file named on the command line so that both check, report
// and remember alike. Asks first about unsaved changes, and changes nothing on "Abbrechen". Loads
// directory and fileName into the editor, or shows why not and changes nothing else. On success
// loaded gets the full path, then the directory is stored as "GTA Path".
bool openHandlingFile(HandlingEditor &editor, SettingsStore &settings, Messages &messages,
                      const QString &directory, const QString &fileName,
                      const std::function<void(const QString &path)> &loaded);

} // namespace tarvik
