#include "document/extra_lines.h"
#include "document/handling_editor.h"
#include "document/number_reading.h"
#include "files/messages.h"
#include "main_window_fixture.h"
#include "test_support.h"
#include "ui/main_window.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QToolTip>
#include <QtTest>

using namespace tarvik;
using namespace Qt::StringLiterals;

namespace {

using test::successText;

// A vehicle with all three kinds: a boat line with two values too many, a full bike line and a
// flying line of twelve values, six short.
QByteArray tripleFile()
{
    const QByteArray standard =
        "TRIPLE"
        + QByteArray(" 1700.0 2.00 5.00 2.00 0.00 0.00 0.00 85 0.85 0.85 0.51 5 160.00 "
                     "20.00 4 D 6.20 0.60 0 35.00 1.70 0.08 0.27 0.23 25000 0.25 -0.15 "
                     "0.50 0.25 C00B 0 1")
              .replace(" ", "  ");
    QByteArray boat = "% TRIPLE";
    for (int k = 1; k <= 16; ++k)
        boat += " 0." + QByteArray::number(k);
    QByteArray bike = "! TRIPLE";
    for (int k = 1; k <= 15; ++k)
        bike += " 1." + QByteArray::number(k);
    QByteArray flying = "$ TRIPLE";
    for (int k = 1; k <= 12; ++k)
        flying += " 2." + QByteArray::number(k);
    return "; drei Arten\r\n" + standard + "\r\n" + boat + "\r\n" + bike + "\r\n" + flying + "\r\n";
}

const extra::Kind &kindAt(int kind)
{
    return extra::kinds[static_cast<std::size_t>(kind)];
}

} // namespace

class TestZusatzDialog : public QObject, public test::WindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void menuEntryFollowsTheVehicle();
    void framesFollowTheVehicle_data();
    void framesFollowTheVehicle();
    void everyBoxNamedAndDescribed();
    void fitsTheScreenAndItsCaptions();
    void shortAndLongLines();
    void editedValueIsSavedAlone();
    void dialogEditsAreUnsavedChanges_data();
    void dialogEditsAreUnsavedChanges();
    void misreadValueIsMarkedAndAskedAbout_data();
    void misreadValueIsMarkedAndAskedAbout();
    void droppedEditsStayDropped();
    void searchFindsTheExtraLinesAsTyped_data();
    void searchFindsTheExtraLinesAsTyped();
    void invalidValueIsRefusedBeforeAnyQuestion();
    void showingAgainOnlyRaises();
    void keysOfAnEditWindow_data();
    void keysOfAnEditWindow();

private:
    QAction *menuEntry() const { return control<QAction>(u"zusatzdaten"_s); }
    QWidget *open()
    {
        menuEntry()->trigger();
        m_dialog = m_window->findChild<QWidget *>(u"Zusatz"_s);
        return m_dialog;
    }
    QLineEdit *box(int kind, int index) const
    {
        return m_dialog->findChild<QLineEdit *>(
            u"%1(%2)"_s.arg(kindAt(kind).boxName).arg(index + 1));
    }
    QGroupBox *frame(int kind) const
    {
        return m_dialog->findChild<QGroupBox *>(kindAt(kind).frameName.toString());
    }

    QByteArray m_file;
    QPointer<QWidget> m_dialog;
};

void TestZusatzDialog::init()
{
    createWindow();
    m_file = test::readBytes(test::dataPath(u"extra/each-kind-crlf/input.cfg"_s));
    loadIntoWindow(m_file, u"handling.cfg"_s);
}

void TestZusatzDialog::cleanup()
{
    destroyWindow();
}

