#include "about_dialog.h"

#include "twips.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace tarvik {

AboutDialog::AboutDialog(QWidget &owner)
    : OwnedDialog(owner, QStringLiteral("infodialog"), QStringLiteral("Info (über Lumetra)"),
                  twipsRect(2760, 3750, 4080, 4605))
{
    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(twipsRect(0, 120, 3975, 3975));
    image->setAccessibleName(QStringLiteral("Mitwirkende"));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(twipsRect(1440, 4200, 1215, 375));
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    // The picture is not stretched: the control takes its size.
    const QPixmap picture(QStringLiteral(":/pictures/102.bmp"));
    image->setPixmap(picture);
    image->resize(picture.deviceIndependentSize().toSize());
}

} // namespace tarvik
