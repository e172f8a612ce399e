#pragma once

#include "document/field_table.h"

#include <QStringView>

class QWidget;

namespace tarvik {

// Marks a box whose text the game would read as another number, with a frame and a tint that
// keep the text readable and a tool tip that says what the game reads; takes the mark away
// again once the text reads whole. The property "misread" says whether the mark is on.
void markMisread(QWidget *box, QStringView text, fields::Number kind);
// The same mark with hint as its tool tip, for a choice list whose field does not show what a
// save writes; no mark for an empty hint.
void markWithHint(QWidget *box, const QString &hint);

} // namespace tarvik