void TestZusatzDialog::menuEntryFollowsTheVehicle()
{
    QAction *entry = menuEntry();
    QVERIFY(entry);
    QCOMPARE(entry->text(), u"Zusatzdaten"_s);
    // A top-level entry between "Multituning" and "Merkmale"; "Info" stays the last.
    const QList<QAction *> bar = m_window->menuBar()->actions();
    const qsizetype at = bar.indexOf(entry);
    QVERIFY(at > 0 && at + 2 < bar.size());
    QCOMPARE(bar[at - 1]->objectName(), u"multituning"_s);
    QCOMPARE(bar[at + 1]->objectName(), u"merkmale"_s);
    QCOMPARE(bar[at + 2]->text(), u"Info"_s);
    QCOMPARE(bar.size(), at + 3);
    QVERIFY(!entry->isEnabled());

    search(u"LANDSTAL"_s);
    QVERIFY(!entry->isEnabled());
    search(u"predator"_s);
    QVERIFY(entry->isEnabled());
    // A vehicle that is not found leaves PREDATOR the one located.
    search(u"ABSENT"_s);
    QVERIFY(entry->isEnabled());
    search(u"LANDSTAL"_s);
    QVERIFY(!entry->isEnabled());
    search(u"SPARROW"_s);
    QVERIFY(entry->isEnabled());
    // Loading a file locates nothing.
    loadIntoWindow(m_file, u"handling.cfg"_s);
    QVERIFY(!entry->isEnabled());
}

void TestZusatzDialog::framesFollowTheVehicle_data()
{
    QTest::addColumn<QString>("vehicle");
    QTest::addColumn<int>("kind"); // -1: none
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("boat") << u"PREDATOR"_s << extra::Boat << QByteArray("% PREDATOR");
    QTest::newRow("bike") << u"BIKE"_s << extra::Bike << QByteArray("! BIKE");
    QTest::newRow("flying") << u"SPARROW"_s << extra::Flying << QByteArray("$ SPARROW");
    QTest::newRow("none") << u"LANDSTAL"_s << -1 << QByteArray();
}

void TestZusatzDialog::framesFollowTheVehicle()
{
    QFETCH(QString, vehicle);
    QFETCH(int, kind);
    QFETCH(QByteArray, line);
    search(u"SPARROW"_s);
    QVERIFY(open());
    QVERIFY(m_dialog->isVisible());
    QVERIFY(!m_dialog->isModal());
    QVERIFY(m_window->isEnabled());

    search(vehicle);
    for (int k = 0; k < extra::KindCount; ++k)
        QCOMPARE(frame(k)->isVisible(), k == kind);
    auto *label = m_dialog->findChild<QLabel *>(u"Label1"_s);
    if (kind < 0) {
        QCOMPARE(label->text(), u"Das gewählte Fahrzeug hat keine Zusatzdaten."_s);
        return;
    }
    QCOMPARE(label->text(), u"Zusatzdaten von %1"_s.arg(vehicle));
    QCOMPARE(frame(kind)->title(), kindAt(kind).title.toString());
    const qsizetype start = m_file.indexOf("\n" + line + ' ') + 1;
    const QStringList values =
        test::tokensOf(QString::fromLatin1(m_file.mid(start, m_file.indexOf('\r', start) - start)))
            .mid(2);
    QCOMPARE(values.size(), extra::valueCount(kind));
    for (int index = 0; index < values.size(); ++index) {
        QCOMPARE(box(kind, index)->text(), values[index]);
        QVERIFY(box(kind, index)->isEnabled());
    }
}

void TestZusatzDialog::everyBoxNamedAndDescribed()
{
    search(u"PREDATOR"_s);
    QVERIFY(open());
    // Every control is there from the start, also those of the kinds PREDATOR has not.
    for (int kind = 0; kind < extra::KindCount; ++kind) {
        QVERIFY(frame(kind));
        for (int index = 0; index < extra::valueCount(kind); ++index) {
            const extra::Value &value = kindAt(kind).values[static_cast<std::size_t>(index)];
            QLineEdit *edit = box(kind, index);
            QVERIFY2(edit, qPrintable(value.caption.toString()));
            QCOMPARE(edit->toolTip(), value.gameName.toString());
            QCOMPARE(edit->accessibleDescription(), value.gameName.toString());
            QCOMPARE(edit->parentWidget(), frame(kind));
        }
        QVERIFY(!box(kind, extra::valueCount(kind)));
        QVERIFY(
            m_dialog->findChild<QLineEdit *>(kindAt(kind).frameName.toString() + u"_weitere"_s));
    }
    QCOMPARE(box(extra::Boat, 0)->objectName(), u"Boot(1)"_s);
    QCOMPARE(box(extra::Bike, 14)->objectName(), u"Motorrad(15)"_s);
    QCOMPARE(box(extra::Flying, 17)->objectName(), u"Flug(18)"_s);
    QCOMPARE(box(extra::Boat, 13)->toolTip(), u"LookLRBehindCamHeight"_s);
}

