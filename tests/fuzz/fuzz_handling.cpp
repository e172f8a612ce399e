// One input: a byte n, then n control bytes, then the file. The control bytes choose the vehicle,
// the way it is located, the edits and how the save meets the disk; every check below is worked
// out from the rules of the file and of the save, never from the editor's own computation.

#include "../test_support_core.h"
#include "document/car_locator.h"
#include "document/extra_lines.h"
#include "document/field_table.h"
#include "document/flags.h"
#include "document/handling_editor.h"
#include "files/messages.h"
#include "tuning/multituning.h"
#include "tuning/presets.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <array>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sys/resource.h>

namespace tarvik {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr int ValueCount = 32;
constexpr int IdentifierSlot = 99;
constexpr int AbsSlot = 18;

QString printable(QStringView text)
{
    QString out;
    for (QChar c : text.first(qMin<qsizetype>(text.size(), 240))) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F && c != u'\\')
            out += c;
        else
            out += QStringLiteral("\\x{%1}").arg(c.unicode(), 0, 16);
    }
    if (text.size() > 240)
        out += QStringLiteral("... (%1 characters)").arg(text.size());
    return out;
}

[[noreturn]] void fail(const char *what, const QString &detail = QString())
{
    std::fprintf(stderr, "\n*** tarvik fuzz: %s\n", what);
    if (!detail.isEmpty())
        std::fprintf(stderr, "    %s\n", detail.toLocal8Bit().constData());
    std::fflush(stderr);
    std::abort();
}

// The questions a save may ask, told apart by their opening words.
enum class Question { Changed, Misread, Copy, Unsaved };

const std::array<QStringView, 4> questionStarts{
    {u"handling.cfg wurde seit dem Laden", u"Das Spiel liest diese Werte anders",
     u"handling.cfg in diesem Ordner wird durch den Inhalt von", u"Die Änderungen an "}};

// The shared recorder, answering each kind of question as the input chose.
class Recorder : public test::RecordingMessages
{
public:
    bool ask(const QString &text) override
    {
        RecordingMessages::ask(text);
        if (text.startsWith(questionStarts[int(Question::Misread)]))
            return misreadAnswer;
        if (text.startsWith(questionStarts[int(Question::Copy)]))
            return copyAnswer;
        return answer;
    }
    Answer askYesNoCancel(const QString &text) override
    {
        RecordingMessages::askYesNoCancel(text);
        return choice;
    }

    qsizetype count(Question question, qsizetype from = 0) const
    {
        return std::count_if(asked.cbegin() + from, asked.cend(), [&](const QString &text) {
            return text.startsWith(questionStarts[int(question)]);
        });
    }

    bool answer = false;
    bool misreadAnswer = true;
    bool copyAnswer = true;
    Answer choice = Answer::Cancel;
};

class Controls
{
public:
    Controls(const std::uint8_t *data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {}
    std::uint8_t next() { return m_pos < m_size ? m_data[m_pos++] : 0; }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

bool isSeparator(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r';
}

// What a value must be to come back from a single-byte file as that one value.
bool isOneValue(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (isSeparator(c) || c == u'\n' || c.unicode() > 0xFF)
            return false;
    }
    return true;
}

// Whether the game reads a value whole, as the C library reads it in the "C" locale; its runtime
// knows no hexadecimal, infinity or NaN forms.
bool gameReadsWhole(QStringView text, fields::Number kind)
{
    if (kind == fields::Number::None)
        return true;
    const QByteArray bytes = text.toLatin1();
    if (bytes.isEmpty() || std::strpbrk(bytes.constData(), "xXiInN \t") != nullptr)
        return false;
    char *end = nullptr;
    if (kind == fields::Number::Integer)
        (void)std::strtol(bytes.constData(), &end, 10);
    else
        (void)std::strtod(bytes.constData(), &end);
    return end == bytes.constData() + bytes.size();
}

// The locator's result, read from the rules of the file alone.
struct Expected
{
    enum Kind { Located, Fails, Either };
    Kind kind = Fails;
    qsizetype afterIdentifier = 0;
    qsizetype separator = 0; // the character that ends the 32nd value
    std::array<QString, ValueCount> values;
    QList<std::pair<qsizetype, qsizetype>> places; // of the 32 values
};

// Where tokens lie: start and end.
using Places = QList<std::pair<qsizetype, qsizetype>>;

// A byte order mark at the very start stands in front of the first line.
qsizetype firstLineStart(QStringView text)
{
    const QStringView mark = u"\u00EF\u00BB\u00BF";
    return text.startsWith(mark) ? mark.size() : 0;
}

// Where the line that starts at lineStart ends: at a line feed, or a carriage return alone.
qsizetype lineEndOf(QStringView text, qsizetype lineStart)
{
    const qsizetype n = text.size();
    qsizetype i = lineStart;
    while (i < n && text[i] != u'\n' && (text[i] != u'\r' || (i + 1 < n && text[i + 1] == u'\n')))
        ++i;
    return i;
}

// Where a line's values end: at its end, or where a comment begins.
qsizetype valuesEndOf(QStringView text, qsizetype lineStart, qsizetype lineEnd)
{
    const qsizetype comment = text.sliced(lineStart, lineEnd - lineStart).indexOf(u';');
    return comment < 0 ? lineEnd : lineStart + comment;
}

// The first limit tokens of a line.
Places tokensOf(QStringView text, qsizetype lineStart, qsizetype lineEnd, qsizetype limit)
{
    Places tokens;
    for (qsizetype i = lineStart; i < lineEnd && tokens.size() < limit;) {
        while (i < lineEnd && isSeparator(text[i]))
            ++i;
        const qsizetype start = i;
        while (i < lineEnd && !isSeparator(text[i]))
            ++i;
        if (i > start)
            tokens.append({start, i});
    }
    return tokens;
}

Expected expectedLocation(QStringView text, QStringView identifier)
{
    const qsizetype n = text.size();
    Expected result;
    for (qsizetype lineStart = firstLineStart(text); lineStart < n;) {
        const qsizetype lineEnd = lineEndOf(text, lineStart);
        // The identifier is the line's first token as it stands, a ';' in it included; the values
        // are those in front of the comment, and a line of another number is no vehicle's.
        const Places first = tokensOf(text, lineStart, lineEnd, 1);
        if (!first.isEmpty()
            && text.sliced(first[0].first, first[0].second - first[0].first) == identifier) {
            const Places tokens = tokensOf(text, first[0].second,
                                           valuesEndOf(text, first[0].second, lineEnd), lineEnd);
            if (tokens.size() != ValueCount)
                return result;
            result.afterIdentifier = first[0].second;
            result.separator = tokens[ValueCount - 1].second;
            result.places = tokens;
            for (int k = 0; k < ValueCount; ++k) {
                const auto &t = tokens[k];
                result.values[static_cast<std::size_t>(k)] =
                    text.sliced(t.first, t.second - t.first).toString();
            }
            // The locator gives up on lines past its scan limit; how exactly is its own affair.
            result.kind = result.separator + 2 >= CarLocator::ScanLimit ? Expected::Either
                                                                        : Expected::Located;
            return result;
        }
        lineStart = lineEnd + 1;
    }
    return result;
}

// The places of the values of a vehicle's extra lines, read from the rules of the file
// alone: per kind the first line whose first token is the marker and whose second is the
// identifier, its values up to the line's end.
using ExtraPlaces = std::array<std::optional<Places>, extra::KindCount>;

ExtraPlaces expectedExtraLines(QStringView text, QStringView identifier)
{
    ExtraPlaces result;
    for (qsizetype lineStart = firstLineStart(text); lineStart < text.size();) {
        const qsizetype lineEnd = lineEndOf(text, lineStart);
        const Places tokens =
            tokensOf(text, lineStart, valuesEndOf(text, lineStart, lineEnd), text.size());
        if (tokens.size() >= 2 && tokens[0].second - tokens[0].first == 1
            && text.sliced(tokens[1].first, tokens[1].second - tokens[1].first) == identifier) {
            for (std::size_t kind = 0; kind < result.size(); ++kind) {
                if (text[tokens[0].first] == QChar(extra::kinds[kind].marker) && !result[kind])
                    result[kind] = tokens.mid(2);
            }
        }
        lineStart = lineEnd + 1;
    }
    return result;
}

using Snapshot = test::EditorSnapshot;

Snapshot snapshotOf(const HandlingEditor &editor)
{
    return Snapshot(editor);
}

const QString &workDirectory()
{
    static QTemporaryDir directory(QDir::tempPath() + QStringLiteral("/tarvik-fuzz-XXXXXX"));
    if (!directory.isValid())
        fail("no temporary directory", directory.errorString());
    static const QString path = directory.path();
    return path;
}

QString targetName()
{
    return QStringLiteral("handling.cfg");
}

std::optional<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        fail("cannot read back", path);
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail("cannot write", path);
}

