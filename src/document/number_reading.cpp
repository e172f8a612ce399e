#include "number_reading.h"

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

} // namespace

NumberReading readAsGame(QStringView text, fields::Number kind)
{
    if (kind == fields::Number::None)
        return {true, text.toString()};
    const qsizetype length = readableLength(text, kind);
    return {length == text.size() && length > 0,
            length > 0 ? text.first(length).toString() : QStringLiteral("0")};
}

QString misreadHint(QStringView text, fields::Number kind)
{
    const NumberReading reading = readAsGame(text, kind);
    if (reading.whole)
        return QString();
    QString hint = QStringLiteral("Das Spiel liest hier %1.").arg(reading.read);
    const qsizetype length = readableLength(text, kind);
    const QStringView rest = text.sliced(length);
    if (kind == fields::Number::Decimal && rest.contains(u','))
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
