/*
 * Drives the main window with simulated keys and clicks and checks what it shows, asks and saves.
 * A typical test loads a file into a work folder, picks or searches a vehicle, edits fields or
 * triggers a preset, and then compares the fields, the recorded messages and the bytes on disk.
 * Questions are recorded too, and a test sets the answers before the click that raises them. One
 * group of tests builds two windows side by side and holds the one that gets its hidden frames
 * after its first frame against the one built whole.
 */
#include "document/handling_editor.h"
#include "main_window_fixture.h"
#include "settings/settings_store.h"
#include "test_support.h"
#include "ui/main_window.h"
#include "ui/twips.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace tarvik;
using namespace Qt::StringLiterals;
using test::valuesOf;

namespace {

// A small file whose lines are easy to check: every value names its vehicle and slot.
QByteArray smallFile()
{
    // Slots with a plain value get the first two letters of the name and their number: slot 5 of
    // IDAHO reads "ID5", so a value from the wrong vehicle or slot shows at once. Slots 14, 15,
    // 18, 30 and 31 hold codes the choice lists know. The plain values are no numbers, so a save
    // of this file asks first, and a test that wants it written must set an answer.
    QByteArray text = "; test file\r\n";
    // LANDSTAL and IDAHO are the first two entries of the vehicle list, which is why tests pick
    // positions 0 and 1. AUTONAME is not in the list of 79 that the window starts with; a load of
    // this file adds it, which makes 80.
    for (const char *name : {"LANDSTAL", "IDAHO", "AUTONAME"}) {
        text += name;
        for (int k = 0; k < 32; ++k) {
            text += ' ';
            if (k == 14)
                text += "R";
            else if (k == 15)
                text += "D";
            else if (k == 18)
                text += "0";
            else if (k == 30 || k == 31)
                text += "2";
            else
                text += QByteArray(name).left(2) + QByteArray::number(k);
        }
        text += "\r\n";
    }
    return text;
}

// The contrast of two colours as WCAG defines it: 1 for equal colours, 21 for black on white.
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &colour) {
        const auto linear = [](double channel) {
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
               + 0.0722 * linear(colour.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter and the result
    // is at least 1. White has luminance 1 and black 0, which gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A desktop with a dark theme: light text on dark ground.
QPalette darkPalette()
{
    // This constructor derives the other colours from the one given. The text roles and the ground
    // of text fields are then set by hand, because the contrast test needs to know that text is
    // white unless a control says otherwise.
    QPalette palette(QColor(0x35, 0x35, 0x35));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, Qt::white);
    palette.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    return palette;
}

// Every named object of a window, by class and name, as a test finds it.
QStringList namedObjectsOf(const QWidget &window)
{
    QStringList names;
    for (const QObject *object : window.findChildren<QObject *>()) {
        if (!object->objectName().isEmpty() && !object->objectName().startsWith(u"qt_"))
            names.append(QString::fromLatin1(object->metaObject()->className()) + u' '
                         + object->objectName());
    }
    // Sorted, because the two windows create their objects at different times. This list tells
    // whether an object exists; the order among siblings is what stateOf() compares.
    names.sort();
    return names;
}

// What a user and a screen reader can tell of every control of a window, in the order the window
// holds them, and the order the Tab key takes them in.
QStringList stateOf(const QWidget &window)
{
    QStringList lines;
    // Writes one line for a widget. Visibility is asked relative to the window, not to the screen,
    // so that a window which was not shown yet can be described and compared as well.
    const auto describe = [&](const QWidget &widget, const QString &path) {
        QString text;
        if (const auto *edit = qobject_cast<const QLineEdit *>(&widget))
            text = edit->text();
        else if (const auto *label = qobject_cast<const QLabel *>(&widget))
            text = label->text() + (label->pixmap().isNull() ? QString() : u" (picture)"_s);
        else if (const auto *button = qobject_cast<const QAbstractButton *>(&widget))
            text = button->text();
        else if (const auto *frame = qobject_cast<const QGroupBox *>(&widget))
            text = frame->title();
        else if (const auto *combo = qobject_cast<const QComboBox *>(&widget))
            text = u"%1 of %2: %3"_s.arg(combo->currentIndex())
                       .arg(combo->count())
                       .arg(combo->currentText());
        else if (const auto *tabs = qobject_cast<const QTabWidget *>(&widget))
            text = QString::number(tabs->currentIndex());
        const QPalette palette = widget.palette();
        lines.append(u"%1 %2 [%3,%4 %5x%6] %7%8 %9 | %10 | %11 | %12 | %13 %14 %15"_s
                         .arg(path, QString::fromLatin1(widget.metaObject()->className()))
                         .arg(widget.x())
                         .arg(widget.y())
                         .arg(widget.width())
                         .arg(widget.height())
                         .arg(widget.isVisibleTo(&window) ? u"shown"_s : u"hidden"_s,
                              widget.isEnabled() ? QString() : u" off"_s,
                              QString::number(widget.focusPolicy()), text, widget.accessibleName(),
                              widget.accessibleDescription(), widget.toolTip(),
                              widget.font().toString(), palette.color(QPalette::Base).name(),
                              palette.color(QPalette::Window).name()));
    };
    // Goes down the tree in the order of children(), so a control created in another place among
    // its siblings changes the result. A std::function is used because a lambda cannot call itself
    // by its own name. Children that are windows of their own are left out with all they hold;
    // objects that are no widgets, such as timers, are listed by name and class and not entered.
    std::function<void(const QWidget &, const QString &)> walk = [&](const QWidget &parent,
                                                                     const QString &path) {
        for (const QObject *child : parent.children()) {
            const QString name = path + u'/' + child->objectName();
            if (const auto *widget = qobject_cast<const QWidget *>(child);
                widget && !widget->isWindow()) {
                describe(*widget, name);
                walk(*widget, name);
            } else if (!child->isWidgetType()) {
                lines.append(name + u' ' + QString::fromLatin1(child->metaObject()->className()));
            }
        }
    };
    walk(window, QString());
    // The focus chain, as far as Tab reaches: the named controls on show that take the focus by
    // it.
    QStringList chain;
    // The focus chain is a ring through the whole window, so coming back to the window ends the
    // walk. Widgets without a name are passed over, as are those that take the focus by a click
    // but not by Tab.
    for (QWidget *widget = window.nextInFocusChain(); widget && widget != &window;
         widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && !widget->objectName().isEmpty()
            && widget->isVisibleTo(&window))
            chain.append(widget->objectName());
    }
    lines.append(u"Tab: "_s + chain.join(u' '));
    return lines;
}

// A window of the program's own start, and one built whole beside it.
struct TwoWindows
{
    // Both windows share one settings store and one recorder of messages. With the last argument
    // the second window leaves its hidden frames for after its first frame; the first one uses the
    // default and has them from the start.
    TwoWindows()
        : store(settingsDir.path())
        , whole(messages, store)
        , afterFirstFrame(messages, store, nullptr, MainWindow::Build::HiddenFramesAfterFirstFrame)
    {}

    // The order of these members matters: they are created from top to bottom and destroyed the
    // other way round. The windows come last, so the folder, the store and the recorder exist
    // before them and outlive them.
    QTemporaryDir settingsDir;
    SettingsStore store;
    test::RecordingMessages messages;
    MainWindow whole;
    MainWindow afterFirstFrame;
};
} // namespace

// The window, the recorder, the work folder and helpers such as control() and pick() come from
// WindowFixture. Qt Test calls init() and cleanup() around each test and each data row, so a row
// starts with a new window and nothing carries over. The helpers further down are no slots, which
// keeps Qt Test from running them as tests.
class TestMainWindow : public QObject, public test::WindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void startUpLeavesOnlyLoadAndInfo();
    void logoAsTheStartStretchedIt();
    void hiddenFramesFollowTheFirstFrame();
    void everyControlBeforeTheFirstInput_data();
    void everyControlBeforeTheFirstInput();
    void builtAfterTheFirstFrameAsBuiltWhole();
    void loadBeforeTheFirstFrameCompletesTheWindow();
    void clockFillsPanels();
    void statusPanelsKeepTheirPlaces_data();
    void statusPanelsKeepTheirPlaces();
    void twipsToPixels_data();
    void twipsToPixels();
    void layoutFollowsTwips_data();
    void layoutFollowsTwips();
    void colourAndFonts();
    void everyCaptionAndHintFits_data();
    void everyCaptionAndHintFits();
    void pinkControlsKeepBlackText_data();
    void pinkControlsKeepBlackText();
    void fieldsNamedForScreenReaders_data();
    void fieldsNamedForScreenReaders();
    void controlsNamedForScreenReaders_data();
    void controlsNamedForScreenReaders();
    void tabOrderFollowsTheScreen_data();
    void tabOrderFollowsTheScreen();
    void fileLoadSwitchesEditingOn();
    void searchUpperCasesTheSearchBox_data();
    void searchUpperCasesTheSearchBox();
    void pickFillsEveryField();
    void typingInVehicleListPicksNothing();
    void typingIntoAChoiceList_data();
    void typingIntoAChoiceList();
    void tabSwitchShowsOneFrame();
    void failedSearchKeepsFieldsEditable();
    void choicePickWritesOnlyItsCodeSlot_data();
    void choicePickWritesOnlyItsCodeSlot();
    void locationShowsTheEntryOverTypedText_data();
    void locationShowsTheEntryOverTypedText();
    void typedValueIsSaved_data();
    void typedValueIsSaved();
    void tabKeysSwitchTabs_data();
    void tabKeysSwitchTabs();
    void keysAreOffWithTheirControls();
    void saveBeforeAnyLocationWritesNothing();
    void turboThenSave();
    void presetsCombineAndRepeat();
    void presetSetsTheChoiceLists();
    void closingMainWindowClosesMultituning();
    void loadShowsNothingOfTheFileBefore_data();
    void loadShowsNothingOfTheFileBefore();
    void searchPicksItsVehicleInTheList_data();
    void searchPicksItsVehicleInTheList();
    void anotherGamesFileIsNeverWritten();
    void vehicleOfExtraLinesOnly_data();
    void vehicleOfExtraLinesOnly();

private:
    // Reads the text box, not the editor behind it, so a test sees what the user sees. Slot 99 is
    // the box with the name of the vehicle on show.
    QString slotText(int slot) const
    {
        return control<QLineEdit>(QStringLiteral("Text(%1)").arg(slot))->text();
    }
    void load(const QByteArray &content);
    void search(const QString &typed)
    {
        // Needs a loaded file, since the box and the button are off before. The box is cleared
        // first because it starts with a text of its own, which the typed name would otherwise be
        // added to.
        auto *box = control<QLineEdit>(QStringLiteral("Text1"));
        box->clear();
        QTest::keyClicks(box, typed);
        QTest::mouseClick(control<QPushButton>(QStringLiteral("btn_search")), Qt::LeftButton);
    }
    void clickSave()
    {
        // If the file holds values the game would misread, the click raises a question. Without an
        // answer set beforehand it counts as "Nein" and nothing is written.
        QTest::mouseClick(control<QPushButton>(QStringLiteral("Command2")), Qt::LeftButton);
    }
    // Every control as at start-up, with nothing picked, apart from what a load switched on.
    void verifyNothingShown();
    // A save goes to handling.cfg in the work folder, also when the file was loaded under another
    // name.
    QByteArray savedFile() const { return test::readBytes(work(QStringLiteral("handling.cfg"))); }
};

