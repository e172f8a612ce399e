/*
 * Paints push buttons as a flat fill under a raised or sunken edge and leaves every other control
 * element to the base style. drawControl() fills the button, lets drawEdge() cover the rim, then
 * puts the text and the focus rectangle inside it. The one shared instance is made at the first
 * call, on a base style of the kind the application has at that moment, so the application object
 * must exist by then.
 */
#include "pink_style.h"

#include <QApplication>
#include <QPainter>
#include <QPolygonF>
#include <QStyleFactory>
#include <QStyleOptionButton>

#include <array>
#include <utility>

namespace tarvik {

namespace {

// Also the inset of the text and focus rectangle in drawControl(), so neither runs over the edge.
constexpr qreal EdgeWidth = 2;

// A raised edge: light on the top and left, in the button colour on the bottom and right;
// sunk, the other way round. Each side a trapezoid, so that the corners meet on the diagonal.
void drawEdge(QPainter *painter, const QRectF &rect, const QColor &colour, bool sunken)
{
    const QColor light = colour.lighter();
    const QColor topLeft = sunken ? colour : light;
    const QColor bottomRight = sunken ? light : colour;
    const qreal left = rect.left();
    const qreal top = rect.top();
    const qreal right = rect.left() + rect.width();
    const qreal bottom = rect.top() + rect.height();
    const qreal w = EdgeWidth;
    // Outer corners lie on the rectangle, inner ones w inside it: for 100 by 20 at the origin, the
    // bottom side runs from (0, 20) to (100, 20) outside and from (2, 18) to (98, 18) inside.
    const std::array<std::pair<QPolygonF, QColor>, 4> sides{{
        {QPolygonF{
             {left + w, bottom - w}, {left, bottom}, {right, bottom}, {right - w, bottom - w}},
         bottomRight},
        {QPolygonF{{right - w, top + w}, {right - w, bottom - w}, {right, bottom}, {right, top}},
         bottomRight},
        {QPolygonF{{left, top}, {left, bottom}, {left + w, bottom - w}, {left + w, top + w}},
         topLeft},
        {QPolygonF{{left, top}, {left + w, top + w}, {right - w, top + w}, {right, top}}, topLeft},
    }};
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // An outline would widen each side beyond its trapezoid.
    painter->setPen(Qt::NoPen);
    for (const auto &[side, sideColour] : sides) {
        painter->setBrush(sideColour);
        painter->drawConvexPolygon(side);
    }
    painter->restore();
}

} // namespace

PinkStyle *PinkStyle::instance()
{
    static PinkStyle *style = [] {
        auto *made = new PinkStyle;
        // The application deletes the style, so the pointer holds only as long as the application
        // lives.
        made->setParent(qApp);
        return made;
    }();
    return style;
}

// A proxy style takes ownership of its base, so it gets a fresh style of the same name, not the
// application's own object.
PinkStyle::PinkStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
{}

void PinkStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget) const
{
    const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
    if (element != CE_PushButton || !button) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    painter->fillRect(button->rect, button->palette.button());
    // A checked button looks sunk too, not only a pressed one.
    drawEdge(painter, button->rect, button->palette.button().color(),
             button->state & (State_Sunken | State_On));
    // The ampersand of a mnemonic is never drawn; where the style hides shortcuts, its underline
    // goes as well.
    int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (!styleHint(SH_UnderlineShortcut, button, widget))
        flags |= Qt::TextHideMnemonic;
    const int inset = static_cast<int>(EdgeWidth);
    const QRect contents = button->rect.adjusted(inset, inset, -inset, -inset);
    drawItemText(painter, contents, flags, button->palette, button->state & State_Enabled,
                 button->text, QPalette::ButtonText);
    if (button->state & State_HasFocus) {
        QStyleOptionFocusRect focus;
        // The qualified call copies just the part common to all style options, since a button's
        // option is of another type than a focus rectangle's.
        focus.QStyleOption::operator=(*button);
        focus.rect = contents;
        drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    }
}

} // namespace tarvik
