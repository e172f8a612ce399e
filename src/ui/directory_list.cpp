#include "directory_list.h"

#include "twips.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QThread>
#include <QTimer>

#include <utility>

namespace tarvik {

namespace {

// The path an entry leads to; for a name that no text holds, its bytes instead.
constexpr int PathRole = Qt::UserRole;
constexpr int NativeRole = Qt::UserRole + 1;
constexpr int FolderIconTwips = 240;
// A folder of a hundred thousand entries takes a good part of a second to list: another
// program that keeps touching it must not keep the list busy.
constexpr int RelistInterval = 400;

DirectoryList::Lister &lister()
{
    static DirectoryList::Lister lister;
    return lister;
}

QList<paths::Subdirectory> listed(const QString &path)
{
    return lister() ? lister()(path) : paths::subdirectories(path);
}

} // namespace

DirectoryList::DirectoryList(QWidget *parent)
    : QListView(parent)
    , m_model(new QStandardItemModel(this))
    , m_watcher(new QFileSystemWatcher(this))
    , m_where(new QLabel(this))
    , m_relist(new QTimer(this))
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
    m_relist->setSingleShot(true);
    connect(this, &QListView::activated, this, [this](const QModelIndex &index) {
        const QString path =
            paths::pathInto(m_path, {index.data().toString(), index.data(PathRole).toString(),
                                     index.data(NativeRole).toByteArray()});
        if (!path.isEmpty())
            setPath(path);
    });
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &DirectoryList::changed);
    connect(m_relist, &QTimer::timeout, this, &DirectoryList::relist);
}

// A listing under way ends before the list does: it writes into what the list owns.
DirectoryList::~DirectoryList()
{
    if (m_listing)
        m_listing->wait();
}

void DirectoryList::setLister(Lister lister)
{
    tarvik::lister() = std::move(lister);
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
    // What the user asked for is shown at once; a re-listing of the folder left is dropped.
    m_relist->stop();
    m_changedAgain = false;
    fill(listed(m_path), false);
    m_lastListing.start();
    showWhere();
    Q_EMIT pathChanged(m_path);
}

void DirectoryList::changed()
{
    if (m_listing) {
        m_changedAgain = true;
        return;
    }
    if (m_relist->isActive())
        return;
    m_relist->start(int(std::max<qint64>(0, RelistInterval - m_lastListing.elapsed())));
}

void DirectoryList::relist()
{
    m_listingPath = m_path;
    m_listed = std::make_shared<QList<paths::Subdirectory>>();
    m_listing = QThread::create([path = m_listingPath, into = m_listed] { *into = listed(path); });
    connect(m_listing, &QThread::finished, this, &DirectoryList::relisted);
    m_listing->start();
}

void DirectoryList::relisted()
{
    m_listing->deleteLater();
    m_listing = nullptr;
    m_lastListing.start();
    if (m_listingPath == m_path)
        fill(*m_listed, true);
    m_listed.reset();
    if (std::exchange(m_changedAgain, false))
        changed();
}

// Listed here, not by a file-system model: that one leaves out folders whose names are not valid
// in the locale's encoding. Listed again, the entry the user stands on and the place in the list
// stay.
void DirectoryList::fill(const QList<paths::Subdirectory> &entries, bool again)
{
    const QString current = again ? currentIndex().data().toString() : QString();
    const int scrolled = again ? verticalScrollBar()->value() : 0;
    m_model->clear();
    const QIcon folder = QFileIconProvider().icon(QFileIconProvider::Folder);
    for (const paths::Subdirectory &entry : entries) {
        auto *item = new QStandardItem(folder, entry.name);
        item->setData(entry.path, PathRole);
        item->setData(entry.native, NativeRole);
        m_model->appendRow(item);
        if (!current.isEmpty() && entry.name == current)
            setCurrentIndex(item->index());
    }
    verticalScrollBar()->setValue(scrolled);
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
    // What a screen reader tells of the list: the folder it shows.
    setAccessibleDescription(native);
    m_where->setText(
        m_where->fontMetrics().elidedText(native, Qt::ElideLeft, m_where->width() - 6));
}

} // namespace tarvik
