#include "open_dialog.h"

#include "document/handling_editor.h"
#include "document/messages.h"
#include "main_window.h"
#include "settings/settings_store.h"
#include "twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStorageInfo>

#include <algorithm>

namespace tarvik {

namespace {

// Inside the dialog paths use '/' and carry no trailing separator except at a root; only what
// leaves the dialog is in the platform's native form.
QString tidyPath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath());
}

bool canList(const QString &path)
{
    return QFileInfo(path).isDir() && QDir(path).isReadable();
}

// A stored directory may have gone since: the nearest one above it that still exists, else home.
QString startDirectory(const QString &wanted)
{
    QString path = tidyPath(wanted);
    for (;;) {
        if (canList(path))
            return path;
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            return QDir::homePath();
        path = parent;
    }
}

QStringList volumeRoots()
{
    QStringList roots;
#ifdef Q_OS_WIN
    for (const QFileInfo &drive : QDir::drives())
        roots.append(drive.absolutePath());
#else
    // Without drive letters the volumes stand in for drives, and home is where most files are.
    roots.append(QDir::rootPath());
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady())
            roots.append(volume.rootPath());
    }
    roots.append(QDir::homePath());
    roots.removeDuplicates();
#endif
    return roots;
}

} // namespace

// The directory list: the directory shown in a line on top, then ".." and its subdirectories;
// opening an entry goes there.
class DirectoryList : public QListView
{
    Q_OBJECT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)

public:
    explicit DirectoryList(QWidget *parent)
        : QListView(parent)
        , m_model(new QFileSystemModel(this))
        , m_where(new QLabel(this))
    {
        setModel(m_model);
        setEditTriggers(NoEditTriggers);
        setSelectionMode(SingleSelection);
        m_where->setObjectName(QStringLiteral("where"));
        m_where->setTextFormat(Qt::PlainText);
        m_where->setIndent(3);
        m_where->setBackgroundRole(QPalette::Button);
        m_where->setAutoFillBackground(true);
        setViewportMargins(0, fontMetrics().height() + 4, 0, 0);
        connect(this, &QListView::activated, this,
                [this](const QModelIndex &index) { setPath(m_model->filePath(index)); });
    }

    QString path() const { return m_path; }

    // A directory that cannot be listed leaves the list where it was.
    void setPath(const QString &path)
    {
        const QString target = tidyPath(path);
        if (!canList(target))
            return;
        m_path = target;
        QDir::Filters filters = QDir::AllDirs | QDir::NoDot;
        if (QDir(target).isRoot())
            filters |= QDir::NoDotDot;
        m_model->setFilter(filters);
        setRootIndex(m_model->setRootPath(target));
        showWhere();
        emit pathChanged(m_path);
    }

Q_SIGNALS:
    void pathChanged(const QString &path);

protected:
    void updateGeometries() override
    {
        QListView::updateGeometries();
        // Like a header: above the entries and beside the scroll bar.
        const QRect entries = viewport()->geometry();
        const int height = viewportMargins().top();
        m_where->setGeometry(entries.left(), entries.top() - height, entries.width(), height);
        showWhere();
    }

private:
    void showWhere()
    {
        const QString native = QDir::toNativeSeparators(m_path);
        m_where->setToolTip(native);
        m_where->setText(
            m_where->fontMetrics().elidedText(native, Qt::ElideLeft, m_where->width() - 6));
    }

    QFileSystemModel *m_model;
    QLabel *m_where;
    QString m_path;
};

// The file list: the files of one directory that match "*.cfg".
class FileList : public QListView
{
    Q_OBJECT
    Q_PROPERTY(QString path READ path WRITE setPath)
    Q_PROPERTY(QString selectedFileName READ selectedFileName)

public:
    explicit FileList(QWidget *parent)
        : QListView(parent)
    {
        setEditTriggers(NoEditTriggers);
        setSelectionMode(SingleSelection);
    }

    QString path() const { return m_path; }

    void setPath(const QString &path)
    {
        m_path = tidyPath(path);
        // A model of its own for each directory: a model once rooted in a subdirectory goes on
        // listing it in the parent, whatever its filter says.
        QAbstractItemModel *oldModel = model();
        QItemSelectionModel *oldSelection = selectionModel();
        auto *files = new QFileSystemModel(this);
        files->setFilter(QDir::Files);
        files->setNameFilters({QStringLiteral("*.cfg")});
        files->setNameFilterDisables(false);
        setModel(files);
        setRootIndex(files->setRootPath(m_path));
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
            const QString name = selectedFileName();
            if (!name.isEmpty())
                emit fileSelected(name);
        });
        delete oldSelection;
        delete oldModel;
    }

    // The empty text when no file is selected.
    QString selectedFileName() const
    {
        if (!selectionModel())
            return QString();
        const QModelIndexList selected = selectionModel()->selectedIndexes();
        if (selected.isEmpty() || selected.first().parent() != rootIndex())
            return QString();
        return selected.first().data(QFileSystemModel::FileNameRole).toString();
    }

