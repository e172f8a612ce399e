/*
 * Passes the line's value spans to CarLineWriter, which edits extra and vehicle lines alike.
 */
#include "extra_line_writer.h"

#include "car_line_writer.h"

namespace tarvik {

QList<TextEdit> ExtraLineWriter::edits(QStringView text, const ExtraLine &line,
                                       const QStringList &values)
{
    return CarLineWriter::valueEdits(text, line.values, values);
}

} // namespace tarvik
