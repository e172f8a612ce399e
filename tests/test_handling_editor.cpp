// The editor against the slips of a hand, through the real window: edits replaced without a
// word, a wheel turned over a list, numbers the game reads otherwise, and a save that costs the
// original file.

#include "document/extra_lines.h"
#include "document/handling_editor.h"
#include "document/number_reading.h"
#include "files/save_file.h"
#include "main_window_fixture.h"
#include "settings/setting_keys.h"
#include "test_support.h"
#include "tuning/multituning.h"
#include "tuning/presets.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>
#include <QtTest>

#include <cerrno>

using namespace tarvik;
using namespace Qt::StringLiterals;
using test::valuesOf;

namespace {

using test::successText;
// The question expected when LANDSTAL alone has something unsaved. It reads the same whether the
// value was only typed or already sits in the text after a failed save.
const QString landstalQuestion = u"Die Änderungen an LANDSTAL speichern?"_s;

// The five ways a vehicle's edits can be replaced; the pick in the vehicle list three times,
// by click, key and wheel.
enum class Way { Pick, KeyDown, Wheel, Search, Load, Batch, Close };
// The answer to the question after a failed save, and whether the save's cause is gone by then.
enum class Reply { YesStillFailing, YesFixed, No, Cancel };

// The sync of handling.cfg's own write fails, as on a share that cannot keep the data.
int handlingSyncFails(WriteStep step, const QString &path)
{
    // An errno value makes the write fail at this step, and 0 lets it go on. Because the test is
    // endsWith, the sync of handling.cfg.orig passes and only the file itself is hit.
    return step == WriteStep::Sync && path.endsWith(u"handling.cfg") ? EIO : 0;
}

// A wheel notch over a widget, down (to the next entry) or up.
bool turnWheel(QWidget *widget, bool down)
{
    // The centre of the widget, so the event's position lies inside it whatever its size.
    const QPointF inside(widget->width() / 2.0, widget->height() / 2.0);
    // The angle delta counts eighths of a degree, and 120 is one notch. A negative value turns the
    // wheel towards the user, which moves a combo box to the next entry. The pixel delta stays
    // empty, as with a plain mouse wheel.
    QWheelEvent event(inside, widget->mapToGlobal(inside), QPoint(), QPoint(0, down ? -120 : 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers the event before it returns, so the accepted flag read next is already
    // the outcome.
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

} // namespace

// Each private slot is a test, run once per row of its _data partner where it has one, and init
// and cleanup surround each row, so each starts on a window of its own. The tests script the
// message boxes through m_messages before the step that raises them: choices feeds the
// Ja/Nein/Abbrechen question about unsaved changes, answers the plain yes/no questions. Afterwards
// asked and shown tell which questions and messages came up.
class TestHandlingEditor : public QObject, public test::WindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void editsAreAskedAboutBeforeTheyAreReplaced_data();
    void editsAreAskedAboutBeforeTheyAreReplaced();
    void editOfAFailedSaveIsAskedAbout_data();
    void editOfAFailedSaveIsAskedAbout();
    void failedSaveStaysMarkedThroughEveryPick_data();
    void failedSaveStaysMarkedThroughEveryPick();
    void questionNamesEveryVehicleOfAFailedSave_data();
    void questionNamesEveryVehicleOfAFailedSave();
    void refusedSaveStopsWhatAsked_data();
    void refusedSaveStopsWhatAsked();
    void modifiedMarkerFollowsTheValues_data();
    void modifiedMarkerFollowsTheValues();
    void wheelPicksOnlyWithFocus_data();
    void wheelPicksOnlyWithFocus();
    void numbersAreCheckedAsTheGameReadsThem_data();
    void numbersAreCheckedAsTheGameReadsThem();
    void saveListsEveryMisreadFieldOnce();
    void originalIsKeptOnTheFirstSaveOnly_data();
    void originalIsKeptOnTheFirstSaveOnly();
    void copyUnderAnotherNameAsksBeforeReplacing_data();
    void copyUnderAnotherNameAsksBeforeReplacing();
    void questionNamesWhoseChangesAreUnsaved_data();
    void questionNamesWhoseChangesAreUnsaved();
    void originalPutsEveryValueBack_data();
    void originalPutsEveryValueBack();
    void originalIsOffWithoutTheVehicle_data();
    void originalIsOffWithoutTheVehicle();
    void fieldsShowTheOriginal();

private:
    // The real-layout fixture as handling.cfg, LANDSTAL picked in the list.
    void loadAndPickLandstal();
    // Replaces the whole text of the named box by key events, as a user would, and checks that the
    // box took every character.
    void type(const QString &box, const QString &text);
    void clickSave() { QTest::mouseClick(control<QPushButton>(u"Command2"_s), Qt::LeftButton); }
    void focus(QWidget *widget);
    void showTabOf(int slot);
    // What is on disk, read afresh at each call. The tests hold it against editor().buffer(), the
    // text in memory, and editor().slot(), the values shown: an edit moves from the slots to the
    // buffer to the disk, and a save can stop between two of these.
    QByteArray saved() const { return test::readBytes(work(u"handling.cfg"_s)); }

    // The bytes that loadIntoWindow receives, kept unchanged as the measure for "nothing was
    // written" and for the values a vehicle had at first.
    QByteArray m_fixture;
};

void TestHandlingEditor::init()
{
    m_fixture = test::readBytes(test::dataPath(u"handling-complete.cfg"_s));
    // An empty fixture ends the run of this row here, before any test compares against nothing.
    QVERIFY(!m_fixture.isEmpty());
    createWindow();
}

void TestHandlingEditor::cleanup()
{
    // A failed check returns from a test at once and can leave its fault set, so it is taken back
    // here for the rows that follow.
    setWriteFault({});
    destroyWindow();
}

void TestHandlingEditor::loadAndPickLandstal()
{
    loadIntoWindow(m_fixture, u"handling.cfg"_s);
    auto *vehicles = control<QComboBox>(u"Combo1"_s);
    // setCurrentIndex changes the list without emitting activated, which Qt keeps for a choice by
    // the user. A pick is therefore these two steps together, here and in the other tests.
    vehicles->setCurrentIndex(0);
    Q_EMIT vehicles->activated(0);
    // Slot 99 holds the name of the vehicle whose values are shown. Checking it here makes sure a
    // test starts from LANDSTAL and not from an empty form.
    QCOMPARE(m_window->editor().slot(99), u"LANDSTAL"_s);
}

void TestHandlingEditor::type(const QString &box, const QString &text)
{
    auto *edit = control<QLineEdit>(box);
    QVERIFY(edit);
    // With everything selected, the first key replaces the old text instead of adding to it.
    edit->selectAll();
    // An empty string has no key to press, so the selection is deleted instead.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
    // Shows up a box that swallows or changes a character, for instance through a validator or a
    // length limit.
    QCOMPARE(edit->text(), text);
}

void TestHandlingEditor::focus(QWidget *widget)
{
    // hasFocus is true only in the active window, so the window has to be active before a widget
    // is given the focus.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    widget->setFocus(Qt::OtherFocusReason);
    // The focus can arrive only after some events have been handled, so this polls instead of
    // checking once.
    QTRY_VERIFY(widget->hasFocus());
}

void TestHandlingEditor::showTabOf(int slot)
{
    // The slot must be one that has a field, since the field tells the tab. Boxes on a tab that is
    // not shown are hidden and can take neither focus nor a wheel.
    control<QTabWidget>(u"TabStrip1"_s)->tabBar()->setCurrentIndex(fields::fieldForSlot(slot)->tab);
}

// Seven ways with three answers each, plus one row per way with nothing edited: 7 * (3 + 1) = 28
// rows.
void TestHandlingEditor::editsAreAskedAboutBeforeTheyAreReplaced_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<Answer>("answer");
    const std::pair<const char *, Way> ways[] = {
        {"pick in the list", Way::Pick},
        {"Down in the list", Way::KeyDown},
        {"wheel over the focused list", Way::Wheel},
        {"search", Way::Search},
        {"load", Way::Load},
        {"multituning", Way::Batch},
        {"close", Way::Close},
    };
    const std::pair<const char *, Answer> answers[] = {
        {"Ja", Answer::Yes}, {"Nein", Answer::No}, {"Abbrechen", Answer::Cancel}};
    for (const auto &[wayName, way] : ways) {
        for (const auto &[answerName, answer] : answers)
            QTest::addRow("%s, %s", wayName, answerName) << way << true << answer;
        // With nothing edited no question is due. The answer is Abbrechen so that a question
        // raised all the same would also stop the replacement.
        QTest::addRow("%s, nothing edited", wayName) << way << false << Answer::Cancel;
    }
}

// Makes one edit or none, lets one of the ways replace it, then works out from the answer what
// must be on disk, in the editor and in the list. The edit goes to slot 8, so that slot shows
// whether it was saved, dropped or left standing.
void TestHandlingEditor::editsAreAskedAboutBeforeTheyAreReplaced()
{
    QFETCH(Way, way);
    QFETCH(bool, edited);
    QFETCH(Answer, answer);
    loadAndPickLandstal();
    auto *vehicles = control<QComboBox>(u"Combo1"_s);
    if (edited) {
        type(u"Text(8)"_s, u"1.7"_s);
        QVERIFY(m_window->isWindowModified());
    }
    // Merely loading and picking must not mark the window as modified.
    QVERIFY(!m_window->isWindowModified() || edited);
    // Differs from the fixture in a name of the same length, so the buffer's bytes tell which of
    // the two files is loaded.
    const QByteArray other = QByteArray(m_fixture).replace("LANDSTAL", "LANDSTAK");
    QVERIFY(test::writeBytes(work(u"other.cfg"_s), other));
    m_messages.shown.clear();
    m_messages.choices = {answer};

    // A QPointer turns null once the dialog is deleted, which is what the batch row waits for
    // further down.
    QPointer<QWidget> dialog;
    switch (way) {
    case Way::Pick:
        vehicles->setCurrentIndex(1);
        Q_EMIT vehicles->activated(1);
        break;
    case Way::KeyDown:
        focus(vehicles);
        QTest::keyClick(vehicles, Qt::Key_Down);
        break;
    case Way::Wheel:
        // The list reacts to a wheel only while it has the focus, so without this step the row
        // would test nothing.
        focus(vehicles);
        turnWheel(vehicles, true);
        break;
    case Way::Search:
        // Typed in small letters: the search is expected to find IDAHO regardless of case.
        control<QLineEdit>(u"Text1"_s)->setText(u"idaho"_s);
        QTest::mouseClick(control<QPushButton>(u"btn_search"_s), Qt::LeftButton);
        break;
    case Way::Load:
        m_window->openFile(QDir::toNativeSeparators(work()), u"other.cfg"_s);
        break;
    case Way::Batch:
        control<QAction>(u"multituning"_s)->trigger();
        // The dialog is a child of the main window and is found by its object name. Its Command1
        // button starts the batch.
        dialog = m_window->findChild<QWidget *>(u"Mtuning"_s);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
        break;
    case Way::Close:
        m_window->close();
        break;
    }

    const bool asked = edited;
    QCOMPARE(m_messages.asked, asked ? QStringList{landstalQuestion} : QStringList());
    // Everything expected below follows from these two flags. Edited and "Nein" gives goesOn true
    // and savedFirst false: a pick then shows no success message and the batch one. "Ja" with the
    // batch gives 1 + 1 = 2, and "Abbrechen" gives none for any way.
    const bool goesOn = !asked || answer != Answer::Cancel;
    const bool savedFirst = asked && answer == Answer::Yes;
    // Only "Ja" writes before the replacement; the batch saves on its own afterwards.
    QCOMPARE(m_messages.count(successText), (savedFirst ? 1 : 0) + (way == Way::Batch && goesOn));
    if (way != Way::Batch) {
        // Without a save beforehand the file must match byte for byte. After "Ja" the bytes
        // differ, so only the value in question is compared.
        if (!savedFirst)
            QCOMPARE(saved(), m_fixture);
        QCOMPARE(valuesOf(saved(), "LANDSTAL").value(8),
                 savedFirst ? QByteArray("1.7") : valuesOf(m_fixture, "LANDSTAL").value(8));
    } else if (!goesOn) {
        QCOMPARE(saved(), m_fixture);
    }

    if (!goesOn) {
        // Nothing changed: the edit stands, the list shows LANDSTAL, nothing is stored.
        QCOMPARE(control<QLineEdit>(u"Text(8)"_s)->text(), u"1.7"_s);
        QCOMPARE(m_window->editor().slot(99), u"LANDSTAL"_s);
        QCOMPARE(vehicles->currentIndex(), 0);
        QCOMPARE(vehicles->currentText(), u"LANDSTAL"_s);
        QVERIFY(m_window->isWindowModified());
        // A typed value lives in the slots until a save puts it into the buffer, so a cancelled
        // replacement leaves the buffer equal to the fixture.
        QCOMPARE(m_window->editor().buffer().bytes(), m_fixture);
        QVERIFY(m_window->isVisible());
        // The batch stores its factors as settings when it runs. After "Abbrechen" none may be
        // stored, whatever the way was.
        QVERIFY(m_store->getSetting(settings::multituning[settings::Grip]).isEmpty());
        if (way == Way::Batch)
            QVERIFY(dialog && dialog->isVisible());
        return;
    }

    switch (way) {
    case Way::Pick:
    case Way::KeyDown:
    case Way::Wheel:
        QCOMPARE(vehicles->currentIndex(), 1);
        QCOMPARE(m_window->editor().slot(99), u"IDAHO"_s);
        break;
    case Way::Search:
        // Only the shown vehicle is checked for a search, while the picks above also check the
        // position in the list.
        QCOMPARE(m_window->editor().slot(99), u"IDAHO"_s);
        break;
    case Way::Load:
        // Holds after "Ja" too: the save went to handling.cfg, and other.cfg is loaded as it was
        // written.
        QCOMPARE(m_window->editor().buffer().bytes(), other);
        break;
    case Way::Batch:
        // The dialog may be deleted only once the event loop has run again, so its end is polled
        // for.
        QTRY_VERIFY(!dialog);
        // The batch changes vehicles other than the one shown: LANDSTAL was picked, yet IDAHO has
        // the new value on disk.
        QCOMPARE(valuesOf(saved(), "IDAHO").value(8), "2.5");
        QCOMPARE(m_store->getSetting(settings::multituning[settings::Grip]), u"2.5"_s);
        break;
    case Way::Close:
        QVERIFY(!m_window->isVisible());
        break;
    }
    if (way != Way::Close)
        QVERIFY(!m_window->isWindowModified());
}

// Four rows for each of the four replies and one more without a question, 17 in all.
void TestHandlingEditor::editOfAFailedSaveIsAskedAbout_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<bool>("typedAgain"); // a value typed after the failed save
    QTest::addColumn<Reply>("reply");
    const std::pair<const char *, Reply> replies[] = {
        {"Ja, the save fails again", Reply::YesStillFailing},
        {"Ja, the cause gone", Reply::YesFixed},
        {"Nein", Reply::No},
        {"Abbrechen", Reply::Cancel},
    };
    // A close and a load replace the text, which holds the edit; a pick replaces only the
    // values, and asks about the ones typed since.
    for (const auto &[name, reply] : replies) {
        QTest::addRow("close, %s", name) << Way::Close << false << reply;
        QTest::addRow("close, typed again, %s", name) << Way::Close << true << reply;
        QTest::addRow("load, %s", name) << Way::Load << false << reply;
        QTest::addRow("pick, typed again, %s", name) << Way::Pick << true << reply;
    }
    // No question is due here, as the failed edit is in the text and a pick leaves the text alone.
    // The reply only matters if a question comes up wrongly: it would then hold the pick back.
    QTest::newRow("pick, nothing typed since") << Way::Pick << false << Reply::Cancel;
}

