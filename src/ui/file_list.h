#pragma once

#include <QListView>

namespace tarvik {

// The file list: the files of one directory that match "*.cfg". A file is chosen as in every
// file dialog: by a double-click or by Enter, and the arrow keys select as they move.
class FileList : public QListView
{
    Q_OBJECT
    Q_PROPERTY(QString path READ path WRITE setPath)
    Q_PROPERTY(QString selectedFileName READ selectedFileName)

public:
    explicit FileList(QWidget *parent);

    QString path() const { return m_path; }
    void setPath(const QString &path);
    // The empty text when no file is selected.
    QString selectedFileName() const;

Q_SIGNALS:
    void fileSelected(const QString &name);
    // The selected file, chosen as OK would choose it.
    void fileChosen();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_path;
};

} // namespace tarvik
