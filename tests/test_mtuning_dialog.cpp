/*
 * Drives the dialog that gives many vehicles the same six tuning values in one batch, from typed
 * text to stored settings and the saved file. The file is loaded as mein.cfg while the batch
 * writes handling.cfg, so the presence of handling.cfg tells whether a batch has run. open() sets
 * m_dialog, which box(), type() and typeRows() rely on. Tests of a refused or abandoned start
 * check that the settings store and the output file stay untouched. A simulated write fault lasts
 * until it is reset, which cleanup() does after each test.
 */
#include "document/handling_editor.h"
#include "files/save_file.h"
#include "main_window_fixture.h"
#include "settings/settings_store.h"
#include "test_support.h"
#include "tuning/multituning.h"
#include "ui/main_window.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

using namespace tarvik;
using namespace Qt::StringLiterals;
using test::valuesOf;

namespace {

// The stored values are looked up under these literal names, so changing either in the program
// would lose what users have already stored.
const QString application = u"GTA Tarvik"_s;
const QString section = u"Multituning"_s;

} // namespace

class TestMtuningDialog : public QObject, public test::WindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void layoutAndCaptions();
    void labelsFit_data();
    void labelsFit();
    void boxesNamedAfterTheirLabels_data();
    void boxesNamedAfterTheirLabels();
    void focusOrder();
    void opensWithStoredOrStartTexts_data();
    void opensWithStoredOrStartTexts();
    void okStoresRunsTheBatchAndCloses();
    void leavingStoresNothing_data();
    void leavingStoresNothing();
    void keysLeaveItOpen_data();
    void keysLeaveItOpen();
    void refusedStartChangesNothing_data();
    void refusedStartChangesNothing();
    void batchRunsWhereTheStoreCannotKeepTheValues_data();
    void batchRunsWhereTheStoreCannotKeepTheValues();
    void valueTheGameMisreadsIsAskedAbout_data();
    void valueTheGameMisreadsIsAskedAbout();
    void showingAgainOnlyRaises();
    void offWhileTheMainWindowIs_data();
    void offWhileTheMainWindowIs();

private:
    QWidget *open();
    QLineEdit *box(int index) const
    {
        // Null without an open dialog. The index is the one in the object name, which is not the
        // row: box 5 sits at the top.
        return m_dialog ? m_dialog->findChild<QLineEdit *>(u"Text(%1)"_s.arg(index)) : nullptr;
    }
    void type(int index, const QString &text)
    {
        // Key clicks add to the text already there, so the stored or start text has to go first.
        box(index)->clear();
        QTest::keyClicks(box(index), text);
    }
    // The rows from top to bottom hold the boxes 5, 0, 1, 2, 3, 4.
    void typeRows(const QStringList &rows)
    {
        // The list must hold six texts. rows[0] goes to box 5, rows[1] to box 0 and rows[5] to box
        // 4.
        const int boxes[] = {5, 0, 1, 2, 3, 4};
        for (int row = 0; row < 6; ++row)
            type(boxes[row], rows[row]);
    }
    bool storeIsEmpty() const
    {
        // Goes through the six addresses of the settings themselves; an empty text counts as
        // nothing stored.
        for (const settings::Address &address : settings::multituning) {
            if (!m_store->getSetting(address).isEmpty())
                return false;
        }
        return true;
    }

    // Turns null when the dialog is deleted, so the tests wait for that to see it closed.
    QPointer<QWidget> m_dialog;
};

void TestMtuningDialog::init()
{
    createWindow();
    loadIntoWindow(test::readBytes(test::dataPath(u"handling-complete.cfg"_s)), u"mein.cfg"_s);
    // What the open dialog's OK shows, so that the batch has something to give back.
    m_window->findChild<QLabel *>(u"stat"_s)->setText(work(u"mein.cfg"_s));
}

