#pragma once

// The part of the shared test support that needs no Qt Test, so that the fuzz target uses the
// same recorder, snapshot and full disk as the suites.

#include "document/extra_lines.h"
#include "document/field_table.h"
#include "document/handling_editor.h"
#include "document/line_range.h"
#include "document/text_edit.h"
#include "files/messages.h"
#include "tuning/multituning.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>

#ifdef Q_OS_UNIX
#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#endif

namespace tarvik::test {

// The text with edits made one after the other, as plain replacements: what a writer's edits
// must come to, worked out without the program's own buffer.
inline QString applied(QStringView text, const QList<TextEdit> &edits)
{
    QString result = text.toString();
    for (const TextEdit &edit : edits)
        result.replace(edit.offset, edit.length, edit.text);
    return result;
}

// Records every message instead of showing it, and answers questions from a list. The log holds
// messages and questions in the order they came, for a test that adds its own events between.
class RecordingMessages : public Messages
{
public:
    struct Entry
    {
        QString text;
        MessageIcon icon;
        QString informative;
    };

    void show(const QString &text, MessageIcon icon,
              const QString &informativeText = QString()) override
    {
        shown.append({text, icon, informativeText});
        log.append(QStringLiteral("message %1: %2").arg(static_cast<int>(icon)).arg(text));
        if (!informativeText.isEmpty())
            log.last() += QStringLiteral(" (%1)").arg(informativeText);
    }
    // The next answer given, "Nein" once the list is used up: the answer of the default button.
    bool ask(const QString &text) override
    {
        asked.append(text);
        log.append(QStringLiteral("question: %1").arg(text));
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    // The next three-way answer, "Nein" once the list is used up: the flow of a program that
    // never asked. Its text joins the other questions in asked.
    Answer askYesNoCancel(const QString &text) override
    {
        asked.append(text);
        log.append(QStringLiteral("question: %1").arg(text));
        return choices.isEmpty() ? Answer::No : choices.takeFirst();
    }

    qsizetype count(const QString &text) const
    {
        return std::count_if(shown.cbegin(), shown.cend(),
                             [&](const Entry &e) { return e.text == text; });
    }
    QStringList texts() const
    {
        QStringList result;
        for (const Entry &e : shown)
            result.append(e.text);
        return result;
    }

    QList<Entry> shown;
    QStringList asked;
    QList<bool> answers;
    QList<Answer> choices;
    QStringList log;
};

// The editor's state apart from its text: the 33 slots, the choice positions and the range.
struct EditorSnapshot
{
    explicit EditorSnapshot(const HandlingEditor &editor)
        : range(editor.lineRange())
        , fits(editor.rangeFits())
    {
        for (int k = 0; k < CarRecord::ValueCount; ++k)
            slots[static_cast<std::size_t>(k)] = editor.slot(k);
        slots[CarRecord::ValueCount] = editor.slot(CarRecord::IdentifierSlot);
        for (std::size_t list = 0; list < choices.size(); ++list)
            choices[list] = editor.choicePosition(static_cast<int>(list));
        for (int kind = 0; kind < extra::KindCount; ++kind) {
            if (!editor.extra().has(kind))
                continue;
            QStringList values;
            for (int index = 0; index < editor.extraCount(kind); ++index)
                values.append(editor.extraValue(kind, index));
            extraValues[static_cast<std::size_t>(kind)] = values;
        }
    }
    bool operator==(const EditorSnapshot &) const = default;

    QString &slot(int index)
    {
        return slots[static_cast<std::size_t>(
            index == CarRecord::IdentifierSlot ? CarRecord::ValueCount : index)];
    }

