#include "screen_keeper.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace tarvik {

namespace {

// Wants its page's size: a scroll area's own hint is a few lines of text at the most.
class PageArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        return widget() ? widget()->size() + QSize(2, 2) * frameWidth() : QScrollArea::sizeHint();
    }
};

// As the window system tells it now: a widget's own frame geometry may still hold the one before.
QMargins frameOf(const QWidget &window)
{
    return window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
}

QRect frameGeometryOf(const QWidget &window)
{
    return window.geometry().marginsAdded(frameOf(window));
}

// The screen under the window's centre; a place off every screen counts as on the window's own
// screen.
const QScreen *screenOf(const QWidget &window)
{
    const QScreen *screen = QGuiApplication::screenAt(frameGeometryOf(window).center());
    return screen ? screen : window.screen();
}

// The client area moves by as much as the frame: move() would place the frame where the client
// area was while the frame is not yet known.
void moveFrame(QWidget &window, const QRect &from, const QPoint &to)
{
    if (to != from.topLeft())
        window.setGeometry(window.geometry().translated(to - from.topLeft()));
}

} // namespace

ScreenKeeper::ScreenKeeper(QWidget &window, QScrollArea *area, const QWidget *owner)
    : QObject(&window)
    , m_window(window)
    , m_area(area)
    , m_page(area ? area->widget() : nullptr)
    , m_owner(owner)
    , m_frame(frameOf(window))
{
    window.installEventFilter(this);
    if (area)
        area->widget()->installEventFilter(this);
}

void ScreenKeeper::keep(QWidget &window)
{
    new ScreenKeeper(window, nullptr, nullptr);
    place(window);
}

void ScreenKeeper::keepScrolling(QWidget &window, QWidget &page, const QWidget *owner)
{
    auto *area = new PageArea(&window);
    area->setFrameShape(QFrame::NoFrame);
    // The page's controls take the focus, the area that holds them does not.
    area->setFocusPolicy(Qt::NoFocus);
    // The corner between two scroll bars in the page's colour.
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, page.palette().color(QPalette::Window));
    area->setPalette(palette);
    area->setAutoFillBackground(true);
    if (auto *main = qobject_cast<QMainWindow *>(&window)) {
        // Taken out first: a main window deletes the central widget it replaces.
        if (main->centralWidget() == &page)
            main->takeCentralWidget();
        area->setWidget(&page);
        main->setCentralWidget(area);
    } else {
        area->setWidget(&page);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(QMargins());
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        layout->addWidget(area);
    }
    auto *keeper = new ScreenKeeper(window, area, owner);
    keeper->fit();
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

QRect ScreenKeeper::placedBeside(const QRect &frame, const QRect &owner, const QRect &area)
{
    const QRect right(QPoint(owner.right() + 1, owner.top()), frame.size());
    const QRect left(QPoint(owner.left() - frame.width(), owner.top()), frame.size());
    for (const QRect &side : {right, left}) {
        const QRect inside = placedInside(side, area);
        if (inside.left() == side.left())
            return inside;
    }
    return placedInside(right, area);
}

QSize ScreenKeeper::fittedSize(const QSize &wanted, const QSize &room, const QSize &bars)
{
    bool down = wanted.height() > room.height();
    bool across = wanted.width() > room.width();
    // A bar takes its breadth from the other side.
    across = across || (down && wanted.width() + bars.width() > room.width());
    down = down || (across && wanted.height() + bars.height() > room.height());
    return QSize(wanted.width() + (down ? bars.width() : 0),
                 wanted.height() + (across ? bars.height() : 0))
        .boundedTo(room);
}

void ScreenKeeper::fit()
{
    const QScreen *screen = screenOf(m_window);
    if (!m_area || !screen)
        return;
    // The window's own hint holds all it has around the page, such as a menu bar.
    m_area->updateGeometry();
    const QSize wanted = m_window.sizeHint();
    const QSize room = screen->availableGeometry().size().shrunkBy(m_frame);
    const QSize bars(m_area->verticalScrollBar()->sizeHint().width(),
                     m_area->horizontalScrollBar()->sizeHint().height());
    m_window.setFixedSize(fittedSize(wanted, room, bars));
}

void ScreenKeeper::place(QWidget &window)
{
    const QScreen *screen = screenOf(window);
    if (!screen)
        return;
    const QRect frame = frameGeometryOf(window);
    moveFrame(window, frame, placedInside(frame, screen->availableGeometry()).topLeft());
}

void ScreenKeeper::keepOnScreen(bool beingShown)
{
    m_frame = frameOf(m_window);
    fit();
    if (!beingShown || !m_owner) {
        place(m_window);
        return;
    }
    const QScreen *screen = screenOf(*m_owner);
    if (!screen)
        return;
    const QRect frame = frameGeometryOf(m_window);
    moveFrame(
        m_window, frame,
        placedBeside(frame, frameGeometryOf(*m_owner), screen->availableGeometry()).topLeft());
}

bool ScreenKeeper::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == &m_window && type == QEvent::Show) {
        keepOnScreen(true);
        // The window system may add its frame only once the window is on the screen: it tells
        // the frame with the window's first picture, or with a move.
        if (QWindow *handle = m_window.windowHandle())
            handle->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { keepOnScreen(true); });
    } else if (((watched == &m_window && (type == QEvent::Move || type == QEvent::Resize))
                || (watched == m_window.windowHandle() && type == QEvent::Expose))
               && m_window.isVisible() && frameOf(m_window) != m_frame) {
        // A frame the window system told only now, or another one.
        keepOnScreen(true);
    } else if (watched == m_page && type == QEvent::Resize) {
        keepOnScreen(false);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tarvik