void TestMtuningDialog::cleanup()
{
    // Also reset here because a failed check leaves its test at once, before the test's own reset,
    // and the fault would then hit the next one.
    setWriteFault({});
    destroyWindow();
}

QWidget *TestMtuningDialog::open()
{
    // Safe to call twice in a test: with the dialog already open it gives back the same one.
    m_window->findChild<QAction *>(u"multituning"_s)->trigger();
    m_dialog = m_window->findChild<QWidget *>(u"Mtuning"_s);
    return m_dialog;
}

void TestMtuningDialog::layoutAndCaptions()
{
    QVERIFY(open());
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_dialog->windowTitle(), u"Multituning"_s);
    QVERIFY(m_dialog->windowFlags() & Qt::Tool);
    QCOMPARE(m_dialog->size(), QSize(466, 298));
    // What the batch writes besides the six values is said, whole, inside the window.
    auto *fixed = m_dialog->findChild<QLabel *>(u"Label2"_s);
    QCOMPARE(fixed->text(), u"Außerdem erhält jedes Auto: Antrieb „4-Rad“, Motortyp „Benzin“, "
                            u"ABS „Ja“ und Preis 99999999."_s);
    // At 96 dpi 15 twips make a pixel, which puts the label at 16, 224 with a size of 425 by 33.
    QCOMPARE(fixed->geometry(), twipsRect(240, 3360, 6375, 495));
    QVERIFY(fixed->wordWrap());
    // The height the wrapped text needs at this width must not exceed the label's own, or its last
    // line would be cut off.
    QVERIFY(fixed->heightForWidth(fixed->width()) <= fixed->height());
    QVERIFY(m_dialog->rect().contains(fixed->geometry()));
    QCOMPARE(m_dialog->findChild<QPushButton *>(u"Command1"_s)->geometry(),
             twipsRect(1320, 3960, 1815, 375));
    QCOMPARE(m_dialog->findChild<QLabel *>(u"label(3)"_s)->text(), u"Neues Zentrum der Masse Z "_s);
    QCOMPARE(m_dialog->findChild<QLabel *>(u"label(5)"_s)->text(), u"Neuer Grip Multiplikator"_s);
    QCOMPARE(m_dialog->findChild<QLabel *>(u"label(4)"_s)->text(), u"Neue Bremsstärke"_s);
    QVERIFY(m_dialog->findChild<QLabel *>(u"Label1"_s)->wordWrap());
    for (const char *name : {"Command1", "Command2"}) {
        // With a default button, Return in a box would start the batch; keysLeaveItOpen() checks
        // the effect.
        auto *button = m_dialog->findChild<QPushButton *>(QLatin1String(name));
        QVERIFY(!button->isDefault() && !button->autoDefault());
    }
    QCOMPARE(m_dialog->findChild<QPushButton *>(u"Command2"_s)->text(), u"Abbrechen"_s);
    // The top row holds box 5, the next box 0.
    QVERIFY(box(5)->y() < box(0)->y());
    QVERIFY(box(3)->y() < box(4)->y());
    // The dialog is not modal: the main window stays usable beside it.
    QVERIFY(m_window->isEnabled());
    // A window of its own: it does not inherit the main window's font.
    test::verifyProgramFont(m_dialog);
    test::verifyProgramFont(m_dialog->findChild<QPushButton *>(u"Command1"_s));
}

void TestMtuningDialog::labelsFit_data()
{
    QTest::addColumn<int>("index");
    for (int index = 0; index < 6; ++index)
        QTest::addRow("label(%d)", index) << index;
}

void TestMtuningDialog::labelsFit()
{
    QFETCH(int, index);
    QVERIFY(open());
    test::verifyTextFits(m_dialog->findChild<QLabel *>(u"label(%1)"_s.arg(index)));
}