void TestMainWindow::init()
{
    createWindow();
}

void TestMainWindow::cleanup()
{
    destroyWindow();
}

void TestMainWindow::load(const QByteArray &content)
{
    // Loaded as mein.cfg while a save writes handling.cfg: the existence of handling.cfg then
    // proves a save, and the loaded file can be checked for having stayed as it was.
    loadIntoWindow(content, QStringLiteral("mein.cfg"));
}

void TestMainWindow::startUpLeavesOnlyLoadAndInfo()
{
    for (const char *name : {"Combo1", "Text1", "btn_search", "Command2", "TabStrip1"})
        QVERIFY2(!control<QWidget>(QLatin1String(name))->isEnabled(), name);
    QVERIFY(control<QPushButton>(QStringLiteral("Command1"))->isEnabled());
    // What greys out a menu in the menu bar is its action, so that is asked here and not the menu
    // itself.
    QVERIFY(!control<QMenu>(QStringLiteral("presettings"))->menuAction()->isEnabled());
    QVERIFY(!control<QAction>(QStringLiteral("multituning"))->isEnabled());
    // Neither has a vehicle to show before the first pick.
    QVERIFY(!control<QAction>(QStringLiteral("zusatzdaten"))->isEnabled());
    QVERIFY(!control<QAction>(QStringLiteral("merkmale"))->isEnabled());
    QVERIFY(control<QMenu>(QStringLiteral("info"))->menuAction()->isEnabled());
    QVERIFY(control<QAction>(QStringLiteral("tarvik_info"))->isEnabled());

    // The frame of the first tab is on show from the start but switched off. Its fields are off
    // with it, since a Qt widget counts as disabled when its parent is; Text(8) stands for them.
    auto *engine = control<QGroupBox>(QStringLiteral("engine"));
    QVERIFY(engine->isVisible());
    QVERIFY(!engine->isEnabled());
    QVERIFY(!control<QLineEdit>(QStringLiteral("Text(8)"))->isEnabled());
    // One of these names has an umlaut. The literals are UTF-8, and read as Latin-1 its "ü" would
    // turn into two characters and the frame would not be found.
    for (const char *name : {"aufhängung", "bremsen", "allgemein", "dimensionen"})
        QVERIFY2(!control<QGroupBox>(QString::fromUtf8(name))->isVisible(), name);

    QCOMPARE(control<QComboBox>(QStringLiteral("Combo1"))->count(), 79);
    QCOMPARE(control<QComboBox>(QStringLiteral("Combo1"))->currentText(),
             QStringLiteral("bitte wähle ein Auto..."));
    QCOMPARE(control<QComboBox>(QStringLiteral("combo_abs"))->currentText(),
             QStringLiteral("empty"));
    QCOMPARE(control<QComboBox>(QStringLiteral("combo_rücklichter"))->count(), 4);
    // No list completes what is typed into it.
    const QList<QComboBox *> lists = m_window->findChildren<QComboBox *>();
    // The vehicle list and the five choice lists.
    QCOMPARE(lists.size(), 6);
    // A completer could turn a typed "R" into "Rear" under the user's hands, while
    // typingIntoAChoiceList() relies on the text staying as typed until the field is left.
    for (const QComboBox *list : lists)
        QVERIFY2(!list->completer(), qPrintable(list->objectName()));
    // Slot 29 starts with "Text1" where the other slots of the file line start with "empty".
    // verifyNothingShown() expects exactly the same again after a load.
    QCOMPARE(slotText(29), QStringLiteral("Text1"));
    // No range before the first location: the boxes show their default name.
    QCOMPARE(control<QLineEdit>(QStringLiteral("text_start"))->text(), QStringLiteral("Text1"));
    QCOMPARE(control<QLineEdit>(QStringLiteral("text_end"))->text(), QStringLiteral("Text1"));
    QCOMPARE(slotText(0), QStringLiteral("empty"));
    QVERIFY(!control<QLabel>(QStringLiteral("Image1"))->pixmap().isNull());
    QVERIFY(m_messages.shown.isEmpty());
}

// At every scale the logo shows, pixel for pixel, what the start stretched it to before.
void TestMainWindow::logoAsTheStartStretchedIt()
{
    auto *image = control<QLabel>(QStringLiteral("Image1"));
    // The reference is stretched to the label's size times this ratio. The pixmap must carry the
    // same ratio, or Qt would draw it at another size than the label has.
    const qreal ratio = image->devicePixelRatio();
    const QPixmap logo = image->pixmap();
    QCOMPARE(logo.devicePixelRatio(), ratio);
    QImage shown = logo.toImage().convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1);
    QCOMPARE(shown, QImage(QStringLiteral(":/pictures/101.bmp"))
                        .scaled(image->contentsRect().size() * ratio, Qt::IgnoreAspectRatio,
                                Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_RGB32));
}

// Built right after its first frame is out: the frames that the start does not show, then the
// work that waits for them.
void TestMainWindow::hiddenFramesFollowTheFirstFrame()
{
    TwoWindows windows;
    MainWindow &window = windows.afterFirstFrame;
    // Checked before show(): the first tab's frame already exists, the other four do not. Text(0)
    // lies in one of those four, so it must be missing too.
    QVERIFY(!window.isComplete());
    QVERIFY(window.findChild<QGroupBox *>(u"engine"_s));
    for (const char *name : {"aufhängung", "bremsen", "allgemein", "dimensionen"})
        QVERIFY2(!window.findChild<QGroupBox *>(QString::fromUtf8(name)), name);
    QVERIFY(!window.findChild<QLineEdit *>(u"Text(0)"_s));

    // What reaches the window, in the order it does, until the work after the frame.
    QStringList order;
    class Watch : public QObject
    {
    public:
        // Watches the whole application. Expose events go to the window's native handle and not to
        // the widget, which is why that handle is compared. It sees an event before the window
        // does and returns false, so the window still gets it.
        Watch(QStringList &order, const QWidget &window)
            : m_order(order)
            , m_window(window)
        {}
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Expose && watched == m_window.windowHandle())
                m_order.append(m_window.windowHandle()->isExposed() ? u"frame"_s : u"none"_s);
            return false;
        }

    private:
        QStringList &m_order;
        const QWidget &m_window;
    } watch(order, window);
    // Installed before show(), because the first expose may arrive while the window is being shown
    // or shortly after.
    QCoreApplication::instance()->installEventFilter(&watch);
    // Two pieces of work are registered to see that they run in the order they were given. The
    // first also looks for a frame that is built late, which proves that the work waits for the
    // build and not just for the expose.
    window.whenComplete([&] {
        order.append(window.findChild<QGroupBox *>(u"dimensionen"_s) ? u"complete"_s
                                                                     : u"missing"_s);
    });
    window.whenComplete([&] { order.append(u"second"_s); });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.isComplete());
    QCoreApplication::instance()->removeEventFilter(&watch);

    // Entries before the first frame do not count: from "none", "frame", "complete", "second" the
    // last three are compared. Anything between the frame and the completion fails the test, and
    // so does work that ran before the frame.
    QCOMPARE(order.mid(order.indexOf(u"frame"_s), 3),
             (QStringList{u"frame"_s, u"complete"_s, u"second"_s}));
    QCOMPARE(namedObjectsOf(window), namedObjectsOf(windows.whole));
    // Once whole, work runs at once.
    bool ran = false;
    window.whenComplete([&] { ran = true; });
    QVERIFY(ran);
}

void TestMainWindow::everyControlBeforeTheFirstInput_data()
{
    // The text names a way in which an event can get ahead of the delayed build, and selects the
    // matching branch of the test. Both timer rows share the last branch.
    QTest::addColumn<QString>("what");
    QTest::newRow("a key posted before the window shows") << u"key"_s;
    QTest::newRow("the mouse, posted before the window shows") << u"mouse"_s;
    QTest::newRow("a shortcut typed before the window shows") << u"shortcut"_s;
    QTest::newRow("a key behind the first frame, ahead of the build") << u"after frame"_s;
    QTest::newRow("a timer of the window due before it shows") << u"timer"_s;
    QTest::newRow("Timer1 due before the window shows") << u"Timer1"_s;
}

// However early the first input or timer event comes, it finds every control, with its name,
// as a window built whole has them.
void TestMainWindow::everyControlBeforeTheFirstInput()
{
    QFETCH(QString, what);
    TwoWindows windows;
    MainWindow &window = windows.afterFirstFrame;
    QVERIFY(!window.isComplete());
    QStringList found;
    bool arrived = false;
    // Keeps the first arrival. A later event would find the finished window anyway and hide that
    // the first one came too early.
    const auto look = [&] {
        if (!arrived)
            found = namedObjectsOf(window);
        arrived = true;
    };
    // Where the event arrives, behind every filter of the application.
    class Arrival : public QObject
    {
    public:
        // Used in two ways: on the button or, for the first expose, on the application. It calls
        // the given function for one type of event and leaves the event itself alone.
        Arrival(QEvent::Type type, std::function<void()> arrived)
            : m_type(type)
            , m_arrived(std::move(arrived))
        {}
        // Qt runs filters on the application before those on the receiver. If the window is
        // completed by such a filter, this one sees the result, just as the button's own handler
        // would.
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == m_type)
                m_arrived();
            return false;
        }

    private:
        QEvent::Type m_type;
        std::function<void()> m_arrived;
    };
    auto *button = window.findChild<QPushButton *>(u"Command1"_s);
    QVERIFY(button);
    // Both are declared after the windows and therefore go first, which takes their filters away
    // before the windows are destroyed.
    std::unique_ptr<Arrival> arrival;
    std::unique_ptr<QObject> frameWatch;
    QTimer *timer = nullptr;
    if (what == u"key" || what == u"after frame") {
        arrival = std::make_unique<Arrival>(QEvent::KeyPress, look);
        button->installEventFilter(arrival.get());
        // The event queue takes ownership of the event. High priority puts it ahead of what was
        // posted with normal priority, which is the hardest case for a build that is itself
        // waiting in the queue. Shift alone does not press the button, so no load starts.
        const auto post = [button] {
            QCoreApplication::postEvent(
                button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier),
                Qt::HighEventPriority);
        };
        if (what == u"key") {
            post();
        } else {
            // Posted while the window handles its first expose: ahead of all that was posted
            // for after the frame.
            frameWatch = std::make_unique<Arrival>(QEvent::Expose, post);
            QCoreApplication::instance()->installEventFilter(frameWatch.get());
        }
    } else if (what == u"mouse") {
        arrival = std::make_unique<Arrival>(QEvent::Wheel, look);
        button->installEventFilter(arrival.get());
        // A turn of the wheel stands for the mouse, since a press and release would click the load
        // button.
        const QPointF at = QPointF(button->rect().center());
        QCoreApplication::postEvent(
            button, new QWheelEvent(at, button->mapToGlobal(at), QPoint(), QPoint(0, 120),
                                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
    } else if (what == u"shortcut") {
        // Ctrl+Tab switches the tabs from any control: a shortcut may take it before the control
        // sees it.
        arrival = std::make_unique<Arrival>(QEvent::ShortcutOverride, look);
        button->installEventFilter(arrival.get());
        // Due in the first pass of the event loop after show(). With the button as context the
        // call is dropped if the button is gone by then.
        QTimer::singleShot(0, button,
                           [button] { QTest::keyClick(button, Qt::Key_Tab, Qt::ControlModifier); });
    } else {
        // A new timer gets the window as parent and goes with it. Timer1 is the window's own,
        // found by name; it exists although the window is not complete yet. With interval 0 either
        // one is due as soon as the event loop runs.
        timer = what == u"timer" ? new QTimer(&window) : window.findChild<QTimer *>(u"Timer1"_s);
        QVERIFY(timer);
        connect(timer, &QTimer::timeout, timer, look);
        timer->start(0);
    }

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(arrived);
    QVERIFY(window.isComplete());
    // What the first event found is compared by name and class with the window built whole, which
    // is not shown here: existence does not depend on being visible.
    QCOMPARE(found, namedObjectsOf(windows.whole));
    // Left in place, the filter would post another key with each further expose.
    if (frameWatch)
        QCoreApplication::instance()->removeEventFilter(frameWatch.get());
    // An interval of 0 would keep it firing in each pass of the event loop.
    if (what == u"Timer1")
        timer->start(1000);
}

// Built after its first frame, the window is the one built whole: every control in its place
// among the others, as it shows and reads out, in the Tab order, and pixel for pixel; after a
// load and a pick on every tab too.
void TestMainWindow::builtAfterTheFirstFrameAsBuiltWhole()
{
    TwoWindows windows;
    // Both windows have to be exposed and complete before the first comparison, because places,
    // sizes and pixels settle with the first show.
    for (MainWindow *window : {&windows.whole, &windows.afterFirstFrame}) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY(window->isComplete());
    }
    // The described state finds a difference in names, texts or order; the grabbed picture finds
    // one that only painting shows.
    const auto compare = [&] {
        QCOMPARE(stateOf(windows.afterFirstFrame), stateOf(windows.whole));
        QCOMPARE(windows.afterFirstFrame.grab().toImage(), windows.whole.grab().toImage());
    };
    compare();
    // A failed QCOMPARE inside the lambda returns from the lambda and not from the test. Without
    // this query the test would go on to load files into windows already known to differ.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(test::writeBytes(m_work->filePath(u"mein.cfg"_s), smallFile()));
    for (MainWindow *window : {&windows.whole, &windows.afterFirstFrame}) {
        QVERIFY(window->openFile(QDir::toNativeSeparators(m_work->path()), u"mein.cfg"_s));
        auto *vehicles = window->findChild<QComboBox *>(u"Combo1"_s);
        // Setting the index from code does not send activated(), the signal of a user's choice, so
        // it is sent by hand with the same position.
        vehicles->setCurrentIndex(1);
        Q_EMIT vehicles->activated(1);
    }
    // A grabbed picture shows the frame in front and no other, so the comparison is repeated on
    // each tab.
    for (int tab = 0; tab < static_cast<int>(fields::tabs.size()); ++tab) {
        for (MainWindow *window : {&windows.whole, &windows.afterFirstFrame})
            window->findChild<QTabWidget *>(u"TabStrip1"_s)->setCurrentIndex(tab);
        compare();
        if (QTest::currentTestFailed())
            return;
    }
}

