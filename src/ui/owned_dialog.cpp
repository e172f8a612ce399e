#include "owned_dialog.h"

#include "main_window.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWindow>

namespace tarvik {

OwnedDialog::OwnedDialog(MainWindow &main, const QString &name, const QString &caption,
                         const QRect &clientArea)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                           | Qt::MSWindowsFixedSizeDialogHint)
    , m_main(main)
{
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    setGeometry(clientArea);
    setFixedSize(size());

    // Owned by the main window instead, which keeps the dialog above it and out of the task bar.
    if (!main.windowHandle())
        main.winId();
    create();
    windowHandle()->setTransientParent(main.windowHandle());
    connect(&main, &QObject::destroyed, this, [this] { delete this; });
}

void OwnedDialog::keyPressEvent(QKeyEvent *event)
{
    // There is no cancel button: Escape is no way out.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void OwnedDialog::paintEvent(QPaintEvent * /*event*/)
{
    // Only the dialog's own background: its controls keep the platform's colours.
    QPainter(this).fillRect(rect(), QColor(0x00, 0x00, 0x00));
}

} // namespace tarvik
