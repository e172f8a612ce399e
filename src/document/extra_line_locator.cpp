#include "extra_line_locator.h"

namespace tarvik {

using syntax::isBlankOrTab;
using syntax::startsLine;
using syntax::tokenEnd;

namespace {

// The offset of the line's next token at or after from, or where its values end.
qsizetype skipBlanks(QStringView text, qsizetype from)
{
    return syntax::nextToken(text, from);
}

} // namespace

ExtraLineLocator::Index ExtraLineLocator::index(QStringView text)
{
    Index result;
    for (int kind = 0; kind < extra::KindCount; ++kind) {
        const QChar marker(extra::kinds[static_cast<std::size_t>(kind)].marker);
        for (qsizetype at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, at + 1)) {
            qsizetype lineStart = at;
            while (lineStart > 0 && isBlankOrTab(text[lineStart - 1]))
                --lineStart;
            // The marker must be the line's first token, whole.
            if (!startsLine(text, lineStart) || at + 1 >= text.size()
                || !isBlankOrTab(text[at + 1]))
                continue;
            const qsizetype identifierStart = skipBlanks(text, at + 1);
            const qsizetype identifierEnd = tokenEnd(text, identifierStart);
            if (identifierEnd == identifierStart)
                continue;
            const QString identifier =
                text.sliced(identifierStart, identifierEnd - identifierStart).toString();
            auto entry = result.entries.find(identifier);
            if (entry == result.entries.end()) {
                entry = result.entries.insert(identifier, result.starts.size());
                result.starts.append(Starts());
            }
            qsizetype &start = result.starts[*entry].at[static_cast<std::size_t>(kind)];
            // Searching from the start, the first line of a kind is the first one found.
            if (start == None)
                start = lineStart;
        }
    }
    return result;
}

qsizetype ExtraLineLocator::valuesStart(QStringView text, qsizetype lineStart,
                                        QStringView identifier, int &kind)
{
    kind = -1;
    if (lineStart < 0 || lineStart >= text.size() || !startsLine(text, lineStart))
        return None;
    const qsizetype markerStart = skipBlanks(text, lineStart);
    const qsizetype markerEnd = tokenEnd(text, markerStart);
    const int found = extra::kindOfMarker(text.sliced(markerStart, markerEnd - markerStart));
    if (found < 0)
        return None;
    const qsizetype identifierStart = skipBlanks(text, markerEnd);
    const qsizetype identifierEnd = tokenEnd(text, identifierStart);
    if (identifier.isEmpty()
        || text.sliced(identifierStart, identifierEnd - identifierStart) != identifier)
        return None;
    kind = found;
    return identifierEnd;
}

int ExtraLineLocator::kindAt(QStringView text, qsizetype lineStart, QStringView identifier)
{
    int kind = -1;
    valuesStart(text, lineStart, identifier, kind);
    return kind;
}

std::optional<ExtraLine> ExtraLineLocator::read(QStringView text, qsizetype lineStart,
                                                QStringView identifier)
{
    int kind = -1;
    if (valuesStart(text, lineStart, identifier, kind) == None)
        return std::nullopt;
    return readValues(text, lineStart, kind);
}

ExtraLine ExtraLineLocator::readValues(QStringView text, qsizetype lineStart, int kind)
{
    ExtraLine line;
    line.kind = kind;
    line.lineStart = lineStart;
    line.values.reserve(extra::valueCount(kind));
    // The marker and the identifier first.
    qsizetype at = tokenEnd(text, skipBlanks(text, lineStart));
    at = tokenEnd(text, skipBlanks(text, at));
    // A comment ends the values, as it does those of a vehicle's own line.
    for (at = skipBlanks(text, at); syntax::isTokenAt(text, at); at = skipBlanks(text, at)) {
        const qsizetype end = tokenEnd(text, at);
        line.values.append({at, end - at});
        at = end;
    }
    return line;
}

ExtraLines ExtraLineLocator::locate(QStringView text, QStringView identifier)
{
    ExtraLines lines;
    const Starts starts = index(text).startsOf(identifier.toString());
    for (std::size_t kind = 0; kind < lines.size(); ++kind) {
        if (starts.at[kind] != None)
            lines[kind] = read(text, starts.at[kind], identifier);
    }
    return lines;
}

} // namespace tarvik
