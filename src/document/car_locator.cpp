#include "car_locator.h"

namespace tarvik {

namespace {

bool isBlankOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

// A line ends at a line feed, or at a carriage return that no line feed follows (old Mac files,
// or a stray one): no scan may run from one line into the next.
bool endsLine(QStringView text, qsizetype offset)
{
    const QChar c = text[offset];
    return c == u'\n' || (c == u'\r' && (offset + 1 == text.size() || text[offset + 1] != u'\n'));
}

} // namespace

// Only an occurrence that is the first token of its line counts, so that "TRAIN" never lands in
// "AIRTRAIN", "SABRE" never in "SABRE1", and a comment never becomes a vehicle. Looking at line
// starts alone is also much faster than searching every character. Returns the 1-based position
// of the first such occurrence of carname, 0 if there is none, or LimitPassed once the lines
// start beyond the scan limit, where nothing can be located.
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

    // The next carriage return at or after the line looked at, -1 when there is none: searched
    // for apart from the line feeds, since either can end a line.
    qsizetype nextCr = text.indexOf(u'\r');
    for (qsizetype lineStart = 0; lineStart < text.size();) {
        if (lineStart >= ScanLimit)
            return LimitPassed;
        qsizetype first = lineStart;
        while (first < text.size() && isBlankOrTab(text[first]))
            ++first;
        const qsizetype after = first + identifier.size();
        // Blanks that carname starts with must stand in front of the identifier, too.
        if (first - lead >= lineStart && after < text.size()
            && text.sliced(first, identifier.size()) == identifier
            && (isSeparator(text[after]) || text[after] == u'\n')
            && text.sliced(first - lead, lead) == carname.first(lead)) {
            return first - lead + 1;
        }
        const qsizetype lineFeed = text.indexOf(u'\n', first);
        if (nextCr >= 0 && nextCr < first)
            nextCr = text.indexOf(u'\r', first);
        while (nextCr >= 0 && (lineFeed < 0 || nextCr < lineFeed) && !endsLine(text, nextCr))
            nextCr = text.indexOf(u'\r', nextCr + 1);
        const qsizetype end =
            nextCr >= 0 && (lineFeed < 0 || nextCr < lineFeed) ? nextCr : lineFeed;
        if (end < 0)
            break;
        lineStart = end + 1;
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
    if (p == LimitPassed)
        return result;

    const int wanted = qBound(0, maxParams, static_cast<int>(result.tokens.size()));
    qsizetype i = p - 1;
    qsizetype tokenStart = -1;
    for (;;) {
        ++i;
        // A token that runs into the end of the text is never completed.
        if (i > text.size())
            return result;
        const QChar c = text[i - 1];
        if (isSeparator(c) || c == u'\n') {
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
        if (endsLine(text, i - 1) || i > ScanLimit)
            return result;
    }
    result.outcome = CarLocation::Outcome::Located;
    result.textStart = p + carname.size() - 1;
    result.textEnd = i;
    return result;
}

} // namespace tarvik
