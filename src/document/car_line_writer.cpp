#include "car_line_writer.h"

#include "car_record.h"
#include "document_buffer.h"

namespace tarvik {

QList<TextEdit> CarLineWriter::valueEdits(QStringView text,
                                          std::span<const syntax::TokenSpan> places,
                                          const QStringList &values)
{
    QList<TextEdit> result;
    const auto count = std::min(static_cast<qsizetype>(places.size()), values.size());
    for (qsizetype k = count - 1; k >= 0; --k) {
        const syntax::TokenSpan &place = places[static_cast<std::size_t>(k)];
        if (place.offset < 0 || place.offset + place.length > text.size())
            continue;
        if (text.sliced(place.offset, place.length) != values[k])
            result.append({place.offset, place.length, values[k]});
    }
    return result;
}

QList<TextEdit> CarLineWriter::edits(QStringView text, std::span<const syntax::TokenSpan> places,
                                     const CarRecord &record)
{
    QStringList values;
    values.reserve(CarRecord::ValueCount);
    for (int k = 0; k < CarRecord::ValueCount; ++k)
        values.append(record.slot(k));
    return valueEdits(text, places, values);
}

std::optional<TextEdit> CarLineWriter::joined(QStringView text, const QList<TextEdit> &edits)
{
    if (edits.isEmpty())
        return std::nullopt;
    // Last in the text first: the first edit ends the joined one, the last one starts it.
    const qsizetype start = edits.constLast().offset;
    const qsizetype end = edits.constFirst().offset + edits.constFirst().length;
    TextEdit result{start, end - start, QString()};
    qsizetype length = 0;
    for (const TextEdit &edit : edits)
        length += edit.text.size() - edit.length;
    result.text.reserve(result.length + length);
    qsizetype at = start;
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

std::optional<qsizetype> CarLineWriter::replace(DocumentBuffer &buffer, const TextEdit &edit)
{
    if (!buffer.setSelStart(edit.offset) || !buffer.setSelLength(edit.length))
        return std::nullopt;
    const qsizetype growth = edit.text.size() - buffer.selLength();
    buffer.setSelText(edit.text);
    return growth;
}

} // namespace tarvik
