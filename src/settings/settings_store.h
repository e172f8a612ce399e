#pragma once

#include <QString>
#include <map>
#include <memory>

class QSettings;

namespace tarvik {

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
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // The empty text for an address never written.
    QString getSetting(const QString &application, const QString &section,
                       const QString &key) const;
    // False when the store could not be written; what was stored before is then kept.
    bool saveSetting(const QString &application, const QString &section, const QString &key,
                     const QString &value);

    // The file or registry path that holds an application's settings.
    QString location(const QString &application) const;

private:
    bool usesRegistry() const;
    QString iniPath(const QString &application) const;
    QSettings &registry(const QString &application) const;

    QString m_directory; // empty: the platform's own place
    mutable std::map<QString, std::unique_ptr<QSettings>> m_registry;
};

} // namespace tarvik
