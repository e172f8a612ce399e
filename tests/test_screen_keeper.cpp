#include "main_window_fixture.h"
#include "test_support.h"
#include "ui/screen_keeper.h"
#include "ui/twips.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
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

void TestScreenKeeper::everyWindowLiesOnTheScreen_data()
{
    // Each window with the place it is given, in twips of the screen; the main window is centred.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::newRow("main") << u"main"_s << QRect();
    QTest::newRow("öffnen") << u"öffnen"_s << twipsRect(2760, 3750, 5370, 3900);
    QTest::newRow("infodialog") << u"infodialog"_s << twipsRect(2760, 3750, 4080, 4605);
    QTest::newRow("Mtuning") << u"Mtuning"_s << twipsRect(6285, 6135, 6990, 4470);
}

void TestScreenKeeper::everyWindowLiesOnTheScreen()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    loadIntoWindow(test::readBytes(test::dataPath(u"handling-tabbed.cfg"_s)), u"handling.cfg"_s);
    if (name == u"öffnen")
        control<QPushButton>(u"Command1"_s)->click();
    else if (name == u"infodialog")
        control<QAction>(u"tarvik_info"_s)->trigger();
    else if (name == u"Mtuning")
        control<QAction>(u"multituning"_s)->trigger();
    QWidget *window = nullptr;
    for (QWidget *candidate : QApplication::topLevelWidgets()) {
        if (candidate->objectName() == name && candidate->isVisible())
            window = candidate;
    }
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    const QRect area = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    QVERIFY2(area.contains(frame), qPrintable(u"%1: %2,%3 %4×%5 on %6×%7"_s.arg(name)
                                                  .arg(frame.x())
                                                  .arg(frame.y())
                                                  .arg(frame.width())
                                                  .arg(frame.height())
                                                  .arg(area.width())
                                                  .arg(area.height())));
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