using test::FileSizeLimit;

enum class Disk { Plain, Full, AnswerYes, AnswerNo };
enum class Outcome { Skipped, Refused, Declined, Written };

struct Session
{
    QString directory;
    QString loadedName;
    QByteArray loadedBytes;
    Recorder messages;
    HandlingEditor editor{messages};
    QString located; // the vehicle whose range the editor holds
    QString extraOf; // the vehicle whose extra lines the editor holds
    // The extra values edited since that location, by kind and place, where they differ
    // from the file.
    QMap<std::pair<int, int>, QString> extraEdits;
    QString written;                 // the vehicle whose line the last save put into the text
    std::optional<QByteArray> known; // handling.cfg as the editor last saw it
    std::array<QString, ValueCount> lastLocated; // the values as the last location read them
    bool replaceAgreed = false;                  // handling.cfg beside another file may be replaced
    bool textUnsaved = false; // a line was written into the text since the last save

    QString targetPath() const { return directory + QLatin1Char('/') + targetName(); }
    std::optional<QByteArray> target() const { return readFile(targetPath()); }
    QString originalPath() const { return targetPath() + QStringLiteral(".orig"); }
    std::optional<QByteArray> original() const { return readFile(originalPath()); }

    bool unsavedValues() const
    {
        if (editor.rangeFits()) {
            for (int k = 0; k < ValueCount; ++k) {
                if (editor.slot(k) != lastLocated[static_cast<std::size_t>(k)])
                    return true;
            }
        }
        return !extraEdits.isEmpty();
    }

    // Nothing but the loaded file and the save target: no temporary file may stay behind.
    void checkDirectory(const char *when) const
    {
        const QStringList entries = QDir(directory).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            if (entry != loadedName && entry != targetName()
                && entry != targetName() + QStringLiteral(".orig"))
                fail("5: a file was left behind",
                     QString::fromLatin1(when) + QStringLiteral(": ") + entry);
        }
        if (loadedName != targetName()
            && readFile(directory + QLatin1Char('/') + loadedName) != std::optional(loadedBytes)) {
            fail("the loaded file changed, though only handling.cfg is written");
        }
    }
};

// Compares the editor with what the rules say a locate of name gives; before is the state the
// locate started from and shown what it reported.
void checkLocate(Session &s, const QString &name, const Snapshot &before,
                 const QList<Recorder::Entry> &shown, const char *when)
{
    const Expected expected = expectedLocation(s.editor.buffer().text(), name);
    const Snapshot after = snapshotOf(s.editor);
    const QString where = QString::fromLatin1(when) + QLatin1Char(' ') + name;
    const bool located = expected.kind == Expected::Located
                         || (expected.kind == Expected::Either && shown.isEmpty());
    const QStringView text = s.editor.buffer().text();
    const ExtraPlaces lines = expectedExtraLines(text, name);
    if (!located) {
        if (shown.size() != 1 || shown[0].icon != MessageIcon::Critical)
            fail("a failed locate did not say so in one critical message", where);
        const bool extraLines = std::any_of(lines.cbegin(), lines.cend(),
                                            [](const auto &line) { return line.has_value(); });
        if (!extraLines) {
            if (after != before)
                fail("6: a failed locate changed slots or range", where);
            return;
        }
        // A vehicle without a line to edit still has its extra lines: they are shown, under its
        // name, and nothing of the vehicle before.
        Snapshot extraOnly = before;
        const CarRecord start;
        for (int k = 0; k < ValueCount; ++k)
            extraOnly.slots[static_cast<std::size_t>(k)] = start.slot(k);
        extraOnly.slots[ValueCount] = name;
        extraOnly.choices.fill(HandlingEditor::NoPosition);
        extraOnly.range.reset();
        extraOnly.fits = false;
        for (std::size_t kind = 0; kind < lines.size(); ++kind) {
            extraOnly.extraValues[kind].reset();
            if (!lines[kind])
                continue;
            QStringList values;
            for (const auto &[from, to] : *lines[kind])
                values.append(text.sliced(from, to - from).toString());
            extraOnly.extraValues[kind] = values;
        }
        if (after != extraOnly)
            fail("a vehicle of extra lines alone is not shown by them", where);
        s.located.clear();
        s.extraOf = name;
        s.extraEdits.clear();
        return;
    }
    if (!shown.isEmpty())
        fail("a complete line was not located", where + QStringLiteral(": ") + shown[0].text);
    for (int k = 0; k < ValueCount; ++k) {
        QString value = expected.values[static_cast<std::size_t>(k)];
        // ABS is a choice: only "0" means "Nein", anything else "Ja", and the pick writes its code.
        if (k == AbsSlot)
            value = value == u"0" ? QStringLiteral("0") : QStringLiteral("1");
        if (after.slots[static_cast<std::size_t>(k)] != value) {
            fail("a located value is not the file's",
                 where
                     + QStringLiteral(" slot %1: '%2', file '%3'")
                           .arg(k)
                           .arg(printable(after.slots[static_cast<std::size_t>(k)]),
                                printable(value)));
        }
    }
    if (after.slots[ValueCount] != name)
        fail("slot 99 is not the identifier",
             where + QStringLiteral(": ") + printable(after.slots[ValueCount]));
    for (std::size_t kind = 0; kind < lines.size(); ++kind) {
        QStringList values;
        if (lines[kind]) {
            for (const auto &[start, end] : *lines[kind])
                values.append(text.sliced(start, end - start).toString());
        }
        if (after.extraValues[kind].has_value() != lines[kind].has_value()
            || (lines[kind] && *after.extraValues[kind] != values)) {
            fail("an extra line is not the file's",
                 where + QStringLiteral(" kind %1: ").arg(kind)
                     + printable(after.extraValues[kind].value_or(QStringList()).join(u' ')));
        }
    }
    s.extraOf = name;
    s.extraEdits.clear();
    const LineRange expectedRange{expected.afterIdentifier, expected.separator + 1};
    if (after.range != expectedRange || !after.fits) {
        fail("the located range is wrong", where
                                               + QStringLiteral(": %1..%2, expected %3..%4")
                                                     .arg(after.range ? after.range->start : -1)
                                                     .arg(after.range ? after.range->end : -1)
                                                     .arg(expectedRange.start)
                                                     .arg(expectedRange.end));
    }
    s.located = name;
    for (int k = 0; k < ValueCount; ++k)
        s.lastLocated[static_cast<std::size_t>(k)] = after.slots[static_cast<std::size_t>(k)];
    if (s.editor.hasUnsavedValues())
        fail("a location left values unsaved", where);
}

