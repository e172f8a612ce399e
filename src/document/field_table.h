#pragma once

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

inline constexpr int NoChoiceList = -1;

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

// In tab order, then row order. Slot 29 and slot 99 have no row.
inline constexpr std::array<Field, 31> table{{
    {0, 1, 8, u"Grip Multiplikator", u"[ 0.5 bis 2 ]", NoChoiceList, Number::Decimal},
    {0, 2, 9, u"Grip - Loss", u"[ 0 bis 1 ]", NoChoiceList, Number::Decimal},
    {0, 3, 10, u"Grip - Bias", u"[ 0 bis 1 ]", NoChoiceList, Number::Decimal},
    {0, 4, 11, u"Gänge", u"[ 1 bis 4 ]", NoChoiceList, Number::Integer},
    {0, 5, 12, u"Höchstgeschwindigkeit", u"( in Km/h ) [ 1 bis 500 ]", NoChoiceList,
     Number::Decimal},
    {0, 6, 13, u"Beschleunigung", u"( in ms^2 ) [ 1 bis 50000 ]", NoChoiceList, Number::Decimal},
    {0, 7, 14, u"Antrieb", u"[ F/R/4 ]", 1, Number::None},
    {0, 8, 15, u"Motortyp", u"[ P/D/E ]", 2, Number::None},
    {1, 1, 19, u"Radeinschlag", u"[ 10 bis 40 ]", NoChoiceList, Number::Decimal},
    {1, 2, 20, u"Kraftniveau", u"[ >0 ]", NoChoiceList, Number::Decimal},
    {1, 3, 21, u"Dämpfungslimit", u"[ >0 ]", NoChoiceList, Number::Decimal},
    {1, 4, 25, u"Oberes Limit", u"[ -1 bis 1 ]", NoChoiceList, Number::Decimal},
    {1, 5, 26, u"Unteres Limit", u"[ -1 bis 1 ]", NoChoiceList, Number::Decimal},
    {1, 6, 27, u"Bias between F/R", u"[ -1 bis 1 ]", NoChoiceList, Number::Decimal},
    {1, 7, 28, u"Anti-tauchmultiplikator", u"[ -1 bis 1 ]", NoChoiceList, Number::Decimal},
    {2, 1, 16, u"Bremssträrke", u"[ 0.1 bis 10 ]", NoChoiceList, Number::Decimal},
    {2, 2, 17, u"Break Bias", u"[ 0 bis 1 ]", NoChoiceList, Number::Decimal},
    {2, 3, 18, u"ABS", u"[ 0 oder 1 ]", 0, Number::Integer},
    {3, 1, 0, u"Masse", u"( in Kg ) [ 1 bis 50000 ]", NoChoiceList, Number::Decimal},
    {3, 2, 22, u"Ped Seat Offset", u"( in meter ) [ 0 bis 1 ]", NoChoiceList, Number::Decimal},
    {3, 3, 23, u"Schadenmultiplikator", u"[ 0.2 bis 5.0 ]", NoChoiceList, Number::Decimal},
    {3, 4, 24, u"Preis", u"( in $ ) [ 1 bis 100000 ]", NoChoiceList, Number::Integer},
    {3, 5, 30, u"Frontlichter", u"[ 0,1,2 ]", 3, Number::Integer},
    {3, 6, 31, u"Rücklichter", u"[ 0,1,2 ]", 4, Number::Integer},
    {4, 1, 1, u"Breite (x)", u"( in meter ) [ 0 bis 20 ]", NoChoiceList, Number::Decimal},
    {4, 2, 2, u"Höhe (y)", u"( in meter ) [ 0 bis 20 ]", NoChoiceList, Number::Decimal},
    {4, 3, 3, u"Tiefe (z)", u"( in meter ) [ 0 bis 20 ]", NoChoiceList, Number::Decimal},
    {4, 4, 4, u"Zentrum der Masse X", u"( in meter ) [ -10 bis 10 ]", NoChoiceList,
     Number::Decimal},
    {4, 5, 5, u"Zentrum der Masse Y", u"( in meter ) [ -10 bis 10 ]", NoChoiceList,
     Number::Decimal},
    {4, 6, 6, u"Zentrum der Masse Z", u"( in meter ) [ -10 bis 10 ]", NoChoiceList,
     Number::Decimal},
    {4, 7, 7, u"Taucht unter Wasser", u"( in % ) [ 10 bis 120 ]", NoChoiceList, Number::Integer},
}};

// The field on which a slot is edited; nullptr for slots 29 and 99.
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

inline constexpr int AbsList = 0;

// In the order in which they are filled and read back from their code slots.
inline constexpr std::array<ChoiceList, 5> choiceLists{{
    {u"combo_abs", 18, absEntries},
    {u"combo_antrieb", 14, driveEntries},
    {u"combo_motortyp", 15, engineEntries},
    {u"combo_frontlichter", 30, lightEntries},
    {u"combo_rücklichter", 31, lightEntries},
}};

// The entry that a code read from the file selects. ABS is asymmetric: only "0" means "Nein",
// every other text "Ja". For the other lists a code outside the table selects nothing.
std::optional<int> positionForCode(int list, QStringView code);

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
