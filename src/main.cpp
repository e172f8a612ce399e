#include "settings/settings_store.h"
#include "ui/main_window.h"
#include "ui/message_box_messages.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    tarvik::MessageBoxMessages messages;
    tarvik::SettingsStore settings;
    tarvik::MainWindow window(messages, settings);
    window.show();
    return app.exec();
}
