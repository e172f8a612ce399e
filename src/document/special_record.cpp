/*
 * Holds each special line's values twice, as read and as edited, and finds changes by comparing
 * the two. read() refills every kind, setValue() touches only the edited copy, and edits() gathers
 * the writer's edits for the lines present. The lines hold offsets into the text, so after the
 * text changes read() must run again before edits().
 */
#include "special_record.h"

#include "car_record.h"

#include <algorithm>

namespace tarvik {

void SpecialRecord::clear()
{
    m_kinds = {};
}

void SpecialRecord::read(QStringView text, const SpecialLines &lines)
{
    for (std::size_t k = 0; k < m_kinds.size(); ++k) {
        Kind &kind = m_kinds[k];
        // Resetting first drops the previous vehicle's values, also where the new one has no line
        // of this kind.
        kind = {};
        kind.line = lines[k];
        if (!kind.line)
            continue;
        for (const TokenSpan &span : kind.line->values)
            kind.read.append(text.sliced(span.offset, span.length).toString());
        kind.values = kind.read;
    }
}

bool SpecialRecord::hasAny() const
{
    return std::any_of(m_kinds.cbegin(), m_kinds.cend(),
                       [](const Kind &kind) { return kind.line.has_value(); });
}

int SpecialRecord::count(int kind) const
{
    return static_cast<int>(this->kind(kind).values.size());
}

int SpecialRecord::editableCount(int kind) const
{
    return std::min(count(kind), special::valueCount(kind));
}

QString SpecialRecord::value(int kind, int index) const
{
    return this->kind(kind).values.value(index);
}

bool SpecialRecord::setValue(int kind, int index, const QString &text)
{
    // The kind is checked first because editableCount() uses it as an array index without a check.
    if (kind < 0 || kind >= special::KindCount || index < 0 || index >= editableCount(kind))
        return false;
    QString &value = m_kinds[static_cast<std::size_t>(kind)].values[index];
    if (value == text)
        return false;
    value = text;
    return true;
}

bool SpecialRecord::isModified() const
{
    // Typing the old text back makes a value unmodified again, as no flag is kept.
    return std::any_of(m_kinds.cbegin(), m_kinds.cend(),
                       [](const Kind &kind) { return kind.values != kind.read; });
}

std::optional<SpecialRecord::Place> SpecialRecord::firstInvalid() const
{
    for (int k = 0; k < special::KindCount; ++k) {
        const Kind &current = kind(k);
        for (int i = 0; i < current.values.size(); ++i) {
            if (!CarRecord::isWholeValue(current.values[i]))
                return Place{k, i};
        }
    }
    return std::nullopt;
}

QList<TextEdit> SpecialRecord::edits(QStringView text) const
{
    QList<TextEdit> result;
    for (const Kind &current : m_kinds) {
        if (current.line)
            result.append(SpecialLineWriter::edits(text, *current.line, current.values));
    }
    // Applied from the back, an edit cannot shift those still to come: of edits at 40 and 10, the
    // one at 40 goes first.
    std::sort(result.begin(), result.end(),
              [](const TextEdit &a, const TextEdit &b) { return a.offset > b.offset; });
    return result;
}

} // namespace tarvik
