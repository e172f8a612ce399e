/*
 * Drives the dialog of tick boxes for a vehicle's flags through the main window and compares its
 * state with the editor and with the bytes on disk. A test searches for a vehicle, calls open(),
 * which triggers the menu entry and keeps the dialog in m_dialog, and then reads or clicks boxes
 * through box() and ticked(); these two need that pointer set. A tick goes to the editor at once
 * but reaches the file only with a save, so both stages are checked. Replies to questions are
 * queued in m_messages before the step that asks.
 */
#include "document/flags.h"
#include "document/handling_editor.h"
#include "main_window_fixture.h"
#include "test_support.h"
#include "ui/main_window.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QtTest>

using namespace tarvik;
using namespace Qt::StringLiterals;
using test::valuesOf;

namespace {

using test::successText;

// The game's file with LANDSTAL's flags replaced by text.
QByteArray withLandstalFlags(const QByteArray &file, const QByteArray &text)
{
    QByteArray changed = file;
    const qsizetype line = changed.indexOf("LANDSTAL ");
    // The search starts at the vehicle's name, so the same digits in an earlier line are passed
    // over, and the blanks on both sides keep the match to a whole token. It points at the leading
    // blank, hence at + 1. The file passed in must still hold C00B, so callers start from m_base.
    const qsizetype at = changed.indexOf(" C00B ", line);
    changed.replace(at + 1, 4, text);
    return changed;
}

} // namespace

// The flags of a vehicle as named tick boxes.
class TestMerkmaleDialog : public QObject, public test::WindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void menuEntryFollowsTheVehicle();
    void everyBoxNamedAndDescribed();
    void boxesShowTheBits_data();
    void boxesShowTheBits();
    void tickWritesOnlyTheFlags_data();
    void tickWritesOnlyTheFlags();
    void flagsTheGameCannotReadAreNotEdited_data();
    void flagsTheGameCannotReadAreNotEdited();
    void followsTheVehicle();
    void keysOfAnEditWindow_data();
    void keysOfAnEditWindow();

private:
    QAction *menuEntry() const { return control<QAction>(u"merkmale"_s); }
    QWidget *open()
    {
        // The dialog is found by object name among the window's descendants. Without one m_dialog
        // is null, so callers wrap the call in QVERIFY.
        menuEntry()->trigger();
        m_dialog = m_window->findChild<QWidget *>(u"Merkmale"_s);
        return m_dialog;
    }
    QCheckBox *box(int bit) const
    {
        // The bit number is the index in the object name: bit 4 is "Merkmal(4)". m_dialog must be
        // set by open() first.
        return m_dialog->findChild<QCheckBox *>(u"Merkmal(%1)"_s.arg(bit));
    }
    // The bits of the boxes ticked.
    quint32 ticked() const
    {
        // Rebuilds the number from the boxes: with 0, 1, 3, 14 and 15 ticked the result is 0xC00B.
        // The shifted 1 is unsigned, so bit 31 is also well defined.
        quint32 value = 0;
        for (int bit = 0; bit < flags::Count; ++bit) {
            if (box(bit)->isChecked())
                value |= quint32(1) << bit;
        }
        return value;
    }
    void load(const QByteArray &file)
    {
        m_file = file;
        loadIntoWindow(file, u"handling.cfg"_s);
    }

    QByteArray m_base = test::readBytes(test::dataPath(u"handling-complete.cfg"_s));
    QByteArray m_file;
    // Turns null by itself when the dialog is deleted, which is how keysOfAnEditWindow() sees it
    // close.
    QPointer<QWidget> m_dialog;
};

void TestMerkmaleDialog::init()
{
    createWindow();
    load(m_base);
}

void TestMerkmaleDialog::cleanup()
{
    destroyWindow();
}

// Right after "Zusatzdaten", "Info" the last; on while a vehicle's line is shown.
void TestMerkmaleDialog::menuEntryFollowsTheVehicle()
{
    QAction *entry = menuEntry();
    QVERIFY(entry);
    QCOMPARE(entry->text(), u"Merkmale"_s);
    const QList<QAction *> bar = m_window->menuBar()->actions();
    const qsizetype at = bar.indexOf(entry);
    QVERIFY(at > 0);
    QCOMPARE(bar[at - 1]->objectName(), u"zusatzdaten"_s);
    QCOMPARE(bar.last()->text(), u"Info"_s);
    // Exactly one entry may follow this one: at index 5 the bar would hold 7.
    QCOMPARE(bar.size(), at + 2);
    QVERIFY(!entry->isEnabled());

    search(u"LANDSTAL"_s);
    QVERIFY(entry->isEnabled());
    // A vehicle of flying data alone has no flags to edit.
    search(u"RCCOPTER"_s);
    QVERIFY(!entry->isEnabled());
    search(u"IDAHO"_s);
    QVERIFY(entry->isEnabled());
    // Loading leaves no vehicle shown, even for the same bytes again, so the entry has to go off.
    load(m_file);
    QVERIFY(!entry->isEnabled());
}

