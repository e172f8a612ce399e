/*
 * Checks DocumentBuffer against files written to a temporary folder that exists for one data row
 * at a time. A typical test writes bytes to a file, loads it, edits through the selection, apply
 * or applyEdits, and compares both views of the content, text() and bytes(). Two ways of counting
 * run through the tests: find and getLetterAt count positions from 1, with 0 for not found, while
 * the selection and the edits count offsets from 0. Requests that must be refused are checked
 * twice over: for the failure they report and for the content they leave alone.
 */
#include "document/document_buffer.h"
#include "test_support.h"
#ifdef Q_OS_WIN
#include "windows_helper_client.h"
#endif

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::Literals::StringLiterals;

// Lets a test column hold a list of edits: addColumn and QFETCH pass values through Qt's metatype
// system. The macro specialises a Qt template, so it has to stand outside the namespace and ahead
// of the first use.
Q_DECLARE_METATYPE(QList<tarvik::TextEdit>)

namespace tarvik {

class TestDocumentBuffer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init and cleanup around every data row, not just around every test function.
    void init();
    void cleanup();

    void initialContent();
    void getLetterAt_data();
    void getLetterAt();
    void find_data();
    void find();
    void everyByteRoundTrips();
    void lineBreaksKept_data();
    void lineBreaksKept();
    void loadReplacesWholeContent();
    void failedLoadKeepsContent_data();
    void failedLoadKeepsContent();
    void unreadableFileKeepsContent();
    void selectionReplacesExactly_data();
    void selectionReplacesExactly();
    void selectionOutsideContent_data();
    void selectionOutsideContent();
    void largestFileLoads();
    void largeContent();
    void editsMakeOneText_data();
    void editsMakeOneText();
    void growingValueKeepsTheTextInPlace();
    void applyOnlyInsideTheText_data();
    void applyOnlyInsideTheText();

private:
    // Both helpers return the path inside m_dir, or an empty string on failure, so a caller checks
    // isEmpty() before it relies on the file.
    QString writeFile(const QString &name, const QByteArray &bytes);
    QString sparseFile(const QString &name, qint64 size);

    // Owns the folder of the running row. Since each row gets a new one, the tests can use fixed
    // names such as handling.cfg without meeting a file of an earlier row.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDocumentBuffer::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A failure here keeps the test function from running, so the tests need not check the folder
    // themselves.
    QVERIFY(m_dir->isValid());
}

void TestDocumentBuffer::cleanup()
{
    // Deletes the folder with all its files, also after a row that failed or was skipped.
    m_dir.reset();
}

// A file of the given size that takes no room on the disk.
QString TestDocumentBuffer::sparseFile(const QString &name, qint64 size)
{
    QString path = m_dir->filePath(name);
    QFile file(path);
    // Resizing sets the length without writing the bytes; what is read back from the gap is zeros.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return QString();
    return path;
}

QString TestDocumentBuffer::writeFile(const QString &name, const QByteArray &bytes)
{
    QString path = m_dir->filePath(name);
    if (!test::writeBytes(path, bytes))
        return QString();
    return path;
}

// A buffer that has loaded nothing is not empty: it starts with these twelve characters. The rows
// of getLetterAt and two rows of find count on exactly this text.
void TestDocumentBuffer::initialContent()
{
    const DocumentBuffer buffer;
    QCOMPARE(buffer.text(), QStringLiteral("RichTextBox1"));
    QCOMPARE(buffer.bytes(), QByteArray("RichTextBox1"));
}

