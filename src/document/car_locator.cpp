#include "car_locator.h"

#include "car_record.h"

#include <algorithm>

namespace tarvik {

using syntax::firstLineStart;
using syntax::isBlankOrTab;
using syntax::isSeparator;
using syntax::lineEndFrom;
using syntax::startsLine;

QStringView CarLocator::withoutTrailingBlanks(QStringView carname)
{
    qsizetype size = carname.size();
    while (size > 0 && isBlankOrTab(carname[size - 1]))
        --size;
    return carname.first(size);
}

CarLocator::Identifier CarLocator::identifierOf(QStringView carname)
{
    const QStringView typed = withoutTrailingBlanks(carname);
    qsizetype lead = 0;
    while (lead < typed.size() && isBlankOrTab(typed[lead]))
        ++lead;
    const QStringView identifier = typed.sliced(lead);
    for (QChar c : identifier) {
        if (isSeparator(c) || c == u'\n')
            return {};
    }
    return {identifier, lead};
}

bool CarLocator::isOwnLineAt(QStringView text, QStringView carname, const Identifier &identifier,
                             qsizetype at)
{
    const qsizetype after = at + identifier.text.size();
    if (at < 0 || after > text.size() || text.sliced(at, identifier.text.size()) != identifier.text)
        return false;
    // The end of the text ends a token as a line break does.
    if (after < text.size() && !(isSeparator(text[after]) || text[after] == u'\n'))
        return false;
    const qsizetype mark = firstLineStart(text);
    qsizetype lineStart = at;
    while (lineStart > mark && isBlankOrTab(text[lineStart - 1]))
        --lineStart;
    if (!startsLine(text, lineStart))
        return false;
    // Blanks that carname starts with must stand in front of the identifier, too.
    const qsizetype lead = identifier.lead;
    return at - lead >= lineStart && text.sliced(at - lead, lead) == carname.first(lead);
}

// Only an occurrence that is the first token of its line counts, so that "TRAIN" never lands in
// "AIRTRAIN", "SABRE" never in "SABRE1", and a comment never becomes a vehicle. Returns the
// 1-based position of the first such occurrence of carname in the whole text, 0 if there is none.
qsizetype CarLocator::findOwnLine(QStringView text, QStringView carname)
{
    const Identifier identifier = identifierOf(carname);
    if (identifier.text.isEmpty())
        return 0;
    // The whole text, however long: a vehicle that is not in it must read as not found, and one
    // search through the largest file a load takes costs a few milliseconds.
    for (qsizetype at = text.indexOf(identifier.text); at >= 0;
         at = text.indexOf(identifier.text, at + 1)) {
        if (isOwnLineAt(text, carname, identifier, at))
            return at - identifier.lead + 1;
    }
    return 0;
}

QHash<QString, qsizetype> CarLocator::ownLines(QStringView text, qsizetype limit)
{
    // As isOwnLineAt() has it: a line starts behind a line feed or any carriage return, and its
    // identifier is all up to the first separator or line feed, after blanks and tabs.
    QHash<QString, qsizetype> result;
    const qsizetype size = text.size();
    for (qsizetype lineStart = firstLineStart(text); lineStart < size && lineStart < limit;) {
        qsizetype at = lineStart;
        while (at < size && isBlankOrTab(text[at]))
            ++at;
        qsizetype end = at;
        while (end < size && !isSeparator(text[end]) && text[end] != u'\n')
            ++end;
        // Searching from the start, the first line of an identifier is the first one found.
        if (end > at && at < limit) {
            if (const QString identifier = text.sliced(at, end - at).toString();
                !result.contains(identifier))
                result.insert(identifier, at + 1);
        }
        lineStart = lineEndFrom(text, end) + 1;
    }
    return result;
}

CarLocation CarLocator::locate(QStringView text, QStringView carname, int maxParams,
                               qsizetype ownLine, qsizetype limit)
{
    CarLocation result;
    // A hint from a text that has changed since would cut the tokens out of another line.
    const Identifier identifier = identifierOf(carname);
    const bool hintHolds = ownLine > 0 && !identifier.text.isEmpty()
                           && isOwnLineAt(text, carname, identifier, ownLine - 1 + identifier.lead);
    const qsizetype p = hintHolds ? ownLine : findOwnLine(text, carname);
    if (p == 0)
        return result;
    result.outcome = CarLocation::Outcome::Incomplete;
    // A line that starts beyond the limit can never be read to its end.
    if (p > limit) {
        result.beyondLimit = true;
        return result;
    }
    result.position = p;

    // The whole own line is read, up to its end or its comment: its number of values decides
    // whether it is a vehicle of this game at all.
    const int wanted = qBound(0, maxParams, static_cast<int>(result.tokens.size()));
    int tokens = 0;
    qsizetype completed = 0; // the position of the character that completed token wanted
    for (qsizetype at = syntax::nextToken(text, p - 1); syntax::isTokenAt(text, at);
         at = syntax::nextToken(text, at)) {
        const qsizetype end = syntax::tokenEnd(text, at);
        if (tokens < wanted) {
            const auto k = static_cast<std::size_t>(tokens);
            result.tokens[k] = text.sliced(at, end - at);
            result.spans[k] = {at, end - at};
            result.tokenCount = tokens + 1;
            if (tokens + 1 == wanted)
                completed = end + 1;
        }
        ++tokens;
        at = end;
    }
    result.valueCount = std::max(0, tokens - 1);
    if (result.valueCount != CarRecord::ValueCount || result.tokenCount < wanted)
        return result;
    // A line ending at 100001 is still read.
    if (completed > limit + 1) {
        result.beyondLimit = true;
        return result;
    }
    result.outcome = CarLocation::Outcome::Located;
    // From the identifier as it stands in the text, whatever blanks were typed after it.
    result.range = {p + withoutTrailingBlanks(carname).size() - 1, completed};
    return result;
}

} // namespace tarvik