// After a failed save the edit lives in the text alone: the window says it is unsaved, every way
// that would drop it asks, and "Ja" goes on only once the save has succeeded.
void TestHandlingEditor::editOfAFailedSaveIsAskedAbout()
{
    QFETCH(Way, way);
    QFETCH(bool, typedAgain);
    QFETCH(Reply, reply);
    loadAndPickLandstal();
    type(u"Text(8)"_s, u"1.7"_s);
    // The fault is set after loading and typing, so that only the save runs into it.
    setWriteFault(handlingSyncFails);
    clickSave();
    QCOMPARE(m_messages.shown.size(), 1);
    QVERIFY(m_messages.shown[0].text.startsWith(test::failurePrefix));
    QCOMPARE(saved(), m_fixture);
    // The save puts the values into the buffer before it writes, so after the failure the buffer
    // has 1.7 while the disk still has the old value.
    QCOMPARE(valuesOf(m_window->editor().buffer().bytes(), "LANDSTAL").value(8), "1.7");
    QVERIFY(m_window->isWindowModified());
    // This second value exists in the slots only, next to the 1.7 that exists in the buffer only.
    // A later "Ja" has to bring both to disk.
    if (typedAgain)
        type(u"Text(0)"_s, u"1800.0"_s);
    // "Nein" and "Abbrechen" run without the fault, so a write that should not happen would
    // succeed and show up in the comparison with the disk.
    if (reply != Reply::YesStillFailing)
        setWriteFault({});
    const QByteArray other = QByteArray(m_fixture).replace("LANDSTAL", "LANDSTAK");
    QVERIFY(test::writeBytes(work(u"other.cfg"_s), other));
    m_messages.shown.clear();
    // Two replies press the same button, "Ja". They differ only in whether the fault is still set
    // when the save runs again.
    const std::pair<Reply, Answer> answers[] = {{Reply::YesStillFailing, Answer::Yes},
                                                {Reply::YesFixed, Answer::Yes},
                                                {Reply::No, Answer::No},
                                                {Reply::Cancel, Answer::Cancel}};
    for (const auto &[given, answer] : answers) {
        if (given == reply)
            m_messages.choices = {answer};
    }
    auto *vehicles = control<QComboBox>(u"Combo1"_s);

    switch (way) {
    case Way::Close:
        m_window->close();
        break;
    case Way::Load:
        m_window->openFile(QDir::toNativeSeparators(work()), u"other.cfg"_s);
        break;
    // The rows use Close, Load and Pick only, so the default branch is the pick.
    default:
        vehicles->setCurrentIndex(1);
        Q_EMIT vehicles->activated(1);
        break;
    }

    // A close or a load gives up the buffer and asks in each row. A pick gives up the slots only,
    // so it asks just when something was typed after the failed save.
    const bool asked = way != Way::Pick || typedAgain;
    QCOMPARE(m_messages.asked, asked ? QStringList{landstalQuestion} : QStringList());
    const bool savedNow = asked && reply == Reply::YesFixed;
    // Going on takes no question, a save that worked or "Nein". With "Ja" and the fault still set,
    // asked is true and savedNow false, so goesOn is false and the old state has to stand.
    const bool goesOn = !asked || savedNow || reply == Reply::No;
    // Either "Ja" ends in exactly one message, of success or of failure. "Nein" and "Abbrechen"
    // show none.
    QCOMPARE(m_messages.shown.size(),
             asked && reply != Reply::Cancel && reply != Reply::No ? 1 : 0);
    if (asked && reply == Reply::YesStillFailing)
        QVERIFY(m_messages.shown[0].text.startsWith(test::failurePrefix));
    QCOMPARE(valuesOf(saved(), "LANDSTAL").value(8),
             savedNow ? QByteArray("1.7") : valuesOf(m_fixture, "LANDSTAL").value(8));
    // The repeated save writes the value typed since along with the one that failed before.
    if (savedNow && typedAgain)
        QCOMPARE(valuesOf(saved(), "LANDSTAL").value(0), "1800.0");

    if (!goesOn) {
        // Nothing is dropped: the window, the file and the vehicle shown stay, the edit unsaved.
        QVERIFY(m_window->isVisible());
        QVERIFY(m_window->isWindowModified());
        QCOMPARE(valuesOf(m_window->editor().buffer().bytes(), "LANDSTAL").value(8), "1.7");
        QCOMPARE(m_window->editor().slot(99), u"LANDSTAL"_s);
        QCOMPARE(vehicles->currentIndex(), 0);
        if (typedAgain)
            QCOMPARE(m_window->editor().slot(0), u"1800.0"_s);
        return;
    }
    switch (way) {
    case Way::Close:
        QVERIFY(!m_window->isVisible());
        break;
    case Way::Load:
        // The other file, nothing of it unsaved: an edit there is asked about alone.
        QCOMPARE(m_window->editor().buffer().bytes(), other);
        // The load also drops the record of what was unsaved in the first file. The steps below
        // prove it: after an edit to IDAHO the question names IDAHO and not LANDSTAL.
        QVERIFY(!m_window->isWindowModified());
        vehicles->setCurrentIndex(1);
        Q_EMIT vehicles->activated(1);
        type(u"Text(8)"_s, u"1.8"_s);
        m_messages.choices = {Answer::Cancel};
        m_window->close();
        QCOMPARE(m_messages.asked.last(), u"Die Änderungen an IDAHO speichern?"_s);
        break;
    default:
        QCOMPARE(m_window->editor().slot(99), u"IDAHO"_s);
        // The text still holds what no save has put on disk, unless "Ja" just did.
        QCOMPARE(m_window->isWindowModified(), !savedNow);
        // Even "Nein" leaves 1.7 in the buffer on a pick, since it gives up only what was typed
        // since the failed save.
        QCOMPARE(valuesOf(m_window->editor().buffer().bytes(), "LANDSTAL").value(8), "1.7");
        break;
    }
}

