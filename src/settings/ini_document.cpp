#include "ini_document.h"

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

// -1 unless every character is a hex digit.
int hexNumber(QStringView digits)
{
    int number = 0;
    for (QChar c : digits) {
        const int digit = hexValue(c.unicode());
        if (digit < 0)
            return -1;
        number = number * 16 + digit;
    }
    return number;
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

// "[General]" holds the keys outside every group, so QSettings marks a group of that name.
QString groupOf(const QByteArray &header)
{
    const QString text = QString::fromUtf8(header.trimmed());
    if (text.compare(u"general"_s, Qt::CaseInsensitive) == 0)
        return QString();
    if (text.startsWith(u'%') && text.sliced(1).compare(u"general"_s, Qt::CaseInsensitive) == 0)
        return text.sliced(1);
    return normalized(unescapedName(text));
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
qsizetype unescapeOne(QStringView text, qsizetype i, QString &result)
{
    if (i >= text.size())
        return i;
    const char16_t c = text[i].unicode();
    if (const Escape *escape = escapeOf(c, &Escape::letter)) {
        result += QChar(escape->character);
        return i + 1;
    }
    switch (c) {
    case u'\\':
    case u'"':
    case u'\'':
    case u'?':
        result += QChar(c);
        return i + 1;
    case u'x': {
        const qsizetype start = ++i;
        char16_t unit = 0;
        for (; i < text.size() && hexValue(text[i].unicode()) >= 0; ++i)
            unit = char16_t(unit << 4 | hexValue(text[i].unicode()));
        if (i > start)
            result += QChar(unit);
        return i;
    }
    case u'\r':
        return i + 1 < text.size() && text[i + 1] == u'\n' ? i + 2 : i + 1;
    default:
        if (c >= u'0' && c <= u'7') {
            char16_t unit = 0;
            for (; i < text.size() && text[i] >= u'0' && text[i] <= u'7'; ++i)
                unit = char16_t(unit << 3 | (text[i].unicode() - u'0'));
            result += QChar(unit);
            return i;
        }
        // A continued line, or an escape QSettings knows nothing of and drops.
        return i + 1;
    }
}

QString unescapedValue(QStringView text)
{
    QString result;
    qsizetype kept = 0; // quoted or escaped up to here: no blank trimmed off
    bool quoted = false;
    bool atStart = true;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == u'\\') {
            i = unescapeOne(text, i + 1, result);
            kept = result.size();
            atStart = false;
            continue;
        }
        ++i;
        if (quoted) {
            if (c == u'"') {
                quoted = false;
                kept = result.size();
                atStart = true;
            } else {
                result += c;
            }
            continue;
        }
        if (c == u';' || c == u'\r' || c == u'\n')
            break;
        if (c == u'"') {
            quoted = true;
            atStart = false;
            continue;
        }
        if (atStart && isBlank(c.unicode()))
            continue;
        atStart = false;
        // A comma would make QSettings read a list, which is no text of ours: the comma stays
        // as typed, as in a hand-written decimal "2,5".
        result += c;
    }
    while (result.size() > kept && isBlank(result.back().unicode()))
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
    QString group; // the lines before the first header hold general keys
    while (start < bytes.size()) {
        start = readLine(bytes, start, group);
        if (m_lines.back().kind == Kind::Section)
            group = m_lines.back().name;
    }
    if (m_lineEnd.isEmpty()) {
#ifdef Q_OS_WIN
        m_lineEnd = "\r\n";
#else
        m_lineEnd = "\n";
#endif
    }
}

qsizetype IniDocument::readLine(const QByteArray &bytes, qsizetype start, const QString &group)
{
    qsizetype end = start;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
        ++end;
    const QByteArrayView content(bytes.constData() + start, end - start);
    qsizetype first = 0;
    while (first < content.size() && isBlank(char16_t(content[first])))
        ++first;
    const qsizetype equals = content.indexOf('=');

    Line line;
    if (first == content.size()) {
        line.kind = Kind::Blank;
    } else if (content[first] == ';' || (content[first] == '#' && equals < 0)) {
        // A '#' starts a comment only where the line holds no '='.
        line.kind = Kind::Comment;
    } else if (content[first] == '[') {
        // QSettings takes a header without its closing bracket as well, and reports an error.
        const qsizetype close = content.indexOf(']', first);
        const qsizetype nameEnd = close < 0 ? content.size() : close;
        line.kind = Kind::Section;
        line.name = groupOf(content.sliced(first + 1, nameEnd - first - 1).toByteArray());
    } else if (equals >= 0) {
        const QString key = QString::fromUtf8(content.first(equals).trimmed());
        line.kind = key.isEmpty() ? Kind::Unparsed : Kind::Entry;
        line.name = normalized(group + u'/' + unescapedName(key));
    } else {
        line.kind = Kind::Unparsed;
    }

    if (line.kind == Kind::Entry) {
        // Quotes and escaped line ends carry a value on over further lines.
        const qsizetype valueStart = start + equals + 1;
        qsizetype valueEnd = -1;
        bool quoted = false;
        end = valueStart;
        while (end < bytes.size()) {
            const char c = bytes[end];
            if (c == '\\') {
                end += 1 + qMax(lineEndLength(bytes, end + 1), qsizetype(1));
                continue;
            }
            if (quoted) {
                quoted = c != '"';
                ++end;
                continue;
            }
            if (c == '\r' || c == '\n')
                break;
            if (c == ';') {
                valueEnd = end;
                while (valueEnd > valueStart && isBlank(char16_t(bytes[valueEnd - 1])))
                    --valueEnd;
                while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
                    ++end;
                break;
            }
            quoted = c == '"';
            ++end;
        }
        line.unclosed = quoted && end >= bytes.size();
        end = qMin(end, bytes.size());
        line.valueStart = valueStart - start;
        line.valueEnd = (valueEnd < 0 ? end : valueEnd) - start;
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
    for (qsizetype i = m_lines.size() - 1; i >= 0; --i) {
        if (m_lines[i].kind == Kind::Entry && m_lines[i].name == address)
            return i;
    }
    return -1;
}

QString IniDocument::valueAt(qsizetype index) const
{
    const Line &line = m_lines[index];
    const QString text =
        fromStored(unescapedValue(QString::fromUtf8(line.text.sliced(line.valueStart))));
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
        line.valueEnd = line.valueStart + escaped.size();
        return true;
    }

    const qsizetype slash = address.indexOf(u'/');
    const QString group = slash < 0 ? QString() : address.first(slash);
    Line entry;
    entry.kind = Kind::Entry;
    entry.name = address;
    entry.text = escapedName(slash < 0 ? address : address.sliced(slash + 1)) + '=';
    entry.valueStart = entry.text.size();
    entry.text += escaped;
    entry.valueEnd = entry.text.size();
    entry.text += m_lineEnd;
    entry.ended = true;

    // At the end of the section that a reader sees last, so that the new line counts.
    qsizetype at = -1;
    bool inGroup = group.isEmpty();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        if (line.kind == Kind::Section) {
            inGroup = line.name == group;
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
        m_lines.append(Line{m_lineEnd, Kind::Blank, QString(), 0, 0, true});
    m_lines.append(Line{headerOf(group) + m_lineEnd, Kind::Section, group, 0, 0, true});
    m_lines.append(entry);
    return true;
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
