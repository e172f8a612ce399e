#include "save_file.h"

#include <QSaveFile>
#include <QThread>

#include <cerrno>
#include <cstring>

namespace tarvik {

namespace {

// The system's reason, in words a user can act on when the disk is full. A short write leaves
// the device without an error of its own; errno still holds why the system stopped.
QString reasonOf(const QFileDevice &file, int systemError)
{
    if (systemError == ENOSPC || file.error() == QFileDevice::ResourceError) {
        return QStringLiteral("Kein Speicherplatz mehr auf dem Datenträger (%1).")
            .arg(QString::fromLocal8Bit(std::strerror(ENOSPC)));
    }
    if (file.error() != QFileDevice::NoError && file.error() != QFileDevice::UnspecifiedError)
        return file.errorString();
    if (systemError != 0)
        return QString::fromLocal8Bit(std::strerror(systemError));
    return file.errorString();
}

QString writeOnce(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Unbuffered, so that a full disk shows in write() itself: a failure in the flush inside
    // commit() would go unnoticed and the short file would replace the old one.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return reasonOf(file, errno);
    if (file.write(bytes) != bytes.size() || !file.flush()
        || file.error() != QFileDevice::NoError) {
        QString reason = reasonOf(file, errno);
        file.cancelWriting();
        return reason;
    }
    errno = 0;
    if (!file.commit())
        return reasonOf(file, errno);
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
