/*
 * Reads a vehicle's flags text as C's hexadecimal reader would, and rewrites it with a bit changed
 * while keeping its spelling. partsOf splits the text into prefix, digits and rest, and both
 * reading and writing build on that split, so they agree on where the number starts. withBit
 * changes only a text that read() finds whole, and readingNote explains the others. Nothing here
 * keeps state between calls.
 */
#include "flags.h"

namespace tarvik::flags {

namespace {

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// The parts of a flags text as C's reader sees them: what stands in front of the digits (white
// space that stays inside a value, a sign, "0x"), the digits, and what the reader leaves.
struct Parts
{
    qsizetype digitsStart = 0;
    qsizetype digitsEnd = 0;
    bool sign = false;
    bool negative = false;
};

Parts partsOf(QStringView text)
{
    Parts parts;
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u'\f' || text[i] == u'\v'))
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        parts.sign = true;
        parts.negative = text[i] == u'-';
        ++i;
    }
    // "0x" counts only with a digit behind it; "0x" alone reads as the 0 in front.
    if (i + 2 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')
        && hexDigit(text[i + 2]) >= 0)
        i += 2;
    parts.digitsStart = i;
    while (i < text.size() && hexDigit(text[i]) >= 0)
        ++i;
    // Equal start and end mean that no digit was found. For "12G4" they are 0 and 2, and the rest,
    // "G4", makes the text not whole.
    parts.digitsEnd = i;
    return parts;
}

struct Value
{
    quint32 value = 0;
    bool overflow = false;
};

Value valueOf(QStringView digits)
{
    Value result;
    quint64 value = 0;
    for (QChar c : digits) {
        // The digits must come from partsOf: hexDigit's -1 for any other character would wrap in
        // the unsigned cast.
        value = value * 16 + static_cast<quint64>(hexDigit(c));
        if (value > 0xFFFFFFFFULL) {
            result.overflow = true;
            // Holding the value at the limit keeps the next multiplication within 64 bits, and
            // each further digit, even 0, exceeds the limit again.
            value = 0xFFFFFFFFULL;
        }
    }
    result.value = static_cast<quint32>(value);
    return result;
}

} // namespace

Reading read(QStringView text)
{
    const Parts parts = partsOf(text);
    const QStringView digits = text.sliced(parts.digitsStart, parts.digitsEnd - parts.digitsStart);
    const Value value = valueOf(digits);
    Reading reading;
    // A minus sign wraps in 32 bits, so "-1" gives FFFFFFFF.
    reading.value = parts.negative ? static_cast<quint32>(0U - value.value) : value.value;
    reading.whole =
        !digits.isEmpty() && !parts.sign && !value.overflow && parts.digitsEnd == text.size();
    return reading;
}

QString written(QStringView text, quint32 value)
{
    const Parts parts = partsOf(text);
    const QStringView digits = text.sliced(parts.digitsStart, parts.digitsEnd - parts.digitsStart);
    bool lower = false;
    bool upper = false;
    for (QChar c : digits) {
        lower |= c >= u'a' && c <= u'f';
        upper |= c >= u'A' && c <= u'F';
    }
    QString number = QString::number(value, 16);
    // Only letters that are all small keep the number small; mixed case becomes capitals.
    if (!(lower && !upper))
        number = number.toUpper();
    // For "0x00a1" and the value 1A1 hexadecimal, "1a1" is padded to four digits and the result is
    // "0x01a1". A longer number is not cut.
    if (number.size() < digits.size())
        number.prepend(QString(digits.size() - number.size(), u'0'));
    return text.first(parts.digitsStart).toString() + number;
}

QString withBit(QStringView text, int bit, bool on)
{
    const Reading reading = read(text);
    // The range check must come before the shift below, which is undefined for a negative bit or
    // one of 32 and above.
    if (!reading.whole || bit < 0 || bit >= Count)
        return text.toString();
    const quint32 mask = quint32(1) << bit;
    const quint32 value = on ? reading.value | mask : reading.value & ~mask;
    // A bit that is already as wanted changes nothing, not even the spelling.
    return value == reading.value ? text.toString() : written(text, value);
}

QString readingNote(QStringView text)
{
    const Parts parts = partsOf(text);
    const Reading reading = read(text);
    if (reading.whole)
        return QString();
    const QString number = QString::number(reading.value, 16).toUpper();
    if (valueOf(text.sliced(parts.digitsStart, parts.digitsEnd - parts.digitsStart)).overflow)
        return QStringLiteral("„%1“ hat mehr Stellen, als 32 Merkmale fassen: das Spiel liest hier "
                              "FFFFFFFF, alle Merkmale an.")
            .arg(text);
    // An empty text or "G1" ends here. "0x" does not: its 0 is a digit, so the last sentence
    // reports it.
    if (parts.digitsStart == parts.digitsEnd)
        return QStringLiteral("„%1“ ist keine hexadezimale Zahl: das Spiel liest hier 0, kein "
                              "Merkmal an.")
            .arg(text);
    return QStringLiteral("„%1“ ist keine hexadezimale Zahl: das Spiel liest hier %2.")
        .arg(text, number);
}

} // namespace tarvik::flags
