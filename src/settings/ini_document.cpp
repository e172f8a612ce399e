#include "ini_document.h"

#include <QStringDecoder>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace tarvik {

namespace {

// The backslash escapes of control characters, both ways.
struct Escape
{
    char16_t letter;
    char16_t character;
};

constexpr std::array<Escape, 7> escapes{{
    {u'a', u'\a'},
    {u'b', u'\b'},
    {u'f', u'\f'},
    {u'n', u'\n'},
    {u'r', u'\r'},
    {u't', u'\t'},
    {u'v', u'\v'},
}};

const Escape *escapeOf(char16_t c, char16_t Escape::*side)
{
    for (const Escape &escape : escapes) {
        if (escape.*side == c)
            return &escape;
    }
    return nullptr;
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}

// What QSettings passes over at the start of a line and around a value: blanks and tabs alone.
bool isSpace(char16_t c)
{
    return c == u' ' || c == u'\t';
}

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The digits of a name's escape as QSettings reads them: by QString's own reading of numbers,
// which takes a sign and blanks as well; -1 where that finds no number.
int hexNumber(QStringView digits)
{
    bool ok = false;
    const ushort unit = digits.toUShort(&ok, 16);
    return ok ? unit : -1;
}

// QSettings folds runs of slashes and drops them at either end before it looks a key up.
QString normalized(QStringView address)
{
    QString result;
    for (QChar c : address) {
        if (c == u'/' && (result.isEmpty() || result.endsWith(u'/')))
            continue;
        result += c;
    }
    if (result.endsWith(u'/'))
        result.chop(1);
    return result;
}

QString unescapedName(QStringView raw)
{
    QString result;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == u'\\') {
            result += u'/';
            continue;
        }
        if (c == u'%') {
            if (raw.size() - i > 5 && raw[i + 1] == u'U') {
                if (const int unit = hexNumber(raw.sliced(i + 2, 4)); unit >= 0) {
                    result += QChar(char16_t(unit));
                    i += 5;
                    continue;
                }
            }
            if (raw.size() - i > 2) {
                if (const int unit = hexNumber(raw.sliced(i + 1, 2)); unit >= 0) {
                    result += QChar(char16_t(unit));
                    i += 2;
                    continue;
                }
            }
        }
        result += c;
    }
    return result;
}

QByteArray escapedName(QStringView name)
{
    QByteArray result;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || u == u'_' || u == u'-' || u == u'.') {
            result += char(u);
        } else if (u == u'/') {
            result += '\\';
        } else if (u < 0x100) {
            result += '%' + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
        } else {
            result += "%U" + QByteArray::number(u, 16).rightJustified(4, '0').toUpper();
        }
    }
    return result;
}

// What QSettings puts before the keys of a section: its name and a slash, even for an empty one,
// and nothing for the keys outside every group. "[General]" holds those, so QSettings marks a
// group of that name.
QString prefixOf(const QByteArray &header)
{
    const QString text = QString::fromUtf8(header.trimmed());
    if (text.compare(u"general"_s, Qt::CaseInsensitive) == 0)
        return QString();
    if (text.startsWith(u'%') && text.sliced(1).compare(u"general"_s, Qt::CaseInsensitive) == 0)
        return text.sliced(1) + u'/';
    return unescapedName(text) + u'/';
}

QByteArray headerOf(const QString &group)
{
    if (group.isEmpty())
        return "[General]";
    QByteArray name = escapedName(group);
    if (group.compare(u"general"_s, Qt::CaseInsensitive) == 0)
        name.prepend('%');
    return '[' + name + ']';
}

