#pragma once

#include <QStringView>

namespace tarvik {

// The decimal number at the start of a text, 0 where there is none ("Text1" gives 0).
double numericValue(QStringView text);

} // namespace tarvik