// A load that comes before the first frame finds the window whole, and every field shows it.
void TestMainWindow::loadBeforeTheFirstFrameCompletesTheWindow()
{
    TwoWindows windows;
    QVERIFY(test::writeBytes(work(u"mein.cfg"_s), smallFile()));
    // Neither window is ever shown here, so no first frame comes. The load itself has to finish
    // the window, or the vehicle would have no fields to go into.
    for (MainWindow *window : {&windows.afterFirstFrame, &windows.whole}) {
        QVERIFY(window->openFile(QDir::toNativeSeparators(work()), u"mein.cfg"_s));
        QVERIFY(window->isComplete());
        auto *vehicles = window->findChild<QComboBox *>(u"Combo1"_s);
        vehicles->setCurrentIndex(0);
        Q_EMIT vehicles->activated(0);
    }
    // Text(0) is one of the fields that are built late, and entry 0 of the list is LANDSTAL, whose
    // slot 0 reads "LA0" in the small file.
    QCOMPARE(windows.afterFirstFrame.findChild<QLineEdit *>(u"Text(0)"_s)->text(), u"LA0"_s);
    // Nothing is left of what waited for the frame once the event loop goes on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(stateOf(windows.afterFirstFrame), stateOf(windows.whole));
}

void TestMainWindow::clockFillsPanels()
{
    auto *bar = control<QStatusBar>(QStringLiteral("StatusBar1"));
    // Direct children alone are the panels, in the order the bar holds them; labels deeper inside
    // would upset the indices used below.
    const QList<QLabel *> panels =
        bar->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(panels.size(), 3);
    QCOMPARE(panels[0]->objectName(), QStringLiteral("stat"));
    QCOMPARE(panels[0]->text(), QStringLiteral("No file loaded"));
    QVERIFY(panels[1]->alignment() & Qt::AlignRight);
    // This panel names the vehicle on show, and "empty" is the name before the first pick. The
    // text comes some time after the start, hence the wait of up to three seconds.
    QTRY_COMPARE_WITH_TIMEOUT(panels[1]->text(), QStringLiteral("du modifizierst: empty"), 3000);
    QVERIFY(!panels[2]->text().isEmpty());
    // The free width goes to panel 1.
    QVERIFY(panels[0]->width() > panels[1]->width());
}

void TestMainWindow::statusPanelsKeepTheirPlaces_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("elided");
    QTest::newRow("short path") << u"C:\\Spiele\\handling.cfg"_s << false;
    QTest::newRow("long path") << u"/home/spieler/.wine/drive_c/Program Files (x86)/Spiele/Grand "
                                  "Theft Auto Vice City – Kopie/Sicherung/data/handling.cfg"_s
                               << true;
}

void TestMainWindow::statusPanelsKeepTheirPlaces()
{
    QFETCH(QString, path);
    QFETCH(bool, elided);
    load(smallFile());
    pick(QStringLiteral("Combo1"), 0);
    auto *bar = control<QStatusBar>(QStringLiteral("StatusBar1"));
    const QList<QLabel *> panels =
        bar->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(panels.size(), 3);
    // The path is put straight into the panel, so no such folder has to exist and its length does
    // not depend on the machine that runs the test.
    panels[0]->setText(path);
    QTRY_COMPARE_WITH_TIMEOUT(panels[1]->text(), QStringLiteral("du modifizierst: LANDSTAL"), 3000);
    QCoreApplication::processEvents();

    // Two fixed panels on the right; the first takes what they leave.
    QCOMPARE(panels[1]->width(), twips(1440));
    QCOMPARE(panels[2]->width(), twips(1440));
    QVERIFY(panels[0]->geometry().right() < panels[1]->x());
    QVERIFY(panels[1]->geometry().right() < panels[2]->x());
    for (const QLabel *panel : panels) {
        // Whole, at any scale: inside the bar and high enough for a line of text.
        QVERIFY(bar->rect().contains(panel->geometry()));
        // The panel's inner height must hold a line of text in the font actually used. A height
        // taken from twips does not grow with the font, so this is where a larger font would be
        // cut off.
        QVERIFY2(panel->contentsRect().height() >= panel->fontMetrics().height(),
                 qPrintable(QStringLiteral("%1 px for %2 px of text")
                                .arg(panel->contentsRect().height())
                                .arg(panel->fontMetrics().height())));
    }

    // The path as it is shown: whole, or cut in its middle with the whole path as tool tip.
    QCOMPARE(panels[0]->text(), path);
    // text() keeps the whole path even when the panel is too narrow for it. What is really drawn
    // is given by this property, and its width in the panel's font must fit the inner width.
    const QString shown = panels[0]->property("shownText").toString();
    QVERIFY(panels[0]->fontMetrics().horizontalAdvance(shown) <= panels[0]->contentsRect().width());
    if (elided) {
        // The character 0x2026 is the ellipsis. Start and end of the path must both survive,
        // because the end names the file and the start the place.
        QVERIFY2(shown.startsWith(u"/home/") && shown.endsWith(u"handling.cfg")
                     && shown.contains(QChar(0x2026)),
                 qPrintable(shown));
    } else {
        QCOMPARE(shown, path);
    }
    const QPoint middle = panels[0]->rect().center();
    // A help event asks for the tool tip directly, without waiting for a hovering mouse. A path
    // shown whole needs none, so then the text must stay empty.
    QHelpEvent help(QEvent::ToolTip, middle, panels[0]->mapToGlobal(middle));
    QCoreApplication::sendEvent(panels[0], &help);
    QTRY_COMPARE(QToolTip::text(), elided ? path : QString());
}

void TestMainWindow::twipsToPixels_data()
{
    QTest::addColumn<QRect>("twipsGeometry");
    QTest::addColumn<QRect>("pixels");
    // 15 twips to the pixel, the nearest pixel, halves away from zero.
    QTest::newRow("whole pixels") << QRect(0, 15, 30, 1500) << QRect(0, 1, 2, 100);
    // 7 / 15 is 0.47 and gives 0, 8 / 15 is 0.53 and gives 1; in the same way 22 gives 1 and 23
    // gives 2.
    QTest::newRow("below and at half a pixel") << QRect(7, 8, 22, 23) << QRect(0, 1, 1, 2);
    // Negative values round the same way as positive ones: -7 gives 0, -8 gives -1. Adding 7
    // before an integer division would be wrong here, since (-8 + 7) / 15 is 0 in C++.
    QTest::newRow("negative") << QRect(-7, -8, -22, -480) << QRect(0, -1, -1, -32);
    QTest::newRow("btn_search") << QRect(360, 2520, 1455, 255) << QRect(24, 168, 97, 17);
    QTest::newRow("Combo1") << QRect(360, 3000, 2655, 315) << QRect(24, 200, 177, 21);
    QTest::newRow("TabStrip1") << QRect(3360, 480, 5535, 4095) << QRect(224, 32, 369, 273);
}

void TestMainWindow::twipsToPixels()
{
    QFETCH(QRect, twipsGeometry);
    QFETCH(QRect, pixels);
    // Place and size are rounded separately, not the edges. For x = 7 and a width of 22 that gives
    // 0 and 1; rounding the right edge at 29 to 2 would give a width of 2. twipsSize() and
    // twipsPoint() must agree with it.
    QCOMPARE(twipsRect(twipsGeometry.x(), twipsGeometry.y(), twipsGeometry.width(),
                       twipsGeometry.height()),
             pixels);
    QCOMPARE(twipsSize(twipsGeometry.width(), twipsGeometry.height()), pixels.size());
    QCOMPARE(twipsPoint(twipsGeometry.x(), twipsGeometry.y()), pixels.topLeft());
}