// Three things to show after the failed save: a vehicle with a full line, one that has extra lines
// only, and no vehicle at all.
void TestHandlingEditor::failedSaveStaysMarkedThroughEveryPick_data()
{
    QTest::addColumn<QString>("vehicle");
    QTest::addColumn<bool>("bySearch");
    QTest::newRow("a vehicle with a line of its own") << u"IDAHO"_s << false;
    QTest::newRow("a vehicle of extra lines only") << u"RCCOPTER"_s << false;
    QTest::newRow("a search that finds nothing") << u"NIEMAND"_s << true;
}

// Whatever is shown after a failed save, the text still holds the edit: the marker stays, and
// the close asks about it.
void TestHandlingEditor::failedSaveStaysMarkedThroughEveryPick()
{
    QFETCH(QString, vehicle);
    QFETCH(bool, bySearch);
    loadAndPickLandstal();
    type(u"Text(8)"_s, u"1.7"_s);
    setWriteFault(handlingSyncFails);
    clickSave();
    // The fault goes right after the failed save. What keeps the window marked from here on is the
    // unsaved text and not another failure.
    setWriteFault({});
    QVERIFY(m_window->isWindowModified());

    if (bySearch) {
        search(vehicle);
    } else {
        auto *vehicles = control<QComboBox>(u"Combo1"_s);
        const int index = vehicles->findText(vehicle);
        // findText returns -1 for a missing name, and 0 is LANDSTAL itself. Both would leave the
        // test without a change of vehicle.
        QVERIFY(index > 0);
        vehicles->setCurrentIndex(index);
        Q_EMIT vehicles->activated(index);
        QCOMPARE(m_window->editor().shownName(), vehicle);
    }

    // The pick or search asks nothing, because the only edit is already in the text, which both
    // leave in place.
    QCOMPARE(m_messages.asked, QStringList());
    QVERIFY(m_window->isWindowModified());
    // "Abbrechen" keeps the window open, so its visibility afterwards shows that the close waited
    // for the answer.
    m_messages.choices = {Answer::Cancel};
    m_window->close();
    QCOMPARE(m_messages.asked, QStringList{landstalQuestion});
    QVERIFY(m_window->isVisible());
}