void TestMtuningDialog::boxesNamedAfterTheirLabels_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("label");
    QTest::newRow("Text(0)") << 0 << u"Neue Höchstgeschwindigkeit"_s;
    QTest::newRow("Text(1)") << 1 << u"Neue Beschleunigung"_s;
    QTest::newRow("Text(2)") << 2 << u"Neuer Schadenmultiplikator"_s;
    // The blank at the end belongs to the caption, and the comparisons below include it.
    QTest::newRow("Text(3)") << 3 << u"Neues Zentrum der Masse Z "_s;
    QTest::newRow("Text(4)") << 4 << u"Neue Bremsstärke"_s;
    QTest::newRow("Text(5)") << 5 << u"Neuer Grip Multiplikator"_s;
}

void TestMtuningDialog::boxesNamedAfterTheirLabels()
{
    QFETCH(int, index);
    QFETCH(QString, label);
    QVERIFY(open());
    QCOMPARE(m_dialog->findChild<QLabel *>(u"label(%1)"_s.arg(index))->text(), label);
    QCOMPARE(QAccessible::queryAccessibleInterface(box(index))->text(QAccessible::Name), label);
    // The buddy ties label and box together; from it Qt can also derive the box's accessible name
    // checked above.
    QCOMPARE(m_dialog->findChild<QLabel *>(u"label(%1)"_s.arg(index))->buddy(), box(index));
}

void TestMtuningDialog::focusOrder()
{
    QVERIFY(open());
    // The focus starts in box 0, the second row, although box 5 stands above it.
    QCOMPARE(m_dialog->focusWidget(), box(0));
    QStringList order;
    QWidget *widget = box(0);
    // Eight stops are six boxes and two buttons. The chain is a ring that also holds widgets Tab
    // does not reach, such as labels, so these are passed over without being counted.
    while (order.size() < 8) {
        if (widget->focusPolicy() & Qt::TabFocus)
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    }
    QCOMPARE(order, (QStringList{u"Text(0)"_s, u"Text(1)"_s, u"Text(2)"_s, u"Text(3)"_s,
                                 u"Text(4)"_s, u"Command1"_s, u"Command2"_s, u"Text(5)"_s}));
}

void TestMtuningDialog::opensWithStoredOrStartTexts_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("nothing stored")
        << false << QStringList{u"2.5"_s, u"500"_s, u"70"_s, u"0"_s, u"-1.4"_s, u"20"_s};
    // Stored texts come back exactly as they were, even with a comma, a leading blank or no number
    // at all: opening neither checks nor tidies them.
    QTest::newRow("stored texts") << true << QStringList{u"1,5"_s, u" 300"_s, u"x"_s,
                                                         u"0.5"_s, u"-2"_s,   u"9"_s};
}

void TestMtuningDialog::opensWithStoredOrStartTexts()
{
    QFETCH(bool, stored);
    QFETCH(QStringList, rows);
    if (stored) {
        // The keys of the rows from top to bottom.
        const QStringList keys{u"Grip Multiplikator"_s,  u"Höchstgeschwindigkeit"_s,
                               u"Beschleunigung"_s,      u"Schadenmultiplikator"_s,
                               u"Massenmittelpunkt Z"_s, u"Bremsstärke"_s};
        // Saved under literal keys in row order, so this also pins which key belongs to which row.
        for (qsizetype i = 0; i < keys.size(); ++i)
            QVERIFY(m_store->saveSetting(application, section, keys[i], rows[i]));
    }
    QVERIFY(open());
    const int boxes[] = {5, 0, 1, 2, 3, 4};
    for (int row = 0; row < 6; ++row)
        QCOMPARE(box(boxes[row])->text(), rows[row]);
}