// The escape after a backslash at text[i]; returns where the text goes on.
qsizetype unescapeOne(QByteArrayView text, qsizetype i, QString &result)
{
    if (i >= text.size())
        return i;
    const char c = text[i];
    if (const Escape *escape = escapeOf(char16_t(uchar(c)), &Escape::letter)) {
        result += QChar(escape->character);
        return i + 1;
    }
    switch (c) {
    case '\\':
    case '"':
    case '\'':
    case '?':
        result += QLatin1Char(c);
        return i + 1;
    case 'x': {
        const qsizetype start = ++i;
        char16_t unit = 0;
        for (; i < text.size() && hexValue(char16_t(uchar(text[i]))) >= 0; ++i)
            unit = char16_t(unit << 4 | hexValue(char16_t(uchar(text[i]))));
        if (i > start)
            result += QChar(unit);
        return i;
    }
    case '\r':
    case '\n':
        // A continued line, ended by either line end or a pair of them.
        return i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n')
                       && text[i + 1] != c
                   ? i + 2
                   : i + 1;
    default:
        if (c >= '0' && c <= '7') {
            char16_t unit = 0;
            for (; i < text.size() && text[i] >= '0' && text[i] <= '7'; ++i)
                unit = char16_t(unit << 3 | (text[i] - '0'));
            result += QChar(unit);
            return i;
        }
        // An escape QSettings knows nothing of and drops: one byte, even of a longer character.
        return i + 1;
    }
}

// The value of an entry, given exactly as QSettings cuts it from its line.
QString unescapedValue(QByteArrayView text)
{
    QString result;
    // As QSettings decodes: a character cut by an escape or a quote goes on after it, and one cut
    // off by the end of the value is lost.
    QStringDecoder decoder(QStringDecoder::Utf8);
    qsizetype kept = 0; // escaped up to here: no blank trimmed off
    bool quoted = false;
    bool anyQuote = false; // a value with quotes keeps its blanks at the end
    qsizetype i = 0;
    const auto skipSpaces = [&] {
        while (i < text.size() && isSpace(char16_t(text[i])))
            ++i;
    };
    skipSpaces();
    while (i < text.size()) {
        if (text[i] == '\\') {
            i = unescapeOne(text, i + 1, result);
            kept = result.size();
            continue;
        }
        if (text[i] == '"') {
            ++i;
            anyQuote = true;
            quoted = !quoted;
            if (!quoted) {
                skipSpaces();
                kept = result.size();
            }
            continue;
        }
        // A comma would make QSettings read a list, which is no text of ours: the comma stays
        // as typed, as in a hand-written decimal "2,5". It still parts the runs decoded, as it
        // does for QSettings.
        qsizetype end = i + 1;
        while (end < text.size() && text[end] != '\\' && text[end] != '"' && text[end] != ',')
            ++end;
        result += decoder(text.sliced(i, end - i));
        i = end;
    }
    while (!anyQuote && result.size() > kept && isSpace(result.back().unicode()))
        result.chop(1);
    return result;
}

// QSettings' marks for values that are not plain text.
QString fromStored(const QString &text)
{
    if (!text.startsWith(u'@'))
        return text;
    if (text.startsWith(u"@@"))
        return text.sliced(1);
    if (text == u"@Invalid()")
        return QString();
    if (text.endsWith(u')')) {
        if (text.startsWith(u"@ByteArray("))
            return QString::fromUtf8(text.sliced(11, text.size() - 12).toLatin1());
        if (text.startsWith(u"@String("))
            return text.sliced(8, text.size() - 9);
    }
    return text;
}

QByteArray escapedValue(const QString &value)
{
    const QString text = value.startsWith(u'@') ? u'@' + value : value;
    QByteArray result;
    bool quote = text.startsWith(u' ') || text.endsWith(u' ');
    // A hex digit right after a numeric escape would be read as part of it.
    bool afterNumber = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80) {
            const bool pair =
                QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            result += text.sliced(i, pair ? 2 : 1).toUtf8();
            i += pair ? 1 : 0;
            afterNumber = false;
            continue;
        }
        if (afterNumber && hexValue(c) >= 0) {
            result += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        afterNumber = false;
        if (const Escape *escape = escapeOf(c, &Escape::character)) {
            result += '\\';
            result += char(escape->letter);
            continue;
        }
        switch (c) {
        case u'\\':
            result += "\\\\";
            break;
        case u'"':
            result += "\\\"";
            break;
        case u',':
        case u';':
        case u'=':
            quote = true;
            result += char(c);
            break;
        default:
            if (c < 0x20) {
                result += "\\x" + QByteArray::number(c, 16);
                afterNumber = true;
            } else {
                result += char(c);
            }
        }
    }
    return quote ? '"' + result + '"' : result;
}

