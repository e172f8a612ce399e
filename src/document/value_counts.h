#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace tarvik {

// A file of another game has lines for the same vehicles, with another number of values: every
// pick would then fail. Returns the numbers of values that the lines of the list's vehicles hold
// when not one of them holds the 32 of this game's lines, smallest first; empty when one does,
// or when the text has no line of a listed vehicle at all.
QList<int> foreignValueCounts(QStringView text);

// What a load says about such a file, as text and informative text; both empty for a file that
// needs no word.
struct LayoutNote
{
    QString text;
    QString informative;
};
LayoutNote layoutNote(QStringView text);

} // namespace tarvik
