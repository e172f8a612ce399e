// The real main window, as a user sees it after loading a file and picking a vehicle, saved as a
// picture; with "Zusatzdaten" or "Merkmale" after the picture's name, the dialog of that name
// instead. Usage: tarvik_screenshot FILE VEHICLE PICTURE [Zusatzdaten|Merkmale]; run offscreen by
// make_screenshot.sh. A
// vehicle that is not in the list is searched for through the search box.
#include "files/messages.h"
#include "settings/settings_store.h"
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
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
    // The menu entry and the dialog of each picture of a dialog.
    const QMap<QString, std::pair<QString, QString>> dialogs{
        {QStringLiteral("Zusatzdaten"), {QStringLiteral("zusatzdaten"), QStringLiteral("Zusatz")}},
        {QStringLiteral("Merkmale"), {QStringLiteral("merkmale"), QStringLiteral("Merkmale")}}};
    const bool dialog = arguments.size() == 5 && dialogs.contains(arguments[4]);
    if (arguments.size() != 4 && !dialog) {
        std::fprintf(stderr,
                     "usage: tarvik_screenshot FILE VEHICLE PICTURE [Zusatzdaten|Merkmale]\n");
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
    if (index >= 0) {
        // A pick as the user makes it: the list moves, then its click event runs.
        vehicles->setCurrentIndex(index);
        Q_EMIT vehicles->activated(index);
    } else {
        window.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(arguments[2]);
        window.findChild<QPushButton *>(QStringLiteral("btn_search"))->click();
    }
    QWidget *shown = &window;
    if (dialog) {
        const auto &[entry, name] = dialogs.value(arguments[4]);
        auto *action = window.findChild<QAction *>(entry);
        if (!action || !action->isEnabled())
            return 1;
        action->trigger();
        shown = window.findChild<QWidget *>(name);
    }
    if (messages.failed || !shown)
        return 1;

    // Grabbed once the clock has filled the other two status panels, which it does each second.
    QTimer::singleShot(1200, &window, [&] {
        const bool saved = shown->grab().save(arguments[3]);
        QApplication::exit(!messages.failed && saved ? 0 : 1);
    });
    return QApplication::exec();
}