void TestMtuningDialog::okStoresRunsTheBatchAndCloses()
{
    // Shows the first vehicle, LANDSTAL, so that the end of the test can check that the batch
    // leaves it shown.
    pick(QStringLiteral("Combo1"), 0);
    QVERIFY(open());
    typeRows({u"2.5"_s, u"500"_s, u"70"_s, u"0"_s, u"-1.4"_s, u"20"_s});
    QTest::mouseClick(m_dialog->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);

    QCOMPARE(m_messages.texts(), QStringList{u"handling.cfg wurde erfolgreich gespeichert!"_s});
    QTRY_VERIFY(!m_dialog);
    QCOMPARE(m_store->getSetting(application, section, u"Grip Multiplikator"_s), u"2.5"_s);
    QCOMPARE(m_store->getSetting(application, section, u"Massenmittelpunkt Z"_s), u"-1.4"_s);
    QCOMPARE(m_store->getSetting(application, section, u"Bremsstärke"_s), u"20"_s);
    // One vehicle stands for the batch, and not the one shown. Value 8 is the grip, 6 the Z of the
    // centre of mass and 24 the price, which the batch fixes at 99999999.
    const QList<QByteArray> values = valuesOf(test::readBytes(work(u"handling.cfg"_s)), "BLOODRB");
    QCOMPARE(values.value(8), QByteArray("2.5"));
    QCOMPARE(values.value(6), QByteArray("-1.4"));
    QCOMPARE(values.value(24), QByteArray("99999999"));
    QCOMPARE(m_window->findChild<QProgressBar *>(u"ProgressBar1"_s)->value(), 100);
    // While the batch runs this label may show something else; afterwards the text set in init()
    // has to be back.
    QCOMPARE(m_window->findChild<QLabel *>(u"stat"_s)->text(), work(u"mein.cfg"_s));
    QCOMPARE(m_window->findChild<QLineEdit *>(u"Text(99)"_s)->text(), u"LANDSTAL"_s);

    QVERIFY(open());
    QCOMPARE(box(5)->text(), u"2.5"_s);
    QCOMPARE(box(3)->text(), u"-1.4"_s);
}

void TestMtuningDialog::leavingStoresNothing_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Abbrechen") << u"Abbrechen"_s;
    QTest::newRow("close box") << u"close box"_s;
    QTest::newRow("Escape, as Abbrechen") << u"Escape"_s;
}

void TestMtuningDialog::leavingStoresNothing()
{
    QFETCH(QString, way);
    QVERIFY(open());
    // These texts differ from the start texts, so anything kept by mistake would show. Box 0 gets
    // "2" here and must offer "500" again at the end.
    typeRows({u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s});
    if (way == u"close box")
        test::clickCloseBox(m_dialog);
    else if (way == u"Escape")
        QTest::keyClick(box(2), Qt::Key_Escape);
    else
        QTest::mouseClick(m_dialog->findChild<QPushButton *>(u"Command2"_s), Qt::LeftButton);
    QTRY_VERIFY(!m_dialog);
    QVERIFY(storeIsEmpty());
    QVERIFY(!QFile::exists(work(u"handling.cfg"_s)));
    QVERIFY(m_messages.shown.isEmpty());
    QVERIFY(open());
    QCOMPARE(box(0)->text(), u"500"_s);
}

void TestMtuningDialog::valueTheGameMisreadsIsAskedAbout_data()
{
    QTest::addColumn<QStringList>("rows"); // from top to bottom
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<bool>("answer");
    const QStringList defaults{u"2.5"_s, u"500"_s, u"70"_s, u"0"_s, u"-1.4"_s, u"20"_s};
    QTest::newRow("start texts") << defaults << QStringList() << false;
    // Signs, exponents and a missing digit on one side of the point are read in full, so none of
    // these texts may be asked about.
    QTest::newRow("C notation") << QStringList{u"+1.5e0"_s, u".5"_s, u"1E3"_s,
                                               u"-0"_s,     u"1."_s, u"-2"_s}
                                << QStringList() << false;
    // The game reads a number up to the first character that does not fit: "1,5" gives 1, "5-"
    // gives 5, and "schnell" has no number at its start and gives 0.
    const QStringList misread{u"1,5"_s, u"500"_s, u"schnell"_s, u"0"_s, u"-1.4"_s, u"5-"_s};
    const QStringList lines{u"Neuer Grip Multiplikator: „1,5“ liest das Spiel als 1"_s,
                            u"Neue Beschleunigung: „schnell“ liest das Spiel als 0"_s,
                            u"Neue Bremsstärke: „5-“ liest das Spiel als 5"_s};
    QTest::newRow("comma, letters, trailing sign, Nein") << misread << lines << false;
    QTest::newRow("comma, letters, trailing sign, Ja") << misread << lines << true;
}

