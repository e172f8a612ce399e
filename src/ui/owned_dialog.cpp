#include "owned_dialog.h"

#include "look.h"
#include "program_font.h"
#include "program_icon.h"
#include "screen_keeper.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWindow>

namespace tarvik {

OwnedDialog::OwnedDialog(QWidget &owner, const QString &name, const QString &caption,
                         const QRect &clientArea)
    : QDialog(withProgramFont(nullptr), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                            | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(name);
    setWindowTitle(caption);
    useProgramFont(this);
    setWindowIcon(programIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    setGeometry(clientArea);
    setFixedSize(size());

    // Owned by the owner's window instead, which keeps the dialog above it and out of the task
    // bar.
    if (!owner.windowHandle())
        owner.winId();
    create();
    windowHandle()->setTransientParent(owner.windowHandle());
    // The fixed place may lie beyond a small or highly scaled screen.
    ScreenKeeper::keep(*this);
    connect(&owner, &QObject::destroyed, this, [this] { delete this; });
}

void OwnedDialog::closeEvent(QCloseEvent *event)
{
    // Not QDialog's own handling, which goes through reject().
    event->accept();
    Q_EMIT closed();
}

void OwnedDialog::keyPressEvent(QKeyEvent *event)
{
    // Not QDialog's own handling, which goes through reject().
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        if (m_escapeButton)
            m_escapeButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void OwnedDialog::paintEvent(QPaintEvent * /*event*/)
{
    // Only the dialog's own background: its controls keep the platform's colours.
    QPainter(this).fillRect(rect(), look::Background);
}

} // namespace tarvik
