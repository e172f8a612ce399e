#pragma once

#include <QDialog>

class QAbstractButton;

namespace tarvik {

// A black dialog with a fixed border at a fixed place, kept above its owner without being its
// child: Qt disables child windows along with their parent, and the owner stays disabled while
// such a dialog is open. Deleted when it closes, and with its owner.
class OwnedDialog : public QDialog
{
    Q_OBJECT

public:
    OwnedDialog(QWidget &owner, const QString &name, const QString &caption,
                const QRect &clientArea);

Q_SIGNALS:
    // Every way out ends here: OK, another button, or the close box.
    void closed();

protected:
    // The button that Escape presses; without one Escape is no way out.
    void setEscapeButton(QAbstractButton *button) { m_escapeButton = button; }

    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QAbstractButton *m_escapeButton = nullptr;
};

} // namespace tarvik
