#pragma once

#include "document/car_record.h"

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
    {slots::GripMultiplier, u"2.5"},
    {slots::TopSpeed, u"500"},
    {slots::Acceleration, u"70"},
    {slots::Drive, u"4"},
    {slots::EngineType, u"P"},
    {slots::BrakeStrength, u"20.0"},
    {slots::Abs, u"1"},
}};
inline constexpr std::array<Step, 2> indestructibleSteps{
    {{slots::DamageMultiplier, u"0"}, {slots::Price, u"99999999"}}};
inline constexpr std::array<Step, 1> unsinkableSteps{{{slots::Submersion, u"-1"}}};
inline constexpr std::array<Step, 1> noRoofSteps{{{slots::CentreOfMassZ, u"-1.4"}}};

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
