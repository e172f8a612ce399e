#include "screen_reader_name.h"

#include <QComboBox>
#include <QLabel>

namespace tarvik {

void nameForScreenReaders(QWidget &control, const QString &name)
{
    control.setAccessibleName(name);
    if (!qobject_cast<QComboBox *>(&control) || !control.parentWidget())
        return;
    // A sibling: Qt looks for the labels of a control among them.
    auto *label = new QLabel(name, control.parentWidget());
    label->hide();
    label->setBuddy(&control);
}

} // namespace tarvik
