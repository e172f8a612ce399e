#pragma once

#include <QDialog>

class QLabel;

namespace tarvik {

class MainWindow;

// The form "infodialog": the about picture and an OK button. Created for one opening, deleted
// when it closes.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(MainWindow &main);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    MainWindow &m_main;
    QLabel *m_image = nullptr;
};

} // namespace tarvik
