#include "document_buffer.h"

#include "files/system_error.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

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

bool DocumentBuffer::loadFile(const QString &path, QString *errorText)
{
    auto fail = [errorText](const QString &why) {
        if (errorText)
            *errorText = why;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("Es wurde keine Datei gewählt."));
    const QFileInfo info(path);
    if (info.isDir())
        return fail(QStringLiteral("Das ist ein Ordner, keine Datei."));
    if (!info.exists())
        return fail(QStringLiteral("Die Datei existiert nicht."));
    // A pipe would block for ever and a device never ends: only plain files are read.
    if (!info.isFile())
        return fail(QStringLiteral("Das ist keine gewöhnliche Datei."));
    if (info.size() > MaxFileSize)
        return fail(tooLarge());
    QFile file(path);
    // No QIODevice::Text: line ends must reach the buffer exactly as they are in the file.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return fail(readFailure(file, errno));
    // The file may grow after the look at its size: never read more than the limit allows. A
    // read of the limit at once would take 16 MiB of memory for every load, so the file is read
    // in pieces of about its own size.
    QByteArray content;
    content.reserve(info.size());
    for (;;) {
        const qint64 room = MaxFileSize + 1 - content.size();
        errno = 0;
        const QByteArray piece = file.read(std::min(std::max<qint64>(info.size(), 4096), room));
        if (file.error() != QFileDevice::NoError)
            return fail(readFailure(file, errno));
        if (piece.isEmpty())
            break;
        content += piece;
        if (content.size() > MaxFileSize)
            return fail(tooLarge());
    }
    QString text;
    text.reserve(content.size() + Headroom);
    text.append(QLatin1StringView(content));
    m_text = std::move(text);
    m_selStart = 0;
    m_selLength = 0;
    return true;
}

QString DocumentBuffer::getLetterAt(qsizetype from, qsizetype length) const
{
    if (from < 1 || length <= 0 || from > m_text.size())
        return QString();
    return m_text.mid(from - 1, length);
}

qsizetype DocumentBuffer::find(QStringView pattern, qsizetype from) const
{
    if (pattern.isEmpty() || from < 1)
        return 0;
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

bool DocumentBuffer::applyEdits(std::span<const TextEdit> edits)
{
    qsizetype size = m_text.size();
    qsizetype at = 0;
    for (const TextEdit &edit : edits) {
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
