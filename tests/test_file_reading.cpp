#include "files/file_reading.h"
#include "files/file_state.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace tarvik {

namespace {

constexpr qint64 Limit = 100;

} // namespace

// Every read of a whole file: up to its limit and no byte further, whatever the file does
// between the look at its size and the read.
class TestFileReading : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsUpToTheLimit_data();
    void readsUpToTheLimit();
    void fileThatGrowsAfterTheLook();
    void stateTellsAChange_data();
    void stateTellsAChange();
};

void TestFileReading::readsUpToTheLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read"); // else too large
    QTest::newRow("empty") << qint64(0) << true;
    QTest::newRow("a byte short of the limit") << Limit - 1 << true;
    QTest::newRow("at the limit") << Limit << true;
    QTest::newRow("a byte past the limit") << Limit + 1 << false;
}

void TestFileReading::readsUpToTheLimit()
{
    QFETCH(qint64, size);
    QFETCH(bool, read);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray content(size, 'x');
    for (qint64 i = 0; i < size; ++i)
        content[i] = char('a' + i % 26);
    QVERIFY(test::writeBytes(dir.filePath(u"datei"_s), content));

    const FileRead result = readRegularFile(dir.filePath(u"datei"_s), Limit);

    QCOMPARE(result.outcome, read ? FileRead::Outcome::Read : FileRead::Outcome::TooLarge);
    QCOMPARE(result.bytes, read ? content : QByteArray());
    QVERIFY(result.state.exists);
    QCOMPARE(result.state.size, size);
}

// A file that another program writes on after the look is read no further than the limit and
// one byte, and is then too large: never cut to the limit and taken for the whole file.
void TestFileReading::fileThatGrowsAfterTheLook()
{
#ifndef Q_OS_LINUX
    QSKIP("Linux's process files say they are empty and then hold more, as a growing file does.");
#else
    const QString growing = u"/proc/self/status"_s;
    QCOMPARE(QFileInfo(growing).size(), qint64(0));
    QVERIFY(test::readBytes(growing).size() > Limit + 1);

    const FileRead result = readRegularFile(growing, Limit);

    QCOMPARE(result.outcome, FileRead::Outcome::TooLarge);
    QCOMPARE(result.bytes, QByteArray());
#endif
}

// What a save checks before it replaces the file: the content where both looks read it, else the
// size and the time.
void TestFileReading::stateTellsAChange_data()
{
    QTest::addColumn<FileState>("earlier");
    QTest::addColumn<FileState>("now");
    QTest::addColumn<bool>("changed");
    const QDateTime then = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
    const QDateTime later = then.addMSecs(1);
    const FileState read = FileState::ofContent("alt\r\n", then);
    // Too large to hash, or not readable: only its size and time are known.
    FileState unread;
    unread.exists = true;
    unread.size = 5;
    unread.modified = then;
    FileState unreadLater = unread;
    unreadLater.modified = later;
    QTest::newRow("the same bytes written anew")
        << read << FileState::ofContent("alt\r\n", later) << false;
    QTest::newRow("other bytes, the same size and time")
        << read << FileState::ofContent("neu\r\n", then) << true;
    QTest::newRow("not read, the same size and time") << unread << unread << false;
    QTest::newRow("not read, a millisecond later") << unread << unreadLater << true;
    QTest::newRow("made since") << FileState() << read << true;
    QTest::newRow("removed since") << read << FileState() << true;
    QTest::newRow("never there") << FileState() << FileState() << false;
}

void TestFileReading::stateTellsAChange()
{
    QFETCH(FileState, earlier);
    QFETCH(FileState, now);
    QFETCH(bool, changed);
    QCOMPARE(now.changedSince(earlier), changed);
}

} // namespace tarvik

QTEST_GUILESS_MAIN(tarvik::TestFileReading)
#include "test_file_reading.moc"
