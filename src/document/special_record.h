#pragma once

#include "special_line_writer.h"
#include "special_lines.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace tarvik {

// The special lines of the vehicle being edited: where they lie in the text, and their values
// as read and as edited. Only the kind's own places of a line are edited; a line that holds
// fewer or more values keeps them as they are.
class SpecialRecord
{
public:
    struct Place
    {
        int kind;
        int index; // 0-based, among the line's values
    };

    void clear();
    // The lines of one location, read from the text they lie in.
    void read(QStringView text, const SpecialLines &lines);

    bool has(int kind) const { return m_kinds[static_cast<std::size_t>(kind)].line.has_value(); }
    bool hasAny() const;
    // How many values the line holds, which may be fewer or more than its kind has.
    int count(int kind) const;
    // The places that can be edited: those of the kind that the line holds.
    int editableCount(int kind) const;
    // Empty text for a place the line does not hold.
    QString value(int kind, int index) const;
    // False, and nothing changes, for a place that cannot be edited or a text that is already
    // there.
    bool setValue(int kind, int index, const QString &text);

    // Whether any value differs from the text as read.
    bool isModified() const;
    // The first edited place whose text would not read back as one value.
    std::optional<Place> firstInvalid() const;
    // What writes the edited values into the text the lines were read from, last one first.
    QList<TextEdit> edits(QStringView text) const;

private:
    struct Kind
    {
        std::optional<SpecialLine> line;
        QStringList read;
        QStringList values;
    };

    const Kind &kind(int index) const { return m_kinds[static_cast<std::size_t>(index)]; }

    std::array<Kind, special::KindCount> m_kinds;
};

} // namespace tarvik
