#pragma once

#include "line_range.h"
#include "text_edit.h"

#include <QString>
#include <optional>

namespace tarvik {

class CarRecord;
class DocumentBuffer;

// Joins a vehicle's values into the new text of its line and puts it in place of the old values,
// without touching any other state.
class CarLineWriter
{
public:
    // Slots 0 to 31, each after two blanks. No line end is added: the separator that ended the
    // line stays its terminator, so saving twice gives the same file.
    static QString newLineText(const CarRecord &record);
    // The first of slots 0 to 31 whose text would not read back as one value, or -1.
    static int firstInvalidSlot(const CarRecord &record);
    // Puts line in place of the range less its last character. Returns how much longer the text
    // became, or nothing, with the text unchanged, for a range that does not lie in it.
    static std::optional<qsizetype> replaceValues(DocumentBuffer &buffer, const LineRange &range,
                                                  const QString &line);
    // Any other replacement, an extra line's value: how much longer the text became, or
    // nothing, with the text unchanged, for a place that does not lie in it.
    static std::optional<qsizetype> replace(DocumentBuffer &buffer, const TextEdit &edit);
};

} // namespace tarvik