Q_SIGNALS:
    void fileSelected(const QString &name);

private:
    QString m_path;
};

OpenDialog::OpenDialog(MainWindow &main)
    : OwnedDialog(main, QStringLiteral("öffnen"), QStringLiteral("öffnen..."),
                  twipsRect(2760, 3750, 5370, 3900))
{
    buildControls();
    loadStep();
}

void OpenDialog::buildControls()
{
    m_drive = new QComboBox(this);
    m_drive->setObjectName(QStringLiteral("Drive1"));
    m_drive->setGeometry(twipsRect(120, 120, 2775, 315));

    m_directories = new DirectoryList(this);
    m_directories->setObjectName(QStringLiteral("Dir1"));
    m_directories->setGeometry(twipsRect(120, 480, 2775, 2565));

    m_files = new FileList(this);
    m_files->setObjectName(QStringLiteral("File1"));
    m_files->setGeometry(twipsRect(3000, 240, 2295, 2820));

    auto *label = new QLabel(QStringLiteral("Datei:"), this);
    label->setObjectName(QStringLiteral("file"));
    label->setGeometry(twipsRect(120, 3120, 855, 255));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0xFF, 0xFF, 0xFF));
    palette.setColor(QPalette::Window, QColor(0x00, 0x00, 0x00));
    label->setPalette(palette);
    label->setAutoFillBackground(true);

    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName(QStringLiteral("Text1"));
    m_fileName->setGeometry(twipsRect(720, 3120, 4575, 285));

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setGeometry(twipsRect(960, 3480, 1575, 375));

    m_cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_cancel->setGeometry(twipsRect(2760, 3480, 1575, 375));

    // Neither button answers Enter on its own: only a click or Space presses them.
    for (QPushButton *button : {m_ok, m_cancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    setTabOrder(m_ok, m_drive);
    setTabOrder(m_drive, m_directories);
    setTabOrder(m_directories, m_files);
    setTabOrder(m_files, m_fileName);
    setTabOrder(m_fileName, m_cancel);
    m_ok->setFocus();

    const QString currentDrive = QStorageInfo(QDir::currentPath()).rootPath();
    for (const QString &root : volumeRoots())
        m_drive->addItem(QDir::toNativeSeparators(root));
    m_driveIndex = std::max(0, m_drive->findText(QDir::toNativeSeparators(currentDrive)));
    m_drive->setCurrentIndex(m_driveIndex);

    connect(m_drive, &QComboBox::currentIndexChanged, this, &OpenDialog::driveChanged);
    connect(m_directories, &DirectoryList::pathChanged, m_files, &FileList::setPath);
    connect(m_files, &FileList::fileSelected, m_fileName, &QLineEdit::setText);
    connect(m_ok, &QPushButton::clicked, this, &OpenDialog::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
}

void OpenDialog::loadStep()
{
    const QString stored = mainWindow().settings().getSetting(
        QStringLiteral("GTA Tarvik"), QStringLiteral("Settings"), QStringLiteral("GTA Path"));
    m_directories->setPath(startDirectory(stored.isEmpty() ? QDir::currentPath() : stored));
}

void OpenDialog::driveChanged()
{
    const QString root = QDir::fromNativeSeparators(m_drive->currentText());
    if (!canList(root)) {
        const QSignalBlocker blocker(m_drive);
        m_drive->setCurrentIndex(m_driveIndex);
        return;
    }
    m_driveIndex = m_drive->currentIndex();
    m_directories->setPath(root);
}

void OpenDialog::okClicked()
{
    // The file list alone says what to load; Text1 only echoes the last file selected.
    const QString directory = QDir::toNativeSeparators(m_files->path());
    const QString fileName = m_files->selectedFileName();
    const QString path = HandlingEditor::joinPath(directory, fileName);

    // Loading comes first so that a failure leaves the window, the status and the store alone.
    QString reason;
    if (!mainWindow().editor().loadFile(directory, fileName, &reason)) {
        mainWindow().messages().show(
            QStringLiteral("„%1“ konnte nicht geladen werden:\n%2").arg(path, reason),
            MessageIcon::Critical);
        return;
    }
    mainWindow().enableEditingControls();
    mainWindow().editor().setStatusText(path);
    // A store that cannot be written only costs the next opening its start directory.
    mainWindow().settings().saveSetting(QStringLiteral("GTA Tarvik"), QStringLiteral("Settings"),
                                        QStringLiteral("GTA Path"), directory);
    close();
}

void OpenDialog::closeEvent(QCloseEvent *event)
{
    // Not QDialog's own handling, which goes through reject(): every way out ends here.
    event->accept();
    mainWindow().show();
    mainWindow().setEnabled(true);
    mainWindow().activateWindow();
}

} // namespace tarvik

#include "open_dialog.moc"