void TestZusatzDialog::fitsTheScreenAndItsCaptions()
{
    search(u"PREDATOR"_s);
    QVERIFY(open());
    // Moved to the screen's lower right corner, then grown from one frame to three: it stays
    // on its screen.
    const QRect area = m_dialog->screen()->availableGeometry();
    const QSize small = m_dialog->frameGeometry().size();
    m_dialog->move(area.right() + 1 - small.width(), area.bottom() + 1 - small.height());
    QVERIFY(area.contains(m_dialog->frameGeometry()));
    loadIntoWindow(tripleFile(), u"handling.cfg"_s);
    search(u"TRIPLE"_s);
    QVERIFY(m_dialog->frameGeometry().width() > small.width());
    // On each axis inside the area, or at its start where the dialog is larger.
    const QRect placed = m_dialog->frameGeometry();
    QVERIFY2(placed.width() > area.width()
                 ? placed.left() == area.left()
                 : placed.left() >= area.left() && placed.right() <= area.right(),
             qPrintable(u"%1,%2 %3×%4"_s.arg(placed.x())
                            .arg(placed.y())
                            .arg(placed.width())
                            .arg(placed.height())));
    QVERIFY(placed.height() > area.height()
                ? placed.top() == area.top()
                : placed.top() >= area.top() && placed.bottom() <= area.bottom());
    QCOMPARE(m_dialog->windowTitle(), u"Zusatzdaten"_s);
    test::verifyProgramFont(m_dialog);
    QCOMPARE(m_dialog->minimumSize(), m_dialog->maximumSize());
    // All three frames and the boat's extra values, with room left for a title bar and a task
    // bar on a 1366×768 screen.
    QVERIFY2(m_dialog->width() <= 1366 && m_dialog->height() <= 768 - 80,
             qPrintable(u"%1×%2"_s.arg(m_dialog->width()).arg(m_dialog->height())));
    QRect previous;
    for (int kind = 0; kind < extra::KindCount; ++kind) {
        QGroupBox *shown = frame(kind);
        QVERIFY(shown->isVisible());
        QVERIFY(m_dialog->rect().contains(shown->geometry()));
        QVERIFY(!shown->geometry().intersects(previous));
        previous = shown->geometry();
        for (const QLineEdit *edit : shown->findChildren<QLineEdit *>()) {
            if (edit->isVisible())
                QVERIFY(shown->rect().contains(edit->geometry()));
        }
        for (const QLabel *caption : shown->findChildren<QLabel *>())
            test::verifyTextFits(caption);
    }
}

void TestZusatzDialog::shortAndLongLines()
{
    loadIntoWindow(tripleFile(), u"handling.cfg"_s);
    search(u"TRIPLE"_s);
    QVERIFY(open());

    // The flying line holds twelve of eighteen values: the rest cannot be filled.
    for (int index = 0; index < extra::valueCount(extra::Flying); ++index) {
        QLineEdit *edit = box(extra::Flying, index);
        QCOMPARE(edit->isEnabled(), index < 12);
        QCOMPARE(edit->text(), index < 12 ? u"2.%1"_s.arg(index + 1) : QString());
    }
    QVERIFY(!m_dialog->findChild<QLineEdit *>(u"flug_weitere"_s)->isVisible());

    // The boat line's two extra values are shown, and cannot be edited.
    auto *rest = m_dialog->findChild<QLineEdit *>(u"boot_weitere"_s);
    QVERIFY(rest->isVisible());
    QVERIFY(rest->isReadOnly());
    QCOMPARE(rest->text(), u"0.15 0.16"_s);
    QCOMPARE(box(extra::Boat, 13)->text(), u"0.14"_s);
    QVERIFY(!m_dialog->findChild<QLineEdit *>(u"motorrad_weitere"_s)->isVisible());

    // A save writes the edited values and keeps every token of every line.
    QTest::keyClicks(box(extra::Flying, 11), u"5"_s);
    box(extra::Boat, 0)->selectAll();
    QTest::keyClicks(box(extra::Boat, 0), u"9"_s);
    control<QPushButton>(u"Command2"_s)->click();
    QByteArray expected = tripleFile();
    expected.replace("% TRIPLE 0.1 ", "% TRIPLE 9 ").replace(" 2.12\r\n", " 2.125\r\n");
    QCOMPARE(test::readBytes(work(u"handling.cfg"_s)), expected);
    QCOMPARE(box(extra::Flying, 11)->text(), u"2.125"_s);
}

