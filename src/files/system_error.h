#pragma once

#include <QString>

class QFileDevice;

namespace tarvik {

#ifdef Q_OS_WIN
// ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers lack.
inline constexpr int WindowsDiskQuotaExceeded = 1295;
#endif

// German words for why the system refused a file, whatever the system's language: the system's
// own sentence would come in English under the C locale, and in the Windows language elsewhere.
// The empty text for a reason without words of its own here.
QString germanSystemError(int systemError);
// The same for a number of the C library's errno, on every system; never the empty text.
QString germanErrno(int error);
// The same for a file that failed: by errno where it is known (0 where it is not; Windows has no
// use for it), else by the system's sentence in the file's error text, else by what the path is
// now.
QString germanFileError(const QFileDevice &file, int systemError);
// Why a file could not be read, always in words.
QString readFailure(const QFileDevice &file, int systemError);
// Why the file at path may not be written, the system having said systemError (an errno): a
// file that lets no one write it says so, by its mode or by Windows' read-only attribute.
QString writeRefusal(const QString &path, int systemError);
// Whether a reason worded here, alone or inside a sentence, is the system's refusal for lack of
// permission.
bool isPermissionRefusal(const QString &reason);

} // namespace tarvik
