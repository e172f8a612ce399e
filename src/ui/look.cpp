#include "look.h"

#include "pink_style.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QWidget>

namespace tarvik::look {

void paintBackground(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Background);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Fusion, Qt's own style and the one wherever the desktop brings none, draws fields and lists from
// the palette, and the pink style draws its buttons as the style sheet below would, at no cost to
// the start. Native styles draw buttons and boxes their own way and honour only the style sheet.
void paintPink(QWidget *widget)
{
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
        palette.setColor(role, ControlColour);
    for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText}) {
        palette.setColor(role, ControlText);
        palette.setColor(QPalette::Disabled, role, DisabledText);
    }
    widget->setPalette(palette);
    if (widget->style()->name().compare(u"fusion", Qt::CaseInsensitive) == 0) {
        if (qobject_cast<QPushButton *>(widget))
            widget->setStyle(PinkStyle::instance());
        return;
    }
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

void paintMarks(QWidget *widget, bool misread, bool changed)
{
    if (misread) {
        widget->setStyleSheet(
            QStringLiteral("QLineEdit, QComboBox { background-color: %1; color: %2; "
                           "border: 2px solid %3; }")
                .arg(MisreadBackground.name(), ControlText.name(), MisreadFrame.name()));
    } else if (changed) {
        // The palette's own colours: readable wherever the text itself is.
        widget->setStyleSheet(QStringLiteral(
            "QLineEdit, QComboBox, QCheckBox { border: 1px dashed palette(highlight); }"));
    } else {
        widget->setStyleSheet(QString());
    }
}

QFont buttonFont()
{
    // Where the system has no Arial, the twin of its metrics that the font configuration puts in
    // its place, asked for by its own name: asked for as Arial, it would be found only after a
    // search for Arial in vain.
    static const QString family = [] {
        QString chosen = QStringLiteral("Arial");
#ifndef Q_OS_WIN
        const QStringList families = QFontDatabase::families();
        if (!families.contains(chosen, Qt::CaseInsensitive)) {
            // In the order of fontconfig's aliases of Arial.
            for (const QString &twin : {QStringLiteral("Arimo"), QStringLiteral("Liberation Sans"),
                                        QStringLiteral("Albany"), QStringLiteral("Albany AMT")}) {
                if (families.contains(twin, Qt::CaseInsensitive))
                    return twin;
            }
        }
#endif
        return chosen;
    }();
    QFont font(family, 12, QFont::Bold);
    // Not the window font's whole-pixel hinting, which is for its glyphs of squares.
    font.setHintingPreference(QFont::PreferDefaultHinting);
    return font;
}

} // namespace tarvik::look
