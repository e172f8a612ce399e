#include "car_locator.h"

namespace tarvik {

namespace {

bool isBlankOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

} // namespace

// Only an occurrence that is the first token of its line counts, so that "TRAIN" never lands in
// "AIRTRAIN", "SABRE" never in "SABRE1", and a comment never becomes a vehicle. Returns the
// 1-based position of the occurrence, or 0.
qsizetype CarLocator::findOwnLine(QStringView text, QStringView carname)
{
    qsizetype lead = 0;
    while (lead < carname.size() && isBlankOrTab(carname[lead]))
        ++lead;
    const QStringView identifier = carname.sliced(lead);
    if (identifier.isEmpty())
        return 0;
    for (QChar c : identifier) {
        if (isSeparator(c) || c == u'\n')
            return 0;
    }

    for (qsizetype at = text.indexOf(carname); at >= 0; at = text.indexOf(carname, at + 1)) {
        const qsizetype after = at + carname.size();
        if (after >= text.size() || !(isSeparator(text[after]) || text[after] == u'\n'))
            continue;
        qsizetype before = at - 1;
        while (before >= 0 && isBlankOrTab(text[before]))
            --before;
        if (before < 0 || isLineBreak(text[before]))
            return at + 1;
    }
    return 0;
}

CarLocation CarLocator::locate(QStringView text, QStringView carname, int maxParams)
{
    CarLocation result;
    const qsizetype p = findOwnLine(text, carname);
    if (p == 0)
        return result;

    result.outcome = CarLocation::Outcome::Incomplete;
    const int wanted = qBound(0, maxParams, static_cast<int>(result.tokens.size()));
    qsizetype i = p - 1;
    qsizetype tokenStart = -1;
    for (;;) {
        ++i;
        // A token that runs into the end of the text is never completed.
        if (i > text.size())
            return result;
        const QChar c = text[i - 1];
        const bool lineFeed = c == u'\n';
        if (isSeparator(c) || lineFeed) {
            if (tokenStart >= 0) {
                result.tokens[static_cast<std::size_t>(result.tokenCount++)] =
                    text.sliced(tokenStart, i - 1 - tokenStart);
                tokenStart = -1;
            }
        } else if (tokenStart < 0) {
            tokenStart = i - 1;
        }
        // The count test comes before the limit test: a line ending at 100001 is still read.
        if (result.tokenCount == wanted)
            break;
        // The scan never crosses the end of the vehicle's own line.
        if (lineFeed || i > ScanLimit)
            return result;
    }
    result.outcome = CarLocation::Outcome::Located;
    result.textStart = p + carname.size() - 1;
    result.textEnd = i;
    return result;
}

} // namespace tarvik
