#include "number_mark.h"

#include "document/number_reading.h"

#include <QVariant>
#include <QWidget>

namespace tarvik {

void markMisread(QWidget *box, QStringView text, fields::Number kind)
{
    const QString hint = misreadHint(text, kind);
    const bool misread = !hint.isEmpty();
    if (box->property("misread").toBool() == misread && box->toolTip() == hint)
        return;
    box->setProperty("misread", misread);
    box->setToolTip(hint);
    // Black on a light red under a dark red frame: readable on light and dark desktops alike.
    box->setStyleSheet(misread ? QStringLiteral("QLineEdit, QComboBox { background-color: #FFD8D8; "
                                                "color: black; border: 2px solid #C00000; }")
                               : QString());
}

} // namespace tarvik
