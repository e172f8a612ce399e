#include "car_line_writer.h"

#include "car_record.h"
#include "document_buffer.h"

namespace tarvik {

QString CarLineWriter::newLineText(const CarRecord &record)
{
    QString line;
    line.reserve(400);
    for (int k = 0; k < CarRecord::ValueCount; ++k) {
        line += QStringLiteral("  ");
        line += record.slot(k);
    }
    return line;
}

int CarLineWriter::firstInvalidSlot(const CarRecord &record)
{
    for (int k = 0; k < CarRecord::ValueCount; ++k) {
        if (!CarRecord::isWholeValue(record.slot(k)))
            return k;
    }
    return -1;
}

std::optional<qsizetype> CarLineWriter::replaceValues(DocumentBuffer &buffer,
                                                      const LineRange &range, const QString &line)
{
    return replace(buffer, {range.start, range.end - (range.start + 1), line});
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
