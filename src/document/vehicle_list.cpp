#include "vehicle_list.h"

#include "extra_lines.h"
#include "field_table.h"
#include "line_syntax.h"

#include <QSet>

namespace tarvik {

namespace {

// The first two tokens of the line that starts at at, and whether any value follows the first.
struct LineStart
{
    QStringView first;
    QStringView second;
};

LineStart lineStartAt(QStringView text, qsizetype at)
{
    LineStart result;
    const qsizetype first = syntax::nextToken(text, at);
    if (!syntax::isTokenAt(text, first))
        return result;
    const qsizetype firstEnd = syntax::tokenEnd(text, first);
    result.first = text.sliced(first, firstEnd - first);
    const qsizetype second = syntax::nextToken(text, firstEnd);
    if (syntax::isTokenAt(text, second))
        result.second = text.sliced(second, syntax::tokenEnd(text, second) - second);
    return result;
}

bool startsWithMarker(QStringView token)
{
    for (const extra::Kind &kind : extra::kinds) {
        if (token.startsWith(QChar(kind.marker)))
            return true;
    }
    return false;
}

} // namespace

QStringList vehicleList(QStringView text)
{
    QStringList names;
    names.reserve(static_cast<qsizetype>(fields::vehicles.size()) + 64);
    QSet<QStringView> seen;
    for (QStringView vehicle : fields::vehicles) {
        names.append(vehicle.toString());
        seen.insert(vehicle);
    }
    const auto add = [&](QStringView name) {
        if (name.isEmpty() || seen.contains(name))
            return;
        seen.insert(name);
        names.append(name.toString());
    };
    for (qsizetype at = syntax::firstLineStart(text); at < text.size();) {
        const qsizetype end = syntax::lineEndFrom(text, at);
        const LineStart line = lineStartAt(text, at);
        if (extra::kindOfMarker(line.first) >= 0)
            add(line.second);
        // A marker glued to its name is no vehicle, and a name alone on its line has no values.
        else if (!line.second.isEmpty() && !startsWithMarker(line.first))
            add(line.first);
        at = end + 1;
    }
    return names;
}

} // namespace tarvik
