#pragma once

#include "document/flags.h"
#include "edit_dialog.h"

#include <array>

class QCheckBox;
class QLabel;

namespace tarvik {

class HandlingEditor;

// The flags of the vehicle shown, one tick box for each bit of its 30th value. It follows every
// location; a tick writes the value into the editor, which the save writes.
class MerkmaleDialog : public EditDialog
{
    Q_OBJECT

public:
    MerkmaleDialog(HandlingEditor &editor, QWidget *parent);

private:
    // The boxes as the flags of the vehicle shown read, or off where they cannot be read.
    void showFlags();
    void ticked(int bit, bool on);

    HandlingEditor &m_editor;
    QLabel *m_label = nullptr;
    std::array<QCheckBox *, flags::Count> m_boxes{};
};

} // namespace tarvik
