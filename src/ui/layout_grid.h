#pragma once

// The grid that the main window and the dialogs share, in twips: where a caption stands in its
// row, how high a row's boxes are, how far apart the rows and the edges lie.
namespace tarvik::layout {

inline constexpr int Margin = 120; // from a window's edge, and between controls
inline constexpr int RowPitch = 360;
inline constexpr int CaptionLeft = 120;
inline constexpr int CaptionHeight = 255; // a caption, or any label of one line
inline constexpr int BoxHeight = 285;     // a text box
inline constexpr int ChoiceHeight = 315;  // a drop-down list
inline constexpr int ButtonHeight = 375;  // a dialog's OK and Abbrechen

} // namespace tarvik::layout
