#include "directory_list.h"

#include "path_helpers.h"

#include <QDir>
#include <QFileSystemModel>
#include <QLabel>

namespace tarvik {

DirectoryList::DirectoryList(QWidget *parent)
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

void DirectoryList::setPath(const QString &path)
{
    const QString target = paths::tidyPath(path);
    if (!paths::canList(target))
        return;
    m_path = target;
    // Hidden ones too: Wine and Steam keep the game in folders such as ~/.wine.
    QDir::Filters filters = QDir::AllDirs | QDir::Hidden | QDir::NoDot;
    if (QDir(target).isRoot())
        filters |= QDir::NoDotDot;
    m_model->setFilter(filters);
    setRootIndex(m_model->setRootPath(target));
    showWhere();
    Q_EMIT pathChanged(m_path);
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
    const QString native = QDir::toNativeSeparators(m_path);
    m_where->setToolTip(native);
    m_where->setText(
        m_where->fontMetrics().elidedText(native, Qt::ElideLeft, m_where->width() - 6));
}

} // namespace tarvik
