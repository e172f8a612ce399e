#include "file_list.h"

#include "files/path_helpers.h"

#include <QFileSystemModel>

namespace tarvik {

FileList::FileList(QWidget *parent)
    : QListView(parent)
{
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
}

void FileList::setPath(const QString &path)
{
    m_path = paths::tidyPath(path);
    // A model of its own for each directory: a model once rooted in a subdirectory goes on
    // listing it in the parent, whatever its filter says.
    QAbstractItemModel *oldModel = model();
    QItemSelectionModel *oldSelection = selectionModel();
    auto *files = new QFileSystemModel(this);
    files->setFilter(QDir::Files | QDir::Hidden);
    files->setNameFilters({QStringLiteral("*.cfg")});
    files->setNameFilterDisables(false);
    setModel(files);
    setRootIndex(files->setRootPath(m_path));
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QString name = selectedFileName();
        if (!name.isEmpty())
            Q_EMIT fileSelected(name);
    });
    delete oldSelection;
    delete oldModel;
}

QString FileList::selectedFileName() const
{
    if (!selectionModel())
        return QString();
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty() || selected.first().parent() != rootIndex())
        return QString();
    return selected.first().data(QFileSystemModel::FileNameRole).toString();
}

} // namespace tarvik
