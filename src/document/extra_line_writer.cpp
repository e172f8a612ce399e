#include "extra_line_writer.h"

#include "car_line_writer.h"

#include <algorithm>

namespace tarvik {

QList<TextEdit> ExtraLineWriter::edits(QStringView text, const ExtraLine &line,
                                       const QStringList &values)
{
    return CarLineWriter::valueEdits(text, line.values, values);
}

QString ExtraLineWriter::applied(QStringView text, const QList<TextEdit> &edits)
{
    QString result = text.toString();
    for (const TextEdit &edit : edits)
        result.replace(edit.offset, edit.length, edit.text);
    return result;
}

} // namespace tarvik
