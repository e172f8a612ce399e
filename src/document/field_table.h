#pragma once

#include "car_record.h"

#include <QStringView>
#include <array>
#include <optional>
#include <span>

// The fixed tables of the handling file: tabs, fields, choice lists and vehicles. Every window,
// preset and the batch read them from here.
namespace tarvik::fields {

struct Tab
{
    QStringView key; // also the objectName of the frame it shows
    QStringView caption;
};

inline constexpr std::array<Tab, 5> tabs{{
    {u"engine", u"Engine"},
    {u"aufhängung", u"Aufhängung"},
    {u"bremsen", u"Bremsen"},
    {u"allgemein", u"Allgemein"},
    {u"dimensionen", u"Dimensionen"},
}};

// Indexes into tabs, in tab order.
inline constexpr int EngineTab = 0;
inline constexpr int SuspensionTab = 1;
inline constexpr int BrakesTab = 2;
inline constexpr int GeneralTab = 3;
inline constexpr int DimensionsTab = 4;

// Indexes into choiceLists, in the order in which they are filled.
inline constexpr int NoChoiceList = -1;
inline constexpr int AbsList = 0;
inline constexpr int DriveList = 1;
inline constexpr int EngineList = 2;
inline constexpr int FrontLightList = 3;
inline constexpr int RearLightList = 4;

// How the game reads a slot's text: C's integer or decimal reader, or not as a number at all
// (the drive and engine type letters).
enum class Number { None, Integer, Decimal };

struct Field
{
    int tab; // index into tabs
    int row; // counted from 1
    int slot;
    QStringView caption;
    QStringView hint;
    int choiceList; // index into choiceLists, or NoChoiceList for a text box
    Number number;
};

// In tab order, then row order. The flags and the identifier have no row.
inline constexpr std::array<Field, 31> table{{
    {EngineTab, 1, slots::GripMultiplier, u"Grip Multiplikator", u"[ 0.5 bis 2 ]", NoChoiceList,
     Number::Decimal},
    {EngineTab, 2, slots::GripLoss, u"Grip - Loss", u"[ 0 bis 1 ]", NoChoiceList, Number::Decimal},
    {EngineTab, 3, slots::GripBias, u"Grip - Bias", u"[ 0 bis 1 ]", NoChoiceList, Number::Decimal},
    {EngineTab, 4, slots::Gears, u"Gänge", u"[ 1 bis 4 ]", NoChoiceList, Number::Integer},
    {EngineTab, 5, slots::TopSpeed, u"Höchstgeschwindigkeit", u"( in Km/h ) [ 1 bis 500 ]",
     NoChoiceList, Number::Decimal},
    {EngineTab, 6, slots::Acceleration, u"Beschleunigung", u"( in ms^2 ) [ 1 bis 50000 ]",
     NoChoiceList, Number::Decimal},
    {EngineTab, 7, slots::Drive, u"Antrieb", u"[ F/R/4 ]", DriveList, Number::None},
    {EngineTab, 8, slots::EngineType, u"Motortyp", u"[ P/D/E ]", EngineList, Number::None},
    {SuspensionTab, 1, slots::SteeringLock, u"Radeinschlag", u"[ 10 bis 40 ]", NoChoiceList,
     Number::Decimal},
    {SuspensionTab, 2, slots::SuspensionForce, u"Kraftniveau", u"[ >0 ]", NoChoiceList,
     Number::Decimal},
    {SuspensionTab, 3, slots::SuspensionDamping, u"Dämpfungslimit", u"[ >0 ]", NoChoiceList,
     Number::Decimal},
    {SuspensionTab, 4, slots::SuspensionUpper, u"Oberes Limit", u"[ -1 bis 1 ]", NoChoiceList,
     Number::Decimal},
    {SuspensionTab, 5, slots::SuspensionLower, u"Unteres Limit", u"[ -1 bis 1 ]", NoChoiceList,
     Number::Decimal},
    {SuspensionTab, 6, slots::SuspensionBias, u"Bias between F/R", u"[ -1 bis 1 ]", NoChoiceList,
     Number::Decimal},
    {SuspensionTab, 7, slots::AntiDive, u"Anti-tauchmultiplikator", u"[ -1 bis 1 ]", NoChoiceList,
     Number::Decimal},
    // The caption's typo is the one every user of the program knows: it stays.
    {BrakesTab, 1, slots::BrakeStrength, u"Bremssträrke", u"[ 0.1 bis 10 ]", NoChoiceList,
     Number::Decimal},
    {BrakesTab, 2, slots::BrakeBias, u"Break Bias", u"[ 0 bis 1 ]", NoChoiceList, Number::Decimal},
    {BrakesTab, 3, slots::Abs, u"ABS", u"[ 0 oder 1 ]", AbsList, Number::Integer},
    {GeneralTab, 1, slots::Mass, u"Masse", u"( in Kg ) [ 1 bis 50000 ]", NoChoiceList,
     Number::Decimal},
    {GeneralTab, 2, slots::SeatOffset, u"Ped Seat Offset", u"( in meter ) [ 0 bis 1 ]",
     NoChoiceList, Number::Decimal},
    {GeneralTab, 3, slots::DamageMultiplier, u"Schadenmultiplikator", u"[ 0.2 bis 5.0 ]",
     NoChoiceList, Number::Decimal},
    {GeneralTab, 4, slots::Price, u"Preis", u"( in $ ) [ 1 bis 100000 ]", NoChoiceList,
     Number::Integer},
    {GeneralTab, 5, slots::FrontLights, u"Frontlichter", u"[ 0,1,2 ]", FrontLightList,
     Number::Integer},
    {GeneralTab, 6, slots::RearLights, u"Rücklichter", u"[ 0,1,2 ]", RearLightList,
     Number::Integer},
    {DimensionsTab, 1, slots::Width, u"Breite (x)", u"( in meter ) [ 0 bis 20 ]", NoChoiceList,
     Number::Decimal},
    {DimensionsTab, 2, slots::Height, u"Höhe (y)", u"( in meter ) [ 0 bis 20 ]", NoChoiceList,
     Number::Decimal},
    {DimensionsTab, 3, slots::Depth, u"Tiefe (z)", u"( in meter ) [ 0 bis 20 ]", NoChoiceList,
     Number::Decimal},
    {DimensionsTab, 4, slots::CentreOfMassX, u"Zentrum der Masse X", u"( in meter ) [ -10 bis 10 ]",
     NoChoiceList, Number::Decimal},
    {DimensionsTab, 5, slots::CentreOfMassY, u"Zentrum der Masse Y", u"( in meter ) [ -10 bis 10 ]",
     NoChoiceList, Number::Decimal},
    {DimensionsTab, 6, slots::CentreOfMassZ, u"Zentrum der Masse Z", u"( in meter ) [ -10 bis 10 ]",
     NoChoiceList, Number::Decimal},
    {DimensionsTab, 7, slots::Submersion, u"Taucht unter Wasser", u"( in % ) [ 10 bis 120 ]",
     NoChoiceList, Number::Integer},
}};

// The field on which a slot is edited; nullptr for the flags and the identifier.
const Field *fieldForSlot(int slot);

struct ChoiceEntry
{
    QStringView text;
    QStringView code;
};

struct ChoiceList
{
    QStringView name; // objectName of the combo box
    int codeSlot;
    std::span<const ChoiceEntry> entries;
};

inline constexpr std::array<ChoiceEntry, 2> absEntries{{{u"Ja", u"1"}, {u"Nein", u"0"}}};
inline constexpr std::array<ChoiceEntry, 3> driveEntries{
    {{u"Front", u"F"}, {u"Rear", u"R"}, {u"4-Rad", u"4"}}};
inline constexpr std::array<ChoiceEntry, 3> engineEntries{
    {{u"Benzin", u"P"}, {u"Diesel", u"D"}, {u"Elektrik", u"E"}}};
inline constexpr std::array<ChoiceEntry, 4> lightEntries{
    {{u"Lang", u"0"}, {u"Klein", u"1"}, {u"Groß", u"2"}, {u"Weit", u"3"}}};

// In the order in which they are filled and read back from their code slots.
inline constexpr std::array<ChoiceList, 5> choiceLists{{
    {u"combo_abs", slots::Abs, absEntries},
    {u"combo_antrieb", slots::Drive, driveEntries},
    {u"combo_motortyp", slots::EngineType, engineEntries},
    {u"combo_frontlichter", slots::FrontLights, lightEntries},
    {u"combo_rücklichter", slots::RearLights, lightEntries},
}};

// The entry that a code read from the file selects. ABS is asymmetric: only "0" means "Nein",
// every other text "Ja". For the other lists a code outside the table selects nothing.
std::optional<int> positionForCode(int list, QStringView code);
// The choice list whose code a slot holds, or nothing.
std::optional<int> choiceListOfSlot(int slot);

inline constexpr std::array<QStringView, 79> vehicles{{
    u"LANDSTAL", u"IDAHO",    u"STINGER",  u"LINERUN",  u"PEREN",    u"SENTINEL", u"PATRIOT",
    u"FIRETRUK", u"TRASH",    u"STRETCH",  u"MANANA",   u"INFERNUS", u"PONY",     u"MULE",
    u"CHEETAH",  u"AMBULAN",  u"FBICAR",   u"MOONBEAM", u"ESPERANT", u"TAXI",     u"KURUMA",
    u"BOBCAT",   u"MRWHOOP",  u"BFINJECT", u"POLICE",   u"ENFORCER", u"SECURICA", u"BANSHEE",
    u"RHINO",    u"BARRACKS", u"TRAIN",    u"DODO",     u"COACH",    u"CABBIE",   u"STALLION",
    u"RUMPO",    u"RCBANDIT", u"MAFIA",    u"AIRTRAIN", u"DEADDODO", u"FLATBED",  u"YANKEE",
    u"GOLFCART", u"VOODOO",   u"WASHING",  u"CUBAN",    u"ROMERO",   u"PACKER",   u"ADMIRAL",
    u"GANGBUR",  u"ZEBRA",    u"TOPFUN",   u"GLENDALE", u"OCEANIC",  u"HERMES",   u"SABRE1",
    u"SABRETUR", u"PHEONIX",  u"WALTON",   u"REGINA",   u"COMET",    u"DELUXO",   u"BURRITO",
    u"SPAND",    u"BAGGAGE",  u"KAUFMAN",  u"RANCHER",  u"FBIRANCH", u"VIRGO",    u"GREENWOO",
    u"HOTRING",  u"SANDKING", u"BLISTAC",  u"BOXVILLE", u"BENSON",   u"DESPERAD", u"LOVEFIST",
    u"BLOODRA",  u"BLOODRB",
}};

} // namespace tarvik::fields
