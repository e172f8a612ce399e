#include "special_line_locator.h"

namespace tarvik {

namespace {

bool isBlankOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

// A carriage return ends the line whether a line feed follows it or not: either way no token
// of the line lies behind it. The end of the text ends the last line.
bool endsLine(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// The offset of the first character at or after from that is no blank or tab.
qsizetype skipBlanks(QStringView text, qsizetype from)
{
    while (from < text.size() && isBlankOrTab(text[from]))
        ++from;
    return from;
}

// The offset just past the token that starts at from.
qsizetype tokenEnd(QStringView text, qsizetype from)
{
    while (from < text.size() && !isBlankOrTab(text[from]) && !endsLine(text[from]))
        ++from;
    return from;
}

bool startsLine(QStringView text, qsizetype offset)
{
    return offset == 0 || (offset <= text.size() && endsLine(text[offset - 1]));
}

} // namespace

SpecialLineLocator::Index SpecialLineLocator::index(QStringView text)
{
    Index result;
    for (int kind = 0; kind < special::KindCount; ++kind) {
        const QChar marker(special::kinds[static_cast<std::size_t>(kind)].marker);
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
            auto entry = result.find(identifier);
            if (entry == result.end()) {
                entry = result.insert(identifier, {});
                entry->fill(None);
            }
            // Searching from the start, the first line of a kind is the first one found.
            if ((*entry)[static_cast<std::size_t>(kind)] == None)
                (*entry)[static_cast<std::size_t>(kind)] = lineStart;
        }
    }
    return result;
}

std::optional<SpecialLine> SpecialLineLocator::read(QStringView text, qsizetype lineStart,
                                                    QStringView identifier)
{
    if (lineStart < 0 || lineStart >= text.size() || !startsLine(text, lineStart))
        return std::nullopt;
    const qsizetype markerStart = skipBlanks(text, lineStart);
    const qsizetype markerEnd = tokenEnd(text, markerStart);
    const int kind = special::kindOfMarker(text.sliced(markerStart, markerEnd - markerStart));
    if (kind < 0)
        return std::nullopt;
    const qsizetype identifierStart = skipBlanks(text, markerEnd);
    const qsizetype identifierEnd = tokenEnd(text, identifierStart);
    if (identifier.isEmpty()
        || text.sliced(identifierStart, identifierEnd - identifierStart) != identifier)
        return std::nullopt;

    SpecialLine line;
    line.kind = kind;
    line.lineStart = lineStart;
    for (qsizetype at = skipBlanks(text, identifierEnd); at < text.size() && !endsLine(text[at]);
         at = skipBlanks(text, at)) {
        const qsizetype end = tokenEnd(text, at);
        line.values.append({at, end - at});
        at = end;
    }
    return line;
}

SpecialLines SpecialLineLocator::locate(QStringView text, QStringView identifier)
{
    SpecialLines lines;
    const Index found = index(text);
    const auto entry = found.constFind(identifier.toString());
    if (entry == found.constEnd())
        return lines;
    for (std::size_t kind = 0; kind < lines.size(); ++kind) {
        if ((*entry)[kind] != None)
            lines[kind] = read(text, (*entry)[kind], identifier);
    }
    return lines;
}

} // namespace tarvik
