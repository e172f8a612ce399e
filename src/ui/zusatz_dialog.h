#pragma once

#include "document/extra_lines.h"

#include "edit_dialog.h"

#include <QList>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace tarvik {

class HandlingEditor;

// The boat, bike and flying data of the vehicle located last, one frame for each kind of line it
// has. It follows every location; what is typed goes into the editor, which the save writes.
class ZusatzDialog : public EditDialog
{
    Q_OBJECT

public:
    ZusatzDialog(HandlingEditor &editor, QWidget *parent);

private:
    struct Frame
    {
        QGroupBox *frame = nullptr;
        QList<QLineEdit *> boxes; // by value, from 0
        QLabel *restCaption = nullptr;
        QLineEdit *rest = nullptr; // the values a line holds beyond its kind's
    };

    void buildFrame(int kind);
    // Shows the located vehicle's lines and fits the dialog around the frames shown.
    void showVehicle();
    void placeFrames();
    // Marks a value the game would read as another number, as the main window does.
    void markValue(int kind, int index);

    HandlingEditor &m_editor;
    QLabel *m_label = nullptr;
    std::array<Frame, extra::KindCount> m_frames;
};

} // namespace tarvik