// Up to three names are written out, and from the fourth on the rest is a number: five failed
// vehicles give three names and "2 weiteren".
void TestHandlingEditor::questionNamesEveryVehicleOfAFailedSave_data()
{
    QTest::addColumn<int>("failed"); // the first so many vehicles, each saved in vain
    QTest::addColumn<QString>("names");
    QTest::newRow("one") << 1 << u"LANDSTAL"_s;
    QTest::newRow("two") << 2 << u"LANDSTAL und IDAHO"_s;
    QTest::newRow("three") << 3 << u"LANDSTAL, IDAHO und STINGER"_s;
    QTest::newRow("four") << 4 << u"LANDSTAL, IDAHO, STINGER und 1 weiteren"_s;
    QTest::newRow("five") << 5 << u"LANDSTAL, IDAHO, STINGER und 2 weiteren"_s;
}

// Each vehicle whose save failed is named, in the order they were written, up to three.
void TestHandlingEditor::questionNamesEveryVehicleOfAFailedSave()
{
    QFETCH(int, failed);
    QFETCH(QString, names);
    loadIntoWindow(m_fixture, u"handling.cfg"_s);
    setWriteFault(handlingSyncFails);
    auto *vehicles = control<QComboBox>(u"Combo1"_s);
    // Each round picks a vehicle, edits it and saves in vain, so the unsaved vehicles pile up in
    // the text. The rounds start at index 0 and follow the order of the list, which is the order
    // the names are expected in.
    for (int index = 0; index < failed; ++index) {
        vehicles->setCurrentIndex(index);
        Q_EMIT vehicles->activated(index);
        type(u"Text(8)"_s, u"1.7"_s);
        clickSave();
    }
    // None of the picks in the loop asked: at each one the slots held nothing that was not in the
    // text already.
    QCOMPARE(m_messages.asked, QStringList());
    m_messages.choices = {Answer::Cancel};

    m_window->close();

    QCOMPARE(m_messages.asked, QStringList{u"Die Änderungen an %1 speichern?"_s.arg(names)});
}

// Three ways, each with and without a successful save before it. The earlier success must not be
// taken for the result of the save that "Ja" asks for.
void TestHandlingEditor::refusedSaveStopsWhatAsked_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<bool>("savedBefore"); // a save that went through came first
    const std::pair<const char *, Way> ways[] = {
        {"pick", Way::Pick}, {"load", Way::Load}, {"close", Way::Close}};
    for (const auto &[name, way] : ways) {
        QTest::addRow("%s", name) << way << false;
        QTest::addRow("%s, after a save", name) << way << true;
    }
}

// "Ja" to a value that no save takes: the refusal says why, and nothing goes on, however the
// save before it went.
void TestHandlingEditor::refusedSaveStopsWhatAsked()
{
    QFETCH(Way, way);
    QFETCH(bool, savedBefore);
    loadAndPickLandstal();
    if (savedBefore) {
        type(u"Text(0)"_s, u"1800.0"_s);
        clickSave();
        QCOMPARE(m_messages.texts(), QStringList{successText});
    }
    // Taken after the optional first save, since from then on the fixture is no longer what the
    // file holds.
    const QByteArray before = saved();
    // A space inside the value makes the save refuse it outright, unlike a misread number, which a
    // save takes after a question.
    type(u"Text(8)"_s, u"1 7"_s);
    QVERIFY(test::writeBytes(work(u"other.cfg"_s), m_fixture));
    // Removes the success message of the first save, so that the count below covers the refusal
    // alone.
    m_messages.shown.clear();
    m_messages.choices = {Answer::Yes};
    auto *vehicles = control<QComboBox>(u"Combo1"_s);

    switch (way) {
    case Way::Load:
        m_window->openFile(QDir::toNativeSeparators(work()), u"other.cfg"_s);
        break;
    case Way::Close:
        m_window->close();
        break;
    default:
        vehicles->setCurrentIndex(1);
        Q_EMIT vehicles->activated(1);
        break;
    }

    QCOMPARE(m_messages.asked, QStringList{landstalQuestion});
    QCOMPARE(m_messages.shown.size(), 1);
    QCOMPARE(m_messages.shown[0].icon, MessageIcon::Critical);
    // The refusal names the field at fault by its caption, here that of slot 8.
    QVERIFY(m_messages.shown[0].text.contains(u"Grip Multiplikator"_s));
    QCOMPARE(saved(), before);
    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->isWindowModified());
    QCOMPARE(m_window->editor().slot(99), u"LANDSTAL"_s);
    // The refused text stays in the slot as typed, ready to be corrected.
    QCOMPARE(m_window->editor().slot(8), u"1 7"_s);
    QCOMPARE(vehicles->currentIndex(), 0);
}

// The marker follows from comparing values and not from whether a box was touched: typing the old
// value back or choosing the same entry again leaves the window unmarked.
void TestHandlingEditor::modifiedMarkerFollowsTheValues_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("modified");
    QTest::newRow("typed") << u"type"_s << true;
    QTest::newRow("typed back to the value read") << u"type back"_s << false;
    QTest::newRow("other entry of a choice list") << u"choice"_s << true;
    QTest::newRow("the entry already shown") << u"same choice"_s << false;
    QTest::newRow("preset") << u"preset"_s << true;
    QTest::newRow("typed, then saved") << u"save"_s << false;
}

void TestHandlingEditor::modifiedMarkerFollowsTheValues()
{
    QFETCH(QString, change);
    QFETCH(bool, modified);
    loadAndPickLandstal();
    // Qt draws its modified marker in the title at the place of "[*]". Without that placeholder
    // setWindowModified would not show there.
    QVERIFY(m_window->windowTitle().endsWith(u"[*]"_s));
    QVERIFY(!m_window->isWindowModified());

    auto *drive = control<QComboBox>(u"combo_antrieb"_s);
    const int shown = drive->currentIndex();
    if (change == u"type") {
        type(u"Text(0)"_s, u"1800.0"_s);
    } else if (change == u"type back") {
        type(u"Text(0)"_s, u"1800.0"_s);
        type(u"Text(0)"_s, QString::fromLatin1(valuesOf(m_fixture, "LANDSTAL").value(0)));
    } else if (change == u"choice" || change == u"same choice") {
        // The modulo wraps round at the end, so there is another entry to choose wherever the list
        // stands: with 3 entries and the last shown, (2 + 1) % 3 gives 0. For "same choice" the
        // index does not change, and only the activated signal reaches the window.
        const int position = change == u"choice" ? (shown + 1) % drive->count() : shown;
        drive->setCurrentIndex(position);
        Q_EMIT drive->activated(position);
    } else if (change == u"preset") {
        control<QAction>(u"turbo"_s)->trigger();
    } else {
        type(u"Text(0)"_s, u"1800.0"_s);
        clickSave();
        QCOMPARE(m_messages.texts(), QStringList{successText});
    }
    QCOMPARE(m_window->isWindowModified(), modified);
    // The window's marker and the editor's own answer must agree, because the marker is what the
    // user sees and the editor decides whether to ask.
    QCOMPARE(m_window->editor().hasUnsavedChanges(), modified);
}

