/*
 * Turns new values into text edits that run from the end of the line to its start, and can fuse
 * them into one replacement. valueEdits() and edits() share editsOf() and differ only in where a
 * value comes from; joined() relies on the order that editsOf() yields. Neither checks that a
 * value is whole: firstInvalidSlot() answers that separately.
 */
#include "car_line_writer.h"

#include "car_record.h"

#include <algorithm>

namespace tarvik {

namespace {

// One edit for each of the first count places whose text differs from valueAt(k), the last place
// first.
template <typename ValueAt>
QList<TextEdit> editsOf(QStringView text, std::span<const syntax::TokenSpan> places,
                        qsizetype count, const ValueAt &valueAt)
{
    QList<TextEdit> result;
    // The shorter side decides: 3 places and 5 values give k = 2, 1, 0.
    count = std::min(static_cast<qsizetype>(places.size()), count);
    for (qsizetype k = count - 1; k >= 0; --k) {
        const syntax::TokenSpan &place = places[static_cast<std::size_t>(k)];
        // sliced() below needs a range that lies inside the text.
        if (place.offset < 0 || place.offset + place.length > text.size())
            continue;
        const QString &value = valueAt(k);
        if (text.sliced(place.offset, place.length) != value)
            result.append({place.offset, place.length, value});
    }
    return result;
}

} // namespace

QList<TextEdit> CarLineWriter::valueEdits(QStringView text,
                                          std::span<const syntax::TokenSpan> places,
                                          const QStringList &values)
{
    return editsOf(text, places, values.size(),
                   [&values](qsizetype k) -> const QString & { return values[k]; });
}

QList<TextEdit> CarLineWriter::edits(QStringView text, std::span<const syntax::TokenSpan> places,
                                     const CarRecord &record)
{
    return editsOf(text, places, CarRecord::ValueCount, [&record](qsizetype k) -> const QString & {
        return record.slot(static_cast<int>(k));
    });
}

std::optional<TextEdit> CarLineWriter::joined(QStringView text, const QList<TextEdit> &edits)
{
    if (edits.isEmpty())
        return std::nullopt;
    // Last in the text first: the first edit ends the joined one, the last one starts it.
    const qsizetype start = edits.constLast().offset;
    const qsizetype end = edits.constFirst().offset + edits.constFirst().length;
    // For the edits {10, 2, "150"} and {4, 1, "20"}, start is 4 and end 12, so 8 characters are
    // replaced; the texts grow by 1 + 1, and 10 are reserved.
    TextEdit result{start, end - start, QString()};
    qsizetype length = 0;
    for (const TextEdit &edit : edits)
        length += edit.text.size() - edit.length;
    result.text.reserve(result.length + length);
    qsizetype at = start;
    // Backwards through the edits is forwards through the text, so at only grows.
    for (auto edit = edits.crbegin(); edit != edits.crend(); ++edit) {
        result.text += text.sliced(at, edit->offset - at);
        result.text += edit->text;
        at = edit->offset + edit->length;
    }
    return result;
}

int CarLineWriter::firstInvalidSlot(const CarRecord &record)
{
    for (int k = 0; k < CarRecord::ValueCount; ++k) {
        if (!CarRecord::isWholeValue(record.slot(k)))
            return k;
    }
    return -1;
}

} // namespace tarvik
