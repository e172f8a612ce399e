#include "car_record.h"

namespace tarvik {

CarRecord::CarRecord()
{
    // The start texts the window's boxes were drawn with ("Text1" is the flags box's default
    // name): what users see before the first vehicle, so they stay these words, not blanks.
    m_slots.fill(QStringLiteral("empty"));
    m_slots[slots::Flags] = QStringLiteral("Text1");
}

bool CarRecord::hasSlot(int index)
{
    return (index >= 0 && index < ValueCount) || index == IdentifierSlot;
}

int CarRecord::storageIndex(int index)
{
    return index == IdentifierSlot ? ValueCount : index;
}

const QString &CarRecord::slot(int index) const
{
    static const QString none;
    return hasSlot(index) ? m_slots[storageIndex(index)] : none;
}

bool CarRecord::setSlot(int index, const QString &text)
{
    if (!hasSlot(index))
        return false;
    m_slots[storageIndex(index)] = text;
    return true;
}

bool CarRecord::isWholeValue(QStringView text)
{
    if (text.isEmpty())
        return false;
    // Only what would split the value or end its line, and what one byte cannot hold: every
    // other byte, 0x80 in a Windows-1252 file among them, is kept as it came.
    for (QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c.unicode() > 0xFF)
            return false;
    }
    return true;
}

} // namespace tarvik