// Positions start at 1. In "RichTextBox1" the T is the fifth character, so position 5 with length
// 3 gives "Tex".
void TestDocumentBuffer::getLetterAt_data()
{
    QTest::addColumn<qsizetype>("from");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QString>("expected");

    QTest::newRow("first letter") << qsizetype(1) << qsizetype(1) << QStringLiteral("R");
    QTest::newRow("from five, three") << qsizetype(5) << qsizetype(3) << QStringLiteral("Tex");
    QTest::newRow("last letter") << qsizetype(12) << qsizetype(1) << QStringLiteral("1");
    // A length that reaches too far is cut at the end, not refused: from position 11 only two of
    // the five characters exist.
    QTest::newRow("runs past the end") << qsizetype(11) << qsizetype(5) << QStringLiteral("x1");
    QTest::newRow("whole text") << qsizetype(1) << qsizetype(12) << QStringLiteral("RichTextBox1");
    // The text has 12 characters, so 13 is the first position with nothing to return.
    QTest::newRow("just past the end") << qsizetype(13) << qsizetype(1) << QString();
    QTest::newRow("far past the end") << qsizetype(100001) << qsizetype(1) << QString();
}

void TestDocumentBuffer::getLetterAt()
{
    QFETCH(qsizetype, from);
    QFETCH(qsizetype, length);
    QFETCH(QString, expected);

    const DocumentBuffer buffer;
    QCOMPARE(buffer.getLetterAt(from, length), expected);
}

void TestDocumentBuffer::find_data()
{
    QTest::addColumn<QByteArray>("content"); // null: the initial content
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<qsizetype>("expected");

    // Zero can stand for "not found" because the first position is 1.
    QTest::newRow("absent from the initial content")
        << QByteArray() << QStringLiteral("LANDSTAL") << qsizetype(0);
    QTest::newRow("in the initial content")
        << QByteArray() << QStringLiteral("Box") << qsizetype(9);
    QTest::newRow("case differs") << QByteArray("abc") << QStringLiteral("B") << qsizetype(0);
    QTest::newRow("same case") << QByteArray("abc") << QStringLiteral("b") << qsizetype(2);
    // The semicolon and the blank take positions 1 and 2, so the first name starts at 3. The
    // second occurrence must not be reported.
    QTest::newRow("first of two") << QByteArray("; LANDSTAL\r\nLANDSTAL 1700.0\r\n")
                                  << QStringLiteral("LANDSTAL") << qsizetype(3);
    QTest::newRow("at position one")
        << QByteArray("LANDSTAL 1\r\nLANDSTAL 2\r\n") << QStringLiteral("LANDSTAL") << qsizetype(1);
    // Both characters of CR LF count: a, CR, LF, b, LF take positions 1 to 5, and the name starts
    // at 6.
    QTest::newRow("line breaks count")
        << QByteArray("a\r\nb\nIDAHO") << QStringLiteral("IDAHO") << qsizetype(6);
    // The pattern fits at 1, 2 and 3; the first fit is wanted.
    QTest::newRow("overlapping") << QByteArray("aaaa") << QStringLiteral("aa") << qsizetype(1);
    QTest::newRow("longer than the text")
        << QByteArray("SABRE") << QStringLiteral("SABRE1") << qsizetype(0);
    // The file's single byte E4 is ä in Latin-1, so a pattern given as Unicode text has to match
    // it.
    QTest::newRow("byte above 127") << QByteArray("x\xe4y") << QStringLiteral("ä") << qsizetype(2);
}

void TestDocumentBuffer::find()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, pattern);
    QFETCH(qsizetype, expected);

    DocumentBuffer buffer;
    // Null and empty differ here: only a null column leaves the initial content, while an empty
    // one would load an empty file.
    if (!content.isNull()) {
        const QString path = writeFile(QStringLiteral("handling.cfg"), content);
        QVERIFY(!path.isEmpty());
        QVERIFY(buffer.loadFile(path));
    }
    const qsizetype position = buffer.find(pattern);
    QCOMPARE(position, expected);
    // Reading the match back shows that find and getLetterAt count alike, so a result of one can
    // be handed to the other. With 0 there is no match to read.
    if (position > 0)
        QCOMPARE(buffer.getLetterAt(position, pattern.size()), pattern);
}

