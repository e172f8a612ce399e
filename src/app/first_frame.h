#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

#include <cstdlib>

namespace tarvik {

// The environment variable that makes a program end right after its first frame: the start-up
// benchmark times a start from launch to that exit, and reads the peak memory of it.
inline constexpr char ExitAfterFirstFrameVariable[] = "TARVIK_EXIT_AFTER_FIRST_FRAME";

// Ends the process once the first window has been exposed and painted, when the variable is set.
// Installed before any window is shown, so that no expose slips past it.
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
            // A widget paints and flushes while it handles its first expose; what is queued
            // behind that runs once the frame is out. No clean-up: only the start is measured.
            if (event->type() == QEvent::Expose && watched->isWindowType())
                QMetaObject::invokeMethod(
                    this, [] { std::_Exit(0); }, Qt::QueuedConnection);
            return false;
        }
    };
    QCoreApplication::instance()->installEventFilter(new FirstFrame(QCoreApplication::instance()));
}

} // namespace tarvik