void TestMainWindow::layoutFollowsTwips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twipsGeometry");
    // Part of the logo lies left of the window's edge: -480 twips are -32 pixels.
    QTest::newRow("Image1") << u"Image1"_s << QRect(-480, 360, 3855, 2175);
    QTest::newRow("btn_search") << u"btn_search"_s << QRect(360, 2520, 1455, 255);
    QTest::newRow("Text1") << u"Text1"_s << QRect(1920, 2520, 1095, 285);
    QTest::newRow("Combo1") << u"Combo1"_s << QRect(360, 3000, 2655, 315);
    QTest::newRow("Command1") << u"Command1"_s << QRect(360, 3480, 2655, 495);
    QTest::newRow("Command2") << u"Command2"_s << QRect(360, 4080, 2655, 495);
    QTest::newRow("TabStrip1") << u"TabStrip1"_s << QRect(3360, 480, 5535, 4095);
    QTest::newRow("engine") << u"engine"_s << QRect(3600, 960, 5055, 3375);
    QTest::newRow("aufhängung") << u"aufhängung"_s << QRect(3600, 960, 5055, 2895);
    QTest::newRow("bremsen") << u"bremsen"_s << QRect(3600, 960, 5055, 1575);
    QTest::newRow("allgemein") << u"allgemein"_s << QRect(3600, 960, 5055, 2655);
    QTest::newRow("dimensionen") << u"dimensionen"_s << QRect(3600, 960, 5055, 3015);
    QTest::newRow("ProgressBar1") << u"ProgressBar1"_s << QRect(0, 4800, 9135, 255);
    QTest::newRow("StatusBar1") << u"StatusBar1"_s << QRect(0, 5055, 9120, 255);
    QTest::newRow("Text(99)") << u"Text(99)"_s << QRect(7080, 240, 1695, 195);
    QTest::newRow("text_end") << u"text_end"_s << QRect(840, 3960, 975, 285);
    // Inside the frames: a text box, a choice list with its hidden code box.
    QTest::newRow("Text(8)") << u"Text(8)"_s << QRect(2040, 360, 855, 285);
    QTest::newRow("Text(7)") << u"Text(7)"_s << QRect(2040, 2520, 855, 285);
    QTest::newRow("combo_antrieb") << u"combo_antrieb"_s << QRect(2040, 2520, 1815, 315);
    QTest::newRow("Text(14)") << u"Text(14)"_s << QRect(1200, 2520, 855, 285);
    QTest::newRow("combo_frontlichter") << u"combo_frontlichter"_s << QRect(2040, 1800, 1575, 315);
}

void TestMainWindow::layoutFollowsTwips()
{
    QFETCH(QString, name);
    QFETCH(QRect, twipsGeometry);
    auto *widget = control<QWidget>(name);
    QVERIFY(widget);
    // geometry() is relative to the parent widget, so the rows for fields give places within their
    // frame and not within the window.
    QCOMPARE(widget->geometry(), twipsRect(twipsGeometry.x(), twipsGeometry.y(),
                                           twipsGeometry.width(), twipsGeometry.height()));
    // The right and lower end of the status bar: 9120 twips are 608 pixels, and 5055 + 255 twips
    // are 354.
    QCOMPARE(m_window->centralWidget()->size(), QSize(608, 354));
}

void TestMainWindow::colourAndFonts()
{
    const QColor pink(0xFF, 0xC0, 0xFF);
    // The same colour sits in different palette roles: Button for a push button, Base for a text
    // box or a list. Asking for the wrong role would return the desktop's colour.
    QCOMPARE(control<QPushButton>(QStringLiteral("btn_search"))->palette().color(QPalette::Button),
             pink);
    QCOMPARE(control<QLineEdit>(QStringLiteral("Text1"))->palette().color(QPalette::Base), pink);
    QCOMPARE(control<QComboBox>(QStringLiteral("Combo1"))->palette().color(QPalette::Base), pink);
    QCOMPARE(m_window->centralWidget()->palette().color(QPalette::Window), QColor(Qt::black));
    for (const char *name : {"Command1", "Command2"})
        test::verifyButtonFont(control<QPushButton>(QLatin1String(name))->font());
    QCOMPARE(control<QLineEdit>(QStringLiteral("Text(0)"))->font().pointSize(), 8);
    QVERIFY(m_window->windowTitle().startsWith(QStringLiteral("Tarvik")));
    test::verifyProgramFont(m_window.get());
    test::verifyProgramFont(control<QLineEdit>(QStringLiteral("Text(0)")));
    test::verifyProgramFont(control<QComboBox>(QStringLiteral("combo_abs")));
    // Menus open as windows of their own.
    test::verifyProgramFont(control<QMenu>(QStringLiteral("presettings")));
    test::verifyProgramFont(control<QMenu>(QStringLiteral("info")));
}

void TestMainWindow::everyCaptionAndHintFits_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    for (const fields::Field &field : fields::table) {
        // The frame's object name and the row in it, so that a failure says where the text stands.
        const QString where = fields::tabs[static_cast<std::size_t>(field.tab)].key.toString()
                              + u' ' + QString::number(field.row);
        QTest::addRow("%s caption", qPrintable(where))
            << field.tab << field.row << field.caption.toString();
        QTest::addRow("%s hint", qPrintable(where))
            << field.tab << field.row << field.hint.toString();
    }
}

void TestMainWindow::everyCaptionAndHintFits()
{
    QFETCH(int, tab);
    QFETCH(int, row);
    QFETCH(QString, text);
    const auto *frame =
        control<QGroupBox>(fields::tabs[static_cast<std::size_t>(tab)].key.toString());
    QVERIFY(frame);
    const QLabel *label = nullptr;
    for (const QLabel *candidate :
         frame->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        // The same text may occur more than once in a frame, so the row decides as well. Rows are
        // 360 twips apart, which is 24 pixels: row 2 starts at y = 48.
        if (candidate->text() == text && candidate->y() == twips(360 * row))
            label = candidate;
    }
    test::verifyTextFits(label);
}

void TestMainWindow::pinkControlsKeepBlackText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("dark");
    for (const char *name : {"btn_search", "Text1", "Combo1", "Command1", "Command2"}) {
        QTest::addRow("%s, light desktop", name) << QString::fromLatin1(name) << false;
        QTest::addRow("%s, dark desktop", name) << QString::fromLatin1(name) << true;
    }
}

void TestMainWindow::pinkControlsKeepBlackText()
{
    QFETCH(QString, name);
    QFETCH(bool, dark);
    const QPalette desktop = QApplication::palette();
    // The palette belongs to the application and not to the window. The guard puts it back also
    // when a check below leaves the test early; otherwise the following tests would run on a dark
    // desktop.
    const auto restore = qScopeGuard([&desktop] { QApplication::setPalette(desktop); });
    if (dark) {
        // The window is built again under the dark palette, as on a desktop that was dark before
        // the program started.
        destroyWindow();
        QApplication::setPalette(darkPalette());
        createWindow();
    }
    // After a load and a pick the five controls are switched on. Disabled ones would be drawn in
    // the palette's disabled colours and would say nothing about normal text.
    load(smallFile());
    pick(QStringLiteral("Combo1"), 0);

    // Where the text is drawn: the ground at its right end, and text that stands out from it.
    const QColor pink(0xFF, 0xC0, 0xFF);
    auto *widget = control<QWidget>(name);
    QVERIFY(widget);
    // In an editable list the text is drawn by its inner text field. Taking just that part keeps
    // the arrow out of the picture.
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        widget = combo->lineEdit();
    const QImage picture = widget->grab().toImage();
    // Three pixels less on each side keep the control's frame out of the measurement; a dark
    // border would otherwise pass for dark text.
    const QRect inside = picture.rect().adjusted(3, 3, -3, -3);
    const QColor ground = picture.pixelColor(inside.right(), inside.center().y());
    // Compared by contrast and not for equality, which leaves room for a style that shades the
    // ground slightly.
    QVERIFY2(contrast(ground, pink) < 1.1, qPrintable(ground.name()));
    // Smoothed letters have many pixels between text colour and ground. The pixel that stands out
    // most comes closest to the real text colour, so the maximum is taken.
    double strongest = 1;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            strongest = std::max(strongest, contrast(picture.pixelColor(x, y), ground));
    }
    // 4.5 is what WCAG asks of normal text at level AA. Black on this pink reaches about 14.2,
    // white about 1.5, so a control that took the dark desktop's white text would fail clearly.
    QVERIFY2(strongest >= 4.5, qPrintable(QString::number(strongest)));
}

void TestMainWindow::fieldsNamedForScreenReaders_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("choiceList"); // empty for a field without one
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    for (const fields::Field &field : fields::table) {
        const QString list =
            field.choiceList == fields::NoChoiceList
                ? QString()
                : fields::choiceLists[static_cast<std::size_t>(field.choiceList)].name.toString();
        QTest::addRow("Text(%d)", field.slot)
            << field.slot << list << field.caption.toString() << field.hint.toString();
    }
}

void TestMainWindow::fieldsNamedForScreenReaders()
{
    QFETCH(int, slot);
    QFETCH(QString, choiceList);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    // The text box comes first and the choice list, if the field has one, after it. Both must
    // carry the caption, the hidden code box included. last() further down is therefore the
    // control the user works with: the list where there is one, otherwise the text box.
    QList<QWidget *> named{control<QLineEdit>(u"Text(%1)"_s.arg(slot))};
    if (!choiceList.isEmpty())
        named.append(control<QComboBox>(choiceList));
    for (QWidget *widget : std::as_const(named)) {
        QVERIFY(widget);
        QCOMPARE(widget->accessibleName(), caption);
        QCOMPARE(widget->accessibleDescription(), hint);
        // What a screen reader is told. A list's name on Linux is its text, by Qt's design: its
        // caption reaches the reader as the label it is labelled by.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        if (qobject_cast<QLineEdit *>(widget))
            QCOMPARE(accessible->text(QAccessible::Name), caption);
        QCOMPARE(accessible->text(QAccessible::Description), hint);
    }
    // The caption label is tied to the control the user edits.
    QAccessibleInterface *editor = QAccessible::queryAccessibleInterface(named.last());
    const auto labels = editor->relations(QAccessible::Label);
    QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [&](const auto &relation) {
        return relation.first->text(QAccessible::Name) == caption;
    }));
}

void TestMainWindow::controlsNamedForScreenReaders_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");
    QTest::newRow("the search box") << u"Text1"_s << u"Suche nach"_s;
    QTest::newRow("the logo") << u"Image1"_s << u"GTA Vice City Logo"_s;
    QTest::newRow("the vehicle list") << u"Combo1"_s << u"Fahrzeug"_s;
    QTest::newRow("the progress bar") << u"ProgressBar1"_s << u"Fortschritt"_s;
}

void TestMainWindow::controlsNamedForScreenReaders()
{
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);
    test::verifyScreenReaderName(control<QWidget>(name), accessibleName);
}

void TestMainWindow::tabOrderFollowsTheScreen_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("fieldControls");
    for (std::size_t t = 0; t < fields::tabs.size(); ++t) {
        // From top to bottom: the fields of the frame by row.
        QList<const fields::Field *> rows;
        for (const fields::Field &field : fields::table) {
            if (field.tab == static_cast<int>(t))
                rows.append(&field);
        }
        // The expected order follows the rows on the screen and not the order of the table, which
        // need not be the same.
        std::sort(rows.begin(), rows.end(),
                  [](const fields::Field *a, const fields::Field *b) { return a->row < b->row; });
        QStringList names;
        for (const fields::Field *field : std::as_const(rows)) {
            // A field with a choice list is represented by the list, since its code box is hidden
            // and Tab does not stop there.
            names.append(field->choiceList == fields::NoChoiceList
                             ? u"Text(%1)"_s.arg(field->slot)
                             : fields::choiceLists[static_cast<std::size_t>(field->choiceList)]
                                   .name.toString());
        }
        QTest::addRow("%s", qPrintable(fields::tabs[t].key.toString()))
            << static_cast<int>(t) << names;
    }
}

