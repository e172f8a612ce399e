/*
 * Checks that the program's icon reaches the main window, three dialogs and a message box. Every
 * test starts from a fresh window made by the fixture. A table row names what to click and the
 * object name of the window that should then be visible; that window's icon is compared by its
 * list of sizes and by two pixels. A message box holds up its caller while it is open, so it is
 * examined from a timer callback instead.
 */
#include "main_window_fixture.h"
#include "ui/message_box_messages.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace tarvik;

namespace {

// The sizes that data/icons holds and the desktop installs.
const QList<QSize> iconSizes = {QSize(16, 16), QSize(32, 32),   QSize(48, 48),
                                QSize(64, 64), QSize(128, 128), QSize(256, 256)};

QList<QSize> sizesOf(const QIcon &icon)
{
    QList<QSize> sizes = icon.availableSizes();
    // QIcon promises no order for its sizes, while iconSizes ascends by width, so the list is
    // sorted before the two are compared.
    std::sort(sizes.begin(), sizes.end(),
              [](const QSize &a, const QSize &b) { return a.width() < b.width(); });
    return sizes;
}

QWidget *topLevelNamed(const QString &name)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // A hidden window of that name does not count, so a click that opens nothing ends in
        // nullptr and fails the caller's check.
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace

class TestProgramIcon : public QObject, public test::WindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { createWindow(); }
    void cleanup() { destroyWindow(); }

    void everyWindowShowsTheIcon_data();
    void everyWindowShowsTheIcon();
    void messageBoxesFollowTheirWindow();
};

void TestProgramIcon::everyWindowShowsTheIcon_data()
{
    QTest::addColumn<QString>("opener"); // what the user clicks; empty: the main window itself
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << QString() << u"main"_s;
    QTest::newRow("open dialog") << u"Command1"_s << u"öffnen"_s;
    QTest::newRow("about dialog") << u"tarvik_info"_s << u"infodialog"_s;
    QTest::newRow("multituning dialog") << u"multituning"_s << u"Mtuning"_s;
}

void TestProgramIcon::everyWindowShowsTheIcon()
{
    QFETCH(QString, opener);
    QFETCH(QString, window);
    loadIntoWindow(test::readBytes(test::dataPath(u"handling-complete.cfg"_s)), u"mein.cfg"_s);
    QObject *clicked = opener.isEmpty() ? nullptr : m_window->findChild<QObject *>(opener);
    if (auto *button = qobject_cast<QPushButton *>(clicked))
        QTest::mouseClick(button, Qt::LeftButton);
    else if (auto *action = qobject_cast<QAction *>(clicked))
        action->trigger();

    QWidget *shown = topLevelNamed(window);
    QVERIFY(shown);
    const QIcon icon = shown->windowIcon();
    QCOMPARE(sizesOf(icon), iconSizes);
    // Drawn, not blank: the corner outside the rounded square is clear, the middle is not.
    const QImage picture = icon.pixmap(QSize(48, 48)).toImage();
    QCOMPARE(picture.size(), QSize(48, 48));
    QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(picture.pixelColor(24, 24).alpha(), 255);
}

void TestProgramIcon::messageBoxesFollowTheirWindow()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QList<QSize> seen;
    // Queued before show, because the callback has to run while the box is open and show waits for
    // it to close. The callback accepts the box itself; if it finds none, seen stays empty and the
    // comparison fails.
    QTimer::singleShot(0, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen = sizesOf(box->windowIcon());
        box->accept();
    });
    MessageBoxMessages().show(u"Text"_s, MessageIcon::Information);
    QCOMPARE(seen, iconSizes);
}

QTEST_MAIN(TestProgramIcon)
#include "test_program_icon.moc"
