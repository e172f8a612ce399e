#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>

class QScrollArea;
class QWidget;

namespace tarvik {

// Keeps a top-level window wholly inside the available area of its screen, title bar included: a
// window that fits where it was placed stays there, one that does not is moved just enough. A
// window made with keepScrolling() is also no larger than the area: what does not fit scrolls
// inside it.
class ScreenKeeper : public QObject
{
    Q_OBJECT

public:
    // Places the window now, and again each time it is shown, when its frame is known.
    static void keep(QWidget &window);

    // As keep(), for a window whose controls lie on page, a widget of a fixed size that holds
    // all of them (a main window's central widget, or a child of a dialog without a layout).
    // The page goes into a scroll area that fills the window, and the window takes the page's
    // size where the screen has room for it, or as much as the screen has, with scroll bars.
    // Each change of the page's size fits the window again. Shown for the first time, the window
    // lies beside owner where the screen has room for it there, else over owner's right part,
    // away from the buttons at its left.
    static void keepScrolling(QWidget &window, QWidget &page, const QWidget *owner = nullptr);

    // Where frame comes to lie inside area. One larger than area lies at its top-left corner,
    // so that its title bar stays within reach.
    static QRect placedInside(const QRect &frame, const QRect &area);
    // Where frame comes to lie beside owner, right of it or else left of it, both at its top and
    // inside area; where neither has room, as far right inside area as it goes.
    static QRect placedBeside(const QRect &frame, const QRect &owner, const QRect &area);
    // The size in which a window shows as much as room allows of what wants wanted: where it
    // cuts wanted along one side, a scroll bar of bars' breadth comes along the other, which
    // may then need its own.
    static QSize fittedSize(const QSize &wanted, const QSize &room, const QSize &bars);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ScreenKeeper(QWidget &window, QScrollArea *area, const QWidget *owner);
    // Fits the window to its screen, then places it: beside its owner while it is being shown.
    void keepOnScreen(bool beingShown);
    void fit();
    static void place(QWidget &window);

    QWidget &m_window;
    QScrollArea *m_area;
    // Compared only: the area's widget, which is gone before the keeper is.
    const QWidget *m_page;
    QPointer<const QWidget> m_owner;
    QMargins m_frame; // as the window system last told it
};

} // namespace tarvik
