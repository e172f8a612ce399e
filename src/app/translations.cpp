/*
 * Tries two folders in turn for the catalogue qtbase_de and returns the path of the first one that
 * loads and installs, its translator then owned by the application.
 */
#include "translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace tarvik {

QStringList qtTranslationDirectories()
{
    return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

QString installQtTranslation(QCoreApplication &app)
{
    for (const QString &directory : qtTranslationDirectories()) {
        auto *translator = new QTranslator(&app);
        if (translator->load(QStringLiteral("qtbase_de"), directory)
            && QCoreApplication::installTranslator(translator))
            return translator->filePath();
        // Otherwise a translator that failed would stay a child of app.
        delete translator;
    }
    return QString();
}

} // namespace tarvik
