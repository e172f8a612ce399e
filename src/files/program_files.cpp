/*
 * Compares paths as text to tell whether a file lies under a Program Files folder and where its
 * redirected copy would be. Both sides of a comparison first take the same slash form, and results
 * return to the platform's form. The disk is touched just once, to check that such a copy exists.
 */
#include "program_files.h"

#include "system_error.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace tarvik {

namespace {

// Replaces '\' itself because cleanPath leaves it alone outside Windows; "C:\Games\..\Programs\"
// becomes "C:/Programs".
QString withSlashes(const QString &path)
{
    return QDir::cleanPath(QString(path).replace(u'\\', u'/'));
}

} // namespace

QStringList programFilesFolders()
{
    QStringList folders;
#ifdef Q_OS_WIN
    // The 64-bit folder is ProgramFiles to a 64-bit program and ProgramW6432 to every program.
    for (const char *name : {"ProgramFiles(x86)", "ProgramW6432", "ProgramFiles"}) {
        const QString folder = qEnvironmentVariable(name);
        // Two of the variables name the same folder, whichever the program's bitness, so the
        // repeat is dropped.
        if (!folder.isEmpty() && !folders.contains(folder, Qt::CaseInsensitive))
            folders.append(folder);
    }
#endif
    return folders;
}

QString localAppDataFolder()
{
#ifdef Q_OS_WIN
    return qEnvironmentVariable("LOCALAPPDATA");
#else
    return QString();
#endif
}

QString programFilesFolderOf(const QString &path, const QStringList &folders)
{
    const QString file = withSlashes(path);
    for (const QString &folder : folders) {
        const QString root = withSlashes(folder);
        // The added slash keeps "C:/Program Files (x86)/Game" from matching "C:/Program Files"; an
        // empty root would match any path starting with '/'.
        if (!root.isEmpty() && file.startsWith(root + u'/', Qt::CaseInsensitive))
            return QDir::toNativeSeparators(root);
    }
    return QString();
}

QString programFilesAdvice(const QString &reason, const QString &path,
                           const QStringList &programFolders)
{
    const QString folder = programFilesFolderOf(path, programFolders);
    if (folder.isEmpty() || !isPermissionRefusal(reason))
        return QString();
    // Explorer shows these folders as "Programme" on a German Windows.
    return u"Der Ordner liegt unter „%1“, wo Windows nur Administratoren schreiben lässt. Tarvik "
           u"als Administrator starten (Rechtsklick auf tarvik.exe, „Als Administrator "
           u"ausführen“) oder das Spiel außerhalb von „Programme“ installieren."_s.arg(folder);
}

QString virtualStoreCopyOf(const QString &path, const QString &localAppData)
{
    const QString file = withSlashes(path);
    // Only a path on a drive is redirected; the copy keeps it without the drive letter.
    const bool onDrive =
        file.size() > 3 && file[0].isLetter() && file[1] == u':' && file[2] == u'/';
    if (localAppData.isEmpty() || !onDrive)
        return QString();
    // Dropping three characters turns "C:/Program Files/Game/a.sav" into "Program
    // Files/Game/a.sav" below VirtualStore.
    const QString copy = withSlashes(localAppData) + u"/VirtualStore/"_s + file.sliced(3);
    return QFileInfo(copy).isFile() ? QDir::toNativeSeparators(copy) : QString();
}

} // namespace tarvik
