#include "value_counts.h"

#include "car_locator.h"
#include "car_record.h"
#include "field_table.h"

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
    qsizetype at =
        text.startsWith(CarLocator::ByteOrderMark) ? CarLocator::ByteOrderMark.size() : 0;
    while (at < text.size()) {
        // A line ends at a line feed, or at a carriage return that no line feed follows: as the
        // locator reads it.
        qsizetype end = at;
        while (end < text.size() && text[end] != u'\n'
               && !(text[end] == u'\r' && (end + 1 == text.size() || text[end + 1] != u'\n')))
            ++end;
        QStringView identifier;
        int values = 0;
        qsizetype i = at;
        while (i < end) {
            while (i < end && CarLocator::isSeparator(text[i]))
                ++i;
            const qsizetype start = i;
            while (i < end && !CarLocator::isSeparator(text[i]))
                ++i;
            if (i == start)
                break;
            if (identifier.isEmpty())
                identifier = text.sliced(start, i - start);
            else
                ++values;
        }
        if (!identifier.isEmpty() && isListed(identifier)) {
            if (values == CarRecord::ValueCount)
                return {};
            counts.insert(values);
        }
        at = end + 1;
    }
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