void TestDocumentBuffer::everyByteRoundTrips()
{
    QByteArray bytes;
    // The first round runs up from 0 to 255, the second back down, 512 bytes in all. Each value
    // thus meets different neighbours, and a zero byte stands both first and last, where text
    // handling might cut it off.
    for (int round = 0; round < 2; ++round) {
        for (int b = 0; b < 256; ++b)
            bytes.append(char(round == 0 ? b : 255 - b));
    }
    const QString path = writeFile(QStringLiteral("bytes.cfg"), bytes);
    QVERIFY(!path.isEmpty());

    DocumentBuffer buffer;
    QString why;
    QVERIFY2(buffer.loadFile(path, &why), qPrintable(why));

    QCOMPARE(buffer.text().size(), bytes.size());
    // One byte becomes one character of the same number. The cast to uchar matters where char is
    // signed: byte E4 would otherwise widen to FFE4 and never match.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        QCOMPARE(buffer.text().at(i).unicode(), char16_t(uchar(bytes.at(i))));
    QCOMPARE(buffer.bytes(), bytes);
    // Compares with the file as well, which shows that loading left it unchanged.
    QCOMPARE(buffer.bytes(), test::readBytes(path));
}

void TestDocumentBuffer::lineBreaksKept_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("carriage return and line feed") << QByteArray("LANDSTAL 1\r\nIDAHO 2\r\n");
    QTest::newRow("line feed alone") << QByteArray("LANDSTAL 1\nIDAHO 2\n");
    QTest::newRow("carriage return alone") << QByteArray("LANDSTAL 1\rIDAHO 2\r");
    // Puts the break characters next to each other in several orders, so that joining, splitting
    // or dropping any of them changes the text.
    QTest::newRow("mixed") << QByteArray("a\r\n\nb\r\r\nc\n\r");
    QTest::newRow("no line end at the end") << QByteArray("LANDSTAL 1\r\nIDAHO 2");
}

void TestDocumentBuffer::lineBreaksKept()
{
    QFETCH(QByteArray, bytes);

    const QString path = writeFile(QStringLiteral("handling.cfg"), bytes);
    QVERIFY(!path.isEmpty());
    DocumentBuffer buffer;
    QVERIFY(buffer.loadFile(path));

    // The expected text is the plain Latin-1 reading of the bytes, so any normalising of line
    // breaks would show up here.
    QCOMPARE(buffer.text(), QString::fromLatin1(bytes));
    QCOMPARE(buffer.bytes(), bytes);
    // Positions count the line breaks like any other character.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        QCOMPARE(buffer.getLetterAt(i + 1, 1), QString(QLatin1Char(bytes.at(i))));
}

void TestDocumentBuffer::loadReplacesWholeContent()
{
    // The order of loads goes from long to short to empty: whatever a load left over from the
    // longer text before it would be seen behind the shorter one.
    const QString first =
        writeFile(QStringLiteral("first.cfg"), QByteArray("a much longer first file\r\n"));
    const QString second = writeFile(QStringLiteral("second.cfg"), QByteArray("short"));
    const QString empty = writeFile(QStringLiteral("empty.cfg"), QByteArray());
    QVERIFY(!first.isEmpty() && !second.isEmpty() && !empty.isEmpty());

    DocumentBuffer buffer;
    QVERIFY(buffer.loadFile(first));
    // A selection in the first text lies beyond the end of the second: it starts afresh.
    QVERIFY(buffer.setSelStart(20) && buffer.setSelLength(3));
    QVERIFY(buffer.loadFile(second));
    QCOMPARE(buffer.text(), QStringLiteral("short"));
    QCOMPARE(buffer.selStart(), qsizetype(0));
    QCOMPARE(buffer.selLength(), qsizetype(0));
    QVERIFY(buffer.loadFile(empty));
    QCOMPARE(buffer.text(), QString());
    // In an empty text even position 1 lies past the end.
    QCOMPARE(buffer.getLetterAt(1, 1), QString());
}