qsizetype lineEndLength(const QByteArray &bytes, qsizetype at)
{
    if (at >= bytes.size())
        return 0;
    if (bytes[at] == '\r')
        return at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 2 : 1;
    return bytes[at] == '\n' ? 1 : 0;
}

} // namespace

IniDocument::IniDocument(const QByteArray &bytes)
{
    qsizetype start = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        m_byteOrderMark = bytes.first(3);
        start = 3;
    }
    QString prefix; // the lines before the first header hold general keys
    while (start < bytes.size()) {
        start = readLine(bytes, start, prefix);
        if (m_lines.back().kind == Kind::Section)
            prefix = m_lines.back().name;
    }
    if (m_lineEnd.isEmpty()) {
#ifdef Q_OS_WIN
        m_lineEnd = "\r\n";
#else
        m_lineEnd = "\n";
#endif
    }
}

qsizetype IniDocument::readLine(const QByteArray &bytes, qsizetype start, const QString &prefix)
{
    const qsizetype size = bytes.size();
    const auto lineEndAt = [&](qsizetype at) { return bytes[at] == '\r' || bytes[at] == '\n'; };
    qsizetype first = start;
    while (first < size && isSpace(char16_t(bytes[first])))
        ++first;

    Line line;
    qsizetype end = first; // before the line end that ends the line's text
    if (first == size || lineEndAt(first)) {
        line.kind = Kind::Blank;
    } else if (bytes[first] == ';') {
        // To the end of the line, quotes and all.
        line.kind = Kind::Comment;
        while (end < size && !lineEndAt(end))
            ++end;
    } else {
        // One line as QSettings reads it: a quote anywhere in it, or an escaped line end, carries
        // it on over further lines; an unquoted ';' ends it, and the rest of that line is a
        // comment. The first unquoted, unescaped '=' parts the key from the value.
        qsizetype equals = -1;
        bool quoted = false;
        bool comment = false;
        while (end < size) {
            const char c = bytes[end];
            if (c == '\\') {
                qsizetype next = end + 1;
                if (next < size) {
                    const char escaped = bytes[next++];
                    if (next < size
                        && ((escaped == '\n' && bytes[next] == '\r')
                            || (escaped == '\r' && bytes[next] == '\n')))
                        ++next;
                }
                end = next;
                continue;
            }
            if (!quoted && (lineEndAt(end) || c == ';')) {
                comment = c == ';';
                break;
            }
            if (c == '"')
                quoted = !quoted;
            else if (c == '=' && !quoted && equals < 0)
                equals = end;
            ++end;
        }
        const qsizetype logicalEnd = end;
        while (comment && end < size && !lineEndAt(end))
            ++end;
        const QByteArrayView content(bytes.constData() + first, logicalEnd - first);
        if (content.startsWith('[')) {
            // QSettings takes a header without its closing bracket as well, and reports an error.
            const qsizetype close = content.indexOf(']');
            line.kind = Kind::Section;
            line.name =
                prefixOf(content.first(close < 0 ? content.size() : close).sliced(1).toByteArray());
        } else if (equals >= 0) {
            const QString key = QString::fromUtf8(
                QByteArrayView(bytes.constData() + first, equals - first).trimmed());
            line.kind = key.isEmpty() ? Kind::Unparsed : Kind::Entry;
            // As QSettings keeps it: only a lookup folds its slashes.
            line.name = prefix + unescapedName(key);
            line.section = prefix;
            line.valueStart = equals + 1 - start;
            line.valueLimit = logicalEnd - start;
            // Before the blanks that part the value from a comment.
            qsizetype valueEnd = logicalEnd;
            while (comment && valueEnd > equals + 1 && isBlank(char16_t(bytes[valueEnd - 1])))
                --valueEnd;
            line.valueEnd = valueEnd - start;
            line.unclosed = quoted;
        } else {
            line.kind = Kind::Unparsed;
        }
    }

    const qsizetype lineEnd = lineEndLength(bytes, end);
    if (m_lineEnd.isEmpty() && lineEnd > 0)
        m_lineEnd = bytes.sliced(end, lineEnd);
    line.ended = lineEnd > 0;
    line.text = bytes.sliced(start, end + lineEnd - start);
    m_lines.append(line);
    return end + lineEnd;
}