// List, fields and status name the same vehicle, or none.
void checkListNamesTheVehicle(const Session &s)
{
    const QString shown = s.editor.shownName();
    const int expected = shown.isEmpty() ? HandlingEditor::NoPosition
                                         : static_cast<int>(s.editor.vehicleList().indexOf(shown));
    if (s.editor.vehicleIndex() != expected || (!shown.isEmpty() && expected < 0))
        fail("the list does not name the vehicle shown", shown);
}

void locate(Session &s, bool byName, int index)
{
    const QString name = fields::vehicles[static_cast<std::size_t>(index)].toString();
    const Snapshot before = snapshotOf(s.editor);
    const qsizetype shown = s.messages.shown.size();
    if (byName)
        s.editor.getCarSuper(name, 33);
    else
        s.editor.pickVehicle(index);
    checkLocate(s, name, before, s.messages.shown.mid(shown), byName ? "search" : "pick");
    checkListNamesTheVehicle(s);
}

constexpr std::array<QStringView, 18> goodValues{
    {u"0", u"1", u"-1", u"0.5", u"1700.0", u"-0.15", u"99999999", u"C00B", u"F", u"4", u"P", u"2,5",
     u"1e3", u"x", u"\u00FF", u"\u0080", u"AIRTRAIN", u"0.0000001"}};

QString goodValue(std::uint8_t b)
{
    return goodValues[b % goodValues.size()].toString();
}

// A value that holds something a single-byte file line cannot, or something it can.
QString insertInto(const QString &value, std::uint8_t where, QStringView what)
{
    QString out = value;
    out.insert(where % (value.size() + 1), what);
    return out;
}

void setValue(Session &s, int slot, const QString &text, std::uint8_t b)
{
    // ABS is edited only through its choice list, which writes "0" or "1"; any other text there
    // would be read back as "1" and a second save would differ for a reason of its own.
    if (slot == AbsSlot) {
        s.editor.pickChoice(fields::AbsList, b % 2);
        if (s.editor.slot(AbsSlot) != QStringView(b % 2 == 0 ? u"1" : u"0"))
            fail("the ABS pick did not write its code");
        return;
    }
    s.editor.setSlot(slot, text);
    if (s.editor.slot(slot) != text)
        fail("setSlot did not keep the text", QStringLiteral("slot %1").arg(slot));
}

void setExtraValue(Session &s, int kind, int index, const QString &value)
{
    const QStringView text = s.editor.buffer().text();
    ExtraPlaces lines;
    if (!s.extraOf.isEmpty())
        lines = expectedExtraLines(text, s.extraOf);
    const auto &line = lines[static_cast<std::size_t>(kind)];
    const bool editable =
        line && index < std::min<qsizetype>(line->size(), extra::valueCount(kind));
    const QString before = s.editor.extraValue(kind, index);
    s.editor.setExtraValue(kind, index, value);
    const QString now = s.editor.extraValue(kind, index);
    if (!editable) {
        if (now != before)
            fail("an extra place that the line does not hold took a value");
        return;
    }
    if (now != value)
        fail("setExtraValue did not keep the text", printable(value));
    const auto &[start, end] = (*line)[index];
    if (text.sliced(start, end - start) == value)
        s.extraEdits.remove({kind, index});
    else
        s.extraEdits.insert({kind, index}, value);
    if (s.editor.extra().isModified() != !s.extraEdits.isEmpty())
        fail("the extra lines say they are edited when they are not, or the reverse");
}

// The flags text with one bit set or cleared as the rules of the file say, worked out apart from
// the editor: C's hexadecimal reader decides whether the text can be written at all; the new text
// keeps what stood in front of the digits, at least their number, and the case of their letters.
std::optional<QString> expectedFlags(const QString &text, int bit, bool on)
{
    const QByteArray bytes = text.toLatin1();
    // White space in front is skipped, as C's reader skips it; a sign is never written.
    qsizetype digitsStart = 0;
    while (digitsStart < bytes.size()
           && std::isspace(static_cast<unsigned char>(bytes[digitsStart])))
        ++digitsStart;
    if (bytes.isEmpty() || bytes.contains('-') || bytes.contains('+')
        || digitsStart == bytes.size())
        return std::nullopt;
    char *end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(bytes.constData(), &end, 16);
    if (errno != 0 || end != bytes.constData() + bytes.size() || value > 0xFFFFFFFFULL)
        return std::nullopt;
    if (bytes.size() > digitsStart + 2 && bytes[digitsStart] == '0'
        && (bytes[digitsStart + 1] == 'x' || bytes[digitsStart + 1] == 'X'))
        digitsStart += 2;
    const QString digits = text.sliced(digitsStart);
    const unsigned long long mask = 1ULL << bit;
    const unsigned long long next = on ? value | mask : value & ~mask;
    if (next == value)
        return text;
    const bool lower = digits.contains(QRegularExpression(u"[a-f]"_s))
                       && !digits.contains(QRegularExpression(u"[A-F]"_s));
    QString number = QString::number(next, 16);
    if (!lower)
        number = number.toUpper();
    return text.first(digitsStart) + number.rightJustified(digits.size(), u'0');
}

// The original's values, as the rules of the file give them: handling.cfg.orig where it can be
// read, else the file as it was loaded.
QString originalText(const Session &s)
{
    if (const std::optional<QByteArray> original = s.original())
        return QString::fromLatin1(*original);
    return QString::fromLatin1(s.loadedBytes);
}

