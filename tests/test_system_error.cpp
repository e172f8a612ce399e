#include "document/document_buffer.h"
#include "files/system_error.h"
#include "test_support.h"

#include <QFile>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace tarvik {

namespace {

// A file that failed with the given error text, as Qt reports a failure of the system.
class FailedFile : public QFile
{
public:
    explicit FailedFile(const QString &errorText) { setErrorString(errorText); }
};

const QString noPermission = u"Keine Berechtigung für diese Datei oder diesen Ordner."_s;
const QString readOnly = u"Der Datenträger ist schreibgeschützt."_s;
const QString notFound = u"Die Datei oder der Ordner wurde nicht gefunden."_s;
const QString diskFull = u"Kein Speicherplatz mehr auf dem Datenträger."_s;
const QString quota = u"Das Speicherkontingent auf dem Datenträger ist erschöpft."_s;
const QString busy = u"Die Datei wird gerade von einem anderen Programm benutzt."_s;

} // namespace

// The system's common refusals in German words of their own, whatever the system's language.
class TestSystemError : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void systemErrors_data();
    void systemErrors();
    void fromTheSystemsSentence_data();
    void fromTheSystemsSentence();
    void unknownErrorHasNoWords();
    void errnoWithoutWordsIsNamedByItsNumber();
    void failedLoadSaysWhyInGerman_data();
    void failedLoadSaysWhyInGerman();
    void readOnlyFileIsSaidSo();
};

void TestSystemError::systemErrors_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
#ifdef Q_OS_WIN
    QTest::newRow("access denied") << int(ERROR_ACCESS_DENIED) << noPermission;
    QTest::newRow("write protected") << int(ERROR_WRITE_PROTECT) << readOnly;
    QTest::newRow("file not found") << int(ERROR_FILE_NOT_FOUND) << notFound;
    QTest::newRow("path not found") << int(ERROR_PATH_NOT_FOUND) << notFound;
    QTest::newRow("disk full") << int(ERROR_DISK_FULL) << diskFull;
    QTest::newRow("quota exceeded") << WindowsDiskQuotaExceeded << quota;
    QTest::newRow("sharing violation") << int(ERROR_SHARING_VIOLATION) << busy;
    QTest::newRow("lock violation") << int(ERROR_LOCK_VIOLATION) << busy;
#else
    QTest::newRow("no permission") << EACCES << noPermission;
    QTest::newRow("operation not permitted") << EPERM << noPermission;
    QTest::newRow("read-only file system") << EROFS << readOnly;
    QTest::newRow("not found") << ENOENT << notFound;
    QTest::newRow("is a directory") << EISDIR << u"Das ist ein Ordner, keine Datei."_s;
    QTest::newRow("disk full") << ENOSPC << diskFull;
    QTest::newRow("quota exceeded") << EDQUOT << quota;
    QTest::newRow("text file busy") << ETXTBSY << busy;
    QTest::newRow("device busy") << EBUSY << busy;
    // A limit on the size of a file is no full disk: more room would not help.
    QTest::newRow("file too large")
        << EFBIG
        << u"Die Datei wäre größer, als das System oder der Datenträger für eine Datei erlaubt."_s;
    QTest::newRow("rename across file systems")
        << EXDEV << u"Die Datei und ihr Ziel liegen auf verschiedenen Datenträgern."_s;
    QTest::newRow("not supported by the file system")
        << EOPNOTSUPP << u"Der Datenträger unterstützt diesen Vorgang nicht."_s;
    QTest::newRow("too many open files")
        << EMFILE << u"Es sind zu viele Dateien zugleich geöffnet."_s;
    // A non-blocking open of a file that another program holds a lease on.
    QTest::newRow("would block") << EWOULDBLOCK << busy;
#endif
}

void TestSystemError::systemErrors()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(germanSystemError(code), text);
#ifndef Q_OS_WIN
    // errno alone, as a short write leaves it with no sentence of Qt's.
    QCOMPARE(germanFileError(FailedFile(QString()), code), text);
#endif
}

void TestSystemError::fromTheSystemsSentence_data()
{
    systemErrors_data();
}

// Qt words the system's refusal in the system's language; the sentence tells which one it was.
void TestSystemError::fromTheSystemsSentence()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    const QString sentence = qt_error_string(code);
    QVERIFY(!sentence.isEmpty());
    QCOMPARE(germanFileError(FailedFile(sentence), 0), text);
    QCOMPARE(germanFileError(FailedFile(u"Cannot create handling.cfg: "_s + sentence), 0), text);
}

void TestSystemError::unknownErrorHasNoWords()
{
    QCOMPARE(germanSystemError(0), QString());
    QCOMPARE(germanFileError(FailedFile(u"Unknown error"_s), 0), QString());
    // A failed read still says what failed.
    QCOMPARE(readFailure(FailedFile(u"Unknown error"_s), 0),
             u"Die Datei konnte nicht gelesen werden."_s);
}

// A reason the table has no words for still says which one it was, never nothing.
void TestSystemError::errnoWithoutWordsIsNamedByItsNumber()
{
    QCOMPARE(germanErrno(EACCES), noPermission);
    QCOMPARE(germanErrno(EDOM), u"Fehler Nr. %1 des Systems."_s.arg(EDOM));
}

void TestSystemError::failedLoadSaysWhyInGerman_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("not readable") << u"unreadable"_s << noPermission;
}

// The load's own reasons, under every locale the tests run in.
void TestSystemError::failedLoadSaysWhyInGerman()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"handling.cfg"_s);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("IDAHO 1\r\n");
    }
#ifdef Q_OS_WIN
    QSKIP("Windows file attributes cannot take away read access.");
#else
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    if (QFile probe(path); probe.open(QIODevice::ReadOnly))
        QSKIP("This user can read files without read permission.");
#endif
    DocumentBuffer buffer;
    QString why;
    QVERIFY(!buffer.loadFile(path, &why));
    QCOMPARE(why, text);
}

// Not the user's want of permission: the file's own mode, or Windows' read-only attribute, which
// Qt refuses before it asks the system.
void TestSystemError::readOnlyFileIsSaidSo()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"handling.cfg"_s);
    QVERIFY(test::writeBytes(path, "IDAHO 1\r\n"));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const auto writable =
        qScopeGuard([&] { QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner); });
    QSaveFile file(path);
    errno = 0;
    if (file.open(QIODevice::WriteOnly))
        QSKIP("File permissions do not stop root from writing.");
    QCOMPARE(germanFileError(file, errno), u"Die Datei ist schreibgeschützt."_s);
}

} // namespace tarvik

QTEST_GUILESS_MAIN(tarvik::TestSystemError)
#include "test_system_error.moc"
