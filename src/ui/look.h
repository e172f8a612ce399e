#pragma once

class QWidget;

namespace tarvik {

// The program's look, shared by its windows: a black background, and frames and bars in the
// system's colours on it.
void paintBlack(QWidget *widget);
// A palette that resolves every role, or the black of the window would show through again.
void useSystemColours(QWidget *widget);

} // namespace tarvik
