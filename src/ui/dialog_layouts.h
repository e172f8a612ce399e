#pragma once

#include "document/flags.h"
#include "layout_grid.h"
#include "twips.h"

// Where the dialogs' controls lie, in twips, each dialog in a namespace of its own; the grid
// they share with the main window is layout_grid.h's.
namespace tarvik::layout {

// "Multituning": a frame of one row for each remembered value, the note of the fixed values
// below it.
namespace mtuning {
// The client area opens at a fixed place on the screen, not centred.
inline constexpr TwipsRect Client{6285, 6135, 6990, 4470};
inline constexpr TwipsRect Label{Margin, Margin, 6735, 495};
inline constexpr TwipsRect Frame{240, 720, 6375, 2535};
// Inside the frame, row by row from 0, the first a row below the frame's caption.
constexpr TwipsRect caption(int row)
{
    return {240, RowPitch * (row + 1), 2175, CaptionHeight};
}
constexpr TwipsRect box(int row)
{
    return {3120, RowPitch * (row + 1), 1455, BoxHeight};
}
inline constexpr TwipsRect FixedValues{240, 3360, 6375, 495};
inline constexpr TwipsRect Ok{1320, 3960, 1815, ButtonHeight};
inline constexpr TwipsRect Cancel{3480, 3960, 1815, ButtonHeight};
} // namespace mtuning

// "öffnen...": the drive and the folders on the left, the files on the right, the name below.
namespace open {
inline constexpr TwipsRect Client{2760, 3750, 5370, 3900};
inline constexpr TwipsRect Drive{Margin, Margin, 2775, ChoiceHeight};
inline constexpr TwipsRect Directories{Margin, 480, 2775, 2565};
inline constexpr TwipsRect Files{3000, 240, 2295, 2820};
inline constexpr TwipsRect FileLabel{Margin, 3120, 855, CaptionHeight};
inline constexpr TwipsRect FileName{720, 3120, 4575, BoxHeight};
inline constexpr TwipsRect Ok{960, 3480, 1575, ButtonHeight};
inline constexpr TwipsRect Cancel{2760, 3480, 1575, ButtonHeight};
} // namespace open

// "Info (über Tarvik)": the picture, the version under it, OK.
namespace about {
inline constexpr TwipsRect Client{2760, 3750, 4080, 4605};
inline constexpr TwipsRect Image{0, Margin, 3975, 3975};
inline constexpr TwipsRect Version{0, 3855, 4080, CaptionHeight};
inline constexpr TwipsRect Ok{1440, 4200, 1215, ButtonHeight};
} // namespace about

// "Zusatzdaten": a frame for each kind of extra line, side by side, so that the longest, the
// flying data, sets the height and even three frames fit a 1366×768 screen. The rows follow the
// main window's grid.
namespace zusatz {
inline constexpr int LabelHeight = CaptionHeight;
inline constexpr int FramesTop = 480;
inline constexpr int CaptionWidth = 2535;
inline constexpr int BoxLeft = 2760;
inline constexpr int BoxWidth = 975;
inline constexpr int FrameWidth = BoxLeft + BoxWidth + Margin;
inline constexpr int FrameBottom = 135; // below the last row
inline constexpr int RestCaptionWidth = 1215;
inline constexpr int RestLeft = 1440;
inline constexpr int RestWidth = FrameWidth - RestLeft - Margin;
constexpr int rowTop(int row)
{
    return RowPitch * row;
}
} // namespace zusatz

// "Merkmale": a frame of two columns of sixteen tick boxes below the note, bit 0 at the top left,
// bit 16 at the top right; the rows lie closer than the grid's.
namespace merkmale {
inline constexpr int LabelHeight = 495; // two lines of the note
inline constexpr int FrameTop = Margin + LabelHeight + Margin;
inline constexpr int BoxesTop = 300; // inside the frame, below its caption
inline constexpr int RowPitch = 300;
inline constexpr int BoxHeight = CaptionHeight;
inline constexpr int ColumnWidth = 3120;
inline constexpr int Rows = flags::Count / 2;
inline constexpr int FrameWidth = Margin + 2 * ColumnWidth + Margin;
inline constexpr int FrameHeight = BoxesTop + Rows * RowPitch + Margin;
inline constexpr int PageWidth = Margin + FrameWidth + Margin;
inline constexpr int PageHeight = FrameTop + FrameHeight + Margin;
} // namespace merkmale

} // namespace tarvik::layout
