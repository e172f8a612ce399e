#pragma once

#include <QDialog>
#include <QList>

class QLineEdit;

namespace tarvik {

class MainWindow;

// Where the user sets the six values that the batch writes into every vehicle.
class MtuningDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MtuningDialog(MainWindow &main);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void loadBoxes();
    void start();

    MainWindow &m_main;
    QList<QLineEdit *> m_boxes; // by box index
};

} // namespace tarvik
