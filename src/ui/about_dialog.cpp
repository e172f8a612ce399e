/*
 * Builds the whole info window in its constructor: a picture, an OK button and a version line,
 * placed by layout rectangles. The widgets are children of the dialog, which deletes them with
 * itself.
 */
#include "about_dialog.h"

#include "app/program.h"
#include "dialog_layouts.h"
#include "look.h"
#include "twips.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace tarvik {

AboutDialog::AboutDialog(QWidget &owner)
    : OwnedDialog(owner, QStringLiteral("infodialog"), QStringLiteral("Info (über Tarvik)"),
                  twipsRect(layout::about::Client))
{
    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(twipsRect(layout::about::Image));
    image->setAccessibleName(QStringLiteral("Mitwirkende"));
    image->setAccessibleDescription(QStringLiteral(
        "Die Ringe zweier Wellenquellen, die sich überlagern, rosa und türkis auf dunklem Grund"));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(twipsRect(layout::about::Ok));
    // With the focus here the space bar presses OK as soon as the window is open.
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    setEscapeButton(ok);

    // The picture is not stretched: the control takes its size.
    const QPixmap picture(QStringLiteral(":/pictures/102.bmp"));
    image->setPixmap(picture);
    // Replaces the size set from the layout rectangle and keeps its position. The size is in
    // device-independent pixels: 300 pixels at a ratio of 2 take up 150.
    image->resize(picture.deviceIndependentSize().toSize());

    // Between the picture and OK, as --version prints it.
    auto *version = new QLabel(program::versionLine(), this);
    version->setObjectName(QStringLiteral("Label1"));
    version->setGeometry(twipsRect(layout::about::Version));
    version->setAlignment(Qt::AlignCenter);
    look::paintLabelOnBackground(version);
}

} // namespace tarvik