void TestDocumentBuffer::failedLoadKeepsContent_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // part of what the failure says; empty: any text

    // The system words these failures, so the rows only ask for some text. The rows below with a
    // reason expect that part in the message.
    QTest::newRow("missing file") << QStringLiteral("missing") << QString();
    QTest::newRow("directory") << QStringLiteral("directory") << QString();
    QTest::newRow("empty path") << QStringLiteral("empty") << QString();
    QTest::newRow("missing directory") << QStringLiteral("missing directory") << QString();
    // Any of these would block for ever, never end, or eat all memory.
    const QString extra = QStringLiteral("keine gewöhnliche Datei");
#ifdef Q_OS_UNIX
    // Opening a pipe for reading normally waits for a writer, and here nobody writes. The file's
    // type has to be looked at before it is opened.
    QTest::newRow("named pipe") << QStringLiteral("fifo") << extra;
    QTest::newRow("link to an endless device") << QStringLiteral("device link") << extra;
#endif
    // Partner of largestFileLoads: exactly MaxFileSize bytes load, one more is refused.
    QTest::newRow("one byte over 16 MiB")
        << QStringLiteral("too large") << QStringLiteral("16 MiB");
}

void TestDocumentBuffer::failedLoadKeepsContent()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    const QByteArray loaded("LANDSTAL 1700.0\r\n");
    const QString good = writeFile(QStringLiteral("handling.cfg"), loaded);
    QVERIFY(!good.isEmpty());
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder.cfg")));

    // Stays empty for the kind "empty", which no branch below picks up.
    QString path;
    if (kind == u"missing")
        path = m_dir->filePath(QStringLiteral("absent.cfg"));
    else if (kind == u"directory")
        path = m_dir->filePath(QStringLiteral("folder.cfg"));
    else if (kind == u"missing directory")
        path = m_dir->filePath(QStringLiteral("absent/handling.cfg"));
    else if (kind == u"too large")
        path = sparseFile(QStringLiteral("huge.cfg"), DocumentBuffer::MaxFileSize + 1);
#ifdef Q_OS_UNIX
    else if (kind == u"fifo") {
        path = m_dir->filePath(QStringLiteral("pipe.cfg"));
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == u"device link") {
        path = m_dir->filePath(QStringLiteral("zero.cfg"));
        // The load has to judge what the link leads to, since reading the device never reaches an
        // end.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    }
#endif

    // Once on the initial content, once on a loaded file.
    for (bool loadFirst : {false, true}) {
        DocumentBuffer buffer;
        if (loadFirst)
            QVERIFY(buffer.loadFile(good));
        const QString before = buffer.text();
        // Start before length, because setting the start clears the length. Offsets 2 to 4 lie
        // inside both texts, the initial one of 12 characters and the loaded one of 17.
        QVERIFY(buffer.setSelStart(2));
        QVERIFY(buffer.setSelLength(3));

        QString why;
        QVERIFY(!buffer.loadFile(path, &why));
        // Needed besides the next check: every string, an empty one too, contains the empty
        // reason.
        QVERIFY2(!why.isEmpty(), "a failed load must say why");
        QVERIFY2(why.contains(reason), qPrintable(why));
        QCOMPARE(buffer.text(), before);
        QCOMPARE(buffer.selStart(), qsizetype(2));
        QCOMPARE(buffer.selLength(), qsizetype(3));
        // Callers that do not ask why still get the failure.
        QVERIFY(!buffer.loadFile(path));
        QCOMPARE(buffer.text(), before);
    }
}