void TestMainWindow::tabOrderFollowsTheScreen()
{
    QFETCH(int, tab);
    QFETCH(QStringList, fieldControls);
    load(smallFile());
    pick(QStringLiteral("Combo1"), 0);
    control<QTabWidget>(u"TabStrip1"_s)->setCurrentIndex(tab);
    m_window->activateWindow();
    // Qt gives the keyboard focus to the active window, so the test waits for that before it sets
    // the focus and sends keys.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    control<QWidget>(u"btn_search"_s)->setFocus();

    // The named control that has the focus: the tab strip's bar and a list's text field count
    // as their control.
    const auto focused = [] {
        // Climbs from the widget with the focus to the first one with a name of the program's own.
        // Qt names inner parts with "qt_", such as the bar of a QTabWidget, and those are skipped.
        // Without a match the result is empty and the comparison fails.
        for (QWidget *widget = QApplication::focusWidget(); widget;
             widget = widget->parentWidget()) {
            if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(u"qt_"))
                return widget->objectName();
        }
        return QString();
    };
    QStringList visited{focused()};
    const QStringList expected = QStringList{u"btn_search"_s, u"Text1"_s,    u"Combo1"_s,
                                             u"Command1"_s,   u"Command2"_s, u"TabStrip1"_s}
                                 + fieldControls;
    // The starting control is already in the list, so Tab is pressed once less than there are
    // controls expected. The count bounds the loop even if the focus gets stuck somewhere.
    while (visited.size() < expected.size()) {
        // Sent to whichever widget has the focus now, because the focus moves with each press.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(focused());
    }
    QCOMPARE(visited, expected);
}

// A load switches on what picks and saves; the fields and the presets follow once a vehicle of
// the file is shown, so that nothing typed before is lost to the first pick.
void TestMainWindow::fileLoadSwitchesEditingOn()
{
    load(smallFile());
    for (const char *name : {"Combo1", "Text1", "btn_search", "Command2"})
        QVERIFY2(control<QWidget>(QLatin1String(name))->isEnabled(), name);
    // The menu can be opened after the load, but the four presets in it stay off until a vehicle
    // is on show, as the check below demands. Multituning needs no pick.
    QVERIFY(control<QMenu>(QStringLiteral("presettings"))->menuAction()->isEnabled());
    QVERIFY(control<QAction>(QStringLiteral("multituning"))->isEnabled());
    const QStringList fieldControls{u"TabStrip1"_s, u"engine"_s,    u"aufhängung"_s,
                                    u"bremsen"_s,   u"allgemein"_s, u"dimensionen"_s};
    // The same controls are asked before and after the pick, so that the change is known to come
    // from the pick.
    for (const QString &name : fieldControls)
        QVERIFY2(!control<QWidget>(name)->isEnabled(), qPrintable(name));
    for (const char *preset : {"turbo", "unkaputtbar", "unsinkable", "noroof"})
        QVERIFY2(!control<QAction>(QLatin1String(preset))->isEnabled(), preset);

    pick(QStringLiteral("Combo1"), 0);
    for (const QString &name : fieldControls)
        QVERIFY2(control<QWidget>(name)->isEnabled(), qPrintable(name));
    for (const char *preset : {"turbo", "unkaputtbar", "unsinkable", "noroof"})
        QVERIFY2(control<QAction>(QLatin1String(preset))->isEnabled(), preset);
}

void TestMainWindow::searchUpperCasesTheSearchBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("located");
    QTest::newRow("lower case") << u"landstal"_s << u"LANDSTAL"_s;
    QTest::newRow("mixed case") << u"IdAhO"_s << u"IDAHO"_s;
    // With nothing typed, the text the box starts with is searched for, and it finds the file's
    // AUTONAME line.
    QTest::newRow("untouched box") << QString() << u"AUTONAME"_s;
    QTest::newRow("blank after the name") << u"landstal "_s << u"LANDSTAL"_s;
}

void TestMainWindow::searchUpperCasesTheSearchBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, located);
    load(smallFile());
    auto *box = control<QLineEdit>(QStringLiteral("Text1"));
    if (!typed.isEmpty()) {
        box->clear();
        QTest::keyClicks(box, typed);
    }
    QTest::mouseClick(control<QPushButton>(QStringLiteral("btn_search")), Qt::LeftButton);
    QCOMPARE(slotText(99), located);
    // Built from the name that was found: LANDSTAL gives "LA0". A search that set the name but
    // left the old values would fail here.
    QCOMPARE(slotText(0), located.left(2) + u'0');
    QVERIFY(m_messages.shown.isEmpty());
}

void TestMainWindow::pickFillsEveryField()
{
    load(smallFile());
    pick(QStringLiteral("Combo1"), 1);
    QCOMPARE(slotText(99), QStringLiteral("IDAHO"));
    for (int k = 0; k < 32; ++k) {
        // These slots hold codes and not the name with a number. They are checked below through
        // their lists: R is Rear, D is Diesel, 0 is Nein and 2 is Groß.
        if (k == 14 || k == 15 || k == 18 || k == 30 || k == 31)
            continue;
        QCOMPARE(slotText(k), QStringLiteral("ID%1").arg(k));
    }
    QCOMPARE(control<QComboBox>(QStringLiteral("combo_antrieb"))->currentText(),
             QStringLiteral("Rear"));
    QCOMPARE(control<QComboBox>(QStringLiteral("combo_motortyp"))->currentText(),
             QStringLiteral("Diesel"));
    QCOMPARE(control<QComboBox>(QStringLiteral("combo_abs"))->currentText(),
             QStringLiteral("Nein"));
    QCOMPARE(control<QComboBox>(QStringLiteral("combo_frontlichter"))->currentText(),
             QStringLiteral("Groß"));
    QCOMPARE(control<QComboBox>(QStringLiteral("combo_rücklichter"))->currentText(),
             QStringLiteral("Groß"));
    QCOMPARE(slotText(14), QStringLiteral("R"));
    // The box shows "Text1" until a vehicle is located, so any text that does not begin with T
    // means that the range was filled in.
    QVERIFY(!control<QLineEdit>(QStringLiteral("text_start"))->text().startsWith(u'T'));
    QVERIFY(control<QTabWidget>(QStringLiteral("TabStrip1"))->isEnabled());
}

// The vehicle list's text field is only what the user types: a pick locates.
void TestMainWindow::typingInVehicleListPicksNothing()
{
    load(smallFile());
    pick(QStringLiteral("Combo1"), 0);
    auto *box = control<QComboBox>(u"Combo1"_s);
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), u"IDAHO"_s);
    // By default an editable QComboBox takes Return as a choice and adds unknown text as a new
    // entry. Neither may happen: position, number of entries and the vehicle on show stay as they
    // were.
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCOMPARE(box->currentIndex(), 0);
    // The list's 79 and the file's own AUTONAME.
    QCOMPARE(box->count(), 80);
    QCOMPARE(slotText(99), QStringLiteral("LANDSTAL"));
    QVERIFY(m_messages.shown.isEmpty());
}

void TestMainWindow::typingIntoAChoiceList_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("position"); // the entry picked; -1: none, the text is no entry
    QTest::addColumn<QString>("code"); // in the code slot afterwards
    // LANDSTAL of the small file: Rear, Diesel, ABS Nein, lights Groß.
    QTest::newRow("drive, its own code") << u"combo_antrieb"_s << u"R"_s << 1 << u"R"_s;
    QTest::newRow("drive, code 4") << u"combo_antrieb"_s << u"4"_s << 2 << u"4"_s;
    QTest::newRow("drive, code in lower case") << u"combo_antrieb"_s << u"f"_s << 0 << u"F"_s;
    QTest::newRow("drive, entry") << u"combo_antrieb"_s << u"Front"_s << 0 << u"F"_s;
    QTest::newRow("drive, entry in lower case, blank")
        << u"combo_antrieb"_s << u"4-rad "_s << 2 << u"4"_s;
    // No entry of the list, so no position; the slot keeps LANDSTAL's own code R. The other rows
    // with -1 work the same way.
    QTest::newRow("drive, a German word") << u"combo_antrieb"_s << u"Hinten"_s << -1 << u"R"_s;
    QTest::newRow("engine, code") << u"combo_motortyp"_s << u"E"_s << 2 << u"E"_s;
    QTest::newRow("engine, no entry") << u"combo_motortyp"_s << u"Benzin2"_s << -1 << u"D"_s;
    QTest::newRow("ABS, code 1") << u"combo_abs"_s << u"1"_s << 0 << u"1"_s;
    QTest::newRow("ABS, entry") << u"combo_abs"_s << u"ja"_s << 0 << u"1"_s;
    // 2 is a code of the light lists but not of this one: each list is expected to accept its own
    // codes and no others.
    QTest::newRow("ABS, code 2") << u"combo_abs"_s << u"2"_s << -1 << u"0"_s;
    QTest::newRow("front lights, code 3") << u"combo_frontlichter"_s << u"3"_s << 3 << u"3"_s;
    QTest::newRow("rear lights, entry") << u"combo_rücklichter"_s << u"klein"_s << 1 << u"1"_s;
    QTest::newRow("rear lights, no code") << u"combo_rücklichter"_s << u"5"_s << -1 << u"2"_s;
}

// What a choice list's field shows is what a save writes: a code or an entry typed there picks
// the entry; any other text is marked, counts as unsaved, and is asked about before a save,
// which then writes the code the list holds and says so.
void TestMainWindow::typingIntoAChoiceList()
{
    QFETCH(QString, combo);
    QFETCH(QString, typed);
    QFETCH(int, position);
    QFETCH(QString, code);
    load(smallFile());
    pick(QStringLiteral("Combo1"), 0);
    auto *box = control<QComboBox>(combo);
    // Finds the slot behind the list in the program's own table, so that the data rows need not
    // repeat it.
    const int codeSlot = [&] {
        for (const fields::ChoiceList &list : fields::choiceLists) {
            if (list.name == combo)
                return list.codeSlot;
        }
        return -1;
    }();
    // Both are read before typing. They are what must still hold after a text that is no entry,
    // and the messages below are put together from them.
    const QString before = slotText(codeSlot);
    const int shown = box->currentIndex();

    typeIntoChoice(combo, typed);

    QCOMPARE(slotText(codeSlot), code);
    // The text is not replaced while the user is still in the field, even when it already picked
    // an entry: a typed "R" stays "R" for now and becomes "Rear" when the field is left.
    QCOMPARE(box->currentText(), typed);
    const bool entry = position >= 0;
    QCOMPARE(box->currentIndex(), entry ? position : shown);
    QCOMPARE(box->property("misread").toBool(), !entry);
    QCOMPARE(box->toolTip().contains(u"„%1“ ist kein Eintrag dieser Liste"_s.arg(typed)), !entry);
    // For LANDSTAL, "R" changes nothing and leaves the window unmodified and "4" modifies it.
    // "Hinten" counts as unsaved although the code stays R, because the text on show is not what a
    // save would write.
    QCOMPARE(m_window->isWindowModified(), !entry || code != before);
    // Leaving the field shows the entry as the list spells it.
    QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
    QCOMPARE(box->currentText(), entry ? box->itemText(position) : typed);

    // The small file's values are words the game reads as 0: a save asks about them anyway.
    const QByteArray loaded = test::readBytes(work(u"mein.cfg"_s));
    if (entry) {
        // Exactly one question is expected. It is about the letters in the other slots and must
        // not mention the list, since the typed text was understood.
        m_messages.answers = {true};
        QTest::mouseClick(control<QPushButton>(QStringLiteral("Command2")), Qt::LeftButton);
        QCOMPARE(m_messages.asked.size(), 1);
        QVERIFY2(!m_messages.asked[0].contains(u"kein Eintrag"_s), qPrintable(m_messages.asked[0]));
        QCOMPARE(valuesOf(savedFile(), "LANDSTAL")[codeSlot], code.toLatin1());
        return;
    }
    // "Nein", the default, saves nothing; "Ja" saves the code the list holds.
    QTest::mouseClick(control<QPushButton>(QStringLiteral("Command2")), Qt::LeftButton);
    QCOMPARE(m_messages.asked.size(), 1);
    const QString saved = u"„%1“ (%2)"_s.arg(box->itemText(shown), before);
    QVERIFY2(m_messages.asked[0].contains(
                 u"„%1“ ist kein Eintrag der Liste, gespeichert wird %2"_s.arg(typed, saved)),
             qPrintable(m_messages.asked[0]));
    QVERIFY(!QFileInfo::exists(work(u"handling.cfg"_s)));
    QVERIFY(m_window->isWindowModified());
    m_messages.answers = {true};
    QTest::mouseClick(control<QPushButton>(QStringLiteral("Command2")), Qt::LeftButton);
    QCOMPARE(m_messages.texts().last(), u"handling.cfg wurde erfolgreich gespeichert!"_s);
    // The code in the slot did not change and nothing else was edited, so the saved file equals
    // the loaded one byte for byte.
    QCOMPARE(savedFile(), loaded);
    // After the save the list shows the entry whose code was written, in place of the typed text,
    // and the mark is gone.
    QCOMPARE(box->currentText(), box->itemText(shown));
    QCOMPARE(box->property("misread").toBool(), false);
    QVERIFY(!m_window->isWindowModified());
}

