#include "program_icon.h"

#include <QDir>

namespace tarvik {

QIcon programIcon()
{
    // The pictures that data/icons holds, each read at its own size.
    QIcon icon;
    for (const QFileInfo &file : QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Files))
        icon.addFile(file.filePath());
    return icon;
}

} // namespace tarvik