void TestMerkmaleDialog::everyBoxNamedAndDescribed()
{
    search(u"LANDSTAL"_s);
    QVERIFY(open());
    QTRY_VERIFY(m_dialog->isVisible());
    QCOMPARE(m_dialog->windowTitle(), u"Merkmale von LANDSTAL"_s);
    test::verifyProgramFont(m_dialog);
    for (int bit = 0; bit < flags::Count; ++bit) {
        const flags::Flag &flag = flags::table[static_cast<std::size_t>(bit)];
        QCheckBox *tick = box(bit);
        // Checked before the first use, so a missing box is reported with its bit number instead
        // of ending in a null pointer.
        QVERIFY2(tick, qPrintable(QString::number(bit)));
        QCOMPARE(tick->text(), flag.caption.toString());
        const QString name =
            flag.gameName.isEmpty() ? u"ohne Namen im Spiel"_s : flag.gameName.toString();
        QCOMPARE(tick->toolTip(), name);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(tick);
        QCOMPARE(accessible->text(QAccessible::Name), flag.caption.toString());
        QCOMPARE(accessible->text(QAccessible::Description), name);
        // Each caption whole, inside the page.
        QVERIFY2(tick->fontMetrics().horizontalAdvance(tick->text()) + 20 <= tick->width(),
                 qPrintable(tick->text()));
    }
}

void TestMerkmaleDialog::boxesShowTheBits_data()
{
    QTest::addColumn<QString>("vehicle");
    QTest::addColumn<quint32>("bits");
    QTest::newRow("LANDSTAL, C00B") << u"LANDSTAL"_s << 0xC00Bu;
    // The digits translate directly into boxes: 2000100 has bits 25 and 8 set, 80004 has bits 19
    // and 2.
    QTest::newRow("LINERUN, seven digits") << u"LINERUN"_s << 0x2000100u;
    QTest::newRow("INFERNUS") << u"INFERNUS"_s << 0x4308087u;
    QTest::newRow("a boat") << u"PREDATOR"_s << 0x80004u;
}

void TestMerkmaleDialog::boxesShowTheBits()
{
    QFETCH(QString, vehicle);
    QFETCH(quint32, bits);
    search(vehicle);
    QVERIFY(open());
    // Value 29 of a vehicle's line is its flags token, the same index as the editor's slot 29. The
    // label must quote it as the file spells it.
    const QString text = QString::fromLatin1(valuesOf(m_file, vehicle.toLatin1()).value(29));
    QCOMPARE(ticked(), bits);
    for (int bit = 0; bit < flags::Count; ++bit)
        QVERIFY(box(bit)->isEnabled());
    QCOMPARE(m_dialog->findChild<QLabel *>(u"Label1"_s)->text(),
             u"Merkmale in der Datei: %1 (hexadezimal)"_s.arg(text));
}

void TestMerkmaleDialog::tickWritesOnlyTheFlags_data()
{
    QTest::addColumn<QByteArray>("flags"); // LANDSTAL's, in the file
    QTest::addColumn<int>("bit");
    QTest::addColumn<QByteArray>("written");
    // Bit 4 is 0x10, so C00B becomes C01B; without bit 15, 0x8000, it becomes 400B. The new token
    // keeps lower case and leading zeros (000b to 002b) and grows when the bit lies beyond its
    // digits (bit 20 gives 10C00B).
    QTest::newRow("on") << QByteArray("C00B") << 4 << QByteArray("C01B");
    QTest::newRow("off") << QByteArray("C00B") << 15 << QByteArray("400B");
    QTest::newRow("lower case, leading zeros") << QByteArray("000b") << 5 << QByteArray("002b");
    QTest::newRow("a digit more") << QByteArray("C00B") << 20 << QByteArray("10C00B");
}

// A tick is an unsaved change of the vehicle, and its save writes the flags' token alone.
void TestMerkmaleDialog::tickWritesOnlyTheFlags()
{
    // This local does not hide the namespace in flags::read() below, since a name before :: is
    // never looked up as a variable.
    QFETCH(QByteArray, flags);
    QFETCH(int, bit);
    QFETCH(QByteArray, written);
    load(withLandstalFlags(m_base, flags));
    search(u"LANDSTAL"_s);
    QVERIFY(open());
    QVERIFY(!m_window->isWindowModified());

    box(bit)->click();

    QCOMPARE(m_window->editor().slot(29).toLatin1(), written);
    QVERIFY(m_window->isWindowModified());
    // The question before another vehicle names it.
    m_messages.choices = {Answer::Cancel};
    search(u"IDAHO"_s);
    QCOMPARE(m_messages.asked, QStringList{u"Die Änderungen an LANDSTAL speichern?"_s});
    QCOMPARE(m_window->editor().slot(99), u"LANDSTAL"_s);

    control<QAbstractButton>(u"Command2"_s)->click();
    QCOMPARE(m_messages.texts(), QStringList{successText});
    // The whole file is compared, so a save that touched spacing, another value or another line
    // would fail here.
    QCOMPARE(test::readBytes(work(u"handling.cfg"_s)), withLandstalFlags(m_base, written));
    QVERIFY(!m_window->isWindowModified());
    QCOMPARE(box(bit)->isChecked(), (flags::read(QString::fromLatin1(written)).value >> bit) & 1);
}

