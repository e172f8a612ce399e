#pragma once

#include <QString>
#include <array>

namespace tarvik {

// The 33 text slots of one vehicle: slot 99 is the identifier, slots 0 to 31 its values.
class CarRecord
{
public:
    static constexpr int IdentifierSlot = 99;
    static constexpr int ValueCount = 32;

    CarRecord();

    static bool hasSlot(int index);
    // Empty text for an index without a slot.
    const QString &slot(int index) const;
    // Returns false, and changes nothing, for an index without a slot.
    bool setSlot(int index, const QString &text);

    // Whether a text reads back from the file as exactly one value: not empty, no blank, tab or
    // line end, and nothing the single-byte file cannot hold.
    static bool isWholeValue(QStringView text);
    // The first character of text that the single-byte file cannot hold, a pair of surrogates as
    // one; the empty text if there is none.
    static QString unwritableCharacter(QStringView text);
    // Why a text is no whole value, as the end of a German sentence about a field: "muss genau
    // einen Wert enthalten: ..." or, for a character the file cannot hold, "enthält das Zeichen".
    static QString notWholeReason(QStringView text);

private:
    static int storageIndex(int index);

    std::array<QString, ValueCount + 1> m_slots;
};

} // namespace tarvik
