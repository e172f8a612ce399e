#pragma once

#include "extra_line_writer.h"
#include "extra_lines.h"

#include <QList>
#include <QMap>
#include <QString>
#include <array>
#include <optional>

namespace tarvik {

// The extra lines of the vehicle being edited: where they lie in the text, and the values
// edited since they were located. The values as located stay in the text, which every reader
// passes in: the record fits only the text it was located in. Only the kind's own places of a
// line are edited; a line that holds fewer or more values keeps them as they are.
class ExtraRecord
{
public:
    struct Place
    {
        int kind;
        int index; // 0-based, among the line's values
    };

    void clear() { m_kinds = {}; }
    // Where the lines start, each one already found to be the vehicle's line of its kind.
    void read(const ExtraLineLocator::Starts &starts);

    bool has(int kind) const { return this->kind(kind).start != ExtraLineLocator::None; }
    bool hasAny() const;
    // How many values the line holds, which may be fewer or more than its kind has.
    int count(QStringView text, int kind) const;
    // The places that can be edited: those of the kind that the line holds.
    int editableCount(QStringView text, int kind) const;
    // Empty text for a place the line does not hold.
    QString value(QStringView text, int kind, int index) const;
    // False, and nothing changes, for a place that cannot be edited or a text that is already
    // there. A value typed back to what the text holds is no edit any more.
    bool setValue(QStringView text, int kind, int index, const QString &value);

    bool isModified() const;
    // The first edited place whose text would not read back as one value.
    std::optional<Place> firstInvalid() const;
    // What writes the edited values into the text, last one first.
    QList<TextEdit> edits(QStringView text) const;

private:
    struct Kind
    {
        qsizetype start = ExtraLineLocator::None;
        // Cut into values on first use: most locations (the batch's, a list scrolled through)
        // never need them.
        mutable std::optional<ExtraLine> line;
        QMap<int, QString> edited; // by place
    };

    const Kind &kind(int index) const { return m_kinds[static_cast<std::size_t>(index)]; }
    // Nullptr for a kind the vehicle has no line of.
    const ExtraLine *line(QStringView text, int kind) const;

    std::array<Kind, extra::KindCount> m_kinds;
};

} // namespace tarvik
