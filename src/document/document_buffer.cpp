/*
 * Holds a file's text in memory together with a selection through which it is rewritten.
 * getLetterAt() and find() count positions from 1, while the selection and the edits use offsets
 * from 0. setSelStart() comes before setSelLength(), whose check depends on it, and setSelText()
 * then writes; apply() runs the three in that order. applyEdits() instead builds a new text in one
 * pass and resets the selection.
 */
#include "document_buffer.h"

#include "files/file_reading.h"

namespace tarvik {

// Before the first load the buffer holds the default name of the hidden box it once was, as it
// always has: not an empty text by mistake. No vehicle is found in it and nothing saves it.
DocumentBuffer::DocumentBuffer()
    : m_text(QStringLiteral("RichTextBox1"))
{}

QString DocumentBuffer::tooLarge()
{
    return QStringLiteral("Die Datei ist größer als %1 MiB; eine Handling-Datei ist nur einige "
                          "Kilobyte groß.")
        .arg(MaxFileSize / (qint64(1024) * 1024));
}

bool DocumentBuffer::loadFile(const QString &path, QString *errorText, FileState *state)
{
    auto fail = [errorText](const QString &why) {
        if (errorText)
            *errorText = why;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("Es wurde keine Datei gewählt."));
    // Byte for byte, line ends as they are. A pipe would block for ever and a device never ends:
    // only plain files are read.
    const FileRead read = readRegularFile(path, MaxFileSize);
    switch (read.outcome) {
    case FileRead::Outcome::Read:
        break;
    case FileRead::Outcome::Missing:
        return fail(QStringLiteral("Die Datei existiert nicht."));
    case FileRead::Outcome::Directory:
        return fail(QStringLiteral("Das ist ein Ordner, keine Datei."));
    case FileRead::Outcome::NotAFile:
        return fail(QStringLiteral("Das ist keine gewöhnliche Datei."));
    case FileRead::Outcome::TooLarge:
        return fail(tooLarge());
    case FileRead::Outcome::Failed:
        return fail(read.reason);
    }
    QString text;
    text.reserve(read.bytes.size() + Headroom);
    // Latin-1 turns each byte into one character of the same number, so an offset in the text is
    // also the offset in the file.
    text.append(QLatin1StringView(read.bytes));
    // Reached only after a successful read: a failed load leaves text, selection and *state as
    // they were.
    m_text = std::move(text);
    m_selStart = 0;
    m_selLength = 0;
    if (state)
        *state = read.state;
    return true;
}

QString DocumentBuffer::getLetterAt(qsizetype from, qsizetype length) const
{
    if (from < 1 || length <= 0 || from > m_text.size())
        return QString();
    // mid() cuts off at the end: from 5 with length 10 in a text of 6 gives 2 characters.
    return m_text.mid(from - 1, length);
}

qsizetype DocumentBuffer::find(QStringView pattern, qsizetype from) const
{
    if (pattern.isEmpty() || from < 1)
        return 0;
    // indexOf() gives -1 for no match, which the + 1 turns into 0.
    return m_text.indexOf(pattern, from - 1, Qt::CaseSensitive) + 1;
}

bool DocumentBuffer::setSelStart(qsizetype offset)
{
    if (offset < 0 || offset > m_text.size())
        return false;
    m_selStart = offset;
    m_selLength = 0;
    return true;
}

bool DocumentBuffer::setSelLength(qsizetype length)
{
    // Subtracting keeps a huge length from overflowing, as a sum with m_selStart could.
    if (length < 0 || length > m_text.size() - m_selStart)
        return false;
    m_selLength = length;
    return true;
}

void DocumentBuffer::setSelText(const QString &text)
{
    m_text.replace(m_selStart, m_selLength, text);
    m_selStart += text.size();
    m_selLength = 0;
}

std::optional<qsizetype> DocumentBuffer::apply(const TextEdit &edit)
{
    // Where only the length is refused, the text is unchanged but the selection has already moved
    // to edit.offset.
    if (!setSelStart(edit.offset) || !setSelLength(edit.length))
        return std::nullopt;
    // Taken before setSelText(), which sets m_selLength to 0.
    const qsizetype growth = edit.text.size() - m_selLength;
    setSelText(edit.text);
    return growth;
}

bool DocumentBuffer::applyEdits(std::span<const TextEdit> edits)
{
    qsizetype size = m_text.size();
    qsizetype at = 0;
    for (const TextEdit &edit : edits) {
        // Edits must come first in the text first, without overlap, the reverse of CarLineWriter's
        // order. All are checked before anything is written, so a refusal changes nothing.
        if (edit.offset < at || edit.length < 0 || edit.offset + edit.length > m_text.size())
            return false;
        at = edit.offset + edit.length;
        size += edit.text.size() - edit.length;
    }
    if (edits.empty())
        return true;
    QString text;
    text.reserve(size + Headroom);
    at = 0;
    for (const TextEdit &edit : edits) {
        text.append(QStringView(m_text).sliced(at, edit.offset - at));
        text.append(edit.text);
        at = edit.offset + edit.length;
    }
    text.append(QStringView(m_text).sliced(at));
    m_text = std::move(text);
    m_selStart = 0;
    m_selLength = 0;
    return true;
}

} // namespace tarvik
