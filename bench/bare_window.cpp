// The yardstick of the start-up benchmark: the least a Qt Widgets program shows, a main window
// with one label, built with the same Qt and flags as the program.
#include "app/first_frame.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    tarvik::exitAfterFirstFrameIfAsked();
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Tarvik"), &window));
    window.show();
    return QApplication::exec();
}