    // One line per item, for a failure that shows what differs.
    QStringList lines() const
    {
        QStringList result;
        result.append(QStringLiteral("slot 99: ") + slots[CarRecord::ValueCount]);
        for (int k = 0; k < CarRecord::ValueCount; ++k)
            result.append(QStringLiteral("slot %1: ").arg(k) + slots[static_cast<std::size_t>(k)]);
        result.append(QStringLiteral("range: ")
                      + (range ? QStringLiteral("%1..%2").arg(range->start).arg(range->end)
                               : QStringLiteral("none")));
        result.append(QStringLiteral("range fits: ")
                      + (fits ? QStringLiteral("yes") : QStringLiteral("no")));
        for (std::size_t list = 0; list < choices.size(); ++list) {
            result.append(fields::choiceLists[list].name.toString()
                          + QStringLiteral(": %1").arg(choices[list]));
        }
        for (std::size_t kind = 0; kind < extraValues.size(); ++kind) {
            result.append(
                extra::kinds[kind].title.toString() + QStringLiteral(": ")
                + (extraValues[kind] ? extraValues[kind]->join(u' ') : QStringLiteral("none")));
        }
        return result;
    }

    std::array<QString, CarRecord::ValueCount + 1> slots; // 0 to 31, then 99
    std::array<int, fields::choiceLists.size()> choices{};
    std::optional<LineRange> range;
    bool fits = false;
    // The values of the extra lines shown, by kind.
    std::array<std::optional<QStringList>, extra::KindCount> extraValues;
};

// The batch without its one rebuild of the text: each vehicle of the list located quietly, its
// values set and written back, one after the other, then what was shown shown again. What the
// batch must give, the skipped vehicles in the order it reports them.
inline multituning::Skipped writeVehicleByVehicle(HandlingEditor &editor,
                                                  const multituning::Values &values,
                                                  const multituning::Progress &progress = {})
{
    const QString shown = editor.shownName();
    multituning::Skipped skipped;
    const int n = static_cast<int>(fields::vehicles.size());
    for (int i = 0; i < n; ++i) {
        const QString carname = fields::vehicles[static_cast<std::size_t>(i)].toString();
        switch (editor.locateVehicle(carname, HandlingEditor::LineTokens,
                                     HandlingEditor::Report::Quiet)) {
        case CarLocation::Outcome::Located:
            for (const multituning::BatchStep &step : multituning::batch) {
                editor.setSlot(step.slot, step.value == multituning::Fixed
                                              ? step.fixedText.toString()
                                              : values[static_cast<std::size_t>(step.value)]);
            }
            editor.buildCarLine(HandlingEditor::Saving::No);
            break;
        case CarLocation::Outcome::NotFound:
            skipped.notFound.append(carname);
            break;
        case CarLocation::Outcome::Incomplete:
            skipped.incomplete.append(carname);
            break;
        }
        if (progress.vehicleWritten)
            progress.vehicleWritten(carname + QStringLiteral(" wird modifiziert..."),
                                    multituning::progressAfter(i, n));
    }
    editor.showQuietly(shown);
    if (progress.vehiclesWritten)
        progress.vehiclesWritten();
    return skipped;
}

#ifdef Q_OS_UNIX
// A disk that is full after limit bytes of any one file, for as long as the object lives: writes
// past the limit fail with EFBIG instead of killing the process, as they fail with ENOSPC on a
// full disk. Without a limit it changes nothing.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(std::optional<rlim_t> limit)
    {
        if (!limit) {
            m_ok = true;
            return;
        }
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        if (getrlimit(RLIMIT_FSIZE, &m_old) != 0 || sigaction(SIGXFSZ, &ignore, &m_oldAction) != 0)
            return;
        rlimit small = m_old;
        small.rlim_cur = *limit;
        m_active = true;
        m_ok = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    // A limit left behind would fail every later write of the process: nothing can go on then.
    ~FileSizeLimit()
    {
        if (m_active
            && (setrlimit(RLIMIT_FSIZE, &m_old) != 0 || sigaction(SIGXFSZ, &m_oldAction, nullptr)))
            std::abort();
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // Whether the limit holds.
    bool ok() const { return m_ok; }

private:
    bool m_ok = false;
    bool m_active = false;
    rlimit m_old = {};
    struct sigaction m_oldAction = {};
};
#endif

} // namespace tarvik::test
