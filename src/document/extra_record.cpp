/*
 * Holds each extra line as a start offset plus a map of edited values; whatever is not edited is
 * taken from the text passed in. A line is cut into spans when first asked for and kept until
 * read() or clear(). Lookups try the edits before the text, and edits() turns them into text
 * edits. Once these are applied, offsets and spans may no longer fit, so read() has to come again.
 */
#include "extra_record.h"

#include "car_record.h"

#include <algorithm>

namespace tarvik {

void ExtraRecord::read(const ExtraLineLocator::Starts &starts)
{
    for (std::size_t k = 0; k < m_kinds.size(); ++k) {
        // Also drops the edits and the cut line of the previous location.
        m_kinds[k] = {};
        m_kinds[k].start = starts.at[k];
    }
}

bool ExtraRecord::hasAny() const
{
    return std::any_of(m_kinds.cbegin(), m_kinds.cend(),
                       [](const Kind &kind) { return kind.start != ExtraLineLocator::None; });
}

const ExtraLine *ExtraRecord::line(QStringView text, int kind) const
{
    const Kind &current = this->kind(kind);
    if (current.start == ExtraLineLocator::None)
        return nullptr;
    // The spans are kept for later calls, so a different text would be cut at the old offsets.
    if (!current.line)
        current.line = ExtraLineLocator::readValues(text, current.start, kind);
    return &*current.line;
}

int ExtraRecord::count(QStringView text, int kind) const
{
    const ExtraLine *found = line(text, kind);
    return found ? static_cast<int>(found->values.size()) : 0;
}

int ExtraRecord::editableCount(QStringView text, int kind) const
{
    // A boat line of 16 values gives 14, one of 10 gives 10.
    return std::min(count(text, kind), extra::valueCount(kind));
}

QString ExtraRecord::value(QStringView text, int kind, int index) const
{
    const ExtraLine *found = line(text, kind);
    if (!found || index < 0 || index >= found->values.size())
        return QString();
    const QMap<int, QString> &edited = this->kind(kind).edited;
    if (const auto it = edited.constFind(index); it != edited.cend())
        return *it;
    const TokenSpan &span = found->values[index];
    return text.sliced(span.offset, span.length).toString();
}

bool ExtraRecord::setValue(QStringView text, int kind, int index, const QString &value)
{
    // The kind's range is tested first because editableCount() indexes with it. An index below
    // that count also means that line() has filled current.line, which is dereferenced below.
    if (kind < 0 || kind >= extra::KindCount || index < 0 || index >= editableCount(text, kind)
        || this->value(text, kind, index) == value)
        return false;
    Kind &current = m_kinds[static_cast<std::size_t>(kind)];
    const TokenSpan &span = current.line->values[index];
    if (text.sliced(span.offset, span.length) == value)
        current.edited.remove(index);
    else
        current.edited.insert(index, value);
    return true;
}

bool ExtraRecord::isModified() const
{
    return std::any_of(m_kinds.cbegin(), m_kinds.cend(),
                       [](const Kind &kind) { return !kind.edited.isEmpty(); });
}

std::optional<ExtraRecord::Place> ExtraRecord::firstInvalid() const
{
    for (int k = 0; k < extra::KindCount; ++k) {
        const QMap<int, QString> &edited = kind(k).edited;
        for (auto it = edited.cbegin(); it != edited.cend(); ++it) {
            if (!CarRecord::isWholeValue(*it))
                return Place{k, it.key()};
        }
    }
    return std::nullopt;
}

QList<TextEdit> ExtraRecord::edits(QStringView text) const
{
    QList<TextEdit> result;
    for (int k = 0; k < extra::KindCount; ++k) {
        const ExtraLine *found = line(text, k);
        if (!found || kind(k).edited.isEmpty())
            continue;
        // Places without an edit are filled in too, since the writer matches values by place;
        // equal to the text, they yield no edit.
        QStringList values;
        for (int index = 0; index < found->values.size(); ++index)
            values.append(value(text, k, index));
        result.append(ExtraLineWriter::edits(text, *found, values));
    }
    // The kinds' lines may stand in any order in the text, so appending by kind does not ensure
    // falling offsets.
    std::sort(result.begin(), result.end(),
              [](const TextEdit &a, const TextEdit &b) { return a.offset > b.offset; });
    return result;
}

} // namespace tarvik
