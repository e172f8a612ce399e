#include "main_window_fixture.h"
#include "test_support.h"
#include "ui/screen_keeper.h"
#include "ui/twips.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace tarvik;
using namespace Qt::StringLiterals;

class TestScreenKeeper : public QObject, public test::WindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { createWindow(); }
    void cleanup() { destroyWindow(); }

    void placedInside_data();
    void placedInside();
    void placedBeside_data();
    void placedBeside();
    void fittedSize_data();
    void fittedSize();
    void everyWindowLiesOnTheScreen_data();
    void everyWindowLiesOnTheScreen();
};

void TestScreenKeeper::placedInside_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("expected");
    // The area: 1000 × 600 from (100, 50), as a screen right of another with a bar at the top.
    QTest::newRow("fits") << QRect(200, 100, 400, 300) << QRect(200, 100, 400, 300);
    QTest::newRow("touches every edge") << QRect(100, 50, 1000, 600) << QRect(100, 50, 1000, 600);
    QTest::newRow("over the right edge") << QRect(900, 100, 400, 300) << QRect(700, 100, 400, 300);
    QTest::newRow("over the bottom edge") << QRect(200, 500, 400, 300) << QRect(200, 350, 400, 300);
    QTest::newRow("over both") << QRect(1050, 640, 400, 300) << QRect(700, 350, 400, 300);
    QTest::newRow("left of the area") << QRect(-300, 100, 400, 300) << QRect(100, 100, 400, 300);
    QTest::newRow("above the area") << QRect(200, 0, 400, 300) << QRect(200, 50, 400, 300);
    QTest::newRow("wider than the area")
        << QRect(300, 100, 1200, 300) << QRect(100, 100, 1200, 300);
    QTest::newRow("taller than the area, below it")
        << QRect(200, 900, 400, 800) << QRect(200, 50, 400, 800);
}

void TestScreenKeeper::placedInside()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, expected);
    QCOMPARE(ScreenKeeper::placedInside(frame, QRect(100, 50, 1000, 600)), expected);
}

void TestScreenKeeper::placedBeside_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QRect>("expected");
    // The area: 1000 × 600 from (100, 50).
    QTest::newRow("room on the right")
        << QRect(0, 0, 300, 200) << QRect(300, 100, 400, 300) << QRect(700, 100, 300, 200);
    // Where both sides have room, the right, as the main window's buttons lie on its right.
    QTest::newRow("room on both sides")
        << QRect(0, 0, 300, 200) << QRect(450, 100, 300, 300) << QRect(750, 100, 300, 200);
    QTest::newRow("room on the left only")
        << QRect(0, 0, 300, 200) << QRect(500, 100, 400, 300) << QRect(200, 100, 300, 200);
    QTest::newRow("room on neither side: over the owner's right part")
        << QRect(0, 0, 400, 200) << QRect(300, 100, 500, 300) << QRect(700, 100, 400, 200);
    QTest::newRow("the owner low on the area")
        << QRect(0, 0, 300, 400) << QRect(200, 400, 400, 200) << QRect(600, 250, 300, 400);
    QTest::newRow("wider than the area")
        << QRect(0, 0, 1200, 200) << QRect(300, 100, 400, 300) << QRect(100, 100, 1200, 200);
}

void TestScreenKeeper::placedBeside()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, owner);
    QFETCH(QRect, expected);
    QCOMPARE(ScreenKeeper::placedBeside(frame, owner, QRect(100, 50, 1000, 600)), expected);
}

void TestScreenKeeper::fittedSize_data()
{
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QSize>("expected");
    // Room for 600 × 400, with scroll bars 15 across and 16 high.
    QTest::newRow("fits") << QSize(600, 400) << QSize(600, 400);
    QTest::newRow("too high") << QSize(500, 700) << QSize(515, 400);
    QTest::newRow("too wide") << QSize(900, 300) << QSize(600, 316);
    QTest::newRow("too high, and too wide with its bar") << QSize(590, 700) << QSize(600, 400);
    QTest::newRow("too wide, and too high with its bar") << QSize(900, 390) << QSize(600, 400);
    QTest::newRow("too large") << QSize(900, 700) << QSize(600, 400);
}

void TestScreenKeeper::fittedSize()
{
    QFETCH(QSize, wanted);
    QFETCH(QSize, expected);
    QCOMPARE(ScreenKeeper::fittedSize(wanted, QSize(600, 400), QSize(15, 16)), expected);
}

