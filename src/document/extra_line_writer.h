#pragma once

#include "extra_line_locator.h"
#include "text_edit.h"

#include <QList>
#include <QString>

namespace tarvik {

// Puts edited values back into an extra line and leaves every other character of it as it
// stands: the marker, the identifier, the separators, the values not edited and the line end.
class ExtraLineWriter
{
public:
    // One edit for each of the line's values whose text differs from values at its place;
    // places that values does not reach, and values beyond the line's own, are left alone, so
    // the line keeps its number of tokens. The last edit in the text comes first: applied in
    // this order, each leaves the offsets of the ones still to come valid.
    static QList<TextEdit> edits(QStringView text, const ExtraLine &line,
                                 const QStringList &values);
};

} // namespace tarvik
