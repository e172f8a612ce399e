#pragma once

#include "field_table.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace tarvik {

// How the game reads a value: C's number reader in the "C" locale takes the longest start of
// the text that forms a number and silently drops the rest, so "1,5" is 1 and "schnell" is 0; a
// number beyond its type becomes infinite (a decimal one) or the type's limit (a whole one).
struct NumberReading
{
    bool whole = true; // the reader takes the whole text
    QString read;      // what it takes, "0" where no start of the text forms a number
};

// Without a number to read (Number::None) every text is whole.
NumberReading readAsGame(QStringView text, fields::Number kind);

// What a box shows as its tool tip while its value stands there: what the game reads and what
// to write instead. Empty where the game reads the whole text.
QString misreadHint(QStringView text, fields::Number kind);

// One value the game would read otherwise, named by the caption the user sees it under; or, for
// a choice list, a text typed there that is no entry, with read what a save writes instead.
struct MisreadValue
{
    QString caption;
    QString text;
    QString read;
    bool noEntry = false;
};

// The question before values the game would misread are written: each one listed, then
// "Trotzdem speichern?".
QString misreadQuestion(const QList<MisreadValue> &values);

} // namespace tarvik