// The vehicle list and each choice list of the field table, with and without focus. A list added
// to the table is covered without a change here.
void TestHandlingEditor::wheelPicksOnlyWithFocus_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("focused");
    QStringList lists{u"Combo1"_s};
    for (const fields::ChoiceList &choices : fields::choiceLists)
        lists.append(choices.name.toString());
    for (const QString &list : lists) {
        for (const bool focused : {false, true}) {
            QTest::addRow("%s, %s", qPrintable(list), focused ? "focused" : "not focused")
                << list << focused;
        }
    }
}

// Turns the wheel one notch over a list. With focus the list moves by one entry and the editor
// follows. Without it, the list, the editor and the focus stay as they were and the event is not
// accepted.
void TestHandlingEditor::wheelPicksOnlyWithFocus()
{
    QFETCH(QString, list);
    QFETCH(bool, focused);
    loadAndPickLandstal();
    auto *combo = control<QComboBox>(list);
    QVERIFY(combo);
    // A list on a tab is only there while its tab is shown.
    int codeSlot = -1;
    // codeSlot stays -1 for the vehicle list, which is not in this table. The later checks use
    // that to tell the two kinds of list apart.
    for (const fields::ChoiceList &choices : fields::choiceLists) {
        if (choices.name == list) {
            codeSlot = choices.codeSlot;
            showTabOf(codeSlot);
        }
    }
    QVERIFY(combo->isVisible());
    // A wheel must not take the focus either.
    QCOMPARE(combo->focusPolicy(), Qt::StrongFocus);
    // In the rows without focus the search box gets it, so the focus is known to be somewhere else
    // and not merely unset.
    if (focused)
        focus(combo);
    else
        focus(control<QLineEdit>(u"Text1"_s));
    const int before = combo->currentIndex();
    const QString codeBefore = codeSlot >= 0 ? m_window->editor().slot(codeSlot) : QString();
    // A combo box stops at its last entry, so the wheel turns up from there. With 3 entries and
    // index 2, down is false and the expected index is 1; from index 0 it is 1 as well, by turning
    // down.
    const bool down = before < combo->count() - 1;

    const bool accepted = turnWheel(combo, down);

    QCOMPARE(combo->hasFocus(), focused);
    // An ignored wheel goes on to what lies under the list.
    QCOMPARE(accepted, focused);
    // Without focus the index must not move at all.
    QCOMPARE(combo->currentIndex(), focused ? before + (down ? 1 : -1) : before);
    if (codeSlot >= 0) {
        // Looks up the list's table entry by name. The entry is there, since codeSlot was set from
        // the same table above.
        const auto &choices = fields::choiceLists[static_cast<std::size_t>(
            std::find_if(fields::choiceLists.cbegin(), fields::choiceLists.cend(),
                         [&](const fields::ChoiceList &c) { return c.name == list; })
            - fields::choiceLists.cbegin())];
        // The slot holds the code of the chosen entry and not the text the list shows, so the
        // index is translated through the table. Without focus the code from before the wheel must
        // remain.
        QCOMPARE(
            m_window->editor().slot(codeSlot),
            focused
                ? choices.entries[static_cast<std::size_t>(combo->currentIndex())].code.toString()
                : codeBefore);
    } else {
        // The vehicle list has the order of fields::vehicles, so an index in one is valid in the
        // other.
        QCOMPARE(m_window->editor().slot(99),
                 focused
                     ? fields::vehicles[static_cast<std::size_t>(combo->currentIndex())].toString()
                     : u"LANDSTAL"_s);
    }
    QVERIFY(m_messages.asked.isEmpty());
}

// Each text is tried in a decimal field, slot 8, and in an integer field, slot 11, because the
// same text can be read in full by one and cut short by the other.
void TestHandlingEditor::numbersAreCheckedAsTheGameReadsThem_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("read"); // empty: the game reads the whole value
    QTest::addColumn<QString>("advice");
    const QString comma = u" Dezimalpunkt statt Komma verwenden."_s;
    const QString whole = u" Hier gehört eine ganze Zahl hin."_s;
    // "Grip Multiplikator" holds a decimal, "Gänge" an integer.
    const struct
    {
        const char *value;
        // Both readings use an empty string for "read in full". "1e3" is therefore fine as a
        // decimal, while the integer field reads 1 from it, and "1.5" is cut to 1 only in the
        // integer field.
        const char *decimal;
        QString decimalAdvice;
        const char *integer;
        QString integerAdvice;
    } cases[] = {
        {"1.5", "", {}, "1", whole},   {"-1.4", "", {}, "-1", whole},
        {"1e3", "", {}, "1", {}},      {"+2", "", {}, "", {}},
        {".5", "", {}, "0", {}},       {"1,5", "1", comma, "1", whole},
        {"schnell", "0", {}, "0", {}}, {"1.2.3", "1.2", {}, "1", whole},
        {"5-", "5", {}, "5", {}},      {"", "0", {}, "0", {}},
    };
    // Ten cases with two rows each give 20 rows. The advice is a separate column, since some
    // misread values, such as "schnell", get none.
    for (const auto &c : cases) {
        QTest::addRow("decimal \"%s\"", c.value)
            << 8 << QString::fromLatin1(c.value) << QString::fromLatin1(c.decimal)
            << c.decimalAdvice;
        QTest::addRow("integer \"%s\"", c.value)
            << 11 << QString::fromLatin1(c.value) << QString::fromLatin1(c.integer)
            << c.integerAdvice;
    }
}

// Follows one value through the field's mark, the question before the save, a "Nein", a "Ja", the
// file, and back to the original value.
void TestHandlingEditor::numbersAreCheckedAsTheGameReadsThem()
{
    QFETCH(int, slot);
    QFETCH(QString, value);
    QFETCH(QString, read);
    QFETCH(QString, advice);
    loadAndPickLandstal();
    showTabOf(slot);
    const QString name = u"Text(%1)"_s.arg(slot);
    auto *box = control<QLineEdit>(name);
    // The fixture's own value must carry no mark, otherwise the marks checked below would prove
    // nothing about the typed one.
    QVERIFY(!box->property("misread").toBool());
    QVERIFY(box->toolTip().isEmpty());

    type(name, value);

    const bool misread = !read.isEmpty();
    QCOMPARE(box->property("misread").toBool(), misread);
    // What the game reads, then what the original holds, for a value typed over it.
    const QString original = QString::fromLatin1(valuesOf(m_fixture, "LANDSTAL").value(slot));
    // A value equal to the original gets no line about it.
    const QString originalLine = value == original ? QString() : u"Im Original: "_s + original;
    QStringList tip;
    // Up to two lines, the misreading first. For "1,5" in slot 8 the first is "Das Spiel liest
    // hier 1. Dezimalpunkt statt Komma verwenden." The advice brings its own leading space, so
    // without advice the sentence ends at the full stop.
    if (misread)
        tip.append(u"Das Spiel liest hier %1.%2"_s.arg(read, advice));
    if (!originalLine.isEmpty())
        tip.append(originalLine);
    QCOMPARE(box->toolTip(), tip.join(u'\n'));
    // The box keeps the plain look only if neither reason for a mark applies.
    QCOMPARE(box->styleSheet().isEmpty(), !misread && originalLine.isEmpty());

    // "Nein" writes nothing; the second save is answered "Ja".
    m_messages.answers = {false, true};
    clickSave();
    if (value.isEmpty()) {
        // An empty value is refused before any question.
        QVERIFY(m_messages.asked.isEmpty());
        QCOMPARE(m_messages.shown.size(), 1);
        QCOMPARE(m_messages.shown[0].icon, MessageIcon::Critical);
        QCOMPARE(saved(), m_fixture);
        return;
    }
    const QString caption = fields::fieldForSlot(slot)->caption.toString();
    // One line per misread field, with its caption, the text as typed and the number the game
    // makes of it.
    const QString question =
        u"Das Spiel liest diese Werte anders, als sie dastehen:\n\n"
        u"%1: „%2“ liest das Spiel als %3\n\nTrotzdem speichern?"_s.arg(caption, value, read);
    QCOMPARE(m_messages.asked, misread ? QStringList{question} : QStringList());
    // The first click got "Nein": nothing is written and the text stays in the box. The second
    // click asks the same question again and gets "Ja". A value read in full is saved by the first
    // click without a question.
    if (misread) {
        QCOMPARE(saved(), m_fixture);
        QVERIFY(m_messages.shown.isEmpty());
        QCOMPARE(box->text(), value);
        clickSave();
        QCOMPARE(m_messages.asked, (QStringList{question, question}));
    }
    QCOMPARE(m_messages.texts(), QStringList{successText});
    // After "Ja" the value goes to disk exactly as typed, comma or letters included; it is not
    // turned into the number the game reads.
    QCOMPARE(valuesOf(saved(), "LANDSTAL").value(slot), value.toLatin1());
    // The mark stays while the value stands there, the re-read included.
    QCOMPARE(box->property("misread").toBool(), misread);
    // Both kinds of field read "2" in full, so the misread mark has to go. The line about the
    // original stays, even after the save, because the comparison is with the original and not
    // with the file as it is now.
    type(name, u"2"_s);
    QVERIFY(!box->property("misread").toBool());
    QCOMPARE(box->toolTip(), u"Im Original: "_s + original);
    // Typed back to the original, the field carries no mark at all.
    type(name, original);
    QVERIFY(!box->property("changed").toBool());
    QVERIFY(box->toolTip().isEmpty());
    QVERIFY(box->styleSheet().isEmpty());
}

