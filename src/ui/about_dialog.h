#pragma once

#include "owned_dialog.h"

class QLabel;

namespace tarvik {

// The form "infodialog": the about picture and an OK button. Created for one opening, deleted
// when it closes.
class AboutDialog : public OwnedDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(MainWindow &main);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_image = nullptr;
};

} // namespace tarvik