void restoreOriginal(Session &s)
{
    const QString original = originalText(s);
    const Expected expected =
        s.editor.rangeFits() ? expectedLocation(original, s.located) : Expected();
    const Snapshot before = snapshotOf(s.editor);
    const QString text = s.editor.buffer().text();
    s.editor.restoreOriginal();
    // Near the scan limit the rules leave open whether the original's line is read: then either
    // it was put back whole, or nothing changed.
    const bool restored = expected.kind == Expected::Located
                          || (expected.kind == Expected::Either && snapshotOf(s.editor) != before);
    if (!restored) {
        if (snapshotOf(s.editor) != before)
            fail("the original without the vehicle changed something", s.located);
        return;
    }
    for (int k = 0; k < ValueCount; ++k) {
        QString value = expected.values[static_cast<std::size_t>(k)];
        if (k == AbsSlot)
            value = value == u"0" ? QStringLiteral("0") : QStringLiteral("1");
        if (s.editor.slot(k) != value)
            fail("the original's value was not put back", QStringLiteral("slot %1").arg(k));
    }
    // Each extra place that both lines hold gets the original's value.
    const ExtraPlaces lines = expectedExtraLines(text, s.extraOf);
    const ExtraPlaces originalLines = expectedExtraLines(original, s.located);
    for (int kind = 0; kind < extra::KindCount; ++kind) {
        const auto &line = lines[static_cast<std::size_t>(kind)];
        const auto &from = originalLines[static_cast<std::size_t>(kind)];
        if (!line || !from)
            continue;
        const qsizetype places =
            std::min({line->size(), from->size(), static_cast<qsizetype>(extra::valueCount(kind))});
        for (qsizetype index = 0; index < places; ++index) {
            const auto &[start, end] = (*from)[index];
            const QString value = original.sliced(start, end - start);
            if (s.editor.extraValue(kind, static_cast<int>(index)) != value)
                fail("the original's extra value was not put back");
            const auto &[at, to] = (*line)[index];
            if (text.sliced(at, to - at) == value)
                s.extraEdits.remove({kind, static_cast<int>(index)});
            else
                s.extraEdits.insert({kind, static_cast<int>(index)}, value);
        }
    }
}

void edit(Session &s, Controls &c)
{
    const std::uint8_t op = c.next();
    const std::uint8_t a = c.next();
    const std::uint8_t b = c.next();
    const int slot = a % ValueCount;
    const QString before = s.editor.buffer().text();
    const bool fits = s.editor.rangeFits();
    static constexpr std::array<QStringView, 8> insertions{
        {u" ", u"\t", u"\r", u"\n", u"\r\n", u"\u0100", u"\u20AC", u"\U0001F697"}};

    // The last sixteen codes tick a flag or put the original back; the others keep the meaning
    // they had before there were any.
    if (op >= 0xF0) {
        if (op & 1) {
            restoreOriginal(s);
        } else {
            const int bit = a % 32;
            const QString flags = s.editor.slot(slots::Flags);
            const std::optional<QString> wanted = expectedFlags(flags, bit, b & 1);
            if (flags::read(flags).whole != wanted.has_value())
                fail("the flags read otherwise than C reads them", printable(flags));
            s.editor.setSlot(slots::Flags, flags::withBit(flags, bit, b & 1));
            if (s.editor.slot(slots::Flags) != wanted.value_or(flags))
                fail("a tick wrote other flags than its bit",
                     printable(s.editor.slot(slots::Flags)));
        }
        if (s.editor.buffer().text() != before || s.editor.rangeFits() != fits)
            fail("an edit touched the buffer or the range");
        return;
    }
    switch (op % 12) {
    case 0:
        setValue(s, slot, goodValue(b), b);
        break;
    case 1: {
        QString raw;
        for (int i = b % 6; i >= 0; --i)
            raw += QLatin1Char(static_cast<char>(c.next()));
        setValue(s, slot, raw, b);
        break;
    }
    case 2:
        setValue(s, slot, insertInto(goodValue(b), c.next(), insertions[b % insertions.size()]), b);
        break;
    case 3:
        setValue(s, slot, insertInto(goodValue(b), c.next(), QStringView(u"\0", 1)), b);
        break;
    case 4:
        setValue(s, slot, insertInto(goodValue(b), c.next(), QString(QChar(0x80 + b % 0x80))), b);
        break;
    case 5:
        setValue(s, slot, QString(), b);
        break;
    case 6: {
        const presets::Preset &preset = presets::table[a % presets::table.size()];
        presets::apply(s.editor, preset);
        for (const presets::Step &step : preset.steps) {
            if (s.editor.slot(step.slot) != step.text)
                fail("a preset step did not land", preset.name.toString());
        }
        break;
    }
    case 7: {
        const int list = a % static_cast<int>(fields::choiceLists.size());
        const fields::ChoiceList &choices = fields::choiceLists[static_cast<std::size_t>(list)];
        const int position = b % static_cast<int>(choices.entries.size() + 1);
        const Snapshot old = snapshotOf(s.editor);
        s.editor.pickChoice(list, position);
        if (position == static_cast<int>(choices.entries.size())) {
            if (snapshotOf(s.editor) != old)
                fail("a pick outside the list changed a slot");
        } else if (s.editor.slot(choices.codeSlot)
                       != choices.entries[static_cast<std::size_t>(position)].code
                   || s.editor.choicePosition(list) != position) {
            fail("a pick did not write its code", choices.name.toString());
        }
        break;
    }
    case 8:
        setValue(s, slot, fields::vehicles[b % fields::vehicles.size()].toString(), b);
        break;
    case 9:
        setValue(s, slot, QString(goodValue(b) + goodValue(c.next())), b);
        break;
    case 10:
        setExtraValue(s, a % extra::KindCount, b % 20, goodValue(c.next()));
        break;
    default:
        setExtraValue(s, a % extra::KindCount, b % 20,
                      insertInto(goodValue(c.next()), c.next(), insertions[b % insertions.size()]));
        break;
    }
    if (s.editor.buffer().text() != before || s.editor.rangeFits() != fits)
        fail("an edit touched the buffer or the range");
}

