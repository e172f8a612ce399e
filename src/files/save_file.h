#pragma once

#include <QByteArray>
#include <QString>

namespace tarvik {

// Writes bytes to path through a temporary file that replaces the old one only once it is
// complete. Returns the system's reason on failure, the empty text on success.
QString writeFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace tarvik