void TestDocumentBuffer::unreadableFileKeepsContent()
{
    const QString path = writeFile(QStringLiteral("locked.cfg"), QByteArray("IDAHO 1\r\n"));
    QVERIFY(!path.isEmpty());
#ifdef Q_OS_WIN
    // Windows file attributes cannot take away read access; a program that holds the file open
    // and shares nothing can.
    test::HeldFile held(path, 60000, test::HeldFile::Sharing::Nothing);
    QVERIFY(held.isHeld());
    // Makes sure that an ordinary open really fails, otherwise the refusal checked below would
    // prove nothing about locked files.
    QVERIFY(!QFile(path).open(QIODevice::ReadOnly));
#else
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    QFile probe(path);
    // The superuser reads files whatever their permission bits say, so the case cannot be set up
    // there and the test is skipped.
    if (probe.open(QIODevice::ReadOnly))
        QSKIP("This user can read files without read permission.");
#endif

    DocumentBuffer buffer;
    QString why;
    QVERIFY(!buffer.loadFile(path, &why));
    QVERIFY(!why.isEmpty());
    QCOMPARE(buffer.text(), QStringLiteral("RichTextBox1"));
}

void TestDocumentBuffer::selectionReplacesExactly_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");

    // Offsets start at 0: start 2 and length 2 cover "cd".
    QTest::newRow("middle, longer") << QByteArray("abcdef") << qsizetype(2) << qsizetype(2)
                                    << QStringLiteral("XYZ") << QStringLiteral("abXYZef");
    QTest::newRow("middle, shorter") << QByteArray("abcdef") << qsizetype(1) << qsizetype(4)
                                     << QStringLiteral("-") << QStringLiteral("a-f");
    QTest::newRow("insert at the start") << QByteArray("abcdef") << qsizetype(0) << qsizetype(0)
                                         << QStringLiteral("X") << QStringLiteral("Xabcdef");
    // An offset equal to the size, 6 here, is valid and stands behind the last character. 7 is
    // refused, as selectionOutsideContent shows.
    QTest::newRow("append at the end") << QByteArray("abcdef") << qsizetype(6) << qsizetype(0)
                                       << QStringLiteral("X") << QStringLiteral("abcdefX");
    QTest::newRow("whole content") << QByteArray("abcdef") << qsizetype(0) << qsizetype(6)
                                   << QStringLiteral("new") << QStringLiteral("new");
    QTest::newRow("delete") << QByteArray("abcdef") << qsizetype(1) << qsizetype(4) << QString()
                            << QStringLiteral("af");
    QTest::newRow("last character") << QByteArray("abcdef") << qsizetype(5) << qsizetype(1)
                                    << QStringLiteral("F") << QStringLiteral("abcdeF");
    // A vehicle's values up to, not including, the carriage return that ends them.
    QTest::newRow("values of a line")
        << QByteArray("; x\r\nIDAHO 1 2\r\nPONY 3\r\n") << qsizetype(10) << qsizetype(4)
        << QStringLiteral("  7  8") << QStringLiteral("; x\r\nIDAHO  7  8\r\nPONY 3\r\n");
    QTest::newRow("line breaks in the text") << QByteArray("a\nb") << qsizetype(1) << qsizetype(1)
                                             << QStringLiteral("\r\n") << QStringLiteral("a\r\nb");
    // The sharp s is one character and one byte, so the offsets of text and file stay equal.
    QTest::newRow("character above 127") << QByteArray("Ma\xdf") << qsizetype(2) << qsizetype(1)
                                         << QStringLiteral("ß!") << QStringLiteral("Maß!");
}

void TestDocumentBuffer::selectionReplacesExactly()
{
    QFETCH(QByteArray, content);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, length);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);

    const QString path = writeFile(QStringLiteral("handling.cfg"), content);
    QVERIFY(!path.isEmpty());
    DocumentBuffer buffer;
    QVERIFY(buffer.loadFile(path));

    QVERIFY(buffer.setSelStart(start));
    QCOMPARE(buffer.selStart(), start);
    // Setting the start drops any selection length, so the length has to be set afterwards.
    QCOMPARE(buffer.selLength(), qsizetype(0));
    QVERIFY(buffer.setSelLength(length));
    QCOMPARE(buffer.selLength(), length);
    // The offset s points at the character at position s + 1.
    QCOMPARE(buffer.text().mid(start, length), buffer.getLetterAt(start + 1, length));
    buffer.setSelText(replacement);
    QCOMPARE(buffer.text(), expected);
    // The bytes to be saved must follow every edit of the text, not only a load.
    QCOMPARE(buffer.bytes(), expected.toLatin1());
    // The caret stands behind what was written, as after typing it.
    QCOMPARE(buffer.selStart(), start + replacement.size());
    QCOMPARE(buffer.selLength(), qsizetype(0));
}