// "save changes", and everything a user may rely on after it; or, with viaQuestion, the question
// about unsaved values answered "Ja", where there are some.
Outcome save(Session &s, Disk disk, std::uint8_t limitSeed, bool viaQuestion = false)
{
    HandlingEditor &editor = s.editor;
    const QString before = editor.buffer().text();
    const Snapshot state = snapshotOf(editor);
    const std::optional<QByteArray> onDisk = s.target();
    const std::optional<QByteArray> originalBefore = s.original();
    const qsizetype shownBefore = s.messages.shown.size();
    const qsizetype askedBefore = s.messages.asked.size();
    s.messages.answer = disk != Disk::AnswerNo;

    int invalid = -1;
    for (int k = 0; k < ValueCount && invalid < 0 && state.fits; ++k) {
        if (!isOneValue(state.slots[static_cast<std::size_t>(k)]))
            invalid = k;
    }
    std::optional<std::pair<int, int>> extraInvalid;
    for (auto it = s.extraEdits.cbegin(); it != s.extraEdits.cend() && !extraInvalid; ++it) {
        if (!isOneValue(*it))
            extraInvalid = it.key();
    }
    // A vehicle shown by its extra lines alone has only those to save.
    const bool extraOnly = !state.fits && s.located.isEmpty() && !s.extraOf.isEmpty();
    const bool proceeds = (state.fits ? invalid < 0 : extraOnly) && !extraInvalid;
    QStringList misread; // as the question lists them
    for (const fields::Field &field : fields::table) {
        const QString &value = state.slots[static_cast<std::size_t>(field.slot)];
        if (proceeds && state.fits && !gameReadsWhole(value, field.number))
            misread.append(field.caption.toString() + QStringLiteral(": „") + value
                           + QStringLiteral("“"));
    }
    // Then each extra line's own places, edited or as the file has them.
    const ExtraPlaces located = proceeds ? expectedExtraLines(before, s.extraOf) : ExtraPlaces{};
    for (int kind = 0; kind < extra::KindCount; ++kind) {
        const auto &places = located[static_cast<std::size_t>(kind)];
        const int editable =
            places ? static_cast<int>(std::min<qsizetype>(places->size(), extra::valueCount(kind)))
                   : 0;
        for (int index = 0; index < editable; ++index) {
            const auto &[from, to] = (*places)[index];
            const QString value = s.extraEdits.value({kind, index}, before.sliced(from, to - from));
            if (!gameReadsWhole(value, extra::ValueNumber)) {
                const extra::Kind &table = extra::kinds[static_cast<std::size_t>(kind)];
                misread.append(table.values[static_cast<std::size_t>(index)].caption.toString()
                               + QStringLiteral(" (") + table.title.toString()
                               + QStringLiteral("): „") + value + QStringLiteral("“"));
            }
        }
    }
    const bool writesLine = proceeds && (misread.isEmpty() || s.messages.misreadAnswer);
    const bool asksCopy =
        writesLine && s.loadedName != targetName() && onDisk.has_value() && !s.replaceAgreed;
    const bool copyAgreed = !asksCopy || s.messages.copyAnswer;
    const bool viaUnsaved = viaQuestion && s.unsavedValues();
    s.messages.choice = Answer::Yes;

    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype lineGrowth = 0;
    QString expected;
    if (proceeds) {
        // Each value that differs from the file's, in its place, and the edited extra values in
        // theirs, from the end of the text backwards: every separator stays.
        struct Replacement
        {
            qsizetype start;
            qsizetype length;
            QString text;
        };
        QList<Replacement> replacements;
        if (state.fits) {
            if (!state.range)
                fail("a save proceeds without a range");
            start = state.range->start;
            end = state.range->end;
            if (start < 0 || start > end - 1 || end - 1 > before.size())
                fail("the range does not lie in the text",
                     QStringLiteral("%1..%2").arg(start).arg(end));
            const Expected file = expectedLocation(before, s.located);
            if (file.places.size() != ValueCount)
                fail("a save proceeds for a line that is no vehicle's", s.located);
            for (int k = 0; k < ValueCount; ++k) {
                const QString &value = state.slots[static_cast<std::size_t>(k)];
                const auto &[from, to] = file.places[k];
                if (value != before.sliced(from, to - from)) {
                    replacements.append({from, to - from, value});
                    lineGrowth += value.size() - (to - from);
                }
            }
        }
        const ExtraPlaces lines = expectedExtraLines(before, s.extraOf);
        for (auto it = s.extraEdits.cbegin(); it != s.extraEdits.cend(); ++it) {
            const auto &[from, to] =
                (*lines[static_cast<std::size_t>(it.key().first)])[it.key().second];
            replacements.append({from, to - from, *it});
        }
        std::sort(replacements.begin(), replacements.end(),
                  [](const Replacement &x, const Replacement &y) { return x.start > y.start; });
        expected = before;
        for (const Replacement &r : replacements)
            expected.replace(r.start, r.length, r.text);
    }
    const bool expectQuestion = writesLine && copyAgreed && onDisk != s.known;
    const bool writes = writesLine && copyAgreed && (!expectQuestion || s.messages.answer);
    const bool diskFull = disk == Disk::Full && writes;

    bool went = false;
    {
        const FileSizeLimit limit(diskFull ? std::optional<rlim_t>(limitSeed % expected.size())
                                           : std::nullopt);
        if (!limit.ok())
            fail("cannot limit the file size");
        went = viaUnsaved ? editor.settleUnsaved(HandlingEditor::Replacing::Values)
                          : editor.saveChanges();
    }
    if (went != (writes && !diskFull))
        fail("the save's answer is not whether it wrote the file");
    if (asksCopy && s.messages.copyAnswer)
        s.replaceAgreed = true;
    if (writesLine)
        s.textUnsaved = !(writes && !diskFull);
    if (writes && !diskFull)
        s.replaceAgreed = true;

    const QString after = editor.buffer().text();
    const std::optional<QByteArray> nowOnDisk = s.target();
    const std::optional<QByteArray> originalAfter = s.original();
    const QList<Recorder::Entry> shown = s.messages.shown.mid(shownBefore);
    s.checkDirectory("after a save");
    if (s.messages.count(Question::Changed, askedBefore) != (expectQuestion ? 1 : 0)) {
        fail(expectQuestion ? "no question though handling.cfg changed behind the editor's back"
                            : "a question though handling.cfg did not change");
    }
    if (s.messages.count(Question::Copy, askedBefore) != (asksCopy ? 1 : 0))
        fail(asksCopy ? "a copy replaced handling.cfg without a question"
                      : "a question about a copy where none replaces handling.cfg");
    if (s.messages.count(Question::Unsaved, askedBefore) != (viaUnsaved ? 1 : 0))
        fail("the question about unsaved values was not asked once");
    if (s.messages.count(Question::Misread, askedBefore) != (misread.isEmpty() ? 0 : 1))
        fail(misread.isEmpty() ? "a question about values the game reads whole"
                               : "values the game misreads were saved without a question",
             misread.isEmpty() ? printable(s.messages.asked.constLast()) : misread.join(u'\n'));
    for (const QString &listed : misread) {
        if (!s.messages.asked[askedBefore + (viaUnsaved ? 1 : 0)].contains(listed))
            fail("the question does not list a misread value", listed);
    }

    // handling.cfg as it was before the first save that replaced it, whole, and never again.
    std::optional<QByteArray> originalExpected = originalBefore;
    if (!originalBefore && onDisk && writes)
        originalExpected = onDisk;
    if (originalAfter != originalExpected && !(diskFull && !originalBefore && !originalAfter))
        fail("8: handling.cfg.orig is not the file as it was before the first save");

    if (proceeds && !writesLine) {
        // "Nein" to the values the game misreads: nothing at all happens.
        if (after != before || nowOnDisk != onDisk || snapshotOf(editor) != state
            || !shown.isEmpty())
            fail("7: \"Nein\" to misread values changed something");
        return Outcome::Declined;
    }

    if (!proceeds) {
        if (after != before || nowOnDisk != onDisk)
            fail(state.fits || extraOnly ? "4: a refused value changed buffer or file"
                                         : "a save without a located range changed buffer or file");
        if (snapshotOf(editor) != state)
            fail("a save that wrote nothing changed slots or range");
        if (!state.fits && !extraOnly) {
            // The user is told to pick a vehicle first, and that is all.
            if (shown.size() != 1 || shown[0].text != u"Sie müssen zuerst ein Auto auswählen!"
                || shown[0].icon != MessageIcon::Information) {
                fail("a save without a located range did not ask for a vehicle",
                     shown.isEmpty() ? QString() : shown[0].text);
            }
            return Outcome::Skipped;
        }
        const fields::Field *field = invalid >= 0 ? fields::fieldForSlot(invalid) : nullptr;
        // A value without a field is named by its place on the line, counted from 1.
        const QString name =
            field ? field->caption.toString() : QStringLiteral("Wert %1").arg(invalid + 1);
        QString quoted = QChar(0x201E) + name + QChar(0x201C);
        // An extra value is named by its caption and its kind's frame.
        if (invalid < 0) {
            const extra::Kind &kind = extra::kinds[static_cast<std::size_t>(extraInvalid->first)];
            quoted =
                QChar(0x201E)
                + kind.values[static_cast<std::size_t>(extraInvalid->second)].caption.toString()
                + QChar(0x201C) + QStringLiteral(" der ") + kind.title.toString();
        }
        if (shown.size() != 1 || shown[0].icon != MessageIcon::Critical
            || !shown[0].text.contains(quoted)) {
            fail("4: the refusal does not name the field",
                 QStringLiteral("slot %1 ('%2'), expected '%3' in: %4")
                     .arg(invalid)
                     .arg(invalid >= 0 ? printable(state.slots[static_cast<std::size_t>(invalid)])
                                       : printable(s.extraEdits.value(*extraInvalid)),
                          quoted,
                          shown.isEmpty() ? QStringLiteral("(nothing shown)") : shown[0].text));
        }
        return Outcome::Refused;
    }

    // With extra values written, the whole text below tells what changed.
    if (state.fits && s.extraEdits.isEmpty()) {
        const QString tail = before.sliced(end - 1);
        if (after.size() < start + tail.size() || after.first(start) != before.first(start)
            || after.last(tail.size()) != tail) {
            fail("1: the save changed text outside the vehicle's values",
                 QStringLiteral("range %1..%2").arg(start).arg(end));
        }
    }
    if (after != expected)
        fail("the saved line is not the values in their place", printable(after.sliced(start)));

    const CarLocation readBack =
        state.fits ? CarLocator::locate(after, s.located, 33) : CarLocation();
    const bool nearLimit = end + lineGrowth + 2 >= CarLocator::ScanLimit;
    if (!state.fits) {
        // Nothing of a line to read back.
    } else if (readBack.outcome == CarLocation::Outcome::Located) {
        for (int k = 0; k < ValueCount; ++k) {
            if (readBack.tokens[static_cast<std::size_t>(k + 1)]
                != state.slots[static_cast<std::size_t>(k)]) {
                fail("2: the saved line reads back to other values",
                     QStringLiteral("slot %1: wrote '%2', read '%3'")
                         .arg(k)
                         .arg(printable(state.slots[static_cast<std::size_t>(k)]),
                              printable(readBack.tokens[static_cast<std::size_t>(k + 1)])));
            }
        }
    } else if (!nearLimit) {
        fail("2: the saved line does not read back", s.located);
    }

    qsizetype saveMessages = 0;
    if (writes) {
        saveMessages = 1;
        if (shown.isEmpty())
            fail("a save that wrote said nothing");
        if (diskFull) {
            static const QString prefix =
                QStringLiteral("handling.cfg konnte nicht gespeichert werden!\n");
            if (shown[0].icon != MessageIcon::Critical || !shown[0].text.startsWith(prefix)
                || shown[0].text.size() == prefix.size()) {
                fail("5: a failed save did not give its reason", shown[0].text);
            }
            if (nowOnDisk != onDisk)
                fail("5: a failed save did not leave the old file whole");
        } else {
            if (shown[0].icon != MessageIcon::Information)
                fail("a save that should succeed failed", shown[0].text);
            if (nowOnDisk != after.toLatin1())
                fail("the file is not the buffer after a save");
            s.known = nowOnDisk;
        }
    } else if (nowOnDisk != onDisk) {
        fail("7: \"Nein\" wrote the file");
    }

    // The editor shows the vehicle just written again, whatever the list showed, without a word;
    // one of extra lines alone with those lines read afresh.
    const QString written = extraOnly ? s.extraOf : s.located;
    s.written = written;
    Snapshot relocateFrom = state;
    relocateFrom.fits = false;
    // Like the range, the extra lines no longer fit the text once it changed.
    relocateFrom.extraValues = {};
    s.extraOf.clear();
    s.extraEdits.clear();
    if (shown.size() > saveMessages)
        fail("the re-read after a save showed a message", shown[saveMessages].text);
    const Snapshot reRead = snapshotOf(editor);
    if (extraOnly) {
        const ExtraPlaces lines = expectedExtraLines(after, written);
        for (std::size_t kind = 0; kind < lines.size(); ++kind) {
            if (!lines[kind])
                continue;
            QStringList values;
            for (const auto &[from, to] : *lines[kind])
                values.append(after.sliced(from, to - from));
            relocateFrom.extraValues[kind] = values;
        }
        if (reRead != relocateFrom)
            fail("a vehicle of extra lines alone is not shown again after its save", written);
        s.extraOf = written;
        return Outcome::Written;
    }
    const Expected wanted = expectedLocation(after, written);
    if (wanted.kind == Expected::Located
        || (wanted.kind == Expected::Either && reRead.fits
            && reRead.slots[ValueCount] == written)) {
        checkLocate(s, written, relocateFrom, {}, "after the save");
        if (editor.vehicleIndex() != editor.vehicleList().indexOf(written))
            fail("the list does not name the vehicle just written", written);
        return Outcome::Written;
    }
    if (reRead != relocateFrom)
        fail("6: a re-read that located nothing changed slots or range");
    return Outcome::Written;
}