// Three edits, two of them misread: a single question lists those two in the order of their slots
// and leaves the good one out.
void TestHandlingEditor::saveListsEveryMisreadFieldOnce()
{
    loadAndPickLandstal();
    type(u"Text(8)"_s, u"1,5"_s);
    type(u"Text(9)"_s, u"schnell"_s);
    type(u"Text(0)"_s, u"1800.0"_s);
    m_messages.answers = {false};
    clickSave();
    QCOMPARE(m_messages.asked,
             QStringList{u"Das Spiel liest diese Werte anders, als sie dastehen:\n\n"
                         u"Grip Multiplikator: „1,5“ liest das Spiel als 1\n"
                         u"Grip - Loss: „schnell“ liest das Spiel als 0\n\n"
                         u"Trotzdem speichern?"_s});
    QVERIFY(m_messages.shown.isEmpty());
    QCOMPARE(saved(), m_fixture);
    // The question comes before the values enter the buffer. After "Nein" even the text in memory
    // is untouched, unlike after a failed write.
    QCOMPARE(m_window->editor().buffer().bytes(), m_fixture);
    QVERIFY(m_window->isWindowModified());

    // The presets are written in the game's notation: they never ask.
    type(u"Text(8)"_s, u"1.5"_s);
    type(u"Text(9)"_s, u"0.9"_s);
    // The presets are applied one after the other to the same vehicle and then saved together, so
    // what is checked is the values left standing at the end.
    for (const presets::Preset &preset : presets::table)
        control<QAction>(preset.name.toString())->trigger();
    m_messages.asked.clear();
    clickSave();
    QVERIFY(m_messages.asked.isEmpty());
    QCOMPARE(m_messages.texts(), QStringList{successText});
}

// Whether handling.cfg.orig exists beforehand decides what it has to hold after each save: its old
// content, or the file as it was before the first save.
void TestHandlingEditor::originalIsKeptOnTheFirstSaveOnly_data()
{
    QTest::addColumn<bool>("originalThere");
    QTest::newRow("name free") << false;
    QTest::newRow("handling.cfg.orig already there") << true;
}

void TestHandlingEditor::originalIsKeptOnTheFirstSaveOnly()
{
    QFETCH(bool, originalThere);
    const QString original = work(u"handling.cfg.orig"_s);
    // Short and unlike the fixture, so an overwritten copy is noticed at once.
    const QByteArray older = "; aelter\r\n";
    if (originalThere)
        QVERIFY(test::writeBytes(original, older));
    loadAndPickLandstal();
    // Loading and picking alone create no copy; it comes with the first save.
    QVERIFY(!QFileInfo::exists(original) || originalThere);

    type(u"Text(0)"_s, u"1800.0"_s);
    clickSave();
    const QByteArray first = saved();
    QVERIFY(first != m_fixture);
    QCOMPARE(test::readBytes(original), originalThere ? older : m_fixture);

    type(u"Text(0)"_s, u"1900.0"_s);
    clickSave();
    QVERIFY(saved() != first);
    // After the second save the copy still has the bytes from before the first one. A copy renewed
    // at each save would hold the value 1800.0 here.
    QCOMPARE(test::readBytes(original), originalThere ? older : m_fixture);

    // The batch saves through the same way.
    control<QAction>(u"multituning"_s)->trigger();
    QTest::mouseClick(
        m_window->findChild<QWidget *>(u"Mtuning"_s)->findChild<QPushButton *>(u"Command1"_s),
        Qt::LeftButton);
    // Two saves by the button and one by the batch.
    QCOMPARE(m_messages.count(successText), 3);
    QCOMPARE(test::readBytes(original), originalThere ? older : m_fixture);
    // The listing includes hidden files, so a temporary file left by one of the three saves would
    // show up here too.
    QCOMPARE(QDir(work()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{u"handling.cfg"_s, u"handling.cfg.orig"_s}));
}

// A save goes to handling.cfg whatever the loaded file is called. The rows cover whether that name
// is taken by another file, is free, or is the loaded file itself.
void TestHandlingEditor::copyUnderAnotherNameAsksBeforeReplacing_data()
{
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<bool>("handlingThere");
    QTest::addColumn<bool>("answer");
    QTest::newRow("copy, handling.cfg there, Ja") << u"mein.cfg"_s << true << true;
    QTest::newRow("copy, handling.cfg there, Nein") << u"mein.cfg"_s << true << false;
    QTest::newRow("copy, no handling.cfg") << u"mein.cfg"_s << false << false;
    QTest::newRow("handling.cfg itself") << u"handling.cfg"_s << true << false;
}