// 79 vehicles at once: asked about before anything is stored or run.
void TestMtuningDialog::valueTheGameMisreadsIsAskedAbout()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, listed);
    QFETCH(bool, answer);
    pick(QStringLiteral("Combo1"), 0);
    // Taken before the dialog opens, to show after a Nein that no vehicle was changed in memory
    // either.
    const QByteArray before = m_window->editor().buffer().bytes();
    QVERIFY(open());
    typeRows(rows);
    const int boxes[] = {5, 0, 1, 2, 3, 4};
    for (int row = 0; row < 6; ++row) {
        // The quotation marks make the match exact: the row with "0" is not marked just because a
        // line ends in "als 0".
        const bool marked = std::any_of(listed.cbegin(), listed.cend(), [&](const QString &line) {
            return line.contains(u"„%1“"_s.arg(rows[row]));
        });
        // The mark and its tooltip are already there after typing, before OK is pressed.
        QCOMPARE(box(boxes[row])->property("misread").toBool(), marked);
        QCOMPARE(box(boxes[row])->toolTip().isEmpty(), !marked);
    }
    m_messages.answers = {answer};

    QTest::mouseClick(m_dialog->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);

    const QString question = u"Das Spiel liest diese Werte anders, als sie dastehen:\n\n"_s
                             + listed.join(u'\n') + u"\n\nTrotzdem speichern?"_s;
    QCOMPARE(m_messages.asked, listed.isEmpty() ? QStringList() : QStringList{question});
    // With nothing misread no question is asked, so the rows with an empty list run although their
    // answer is false.
    const bool runs = listed.isEmpty() || answer;
    // After Nein the dialog stays open with the typed values, so they can be corrected.
    if (!runs) {
        QVERIFY(m_messages.shown.isEmpty());
        QVERIFY(m_dialog && m_dialog->isVisible());
        QVERIFY(storeIsEmpty());
        QCOMPARE(m_window->editor().buffer().bytes(), before);
        QVERIFY(!QFileInfo::exists(work(u"handling.cfg"_s)));
        return;
    }
    QTRY_VERIFY(!m_dialog);
    QCOMPARE(m_messages.texts(), QStringList{u"handling.cfg wurde erfolgreich gespeichert!"_s});
    // After Ja the text is kept as typed: "1,5" goes to the store and into the file, not the 1
    // that the game reads from it.
    QCOMPARE(m_store->getSetting(settings::multituning[settings::Grip]), rows[0]);
    QCOMPARE(valuesOf(test::readBytes(work(u"handling.cfg"_s)), "IDAHO").value(8),
             rows[0].toLatin1());
}

