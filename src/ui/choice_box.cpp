#include "choice_box.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace tarvik {

ChoiceBox::ChoiceBox(const QString &name, QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(name);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // A click or Tab gives the focus, the wheel does not.
    setFocusPolicy(Qt::StrongFocus);
    lineEdit()->installEventFilter(this);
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

void ChoiceBox::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus()) {
        // What lies under the list scrolls instead.
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

} // namespace tarvik
