#include "settings_store.h"

#include "files/file_reading.h"
#include "files/messages.h"
#include "files/save_file.h"
#include "settings/ini_document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace tarvik {

namespace {

// A settings file of this program is under a kilobyte. A larger one is none of ours, and
// parsing it at every access would freeze the program.
constexpr qint64 MaxStoreSize = qint64(1024) * 1024;

// Nothing when the file is there but cannot be read, or is not a settings file of ours: writing
// over it would lose what it holds. A pipe or a device is never read: it might never end.
std::optional<QByteArray> readStore(const QString &path)
{
    const FileRead read = readRegularFile(path, MaxStoreSize);
    if (read.outcome == FileRead::Outcome::Missing)
        return QByteArray();
    if (read.outcome != FileRead::Outcome::Read)
        return std::nullopt;
    return read.bytes;
}

} // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(const QString &directory)
    : m_directory(directory)
{}

SettingsStore::~SettingsStore() = default;

bool SettingsStore::usesRegistry() const
{
#ifdef Q_OS_WIN
    return m_directory.isEmpty();
#else
    return false;
#endif
}

QString SettingsStore::iniPath(const QString &application) const
{
    const QString directory =
        m_directory.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            : m_directory;
    return QDir(directory).filePath(application + u".ini"_s);
}

QSettings &SettingsStore::registry(const QString &application) const
{
    auto &entry = m_registry[application];
    if (!entry) {
        entry = std::make_unique<QSettings>(
            QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\")
                + application,
            QSettings::NativeFormat);
    }
    return *entry;
}

QString SettingsStore::location(const QString &application) const
{
    return usesRegistry() ? registry(application).fileName() : iniPath(application);
}

QString SettingsStore::getSetting(const QString &application, const QString &section,
                                  const QString &key) const
{
    if (usesRegistry()) {
        QSettings &store = registry(application);
        store.sync();
        return store.value(section + u'/' + key).toString();
    }
    const std::optional<QByteArray> bytes = readStore(iniPath(application));
    return bytes ? IniDocument(*bytes).value(section, key) : QString();
}

QStringList SettingsStore::getSettings(std::span<const settings::Address> addresses) const
{
    const QString application = settings::Application.toString();
    QStringList values;
    if (usesRegistry()) {
        QSettings &store = registry(application);
        store.sync();
        for (const settings::Address &address : addresses)
            values.append(
                store.value(address.section.toString() + u'/' + address.key.toString()).toString());
        return values;
    }
    // One read of the file: values that belong together never come from two of its states.
    const std::optional<QByteArray> bytes = readStore(iniPath(application));
    const IniDocument document(bytes.value_or(QByteArray()));
    for (const settings::Address &address : addresses)
        values.append(document.value(address.section.toString(), address.key.toString()));
    return values;
}

bool SettingsStore::saveSetting(const QString &application, const QString &section,
                                const QString &key, const QString &value)
{
    if (usesRegistry()) {
        QSettings &store = registry(application);
        store.setValue(section + u'/' + key, value);
        store.sync();
        if (store.status() == QSettings::NoError)
            return true;
        // Forget the unwritten value, so that no later read pretends it was stored.
        m_registry.erase(application);
        return false;
    }

    const QString path = iniPath(application);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // Decided before the lock: a question must not keep another copy of the program waiting.
    const SaveTarget target = saveTargetOf(path);
    // Another name of the file would keep the old values.
    if (!target.refusal.isEmpty() || target.hardLinked)
        return false;
    if (target.leavesFolder && target.path != m_linkConfirmed) {
        if (!m_messages
            || !m_messages->ask(
                QStringLiteral("Die Einstellungen von Tarvik sind ein Link auf eine Datei "
                               "außerhalb ihres Ordners:\n%1\nSollen sie dort gespeichert "
                               "werden?")
                    .arg(QDir::toNativeSeparators(target.path))))
            return false;
        m_linkConfirmed = target.path;
    }
    // The lock QSettings takes as well: a copy of the program writing at the same moment would
    // otherwise write back the file without this value, or this one without its. A lock that is
    // not a lock file, a folder of that name among them, never goes away by waiting for it.
    const QString lockPath = path + u".lock"_s;
    if (const QFileInfo lockInfo(lockPath);
        lockInfo.isSymLink() || (lockInfo.exists() && !lockInfo.isFile()))
        return false;
    QLockFile lock(lockPath);
    if (!lock.tryLock(5000))
        return false;
    const std::optional<QByteArray> bytes = readStore(path);
    if (!bytes)
        return false;
    IniDocument document(*bytes);
    const QMap<QString, QString> others = document.valuesBesides(section, key);
    if (!document.setValue(section, key, value))
        return false;
    const QByteArray written = document.bytes();
    if (written.size() > MaxStoreSize)
        return false;
    // A hand-edited line, such as a quote left open, may swallow the new one or pull another
    // into it: the write changes the one value it addresses, or nothing.
    // An empty value reads back from an address that is not there at all.
    const IniDocument after(written);
    const QString stored = after.value(section, key);
    if (stored.isNull() || stored != value || after.valuesBesides(section, key) != others)
        return false;
    return writeFileChecked(target, written, BeforeReplace()).reason.isEmpty();
}

} // namespace tarvik
