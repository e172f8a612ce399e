#pragma once

#include <QString>
#include <QStringList>

// The Program Files folders of Windows, where a normal user may not write, and the copies that
// Windows keeps for programs that write there all the same: a game without a manifest that
// writes its folder gets its own copy under the user's VirtualStore folder, and reads that copy
// from then on. The folders are passed in, so that every platform tests the same rules.
namespace tarvik {

// The system's Program Files folders (the 64-bit one and the one for 32-bit programs); none
// outside Windows.
QStringList programFilesFolders();
// The user's local application data folder (%LOCALAPPDATA%); empty outside Windows.
QString localAppDataFolder();

// The one of folders that path lies in, in the platform's form; empty where it lies in none. As
// Windows compares names: without regard to case, '\' and '/' alike.
QString programFilesFolderOf(const QString &path, const QStringList &folders);
// What a user does about a save that the system refused for lack of permission (reason) in the
// folder of path, where that folder is one of programFolders: a sentence that names the way out,
// or the empty text.
QString programFilesAdvice(const QString &reason, const QString &path,
                           const QStringList &programFolders);

// The copy of the file at path (a path with a drive letter) that Windows redirected into the
// VirtualStore folder of localAppData, in the platform's form; empty where there is none.
QString virtualStoreCopyOf(const QString &path, const QString &localAppData);

} // namespace tarvik
