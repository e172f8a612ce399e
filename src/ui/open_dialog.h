#pragma once

#include "owned_dialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarvik {

class DirectoryList;
class FileList;

// The form "öffnen": the user picks a handling file by drive, directory and file, and OK loads it
// into the main window's editor. Created for one opening, deleted when it closes.
class OpenDialog : public OwnedDialog
{
    Q_OBJECT

public:
    explicit OpenDialog(MainWindow &main);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void loadStep();
    void driveChanged();
    void okClicked();

    QComboBox *m_drive = nullptr;
    DirectoryList *m_directories = nullptr;
    FileList *m_files = nullptr;
    QLineEdit *m_fileName = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    int m_driveIndex = -1; // the last drive that could be shown
};

} // namespace tarvik
