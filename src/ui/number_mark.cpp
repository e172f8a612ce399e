#include "number_mark.h"

#include "document/number_reading.h"
#include "look.h"

#include <QVariant>
#include <QWidget>

namespace tarvik {

void markMisread(QWidget *box, QStringView text, fields::Number kind)
{
    markWithHint(box, misreadHint(text, kind));
}

void markWithHint(QWidget *box, const QString &hint)
{
    const bool misread = !hint.isEmpty();
    if (box->property("misread").toBool() == misread && box->toolTip() == hint)
        return;
    box->setProperty("misread", misread);
    box->setToolTip(hint);
    look::paintMisread(box, misread);
}

} // namespace tarvik
