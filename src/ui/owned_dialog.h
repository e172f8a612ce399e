#pragma once

#include <QDialog>

namespace tarvik {

class MainWindow;

// A black dialog with a fixed border at a fixed place, kept above the main window without being
// its child: Qt disables child windows along with their parent, and the main window stays
// disabled while such a dialog is open. Deleted when it closes, and with the main window.
class OwnedDialog : public QDialog
{
    Q_OBJECT

public:
    OwnedDialog(MainWindow &main, const QString &name, const QString &caption,
                const QRect &clientArea);

protected:
    MainWindow &mainWindow() const { return m_main; }

    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    MainWindow &m_main;
};

} // namespace tarvik
