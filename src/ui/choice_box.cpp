#include "choice_box.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

namespace tarvik {

ChoiceBox::ChoiceBox(const QString &name, QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(name);
    // What setEditable(true) does, without the pop-up it builds at once.
    auto *edit = new QLineEdit(this);
    edit->setPalette(palette());
    // A field with a completer gets none of the combo box's, which would complete from the list.
    QCompleter none;
    edit->setCompleter(&none);
    setLineEdit(edit);
    edit->setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    edit->installEventFilter(this);
}

bool ChoiceBox::eventFilter(QObject *watched, QEvent *event)
{
    // Qt would pick the entry whose text was typed.
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QComboBox::eventFilter(watched, event);
}

} // namespace tarvik
