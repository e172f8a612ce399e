#include "extra_line_writer.h"

#include <algorithm>

namespace tarvik {

QList<TextEdit> ExtraLineWriter::edits(QStringView text, const ExtraLine &line,
                                       const QStringList &values)
{
    QList<TextEdit> result;
    const qsizetype places = std::min(line.values.size(), values.size());
    for (qsizetype k = places - 1; k >= 0; --k) {
        const TokenSpan &span = line.values[k];
        if (span.offset + span.length > text.size())
            continue;
        if (text.sliced(span.offset, span.length) != values[k])
            result.append({span.offset, span.length, values[k]});
    }
    return result;
}

QString ExtraLineWriter::applied(QStringView text, const QList<TextEdit> &edits)
{
    QString result = text.toString();
    for (const TextEdit &edit : edits)
        result.replace(edit.offset, edit.length, edit.text);
    return result;
}

} // namespace tarvik
