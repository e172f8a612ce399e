#pragma once

#include <QStringView>

// How the handling file falls into lines and tokens, for every reader of it: the locators, the
// value counter and the vehicle list read it alike.
namespace tarvik::syntax {

// A UTF-8 byte order mark as the single-byte text holds it. At the very start of the text it
// belongs to no token of the first line.
inline constexpr QStringView ByteOrderMark = u"\u00EF\u00BB\u00BF";

// The game stops reading a line's values where a comment begins, wherever it stands.
inline constexpr char16_t CommentMarker = u';';

// One token in the text, as a 0-based offset and a length.
struct TokenSpan
{
    qsizetype offset = 0;
    qsizetype length = 0;

    bool operator==(const TokenSpan &) const = default;
};

inline bool isBlankOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Blank, tab and carriage return separate the tokens of a line.
inline bool isSeparator(QChar c)
{
    return isBlankOrTab(c) || c == u'\r';
}

// Where a token can go no further: a separator, a line feed or a comment.
inline bool endsToken(QChar c)
{
    return isSeparator(c) || c == u'\n' || c == CommentMarker;
}

// A line ends at a line feed, or at a carriage return that no line feed follows (old Mac files,
// or a stray one): no reader runs from one line into the next.
inline bool endsLine(QStringView text, qsizetype offset)
{
    const QChar c = text[offset];
    return c == u'\n' || (c == u'\r' && (offset + 1 == text.size() || text[offset + 1] != u'\n'));
}

// The offset where the first line starts: behind a byte order mark.
inline qsizetype firstLineStart(QStringView text)
{
    return text.startsWith(ByteOrderMark) ? ByteOrderMark.size() : 0;
}

// The offset of the character that ends the line starting at from, or the text's size.
inline qsizetype lineEndFrom(QStringView text, qsizetype from)
{
    while (from < text.size() && !endsLine(text, from))
        ++from;
    return from;
}

// Whether offset starts a line: at the start of the text, behind a byte order mark, or behind a
// line's end.
inline bool startsLine(QStringView text, qsizetype offset)
{
    return offset == firstLineStart(text) || offset == 0
           || (offset <= text.size() && endsLine(text, offset - 1));
}

// The offset just past the token that starts at from.
inline qsizetype tokenEnd(QStringView text, qsizetype from)
{
    while (from < text.size() && !endsToken(text[from]))
        ++from;
    return from;
}

// The offset of the line's next token at or after from; where there is none, the offset at which
// its values end (a line end, a comment or the end of the text), where no token starts.
inline qsizetype nextToken(QStringView text, qsizetype from)
{
    while (from < text.size() && (isBlankOrTab(text[from]) || text[from] == u'\r')
           && !endsLine(text, from))
        ++from;
    return from;
}

// Whether a token starts at offset, nextToken() having stopped there.
inline bool isTokenAt(QStringView text, qsizetype offset)
{
    return offset < text.size() && !endsToken(text[offset]);
}

} // namespace tarvik::syntax