void TestMainWindow::tabSwitchShowsOneFrame()
{
    load(smallFile());
    pick(QStringLiteral("Combo1"), 0);
    auto *tabs = control<QTabWidget>(QStringLiteral("TabStrip1"));
    const QStringList frames{u"engine"_s, u"aufhängung"_s, u"bremsen"_s, u"allgemein"_s,
                             u"dimensionen"_s};
    // The tabs are taken out of order, forwards and backwards and with gaps, so that a frame left
    // on show from an earlier step is noticed. The positions match the list of frames above.
    for (int tab : {2, 4, 1, 3, 0}) {
        tabs->tabBar()->setCurrentIndex(tab);
        for (int f = 0; f < frames.size(); ++f)
            QCOMPARE(control<QGroupBox>(frames[f])->isVisible(), f == tab);
    }
    // The two slots are read after all switches: moving between tabs must not clear or reload a
    // field.
    QCOMPARE(slotText(0), QStringLiteral("LA0"));
    QCOMPARE(slotText(16), QStringLiteral("LA16"));
}

void TestMainWindow::failedSearchKeepsFieldsEditable()
{
    load(smallFile());
    pick(QStringLiteral("Combo1"), 0);
    auto *box = control<QLineEdit>(QStringLiteral("Text1"));
    box->clear();
    QTest::keyClicks(box, QStringLiteral("nosuchcar"));
    QTest::mouseClick(control<QPushButton>(QStringLiteral("btn_search")), Qt::LeftButton);
    QCOMPARE(m_messages.texts(), QStringList{u"Auto konnte nicht gefunden werden!"_s});
    QCOMPARE(m_messages.shown[0].icon, MessageIcon::Critical);
    // A search that finds nothing switches off the tab strip, but not the frame in front, whose
    // vehicle is still on show and can still be edited.
    QVERIFY(!control<QTabWidget>(QStringLiteral("TabStrip1"))->isEnabled());

    auto *grip = control<QLineEdit>(QStringLiteral("Text(8)"));
    QVERIFY(grip->isEnabled() && grip->isVisible());
    grip->clear();
    QTest::keyClicks(grip, QStringLiteral("1.5"));
    // Asked of the editor and not of the text box: what is typed reaches it at once, without a
    // save.
    QCOMPARE(m_window->editor().slot(8), QStringLiteral("1.5"));
    QCOMPARE(slotText(99), QStringLiteral("LANDSTAL"));
}

void TestMainWindow::choicePickWritesOnlyItsCodeSlot_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("code");
    // Position and code are different things: in this list Ja stands first and has code 1, Nein
    // second with code 0.
    QTest::newRow("ABS Ja") << u"combo_abs"_s << 0 << 18 << u"1"_s;
    QTest::newRow("ABS Nein") << u"combo_abs"_s << 1 << 18 << u"0"_s;
    QTest::newRow("4-Rad") << u"combo_antrieb"_s << 2 << 14 << u"4"_s;
    QTest::newRow("Elektrik") << u"combo_motortyp"_s << 2 << 15 << u"E"_s;
    QTest::newRow("Weit vorn") << u"combo_frontlichter"_s << 3 << 30 << u"3"_s;
    QTest::newRow("Lang hinten") << u"combo_rücklichter"_s << 0 << 31 << u"0"_s;
}

void TestMainWindow::choicePickWritesOnlyItsCodeSlot()
{
    QFETCH(QString, combo);
    QFETCH(int, position);
    QFETCH(int, slot);
    QFETCH(QString, code);
    load(smallFile());
    pick(QStringLiteral("Combo1"), 0);
    // Taken after the pick of the vehicle and before the choice, so that a difference can come
    // from the choice alone.
    const QByteArray before = m_window->editor().buffer().bytes();
    QStringList slotsBefore;
    for (int k = 0; k < 32; ++k)
        slotsBefore << slotText(k);

    pick(combo, position);
    // All 32 slots are compared, so a code written into a neighbouring slot is found as well.
    for (int k = 0; k < 32; ++k)
        QCOMPARE(slotText(k), k == slot ? code : slotsBefore[k]);
    // A choice changes the slot and not the text of the file; that is changed by a save.
    QCOMPARE(m_window->editor().buffer().bytes(), before);
    QVERIFY(!QFile::exists(work(QStringLiteral("handling.cfg"))));
}

void TestMainWindow::locationShowsTheEntryOverTypedText_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("code");  // IDAHO's, the same as LANDSTAL's
    QTest::addColumn<QString>("entry"); // what the code selects
    QTest::newRow("ABS") << u"combo_abs"_s << 18 << u"0"_s << u"Nein"_s;
    QTest::newRow("Antrieb") << u"combo_antrieb"_s << 14 << u"R"_s << u"Rear"_s;
    QTest::newRow("Motortyp") << u"combo_motortyp"_s << 15 << u"D"_s << u"Diesel"_s;
    QTest::newRow("Frontlichter") << u"combo_frontlichter"_s << 30 << u"2"_s << u"Groß"_s;
    QTest::newRow("Rücklichter") << u"combo_rücklichter"_s << 31 << u"2"_s << u"Groß"_s;
}

void TestMainWindow::locationShowsTheEntryOverTypedText()
{
    QFETCH(QString, combo);
    QFETCH(int, slot);
    QFETCH(QString, code);
    QFETCH(QString, entry);
    load(smallFile());
    pick(QStringLiteral("Combo1"), 0);
    auto *box = control<QComboBox>(combo);
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("GARBAGE"));

    // IDAHO has LANDSTAL's codes: the list keeps its position, and must show its entry again.
    pick(QStringLiteral("Combo1"), 1);
    // The position is the same before and after, so QComboBox sends no currentIndexChanged().
    // Showing the entry again must not depend on that signal.
    QCOMPARE(box->currentText(), entry);
    QCOMPARE(box->lineEdit()->text(), entry);
    QCOMPARE(slotText(slot), code);
    QCOMPARE(slotText(99), QStringLiteral("IDAHO"));
    QVERIFY(m_messages.shown.isEmpty());
}

void TestMainWindow::typedValueIsSaved_data()
{
    QTest::addColumn<QString>("found"); // how IDAHO is found
    QTest::addColumn<bool>("byKey");    // saved by Ctrl+S instead of a click
    QTest::newRow("picked in the list") << u"list"_s << false;
    QTest::newRow("found by the search box") << u"button"_s << false;
    QTest::newRow("found by Enter in the search box") << u"Enter"_s << false;
    QTest::newRow("picked in the list, saved by Ctrl+S") << u"list"_s << true;
}

void TestMainWindow::typedValueIsSaved()
{
    QFETCH(QString, found);
    QFETCH(bool, byKey);
    load(smallFile());
    // Setting the focus and the shortcut Ctrl+S need an active window.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    if (found == u"list") {
        pick(QStringLiteral("Combo1"), 1);
    } else {
        auto *box = control<QLineEdit>(QStringLiteral("Text1"));
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, QStringLiteral("idaho"));
        if (found == u"Enter")
            QTest::keyClick(box, Qt::Key_Return);
        else
            QTest::mouseClick(control<QPushButton>(QStringLiteral("btn_search")), Qt::LeftButton);
    }
    QCOMPARE(slotText(99), QStringLiteral("IDAHO"));
    // Text(0) lies in the frame of the fourth tab, which has to be in front for the box to take
    // the focus.
    control<QTabWidget>(QStringLiteral("TabStrip1"))->tabBar()->setCurrentIndex(3);
    auto *mass = control<QLineEdit>(QStringLiteral("Text(0)"));
    mass->setFocus();
    mass->selectAll();
    QTest::keyClicks(mass, QStringLiteral("1234,5"));
    // The test file holds letters where numbers belong: the save asks, and "Ja" saves as typed.
    m_messages.answers = {true};
    if (byKey)
        QTest::keyClick(mass, Qt::Key_S, Qt::ControlModifier);
    else
        QTest::mouseClick(control<QPushButton>(QStringLiteral("Command2")), Qt::LeftButton);

    // One question covers the whole vehicle, although many of its values are letters.
    QCOMPARE(m_messages.asked.size(), 1);
    // The game stops reading a number at the comma, so 1234,5 counts as 1234. The message names
    // the field by its caption and gives the text as typed.
    QVERIFY2(m_messages.asked[0].contains(u"\nMasse: „1234,5“ liest das Spiel als 1234\n"_s),
             qPrintable(m_messages.asked[0]));

    QCOMPARE(m_messages.texts(), QStringList{u"handling.cfg wurde erfolgreich gespeichert!"_s});
    QCOMPARE(m_messages.shown[0].icon, MessageIcon::Information);
    const QByteArray saved = savedFile();
    // The text is saved as typed, without turning the comma into a point. The count of 32 in the
    // next check shows that the comma did not split the value in two.
    QCOMPARE(valuesOf(saved, "IDAHO").value(0), QByteArray("1234,5"));
    QCOMPARE(valuesOf(saved, "IDAHO").size(), 32);
    QCOMPARE(valuesOf(saved, "LANDSTAL"), valuesOf(smallFile(), "LANDSTAL"));
    // The re-read shows the saved vehicle again.
    QCOMPARE(slotText(0), QStringLiteral("1234,5"));
    // The save went to handling.cfg, so the file that was loaded must be untouched.
    QCOMPARE(test::readBytes(work(QStringLiteral("mein.cfg"))), smallFile());
}

