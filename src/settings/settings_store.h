#pragma once

#include "setting_keys.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <span>

class QSettings;

namespace tarvik {

class Messages;

// The per-user store of texts by application, section and key. Nothing is cached beyond one
// access: every read reads the store afresh and every write goes out at once, so a second
// running copy of the program sees each write at once.
class SettingsStore
{
public:
    // On Windows the registry area of the platform's GetSetting/SaveSetting; elsewhere one INI
    // file per application in the user's configuration directory.
    SettingsStore();
    // For tests: INI files in the given directory, on every platform.
    explicit SettingsStore(const QString &directory);
    // Where the settings file is a link to a file outside its folder, a write asks first through
    // messages, naming that file; without messages such a write is refused. A link that leads
    // nowhere, or to anything but a regular file, is never written through.
    void askThrough(Messages *messages) { m_messages = messages; }
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // The empty text for an address never written, and for every address of a settings file
    // that is larger than 1 MiB or not a regular file.
    QString getSetting(const QString &application, const QString &section,
                       const QString &key) const;
    // False when the store could not be written, or the write would change more than the one
    // value (a hand-edited line with a quote left open), or the user said "Nein" to a write
    // through a link out of the folder; what was stored before is then kept.
    bool saveSetting(const QString &application, const QString &section, const QString &key,
                     const QString &value);

    // The program's own addresses, under its application name.
    QString getSetting(const settings::Address &address) const
    {
        return getSetting(settings::Application.toString(), address.section.toString(),
                          address.key.toString());
    }
    // Several of them at one moment of the store, in the order given.
    QStringList getSettings(std::span<const settings::Address> addresses) const;
    bool saveSetting(const settings::Address &address, const QString &value)
    {
        return saveSetting(settings::Application.toString(), address.section.toString(),
                           address.key.toString(), value);
    }

    // The file or registry path that holds an application's settings.
    QString location(const QString &application) const;

private:
    bool usesRegistry() const;
    QString iniPath(const QString &application) const;
    QSettings &registry(const QString &application) const;

    QString m_directory; // empty: the platform's own place
    Messages *m_messages = nullptr;
    QString m_linkConfirmed; // the file outside the folder the user agreed to write
    mutable std::map<QString, std::unique_ptr<QSettings>> m_registry;
};

} // namespace tarvik
