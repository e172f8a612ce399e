#pragma once

#include <QtGlobal>

namespace tarvik {

// Where a vehicle's values lie in the text, in 1-based positions: start is the last character of
// its identifier, end the separator that completed its last value. A write replaces what lies
// after start, up to and without end, so the separator stays the line's terminator.
struct LineRange
{
    qsizetype start = 0;
    qsizetype end = 0;

    bool operator==(const LineRange &) const = default;
};

} // namespace tarvik