// Loads the fixture under a given name, saves, and checks which file was replaced, which was kept
// as the original, and how often the question came.
void TestHandlingEditor::copyUnderAnotherNameAsksBeforeReplacing()
{
    QFETCH(QString, loaded);
    QFETCH(bool, handlingThere);
    QFETCH(bool, answer);
    // One value differs, so the handling.cfg already in the folder can be told from the loaded
    // copy byte by byte.
    const QByteArray game = QByteArray(m_fixture).replace("1700.0", "1701.0");
    if (handlingThere && loaded != u"handling.cfg")
        QVERIFY(test::writeBytes(work(u"handling.cfg"_s), game));
    loadIntoWindow(m_fixture, loaded);
    auto *vehicles = control<QComboBox>(u"Combo1"_s);
    vehicles->setCurrentIndex(0);
    Q_EMIT vehicles->activated(0);
    type(u"Text(0)"_s, u"1800.0"_s);
    m_messages.answers = {answer};

    clickSave();

    // Only a handling.cfg that was not the one loaded is at risk, so only then is a question
    // expected.
    const bool asks = handlingThere && loaded != u"handling.cfg";
    const QString question = u"handling.cfg in diesem Ordner wird durch den Inhalt von %1 "
                             u"ersetzt. Fortfahren?"_s.arg(loaded);
    QCOMPARE(m_messages.asked, asks ? QStringList{question} : QStringList());
    // The copy that was loaded under another name keeps its content: the edit goes to handling.cfg
    // only.
    QCOMPARE(test::readBytes(work(loaded)), loaded == u"handling.cfg" ? saved() : m_fixture);
    if (asks && !answer) {
        QVERIFY(m_messages.shown.isEmpty());
        QCOMPARE(saved(), game);
        // "Nein" comes before any write, so not even the copy of the original is made.
        QVERIFY(!QFileInfo::exists(work(u"handling.cfg.orig"_s)));
        // Asked again on the next save, until the user agrees.
        m_messages.answers = {true};
        clickSave();
        QCOMPARE(m_messages.asked, (QStringList{question, question}));
    }
    QCOMPARE(m_messages.texts(), QStringList{successText});
    QCOMPARE(saved(), m_window->editor().buffer().bytes());
    QCOMPARE(valuesOf(saved(), "LANDSTAL").value(0), "1800.0");
    // The kept original is what the save replaced. For a copy loaded as mein.cfg that is the
    // handling.cfg found in the folder, with its 1701.0, and not the loaded text.
    if (handlingThere)
        QCOMPARE(test::readBytes(work(u"handling.cfg.orig"_s)),
                 loaded == u"handling.cfg" ? m_fixture : game);

    // Once agreed, the next save of the same load does not ask again.
    m_messages.asked.clear();
    // A new value gives this save something to write, so the missing question cannot come from a
    // save with nothing to do.
    type(u"Text(0)"_s, u"1900.0"_s);
    clickSave();
    QVERIFY(m_messages.asked.isEmpty());
    QCOMPARE(m_messages.count(successText), 2);
}

// The class is declared in a .cpp, so the moc output has to be included here, after the
// declaration. The tests defined below this point still belong to the run, since the class
// declares them above.
QTEST_MAIN(TestHandlingEditor)
#include "test_handling_editor.moc"

void TestHandlingEditor::questionNamesWhoseChangesAreUnsaved_data()
{
    // The two ways a save can miss the disk: the write fails, or the file was changed from outside
    // and the user declines to overwrite it. Both must lead to the same question later.
    QTest::addColumn<bool>("refusedOnDisk"); // false: the save fails
    QTest::addColumn<bool>("editIdaho");
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("idahoSavedInVain"); // unchanged, and that save fails too
    const QString both = u"Die Änderungen an LANDSTAL und IDAHO speichern?"_s;
    QTest::newRow("failed save, close")
        << false << false << Way::Close << landstalQuestion << false;
    QTest::newRow("failed save, load") << false << false << Way::Load << landstalQuestion << false;
    QTest::newRow("failed save, IDAHO edited too, close")
        << false << true << Way::Close << both << false;
    // A save that wrote nothing of IDAHO's leaves nothing of it unsaved.
    QTest::newRow("failed save, IDAHO saved unchanged in vain, close")
        << false << false << Way::Close << landstalQuestion << true;
    QTest::newRow("changed on disk, Nein, close")
        << true << false << Way::Close << landstalQuestion << false;
    QTest::newRow("changed on disk, Nein, IDAHO edited too, load")
        << true << true << Way::Load << both << false;
}

// A save that did not reach the disk leaves LANDSTAL's change in the text alone: a pick of
// another vehicle asks nothing, and the question before the text goes names LANDSTAL, and the
// other vehicle's values too if they are unsaved. "Nein" then drops what it named, nothing else.
void TestHandlingEditor::questionNamesWhoseChangesAreUnsaved()
{
    QFETCH(bool, refusedOnDisk);
    QFETCH(bool, editIdaho);
    QFETCH(Way, way);
    QFETCH(QString, question);
    QFETCH(bool, idahoSavedInVain);
    loadAndPickLandstal();
    type(u"Text(8)"_s, u"1.7"_s);
    // Fails at the commit step for any path, where the tests above fail at the sync of
    // handling.cfg. The window has to treat both alike.
    const auto commitFails = [](WriteStep step, const QString &) {
        return step == WriteStep::Commit ? EIO : 0;
    };
    // The added line makes the file differ from what the window loaded, and the save asks before
    // it writes over that.
    if (refusedOnDisk) {
        // Another program writes handling.cfg; "Nein" to overwriting it.
        QVERIFY(test::writeBytes(work(u"handling.cfg"_s), m_fixture + "; fremd\r\n"));
        m_messages.answers = {false};
    } else {
        setWriteFault(commitFails);
    }
    clickSave();
    QVERIFY(m_messages.count(successText) == 0);
    setWriteFault({});
    QVERIFY(m_window->isWindowModified());

    // The change is in the text now: the pick asks nothing.
    m_messages.asked.clear();
    auto *vehicles = control<QComboBox>(u"Combo1"_s);
    vehicles->setCurrentIndex(1);
    Q_EMIT vehicles->activated(1);
    QCOMPARE(m_messages.asked, QStringList());
    QCOMPARE(m_window->editor().slot(99), u"IDAHO"_s);
    QVERIFY(m_window->isWindowModified());
    if (editIdaho)
        type(u"Text(8)"_s, u"1.8"_s);
    // This save fails as well, but no value of IDAHO differs from the text, so the question must
    // still name LANDSTAL alone.
    if (idahoSavedInVain) {
        setWriteFault(commitFails);
        clickSave();
        setWriteFault({});
    }

    m_messages.choices = {Answer::Cancel};
    const QByteArray other = QByteArray(m_fixture).replace("STINGER", "STINGEX");
    QVERIFY(test::writeBytes(work(u"other.cfg"_s), other));
    // Called twice, first to be cancelled and then to be answered "Ja", so both answers meet the
    // same unsaved state.
    const auto replace = [&] {
        if (way == Way::Load)
            m_window->openFile(QDir::toNativeSeparators(work()), u"other.cfg"_s);
        else
            m_window->close();
    };
    replace();
    QCOMPARE(m_messages.asked, QStringList{question});
    QVERIFY(m_window->isVisible());

    // "Ja" saves both.
    m_messages.asked.clear();
    m_messages.choices = {Answer::Yes};
    // Where the file was changed from outside, the save asks again whether to overwrite it, and
    // this time the answer is yes.
    m_messages.answers = {true};
    const QByteArray before = saved();
    replace();
    // Only the first question is compared, because the one about overwriting can follow it.
    QCOMPARE(m_messages.asked.first(), question);
    QCOMPARE(valuesOf(saved(), "LANDSTAL").value(8), QByteArray("1.7"));
    // Without an edit IDAHO keeps its value from the fixture, so the save for LANDSTAL has not
    // disturbed its line.
    QCOMPARE(valuesOf(saved(), "IDAHO").value(8),
             editIdaho ? QByteArray("1.8") : valuesOf(m_fixture, "IDAHO").value(8));
    QVERIFY(saved() != before);
}

// The source of the values is handling.cfg.orig if there is one, else the loaded file. The loaded
// name varies because the entry's tool tip has to name it.
void TestHandlingEditor::originalPutsEveryValueBack_data()
{
    QTest::addColumn<bool>("keptOriginal"); // a handling.cfg.orig beside the file
    QTest::addColumn<QString>("loaded");
    QTest::newRow("from handling.cfg.orig") << true << u"handling.cfg"_s;
    QTest::newRow("from the file as it was loaded") << false << u"handling.cfg"_s;
    QTest::newRow("from a file loaded under another name") << false << u"mein.cfg"_s;
}

