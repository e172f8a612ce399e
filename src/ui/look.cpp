#include "look.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace tarvik {

void paintBlack(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void useSystemColours(QWidget *widget)
{
    QPalette palette = QApplication::palette();
    palette.setResolveMask(~QPalette::ResolveMask(0));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace tarvik
