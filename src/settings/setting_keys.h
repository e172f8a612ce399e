#pragma once

#include <QStringView>
#include <array>

// Every address the program keeps in the settings store. Nothing else reads or writes the store.
namespace tarvik::settings {

inline constexpr QStringView Application = u"GTA Tarvik";

struct Address
{
    QStringView section;
    QStringView key;
};

// The directory of the file loaded last through the open dialog.
inline constexpr Address GtaPath{u"Settings", u"GTA Path"};

// The six values of the batch, indexed by MultituningValue, in the order they are stored.
enum MultituningValue { Grip, TopSpeed, Acceleration, Damage, CentreOfMassZ, Brakes };

inline constexpr std::array<Address, 6> multituning{{
    {u"Multituning", u"Grip Multiplikator"},
    {u"Multituning", u"Höchstgeschwindigkeit"},
    {u"Multituning", u"Beschleunigung"},
    {u"Multituning", u"Schadenmultiplikator"},
    {u"Multituning", u"Massenmittelpunkt Z"},
    {u"Multituning", u"Bremsstärke"},
}};

} // namespace tarvik::settings