// Every field, list, flag and extra value back to the original's, as unsaved edits that a save
// writes: from handling.cfg.orig where it is, else from the file as it was loaded.
void TestHandlingEditor::originalPutsEveryValueBack()
{
    QFETCH(bool, keptOriginal);
    QFETCH(QString, loaded);
    // The original's SEAPLANE differs from the file's in a value, the drive, the flags and the
    // first boat value.
    QByteArray original = m_fixture;
    // Two values are changed, 5000.0 to 4800.0 in the vehicle's line and 0.500 to 0.450 in its
    // boat line. Values taken from the wrong source would show in both places.
    original.replace("SEAPLANE 5000.0 ", "SEAPLANE 4800.0 ")
        .replace("% SEAPLANE 0.500 ", "% SEAPLANE 0.450 ");
    if (keptOriginal)
        QVERIFY(test::writeBytes(work(u"handling.cfg.orig"_s), original));
    loadIntoWindow(m_fixture, loaded);
    // The bytes that the editor, and after the save the whole file, have to match.
    const QByteArray source = keptOriginal ? original : m_fixture;
    search(u"SEAPLANE"_s);
    auto *entry = control<QAction>(u"original"_s);
    QVERIFY(entry->isEnabled());
    // The tool tip tells the user which file the values will come from before the entry is used.
    QCOMPARE(entry->toolTip(),
             u"Die Werte aus %1"_s.arg(keptOriginal ? u"handling.cfg.orig"_s : loaded));

    // Edits of every kind: a field, a list, a preset, a flag, an extra value.
    showTabOf(0);
    type(u"Text(0)"_s, u"1234.5"_s);
    pick(u"combo_antrieb"_s, u"Front"_s);
    control<QAction>(u"unkaputtbar"_s)->trigger();
    QWidget *merkmale = openWindow(u"Merkmale"_s);
    QVERIFY(merkmale);
    merkmale->findChild<QAbstractButton *>(u"Merkmal(20)"_s)->click();
    QWidget *zusatz = openWindow(u"Zusatz"_s);
    QVERIFY(zusatz);
    typeOver(zusatz->findChild<QLineEdit *>(u"Boot(4)"_s), u"44.0"_s);
    // Makes sure the edits have registered, so that the way back has something to undo.
    QVERIFY(m_window->isWindowModified());
    const HandlingEditor &editor = m_window->editor();

    entry->trigger();

    const QList<QByteArray> values = valuesOf(source, "SEAPLANE");
    // The line of a vehicle has 32 values, in slots 0 to 31.
    for (int k = 0; k < 32; ++k)
        QCOMPARE(editor.slot(k).toLatin1(), values[k]);
    QCOMPARE(control<QComboBox>(u"combo_antrieb"_s)->currentText(), u"4-Rad"_s);
    // The flags window is still open, and its button has to follow the values put back.
    QVERIFY(!merkmale->findChild<QAbstractButton *>(u"Merkmal(20)"_s)->isChecked());
    const QList<QByteArray> boat = valuesOf(source, "% SEAPLANE");
    // The list read from the boat line has one item ahead of the values, so the editor's index 0
    // is compared with item 1 of the list.
    for (int index = 0; index < editor.extraEditableCount(extra::Boat); ++index)
        QCOMPARE(editor.extraValue(extra::Boat, index).toLatin1(), boat.value(index + 1));
    // Only what differs from the file is unsaved.
    QCOMPARE(m_window->isWindowModified(), keptOriginal);

    // Says yes to a question the save may ask. This test looks only at the result.
    m_messages.answers = {true};
    clickSave();
    QCOMPARE(m_messages.texts().last(), successText);
    // The file as a whole equals the source, which also shows that the save changed no other line.
    QCOMPARE(saved(), source);
    QVERIFY(!m_window->isWindowModified());
}

// Two originals that cannot give back BUS: an empty busLine takes the line out altogether, and the
// other leaves it one value short of the 32 needed. Each has its own reason in the tool tip.
void TestHandlingEditor::originalIsOffWithoutTheVehicle_data()
{
    QTest::addColumn<QByteArray>("busLine"); // in the original, or none
    QTest::addColumn<QString>("why");
    QTest::newRow("not in the original")
        << QByteArray() << u"In handling.cfg.orig steht kein BUS."_s;
    QTest::newRow("a line of 31 values")
        << QByteArray("BUS 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 "
                      "28 29 30 31\r\n")
        << u"In handling.cfg.orig hat die Zeile von BUS 31 statt 32 Werte."_s;
}

// The way back is off where the original has no line of the vehicle, and says why.
void TestHandlingEditor::originalIsOffWithoutTheVehicle()
{
    QFETCH(QByteArray, busLine);
    QFETCH(QString, why);
    QByteArray original = m_fixture;
    // Takes the first "BUS " in the text, so in the fixture the vehicle's own line has to come
    // before any other place with these characters.
    const qsizetype bus = original.indexOf("BUS ");
    // The length runs from the start of the line through its line feed: with the start at 100 and
    // the line feed at 150 that is 150 + 1 - 100 = 51 bytes. The line end goes too, so an empty
    // busLine leaves no blank line behind.
    original.replace(bus, original.indexOf('\n', bus) + 1 - bus, busLine);
    QVERIFY(test::writeBytes(work(u"handling.cfg.orig"_s), original));
    loadIntoWindow(m_fixture, u"handling.cfg"_s);
    auto *entry = control<QAction>(u"original"_s);
    // No vehicle is shown yet, so there is nothing to put back.
    QVERIFY(!entry->isEnabled());

    search(u"BUS"_s);
    QVERIFY(!entry->isEnabled());
    QCOMPARE(entry->toolTip(), why);
    const QByteArray before = m_window->editor().buffer().bytes();
    // Triggering the entry while it is off must change neither the text nor the marker.
    entry->trigger();
    QCOMPARE(m_window->editor().buffer().bytes(), before);
    QVERIFY(!m_window->isWindowModified());

    // The entry follows the vehicle shown: the same original still serves LANDSTAL, whose line is
    // intact.
    search(u"LANDSTAL"_s);
    QVERIFY(entry->isEnabled());
}

// A value that differs from the original says so in its tool tip, quietly marked; one equal to
// it carries no mark, so the window looks as it always has.
void TestHandlingEditor::fieldsShowTheOriginal()
{
    loadAndPickLandstal();
    // Right after the pick no field may carry a mark. A field is edited either in its numbered
    // text box or in a choice list, and the table tells which widget to look at.
    for (const fields::Field &field : fields::table) {
        QWidget *box =
            field.choiceList == fields::NoChoiceList
                ? static_cast<QWidget *>(control<QLineEdit>(u"Text(%1)"_s.arg(field.slot)))
                : control<QComboBox>(
                    fields::choiceLists[std::size_t(field.choiceList)].name.toString());
        QVERIFY(!box->property("changed").toBool());
        QVERIFY(box->styleSheet().isEmpty());
    }
    showTabOf(0);
    type(u"Text(0)"_s, u"1234.5"_s);
    auto *mass = control<QLineEdit>(u"Text(0)"_s);
    QCOMPARE(mass->toolTip(), u"Im Original: 1700.0"_s);
    QVERIFY(mass->property("changed").toBool());
    QVERIFY(!mass->styleSheet().isEmpty());
    pick(u"combo_antrieb"_s, u"Front"_s);
    // For a choice list the tool tip gives the original's entry as the list words it, with the
    // code from the file in brackets.
    QCOMPARE(control<QComboBox>(u"combo_antrieb"_s)->toolTip(), u"Im Original: 4-Rad (4)"_s);

    // After the save the file holds them, but the original still differs.
    clickSave();
    // The first save kept the old file as handling.cfg.orig, and the comparison is with that, so
    // saving does not clear the mark.
    QCOMPARE(mass->toolTip(), u"Im Original: 1700.0"_s);
    // Back to the original's text, the mark goes.
    type(u"Text(0)"_s, u"1700.0"_s);
    QVERIFY(mass->toolTip().isEmpty());
    QVERIFY(!mass->property("changed").toBool());
}