void TestScreenKeeper::everyWindowLiesOnTheScreen_data()
{
    // Each window with the place it is given, in twips of the screen; the main window is centred,
    // Zusatzdaten placed beside it.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("vehicle"); // located before the window opens
    QTest::addColumn<QRect>("place");
    QTest::newRow("main") << u"main"_s << u"LANDSTAL"_s << QRect();
    QTest::newRow("öffnen") << u"öffnen"_s << u"LANDSTAL"_s << twipsRect(2760, 3750, 5370, 3900);
    QTest::newRow("infodialog") << u"infodialog"_s << u"LANDSTAL"_s
                                << twipsRect(2760, 3750, 4080, 4605);
    QTest::newRow("Mtuning") << u"Mtuning"_s << u"LANDSTAL"_s << twipsRect(6285, 6135, 6990, 4470);
    // The largest of each: boat and flying data, the longest boat line, the bike line.
    QTest::newRow("Zusatzdaten of SEAPLANE") << u"Zusatz"_s << u"SEAPLANE"_s << QRect();
    QTest::newRow("Merkmale of LANDSTAL") << u"Merkmale"_s << u"LANDSTAL"_s << QRect();
    QTest::newRow("Zusatzdaten of PREDATOR") << u"Zusatz"_s << u"PREDATOR"_s << QRect();
    QTest::newRow("Zusatzdaten of BIKE") << u"Zusatz"_s << u"BIKE"_s << QRect();
}

void TestScreenKeeper::everyWindowLiesOnTheScreen()
{
    QFETCH(QString, name);
    QFETCH(QString, vehicle);
    QFETCH(QRect, place);
    loadIntoWindow(test::readBytes(test::dataPath(u"handling-complete.cfg"_s)), u"handling.cfg"_s);
    search(vehicle);
    QWidget *window = openWindow(name);
    QVERIFY(window);
    QCoreApplication::processEvents();

    const QRect area = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QString where = u"%1: %2,%3 %4×%5 on %6×%7"_s.arg(name)
                              .arg(frame.x())
                              .arg(frame.y())
                              .arg(frame.width())
                              .arg(frame.height())
                              .arg(area.width())
                              .arg(area.height());
    QVERIFY2(area.contains(frame), qPrintable(where));

    // Every control within reach: shown, or a scroll away; a window with a scroll bar fills the
    // area in that direction, so it scrolls no more than it must.
    if (auto *scroll = window->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly)) {
        const QWidget *page = scroll->widget();
        QCOMPARE(scroll->viewport()->width() + scroll->horizontalScrollBar()->maximum(),
                 page->width());
        QCOMPARE(scroll->viewport()->height() + scroll->verticalScrollBar()->maximum(),
                 page->height());
        if (scroll->verticalScrollBar()->isVisible())
            QCOMPARE(frame.height(), area.height());
        if (scroll->horizontalScrollBar()->isVisible())
            QCOMPARE(frame.width(), area.width());
    }

    if (name == u"Zusatz" || name == u"Merkmale") {
        // Beside the main window where the screen has room for it there; otherwise not over
        // "save changes" where the screen is wide enough.
        const QRect main = m_window->frameGeometry();
        auto *save = control<QWidget>(u"Command2"_s);
        const QRect saveButton(save->mapToGlobal(QPoint(0, 0)), save->size());
        if (main.left() - area.left() >= frame.width()
            || area.right() - main.right() >= frame.width())
            QVERIFY2(!frame.intersects(main), qPrintable(where));
        else if (area.right() - saveButton.right() >= frame.width())
            QVERIFY2(!frame.intersects(saveButton), qPrintable(where));
    }
    if (place.isNull())
        return;
    // Where the place fits, the window keeps it; where not, it lies against the edge it crossed.
    const QRect given(place.topLeft() - (window->geometry().topLeft() - frame.topLeft()),
                      frame.size());
    QCOMPARE(window->geometry().size(), place.size());
    if (given.right() <= area.right())
        QCOMPARE(frame.x(), given.x());
    else
        QCOMPARE(frame.right(), area.right());
    if (given.bottom() <= area.bottom())
        QCOMPARE(frame.y(), given.y());
    else
        QCOMPARE(frame.bottom(), area.bottom());
}

QTEST_MAIN(TestScreenKeeper)
#include "test_screen_keeper.moc"
