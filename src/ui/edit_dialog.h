#pragma once

#include <QDialog>

namespace tarvik {

// A small window of its own beside the main window, whose boxes edit the vehicle shown: named, in
// the program's font and look, with a title and a close box only, and gone once closed. Its
// controls lie on its page, which scrolls where the screen is too small for it.
class EditDialog : public QDialog
{
    Q_OBJECT

public:
    EditDialog(const QString &name, QWidget *parent);

protected:
    QWidget *page() const { return m_page; }
    // Last in the constructor: the window fits its page, wholly on its screen and beside owner
    // where there is room.
    void keepOnScreen(QWidget *owner);

private:
    QWidget *m_page = nullptr;
};

} // namespace tarvik
