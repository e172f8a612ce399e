#pragma once

class QString;
class QWidget;

namespace tarvik {

// Names a control that has no caption on the screen for screen readers. A drop-down list's name
// on Linux is its text, by Qt's design, and a reader names it after the label it is labelled
// by: a label that is never shown carries the name there.
void nameForScreenReaders(QWidget &control, const QString &name);

} // namespace tarvik
