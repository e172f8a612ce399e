#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tarvik {

// Layouts are given in twips; 15 twips make one logical pixel, so Qt's device-pixel ratio
// takes care of high-DPI screens.
constexpr int twips(int value)
{
    return (value >= 0 ? value + 7 : value - 7) / 15;
}

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

// A control's place as a layout table gives it.
struct TwipsRect
{
    int left;
    int top;
    int width;
    int height;
};

constexpr QRect twipsRect(const TwipsRect &rect)
{
    return twipsRect(rect.left, rect.top, rect.width, rect.height);
}

constexpr QSize twipsSize(int width, int height)
{
    return QSize(twips(width), twips(height));
}

constexpr QPoint twipsPoint(int left, int top)
{
    return QPoint(twips(left), twips(top));
}

} // namespace tarvik
