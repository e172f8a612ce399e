#include "settings_store.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace tarvik {

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(const QString &directory)
    : m_directory(directory)
{}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::location(const QString &application) const
{
    return settings(application).fileName();
}

QSettings &SettingsStore::settings(const QString &application) const
{
    auto &entry = m_settings[application];
    if (!entry) {
#ifdef Q_OS_WIN
        if (m_directory.isEmpty()) {
            entry = std::make_unique<QSettings>(
                QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\")
                    + application,
                QSettings::NativeFormat);
            return *entry;
        }
#endif
        const QString directory =
            m_directory.isEmpty()
                ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                : m_directory;
        entry = std::make_unique<QSettings>(
            QDir(directory).filePath(application + QStringLiteral(".ini")), QSettings::IniFormat);
    }
    return *entry;
}

QString SettingsStore::getSetting(const QString &application, const QString &section,
                                  const QString &key) const
{
    QSettings &store = settings(application);
    store.sync();
    return store.value(section + u'/' + key).toString();
}

bool SettingsStore::saveSetting(const QString &application, const QString &section,
                                const QString &key, const QString &value)
{
    QSettings &store = settings(application);
    store.setValue(section + u'/' + key, value);
    store.sync();
    if (store.status() == QSettings::NoError)
        return true;
    // Forget the unwritten value, so that no later read pretends it was stored.
    m_settings.erase(application);
    return false;
}

} // namespace tarvik