void TestMerkmaleDialog::flagsTheGameCannotReadAreNotEdited_data()
{
    QTest::addColumn<QByteArray>("flags");
    QTest::addColumn<QString>("note");
    // The reading stops at the first character that is no hexadecimal digit: 1G gives 1, and keine
    // gives 0. 100000000 needs 33 bits, so it is read as the largest 32-bit value.
    QTest::newRow("a letter beyond F")
        << QByteArray("1G") << u"„1G“ ist keine hexadezimale Zahl: das Spiel liest hier 1."_s;
    QTest::newRow("a word")
        << QByteArray("keine")
        << u"„keine“ ist keine hexadezimale Zahl: das Spiel liest hier 0, kein Merkmal an."_s;
    QTest::newRow("nine digits")
        << QByteArray("100000000")
        << u"„100000000“ hat mehr Stellen, als 32 Merkmale fassen: das Spiel liest hier "
           u"FFFFFFFF, alle Merkmale an."_s;
}

// Every box off, one line on what the game reads, and nothing written for it.
void TestMerkmaleDialog::flagsTheGameCannotReadAreNotEdited()
{
    QFETCH(QByteArray, flags);
    QFETCH(QString, note);
    load(withLandstalFlags(m_base, flags));
    search(u"LANDSTAL"_s);
    QVERIFY(open());
    QCOMPARE(m_dialog->findChild<QLabel *>(u"Label1"_s)->text(), note);
    for (int bit = 0; bit < flags::Count; ++bit) {
        // The boxes stay empty even where the game reads some flags, as for 1G, which it takes as
        // 1. The label alone tells that reading.
        QVERIFY(!box(bit)->isEnabled());
        QVERIFY(!box(bit)->isChecked());
    }
    QVERIFY(!m_window->isWindowModified());
    m_messages.answers = {true}; // the flags are misread by no field
    control<QAbstractButton>(u"Command2"_s)->click();
    QCOMPARE(test::readBytes(work(u"handling.cfg"_s)), withLandstalFlags(m_base, flags));
}

// The dialog shows the vehicle shown, whichever way it was reached, and nothing without one.
void TestMerkmaleDialog::followsTheVehicle()
{
    search(u"LANDSTAL"_s);
    QVERIFY(open());
    QCOMPARE(ticked(), 0xC00Bu);
    pick(u"Combo1"_s, u"IDAHO"_s);
    QCOMPARE(m_dialog->windowTitle(), u"Merkmale von IDAHO"_s);
    QCOMPARE(ticked(), 0x9102u);
    // A preset never touches the flags.
    control<QAction>(u"turbo"_s)->trigger();
    QCOMPARE(ticked(), 0x9102u);
    QCOMPARE(m_window->editor().slot(29), u"9102"_s);
    // The preset has edited IDAHO, so loading may ask about unsaved changes; No lets it go on
    // without them.
    m_messages.choices = {Answer::No};
    load(m_file);
    QVERIFY(m_dialog);
    QCOMPARE(m_dialog->windowTitle(), u"Merkmale"_s);
    QVERIFY(!box(0)->isEnabled());
    QCOMPARE(ticked(), 0u);
}

void TestMerkmaleDialog::keysOfAnEditWindow_data()
{
    QTest::addColumn<bool>("escape"); // else Ctrl+S
    QTest::newRow("Escape closes and keeps the tick") << true;
    QTest::newRow("Ctrl+S saves the tick") << false;
}

// A tick is an unsaved edit of the main window, not a draft of the dialog's: Escape closes the
// dialog and keeps it, Ctrl+S saves it as "save changes" does.
void TestMerkmaleDialog::keysOfAnEditWindow()
{
    QFETCH(bool, escape);
    search(u"LANDSTAL"_s);
    QVERIFY(open());
    // setFocus() takes hold only in an active window, so the test waits for that before it sends
    // keys.
    m_dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
    QVERIFY(m_dialog->toolTip().contains(u"ungespeicherte Änderungen im Hauptfenster"_s));
    QCheckBox *doors = box(4);
    doors->setFocus();
    QTest::keyClick(doors, Qt::Key_Space);
    QCOMPARE(m_window->editor().slot(29), u"C01B"_s);
    if (escape) {
        QTest::keyClick(doors, Qt::Key_Escape);
        // Waits, because the deletion that clears the pointer may come only with later events.
        QTRY_VERIFY(!m_dialog);
        QVERIFY(m_window->isWindowModified());
        QCOMPARE(m_window->editor().slot(29), u"C01B"_s);
        QCOMPARE(test::readBytes(work(u"handling.cfg"_s)), m_base);
    } else {
        QTest::keyClick(doors, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_messages.texts(), QStringList{successText});
        QVERIFY(m_dialog && m_dialog->isVisible());
        QCOMPARE(test::readBytes(work(u"handling.cfg"_s)), withLandstalFlags(m_base, "C01B"));
    }
}

// A class with Q_OBJECT in a .cpp file needs its generated moc code included after the class
// definition, under this file's own name.
QTEST_MAIN(TestMerkmaleDialog)
#include "test_merkmale_dialog.moc"
