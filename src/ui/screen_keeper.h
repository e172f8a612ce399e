#pragma once

#include <QObject>
#include <QRect>

class QWidget;

namespace tarvik {

// Keeps a top-level window wholly inside the available area of its screen: a window that fits
// where it was placed stays there, one that does not is moved just enough.
class ScreenKeeper : public QObject
{
    Q_OBJECT

public:
    // Places the window now, and again each time it is shown, when its frame is known.
    static void keep(QWidget &window);

    // Where frame comes to lie inside area. One larger than area lies at its top-left corner,
    // so that its title bar stays within reach.
    static QRect placedInside(const QRect &frame, const QRect &area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ScreenKeeper(QWidget &window);
    static void place(QWidget &window);
};

} // namespace tarvik
