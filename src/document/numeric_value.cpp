/*
 * Finds the longest signed decimal number by hand and converts only that slice, so "-1.5x" gives
 * -1.5 and "1e5" gives 1.
 */
#include "numeric_value.h"

namespace tarvik {

double numericValue(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    bool digits = false;
    // isDigit() also accepts digits of other scripts; the bound of 128 keeps the scan to ASCII.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        digits = true;
    }
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    bool ok = false;
    const double value = text.sliced(start, i - start).toDouble(&ok);
    return ok ? value : 0;
}

} // namespace tarvik
