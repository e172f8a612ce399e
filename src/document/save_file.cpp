#include "save_file.h"

#include "system_error.h"

#include <QSaveFile>
#include <QThread>

#include <cerrno>

namespace tarvik {

namespace {

// The system's reason, in German words a user can act on. A short write leaves the device without
// an error of its own; errno still holds why the system stopped.
QString reasonOf(const QFileDevice &file, int systemError)
{
    const QString reason = germanFileError(file, systemError);
    return reason.isEmpty() ? QStringLiteral("Unbekannter Fehler beim Schreiben.") : reason;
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
    return reason;
}

} // namespace tarvik