void TestMainWindow::tabKeysSwitchTabs_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    const Qt::KeyboardModifiers control = Qt::ControlModifier;
    const Qt::KeyboardModifiers controlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << control << 0 << 1;
    // The five tabs form a ring: one step on from tab 4 leads to tab 0, and the row with tab 0
    // further down goes back to 4.
    QTest::newRow("Ctrl+Tab on the last tab") << int(Qt::Key_Tab) << control << 4 << 0;
    QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Tab) << controlShift << 2 << 1;
    // What X11 and Windows send for Shift+Tab.
    QTest::newRow("Ctrl+Shift+Backtab") << int(Qt::Key_Backtab) << controlShift << 2 << 1;
    QTest::newRow("Ctrl+Shift+Tab on the first tab") << int(Qt::Key_Tab) << controlShift << 0 << 4;
    QTest::newRow("Ctrl+PgDn") << int(Qt::Key_PageDown) << control << 3 << 4;
    QTest::newRow("Ctrl+PgUp") << int(Qt::Key_PageUp) << control << 3 << 2;
}

// From a field of the frame on show, as the user edits: the frame follows the tab.
void TestMainWindow::tabKeysSwitchTabs()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, from);
    QFETCH(int, to);
    load(smallFile());
    pick(QStringLiteral("Combo1"), 0);
    auto *tabs = control<QTabWidget>(u"TabStrip1"_s);
    tabs->setCurrentIndex(from);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QLineEdit *field = nullptr;
    // Takes the first text box that is visible and sits directly in a group box. That leaves out
    // the search box and the text fields inside the lists, whose parent is the list.
    for (QLineEdit *box : m_window->findChildren<QLineEdit *>()) {
        if (!field && box->isVisible() && box->parentWidget()->inherits("QGroupBox"))
            field = box;
    }
    QVERIFY(field);
    field->setFocus();
    // Sent to a field and not to the tabs, so the key must work from wherever the user is typing
    // and must not be swallowed by the field.
    QTest::keyClick(field, Qt::Key(key), modifiers);
    QCOMPARE(tabs->currentIndex(), to);
    QVERIFY(
        control<QGroupBox>(fields::tabs[static_cast<std::size_t>(to)].key.toString())->isVisible());
    QCOMPARE(slotText(0), u"LA0"_s);
}

// Each key only where its control takes a click: before a load, and while a search found nothing.
void TestMainWindow::keysAreOffWithTheirControls()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    auto *tabs = control<QTabWidget>(u"TabStrip1"_s);
    auto *loadButton = control<QPushButton>(u"Command1"_s);
    loadButton->setFocus();
    // Not even the message that a vehicle must be picked first may come: the key is off together
    // with the save button and does not just fail.
    QTest::keyClick(loadButton, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(loadButton, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(m_messages.shown.isEmpty());

    load(smallFile());
    auto *box = control<QLineEdit>(u"Text1"_s);
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, u"nosuchcar"_s);
    // The Enter key of the number pad; typedValueIsSaved() uses Return. Both start the search from
    // the box.
    QTest::keyClick(box, Qt::Key_Enter);
    QCOMPARE(m_messages.texts(), QStringList{u"Auto konnte nicht gefunden werden!"_s});
    // The failed search has switched the tab strip off, so its key may not move it either.
    QTest::keyClick(box, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(!QFile::exists(work(u"handling.cfg"_s)));
}

void TestMainWindow::saveBeforeAnyLocationWritesNothing()
{
    load(smallFile());
    QTest::mouseClick(control<QPushButton>(QStringLiteral("Command2")), Qt::LeftButton);
    QVERIFY(!QFile::exists(work(QStringLiteral("handling.cfg"))));
    QCOMPARE(m_window->editor().buffer().bytes(), smallFile());

    // A range from the file loaded before does not fit the new one either.
    pick(QStringLiteral("Combo1"), 0);
    // Eight more bytes in front shift all that follows. A range kept from the file before would
    // now cover the wrong bytes, and a save into it would damage the file; the load has to forget
    // it.
    load(QByteArray("LANDSTAL") + smallFile());
    QTest::mouseClick(control<QPushButton>(QStringLiteral("Command2")), Qt::LeftButton);
    QVERIFY(!QFile::exists(work(QStringLiteral("handling.cfg"))));
    // Each click says why: edits that looked saved would be lost.
    QCOMPARE(m_messages.texts(), QStringList(2, u"Sie müssen zuerst ein Auto auswählen!"_s));
    for (const test::RecordingMessages::Entry &message : m_messages.shown)
        QCOMPARE(message.icon, MessageIcon::Information);
}

void TestMainWindow::turboThenSave()
{
    load(smallFile());
    pick(QStringLiteral("Combo1"), 0);
    control<QAction>(QStringLiteral("turbo"))->trigger();
    m_messages.answers = {true};
    QTest::mouseClick(control<QPushButton>(QStringLiteral("Command2")), Qt::LeftButton);

    QList<QByteArray> expected = valuesOf(smallFile(), "LANDSTAL");
    // The seven slots turbo sets. The expected line is the original one with just these replaced,
    // so a change to any other slot fails the comparison.
    const std::pair<int, QByteArray> turbo[] = {{8, "2.5"}, {12, "500"},  {13, "70"}, {14, "4"},
                                                {15, "P"},  {16, "20.0"}, {18, "1"}};
    for (const auto &[slot, text] : turbo)
        expected[slot] = text;
    QCOMPARE(valuesOf(savedFile(), "LANDSTAL"), expected);
    // The neighbouring vehicle must keep its values: the save replaces one line and not more.
    QCOMPARE(valuesOf(savedFile(), "IDAHO"), valuesOf(smallFile(), "IDAHO"));
    QCOMPARE(m_messages.count(u"handling.cfg wurde erfolgreich gespeichert!"_s), 1);
}

void TestMainWindow::presetsCombineAndRepeat()
{
    load(smallFile());
    pick(QStringLiteral("Combo1"), 0);
    control<QAction>(QStringLiteral("turbo"))->trigger();
    QStringList afterTurbo;
    for (int k = 0; k < 32; ++k)
        afterTurbo << slotText(k);
    // Triggered a second time, turbo must change nothing: it sets fixed values and does not add to
    // those on show. Slot 8 stays 2.5.
    control<QAction>(QStringLiteral("turbo"))->trigger();
    for (int k = 0; k < 32; ++k)
        QCOMPARE(slotText(k), afterTurbo[k]);

    control<QAction>(QStringLiteral("unkaputtbar"))->trigger();
    control<QAction>(QStringLiteral("unsinkable"))->trigger();
    control<QAction>(QStringLiteral("noroof"))->trigger();
    // The slots of these three presets and those of turbo do not overlap, so the result is turbo's
    // values with these four laid over them.
    afterTurbo[23] = u"0"_s;
    afterTurbo[24] = u"99999999"_s;
    afterTurbo[7] = u"-1"_s;
    afterTurbo[6] = u"-1.4"_s;
    for (int k = 0; k < 32; ++k)
        QCOMPARE(slotText(k), afterTurbo[k]);
    QVERIFY(m_messages.shown.isEmpty());
    // Presets fill the fields; the text of the file stays as loaded until a save.
    QCOMPARE(m_window->editor().buffer().bytes(), smallFile());
}

// The lists show at once the codes that a save writes: STINGER is Front with ABS off.
void TestMainWindow::presetSetsTheChoiceLists()
{
    const QByteArray file = test::readBytes(test::dataPath(u"handling-complete.cfg"_s));
    loadIntoWindow(file, u"handling.cfg"_s);
    pick(QStringLiteral("Combo1"), u"STINGER"_s);
    QCOMPARE(control<QComboBox>(QStringLiteral("combo_antrieb"))->currentText(),
             QStringLiteral("Front"));
    QCOMPARE(control<QComboBox>(QStringLiteral("combo_abs"))->currentText(),
             QStringLiteral("Nein"));

    control<QAction>(QStringLiteral("turbo"))->trigger();

    const QList<std::pair<QString, QString>> shown{{u"combo_antrieb"_s, u"4-Rad"_s},
                                                   {u"combo_motortyp"_s, u"Benzin"_s},
                                                   {u"combo_abs"_s, u"Ja"_s}};
    for (const auto &[name, entry] : shown) {
        auto *box = control<QComboBox>(name);
        QCOMPARE(box->currentText(), entry);
        // The text alone could have been written into the field without a choice. Looking up the
        // entry at the current position shows that the list itself moved.
        QCOMPARE(box->itemText(box->currentIndex()), entry);
    }
    QVERIFY(m_window->isWindowModified());
    m_messages.answers = {true}; // turbo's brakes are beyond the hint, not misread
    clickSave();
    const QList<QByteArray> values = valuesOf(savedFile(), "STINGER");
    QCOMPARE(values.value(14), QByteArray("4"));
    QCOMPARE(values.value(15), QByteArray("P"));
    QCOMPARE(values.value(18), QByteArray("1"));
    // Asked again after the save, which reads the vehicle anew: the lists must come back to the
    // same entries.
    for (const auto &[name, entry] : shown)
        QCOMPARE(control<QComboBox>(name)->currentText(), entry);
}

void TestMainWindow::closingMainWindowClosesMultituning()
{
    load(smallFile());
    control<QAction>(QStringLiteral("multituning"))->trigger();
    // A QPointer turns null when its object is deleted, so it can be asked after the window has
    // closed without touching freed memory.
    QPointer<QWidget> dialog = m_window->findChild<QWidget *>(QStringLiteral("Mtuning"));
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(m_window->isEnabled());
    m_window->close();
    // Waits, because the dialog may be deleted a little later than the call of close().
    QTRY_VERIFY(!dialog);
}

// The definitions that follow still belong to the class: its slots are known from the declaration,
// so they run like the ones above.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"

void TestMainWindow::verifyNothingShown()
{
    // A check that fails in this helper ends the helper and not the test that called it; the test
    // is marked as failed and goes on by default.
    QCOMPARE(slotText(99), u"empty"_s);
    for (int k = 0; k < 32; ++k)
        QCOMPARE(slotText(k), k == 29 ? u"Text1"_s : u"empty"_s);
    for (const char *name : {"text_start", "text_end"})
        QCOMPARE(control<QLineEdit>(QLatin1String(name))->text(), u"Text1"_s);
    for (const fields::ChoiceList &list : fields::choiceLists) {
        auto *box = control<QComboBox>(list.name.toString());
        // No entry is selected, and "empty" is only text in the field. Both are asked, because a
        // list could show that text while still holding the entry of the vehicle before.
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(box->currentText(), u"empty"_s);
        QVERIFY(!box->property("misread").toBool());
    }
    auto *vehicles = control<QComboBox>(u"Combo1"_s);
    QCOMPARE(vehicles->currentIndex(), -1);
    QCOMPARE(vehicles->currentText(), u"bitte wähle ein Auto..."_s);
    for (const char *name :
         {"TabStrip1", "engine", "aufhängung", "bremsen", "allgemein", "dimensionen"})
        QVERIFY2(!control<QWidget>(QString::fromUtf8(name))->isEnabled(), name);
    for (const char *name : {"turbo", "unkaputtbar", "unsinkable", "noroof", "zusatzdaten"})
        QVERIFY2(!control<QAction>(QLatin1String(name))->isEnabled(), name);
    // Clearing the fields for a new file must not count as an edit by the user.
    QVERIFY(!m_window->isWindowModified());
}

void TestMainWindow::loadShowsNothingOfTheFileBefore_data()
{
    QTest::addColumn<QString>("second"); // the fixture loaded next
    QTest::addColumn<QString>("name");
    // The first file is opened as handling.cfg in both rows. This row puts the next one beside it
    // under another name; the other row loads the same content again under the same name, where a
    // leftover would be easy to miss.
    QTest::newRow("another file of the folder") << u"handling-tabbed.cfg"_s << u"mein.cfg"_s;
    QTest::newRow("the same file again") << u"handling-complete.cfg"_s << u"handling.cfg"_s;
}

// Nothing of the file before shows, or saves, under the next file's name: the window shows no
// vehicle until one of the new file is picked, and then that file's.
void TestMainWindow::loadShowsNothingOfTheFileBefore()
{
    QFETCH(QString, second);
    QFETCH(QString, name);
    loadIntoWindow(test::readBytes(test::dataPath(u"handling-complete.cfg"_s)), u"handling.cfg"_s);
    pick(u"Combo1"_s, u"LINERUN"_s);
    // Makes sure that there is something to leave behind: without a vehicle on show the checks
    // after the second load would prove little.
    QCOMPARE(slotText(0), u"3800.0"_s);
    QVERIFY(control<QWidget>(u"TabStrip1"_s)->isEnabled());
    const QByteArray next = test::readBytes(test::dataPath(second));

    loadIntoWindow(next, name);

    verifyNothingShown();
    QCOMPARE(control<QComboBox>(u"Combo1"_s)->count(), m_window->editor().vehicleList().size());
    // Nothing to save into yet, and nothing saved.
    m_messages.shown.clear();
    clickSave();
    QCOMPARE(m_messages.texts(), QStringList{u"Sie müssen zuerst ein Auto auswählen!"_s});

    // The vehicle picked again is the new file's.
    pick(u"Combo1"_s, u"LINERUN"_s);
    // The expected value is read from the second file itself, so both rows work although the files
    // may differ in it.
    QCOMPARE(slotText(0), QString::fromLatin1(valuesOf(next, "LINERUN").value(0)));
    QCOMPARE(slotText(99), u"LINERUN"_s);
    QVERIFY(control<QWidget>(u"engine"_s)->isEnabled());
    QVERIFY(control<QWidget>(u"TabStrip1"_s)->isEnabled());
}

void TestMainWindow::searchPicksItsVehicleInTheList_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("vehicle");
    QTest::newRow("boat") << u"predator"_s << u"PREDATOR"_s;
    QTest::newRow("bike") << u"Bike"_s << u"BIKE"_s;
    QTest::newRow("helicopter, a blank behind") << u"sparrow "_s << u"SPARROW"_s;
    QTest::newRow("bus") << u"BUS"_s << u"BUS"_s;
    QTest::newRow("a car of the list") << u"idaho"_s << u"IDAHO"_s;
}