void TestZusatzDialog::editedValueIsSavedAlone()
{
    search(u"PREDATOR"_s);
    QVERIFY(open());
    QLineEdit *thrust = box(extra::Boat, 0);
    QCOMPARE(thrust->text(), u"0.790"_s);
    thrust->selectAll();
    QTest::keyClicks(thrust, u"0.850"_s);
    QCOMPARE(m_window->editor().extraValue(extra::Boat, 0), u"0.850"_s);

    control<QPushButton>(u"Command2"_s)->click();

    QCOMPARE(m_messages.texts(), QStringList{successText});
    QByteArray expected = m_file;
    QCOMPARE(expected.count("% PREDATOR 0.790 "), 1);
    expected.replace("% PREDATOR 0.790 ", "% PREDATOR 0.850 ");
    QCOMPARE(test::readBytes(work(u"handling.cfg"_s)), expected);
    // The re-read shows the saved value, and the dialog still follows PREDATOR.
    QCOMPARE(thrust->text(), u"0.850"_s);
    QVERIFY(!m_window->editor().extra().isModified());
}

void TestZusatzDialog::dialogEditsAreUnsavedChanges_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("shownAfter"); // the vehicle the window shows after the answer
    QTest::addColumn<bool>("saved");
    QTest::newRow("Ja") << Answer::Yes << u"LANDSTAL"_s << true;
    QTest::newRow("Nein") << Answer::No << u"LANDSTAL"_s << false;
    QTest::newRow("Abbrechen") << Answer::Cancel << u"PREDATOR"_s << false;
}

void TestZusatzDialog::dialogEditsAreUnsavedChanges()
{
    QFETCH(Answer, answer);
    QFETCH(QString, shownAfter);
    QFETCH(bool, saved);
    search(u"PREDATOR"_s);
    QVERIFY(open());
    QVERIFY(!m_window->isWindowModified());
    QLineEdit *thrust = box(extra::Boat, 0);
    thrust->selectAll();
    QTest::keyClicks(thrust, u"0.850"_s);
    QVERIFY(m_window->isWindowModified());
    // Typed back to what the file holds, nothing is unsaved any more.
    thrust->selectAll();
    QTest::keyClicks(thrust, u"0.790"_s);
    QVERIFY(!m_window->isWindowModified());
    thrust->selectAll();
    QTest::keyClicks(thrust, u"0.850"_s);

    m_messages.choices = {answer};
    search(u"LANDSTAL"_s);

    QCOMPARE(m_messages.asked, QStringList{u"Die Änderungen an PREDATOR speichern?"_s});
    QCOMPARE(m_window->editor().slot(CarRecord::IdentifierSlot), shownAfter);
    QByteArray expected = m_file;
    if (saved)
        expected.replace("% PREDATOR 0.790 ", "% PREDATOR 0.850 ");
    QCOMPARE(test::readBytes(work(u"handling.cfg"_s)), expected);
    QCOMPARE(m_window->isWindowModified(), answer == Answer::Cancel);
    // The dialog follows: on "Abbrechen" it still holds the edit.
    QCOMPARE(frame(extra::Boat)->isVisible(), answer == Answer::Cancel);
    if (answer == Answer::Cancel)
        QCOMPARE(thrust->text(), u"0.850"_s);
}

void TestZusatzDialog::misreadValueIsMarkedAndAskedAbout_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("misread");
    QTest::newRow("decimal point") << u"1.5"_s << false;
    QTest::newRow("exponent") << u"-1e3"_s << false;
    QTest::newRow("decimal comma") << u"1,5"_s << true;
    QTest::newRow("letters") << u"schnell"_s << true;
}

