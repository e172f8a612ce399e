/*
 * Sets up a window with an empty page, which a derived class fills with its controls before it
 * calls keepOnScreen().
 */
#include "edit_dialog.h"

#include "look.h"
#include "program_font.h"
#include "program_icon.h"
#include "screen_keeper.h"

namespace tarvik {

EditDialog::EditDialog(const QString &name, QWidget *parent)
    : QDialog(withProgramFont(parent), Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                           | Qt::WindowCloseButtonHint
                                           | Qt::MSWindowsFixedSizeDialogHint)
    , m_page(new QWidget(this))
{
    setObjectName(name);
    useProgramFont(this);
    setWindowIcon(programIcon());
    // Closing deletes the dialog, so it must be created with new and not touched afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    look::paintBackground(this);
}

void EditDialog::keepOnScreen(QWidget *owner)
{
    ScreenKeeper::keepScrolling(*this, *m_page, owner);
}

} // namespace tarvik
