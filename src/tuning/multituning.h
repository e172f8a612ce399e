#pragma once

#include <QString>
#include <QStringView>
#include <array>

namespace tarvik {

class HandlingEditor;
class SettingsStore;

namespace multituning {

inline constexpr QStringView Application = u"GTA Tarvik";
inline constexpr QStringView Section = u"Multituning";

// The six remembered values, in the order they are loaded and stored.
struct Setting
{
    QStringView key;
    int box; // index of the dialog's Text and label arrays
    QStringView label;
    QStringView startText;
    int topTwips; // row inside the dialog's frame
};

inline constexpr std::array<Setting, 6> settings{{
    {u"Grip Multiplikator", 5, u"Neuer Grip Multiplikator", u"2.5", 360},
    {u"Höchstgeschwindigkeit", 0, u"Neue Höchstgeschwindigkeit", u"500", 720},
    {u"Beschleunigung", 1, u"Neue Beschleunigung", u"70", 1080},
    {u"Schadenmultiplikator", 2, u"Neuer Schadenmultiplikator", u"0", 1440},
    {u"Massenmittelpunkt Z", 3, u"Neues Zentrum der Masse Z ", u"-1.4", 1800},
    {u"Bremsstärke", 4, u"Neue Bremsstärke", u"20", 2160},
}};

// What the batch writes into every vehicle, in this order: a remembered value or a fixed text.
struct BatchStep
{
    int slot;
    QStringView settingKey; // empty for a fixed text
    QStringView fixedText;
};

inline constexpr std::array<BatchStep, 10> batch{{
    {8, u"Grip Multiplikator", {}},
    {12, u"Höchstgeschwindigkeit", {}},
    {13, u"Beschleunigung", {}},
    {14, {}, u"4"},
    {15, {}, u"P"},
    {16, u"Bremsstärke", {}},
    {18, {}, u"1"},
    {23, u"Schadenmultiplikator", {}},
    {24, {}, u"99999999"},
    {6, u"Massenmittelpunkt Z", {}},
}};

// The progress shown after vehicle i of n: worked out in double, shown in single precision.
float progressAfter(int i, int n);

// Writes the batch into every vehicle of the list and saves the file once.
void tuning(HandlingEditor &editor, const SettingsStore &store);

// The batch's parts: the check of the stored values (false, after a message, when one of them
// is not one token), then the writing of every vehicle, without the save.
bool storedValuesAreWhole(HandlingEditor &editor, const SettingsStore &store);
void writeEveryVehicle(HandlingEditor &editor, const SettingsStore &store);

} // namespace multituning
} // namespace tarvik
