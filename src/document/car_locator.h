#pragma once

#include "line_range.h"
#include "line_syntax.h"

#include <QHash>
#include <QString>
#include <array>
#include <limits>

namespace tarvik {

// Where a vehicle's line lies in the text and what its tokens are.
struct CarLocation
{
    enum class Outcome {
        Located,
        NotFound,   // no occurrence that is the identifier of its own line
        Incomplete, // the own line holds another number of values than a vehicle has, or it
                    // reaches beyond the limit
    };

    Outcome outcome = Outcome::NotFound;
    // The values that the own line holds before its end or its comment; -1 where no own line was
    // read.
    int valueCount = -1;
    // The own line reaches beyond the limit: it is never read.
    bool beyondLimit = false;
    int tokenCount = 0;
    std::array<QStringView, 33> tokens;
    std::array<syntax::TokenSpan, 33> spans; // where each token lies in the text
    qsizetype position = 0;                  // p, where carname was found; 0 if it was not
    // Once located: start p + L - 1, L without the blanks after the name; end the position of
    // the character that completed the last token, one past the end of the text for a last line
    // without a line break.
    LineRange range;
};

// Finds a vehicle's line and cuts it into tokens, without touching any state.
class CarLocator
{
public:
    // A location whose last separator lies beyond this position is refused.
    static constexpr qsizetype ScanLimit = 100000;
    // A limit that no text reaches.
    static constexpr qsizetype NoLimit = std::numeric_limits<qsizetype>::max() / 2;

    // The tokens point into text, which must outlive the result. Only a line that holds exactly
    // a vehicle's 32 values is located: one of another game, with more or fewer, would have its
    // values written into the wrong places. A caller that knows where carname's own line was,
    // from an earlier location, passes its 1-based position: it is taken only where carname
    // still stands as the first token of its line, and otherwise searched for as if there were
    // no hint. The limit counts in positions of text; a caller whose writes in front of the
    // line will move it before it is read passes ScanLimit less what they add.
    static CarLocation locate(QStringView text, QStringView carname, int maxParams,
                              qsizetype ownLine = 0, qsizetype limit = ScanLimit);
    static CarLocation locate(QString &&text, QStringView carname, int maxParams,
                              qsizetype ownLine = 0, qsizetype limit = ScanLimit) = delete;

    // Where the first own line of each identifier that starts a line stands, 1-based, as
    // locate() finds it for the identifier: one walk through the text up to the limit, beyond
    // which no line is located.
    static QHash<QString, qsizetype> ownLines(QStringView text, qsizetype limit = ScanLimit);

    // The identifier that carname names, without the blanks around it; empty for a name that
    // can name no line.
    static QStringView identifierIn(QStringView carname) { return identifierOf(carname).text; }

private:
    // Blanks typed after a name are not part of it.
    static QStringView withoutTrailingBlanks(QStringView carname);
    // The identifier that carname names, without the blanks around it, and the number of blanks
    // it starts with; an empty identifier for a name that can name no line.
    struct Identifier
    {
        QStringView text;
        qsizetype lead = 0;
    };
    static Identifier identifierOf(QStringView carname);
    // Whether the identifier at offset at is the first token of its line, with the blanks that
    // carname starts with in front of it.
    static bool isOwnLineAt(QStringView text, QStringView carname, const Identifier &identifier,
                            qsizetype at);
    static qsizetype findOwnLine(QStringView text, QStringView carname);
};

} // namespace tarvik
