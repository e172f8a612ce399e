#include "directory_list.h"

#include "files/path_helpers.h"
#include "twips.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QStandardItemModel>

namespace tarvik {

namespace {

// The path an entry leads to; for a name that no text holds, its bytes instead.
constexpr int PathRole = Qt::UserRole;
constexpr int NativeRole = Qt::UserRole + 1;
constexpr int FolderIconTwips = 240;

} // namespace

DirectoryList::DirectoryList(QWidget *parent)
    : QListView(parent)
    , m_model(new QStandardItemModel(this))
    , m_watcher(new QFileSystemWatcher(this))
    , m_where(new QLabel(this))
{
    setModel(m_model);
    // Small folders, as the classic list draws them: more entries fit.
    setIconSize(twipsSize(FolderIconTwips, FolderIconTwips));
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    m_where->setObjectName(QStringLiteral("where"));
    m_where->setTextFormat(Qt::PlainText);
    m_where->setIndent(3);
    m_where->setBackgroundRole(QPalette::Button);
    m_where->setAutoFillBackground(true);
    setViewportMargins(0, fontMetrics().height() + 4, 0, 0);
    connect(this, &QListView::activated, this, [this](const QModelIndex &index) {
        const QString path =
            paths::pathInto(m_path, {index.data().toString(), index.data(PathRole).toString(),
                                     index.data(NativeRole).toByteArray()});
        if (!path.isEmpty())
            setPath(path);
    });
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &DirectoryList::fill);
}

void DirectoryList::setPath(const QString &path)
{
    const QString target = paths::tidyPath(path);
    if (!paths::canList(target))
        return;
    if (!m_path.isEmpty())
        m_watcher->removePath(m_path);
    m_path = target;
    m_watcher->addPath(m_path);
    fill();
    showWhere();
    Q_EMIT pathChanged(m_path);
}

// Listed here, not by a file-system model: that one leaves out folders whose names are not valid
// in the locale's encoding.
void DirectoryList::fill()
{
    m_model->clear();
    const QIcon folder = QFileIconProvider().icon(QFileIconProvider::Folder);
    for (const paths::Subdirectory &entry : paths::subdirectories(m_path)) {
        auto *item = new QStandardItem(folder, entry.name);
        item->setData(entry.path, PathRole);
        item->setData(entry.native, NativeRole);
        m_model->appendRow(item);
    }
}

void DirectoryList::updateGeometries()
{
    QListView::updateGeometries();
    // Like a header: above the entries and beside the scroll bar.
    const QRect entries = viewport()->geometry();
    const int height = viewportMargins().top();
    m_where->setGeometry(entries.left(), entries.top() - height, entries.width(), height);
    showWhere();
}

void DirectoryList::showWhere()
{
    const QString native = QDir::toNativeSeparators(paths::shownPath(m_path));
    m_where->setToolTip(native);
    m_where->setText(
        m_where->fontMetrics().elidedText(native, Qt::ElideLeft, m_where->width() - 6));
}

} // namespace tarvik
