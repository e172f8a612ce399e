#include "choice_box.h"

#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWheelEvent>

namespace tarvik {

namespace {

// A field with a completer gets none of the combo box's, which would complete from the list: this
// one stands in while the field is set, and leaves it again. One for every list, made once.
QCompleter *standIn()
{
    static QPointer<QCompleter> completer;
    if (!completer)
        completer = new QCompleter(QCoreApplication::instance());
    return completer;
}

} // namespace

ChoiceBox::ChoiceBox(const QString &name, QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(name);
    // What setEditable(true) does, without the pop-up it builds at once.
    auto *edit = new QLineEdit(this);
    edit->setPalette(palette());
    edit->setCompleter(standIn());
    setLineEdit(edit);
    edit->setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    // A click or Tab gives the focus, the wheel does not.
    setFocusPolicy(Qt::StrongFocus);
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