void TestDocumentBuffer::selectionOutsideContent_data()
{
    // The marker is -2 because -1 is itself one of the starts under test.
    QTest::addColumn<qsizetype>("start"); // -2: keep the selection start, set only the length
    QTest::addColumn<qsizetype>("length");

    // Content "abcdef"; the selection before the failing request is offset 1, length 2.
    QTest::newRow("start before the content") << qsizetype(-1) << qsizetype(0);
    QTest::newRow("start past the end") << qsizetype(7) << qsizetype(0);
    QTest::newRow("start far past the end") << qsizetype(100001) << qsizetype(0);
    // The start stays at 1, so a length of 6 would end at 7, one past the six characters.
    QTest::newRow("length past the end") << qsizetype(-2) << qsizetype(6);
    QTest::newRow("negative length") << qsizetype(-2) << qsizetype(-1);
}

void TestDocumentBuffer::selectionOutsideContent()
{
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, length);

    const QString path = writeFile(QStringLiteral("handling.cfg"), QByteArray("abcdef"));
    QVERIFY(!path.isEmpty());
    DocumentBuffer buffer;
    QVERIFY(buffer.loadFile(path));
    // Selects "bc", a selection that is neither empty nor at the start, so that a reset as well as
    // a change would be noticed.
    QVERIFY(buffer.setSelStart(1));
    QVERIFY(buffer.setSelLength(2));

    if (start != -2)
        QVERIFY(!buffer.setSelStart(start));
    else
        QVERIFY(!buffer.setSelLength(length));

    QCOMPARE(buffer.text(), QStringLiteral("abcdef"));
    QCOMPARE(buffer.selStart(), qsizetype(1));
    QCOMPARE(buffer.selLength(), qsizetype(2));
    // The selection from before the failure is the one that is replaced.
    buffer.setSelText(QStringLiteral("X"));
    // Only "bc" is gone: "a", then the X, then "def".
    QCOMPARE(buffer.text(), QStringLiteral("aXdef"));
}

void TestDocumentBuffer::largestFileLoads()
{
    // The limit itself is still allowed. The file is sparse, but its whole length is read into
    // memory.
    const QString path = sparseFile(QStringLiteral("big.cfg"), DocumentBuffer::MaxFileSize);
    QVERIFY(!path.isEmpty());
    DocumentBuffer buffer;
    QString why;
    QVERIFY2(buffer.loadFile(path, &why), qPrintable(why));
    QCOMPARE(buffer.text().size(), DocumentBuffer::MaxFileSize);
}

void TestDocumentBuffer::largeContent()
{
    QByteArray bytes;
    // The padding never contains the name searched for, so find has to walk through all of it to
    // the marker.
    const QByteArray line("; padding line of a large handling file ......................\r\n");
    while (bytes.size() < 150000)
        bytes += line;
    // A marker beyond the locator's scan limit: the buffer itself has none.
    const qsizetype markerOffset = bytes.size();
    bytes += "LANDSTAL 1700.0\r\n";
    const QString path = writeFile(QStringLiteral("handling.cfg"), bytes);
    QVERIFY(!path.isEmpty());

    DocumentBuffer buffer;
    QVERIFY(buffer.loadFile(path));
    QCOMPARE(buffer.text().size(), bytes.size());
    QCOMPARE(buffer.bytes(), bytes);
    // Position 100001 is index 100000, since positions are one ahead of offsets.
    QCOMPARE(buffer.getLetterAt(100001, 1), QString(QLatin1Char(bytes.at(100000))));
    QCOMPARE(buffer.find(QStringLiteral("LANDSTAL")), markerOffset + 1);
    QCOMPARE(buffer.getLetterAt(markerOffset + 1, 8), QStringLiteral("LANDSTAL"));
    QCOMPARE(buffer.getLetterAt(bytes.size(), 1), QStringLiteral("\n"));
    QCOMPARE(buffer.getLetterAt(bytes.size() + 1, 1), QString());

    QVERIFY(buffer.setSelStart(markerOffset));
    QVERIFY(buffer.setSelLength(8));
    buffer.setSelText(QStringLiteral("IDAHO"));
    // Five letters replace eight, so the text is three characters shorter, and the value behind
    // the name has moved up with it.
    QCOMPARE(buffer.text().size(), bytes.size() - 3);
    QCOMPARE(buffer.getLetterAt(markerOffset + 1, 12), QStringLiteral("IDAHO 1700.0"));
}