// List, fields and status name the same vehicle, before the save and after it.
void TestMainWindow::searchPicksItsVehicleInTheList()
{
    QFETCH(QString, typed);
    QFETCH(QString, vehicle);
    loadIntoWindow(test::readBytes(test::dataPath(u"handling-complete.cfg"_s)), u"handling.cfg"_s);
    // Another vehicle is selected first, so that the list has to move. Without the pick a list
    // that ignores the search could not be told from an empty one.
    pick(u"Combo1"_s, u"STINGER"_s);
    auto *vehicles = control<QComboBox>(u"Combo1"_s);

    search(typed);

    QCOMPARE(slotText(99), vehicle);
    QCOMPARE(vehicles->currentText(), vehicle);
    // The position is looked up in the editor's list, which also proves that the box holds the
    // vehicles in the same order.
    QCOMPARE(vehicles->currentIndex(), m_window->editor().vehicleList().indexOf(vehicle));
    // Text(0) is in the frame of this tab and has to be on show to be typed into.
    clickTab(u"Allgemein"_s);
    typeInto(u"Text(0)"_s, u"4321.5"_s);
    // No answer is set: a question would be refused and nothing saved. The success message
    // therefore also shows that the values of this file raise none.
    clickSave();
    QCOMPARE(m_messages.texts(), QStringList{u"handling.cfg wurde erfolgreich gespeichert!"_s});
    QCOMPARE(valuesOf(savedFile(), vehicle.toLatin1()).value(0), QByteArray("4321.5"));
    // The save reads the vehicle again. Name, value and list are asked once more, because this is
    // where the list could fall back to another vehicle.
    QCOMPARE(slotText(99), vehicle);
    QCOMPARE(slotText(0), u"4321.5"_s);
    QCOMPARE(vehicles->currentText(), vehicle);
    QVERIFY(!m_window->isWindowModified());
}

// The next game's lines hold 35 values: no pick shows one, no save writes one, no batch touches
// the file.
void TestMainWindow::anotherGamesFileIsNeverWritten()
{
    const QByteArray next = test::readBytes(test::dataPath(u"next-game.cfg"_s));
    load(next);
    QCOMPARE(m_messages.shown.size(), 1);
    // The load itself already says what is wrong, with the number of values found and the number
    // needed; the file is loaded all the same.
    QCOMPARE(m_messages.shown[0].informative, u"Gefunden: Zeilen mit 35 statt 32 Werten."_s);
    m_messages.shown.clear();

    pick(u"Combo1"_s, 0, HandlingEditor::NoPosition);
    QCOMPARE(m_messages.texts(), QStringList{u"Konnte Auto nicht finden!"_s});
    QCOMPARE(m_messages.shown[0].informative, u"Die Zeile von „LANDSTAL“ hat 35 statt 32 Werte."_s);
    // A refused pick must end like a fresh load: no name, no values, no position in the list and
    // all fields off.
    verifyNothingShown();

    m_messages.shown.clear();
    clickSave();
    QCOMPARE(m_messages.texts(), QStringList{u"Sie müssen zuerst ein Auto auswählen!"_s});

    m_messages.shown.clear();
    control<QAction>(u"multituning"_s)->trigger();
    QWidget *dialog = m_window->findChild<QWidget *>(u"Mtuning"_s);
    QVERIFY(dialog);
    // The button is looked up in the dialog, because the main window has one with the same name,
    // which loads a file.
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QCOMPARE(m_messages.shown.size(), 1);
    QVERIFY(
        m_messages.shown[0].text.startsWith(u"Diese Datei sieht nicht wie eine handling.cfg"_s));
    QCOMPARE(m_messages.shown[0].informative, u"Gefunden: Zeilen mit 35 statt 32 Werten."_s);

    QVERIFY(!QFileInfo::exists(work(u"handling.cfg"_s)));
    // The text in memory is compared too: a batch that changed it without saving would otherwise
    // go unnoticed until a later save.
    QCOMPARE(m_window->editor().buffer().bytes(), next);
}

void TestMainWindow::vehicleOfExtraLinesOnly_data()
{
    // Empty for the first row, which leaves the file as it is. The second row adds a line with 18
    // values where 32 are needed, so the vehicle has a line of its own that cannot be edited.
    QTest::addColumn<QByteArray>("ownLine"); // COASTMAV's line, put in front of the boats
    QTest::addColumn<QString>("vehicle");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("why");
    QTest::newRow("no line of its own")
        << QByteArray() << u"RCCOPTER"_s << u"Auto konnte nicht gefunden werden!"_s
        << u"„RCCOPTER“ hat keine eigene Zeile in der Datei, nur Flugdaten; die lassen sich "
           u"unter „Zusatzdaten“ bearbeiten."_s;
    QTest::newRow("a line of 18 values")
        << QByteArray("COASTMAV 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\r\n") << u"COASTMAV"_s
        << u"Konnte Auto nicht finden!"_s
        << u"Die Zeile von „COASTMAV“ hat 18 statt 32 Werte. Die Flugdaten lassen sich unter "
           u"„Zusatzdaten“ bearbeiten."_s;
}

// A helicopter that has only its flying line, or a line that cannot be edited, is picked in the
// list, its flying data open in Zusatzdaten, and a save writes them alone.
void TestMainWindow::vehicleOfExtraLinesOnly()
{
    QFETCH(QByteArray, ownLine);
    QFETCH(QString, vehicle);
    QFETCH(QString, message);
    QFETCH(QString, why);
    QByteArray file = test::readBytes(test::dataPath(u"handling-complete.cfg"_s));
    file.replace("; boats", ownLine + "; boats");
    loadIntoWindow(file, u"handling.cfg"_s);
    // Fills the fields first. The pick that follows has to clear them, or LANDSTAL's values would
    // stand under the name of the helicopter.
    pick(u"Combo1"_s, u"LANDSTAL"_s);

    pick(u"Combo1"_s, vehicle);

    QCOMPARE(m_messages.texts(), QStringList{message});
    QCOMPARE(m_messages.shown[0].informative, why);
    // The name appears although the values do not, and the fields stay off. The vehicle counts as
    // chosen, which is what lets its flying data be opened and saved.
    QCOMPARE(slotText(99), vehicle);
    QCOMPARE(slotText(0), u"empty"_s);
    QVERIFY(!control<QWidget>(u"engine"_s)->isEnabled());
    QVERIFY(!control<QWidget>(u"TabStrip1"_s)->isEnabled());
    auto *zusatz = control<QAction>(u"zusatzdaten"_s);
    QVERIFY(zusatz->isEnabled());
    zusatz->trigger();
    auto *dialog = m_window->findChild<QWidget *>(u"Zusatz"_s);
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    // The dialog shows the part that fits the vehicle: the one for flying data and not the one for
    // boats.
    QVERIFY(dialog->findChild<QWidget *>(u"flug"_s)->isVisible());
    QVERIFY(!dialog->findChild<QWidget *>(u"boot"_s)->isVisible());
    auto *thrust = dialog->findChild<QLineEdit *>(u"Flug(1)"_s);
    // The flying line starts with "$ ", the name and a blank. The first value begins right behind
    // that and ends at the next blank: for "$ NAME 12 34" the cut gives "12".
    const QByteArray line = "$ " + vehicle.toLatin1() + ' ';
    const qsizetype at = file.indexOf(line) + line.size();
    const qsizetype end = file.indexOf(' ', at);
    QCOMPARE(thrust->text().toLatin1(), file.mid(at, end - at));
    thrust->setFocus();
    thrust->selectAll();
    QTest::keyClicks(thrust, u"0.3125"_s);
    // An edit in the dialog counts as unsaved in the main window, so the save button there is what
    // writes it.
    QVERIFY(m_window->isWindowModified());

    m_messages.shown.clear();
    clickSave();
    QCOMPARE(m_messages.texts(), QStringList{u"handling.cfg wurde erfolgreich gespeichert!"_s});
    QByteArray expected = file;
    // The expected file is the loaded one with this single value exchanged. The new text may have
    // another length, so the whole file is compared and not just the place.
    expected.replace(at, end - at, "0.3125");
    QCOMPARE(savedFile(), expected);
    QCOMPARE(slotText(99), vehicle);
    // The dialog is still open during the save and must show the saved value afterwards, not the
    // one from before.
    QCOMPARE(thrust->text(), u"0.3125"_s);
    QVERIFY(!m_window->isWindowModified());
}
