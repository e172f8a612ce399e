#pragma once

#include "document/field_table.h"

#include <QStringView>

class QWidget;

namespace tarvik {

// The marks of a box and the lines of its tool tip, each set on its own: the box's own tool tip
// first, then why the game reads its value otherwise, then what the original holds.

// Marks a box whose text the game would read as another number, with a frame and a tint that
// keep the text readable and a tool tip that says what the game reads; takes the mark away
// again once the text reads whole. The property "misread" says whether the mark is on.
void markMisread(QWidget *box, QStringView text, fields::Number kind);
// The same mark with hint as its tool tip, for a choice list whose field does not show what a
// save writes; no mark for an empty hint.
void markWithHint(QWidget *box, const QString &hint);
// A quiet mark on a box whose value differs from the original's, with "Im Original: " and
// original in the tool tip; none for an empty text. The property "changed" says whether it is on.
void markOriginal(QWidget *box, const QString &original);
// What the tool tip says first, whatever the marks.
void setOwnToolTip(QWidget *box, const QString &tip);

} // namespace tarvik
