#include "screen_keeper.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace tarvik {

ScreenKeeper::ScreenKeeper(QWidget &window)
    : QObject(&window)
{
    window.installEventFilter(this);
}

void ScreenKeeper::keep(QWidget &window)
{
    new ScreenKeeper(window);
    place(window);
}

QRect ScreenKeeper::placedInside(const QRect &frame, const QRect &area)
{
    const auto along = [](int start, int length, int areaStart, int areaLength) {
        return std::max(areaStart, std::min(start, areaStart + areaLength - length));
    };
    return QRect(QPoint(along(frame.x(), frame.width(), area.x(), area.width()),
                        along(frame.y(), frame.height(), area.y(), area.height())),
                 frame.size());
}

void ScreenKeeper::place(QWidget &window)
{
    const QRect frame = window.frameGeometry();
    // The screen under the window's centre; a place off every screen counts as on the window's
    // own screen.
    const QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window.screen();
    if (!screen)
        return;
    const QRect placed = placedInside(frame, screen->availableGeometry());
    // The client area moves by as much as the frame: move() would place the frame where the
    // client area was while the frame is not yet known.
    if (placed != frame)
        window.setGeometry(window.geometry().translated(placed.topLeft() - frame.topLeft()));
}

bool ScreenKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched == parent()) {
        auto *window = static_cast<QWidget *>(watched);
        place(*window);
        // The window system may add its frame only once the window is on the screen.
        QTimer::singleShot(0, window, [window] { place(*window); });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tarvik
