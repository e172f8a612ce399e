#pragma once

#include "files/path_helpers.h"

#include <QElapsedTimer>
#include <QListView>

#include <functional>
#include <memory>

class QFileSystemWatcher;
class QLabel;
class QStandardItemModel;
class QThread;
class QTimer;

namespace tarvik {

// The directory list: the directory shown in a line on top, then ".." and its subdirectories;
// opening an entry goes there.
class DirectoryList : public QListView
{
    Q_OBJECT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)

public:
    // What lists a directory's subdirectories, on whatever thread lists.
    using Lister = std::function<QList<paths::Subdirectory>(const QString &path)>;

    explicit DirectoryList(QWidget *parent);
    ~DirectoryList() override;

    QString path() const { return m_path; }
    // A directory that cannot be listed leaves the list where it was.
    void setPath(const QString &path);

    // For tests: lists in place of paths::subdirectories(); an empty one restores it.
    static void setLister(Lister lister);

Q_SIGNALS:
    void pathChanged(const QString &path);

protected:
    void updateGeometries() override;

private:
    void fill(const QList<paths::Subdirectory> &entries, bool again);
    void showWhere();
    // Another program changed the directory: it is listed again, off the user interface's
    // thread and at most every RelistInterval milliseconds.
    void changed();
    void relist();
    void relisted();

    QStandardItemModel *m_model;
    QFileSystemWatcher *m_watcher;
    QLabel *m_where;
    QString m_path;
    QTimer *m_relist;
    QThread *m_listing = nullptr;
    QString m_listingPath;
    std::shared_ptr<QList<paths::Subdirectory>> m_listed;
    bool m_changedAgain = false; // while a listing was under way
    QElapsedTimer m_lastListing;
};

} // namespace tarvik
