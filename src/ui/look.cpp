#include "look.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace tarvik::look {

void paintBackground(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Background);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The palette serves the styles that honour it; native styles that draw buttons and boxes their
// own way honour only a style sheet.
void paintPink(QWidget *widget)
{
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base})
        palette.setColor(role, ControlColour);
    for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text}) {
        palette.setColor(role, ControlText);
        palette.setColor(QPalette::Disabled, role, DisabledText);
    }
    widget->setPalette(palette);
    widget->setStyleSheet(
        QStringLiteral("QPushButton, QLineEdit, QComboBox { background-color: %1; color: %2; }"
                       "QPushButton { border: 2px outset %1; }"
                       "QPushButton:pressed { border-style: inset; }"
                       "*:disabled { color: %3; }")
            .arg(ControlColour.name(), ControlText.name(), DisabledText.name()));
}

void paintLabelOnBackground(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, LabelOnBackground);
    palette.setColor(QPalette::Window, Background);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// A palette that resolves no role would silently inherit the black again.
void useSystemColours(QWidget *widget)
{
    QPalette palette = QApplication::palette();
    palette.setResolveMask(~QPalette::ResolveMask(0));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void paintMisread(QWidget *widget, bool misread)
{
    widget->setStyleSheet(
        misread ? QStringLiteral("QLineEdit, QComboBox { background-color: %1; color: %2; "
                                 "border: 2px solid %3; }")
                      .arg(MisreadBackground.name(), ControlText.name(), MisreadFrame.name())
                : QString());
}

QFont buttonFont()
{
    QFont font(QStringLiteral("Arial"), 12, QFont::Bold);
    // Not the window font's whole-pixel hinting, which is for its glyphs of squares.
    font.setHintingPreference(QFont::PreferDefaultHinting);
    return font;
}

} // namespace tarvik::look
