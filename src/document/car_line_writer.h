#pragma once

#include "line_syntax.h"
#include "text_edit.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>

namespace tarvik {

class CarRecord;

// Puts a vehicle's values back into its line: only the values that changed, each in its own
// place, so that every separator, the line's end and every other byte stay as they were. Touches
// no other state.
class CarLineWriter
{
public:
    // One edit for each place whose text differs from the value given for it; places beyond the
    // values, and values beyond the places, are left alone. The last place in the text comes
    // first: applied in this order, each edit leaves the offsets of those still to come valid.
    static QList<TextEdit> valueEdits(QStringView text, std::span<const syntax::TokenSpan> places,
                                      const QStringList &values);
    // The edits that write slots 0 to 31 of record into the places of its 32 values.
    static QList<TextEdit> edits(QStringView text, std::span<const syntax::TokenSpan> places,
                                 const CarRecord &record);
    // The edits of one line as one, which leaves the text between them as it stands: the text
    // then moves once for the line, not once for each value. Edits as valueEdits() gives them;
    // nothing for none.
    static std::optional<TextEdit> joined(QStringView text, const QList<TextEdit> &edits);
    // The first of slots 0 to 31 whose text would not read back as one value, or -1.
    static int firstInvalidSlot(const CarRecord &record);
};

} // namespace tarvik
