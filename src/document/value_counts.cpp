/*
 * Recognises a text whose listed vehicles have lines of another layout, by counting the values on
 * those lines. layoutNote() takes the counts from foreignValueCounts() and words them as a German
 * message; without counts it returns an empty note. A single listed line with the expected number
 * of values settles the whole text as fitting.
 */
#include "value_counts.h"

#include "car_record.h"
#include "field_table.h"
#include "line_syntax.h"

#include <QSet>

#include <algorithm>

namespace tarvik {

namespace {

bool isListed(QStringView identifier)
{
    return std::find(fields::vehicles.begin(), fields::vehicles.end(), identifier)
           != fields::vehicles.end();
}

} // namespace

QList<int> foreignValueCounts(QStringView text)
{
    QSet<int> counts;
    for (qsizetype at = syntax::firstLineStart(text); at < text.size();) {
        const qsizetype end = syntax::lineEndFrom(text, at);
        // Read as the locator reads an own line: the identifier, then the values up to the
        // line's end or its comment.
        QStringView identifier;
        // Starts at -1 so that the identifier is not counted: it raises this to 0, and an
        // identifier with three values ends at 3. A listed identifier alone on its line gives 0.
        int values = -1;
        for (qsizetype token = syntax::nextToken(text, at); syntax::isTokenAt(text, token);
             token = syntax::nextToken(text, token)) {
            const qsizetype tokenEnd = syntax::tokenEnd(text, token);
            if (values++ < 0)
                identifier = text.sliced(token, tokenEnd - token);
            token = tokenEnd;
        }
        if (!identifier.isEmpty() && isListed(identifier)) {
            if (values == CarRecord::ValueCount)
                return {};
            counts.insert(values);
        }
        at = end + 1;
    }
    // The set has dropped repeated counts but keeps no order.
    QList<int> sorted(counts.cbegin(), counts.cend());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

LayoutNote layoutNote(QStringView text)
{
    const QList<int> counts = foreignValueCounts(text);
    if (counts.isEmpty())
        return {};
    QStringList numbers;
    for (int count : counts)
        numbers.append(QString::number(count));
    // There is at least one number here. Counts 33, 36 and 40 become "33, 36 oder 40".
    const QString last = numbers.takeLast();
    const QString found =
        numbers.isEmpty() ? last
                          : numbers.join(QStringLiteral(", ")) + QStringLiteral(" oder ") + last;
    return {QStringLiteral("Diese Datei sieht nicht wie eine handling.cfg von GTA Vice City aus. "
                           "Sie bleibt geladen, aber ihre Autos lassen sich nicht bearbeiten."),
            QStringLiteral("Gefunden: Zeilen mit %1 statt %2 Werten.")
                .arg(found)
                .arg(CarRecord::ValueCount)};
}

} // namespace tarvik
