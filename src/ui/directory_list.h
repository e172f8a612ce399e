#pragma once

#include <QListView>

class QFileSystemWatcher;
class QLabel;
class QStandardItemModel;

namespace tarvik {

// The directory list: the directory shown in a line on top, then ".." and its subdirectories;
// opening an entry goes there.
class DirectoryList : public QListView
{
    Q_OBJECT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)

public:
    explicit DirectoryList(QWidget *parent);

    QString path() const { return m_path; }
    // A directory that cannot be listed leaves the list where it was.
    void setPath(const QString &path);

Q_SIGNALS:
    void pathChanged(const QString &path);

protected:
    void updateGeometries() override;

private:
    void fill();
    void showWhere();

    QStandardItemModel *m_model;
    QFileSystemWatcher *m_watcher;
    QLabel *m_where;
    QString m_path;
};

} // namespace tarvik