void TestZusatzDialog::misreadValueIsMarkedAndAskedAbout()
{
    QFETCH(QString, typed);
    QFETCH(bool, misread);
    search(u"SPARROW"_s);
    QVERIFY(open());
    QLineEdit *yaw = box(extra::Flying, 2);
    yaw->selectAll();
    QTest::keyClicks(yaw, typed);
    QCOMPARE(yaw->property("misread").toBool(), misread);
    // The value's name, what the game reads, then what the original file holds there.
    const QString original = QString::fromLatin1(test::valuesOf(m_file, "$").value(3));
    QCOMPARE(yaw->toolTip(),
             u"Yaw\n"_s + (misread ? misreadHint(typed, extra::ValueNumber) + u'\n' : QString())
                 + u"Im Original: "_s + original);

    // "Nein" to the question: nothing is written, and the value stays for the user to mend.
    m_messages.answers = {false};
    control<QPushButton>(u"Command2"_s)->click();
    QCOMPARE(m_messages.asked.size(), misread ? 1 : 0);
    if (misread) {
        QVERIFY2(m_messages.asked[0].contains(u"Gieren (Flugdaten): „%1“"_s.arg(typed)),
                 qPrintable(m_messages.asked[0]));
        QCOMPARE(test::readBytes(work(u"handling.cfg"_s)), m_file);
        QCOMPARE(yaw->text(), typed);
    } else {
        QCOMPARE(m_messages.texts(), QStringList{successText});
    }
}

// "Nein" drops the boat data typed for PREDATOR: none of it shows, or is saved, in the next boat's.
void TestZusatzDialog::droppedEditsStayDropped()
{
    // SPEEDER with a line of its own, PREDATOR's values under its name, and a boat line.
    const QByteArray predator =
        m_file.mid(m_file.indexOf("PREDATOR  "), m_file.indexOf('\n', m_file.indexOf("PREDATOR  "))
                                                     - m_file.indexOf("PREDATOR  ") + 1);
    const QByteArray file = m_file + QByteArray(predator).replace("PREDATOR", "SPEEDER")
                            + "% SPEEDER 0.650 0.500 0.500 8.000 0.700 -0.500 3.000 0.700 0.998 "
                              "0.999 0.850 0.980 0.960 4.000\r\n";
    loadIntoWindow(file, u"handling.cfg"_s);
    search(u"PREDATOR"_s);
    QVERIFY(open());
    QLineEdit *thrust = box(extra::Boat, 0);
    thrust->selectAll();
    QTest::keyClicks(thrust, u"0.850"_s);
    m_messages.choices = {Answer::No};

    search(u"SPEEDER"_s);

    QCOMPARE(m_messages.asked, QStringList{u"Die Änderungen an PREDATOR speichern?"_s});
    QCOMPARE(m_window->editor().slot(CarRecord::IdentifierSlot), u"SPEEDER"_s);
    QCOMPARE(thrust->text(), u"0.650"_s);
    QVERIFY(!m_window->isWindowModified());
    m_messages.shown.clear();
    control<QPushButton>(u"Command2"_s)->click();
    QCOMPARE(m_messages.texts(), QStringList{successText});
    QCOMPARE(test::readBytes(work(u"handling.cfg"_s)), file);
}

void TestZusatzDialog::searchFindsTheExtraLinesAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("vehicle");
    QTest::addColumn<QString>("thrust"); // the boat line's first value
    QTest::newRow("lower case") << u"predator"_s << u"PREDATOR"_s << u"0.790"_s;
    QTest::newRow("a blank after the name") << u"PREDATOR "_s << u"PREDATOR"_s << u"0.790"_s;
    QTest::newRow("extra lines only, in lower case with a blank after")
        << u"speeder "_s << u"SPEEDER"_s << u"0.650"_s;
}

// The search finds a vehicle as the list names it, whatever the case and the blanks after it,
// and its extra lines with it, those of a vehicle without a line of its own too.
void TestZusatzDialog::searchFindsTheExtraLinesAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, vehicle);
    QFETCH(QString, thrust);
    loadIntoWindow(m_file
                       + "% SPEEDER 0.650 0.500 0.500 8.000 0.700 -0.500 3.000 0.700 0.998 0.999 "
                         "0.850 0.980 0.960 4.000\r\n",
                   u"handling.cfg"_s);

    search(typed);

    QCOMPARE(m_window->editor().slot(CarRecord::IdentifierSlot), vehicle);
    QVERIFY(menuEntry()->isEnabled());
    QVERIFY(open());
    QVERIFY(frame(extra::Boat)->isVisible());
    QCOMPARE(box(extra::Boat, 0)->text(), thrust);
}

