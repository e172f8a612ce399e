// One input: three control bytes, a value of as many bytes as the third says, then the settings
// file. The controls choose the address (one the file holds, or one of a few fixed ones) and
// whether the sync or the rename fails; then one value is stored, and what a write of the store
// guarantees is checked on the file itself: the one value changed and reads back, no other
// value changed, or else the file is as it was. QSettings, which wrote the files of old and reads
// them with their quotes and escapes wherever they stand, judges the same: it reads what the
// store read before, and after a write the new value and every other one as it was.

#include "files/save_file.h"
#include "settings/ini_document.h"
#include "settings/settings_store.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tarvik {
namespace {

const QString application = QStringLiteral("GTA Tarvik");

[[noreturn]] void fail(const char *what, const QByteArray &file, const QString &address)
{
    std::fprintf(stderr, "\n*** tarvik settings fuzz: %s\n    address: %s\n    file: %s\n", what,
                 address.toUtf8().constData(),
                 file.left(400).toPercentEncoding(" =[];\"").constData());
    std::fflush(stderr);
    std::abort();
}

const QString &workDirectory()
{
    static QTemporaryDir directory(QDir::tempPath()
                                   + QStringLiteral("/tarvik-fuzz-settings-XXXXXX"));
    if (!directory.isValid())
        std::abort();
    static const QString path = directory.path();
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QSettings keeps every file it has read in memory: each copy gets a name it has never seen.
QSettings *readByQSettings(const QByteArray &bytes)
{
    static QTemporaryDir copies(QDir::tempPath() + QStringLiteral("/tarvik-fuzz-qsettings-XXXXXX"));
    static int count = 0;
    const QString path = copies.filePath(QStringLiteral("%1.ini").arg(++count));
    QFile file(path);
    if (!copies.isValid() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
    file.close();
    auto *settings = new QSettings(path, QSettings::IniFormat);
    QFile::remove(path);
    return settings;
}

// Runs of slashes fold and the ends drop, as QSettings does before it looks a key up.
QString folded(const QString &key)
{
    return key.split(u'/', Qt::SkipEmptyParts).join(u'/');
}

// Every value QSettings reads from bytes, but those at the address.
QMap<QString, QVariant> othersOf(const QByteArray &bytes, const QString &address)
{
    const std::unique_ptr<QSettings> settings(readByQSettings(bytes));
    QMap<QString, QVariant> values;
    for (const QString &key : settings->allKeys()) {
        if (folded(key) != address)
            values.insert(key, settings->value(key));
    }
    return values;
}

// Addresses that every store meets, and a few that need escaping.
constexpr std::array<const char16_t *, 8> fixedAddresses{{
    u"Settings/GTA Path",
    u"Multituning/Bremsstärke",
    u"Multituning/Höchstgeschwindigkeit",
    u"Settings/Neu",
    u"Neu/Schlüssel",
    u"General/k",
    u"S/k",
    u"a=b;c/\"x\"",
}};

void run(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return;
    const std::uint8_t faults = data[0];
    const std::uint8_t choice = data[1];
    const std::size_t valueSize = qMin<std::size_t>(data[2], size - 3);
    const QString value =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 3), qsizetype(valueSize));
    const QByteArray before(reinterpret_cast<const char *>(data + 3 + valueSize),
                            qsizetype(size - 3 - valueSize));

    // One the file holds, or a fixed one: both the replacement and the insertion get their turn.
    const IniDocument document(before);
    const QStringList held = document.valuesBesides(QString(), QString()).keys();
    const QString address =
        (choice & 1) && !held.isEmpty()
            ? held[(choice >> 1) % held.size()]
            : QString::fromUtf16(fixedAddresses[(choice >> 1) % fixedAddresses.size()]);
    const qsizetype slash = address.indexOf(u'/');
    const QString section = slash < 0 ? QString() : address.first(slash);
    const QString key = slash < 0 ? address : address.sliced(slash + 1);

    const QString directory = workDirectory();
    const QString path = QDir(directory).filePath(application + QStringLiteral(".ini"));
    QFile::remove(path);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(before) != before.size())
            std::abort();
    }
    const int fault = faults % 8 == 1 ? EIO : 0;
    const WriteStep step = faults % 8 == 1 ? WriteStep::Sync : WriteStep::Commit;
    const bool commitFails = faults % 8 == 2;
    if (fault != 0 || commitFails) {
        setWriteFault([=](WriteStep at, const QString &) {
            return at == step ? (commitFails ? EACCES : fault) : 0;
        });
    }

    SettingsStore store(directory);
    const QString folder = folded(section + u'/' + key);
    {
        const std::unique_ptr<QSettings> theirs(readByQSettings(before));
        const QVariant read = theirs->value(folder);
        // A list is no text of ours: QSettings splits what the store keeps as typed.
        const QString ours = document.value(section, key);
        if ((read.typeId() == QMetaType::QString && ours != read.toString())
            || (!read.isValid() && !ours.isEmpty()))
            fail("the store reads another value than QSettings", before, address);
    }
    const QMap<QString, QVariant> theirOthers = othersOf(before, folder);
    const QMap<QString, QString> others = document.valuesBesides(section, key);
    const bool saved = store.saveSetting(application, section, key, value);
    setWriteFault({});
    const QByteArray after = readFile(path);

    const QStringList entries =
        QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (entries != QStringList{application + QStringLiteral(".ini")})
        fail("the write left files behind", after, address);
    if (!saved) {
        if (after != before)
            fail("a failed write changed the file", after, address);
        return;
    }
    if (fault != 0 || commitFails)
        fail("a write whose sync or rename failed reported success", after, address);
    if (store.getSetting(application, section, key) != value)
        fail("the value does not read back", after, address);
    if (IniDocument(after).valuesBesides(section, key) != others)
        fail("another value changed", after, address);
    if (const std::unique_ptr<QSettings> theirs(readByQSettings(after));
        theirs->value(folder) != QVariant(value))
        fail("QSettings does not read the value written", after, address);
    if (othersOf(after, folder) != theirOthers)
        fail("QSettings reads another value changed", after, address);
    // Written once more, the same value changes nothing.
    if (!store.saveSetting(application, section, key, value) || readFile(path) != after)
        fail("writing the same value again changed the file", readFile(path), address);
}

} // namespace
} // namespace tarvik

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    tarvik::run(data, size);
    return 0;
}
