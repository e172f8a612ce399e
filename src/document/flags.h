#pragma once

#include <QString>
#include <QStringView>
#include <array>

// A vehicle's flags, its 30th value: a hexadecimal number whose every bit switches a property of
// the vehicle. The dialog builds its tick boxes from this table.
namespace tarvik::flags {

struct Flag
{
    QStringView caption;
    QStringView gameName; // as the game names the bit; empty where it has no known name
};

// Bit k, the value 2^k, at index k.
inline constexpr std::array<Flag, 32> table{{
    {u"Schub im 1. Gang", u"1G_BOOST"},
    {u"Schub im 2. Gang", u"2G_BOOST"},
    {u"Motorhaube öffnet nach vorn", u"REV_BONNET"},
    {u"Kofferraum hängt oben", u"HANGING_BOOT"},
    {u"Keine Türen", u"NO_DOORS"},
    {u"Transporter", u"IS_VAN"},
    {u"Bus", u"IS_BUS"},
    {u"Tiefer Sitz", u"IS_LOW"},
    {u"Doppelauspuff", u"DBL_EXHAUST"},
    {u"Heckklappe", u"TAILGATE_BOOT"},
    {u"Kofferraum schwingt nicht", u"NOSWING_BOOT"},
    {u"Stabilisator für Computerfahrer", u"NONPLAYER_STABILISER"},
    {u"Neutrales Fahrverhalten", u"NEUTRALHANDLING"},
    {u"Ohne Dach", u"HAS_NO_ROOF"},
    {u"Großes Fahrzeug", u"IS_BIG"},
    {u"Halogenscheinwerfer", u"HALOGEN_LIGHTS"},
    {u"Motorrad", u"IS_BIKE"},
    {u"Hubschrauber", u"IS_HELI"},
    {u"Flugzeug", u"IS_PLANE"},
    {u"Boot", u"IS_BOAT"},
    {u"Kein Auspuff", u"NO_EXHAUST"},
    {u"Hinterrad zuerst", u"REARWHEEL_1ST"},
    {u"Handbremse blockiert Reifen", u"HANDBRAKE_TYRE"},
    {u"Sitzen im Boot", u"SIT_IN_BOAT"},
    {u"Breite Hinterreifen", u"FAT_REARW"},
    {u"Schmale Vorderreifen", u"NARROW_FRONTW"},
    {u"Gut im Sand", u"GOOD_INSAND"},
    // The game sets it for some helicopters and planes, without a name of its own.
    {u"Bit 27 (Hubschrauber, Flugzeuge)", {}},
    {u"Bit 28", {}},
    {u"Bit 29", {}},
    {u"Bit 30", {}},
    {u"Bit 31", {}},
}};

inline constexpr int Count = static_cast<int>(table.size());

// How the game reads the flags: C's hexadecimal reader, which takes the longest start of the text
// that forms a number, "0x" in front allowed, and silently drops the rest.
struct Reading
{
    bool whole = false; // the text is one hexadecimal number of at most 32 bits, all of it read
    quint32 value = 0;  // what the game reads
};

Reading read(QStringView text);

// The text with one bit set or cleared, written as the file writes it: the prefix it had, as many
// digits at least as it had (its leading zeros kept) and the case of its letters, capitals where
// it had none. Only for a text that reads whole; any other comes back as it was.
QString withBit(QStringView text, int bit, bool on);

// The text of a value whose bits were set to value, in the style of text (as withBit).
QString written(QStringView text, quint32 value);

// One German sentence on what the game reads where the text is no whole hexadecimal number;
// empty where it is.
QString readingNote(QStringView text);

} // namespace tarvik::flags
