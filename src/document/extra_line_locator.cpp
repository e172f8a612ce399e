#include "extra_line_locator.h"

#include <QtAlgorithms>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// The offset of the first character at or after from that is one kind's marker, or the text's
// size: one walk through the text finds the markers of all kinds. Where the processor compares
// eight characters at once, it reads them eight at a time.
qsizetype nextMarker(QStringView text, qsizetype from)
{
    static_assert(extra::KindCount == 3);
    const char16_t first = extra::kinds[0].marker;
    const char16_t second = extra::kinds[1].marker;
    const char16_t third = extra::kinds[2].marker;
    const char16_t *data = text.utf16();
    const qsizetype size = text.size();
#ifdef __SSE2__
    constexpr qsizetype Lanes = sizeof(__m128i) / sizeof(char16_t);
    const __m128i firsts = _mm_set1_epi16(static_cast<short>(first));
    const __m128i seconds = _mm_set1_epi16(static_cast<short>(second));
    const __m128i thirds = _mm_set1_epi16(static_cast<short>(third));
    for (; from + Lanes <= size; from += Lanes) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + from));
        const __m128i found = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi16(chunk, firsts), _mm_cmpeq_epi16(chunk, seconds)),
            _mm_cmpeq_epi16(chunk, thirds));
        if (const int mask = _mm_movemask_epi8(found))
            return from + qCountTrailingZeroBits(static_cast<quint32>(mask)) / 2;
    }
#endif
    for (; from < size; ++from) {
        const char16_t c = data[from];
        if (c == first || c == second || c == third)
            return from;
    }
    return size;
}

} // namespace

ExtraLineLocator::Index ExtraLineLocator::index(QStringView text)
{
    Index result;
    for (qsizetype at = nextMarker(text, 0); at < text.size(); at = nextMarker(text, at + 1)) {
        qsizetype lineStart = at;
        while (lineStart > 0 && isBlankOrTab(text[lineStart - 1]))
            --lineStart;
        // The marker must be the line's first token, whole.
        if (!startsLine(text, lineStart) || at + 1 >= text.size() || !isBlankOrTab(text[at + 1]))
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
        const int kind = extra::kindOfMarker(text.sliced(at, 1));
        qsizetype &start = result.starts[*entry].at[static_cast<std::size_t>(kind)];
        // Searching from the start, the first line of a kind is the first one found.
        if (start == None)
            start = lineStart;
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
