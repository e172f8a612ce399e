#include "about_dialog.h"

#include "main_window.h"
#include "twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace tarvik {

AboutDialog::AboutDialog(MainWindow &main)
    : OwnedDialog(main, QStringLiteral("infodialog"), QStringLiteral("Info (über Lumetra)"),
                  twipsRect(2760, 3750, 4080, 4605))
{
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
    mainWindow().setEnabled(true);
}

} // namespace tarvik
