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

    static bool hasSlot(int index)
    {
        return (index >= 0 && index < ValueCount) || index == IdentifierSlot;
    }
    // Empty text for an index without a slot.
    const QString &slot(int index) const
    {
        static const QString none;
        return hasSlot(index) ? m_slots[storageIndex(index)] : none;
    }
    // Returns false, and changes nothing, for an index without a slot.
    bool setSlot(int index, QStringView text);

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
    static int storageIndex(int index) { return index == IdentifierSlot ? ValueCount : index; }

    std::array<QString, ValueCount + 1> m_slots;
};

// The slots by what the game reads from them, in the order of the line. The numbers are the
// indexes of the window's text boxes (Text(0) to Text(31), Text(99)) and stay as they are.
namespace slots {
inline constexpr int Mass = 0;
inline constexpr int Width = 1;
inline constexpr int Height = 2;
inline constexpr int Depth = 3;
inline constexpr int CentreOfMassX = 4;
inline constexpr int CentreOfMassY = 5;
inline constexpr int CentreOfMassZ = 6;
inline constexpr int Submersion = 7;
inline constexpr int GripMultiplier = 8;
inline constexpr int GripLoss = 9;
inline constexpr int GripBias = 10;
inline constexpr int Gears = 11;
inline constexpr int TopSpeed = 12;
inline constexpr int Acceleration = 13;
inline constexpr int Drive = 14;
inline constexpr int EngineType = 15;
inline constexpr int BrakeStrength = 16;
inline constexpr int BrakeBias = 17;
inline constexpr int Abs = 18;
inline constexpr int SteeringLock = 19;
inline constexpr int SuspensionForce = 20;
inline constexpr int SuspensionDamping = 21;
inline constexpr int SeatOffset = 22;
inline constexpr int DamageMultiplier = 23;
inline constexpr int Price = 24;
inline constexpr int SuspensionUpper = 25;
inline constexpr int SuspensionLower = 26;
inline constexpr int SuspensionBias = 27;
inline constexpr int AntiDive = 28;
// No field shows it: it is carried through a save as it was read.
inline constexpr int Flags = 29;
inline constexpr int FrontLights = 30;
inline constexpr int RearLights = 31;
inline constexpr int Identifier = CarRecord::IdentifierSlot;
} // namespace slots

} // namespace tarvik
