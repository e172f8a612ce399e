#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace tarvik {

// The environment variable that makes a program end right after its first frame: the start-up
// benchmark times a start from launch to that frame, and reads the peak memory of it.
inline constexpr char ExitAfterFirstFrameVariable[] = "TARVIK_EXIT_AFTER_FIRST_FRAME";
// What the program then writes to its standard output, followed by the time of the steady clock
// in nanoseconds at which its first frame was out.
inline constexpr char FirstFrameLine[] = "first frame";

// When the variable is set: once the first window has been exposed and has painted and flushed
// its frame, writes the time, and ends the process once the work that the program posted for
// right after that frame is done too, so that the peak memory counts it. Installed before any
// window is shown, so that no expose slips past it.
inline void exitAfterFirstFrameIfAsked()
{
    if (qEnvironmentVariableIsEmpty(ExitAfterFirstFrameVariable))
        return;
    class FirstFrame : public QObject
    {
    public:
        using QObject::QObject;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // A widget paints and flushes while it handles its first expose; what is posted
            // behind that runs once the frame is out. Ahead of what the window posts for after
            // its frame, which keeps the normal priority.
            if (!m_exposed && event->type() == QEvent::Expose && watched->isWindowType()) {
                m_exposed = true;
                QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
            }
            return false;
        }
        bool event(QEvent *event) override
        {
            if (event->type() != QEvent::User)
                return QObject::event(event);
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("%s %lld\n", FirstFrameLine,
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stdout);
            // Posted now, this comes behind all that was posted with the frame. No clean-up:
            // only the start is measured.
            QMetaObject::invokeMethod(
                this, [] { std::_Exit(0); }, Qt::QueuedConnection);
            return true;
        }

    private:
        bool m_exposed = false;
    };
    QCoreApplication::instance()->installEventFilter(new FirstFrame(QCoreApplication::instance()));
}

} // namespace tarvik
