#include "save_file.h"

#include <QSaveFile>
#include <QThread>

namespace tarvik {

namespace {

QString writeOnce(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

} // namespace

QString writeFileAtomically(const QString &path, const QByteArray &bytes)
{
#ifdef Q_OS_WIN
    // A virus scanner or the game itself may hold the file for a moment.
    constexpr int attempts = 3;
#else
    constexpr int attempts = 1;
#endif
    QString reason;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (attempt > 0)
            QThread::msleep(200);
        reason = writeOnce(path, bytes);
        if (reason.isEmpty())
            return QString();
    }
    return reason.isEmpty() || reason == QLatin1String("Unknown error")
               ? QStringLiteral("Unbekannter Fehler beim Schreiben.")
               : reason;
}

} // namespace tarvik
