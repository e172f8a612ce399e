#pragma once

#include "owned_dialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarvik {

class DirectoryList;
class FileList;
class HandlingEditor;
class Messages;
class SettingsStore;

// The form "öffnen": the user picks a handling file by drive, directory and file, and OK loads it
// into the editor. Created for one opening, deleted when it closes.
class OpenDialog : public OwnedDialog
{
    Q_OBJECT

public:
    OpenDialog(HandlingEditor &editor, SettingsStore &settings, Messages &messages, QWidget &owner);

Q_SIGNALS:
    // The file at path is loaded; the dialog closes right after.
    void fileLoaded(const QString &path);

private:
    void buildControls();
    void loadStep();
    void driveChanged();
    void okClicked();
    // A name or path typed into Text1: a folder is shown, a file loaded.
    void openTyped(const QString &typed);
    // Closes the dialog once the file is loaded; otherwise it stays, after the reason was shown.
    void load(const QString &directory, const QString &fileName);

    HandlingEditor &m_editor;
    SettingsStore &m_settings;
    Messages &m_messages;
    QComboBox *m_drive = nullptr;
    DirectoryList *m_directories = nullptr;
    FileList *m_files = nullptr;
    QLineEdit *m_fileName = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    int m_driveIndex = -1; // the last drive that could be shown
};

} // namespace tarvik
