#pragma once

#include "document/field_table.h"
#include "layout_grid.h"
#include "twips.h"

#include <array>

// Where the main window's controls lie, in twips; the rows come from the field table.
namespace tarvik::layout {

inline constexpr int ClientWidth = 9120;
inline constexpr int ClientHeight = 5310;

// The controls outside the frames. The logo reaches past the window's left edge, as it was drawn.
inline constexpr TwipsRect Image{-480, 360, 3855, 2175};
inline constexpr TwipsRect SearchButton{360, 2520, 1455, 255};
inline constexpr TwipsRect SearchText{1920, 2520, 1095, 285};
inline constexpr TwipsRect VehicleList{360, 3000, 2655, 315};
inline constexpr TwipsRect LoadButton{360, 3480, 2655, 495};
inline constexpr TwipsRect SaveButton{360, 4080, 2655, 495};
inline constexpr TwipsRect TabStrip{3360, 480, 5535, 4095};
inline constexpr TwipsRect ProgressBar{0, 4800, 9135, 255};

// The hidden boxes: the identifier, the flags and the line range.
inline constexpr TwipsRect IdentifierBox{7080, 240, 1695, 195};
inline constexpr TwipsRect FlagsBox{840, 3240, 975, 285};
inline constexpr TwipsRect TextStartBox{840, 3600, 975, 285};
inline constexpr TwipsRect TextEndBox{840, 3960, 975, 285};

// The status bar, and its panels: the first takes what the two fixed ones on the right leave.
inline constexpr int StatusBarTop = 5055;
inline constexpr int StatusBarHeight = 255;
inline constexpr int StatusPanelTop = 30;
inline constexpr int StatusPanelWidth = 1440;
inline constexpr int StatusPanelGap = 30;

// The five frames share one place; each has its own height.
inline constexpr int FrameLeft = 3600;
inline constexpr int FrameTop = 960;
inline constexpr int FrameWidth = 5055;

// The rows of every frame, on the grid of layout_grid.h.
inline constexpr int BoxLeft = 2040;
inline constexpr int BoxWidth = 855;
inline constexpr int HintLeft = 3000;
inline constexpr int HintWidth = 1815;
inline constexpr int HintHeight = CaptionHeight;
inline constexpr int CodeBoxLeft = 1200; // the hidden code slot behind a choice list

// How the rows of one frame are laid out, where it differs from the grid.
struct FrameLayout
{
    int height;
    int labelWidth;
    int choiceWidth;
    int choiceHintLeft;
    int choiceHintWidth;
    std::array<int, 8> hintWidths; // 0: the common HintWidth
};

// In tab order: engine, aufhängung, bremsen, allgemein, dimensionen.
inline constexpr std::array<FrameLayout, fields::tabs.size()> frames{{
    {3375, 2295, 1815, 3960, 735, {}},
    {2895, 1815, 0, 0, 0, {}},
    {1575, 1815, 1815, 3960, 855, {}},
    {2655, 1815, 1575, 3720, 615, {}},
    {3015, 2295, 0, 0, 0, {1575, 1815, 1695, 1695, 1815, 1695, 1935}},
}};

// Caption labels whose width is not their frame's.
struct LabelWidth
{
    int slot;
    int width;
};

inline constexpr std::array<LabelWidth, 4> labelWidthExceptions{{
    {slots::Depth, 735},
    {slots::Gears, 2895},
    {slots::Drive, 2655},
    {slots::EngineType, 3015},
}};

// The caption label's width of a field.
constexpr int labelWidth(const fields::Field &field)
{
    for (const LabelWidth &exception : labelWidthExceptions) {
        if (exception.slot == field.slot)
            return exception.width;
    }
    return frames[static_cast<std::size_t>(field.tab)].labelWidth;
}

// The frames, by tab index, in the order start-up hides and disables them and the open dialog
// enables them: dimensionen, bremsen, aufhängung, engine, allgemein.
inline constexpr std::array<int, 5> HideOrder{fields::DimensionsTab, fields::BrakesTab,
                                              fields::SuspensionTab, fields::EngineTab,
                                              fields::GeneralTab};
// The order in which the tab switch compares the selected key: allgemein, engine,
// dimensionen, aufhängung, bremsen.
inline constexpr std::array<int, 5> SwitchOrder{fields::GeneralTab, fields::EngineTab,
                                                fields::DimensionsTab, fields::SuspensionTab,
                                                fields::BrakesTab};

} // namespace tarvik::layout
