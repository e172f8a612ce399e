#pragma once

#include "owned_dialog.h"

namespace tarvik {

// The form "infodialog": the about picture and an OK button. Created for one opening, deleted
// when it closes.
class AboutDialog : public OwnedDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget &owner);
};

} // namespace tarvik
