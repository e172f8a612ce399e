#pragma once

#include <QStringView>
#include <array>
#include <span>

namespace tarvik {

class HandlingEditor;

namespace presets {

struct Step
{
    int slot;
    QStringView text;
};

struct Preset
{
    QStringView name; // objectName of the menu item
    QStringView caption;
    std::span<const Step> steps; // in the order they are written
};

inline constexpr std::array<Step, 7> turboSteps{{
    {8, u"2.5"},
    {12, u"500"},
    {13, u"70"},
    {14, u"4"},
    {15, u"P"},
    {16, u"20.0"},
    {18, u"1"},
}};
inline constexpr std::array<Step, 2> indestructibleSteps{{{23, u"0"}, {24, u"99999999"}}};
inline constexpr std::array<Step, 1> unsinkableSteps{{{7, u"-1"}}};
inline constexpr std::array<Step, 1> noRoofSteps{{{6, u"-1.4"}}};

// In menu order.
inline constexpr std::array<Preset, 4> table{{
    {u"turbo", u"Turbosetting", turboSteps},
    {u"unkaputtbar", u"Unzerstörbar", indestructibleSteps},
    {u"unsinkable", u"Unsinkbar", unsinkableSteps},
    {u"noroof", u"Nicht auf Dach liegenbleiben", noRoofSteps},
}};

// Writes the preset's texts into the record and nothing else: the choice lists do not follow.
void apply(HandlingEditor &editor, const Preset &preset);

} // namespace presets
} // namespace tarvik
