#include "car_record.h"

#include "line_syntax.h"

#include <algorithm>

namespace tarvik {

CarRecord::CarRecord()
{
    // The start texts the window's boxes were drawn with ("Text1" is the flags box's default
    // name): what users see before the first vehicle, so they stay these words, not blanks.
    m_slots.fill(QStringLiteral("empty"));
    m_slots[slots::Flags] = QStringLiteral("Text1");
}

bool CarRecord::setSlot(int index, QStringView text)
{
    if (!hasSlot(index))
        return false;
    // A text that no one else holds takes the new one in its own room: a location writes every
    // slot, and most take a text of about the length they held.
    QString &slot = m_slots[storageIndex(index)];
    if (slot.isDetached()) {
        slot.resize(text.size());
        std::copy(text.cbegin(), text.cend(), slot.begin());
    } else {
        slot = text.toString();
    }
    return true;
}

bool CarRecord::isWholeValue(QStringView text)
{
    if (text.isEmpty())
        return false;
    // Only what would split the value or end its line, and what one byte cannot hold: every
    // other byte, 0x80 in a Windows-1252 file among them, is kept as it came.
    for (QChar c : text) {
        if (syntax::isSeparator(c) || c == u'\n' || c.unicode() > 0xFF)
            return false;
    }
    return true;
}

QString CarRecord::unwritableCharacter(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() <= 0xFF)
            continue;
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        return text.sliced(i, pair ? 2 : 1).toString();
    }
    return QString();
}

QString CarRecord::notWholeReason(QStringView text)
{
    const QString character = unwritableCharacter(text);
    if (!character.isEmpty()) {
        return QStringLiteral("enthält das Zeichen „%1“, das die Datei nicht aufnehmen kann: sie "
                              "hat für jedes Zeichen nur ein Byte")
            .arg(character);
    }
    return QStringLiteral("muss genau einen Wert enthalten: nicht leer, ohne Leerzeichen, "
                          "Tabulatoren oder Zeilenumbrüche");
}

} // namespace tarvik
