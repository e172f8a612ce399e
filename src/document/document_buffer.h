#pragma once

#include "files/file_state.h"
#include "text_edit.h"

#include <QString>
#include <optional>
#include <span>

namespace tarvik {

// The loaded file as text, one character per byte, with a replaceable selection.
// Positions are 1-based, the selection counts 0-based offsets; both count the same characters.
class DocumentBuffer
{
public:
    // Real handling files hold some tens of kilobytes; anything this large is no handling file,
    // and reading it would only cost memory.
    static constexpr qint64 MaxFileSize = qint64(16) * 1024 * 1024;
    // Room the text keeps behind its end, so that a value that grows does not move the whole
    // text to a larger place.
    static constexpr qsizetype Headroom = 4096;

    DocumentBuffer();

    // On failure the content stays as it was and errorText says why. state gets the file's state
    // as the very bytes read show it.
    bool loadFile(const QString &path, QString *errorText = nullptr, FileState *state = nullptr);
    // Why a file of more than MaxFileSize bytes is not read.
    static QString tooLarge();

    const QString &text() const { return m_text; }
    // The bytes to write back: the inverse of the mapping of loadFile.
    QByteArray bytes() const { return m_text.toLatin1(); }

    QString getLetterAt(qsizetype from, qsizetype length) const;
    // Position of the first occurrence at or after position from, 0 if none. Case-sensitive.
    qsizetype find(QStringView pattern, qsizetype from = 1) const;

    bool setSelStart(qsizetype offset);
    bool setSelLength(qsizetype length);
    void setSelText(const QString &text);

    // One edit, as the selection would write it: how much longer the text became, or nothing,
    // with the text unchanged, for a place that does not lie in it. Every edit of a vehicle's
    // line or of its extra lines goes through here.
    std::optional<qsizetype> apply(const TextEdit &edit);
    // Edits in the order of their offsets, none reaching into the next, written into one new
    // text: what lies behind them moves once, not once for each. The selection starts afresh.
    // False, and the text stays as it was, for edits out of that order or outside the text.
    bool applyEdits(std::span<const TextEdit> edits);
    qsizetype selStart() const { return m_selStart; }
    qsizetype selLength() const { return m_selLength; }

private:
    QString m_text;
    qsizetype m_selStart = 0;
    qsizetype m_selLength = 0;
};

} // namespace tarvik
