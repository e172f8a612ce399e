/*
 * Lets the user reach a handling file through controls that feed each other: a drive sets the path
 * of the directory list, which passes it on to the file list, which puts the selected name into
 * the text box. OK, Enter in the text box and a file chosen in the list meet in okClicked(), which
 * takes either the typed text or the list's selection. Loading itself is left to
 * openHandlingFile(), and the dialog closes only when that succeeds.
 */
#include "open_dialog.h"

#include "dialog_layouts.h"
#include "directory_list.h"
#include "file_list.h"
#include "files/game_folder.h"
#include "files/messages.h"
#include "files/path_helpers.h"
#include "look.h"
#include "open_file.h"
#include "screen_reader_name.h"
#include "settings/settings_store.h"
#include "twips.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>

#include <algorithm>

namespace tarvik {

OpenDialog::OpenDialog(HandlingEditor &editor, SettingsStore &settings, Messages &messages,
                       QWidget &owner)
    : OwnedDialog(owner, QStringLiteral("öffnen"), QStringLiteral("öffnen..."),
                  twipsRect(layout::open::Client))
    , m_editor(editor)
    , m_settings(settings)
    , m_messages(messages)
{
    buildControls();
    // Comes after buildControls(), because the file list learns of the first directory only
    // through the connection made there.
    loadStep();
}

void OpenDialog::buildControls()
{
    m_drive = new QComboBox(this);
    m_drive->setObjectName(QStringLiteral("Drive1"));
    m_drive->setGeometry(twipsRect(layout::open::Drive));

    m_directories = new DirectoryList(this);
    m_directories->setObjectName(QStringLiteral("Dir1"));
    m_directories->setGeometry(twipsRect(layout::open::Directories));

    m_files = new FileList(this);
    m_files->setObjectName(QStringLiteral("File1"));
    m_files->setGeometry(twipsRect(layout::open::Files));

    auto *label = new QLabel(QStringLiteral("Datei:"), this);
    label->setObjectName(QStringLiteral("file"));
    label->setGeometry(twipsRect(layout::open::FileLabel));
    look::paintLabelOnBackground(label);

    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName(QStringLiteral("Text1"));
    m_fileName->setGeometry(twipsRect(layout::open::FileName));
    label->setBuddy(m_fileName);

    // What a screen reader calls the lists, which have no caption on the screen.
    nameForScreenReaders(*m_drive, QStringLiteral("Laufwerk"));
    m_directories->setAccessibleName(QStringLiteral("Verzeichnis"));
    m_files->setAccessibleName(QStringLiteral("Dateien"));
    m_fileName->setAccessibleName(label->text());

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setGeometry(twipsRect(layout::open::Ok));

    m_cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_cancel->setGeometry(twipsRect(layout::open::Cancel));

    // Neither button answers Enter on its own: only a click or Space presses them.
    for (QPushButton *button : {m_ok, m_cancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    // Each pair starts with the control that the pair before has placed, so the chain runs from OK
    // over the lists and the text box to Abbrechen.
    setTabOrder(m_ok, m_drive);
    setTabOrder(m_drive, m_directories);
    setTabOrder(m_directories, m_files);
    setTabOrder(m_files, m_fileName);
    setTabOrder(m_fileName, m_cancel);
    m_ok->setFocus();

    const QString currentDrive = QStorageInfo(QDir::currentPath()).rootPath();
    for (const QString &root : paths::volumeRoots())
        m_drive->addItem(QDir::toNativeSeparators(root));
    // findText() gives -1 when the current drive is not listed, for example a tmpfs mount that
    // volumeRoots() leaves out; the first entry is taken then.
    m_driveIndex = std::max(0, m_drive->findText(QDir::toNativeSeparators(currentDrive)));
    m_drive->setCurrentIndex(m_driveIndex);

    // Connected only now, so that filling the box and choosing its first entry do not run
    // driveChanged().
    connect(m_drive, &QComboBox::currentIndexChanged, this, &OpenDialog::driveChanged);
    connect(m_directories, &DirectoryList::pathChanged, m_files, &FileList::setPath);
    // setText() resets the modified flag, so a name that comes from the list does not count as
    // typed in okClicked().
    connect(m_files, &FileList::fileSelected, m_fileName, &QLineEdit::setText);
    connect(m_files, &FileList::fileChosen, this, &OpenDialog::okClicked);
    // As in every file dialog; the buttons themselves stay deaf to Enter.
    connect(m_fileName, &QLineEdit::returnPressed, this, &OpenDialog::okClicked);
    connect(m_ok, &QPushButton::clicked, this, &OpenDialog::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
}

void OpenDialog::loadStep()
{
    QString start = m_settings.getSetting(settings::GtaPath);
    // A first opening starts where the game is installed, if it is found; nothing is stored
    // before OK.
    if (start.isEmpty())
        start = paths::findGameData(paths::systemGamePlaces());
    if (start.isEmpty())
        start = QDir::currentPath();
    // A stored folder may be gone by now; startDirectory() then climbs to the nearest one that can
    // be listed.
    m_directories->setPath(paths::startDirectory(start));
}

void OpenDialog::driveChanged()
{
    const QString root = QDir::fromNativeSeparators(m_drive->currentText());
    if (!paths::canList(root)) {
        // Setting the index back would otherwise emit currentIndexChanged and run this method
        // again.
        const QSignalBlocker blocker(m_drive);
        m_drive->setCurrentIndex(m_driveIndex);
        return;
    }
    m_driveIndex = m_drive->currentIndex();
    m_directories->setPath(root);
}

void OpenDialog::okClicked()
{
    // What Text1 shows unless the user typed it is the echo of the last file selected: the file
    // list says what to load.
    if (m_fileName->isModified() && !m_fileName->text().isEmpty()) {
        openTyped(m_fileName->text());
        return;
    }
    // Also reached when the user has emptied the text box: the list's selection counts then.
    load(QDir::toNativeSeparators(m_files->path()), m_files->selectedFileName());
}

void OpenDialog::load(const QString &directory, const QString &fileName)
{
    // fileLoaded goes out from within the call, once the editor holds the file but before the
    // directory is stored and a layout note is shown. close() comes last because it also deletes
    // the dialog.
    if (openHandlingFile(m_editor, m_settings, m_messages, directory, fileName,
                         [this](const QString &path) { Q_EMIT fileLoaded(path); }))
        close();
}

void OpenDialog::openTyped(const QString &typed)
{
    // A name or a relative path counts from the folder shown.
    const QString written = QDir::fromNativeSeparators(typed);
    // With /games/data shown, "../handling.cfg" becomes /games/handling.cfg, while an absolute
    // path ignores the folder shown.
    const QString path = QDir::isAbsolutePath(written)
                             ? QDir::cleanPath(written)
                             : QDir::cleanPath(m_files->path() + u'/' + written);
    const QFileInfo target(path);
    const QString shown = QDir::toNativeSeparators(paths::shownPath(path));
    if (!target.exists()) {
        // Nothing is asked and nothing changes: the user mends the name.
        m_messages.show(
            QStringLiteral("Die Datei oder der Ordner „%1“ wurde nicht gefunden.").arg(shown),
            MessageIcon::Critical);
        return;
    }
    if (target.isDir()) {
        if (!paths::canList(path)) {
            m_messages.show(QStringLiteral("Der Ordner „%1“ kann nicht gelesen werden.").arg(shown),
                            MessageIcon::Critical);
            return;
        }
        m_directories->setPath(path);
        // With the box empty, the next OK goes by the file list instead of opening the same folder
        // again.
        m_fileName->clear();
        return;
    }
    // The folder is taken from the typed path, which may lie elsewhere than the one the lists
    // show.
    load(QDir::toNativeSeparators(target.absolutePath()), target.fileName());
}

} // namespace tarvik