// A value of an extra line that is no one value is refused before the question about numbers
// the game reads otherwise: a "Ja" there would only lead to the refusal.
void TestZusatzDialog::invalidValueIsRefusedBeforeAnyQuestion()
{
    search(u"PREDATOR"_s);
    QVERIFY(open());
    // A decimal comma in PREDATOR's own line, which the game reads as 1.
    auto *grip = control<QLineEdit>(u"Text(8)"_s);
    grip->setText(u"1,5"_s);
    Q_EMIT grip->textEdited(grip->text());
    QLineEdit *thrust = box(extra::Boat, 0);
    thrust->selectAll();
    QTest::keyClicks(thrust, u"0 8"_s);
    m_messages.answers = {true};

    control<QPushButton>(u"Command2"_s)->click();

    QCOMPARE(m_messages.asked, QStringList());
    QCOMPARE(m_messages.shown.size(), 1);
    QCOMPARE(m_messages.shown[0].icon, MessageIcon::Critical);
    QVERIFY2(m_messages.shown[0].text.startsWith(u"Das Feld „"_s),
             qPrintable(m_messages.shown[0].text));
    QCOMPARE(test::readBytes(work(u"handling.cfg"_s)), m_file);
}

void TestZusatzDialog::showingAgainOnlyRaises()
{
    search(u"PREDATOR"_s);
    QVERIFY(open());
    QVERIFY(open());
    QCOMPARE(m_window->findChildren<QWidget *>(u"Zusatz"_s).size(), 1);
    // Closed, it is gone; the main window takes it along.
    m_dialog->close();
    QTRY_VERIFY(!m_dialog);
    QVERIFY(open());
    test::clickCloseBox(m_window.get());
    QTRY_VERIFY(!m_dialog || !m_dialog->isVisible());
}

void TestZusatzDialog::keysOfAnEditWindow_data()
{
    QTest::addColumn<bool>("escape"); // else Ctrl+S
    QTest::newRow("Escape closes and keeps the edit") << true;
    QTest::newRow("Ctrl+S saves the edit") << false;
}

// What was typed is an unsaved edit of the main window, not a draft of the dialog's own: Escape
// closes the dialog and keeps it, Ctrl+S saves it as "save changes" does. The tool tip says so.
void TestZusatzDialog::keysOfAnEditWindow()
{
    QFETCH(bool, escape);
    search(u"PREDATOR"_s);
    QVERIFY(open());
    m_dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
    auto *label = m_dialog->findChild<QLabel *>(u"Label1"_s);
    QHelpEvent help(QEvent::ToolTip, label->rect().center(), label->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(label, &help);
    QTRY_VERIFY(QToolTip::text().contains(u"ungespeicherte Änderungen im Hauptfenster"_s));
    QVERIFY(QToolTip::text().contains(u"„save changes“ (Strg+S)"_s));
    QVERIFY(QToolTip::text().contains(u"Escape schließt dieses Fenster und behält sie"_s));

    QLineEdit *thrust = box(extra::Boat, 0);
    thrust->setFocus();
    thrust->selectAll();
    QTest::keyClicks(thrust, u"0.850"_s);
    QByteArray expected = m_file;
    if (escape) {
        QTest::keyClick(thrust, Qt::Key_Escape);
        QTRY_VERIFY(!m_dialog);
        QVERIFY(m_window->isWindowModified());
        QCOMPARE(m_window->editor().extraValue(extra::Boat, 0), u"0.850"_s);
        QVERIFY(m_messages.shown.isEmpty());
    } else {
        QTest::keyClick(thrust, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_messages.texts(), QStringList{successText});
        QVERIFY(m_dialog && m_dialog->isVisible());
        QVERIFY(!m_window->isWindowModified());
        expected.replace("% PREDATOR 0.790 ", "% PREDATOR 0.850 ");
    }
    QCOMPARE(test::readBytes(work(u"handling.cfg"_s)), expected);
}

QTEST_MAIN(TestZusatzDialog)
#include "test_zusatz_dialog.moc"
