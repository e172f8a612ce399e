#include "number_reading.h"

#include <algorithm>

namespace tarvik {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The length of the start of text that strtol (base 10) or strtod would take. The game's runtime
// knows no hexadecimal or "inf" forms, so neither counts as a number here.
qsizetype readableLength(QStringView text, fields::Number kind)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // C's readers skip white space in front of the number; of it only a form feed or a vertical
    // tab can stand inside a value, the rest separates values.
    while (i < n && (text[i] == u'\f' || text[i] == u'\v'))
        ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (kind == fields::Number::Integer)
        return digits > 0 ? i : 0;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    // An exponent counts only with a digit: "1e" and "1e+" read as 1.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

// The digits of a number, without the zeros in front that count for nothing.
QStringView significant(QStringView digits)
{
    qsizetype lead = 0;
    while (lead < digits.size() && digits[lead] == u'0')
        ++lead;
    return digits.sliced(lead);
}

// Whether digits, read as a whole number, are larger than limit, both without zeros in front.
bool exceeds(QStringView digits, QStringView limit)
{
    return digits.size() != limit.size() ? digits.size() > limit.size() : digits > limit;
}

// The smallest number a float of the game reads as infinite, rounded to the nearest as C does:
// 2^128 - 2^103, halfway between the largest float and the next power of two.
constexpr QStringView floatOverflow = u"340282356779733661637539395458142568448";

// What the game reads of a number too large for its type: a float becomes infinite, and strtol
// stops at the limits of the 32-bit long of the game's runtime. Empty where the number fits.
QString beyondRange(QStringView number, fields::Number kind)
{
    const bool negative = number.startsWith(u'-');
    if (number.startsWith(u'-') || number.startsWith(u'+'))
        number = number.sliced(1);
    if (kind == fields::Number::Integer) {
        if (!exceeds(significant(number), negative ? u"2147483648" : u"2147483647"))
            return QString();
        return negative ? QStringLiteral("-2147483648") : QStringLiteral("2147483647");
    }
    qsizetype i = 0;
    while (i < number.size() && isDigit(number[i]))
        ++i;
    const QStringView whole = number.first(i);
    QString digits = whole.toString();
    if (i < number.size() && number[i] == u'.') {
        const qsizetype start = ++i;
        while (i < number.size() && isDigit(number[i]))
            ++i;
        digits += number.sliced(start, i - start);
    }
    // Beyond a million in either direction it no longer matters how far.
    qint64 exponent = 0;
    if (i < number.size()) {
        const QStringView written = number.sliced(i + 1);
        const bool down = written.startsWith(u'-');
        for (QChar c : written.sliced(written.startsWith(u'-') || written.startsWith(u'+') ? 1 : 0))
            exponent = std::min<qint64>(exponent * 10 + (c.unicode() - u'0'), 1000000);
        exponent = down ? -exponent : exponent;
    }
    const QStringView counted = significant(digits);
    QStringView first = counted;
    while (first.endsWith(u'0'))
        first.chop(1);
    if (first.isEmpty())
        return QString();
    // The power of ten of the first digit that counts, in the whole part or in the fraction.
    const qint64 zeros = digits.size() - counted.size();
    const qint64 magnitude = qint64(whole.size()) - 1 - zeros + exponent;
    const qsizetype length = floatOverflow.size();
    if (magnitude < length - 1)
        return QString();
    // At the limit's own power the digits decide; at the limit itself C rounds to infinity.
    if (magnitude == length - 1
        && first.first(std::min(first.size(), length)).toString().leftJustified(length, u'0')
               < floatOverflow)
        return QString();
    return negative ? QStringLiteral("minus unendlich") : QStringLiteral("unendlich");
}

} // namespace

NumberReading readAsGame(QStringView text, fields::Number kind)
{
    if (kind == fields::Number::None)
        return {true, text.toString()};
    const qsizetype length = readableLength(text, kind);
    if (length == 0)
        return {false, QStringLiteral("0")};
    const QStringView number = text.first(length);
    if (QString beyond = beyondRange(number, kind); !beyond.isEmpty())
        return {false, beyond};
    return {length == text.size(), number.toString()};
}

QString misreadHint(QStringView text, fields::Number kind)
{
    const NumberReading reading = readAsGame(text, kind);
    if (reading.whole)
        return QString();
    QString hint = QStringLiteral("Das Spiel liest hier %1.").arg(reading.read);
    const qsizetype length = readableLength(text, kind);
    const QStringView rest = text.sliced(length);
    if (length > 0 && !beyondRange(text.first(length), kind).isEmpty())
        hint += text.startsWith(u'-') ? QStringLiteral(" Die Zahl ist zu klein für dieses Feld.")
                                      : QStringLiteral(" Die Zahl ist zu groß für dieses Feld.");
    else if (kind == fields::Number::Decimal && rest.contains(u','))
        hint += QStringLiteral(" Dezimalpunkt statt Komma verwenden.");
    else if (kind == fields::Number::Integer && length > 0
             && (rest.startsWith(u'.') || rest.startsWith(u',')))
        hint += QStringLiteral(" Hier gehört eine ganze Zahl hin.");
    return hint;
}

QString misreadQuestion(const QList<MisreadValue> &values)
{
    QString text = QStringLiteral("Das Spiel liest diese Werte anders, als sie dastehen:\n");
    for (const MisreadValue &value : values) {
        text += value.noEntry
                    ? QStringLiteral("\n%1: „%2“ ist kein Eintrag der Liste, gespeichert wird %3")
                          .arg(value.caption, value.text, value.read)
                    : QStringLiteral("\n%1: „%2“ liest das Spiel als %3")
                          .arg(value.caption, value.text, value.read);
    }
    text += QStringLiteral("\n\nTrotzdem speichern?");
    return text;
}

} // namespace tarvik