void TestDocumentBuffer::editsMakeOneText_data()
{
    QTest::addColumn<QList<TextEdit>>("edits");
    // An empty string can mark a refusal because no accepted row leaves an empty text.
    QTest::addColumn<QString>("expected"); // empty: refused, the text stays
    const QString text = u"LANDSTAL 1700.0 2.00\r\nIDAHO 1900.0 2.30\r\n"_s;
    QTest::newRow("none") << QList<TextEdit>() << text;
    QTest::newRow("one longer") << QList<TextEdit>{{9, 6, u"1700.55"_s}}
                                << u"LANDSTAL 1700.55 2.00\r\nIDAHO 1900.0 2.30\r\n"_s;
    // Offsets refer to the text before the batch. The first edit shortens it by five characters,
    // yet the second still names 28, where 1900.0 stood at first.
    QTest::newRow("longer and shorter, in two lines")
        << QList<TextEdit>{{9, 6, u"1"_s}, {28, 11, u"2000.12345 9"_s}}
        << u"LANDSTAL 1 2.00\r\nIDAHO 2000.12345 9\r\n"_s;
    // Edits may touch: the first ends at 15, where the second inserts, and the result keeps their
    // order, A before B. Offset 41 is the size of the text, so the last one appends.
    QTest::newRow("touching, and at the end")
        << QList<TextEdit>{{9, 6, u"A"_s}, {15, 0, u"B"_s}, {41, 0, u"; x"_s}}
        << u"LANDSTAL AB 2.00\r\nIDAHO 1900.0 2.30\r\n; x"_s;
    // The first edit reaches up to 15, but the second starts at 14.
    QTest::newRow("overlapping") << QList<TextEdit>{{9, 6, u"1"_s}, {14, 2, u"2"_s}} << QString();
    QTest::newRow("out of order") << QList<TextEdit>{{28, 6, u"1"_s}, {9, 6, u"2"_s}} << QString();
    // 39 and 3 make 42, one more than the 41 characters there are.
    QTest::newRow("beyond the end") << QList<TextEdit>{{39, 3, u"1"_s}} << QString();
    QTest::newRow("a negative length") << QList<TextEdit>{{9, -1, u"1"_s}} << QString();
}

void TestDocumentBuffer::editsMakeOneText()
{
    QFETCH(QList<TextEdit>, edits);
    QFETCH(QString, expected);
    const QString path =
        writeFile(QStringLiteral("handling.cfg"), "LANDSTAL 1700.0 2.00\r\nIDAHO 1900.0 2.30\r\n");
    DocumentBuffer buffer;
    QVERIFY(buffer.loadFile(path));
    const QString before = buffer.text();

    QCOMPARE(buffer.applyEdits(edits), !expected.isEmpty());
    // A batch is taken whole or not at all: in the overlapping row the first edit would be fine
    // alone, yet it must not be written either.
    QCOMPARE(buffer.text(), expected.isEmpty() ? before : expected);
    QCOMPARE(buffer.bytes(), buffer.text().toLatin1());
}

