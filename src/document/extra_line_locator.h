#pragma once

#include "extra_lines.h"
#include "line_syntax.h"

#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace tarvik {

using syntax::TokenSpan;

// An extra line of a vehicle as it stands in the text.
struct ExtraLine
{
    int kind = -1;
    qsizetype lineStart = 0; // offset of the line's first character
    QList<TokenSpan> values; // every token after the identifier up to the line's end or comment
};

using ExtraLines = std::array<std::optional<ExtraLine>, extra::KindCount>;

// Finds the extra lines of a vehicle: a line whose first token is a kind's marker and whose
// second token is the identifier. Like a vehicle's own line, an extra line is read within its
// line alone, whatever ends it; the first line of each kind counts. Touches no state.
class ExtraLineLocator
{
public:
    static constexpr qsizetype None = -1;
    // The offset where the first line of each kind starts, or None.
    struct Starts
    {
        std::array<qsizetype, extra::KindCount> at{None, None, None};
    };
    struct Index
    {
        QHash<QString, qsizetype> entries; // identifier: its place in starts
        // Apart from the names, so that a write moves them in one pass over a plain list.
        QList<Starts> starts;

        Starts startsOf(const QString &identifier) const
        {
            const auto entry = entries.constFind(identifier);
            return entry == entries.cend() ? Starts() : starts[*entry];
        }
    };

    // One pass over the text for all vehicles at once.
    static Index index(QStringView text);
    // The kind of the extra line of identifier that starts at lineStart, or -1 when there is
    // none there: what a caller that cached an index uses to tell whether it still fits the text.
    static int kindAt(QStringView text, qsizetype lineStart, QStringView identifier);
    // The extra line that starts at lineStart, or nothing when there is none of identifier.
    static std::optional<ExtraLine> read(QStringView text, qsizetype lineStart,
                                         QStringView identifier);
    // The values of a line that kindAt() found to be an extra line.
    static ExtraLine readValues(QStringView text, qsizetype lineStart, int kind);
    // The extra lines of one identifier, searched afresh.
    static ExtraLines locate(QStringView text, QStringView identifier);
    static ExtraLines locate(QString &&text, QStringView identifier) = delete;

private:
    // Where the values of identifier's extra line at lineStart begin, or None.
    static qsizetype valuesStart(QStringView text, qsizetype lineStart, QStringView identifier,
                                 int &kind);
};

} // namespace tarvik
