#include "files/path_helpers.h"
#include "test_support.h"
#include "ui/directory_list.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSemaphore>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace tarvik {

namespace {

QStringList rowsOf(const QListView &list)
{
    QStringList rows;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        rows.append(list.model()->index(row, 0).data().toString());
    return rows;
}

} // namespace

// The directory list of the open dialog, while another program changes the folder it shows.
class TestDirectoryList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void relistsAtMostAFewTimesASecond();
    void relistsOffTheWindowsThread();
    void relistingKeepsTheEntryAndThePlace();
    void listingOfAFolderLeftIsDropped();
};

void TestDirectoryList::cleanup()
{
    DirectoryList::setLister({});
}

// A folder that another program keeps touching, as a download or a build does: the list follows,
// but is not listed anew for every touch.
void TestDirectoryList::relistsAtMostAFewTimesASecond()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid() && QDir(dir.path()).mkdir(u"bleibt"_s));
    std::atomic<int> listings = 0;
    DirectoryList::setLister([&](const QString &path) {
        ++listings;
        return paths::subdirectories(path);
    });
    DirectoryList list(nullptr);
    list.setPath(dir.path());
    listings = 0;

    // A second and a half of changes, one every few milliseconds; on a busy machine, as long as
    // a hundred of them take.
    QElapsedTimer clock;
    clock.start();
    int touches = 0;
    while (clock.elapsed() < 1500 || touches <= 100) {
        const QString name = u"neu%1"_s.arg(touches % 2);
        QVERIFY(QDir(dir.path()).exists(name) ? QDir(dir.path()).rmdir(name)
                                              : QDir(dir.path()).mkdir(name));
        ++touches;
        QTest::qWait(5);
    }
    const qint64 touching = clock.elapsed();
    QVERIFY(QDir(dir.path()).mkdir(u"zuletzt"_s));

    // The last change shows all the same.
    QTRY_VERIFY(rowsOf(list).contains(u"zuletzt"_s));
    // At most every 400 milliseconds while the changes went on, and the one after the last.
    const qint64 most = touching / 400 + 3;
    QVERIFY2(listings >= 1 && listings <= most,
             qPrintable(u"%1 of at most %2"_s.arg(int(listings)).arg(most)));
}

// Listing a folder of a hundred thousand entries takes its time: the window goes on taking input
// meanwhile.
void TestDirectoryList::relistsOffTheWindowsThread()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QSemaphore listing;
    QSemaphore letGo;
    std::atomic<bool> onTheWindowsThread = false;
    std::atomic<bool> held = false;
    DirectoryList list(nullptr);
    list.setPath(dir.path());
    DirectoryList::setLister([&](const QString &path) {
        onTheWindowsThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        held = true;
        listing.release();
        // Bounded: on the window's thread nothing would ever let it go.
        letGo.tryAcquire(1, 5000);
        return paths::subdirectories(path);
    });

    QVERIFY(QDir(dir.path()).mkdir(u"neu"_s));

    QTRY_VERIFY(held);
    QVERIFY(!onTheWindowsThread);
    // The events go on while the listing is held.
    bool delivered = false;
    QTimer::singleShot(0, &list, [&] { delivered = true; });
    QTRY_VERIFY(delivered);
    letGo.release();
    QTRY_VERIFY(rowsOf(list).contains(u"neu"_s));
}

// Listed anew while the user stands on a folder further down: the folder stays chosen, and the
// list stays where it was scrolled to.
void TestDirectoryList::relistingKeepsTheEntryAndThePlace()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (int i = 0; i < 40; ++i)
        QVERIFY(QDir(dir.path()).mkdir(u"ordner%1"_s.arg(i, 2, 10, QChar(u'0'))));
    DirectoryList list(nullptr);
    list.resize(200, 150);
    list.setPath(dir.path());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const int row = int(rowsOf(list).indexOf(u"ordner30"_s));
    list.setCurrentIndex(list.model()->index(row, 0));
    list.scrollTo(list.currentIndex());
    const int scrolled = list.verticalScrollBar()->value();
    QVERIFY(scrolled > 0);

    QVERIFY(QDir(dir.path()).mkdir(u"neu"_s));

    QTRY_VERIFY(rowsOf(list).contains(u"neu"_s));
    QCOMPARE(list.currentIndex().data().toString(), u"ordner30"_s);
    QCOMPARE(list.verticalScrollBar()->value(), scrolled);
}

// The user goes on to another folder while the one left is listed anew: what that listing found
// never takes the place of the folder now shown.
void TestDirectoryList::listingOfAFolderLeftIsDropped()
{
    QTemporaryDir left;
    QTemporaryDir shown;
    QVERIFY(left.isValid() && shown.isValid());
    QVERIFY(QDir(shown.path()).mkdir(u"hier"_s));
    DirectoryList list(nullptr);
    list.setPath(left.path());
    // The first listing off the window's thread waits until it is let go.
    std::atomic<bool> hold = true;
    std::atomic<bool> held = false;
    QSemaphore letGo;
    DirectoryList::setLister([&](const QString &path) {
        if (QThread::currentThread() != QCoreApplication::instance()->thread()
            && hold.exchange(false)) {
            held = true;
            letGo.tryAcquire(1, 5000);
        }
        return paths::subdirectories(path);
    });
    QVERIFY(QDir(left.path()).mkdir(u"dort"_s));
    QTRY_VERIFY(held);

    list.setPath(shown.path());
    QStringList listed;
    connect(list.model(), &QAbstractItemModel::rowsInserted, &list,
            [&](const QModelIndex &, int first, int last) {
                for (int row = first; row <= last; ++row)
                    listed.append(list.model()->index(row, 0).data().toString());
            });
    // A change of the folder shown while the other listing is under way: listed once that ends.
    QVERIFY(QDir(shown.path()).mkdir(u"auch"_s));
    letGo.release();

    QTRY_VERIFY(rowsOf(list).contains(u"auch"_s));
    QVERIFY2(!listed.contains(u"dort"_s), qPrintable(listed.join(u", "_s)));
    QCOMPARE(rowsOf(list), (QStringList{u".."_s, u"auch"_s, u"hier"_s}));
}

} // namespace tarvik

QTEST_MAIN(tarvik::TestDirectoryList)
#include "test_directory_list.moc"