// The question before the values or the text are replaced, answered "Nein" or "Abbrechen": asked
// exactly when something would be lost, and nothing is written or changed.
void settle(Session &s, std::uint8_t b)
{
    const Answer choice = (b & 1) ? Answer::No : Answer::Cancel;
    const auto replacing =
        (b & 2) ? HandlingEditor::Replacing::Text : HandlingEditor::Replacing::Values;
    const bool unsaved = s.unsavedValues();
    if (s.editor.hasUnsavedValues() != unsaved)
        fail("the unsaved values are not the change since the location");
    const bool asks = unsaved || (replacing == HandlingEditor::Replacing::Text && s.textUnsaved);
    const Snapshot before = snapshotOf(s.editor);
    const QString text = s.editor.buffer().text();
    const std::optional<QByteArray> onDisk = s.target();
    const std::optional<QByteArray> original = s.original();
    const qsizetype askedBefore = s.messages.asked.size();
    const qsizetype shownBefore = s.messages.shown.size();
    s.messages.choice = choice;

    const bool goesOn = s.editor.settleUnsaved(replacing);

    if (s.messages.asked.size() - askedBefore != (asks ? 1 : 0))
        fail(asks ? "unsaved changes were not asked about" : "a question though nothing is lost");
    if (asks
        && s.messages.asked.constLast()
               != QStringLiteral("Die Änderungen an %1 speichern?").arg(before.slots[ValueCount]))
        fail("the question does not name the vehicle", s.messages.asked.constLast());
    if (goesOn != (!asks || choice == Answer::No))
        fail("the answer does not decide whether the replacement goes on");
    if (snapshotOf(s.editor) != before || s.editor.buffer().text() != text || s.target() != onDisk
        || s.original() != original || s.messages.shown.size() != shownBefore)
        fail("9: \"Nein\" or \"Abbrechen\" wrote or changed something");
    s.checkDirectory("after a question");
}

