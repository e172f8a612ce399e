#pragma once

#include <QString>

namespace tarvik {

// One replacement in the text: length characters from the 0-based offset become text.
struct TextEdit
{
    qsizetype offset = 0;
    qsizetype length = 0;
    QString text;
};

} // namespace tarvik
