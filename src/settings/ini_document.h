#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace tarvik {

// The bytes of a settings INI file in the dialect QSettings reads and writes, held line by line.
// Writing a value changes the one line that holds it; every other byte stays as it was, lines
// QSettings would drop among them.
class IniDocument
{
public:
    explicit IniDocument(const QByteArray &bytes = QByteArray());

    // The text as QSettings would read it; null when nothing is stored at the address.
    QString value(const QString &section, const QString &key) const;
    // False when section and key name no address, as with only slashes, and for a value whose
    // quote never closes: it runs to the end of the file, and writing it would cut every line
    // after it.
    bool setValue(const QString &section, const QString &key, const QString &value);
    // Every stored text by its address, but the one of section and key.
    QMap<QString, QString> valuesBesides(const QString &section, const QString &key) const;

    QByteArray bytes() const;

private:
    enum class Kind { Blank, Comment, Section, Entry, Unparsed };

    struct Line
    {
        QByteArray text; // with its line end, if it has one
        Kind kind = Kind::Blank;
        QString name; // a section's prefix of its keys, or an entry's key as QSettings keeps it
        qsizetype valueStart = 0;
        qsizetype valueEnd = 0;   // before the blanks and comment that follow the value
        qsizetype valueLimit = 0; // where QSettings' value ends: at the comment, blanks and all
        bool ended = false;
        bool unclosed = false; // a quote in the value that never closes
        QString section;       // an entry's: the prefix of the section it lies in
    };

    // prefix: what QSettings puts before the keys of the section the line lies in.
    qsizetype readLine(const QByteArray &bytes, qsizetype start, const QString &prefix);
    qsizetype lastEntry(const QString &address) const;
    QString valueAt(qsizetype index) const;
    static Line endedLine(const QByteArray &text, Kind kind, const QString &name);
    void endLastLine();

    QByteArray m_byteOrderMark;
    QByteArray m_lineEnd;
    QList<Line> m_lines;
};

} // namespace tarvik