// A vehicle of the file's own part of the list, which the fixed part lacks: a boat, a bike, an
// aircraft or one of extra lines alone; then its first extra value edited and saved.
void pickFromTheFilesOwn(Session &s, std::uint8_t b, std::uint8_t value)
{
    const QStringList &list = s.editor.vehicleList();
    const auto fixed = static_cast<qsizetype>(fields::vehicles.size());
    const QStringView text = s.editor.buffer().text();
    // After the fixed ones, every other name of the file once, in its order: the first token of a
    // line with values, or the second behind a marker.
    QStringList others;
    for (qsizetype lineStart = firstLineStart(text); lineStart < text.size();) {
        const qsizetype lineEnd = lineEndOf(text, lineStart);
        const Places tokens = tokensOf(text, lineStart, valuesEndOf(text, lineStart, lineEnd), 2);
        const auto token = [&](int k) {
            return text.sliced(tokens[k].first, tokens[k].second - tokens[k].first);
        };
        QString name;
        if (tokens.size() == 2) {
            const QStringView first = token(0);
            const bool marker = first == u"%" || first == u"!" || first == u"$";
            const bool glued =
                !marker
                && (first.startsWith(u'%') || first.startsWith(u'!') || first.startsWith(u'$'));
            if (marker)
                name = token(1).toString();
            else if (!glued)
                name = first.toString();
        }
        if (!name.isEmpty() && !others.contains(name)
            && std::find(fields::vehicles.begin(), fields::vehicles.end(), name)
                   == fields::vehicles.end())
            others.append(name);
        lineStart = lineEnd + 1;
    }
    if (list.sliced(fixed) != others)
        fail("the list is not the file's vehicles", printable(list.sliced(fixed).join(u' ')));
    if (list.size() == fixed)
        return;
    const int index = static_cast<int>(fixed + b % (list.size() - fixed));
    const QString name = list[index];
    const Snapshot before = snapshotOf(s.editor);
    const qsizetype shown = s.messages.shown.size();
    s.editor.pickVehicle(index);
    checkLocate(s, name, before, s.messages.shown.mid(shown), "pick of the file's own");
    checkListNamesTheVehicle(s);
    if (s.extraOf != name)
        return;
    for (int kind = 0; kind < extra::KindCount; ++kind) {
        if (s.editor.extra().has(kind)) {
            setExtraValue(s, kind, 0, goodValue(value));
            break;
        }
    }
    save(s, Disk::AnswerYes, value);
}

QByteArray padding(std::uint8_t seed)
{
    // Puts the first vehicles right at the locator's scan limit.
    const qsizetype size = CarLocator::ScanLimit - 300 + 2 * seed;
    QByteArray pad;
    pad.reserve(size);
    while (pad.size() < size) {
        const qsizetype line = qMin<qsizetype>(64, size - pad.size());
        pad += QByteArray(line - 1, ';') + '\n';
    }
    return pad;
}

// Extra lines for a vehicle, one for each kind in kinds (a bit per kind), each with a few
// values more or less than its kind has (a control byte each); style chooses separators, line
// ends, indents and values.
QByteArray extraLines(QStringView name, std::uint8_t kinds, std::uint8_t style, Controls &c)
{
    static constexpr std::array<const char *, 4> separators{{" ", "\t", "  \t ", " "}};
    static constexpr std::array<const char *, 4> lineEnds{{"\r\n", "\n", "\r", "\r\r\n"}};
    const QByteArray separator = separators[style % separators.size()];
    const QByteArray lineEnd = lineEnds[(style >> 2) % lineEnds.size()];
    QByteArray lines;
    for (int kind = 0; kind < extra::KindCount; ++kind) {
        if (!(kinds & (1 << kind)))
            continue;
        QByteArray line = (style & 0x10) ? " \t" : "";
        line += static_cast<char>(extra::kinds[static_cast<std::size_t>(kind)].marker);
        line += separator + name.toLatin1();
        const int count = extra::valueCount(kind) + c.next() % 5 - 2;
        // The values from the style, so that the control bytes are left for the edits.
        for (int k = 0; k < count; ++k)
            line += separator
                    + goodValue(static_cast<std::uint8_t>(style + 37 * k + 11 * kind)).toLatin1();
        lines += line + lineEnd;
    }
    return lines;
}

