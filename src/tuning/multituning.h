#pragma once

#include "document/car_record.h"
#include "settings/setting_keys.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <functional>
#include <optional>

namespace tarvik {

class HandlingEditor;
class Messages;
class SettingsStore;

namespace multituning {

// What the batch writes into every vehicle, in this order: a remembered value or a fixed text.
struct BatchStep
{
    int slot;
    int value; // a settings::MultituningValue, or Fixed
    QStringView fixedText;
};

inline constexpr int Fixed = -1;

inline constexpr std::array<BatchStep, 10> batch{{
    {slots::GripMultiplier, settings::Grip, {}},
    {slots::TopSpeed, settings::TopSpeed, {}},
    {slots::Acceleration, settings::Acceleration, {}},
    {slots::Drive, Fixed, u"4"},
    {slots::EngineType, Fixed, u"P"},
    {slots::BrakeStrength, settings::Brakes, {}},
    {slots::Abs, Fixed, u"1"},
    {slots::DamageMultiplier, settings::Damage, {}},
    {slots::Price, Fixed, u"99999999"},
    {slots::CentreOfMassZ, settings::CentreOfMassZ, {}},
}};

// The slot a remembered value is written into.
constexpr int slotFor(settings::MultituningValue value)
{
    for (const BatchStep &step : batch) {
        if (step.value == value)
            return step.slot;
    }
    return -1;
}

// The six remembered values, indexed by settings::MultituningValue.
using Values = std::array<QString, settings::multituning.size()>;

// One read of the store: the batch never mixes two states of the settings.
Values readValues(const SettingsStore &store);
// The remembered values if every one is a single value; otherwise a message names the first
// that is not, and there is nothing to write.
std::optional<Values> readWholeValues(const SettingsStore &store, Messages &messages);

// How the batch tells the window where it is: after each vehicle, and after the last one,
// before the save.
struct Progress
{
    std::function<void(const QString &status, float value)> vehicleWritten;
    std::function<void()> vehiclesWritten;
};

// The progress shown after vehicle i of n: worked out in double, shown in single precision.
float progressAfter(int i, int n);

// The vehicles of the list that the batch could not write, in list order.
struct Skipped
{
    QStringList notFound;   // not in the file
    QStringList incomplete; // a line without all its values, or too far down the file

    qsizetype size() const { return notFound.size() + incomplete.size(); }
};

// Writes the batch into every vehicle of the list that can be located, without the save and
// without a message: the caller names the rest once.
Skipped writeEveryVehicle(HandlingEditor &editor, const Values &values, const Progress &progress);

// The whole batch: the values read once and checked once, every vehicle written, one message for
// those that could not be, and the file saved once; not at all when no vehicle could be written.
// What the batch says goes through messages; the save tells through the editor's own.
void tuning(HandlingEditor &editor, const SettingsStore &store, Messages &messages,
            const Progress &progress = {});
// The same with the six values as they are given, each a single value: the batch needs them, not
// their storage.
void tuning(HandlingEditor &editor, const Values &values, Messages &messages,
            const Progress &progress = {});

} // namespace multituning
} // namespace tarvik