void TestMtuningDialog::keysLeaveItOpen_data()
{
    QTest::addColumn<int>("key");
    // Qt has two codes, Return for the main key and Enter for the keypad, so both are tried.
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

// Only the buttons, Escape and the close box leave the dialog, and only OK starts the batch.
void TestMtuningDialog::keysLeaveItOpen()
{
    QFETCH(int, key);
    QVERIFY(open());
    type(0, u"123"_s);
    QTest::keyClick(box(0), Qt::Key(key));
    // Gives a close that was only queued the chance to happen before the dialog is checked.
    QCoreApplication::processEvents();
    QVERIFY(m_dialog && m_dialog->isVisible());
    QCOMPARE(box(0)->text(), u"123"_s);
    QVERIFY(storeIsEmpty());
    QVERIFY(!QFile::exists(work(u"handling.cfg"_s)));
    QVERIFY(m_messages.shown.isEmpty());
}

void TestMtuningDialog::refusedStartChangesNothing_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("cause"); // what the message blames
    // Each value becomes one token in a line split at blanks: an empty text would drop a column
    // and one with a blank or tab inside would add one. The euro sign has no place in Latin-1, so
    // there the message must name the character itself.
    const QString separators = u"Leerzeichen, Tabulatoren oder Zeilenumbrüche"_s;
    QTest::newRow("empty") << 5 << QString() << u"Neuer Grip Multiplikator"_s << separators;
    QTest::newRow("blank inside") << 0 << u"50 0"_s << u"Neue Höchstgeschwindigkeit"_s
                                  << separators;
    QTest::newRow("tab") << 3 << u"-1\t4"_s << u"Neues Zentrum der Masse Z"_s << separators;
    QTest::newRow("not single-byte") << 4 << u"20€"_s << u"Neue Bremsstärke"_s << u"„€“"_s;
}

void TestMtuningDialog::refusedStartChangesNothing()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(QString, cause);
    pick(QStringLiteral("Combo1"), 0);
    const QByteArray before = m_window->editor().buffer().bytes();
    QVERIFY(open());
    // Set directly instead of typed, because a typed tab could move the focus rather than enter
    // the box.
    box(index)->setText(text);
    QTest::mouseClick(m_dialog->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);

    QCOMPARE(m_messages.shown.size(), 1);
    QCOMPARE(m_messages.shown[0].icon, MessageIcon::Critical);
    QVERIFY2(m_messages.shown[0].text.contains(caption), qPrintable(m_messages.shown[0].text));
    QVERIFY2(m_messages.shown[0].text.contains(cause), qPrintable(m_messages.shown[0].text));
    // The dialog stays open after the message, so the one bad value can be mended without typing
    // the others again.
    QVERIFY(m_dialog && m_dialog->isVisible());
    QVERIFY(storeIsEmpty());
    QCOMPARE(m_window->editor().buffer().bytes(), before);
    QVERIFY(!QFile::exists(work(u"handling.cfg"_s)));
}

void TestMtuningDialog::batchRunsWhereTheStoreCannotKeepTheValues_data()
{
    QTest::addColumn<bool>("toNowhere"); // the settings file links to a device, not a file
    QTest::newRow("the store's rename fails") << false;
    QTest::newRow("the settings file links to /dev/null") << true;
}

