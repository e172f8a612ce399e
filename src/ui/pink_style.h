#pragma once

#include <QProxyStyle>

namespace tarvik {

// Fusion with the pink buttons that a style sheet of a two-pixel outset border would draw: flat
// in their button colour under a raised edge, sunk while pressed, without the machinery of style
// sheets at every start. Everything else is Fusion's, from the controls' palette.
class PinkStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // One for all the pink buttons of the program, owned by the application.
    static PinkStyle *instance();

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;

private:
    PinkStyle();
};

} // namespace tarvik
