#pragma once

class QAbstractButton;
class QWidget;

namespace tarvik {

// For a window whose boxes edit the main window's vehicle and keep no draft of their own
// (Zusatzdaten): Escape closes it as its close box does and keeps what was typed, Ctrl+S presses
// save ("save changes"), and the window's tool tip says so.
void makeEditWindow(QWidget &window, QAbstractButton &save);

} // namespace tarvik