// The batch on the text as the run leaves it, against the vehicles written one after the other on
// that text loaded afresh, with the same vehicle shown: the same text, messages, progress and
// vehicles skipped, and the same vehicle shown afterwards.
void checkBatch(Session &s, std::uint8_t b)
{
    multituning::Values values;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto v = static_cast<std::uint8_t>(b + 37 * i);
        // Mostly good values of every length, now and then one the batch refuses or one that
        // makes the rest of its line a comment.
        values[i] = (b & 0x40) && i == 2   ? QStringLiteral("7 0")
                    : (b & 0x80) && i == 1 ? goodValue(v) + QStringLiteral(";x")
                                           : goodValue(v);
    }
    // The program asks about unsaved values before the batch, and the batch locates every
    // vehicle afresh: values still unsaved then go, as "Nein" to that question lets them.
    if (s.editor.hasUnsavedValues())
        s.editor.showQuietly(s.editor.shownName());
    static QTemporaryDir copyDirectory;
    const QString copy = copyDirectory.filePath(targetName());
    writeFile(copy, s.editor.buffer().bytes());
    Recorder copyMessages;
    HandlingEditor byVehicle(copyMessages);
    if (!byVehicle.loadFile(copyDirectory.path(), targetName()))
        fail("the text to write vehicle by vehicle did not load");
    byVehicle.showQuietly(s.editor.shownName());
    copyMessages.shown.clear();
    const qsizetype shownBefore = s.messages.shown.size();
    const QStringList unsavedBefore = s.editor.unsavedNames();
    QStringList progress;
    QStringList expectedProgress;
    const auto logTo = [](QStringList &log) {
        return multituning::Progress{[&log](const QString &status, float value) {
                                         log.append(status + QString::number(value, 'g', 9));
                                     },
                                     [&log] { log.append(QStringLiteral("done")); }};
    };

    const multituning::Skipped skipped =
        multituning::writeEveryVehicle(s.editor, values, logTo(progress));
    const multituning::Skipped expected =
        test::writeVehicleByVehicle(byVehicle, values, logTo(expectedProgress));

    if (s.editor.buffer().text() != byVehicle.buffer().text())
        fail("the batch wrote another text than writing one vehicle after the other",
             printable(s.editor.buffer().text()));
    if (skipped.notFound != expected.notFound || skipped.incomplete != expected.incomplete
        || progress != expectedProgress)
        fail("the batch skipped or told other vehicles than writing one after the other");
    QStringList told;
    for (qsizetype i = shownBefore; i < s.messages.shown.size(); ++i)
        told.append(s.messages.shown[i].text);
    if (told != copyMessages.texts())
        fail("the batch said other things than writing one vehicle after the other");
    // Whose changes are unsaved: those before, then those the batch wrote.
    QStringList unsaved = unsavedBefore;
    for (const QString &name : byVehicle.unsavedNames()) {
        if (!unsaved.contains(name))
            unsaved.append(name);
    }
    if (s.editor.unsavedNames() != unsaved
        || s.editor.hasUnsavedChanges()
               != (!unsavedBefore.isEmpty() || byVehicle.hasUnsavedChanges()))
        fail("the batch leaves other changes unsaved than writing one vehicle after the other",
             s.editor.unsavedNames().join(u' ') + QStringLiteral(" | expected ")
                 + unsaved.join(u' ') + QStringLiteral(" | before ") + unsavedBefore.join(u' ')
                 + QStringLiteral(" | unsaved %1 %2")
                       .arg(s.editor.hasUnsavedChanges())
                       .arg(byVehicle.hasUnsavedChanges()));
    if (snapshotOf(s.editor) != snapshotOf(byVehicle)
        || s.editor.shownName() != byVehicle.shownName()
        || s.editor.vehicleIndex() != byVehicle.vehicleIndex())
        fail("the batch shows another vehicle, or other values, than writing one after the other",
             snapshotOf(s.editor).lines().join(u'\n'));
}

void clearDirectory(const QString &path)
{
    QDir dir(path);
    for (const QString &entry :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!dir.remove(entry) && !QDir(dir.filePath(entry)).removeRecursively())
            fail("cannot clear the work directory", entry);
    }
}

void run(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return;
    const std::size_t headerSize = qMin<std::size_t>(data[0] % 64, size - 1);
    Controls c(data + 1, headerSize);
    const std::uint8_t flags = c.next();
    const int vehicle = c.next() % static_cast<int>(fields::vehicles.size());
    const int other = c.next() % static_cast<int>(fields::vehicles.size());
    const std::uint8_t seed = c.next();
    const int edits = c.next() % 8;
    // Which extra lines to add: a bit per kind for the vehicle, 8 the same for the other one,
    // 16 in front of the file instead of behind it; then their style.
    const std::uint8_t lines = c.next();
    const std::uint8_t style = c.next();

    QByteArray file(reinterpret_cast<const char *>(data + 1 + headerSize),
                    static_cast<qsizetype>(size - 1 - headerSize));
    if (lines & 0x0F) {
        QByteArray added =
            extraLines(fields::vehicles[static_cast<std::size_t>(vehicle)], lines & 7, style, c);
        if (lines & 0x08)
            added += extraLines(fields::vehicles[static_cast<std::size_t>(other)], 7, style, c);
        if (lines & 0x10)
            file.prepend(added);
        else
            file += '\n' + added;
    }
    if (flags & 0x10)
        file.prepend(padding(seed));

    Session s;
    s.directory = workDirectory();
    s.loadedName = (flags & 0x08) ? QStringLiteral("geladen.cfg") : targetName();
    s.loadedBytes = file;
    clearDirectory(s.directory);
    writeFile(s.directory + QLatin1Char('/') + s.loadedName, file);
    s.known = s.target();

    QString why;
    if (!s.editor.loadFile(s.directory, s.loadedName, &why))
        fail("a plain file did not load", why);
    if (s.editor.buffer().text() != QString::fromLatin1(file))
        fail("the buffer is not the file, byte for byte");

    if (flags & 0x02)
        locate(s, flags & 0x04, other);
    locate(s, flags & 0x01, vehicle);
    for (int i = 0; i < edits; ++i)
        edit(s, c);
    // Read after the edits, so that older inputs keep their meaning: zero asks nothing new and
    // answers "Ja".
    const std::uint8_t answers = c.next();
    if (answers & 0x04)
        settle(s, answers);
    s.messages.misreadAnswer = !(answers & 0x10);
    s.messages.copyAnswer = !(answers & 0x20);

    Disk disk = Disk::Plain;
    switch ((flags >> 5) & 3) {
    case 1:
        disk = Disk::Full;
        break;
    case 2:
        disk = Disk::AnswerYes;
        break;
    case 3:
        disk = Disk::AnswerNo;
        break;
    }
    if (disk == Disk::AnswerYes || disk == Disk::AnswerNo) {
        const std::optional<QByteArray> current = s.target();
        if ((flags & 0x80) && current) {
            if (!QFile::remove(s.targetPath()))
                fail("cannot remove handling.cfg");
        } else {
            writeFile(s.targetPath(),
                      current.value_or(QByteArray()) + "; von einem anderen Programm\n");
        }
    }

    Outcome outcome = save(s, disk, seed, answers & 0x08);
    s.messages.misreadAnswer = true;
    s.messages.copyAnswer = true;
    // Read last, so that older inputs keep their meaning.
    const std::uint8_t ownPick = c.next();
    const std::uint8_t ownValue = c.next();
    const std::uint8_t batch = c.next();
    // Last of all, on whatever the run left.
    const auto batchAtTheEnd = qScopeGuard([&] {
        if (batch & 1)
            checkBatch(s, batch);
    });
    const auto pickOwn = qScopeGuard([&] {
        if (ownPick & 1) {
            s.messages.answer = true;
            pickFromTheFilesOwn(s, ownPick >> 1, ownValue);
        }
    });
    if (outcome == Outcome::Refused) {
        for (int k = 0; k < ValueCount; ++k) {
            if (!isOneValue(s.editor.slot(k)))
                s.editor.setSlot(k, QStringLiteral("0"));
        }
        for (const auto &[kind, index] : s.extraEdits.keys()) {
            if (!isOneValue(s.extraEdits.value({kind, index})))
                setExtraValue(s, kind, index, QStringLiteral("0"));
        }
        outcome = save(s, disk, seed);
    }
    if (outcome != Outcome::Written)
        return;

    const QString written = s.editor.buffer().text();
    const bool sameVehicle = s.editor.rangeFits() && s.editor.slot(IdentifierSlot) == s.written;
    if (save(s, Disk::AnswerYes, seed) == Outcome::Written && sameVehicle
        && s.editor.buffer().text() != written) {
        fail("3: a second save without a change changed the text",
             printable(s.editor.buffer().text()));
    }
}

} // namespace
} // namespace tarvik

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    tarvik::run(data, size);
    return 0;
}