qsizetype IniDocument::lastEntry(const QString &address) const
{
    if (address.isEmpty())
        return -1;
    // QSettings reads only the section it looks a key up in: for a key with a slash the last
    // section by name that does not come after the key, and then only if the key starts with
    // its name; the keys outside every section for one without.
    QString section;
    if (address.contains(u'/')) {
        for (const Line &line : m_lines) {
            if (line.kind == Kind::Section && line.name <= address && line.name > section)
                section = line.name;
        }
        if (section.isEmpty() || !address.startsWith(section))
            return -1;
    }
    for (qsizetype i = m_lines.size() - 1; i >= 0; --i) {
        const Line &line = m_lines[i];
        if (line.kind == Kind::Entry && line.section == section && line.name == address)
            return i;
    }
    return -1;
}

QString IniDocument::valueAt(qsizetype index) const
{
    const Line &line = m_lines[index];
    const QString text = fromStored(unescapedValue(
        QByteArrayView(line.text).sliced(line.valueStart, line.valueLimit - line.valueStart)));
    return text.isNull() ? u""_s : text;
}

QString IniDocument::value(const QString &section, const QString &key) const
{
    const qsizetype index = lastEntry(normalized(section + u'/' + key));
    return index < 0 ? QString() : valueAt(index);
}

QMap<QString, QString> IniDocument::valuesBesides(const QString &section, const QString &key) const
{
    const QString address = normalized(section + u'/' + key);
    QMap<QString, QString> values;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Kind::Entry && m_lines[i].name != address)
            values.insert(m_lines[i].name, valueAt(i));
    }
    return values;
}

bool IniDocument::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString address = normalized(section + u'/' + key);
    if (address.isEmpty())
        return false;
    const QByteArray escaped = escapedValue(value);
    if (const qsizetype index = lastEntry(address); index >= 0) {
        Line &line = m_lines[index];
        if (line.unclosed)
            return false;
        line.text = line.text.first(line.valueStart) + escaped + line.text.sliced(line.valueEnd);
        line.valueLimit += line.valueStart + escaped.size() - line.valueEnd;
        line.valueEnd = line.valueStart + escaped.size();
        return true;
    }

    const qsizetype slash = address.indexOf(u'/');
    const QString group = slash < 0 ? QString() : address.first(slash);
    const QString prefix = slash < 0 ? QString() : address.first(slash + 1);
    Line entry;
    entry.kind = Kind::Entry;
    entry.name = address;
    entry.section = prefix;
    entry.text = escapedName(slash < 0 ? address : address.sliced(slash + 1)) + '=';
    entry.valueStart = entry.text.size();
    entry.text += escaped;
    entry.valueEnd = entry.text.size();
    entry.valueLimit = entry.valueEnd;
    entry.text += m_lineEnd;
    entry.ended = true;

    // At the end of the section that a reader sees last, so that the new line counts.
    qsizetype at = -1;
    bool inGroup = prefix.isEmpty();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        if (line.kind == Kind::Section) {
            inGroup = line.name == prefix;
            if (inGroup)
                at = i + 1;
        } else if (inGroup && line.kind == Kind::Entry) {
            at = i + 1;
        }
    }
    if (at >= 0) {
        if (at == m_lines.size())
            endLastLine();
        m_lines.insert(at, entry);
        return true;
    }

    endLastLine();
    if (!m_lines.isEmpty() && m_lines.back().kind != Kind::Blank)
        m_lines.append(endedLine(m_lineEnd, Kind::Blank, QString()));
    m_lines.append(endedLine(headerOf(group) + m_lineEnd, Kind::Section, prefix));
    m_lines.append(entry);
    return true;
}

IniDocument::Line IniDocument::endedLine(const QByteArray &text, Kind kind, const QString &name)
{
    Line line;
    line.text = text;
    line.kind = kind;
    line.name = name;
    line.ended = true;
    return line;
}

void IniDocument::endLastLine()
{
    if (!m_lines.isEmpty() && !m_lines.back().ended) {
        m_lines.back().text += m_lineEnd;
        m_lines.back().ended = true;
    }
}

QByteArray IniDocument::bytes() const
{
    QByteArray result = m_byteOrderMark;
    for (const Line &line : m_lines)
        result += line.text;
    return result;
}

} // namespace tarvik
