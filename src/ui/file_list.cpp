#include "file_list.h"

#include "files/path_helpers.h"

#include <QFileSystemModel>
#include <QKeyEvent>

#include <algorithm>
#include <array>

namespace tarvik {

FileList::FileList(QWidget *parent)
    : QListView(parent)
{
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    // A double-click, or Enter on the row with the focus frame, which need not be selected yet.
    connect(this, &QListView::activated, this, [this](const QModelIndex &index) {
        selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        if (!selectedFileName().isEmpty())
            Q_EMIT fileChosen();
    });
}

void FileList::keyPressEvent(QKeyEvent *event)
{
    QListView::keyPressEvent(event);
    // The list shows its focus frame on the first row once it has the focus, without selecting
    // it: an arrow key that cannot move past that row selects it.
    static constexpr std::array<int, 6> moves{Qt::Key_Up,  Qt::Key_Down,   Qt::Key_Home,
                                              Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown};
    const QModelIndex current = currentIndex();
    if (event->modifiers() == Qt::NoModifier
        && std::find(moves.cbegin(), moves.cend(), event->key()) != moves.cend()
        && current.isValid() && !selectionModel()->isSelected(current))
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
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