// The batch needs the six values, not their storage: it runs on them, and says once that they
// were not kept.
void TestMtuningDialog::batchRunsWhereTheStoreCannotKeepTheValues()
{
    QFETCH(bool, toNowhere);
#ifndef Q_OS_UNIX
    if (toNowhere)
        QSKIP("Symbolic links are a POSIX matter here.");
#endif
    pick(QStringLiteral("Combo1"), 0);
    const QString location = m_store->location(application);
    // Each of these differs from the text typed later, so the checks can tell old values from new
    // ones.
    const QStringList stored{u"1.5"_s, u"400"_s, u"60"_s, u"0.5"_s, u"-1.0"_s, u"15"_s};
    for (qsizetype i = 0; i < stored.size(); ++i)
        QVERIFY(
            m_store->saveSetting(settings::multituning[static_cast<std::size_t>(i)], stored[i]));
    if (toNowhere) {
        // The plain file has to go first, as a link is not created over an existing one.
        QVERIFY(QFile::remove(location));
        QVERIFY(QFile::link(u"/dev/null"_s, location));
    } else {
        // Only the commit of an .ini file fails, with EACCES; 0 means no fault, so handling.cfg is
        // still written.
        setWriteFault([](WriteStep step, const QString &path) {
            return step == WriteStep::Commit && path.endsWith(u".ini") ? EACCES : 0;
        });
    }
    QVERIFY(open());
    typeRows({u"2.5"_s, u"500"_s, u"70"_s, u"0"_s, u"-1.4"_s, u"20"_s});

    QTest::mouseClick(m_dialog->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);

    // The warning comes before the success message and names the settings file, so the user learns
    // which values will be missing next time.
    QCOMPARE(
        m_messages.texts(),
        (QStringList{u"Die Multituning-Werte konnten nicht gespeichert werden (%1). Sie gelten "
                     u"nur für diesen Durchlauf."_s.arg(location),
                     u"handling.cfg wurde erfolgreich gespeichert!"_s}));
    QCOMPARE(m_messages.shown[0].icon, MessageIcon::Warning);
    QTRY_VERIFY(!m_dialog);
    const QList<QByteArray> values = valuesOf(test::readBytes(work(u"handling.cfg"_s)), "BLOODRB");
    // 2.5 and not the stored 1.5: the batch works on the texts of the boxes and does not read them
    // back from the store.
    QCOMPARE(values.value(8), QByteArray("2.5"));
    QCOMPARE(values.value(12), QByteArray("500"));
    QCOMPARE(values.value(6), QByteArray("-1.4"));
    setWriteFault({});
    if (toNowhere) {
        // The link itself must survive; a save that renamed a new file over it would have replaced
        // it.
        QCOMPARE(QFileInfo(location).symLinkTarget(), u"/dev/null"_s);
    } else {
        // A failed commit leaves the earlier settings whole, here 1.5 and its five companions, and
        // not a mixture of old and new.
        for (qsizetype i = 0; i < stored.size(); ++i)
            QCOMPARE(m_store->getSetting(settings::multituning[static_cast<std::size_t>(i)]),
                     stored[i]);
    }
}

void TestMtuningDialog::showingAgainOnlyRaises()
{
    QWidget *first = open();
    QVERIFY(first);
    // The typed text shows that the second call neither rebuilds the dialog nor fills its boxes
    // anew from the store.
    type(0, u"123"_s);
    QCOMPARE(open(), first);
    QCOMPARE(box(0)->text(), u"123"_s);
    QCOMPARE(m_window->findChildren<QWidget *>(u"Mtuning"_s).size(), 1);
}

void TestMtuningDialog::offWhileTheMainWindowIs_data()
{
    QTest::addColumn<QString>("opener"); // what opens the other dialog
    QTest::addColumn<QString>("dialog");
    QTest::newRow("open dialog") << u"Command1"_s << u"öffnen"_s;
    QTest::newRow("about dialog") << u"tarvik_info"_s << u"infodialog"_s;
}

// The open and about dialogs switch the main window off, and this dialog with it: no batch may
// start while another file is being chosen.
void TestMtuningDialog::offWhileTheMainWindowIs()
{
    QFETCH(QString, opener);
    QFETCH(QString, dialog);
    QVERIFY(open());
    // One opener is a button and the other a menu action. The lookup as a button gives null for
    // the action, which is then triggered instead.
    if (auto *button = m_window->findChild<QPushButton *>(opener))
        QTest::mouseClick(button, Qt::LeftButton);
    else
        m_window->findChild<QAction *>(opener)->trigger();
    QPointer<QWidget> other;
    // The other dialog is searched among the application's top-level windows by its object name,
    // and a hidden one does not count.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == dialog && widget->isVisible())
            other = widget;
    }
    QVERIFY(other);
    QVERIFY(!m_window->isEnabled());
    QVERIFY(!m_dialog->isEnabled());

    // Closing the other dialog must switch both windows on again, not just the main one.
    other->close();
    QTRY_VERIFY(!other);
    QVERIFY(m_window->isEnabled());
    QVERIFY(m_dialog->isEnabled());
    QVERIFY(m_messages.shown.isEmpty());
}

QTEST_MAIN(TestMtuningDialog)
#include "test_mtuning_dialog.moc"
