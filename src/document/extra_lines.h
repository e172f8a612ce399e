#pragma once

#include "field_table.h"

#include <QStringView>
#include <array>
#include <span>

// The three kinds of line that carry a boat's, a bike's and a flying vehicle's own data: a
// marker as the line's first token, then the identifier, then the values. The dialog builds its
// frames and rows from this table.
namespace tarvik::extra {

struct Value
{
    QStringView caption;
    QStringView gameName; // as the game's own file header names the value
};

struct Kind
{
    char16_t marker;
    QStringView boxName;   // the dialog's control array of this kind's values: Boot(1), ...
    QStringView frameName; // objectName of its frame
    QStringView title;
    std::span<const Value> values;
};

inline constexpr std::array<Value, 14> boatValues{{
    {u"Schub Y", u"ThrustY"},
    {u"Schub Z", u"ThrustZ"},
    {u"Schubpunkt Z", u"ThrustAppZ"},
    {u"Gleitkraft", u"AqPlaneForce"},
    {u"Gleitgrenze", u"AqPlaneLimit"},
    {u"Gleitversatz", u"AqPlaneOffset"},
    {u"Wellenklang", u"WaveAudioMult"},
    {u"Bewegungswiderstand X", u"MoveResX"},
    {u"Bewegungswiderstand Y", u"MoveResY"},
    {u"Bewegungswiderstand Z", u"MoveResZ"},
    {u"Drehwiderstand X", u"TurnResX"},
    {u"Drehwiderstand Y", u"TurnResY"},
    {u"Drehwiderstand Z", u"TurnResZ"},
    {u"Kamerahöhe hinten", u"LookLRBehindCamHeight"},
}};

inline constexpr std::array<Value, 15> bikeValues{{
    {u"Schwerpunkt vorgebeugt", u"LeanFwdCOM"},
    {u"Kraft vorgebeugt", u"LeanFwdForce"},
    {u"Schwerpunkt zurückgelehnt", u"LeanBackCOM"},
    {u"Kraft zurückgelehnt", u"LeanBackForce"},
    {u"Größte Schräglage", u"MaxLean"},
    {u"Schräglage volle Animation", u"FullAnimLean"},
    {u"Gewünschte Schräglage", u"DesLean"},
    {u"Lenkung nach Tempo", u"SpeedSteer"},
    {u"Lenkung beim Rutschen", u"SlipSteer"},
    {u"Schwerpunkt Z ohne Fahrer", u"NoPlayerCOMz"},
    {u"Wheelie-Winkel", u"WheelieAng"},
    {u"Stoppie-Winkel", u"StoppieAng"},
    {u"Wheelie-Lenkung", u"WheelieSteer"},
    {u"Wheelie-Stabilität", u"WheelieStabMult"},
    {u"Stoppie-Stabilität", u"StoppieStabMult"},
}};

inline constexpr std::array<Value, 18> flyingValues{{
    {u"Schub", u"Thrust"},
    {u"Schubabfall", u"ThrustFallOff"},
    {u"Gieren", u"Yaw"},
    {u"Gierstabilität", u"YawStab"},
    {u"Seitenschlupf", u"SideSlip"},
    {u"Rollen", u"Roll"},
    {u"Rollstabilität", u"RollStab"},
    {u"Nicken", u"Pitch"},
    {u"Nickstabilität", u"PitchStab"},
    {u"Formauftrieb", u"FormLift"},
    {u"Anstellauftrieb", u"AttackLift"},
    {u"Bewegungswiderstand", u"MoveRes"},
    {u"Drehwiderstand X", u"TurnResX"},
    {u"Drehwiderstand Y", u"TurnResY"},
    {u"Drehwiderstand Z", u"TurnResZ"},
    {u"Geschwindigkeitswiderstand X", u"SpeedResX"},
    {u"Geschwindigkeitswiderstand Y", u"SpeedResY"},
    {u"Geschwindigkeitswiderstand Z", u"SpeedResZ"},
}};

// Indexes into kinds, in the order the dialog shows them.
inline constexpr int Boat = 0;
inline constexpr int Bike = 1;
inline constexpr int Flying = 2;

inline constexpr std::array<Kind, 3> kinds{{
    {u'%', u"Boot", u"boot", u"Bootsdaten", boatValues},
    {u'!', u"Motorrad", u"motorrad", u"Motorraddaten", bikeValues},
    {u'$', u"Flug", u"flug", u"Flugdaten", flyingValues},
}};

inline constexpr int KindCount = static_cast<int>(kinds.size());

// The game reads every value of these lines as a decimal number.
inline constexpr fields::Number ValueNumber = fields::Number::Decimal;

inline constexpr int valueCount(int kind)
{
    return static_cast<int>(kinds[static_cast<std::size_t>(kind)].values.size());
}

// The kind whose marker a whole token is, or -1.
inline constexpr int kindOfMarker(QStringView token)
{
    for (int k = 0; k < KindCount; ++k) {
        if (token.size() == 1 && token[0] == kinds[static_cast<std::size_t>(k)].marker)
            return k;
    }
    return -1;
}

} // namespace tarvik::extra
