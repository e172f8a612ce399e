// The real main window, as a user sees it after loading a file and picking a vehicle, saved as a
// picture. Usage: tarvik_screenshot FILE VEHICLE PICTURE; run offscreen by make_screenshot.sh.
#include "files/messages.h"
#include "settings/settings_store.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// Any message means the picture would not show what it should.
class FailingMessages : public tarvik::Messages
{
public:
    void show(const QString &text, tarvik::MessageIcon /*icon*/,
              const QString &informativeText = QString()) override
    {
        std::fprintf(stderr, "%s %s\n", qPrintable(text), qPrintable(informativeText));
        failed = true;
    }
    bool ask(const QString &text) override
    {
        show(text, tarvik::MessageIcon::None);
        return false;
    }
    tarvik::Answer askYesNoCancel(const QString &text) override
    {
        show(text, tarvik::MessageIcon::None);
        return tarvik::Answer::Cancel;
    }
    bool failed = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: tarvik_screenshot FILE VEHICLE PICTURE\n");
        return 2;
    }
    // The user's own settings stay out of it.
    QTemporaryDir store;
    tarvik::SettingsStore settings(store.path());
    FailingMessages messages;
    tarvik::MainWindow window(messages, settings);
    window.show();

    const QFileInfo file(arguments[1]);
    window.openFile(QDir::toNativeSeparators(file.absolutePath()), file.fileName());
    auto *vehicles = window.findChild<QComboBox *>(QStringLiteral("Combo1"));
    const int index = vehicles->findText(arguments[2]);
    if (messages.failed || index < 0)
        return 1;
    // A pick as the user makes it: the list moves, then its click event runs.
    vehicles->setCurrentIndex(index);
    Q_EMIT vehicles->activated(index);

    // Grabbed once the clock has filled the other two status panels, which it does each second.
    QTimer::singleShot(1200, &window, [&] {
        const bool saved = window.grab().save(arguments[3]);
        QApplication::exit(!messages.failed && saved ? 0 : 1);
    });
    return QApplication::exec();
}
