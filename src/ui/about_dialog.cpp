#include "about_dialog.h"

#include "main_window.h"
#include "twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QWindow>

namespace tarvik {

AboutDialog::AboutDialog(MainWindow &main)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                           | Qt::MSWindowsFixedSizeDialogHint)
    , m_main(main)
{
    setObjectName(QStringLiteral("infodialog"));
    setWindowTitle(QStringLiteral("Info (über Lumetra)"));
    setAttribute(Qt::WA_DeleteOnClose);
    setGeometry(twipsRect(2760, 3750, 4080, 4605));
    setFixedSize(size());

    // Not a child of the main window, which Qt would disable together with it while the dialog
    // is open; owned by it instead, which keeps the dialog above it and out of the task bar.
    if (!main.windowHandle())
        main.winId();
    create();
    windowHandle()->setTransientParent(main.windowHandle());
    connect(&main, &QObject::destroyed, this, [this] { delete this; });

    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setGeometry(twipsRect(0, 120, 3975, 3975));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(twipsRect(1440, 4200, 1215, 375));
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    // The picture is not stretched: the control takes its size.
    const QPixmap picture(QStringLiteral(":/pictures/102.bmp"));
    m_image->setPixmap(picture);
    m_image->resize(picture.deviceIndependentSize().toSize());
}

void AboutDialog::closeEvent(QCloseEvent *event)
{
    // Not QDialog's own handling, which goes through reject(): every way out ends here. The main
    // window is only enabled, neither shown nor focused.
    event->accept();
    m_main.setEnabled(true);
}

void AboutDialog::keyPressEvent(QKeyEvent *event)
{
    // The dialog has no cancel button: Escape is no way out.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AboutDialog::paintEvent(QPaintEvent * /*event*/)
{
    QPainter(this).fillRect(rect(), QColor(0x00, 0x00, 0x00));
}

} // namespace tarvik