// The text keeps room behind its end: a value that grows by a few characters does not move it.
void TestDocumentBuffer::growingValueKeepsTheTextInPlace()
{
    const QString path =
        writeFile(QStringLiteral("handling.cfg"),
                  test::readBytes(test::dataPath(QStringLiteral("handling-complete.cfg"))));
    DocumentBuffer buffer;
    QVERIFY(buffer.loadFile(path));
    // Only the address is kept. Holding a QString would share the data, and the next write would
    // then have to copy the text to a new place.
    const QChar *place = buffer.text().constData();
    for (int write = 0; write < 100; ++write) {
        // The starts run from 0 to 9900, so the fixture must be at least that long. The length is
        // 0 each time, so every write inserts three characters, 300 in all.
        QVERIFY(buffer.setSelStart(qsizetype(write) * 100));
        buffer.setSelText(QStringLiteral("123"));
    }
    QCOMPARE(buffer.text().constData(), place);
    // The batch's text, too, made anew once, has its room.
    QVERIFY(buffer.applyEdits(QList<TextEdit>{{0, 0, QStringLiteral("4")}}));
    // A batch may move the text, so the address is taken afresh before the next comparison.
    place = buffer.text().constData();
    buffer.setSelText(QString(1000, u'5'));
    QCOMPARE(buffer.text().constData(), place);
}

void TestDocumentBuffer::applyOnlyInsideTheText_data()
{
    QTest::addColumn<qsizetype>("offset");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QString>("written"); // empty: the text stays as it was
    // "AB 1 2\r\n"
    QTest::newRow("a value") << qsizetype(3) << qsizetype(1) << u"AB x 2\r\n"_s;
    // Length 0 inserts: the x lands in front of the 1 and the text grows by one.
    QTest::newRow("nothing, in front of a value")
        << qsizetype(3) << qsizetype(0) << u"AB x1 2\r\n"_s;
    // 5 and 3 make 8, exactly the size, so the line break is replaced along with the 2.
    QTest::newRow("to the end") << qsizetype(5) << qsizetype(3) << u"AB 1 x"_s;
    QTest::newRow("at the end") << qsizetype(8) << qsizetype(0) << u"AB 1 2\r\nx"_s;
    // The same start with one character more ends at 9 and is refused, not cut short as
    // getLetterAt would do.
    QTest::newRow("end past the text") << qsizetype(5) << qsizetype(4) << QString();
    QTest::newRow("start past the text") << qsizetype(9) << qsizetype(0) << QString();
    QTest::newRow("negative length") << qsizetype(4) << qsizetype(-1) << QString();
    QTest::newRow("negative start") << qsizetype(-1) << qsizetype(1) << QString();
}

// A place that does not lie in the text changes nothing, and says so.
void TestDocumentBuffer::applyOnlyInsideTheText()
{
    QFETCH(qsizetype, offset);
    QFETCH(qsizetype, length);
    QFETCH(QString, written);
    DocumentBuffer buffer;
    // If the file could not be written, the path is empty and the load fails, so one check covers
    // both steps.
    QVERIFY(buffer.loadFile(writeFile(u"handling.cfg"_s, "AB 1 2\r\n")));

    const std::optional<qsizetype> growth = buffer.apply({offset, length, u"x"_s});

    // Success shows in whether there is a value, not in the value itself: replacing "1" by "x"
    // succeeds with a growth of 0.
    QCOMPARE(growth.has_value(), !written.isEmpty());
    QCOMPARE(buffer.text(), written.isEmpty() ? u"AB 1 2\r\n"_s : written);
    // The growth is new size minus old, and may be negative: "to the end" leaves 6 of 8
    // characters, so it is -2.
    if (growth)
        QCOMPARE(*growth, written.size() - qsizetype(8));
}

} // namespace tarvik

// Runs with a QCoreApplication only, as the buffer needs no window; the tests therefore work
// without a display.
QTEST_GUILESS_MAIN(tarvik::TestDocumentBuffer)
#include "test_document_buffer.moc"
