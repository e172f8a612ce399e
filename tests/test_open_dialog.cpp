/*
 * Drives the open dialog of the main window with simulated clicks and keys and checks what it
 * loads, shows, stores and reports. Before each test `init` builds a window over a work directory
 * holding `mein.cfg`, and points the environment variables for the game search into that
 * directory. A test then opens the dialog with `clickLoad`, which sets the shared `m_dialog`,
 * walks it with `goTo`, `clickFile` and `clickOk`, and waits for `m_dialog` to turn null before it
 * looks at the main window. Checks then go to the editor's buffer, the status panel, the stored
 * path and the recorded messages. `cleanup` restores the environment and requires the dialog to be
 * gone together with the window.
 */
#include "document/handling_editor.h"
#include "main_window_fixture.h"
#include "settings/settings_store.h"
#include "test_support.h"
#include "ui/main_window.h"
#include "ui/twips.h"
#ifdef Q_OS_WIN
#include "windows_helper_client.h"
#endif

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <array>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace tarvik;
using test::clickCloseBox;
using namespace Qt::StringLiterals;

namespace {

// Together these three name the one setting in which the folder of the last loaded file is kept;
// `stored` reads it and `startDirectory` writes it in advance.
const QString application = QStringLiteral("GTA Tarvik");
const QString section = QStringLiteral("Settings");
const QString gtaPath = QStringLiteral("GTA Path");

// Where the game lies below the work directory, which stands in for the places the dialog
// searches: the home on Linux, the Program Files folder on Windows.
#ifdef Q_OS_WIN
const QString gameData = QStringLiteral("Programme/Rockstar Games/Grand Theft Auto Vice City/data");
// Three variables, but `init` gives them all the same folder, so the search finds nothing from the
// real machine whichever of them it reads.
const std::array<const char *, 3> placeVariables{"ProgramFiles(x86)", "ProgramW6432",
                                                 "ProgramFiles"};
#else
// The first segment, "home", is the part `init` cuts off and puts into the variable. The rest has
// to stay a path the dialog looks for below it, or the installed-game rows of `startDirectory`
// find nothing.
const QString gameData =
    QStringLiteral("home/.local/share/Steam/steamapps/common/Grand Theft Auto Vice City/data");
const std::array<const char *, 1> placeVariables{"HOME"};
#endif

// Lists what the view shows, top to bottom, as display text. It counts below the view's root index
// because the model may hold more than the folder on show.
QStringList rowsOf(const QAbstractItemView *view)
{
    QStringList rows;
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row)
        rows.append(view->model()->index(row, 0, root).data().toString());
    return rows;
}

// Finds the first row with exactly this display text. The invalid index on no match is what
// callers poll on while the list is still filling.
QModelIndex rowNamed(const QAbstractItemView *view, const QString &name)
{
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row) {
        const QModelIndex index = view->model()->index(row, 0, root);
        if (index.data().toString() == name)
            return index;
    }
    return QModelIndex();
}

} // namespace

// Qt Test runs the private slots as tests, with `init` and `cleanup` around every data row, so
// each row gets a fresh window and work directory. A slot ending in `_data` supplies the rows for
// the slot of the same name without the ending.
class TestOpenDialog : public QObject, public test::WindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void wholeRoad_data();
    void wholeRoad();
    void dialogWindow();
    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void controlsNamedForScreenReaders_data();
    void controlsNamedForScreenReaders();
    void typedNameOrPathIsTaken_data();
    void typedNameOrPathIsTaken();
    void typedUnreadableFolderIsRefused();
    void doubleClickOnAFileLoadsIt();
    void arrowKeysSelectAndEnterLoads_data();
    void arrowKeysSelectAndEnterLoads();
    void pathOutsideLatin1_data();
    void pathOutsideLatin1();
    void leavingWithoutOkChangesNothing_data();
    void leavingWithoutOkChangesNothing();
    void failedLoadChangesNothing_data();
    void failedLoadChangesNothing();
    void anotherGamesFileIsToldAtOnce_data();
    void anotherGamesFileIsToldAtOnce();
    void unsavedEditsAreAskedAboutOnOk_data();
    void unsavedEditsAreAskedAboutOnOk();
    void startDirectory_data();
    void startDirectory();
    void directoryListGoesDownAndUp();
    void hiddenFoldersAndFilesAppear();
    void folderNotInTheLocaleEncoding();
    void driveListMovesTheDirectoryList();

private:
    // Reads through the store on each call, so a value taken before a step can be compared with
    // one taken after it. It is an empty string while nothing has been saved.
    QString stored() const { return m_store->getSetting(application, section, gtaPath); }
    QString statusPanel() const;
    QDialog *openDialog() const;
    void clickLoad();
    void goTo(const QString &directory);
    void clickFile(const QString &name);
    void clickOk();
    void doubleClickDirectory(const QString &name);

    // Turns null by itself when the dialog object is deleted. Tests use that as the sign that the
    // dialog has closed for good, not merely been hidden.
    QPointer<QDialog> m_dialog;
    // `startDirectory` changes the process-wide current directory, so it has to be put back after
    // each test.
    QString m_oldCurrent;
    QList<QByteArray> m_oldPlaces; // by placeVariables
};

// Saves the process state first, then builds the window and redirects the search, and last places
// `mein.cfg`, the one file each test can count on. The saved values go in the order of
// `placeVariables`, which `cleanup` relies on to pair them again.
void TestOpenDialog::init()
{
    m_oldCurrent = QDir::currentPath();
    createWindow();
    // No game of the machine's: the places the open dialog searches lie in the work directory.
    m_oldPlaces.clear();
    for (const char *name : placeVariables) {
        // A null array stands for a variable that was not set, as opposed to one set to an empty
        // value. `cleanup` needs the difference to choose between removing and restoring.
        m_oldPlaces.append(qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        // Section 0 of `gameData` is its first folder: on Linux `HOME` becomes "<work>/home", and
        // the game is looked for in "<work>/home/.local/share/Steam/...". The folder itself is not
        // created here, so by default no game is installed.
        qputenv(name, QFile::encodeName(QDir::toNativeSeparators(
                          work(gameData.section(QLatin1Char('/'), 0, 0)))));
    }
    // A copy, because tests rename, remove and save beside this file; the fixture itself must stay
    // as it is.
    QVERIFY(QFile::copy(test::dataPath(QStringLiteral("handling-tabbed.cfg")),
                        work(QStringLiteral("mein.cfg"))));
}

// Undoes `init`. A test may end with the dialog still open, as `dialogWindow` does, so the check
// for null comes after the window is destroyed: the dialog has to go with its owner.
void TestOpenDialog::cleanup()
{
    QDir::setCurrent(m_oldCurrent);
    for (std::size_t i = 0; i < placeVariables.size(); ++i) {
        const QByteArray &old = m_oldPlaces[static_cast<qsizetype>(i)];
        // Null means the variable was absent before the test. Writing an empty value instead would
        // leave it set for the tests that follow.
        if (old.isNull())
            qunsetenv(placeVariables[i]);
        else
            qputenv(placeVariables[i], old);
    }
    destroyWindow();
    QVERIFY(m_dialog.isNull());
}

// Reads the label inside the status bar, where the window shows the full path of the loaded file.
// Without a status bar the result is an empty string.
QString TestOpenDialog::statusPanel() const
{
    auto *bar = control<QStatusBar>(QStringLiteral("StatusBar1"));
    return bar ? bar->findChild<QLabel *>(QStringLiteral("stat"))->text() : QString();
}

// Searches all top-level widgets by object name, since the dialog is a window of its own. Hidden
// ones are passed over: a dialog that was closed but not yet deleted must not be taken for the new
// one. Gives null if none is open.
QDialog *TestOpenDialog::openDialog() const
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("öffnen") && widget->isVisible())
            return qobject_cast<QDialog *>(widget);
    }
    return nullptr;
}

// "load handling.cfg", as the user clicks it; afterwards m_dialog is the dialog that opened.
void TestOpenDialog::clickLoad()
{
    // The click returns while the dialog is still open, which is why the next lines can already
    // look for it and the test can go on working it.
    QTest::mouseClick(control<QPushButton>(QStringLiteral("Command1")), Qt::LeftButton);
    m_dialog = openDialog();
    QVERIFY(m_dialog);
    // Clicks and row rectangles need a window that is really on screen, so wait for that before
    // handing the dialog to the test.
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
}

// Moves the dialog to a folder directly, without walking there by double-clicks. The folder is
// given with forward slashes, the form in which the list hands it back.
void TestOpenDialog::goTo(const QString &directory)
{
    auto *directories = m_dialog->findChild<QListView *>(QStringLiteral("Dir1"));
    QVERIFY(directories);
    // `setProperty` returns true only for a property the class declares. A misspelt or dropped
    // "path" would otherwise become a dynamic property and the move would silently do nothing.
    QVERIFY(directories->setProperty("path", directory));
    QCOMPARE(directories->property("path").toString(), directory);
    // The file list has to follow the directory list at once; otherwise `clickFile` would look for
    // its row in the old folder.
    QCOMPARE(m_dialog->findChild<QListView *>(QStringLiteral("File1"))->property("path").toString(),
             directory);
}

// Selects a file the way a user does. The row must exist and have a place on screen before the
// click, and afterwards the list must report exactly this name as selected.
void TestOpenDialog::clickFile(const QString &name)
{
    auto *files = m_dialog->findChild<QListView *>(QStringLiteral("File1"));
    QVERIFY(files);
    // The list may fill some time after its folder was set, so this polls; the index is fetched
    // only then, from the filled model.
    QTRY_VERIFY(rowNamed(files, name).isValid());
    const QModelIndex index = rowNamed(files, name);
    files->scrollTo(index);
    // An empty rectangle means the row is not laid out yet, and its centre would be no point on
    // the row.
    QTRY_VERIFY(!files->visualRect(index).isEmpty());
    // Item views receive the mouse on their viewport, and `visualRect` is in viewport coordinates,
    // so the click goes there and not to the list itself.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(index).center());
    QCOMPARE(files->property("selectedFileName").toString(), name);
}

// Only clicks. Whether the dialog then closes or stays with a message differs between tests, so
// the caller has to wait for or check the result.
void TestOpenDialog::clickOk()
{
    QTest::mouseClick(m_dialog->findChild<QPushButton *>(QStringLiteral("OKButton")),
                      Qt::LeftButton);
}

// Enters a folder, or leaves it by "..", through the list itself, in contrast to `goTo`. It does
// not wait for the new folder's rows; the next helper call or polling check does that.
void TestOpenDialog::doubleClickDirectory(const QString &name)
{
    auto *directories = m_dialog->findChild<QListView *>(QStringLiteral("Dir1"));
    QTRY_VERIFY(rowNamed(directories, name).isValid());
    const QModelIndex index = rowNamed(directories, name);
    directories->scrollTo(index);
    QTRY_VERIFY(!directories->visualRect(index).isEmpty());
    // Taken once, before the first click, so that both gestures hit the same spot.
    const QPoint at = directories->visualRect(index).center();
    QTest::mouseClick(directories->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(directories->viewport(), Qt::LeftButton, {}, at);
}

void TestOpenDialog::wholeRoad_data()
{
    // Empty means the file stays directly in the work directory; otherwise `wholeRoad` creates the
    // folder and moves the file there.
    QTest::addColumn<QString>("folder"); // below the working directory
    QTest::addColumn<QString>("absEntry");
    QTest::addColumn<QByteArray>("absCode");
    QTest::newRow("ABS off") << QString() << QStringLiteral("Nein") << QByteArray("0");
    QTest::newRow("ABS on") << QString() << QStringLiteral("Ja") << QByteArray("1");
    // The dash is not a Latin-1 character while the umlaut is, so this row shows that the path
    // survives both, along with blanks and nested folders.
    QTest::newRow("blanks, dash and umlaut in the path")
        << QStringLiteral("Spiele/Vice City – Kopie/Jörg") << QStringLiteral("Ja")
        << QByteArray("1");
}

// Follows one file from the first click to the saved result: load it, reopen the dialog, pick a
// vehicle, edit two values and save. The bytes read at the start are the yardstick for everything
// after that.
void TestOpenDialog::wholeRoad()
{
    QFETCH(QString, folder);
    QFETCH(QString, absEntry);
    QFETCH(QByteArray, absCode);
    const QString game = work(folder);
    if (!folder.isEmpty()) {
        QVERIFY(QDir().mkpath(game));
        QVERIFY(
            QFile::rename(work(QStringLiteral("mein.cfg")), game + QStringLiteral("/mein.cfg")));
    }
    // Read after the file has been moved, and before the program touches it, so it can prove later
    // that saving left the source alone.
    const QByteArray original = test::readBytes(game + QStringLiteral("/mein.cfg"));
    const QString chosen = QDir::toNativeSeparators(game + QStringLiteral("/mein.cfg"));

    clickLoad();
    // While the dialog is open the main window takes no input, so nothing can change the document
    // behind it.
    QVERIFY(!m_window->isEnabled());
    goTo(game);
    clickFile(QStringLiteral("mein.cfg"));
    // Selecting a file echoes its name in the text box.
    QCOMPARE(m_dialog->findChild<QLineEdit *>(QStringLiteral("Text1"))->text(),
             QStringLiteral("mein.cfg"));
    clickOk();
    // The dialog is deleted some time after OK, not necessarily within the click, so poll for it
    // before looking at the main window.
    QTRY_VERIFY(m_dialog.isNull());

    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->isEnabled());
    for (const char *name : {"Combo1", "Text1", "btn_search", "Command2"})
        QVERIFY2(control<QWidget>(QString::fromUtf8(name))->isEnabled(), name);
    // No vehicle is shown yet: nothing to type into.
    for (const char *name :
         {"TabStrip1", "dimensionen", "bremsen", "aufhängung", "engine", "allgemein"})
        QVERIFY2(!control<QWidget>(QString::fromUtf8(name))->isEnabled(), name);
    QVERIFY(control<QMenu>(QStringLiteral("presettings"))->menuAction()->isEnabled());
    QVERIFY(control<QAction>(QStringLiteral("multituning"))->isEnabled());
    // The status panel shows the whole file path, the store keeps only its folder; both are in the
    // platform's form with native separators.
    QCOMPARE(statusPanel(), chosen);
    QCOMPARE(stored(), QDir::toNativeSeparators(game));
    QVERIFY(m_messages.shown.isEmpty());

    // The next opening starts where the file was, with nothing chosen yet.
    clickLoad();
    QCOMPARE(m_dialog->findChild<QListView *>(QStringLiteral("Dir1"))->property("path").toString(),
             game);
    auto *files = m_dialog->findChild<QListView *>(QStringLiteral("File1"));
    QCOMPARE(files->property("path").toString(), game);
    // Only the folder is remembered: neither the selection nor the echoed name may carry over from
    // the first opening.
    QCOMPARE(files->property("selectedFileName").toString(), QString());
    QCOMPARE(m_dialog->findChild<QLineEdit *>(QStringLiteral("Text1"))->text(), QString());
    QTRY_VERIFY(rowsOf(files).contains(QStringLiteral("mein.cfg")));
    clickCloseBox(m_dialog);
    QTRY_VERIFY(m_dialog.isNull());
    QCOMPARE(statusPanel(), chosen);

    // From here on the test reads the file's text on its own and compares it with what the window
    // shows for this vehicle.
    pick(QStringLiteral("Combo1"), QStringLiteral("LANDSTAL"));
    // "LANDSTAL" has 8 letters, so `start` is the position right behind the name. `indexOf` finds
    // the first mention, which therefore has to be the data line and not a comment in the fixture.
    const qsizetype start = original.indexOf("LANDSTAL") + 8;
    const qsizetype lineEnd = original.indexOf("\r\n", start);
    // `simplified` turns each run of tabs and blanks into one blank and trims the ends, so the
    // split yields the values alone, with no empty pieces between them.
    QList<QByteArray> values = original.mid(start, lineEnd - start).simplified().split(' ');
    QCOMPARE(values.size(), 32);
    // The name sits in a box of its own, index 99, while the values fill boxes 0 to 31 in the
    // order of the line.
    QCOMPARE(control<QLineEdit>(QStringLiteral("Text(99)"))->text(), QStringLiteral("LANDSTAL"));
    for (int k = 0; k < 32; ++k)
        QCOMPARE(control<QLineEdit>(QStringLiteral("Text(%1)").arg(k))->text().toLatin1(),
                 values[k]);

    clickTab(QStringLiteral("Allgemein"));
    auto *mass = control<QLineEdit>(QStringLiteral("Text(0)"));
    // The box lies on a tab page; it must be visible before it can take the focus and keys.
    QTRY_VERIFY(mass->isVisible());
    mass->setFocus();
    // Select and delete first, since typing alone would add to the value already in the box.
    QTest::keyClick(mass, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(mass, Qt::Key_Backspace);
    QTest::keyClicks(mass, QStringLiteral("1855.5"));
    // The editor has the new value with the last key, before any save.
    QCOMPARE(m_window->editor().slot(0), QStringLiteral("1855.5"));
    clickTab(QStringLiteral("Bremsen"));
    QTRY_VERIFY(control<QWidget>(QStringLiteral("combo_abs"))->isVisible());
    pick(QStringLiteral("combo_abs"), absEntry);
    // The box takes German words, the file takes codes: "Nein" becomes 0 and "Ja" becomes 1 in
    // value 18.
    QCOMPARE(control<QLineEdit>(QStringLiteral("Text(18)"))->text().toLatin1(), absCode);

    QTest::mouseClick(control<QPushButton>(QStringLiteral("Command2")), Qt::LeftButton);
    QCOMPARE(m_messages.texts(), QStringList{test::successText});
    // Saving writes `handling.cfg` beside the source, so the loaded `mein.cfg` must still have its
    // first bytes.
    QCOMPARE(test::readBytes(game + QStringLiteral("/mein.cfg")), original);
    // Only the two values changed, each in its place.
    const qsizetype lineStart = start - 8;
    // Steps back over the 8 letters of the name, so the piece runs from the "L" up to, but
    // without, the line break. `original.mid(lineEnd)` then supplies the break and the rest when
    // the expected file is put together.
    QString line = QString::fromLatin1(original.mid(lineStart, lineEnd - lineStart));
    // Changes values 0 and 18 in the expected line and leaves the other 30 and their spacing
    // alone. The comparison is by bytes, so a tab turned into blanks anywhere would fail.
    line = test::withValue(test::withValue(line, 0, QStringLiteral("1855.5")), 18,
                           QString::fromLatin1(absCode));
    QCOMPARE(test::readBytes(game + QStringLiteral("/handling.cfg")),
             original.left(lineStart) + line.toLatin1() + original.mid(lineEnd));
}

// Checks the dialog as a window: owner, title, size, colours, first focus, tab order, and that
// Escape does not close it. It ends with the dialog open and leaves its removal to `cleanup`.
void TestOpenDialog::dialogWindow()
{
    clickLoad();
    verifyOwnedDialog(m_dialog, QStringLiteral("öffnen..."), twipsRect(2760, 3750, 5370, 3900));
    QVERIFY(m_dialog->findChild<QListView *>(QStringLiteral("File1"))->isEnabled());

    const QImage picture = m_dialog->grab().toImage();
    // A pixel just inside the lower right corner, clear of the controls, shows the background as
    // it is painted. The palette checks below cover only the label.
    QCOMPARE(picture.pixelColor(picture.width() - 2, picture.height() - 2), QColor(Qt::black));
    auto *label = m_dialog->findChild<QLabel *>(QStringLiteral("file"));
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0xFF, 0xFF, 0xFF));
    QCOMPARE(label->palette().color(QPalette::Window), QColor(0x00, 0x00, 0x00));

    auto *ok = m_dialog->findChild<QPushButton *>(QStringLiteral("OKButton"));
    QCOMPARE(m_dialog->focusWidget(), ok);
    for (const char *name : {"OKButton", "CancelButton"}) {
        auto *button = m_dialog->findChild<QPushButton *>(QLatin1String(name));
        // A `QDialog` passes Enter on to its default button, and an auto-default button becomes
        // one with the focus. With both off, Enter does only what the focused control makes of it.
        QVERIFY2(!button->isDefault() && !button->autoDefault(), name);
    }
    QStringList tabOrder;
    const QStringList stops = {QStringLiteral("OKButton"), QStringLiteral("Drive1"),
                               QStringLiteral("Dir1"),     QStringLiteral("File1"),
                               QStringLiteral("Text1"),    QStringLiteral("CancelButton")};
    // Walks the focus chain from OK and keeps only the named stops, skipping inner widgets such as
    // viewports. The chain is a ring, so a missing stop cannot hang the loop: OK would be
    // collected a second time and the comparison would fail.
    for (QWidget *widget = ok; tabOrder.size() < stops.size();
         widget = widget->nextInFocusChain()) {
        if (stops.contains(widget->objectName()))
            tabOrder.append(widget->objectName());
    }
    QCOMPARE(tabOrder, stops);

    goTo(work());
    clickFile(QStringLiteral("mein.cfg"));
    // `QDialog` closes on Escape by default; this one must not. The key goes to the dialog and to
    // the focused button, as either could handle it, and with a file chosen, so an accidental load
    // would show too.
    QTest::keyClick(m_dialog, Qt::Key_Escape);
    QTest::keyClick(ok, Qt::Key_Escape);
    QVERIFY(m_dialog && m_dialog->isVisible());
    QVERIFY(!m_window->editor().file().isLoaded());
    QVERIFY(!m_window->isEnabled());
}

void TestOpenDialog::controlsAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    // Positions are in twips, 1440 to the inch. At 96 dots per inch 15 twips make a pixel, so 120
    // is 8 pixels and 2775 is 185.
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Drive1") << QStringLiteral("Drive1") << twipsRect(120, 120, 2775, 315)
                            << QString();
    QTest::newRow("Dir1") << QStringLiteral("Dir1") << twipsRect(120, 480, 2775, 2565) << QString();
    // The right edges line up: 3000 + 2295 here and 720 + 4575 for the text box both give 5295.
    // Keep that in mind when changing a width.
    QTest::newRow("File1") << QStringLiteral("File1") << twipsRect(3000, 240, 2295, 2820)
                           << QString();
    QTest::newRow("file") << QStringLiteral("file") << twipsRect(120, 3120, 855, 255)
                          << QStringLiteral("Datei:");
    QTest::newRow("Text1") << QStringLiteral("Text1") << twipsRect(720, 3120, 4575, 285)
                           << QString();
    QTest::newRow("OKButton") << QStringLiteral("OKButton") << twipsRect(960, 3480, 1575, 375)
                              << QStringLiteral("OK");
    QTest::newRow("CancelButton") << QStringLiteral("CancelButton")
                                  << twipsRect(2760, 3480, 1575, 375)
                                  << QStringLiteral("Abbrechen");
}

void TestOpenDialog::controlsNamedForScreenReaders_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");
    QTest::newRow("Drive1") << QStringLiteral("Drive1") << QStringLiteral("Laufwerk");
    QTest::newRow("Dir1") << QStringLiteral("Dir1") << QStringLiteral("Verzeichnis");
    QTest::newRow("File1") << QStringLiteral("File1") << QStringLiteral("Dateien");
    // The text box has no caption of its own and borrows that of the label before it.
    QTest::newRow("Text1") << QStringLiteral("Text1") << QStringLiteral("Datei:");
}

void TestOpenDialog::controlsNamedForScreenReaders()
{
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);
    clickLoad();
    // Looks the control up by object name, so the German name told to a screen reader can change
    // without touching the other tests.
    test::verifyScreenReaderName(m_dialog->findChild<QWidget *>(name), accessibleName);
}

// Checks one control per row against its place and caption in a freshly opened dialog.
void TestOpenDialog::controlsAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    clickLoad();
    auto *widget = m_dialog->findChild<QWidget *>(name);
    QVERIFY(widget);
    // `geometry` is relative to the parent, so the expected rectangle holds only if the control
    // lies directly in the dialog and not in some container.
    QCOMPARE(widget->parentWidget(), m_dialog.data());
    QCOMPARE(widget->geometry(), place);
    QVERIFY(widget->isVisible());
    // Only labels, buttons and line edits have a text to compare. For the drive box and the two
    // lists the caption is not looked at; for the text box the empty caption means that it starts
    // empty.
    if (auto *label = qobject_cast<QLabel *>(widget))
        QCOMPARE(label->text(), caption);
    else if (auto *button = qobject_cast<QPushButton *>(widget))
        QCOMPARE(button->text(), caption);
    else if (auto *box = qobject_cast<QLineEdit *>(widget))
        QCOMPARE(box->text(), caption);
}

void TestOpenDialog::typedNameOrPathIsTaken_data()
{
    // What is typed, in the platform's form: relative to the folder shown, or absolute below
    // "<work>". What OK then loads, or the folder it shows instead, below the work directory.
    QTest::addColumn<QString>("typed");
    // Both ways must give the same result, so the rows spread them over names, paths and folders.
    QTest::addColumn<bool>("byEnter"); // Enter in the box instead of OK
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QString>("folder"); // shown afterwards, where nothing is loaded
    QTest::addColumn<bool>("missing");   // told that the path does not exist
    QTest::newRow("another file's name")
        << u"anderer.cfg"_s << false << u"anderer.cfg"_s << QString() << false;
    QTest::newRow("a name, by Enter")
        << u"anderer.cfg"_s << true << u"anderer.cfg"_s << QString() << false;
    QTest::newRow("a relative path")
        << u"unter/unten.cfg"_s << false << u"unter/unten.cfg"_s << QString() << false;
    QTest::newRow("an absolute path")
        << u"<work>/unter/unten.cfg"_s << true << u"unter/unten.cfg"_s << QString() << false;
    // The file list shows only names matching its pattern, so this file can be reached by typing
    // alone.
    QTest::newRow("a file of another name pattern")
        << u"notizen.txt"_s << false << u"notizen.txt"_s << QString() << false;
    // A folder is not loaded: the dialog goes there and stays open for the next choice.
    QTest::newRow("a folder") << u"unter"_s << false << QString() << u"unter"_s << false;
    QTest::newRow("an absolute folder, by Enter")
        << u"<work>/unter"_s << true << QString() << u"unter"_s << false;
    QTest::newRow("a name that does not exist")
        << u"fehlt.cfg"_s << false << QString() << QString() << true;
    // The folder itself is missing here, not only the file in it. The message still names the full
    // path that was typed.
    QTest::newRow("a folder that does not exist")
        << u"<work>/weg/handling.cfg"_s << true << QString() << QString() << true;
}

// As in every file dialog: what the user types into "Datei:" is what OK opens.
void TestOpenDialog::typedNameOrPathIsTaken()
{
    // A row ends in one of three ways: a file is loaded and the dialog closes, a folder is shown,
    // or the path is reported as missing. The checks branch in that order, and the first two of
    // those branches to finish return early.
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QFETCH(QString, loaded);
    QFETCH(QString, folder);
    QFETCH(bool, missing);
    // Each file has content of its own, so the buffer tells which one was loaded.
    QVERIFY(test::writeBytes(work(u"anderer.cfg"_s), "ANDERER\r\n"));
    QVERIFY(test::writeBytes(work(u"notizen.txt"_s), "NOTIZEN\r\n"));
    QVERIFY(QDir(work()).mkdir(u"unter"_s));
    QVERIFY(test::writeBytes(work(u"unter/unten.cfg"_s), "UNTEN\r\n"));
    clickLoad();
    goTo(work());
    // A file is selected on purpose before typing: the typed text has to win over the selection in
    // the list.
    clickFile(u"mein.cfg"_s);
    auto *name = m_dialog->findChild<QLineEdit *>(u"Text1"_s);
    name->setFocus();
    // The box already holds "mein.cfg" from the selection; selecting it lets the first key replace
    // it.
    name->selectAll();
    const QString text = QDir::toNativeSeparators(QString(typed).replace(u"<work>"_s, work()));
    QTest::keyClicks(name, text);
    if (byEnter)
        QTest::keyClick(name, Qt::Key_Return);
    else
        clickOk();

    if (!loaded.isEmpty()) {
        QTRY_VERIFY(m_dialog.isNull());
        QCOMPARE(m_window->editor().buffer().bytes(), test::readBytes(work(loaded)));
        QCOMPARE(statusPanel(), QDir::toNativeSeparators(work(loaded)));
        // What is stored is the folder of the file, not the one shown in the dialog: for
        // "unter/unten.cfg" it is "<work>/unter", though the list stood at "<work>".
        QCOMPARE(stored(), QDir::toNativeSeparators(QFileInfo(work(loaded)).path()));
        QVERIFY(m_messages.shown.isEmpty());
        return;
    }
    // The dialog stays, and nothing is loaded, stored or asked.
    QVERIFY(m_dialog && m_dialog->isVisible());
    QVERIFY(!m_window->editor().file().isLoaded());
    QCOMPARE(stored(), QString());
    QVERIFY(m_messages.asked.isEmpty());
    auto *files = m_dialog->findChild<QListView *>(u"File1"_s);
    if (missing) {
        // Builds the path the message should name: an absolute one as typed, a relative one joined
        // to the folder shown. "fehlt.cfg" thus becomes "<work>/fehlt.cfg", in native form.
        const QString path = QDir::toNativeSeparators(
            QDir::cleanPath(QDir::isAbsolutePath(QDir::fromNativeSeparators(text))
                                ? QDir::fromNativeSeparators(text)
                                : work(QDir::fromNativeSeparators(text))));
        QCOMPARE(m_messages.texts(),
                 QStringList{u"Die Datei oder der Ordner „%1“ wurde nicht gefunden."_s.arg(path)});
        QCOMPARE(m_messages.shown[0].icon, MessageIcon::Critical);
        // The text stays in the box, so the user can correct it instead of typing it again.
        QCOMPARE(name->text(), text);
        QCOMPARE(files->property("path").toString(), work());
        return;
    }
    QVERIFY(m_messages.shown.isEmpty());
    QCOMPARE(m_dialog->findChild<QListView *>(u"Dir1"_s)->property("path").toString(),
             work(folder));
    QCOMPARE(files->property("path").toString(), work(folder));
    QTRY_COMPARE(rowsOf(files), QStringList{u"unten.cfg"_s});
    // The typed folder name is used up by the move. Left in the box, it would be read relative to
    // the new folder on the next OK.
    QCOMPARE(name->text(), QString());
}

void TestOpenDialog::typedUnreadableFolderIsRefused()
{
#ifdef Q_OS_WIN
    QSKIP("Windows file attributes cannot take read access away from a folder.");
#else
    QVERIFY(QDir(work()).mkdir(u"gesperrt"_s));
    // No permission at all, so the folder exists but cannot be listed. The dialog must tell this
    // apart from a missing path.
    QVERIFY(QFile::setPermissions(work(u"gesperrt"_s), QFileDevice::Permissions()));
    // Runs on every way out, including a failed check or a skip, so the folder does not stay
    // locked when the work directory is to be removed.
    const auto restore = qScopeGuard([this] {
        QFile::setPermissions(work(u"gesperrt"_s), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                       | QFileDevice::ExeOwner);
    });
    // Permissions do not hold back a privileged user such as root, and the refusal could then not
    // occur.
    if (QDir(work(u"gesperrt"_s)).isReadable())
        QSKIP("This user can read files and folders without read permission.");
    clickLoad();
    goTo(work());
    auto *name = m_dialog->findChild<QLineEdit *>(u"Text1"_s);
    QTest::keyClicks(name, u"gesperrt"_s);
    clickOk();
    QCOMPARE(m_messages.texts(), QStringList{u"Der Ordner „%1“ kann nicht gelesen werden."_s.arg(
                                     QDir::toNativeSeparators(work(u"gesperrt"_s)))});
    QVERIFY(m_dialog && m_dialog->isVisible());
    // The list stays in the folder it showed before, so the user is not left looking at an empty,
    // unreadable one.
    QCOMPARE(m_dialog->findChild<QListView *>(u"Dir1"_s)->property("path").toString(), work());
#endif
}

// The same result as selecting and pressing OK, but reached from the list alone; `clickOk` is not
// called.
void TestOpenDialog::doubleClickOnAFileLoadsIt()
{
    clickLoad();
    goTo(work());
    auto *files = m_dialog->findChild<QListView *>(u"File1"_s);
    QTRY_VERIFY(rowNamed(files, u"mein.cfg"_s).isValid());
    const QPoint at = files->visualRect(rowNamed(files, u"mein.cfg"_s)).center();
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, at);
    QTRY_VERIFY(m_dialog.isNull());
    QCOMPARE(m_window->editor().buffer().bytes(), test::readBytes(work(u"mein.cfg"_s)));
    QCOMPARE(stored(), QDir::toNativeSeparators(work()));
}

void TestOpenDialog::arrowKeysSelectAndEnterLoads_data()
{
    // Keys pressed once the list has the focus, by Tab as the user gives it: it shows its focus
    // frame on the first file then, and selects nothing.
    QTest::addColumn<QStringList>("others"); // files beside mein.cfg, which sorts first
    // With one file there is no other row to go to, so Down and Up both have to select the file
    // already in the focus frame. With two files Down moves on from the first to the second.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("chosen"); // "": none, and Enter loads nothing
    QTest::newRow("one file, Down") << QStringList() << QList<int>{Qt::Key_Down} << u"mein.cfg"_s;
    QTest::newRow("one file, Up") << QStringList() << QList<int>{Qt::Key_Up} << u"mein.cfg"_s;
    QTest::newRow("two files, Down")
        << QStringList{u"zweite.cfg"_s} << QList<int>{Qt::Key_Down} << u"zweite.cfg"_s;
    // Goes from "mein.cfg" to "zweite.cfg", stays there on the second Down because it is the last
    // row, and returns to "mein.cfg" on Up.
    QTest::newRow("two files, Down, Down, Up")
        << QStringList{u"zweite.cfg"_s} << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}
        << u"mein.cfg"_s;
    // Enter takes the file in the focus frame, as a double-click does.
    QTest::newRow("Enter alone") << QStringList{u"zweite.cfg"_s} << QList<int>() << u"mein.cfg"_s;
}

void TestOpenDialog::arrowKeysSelectAndEnterLoads()
{
    QFETCH(QStringList, others);
    QFETCH(QList<int>, keys);
    QFETCH(QString, chosen);
    // Each extra file contains its own name, so a load of the wrong one shows in the buffer.
    for (const QString &other : std::as_const(others))
        QVERIFY(test::writeBytes(work(other), other.toLatin1() + "\r\n"));
    clickLoad();
    goTo(work());
    auto *files = m_dialog->findChild<QListView *>(u"File1"_s);
    // Wait for every row before pressing keys: in a half-filled list Down could stop at the wrong
    // file.
    QTRY_COMPARE(rowsOf(files).size(), others.size() + 1);
    // Keyboard focus exists only in the active window; without this `focusWidget` could be null or
    // belong to the main window.
    m_dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
    // Focus comes from the neighbour by a real Tab key. Calling `setFocus` on the file list would
    // skip the tab order and give the list another focus reason than the user does.
    m_dialog->findChild<QWidget *>(u"Dir1"_s)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), files);
    auto *name = m_dialog->findChild<QLineEdit *>(u"Text1"_s);
    for (int key : std::as_const(keys))
        QTest::keyClick(files, Qt::Key(key));
    // With no keys pressed nothing is selected yet, so there is only the result of Enter to check.
    if (!keys.isEmpty()) {
        QCOMPARE(files->property("selectedFileName").toString(), chosen);
        QCOMPARE(name->text(), chosen);
    }
    // Return goes to the list, which has to accept the dialog itself, as neither button is a
    // default one.
    QTest::keyClick(files, Qt::Key_Return);
    QTRY_VERIFY(m_dialog.isNull());
    QCOMPARE(m_window->editor().buffer().bytes(), test::readBytes(work(chosen)));
    QVERIFY(m_messages.shown.isEmpty());
}

void TestOpenDialog::pathOutsideLatin1_data()
{
    QTest::addColumn<QString>("directory"); // below the work directory
    QTest::addColumn<QString>("name");
    // The dash cannot be written in Latin-1. One row has it in the folder, the other in the file
    // name, since the two travel separately: the folder is stored, the name is not.
    QTest::newRow("directory") << QStringLiteral("Spiele/Vice City – Kopie")
                               << QStringLiteral("handling.cfg");
    QTest::newRow("file name") << QStringLiteral("Spiele")
                               << QStringLiteral("handling – Kopie.cfg");
}

// Only the file's content is Latin-1: its path is the platform's text.
void TestOpenDialog::pathOutsideLatin1()
{
    QFETCH(QString, directory);
    QFETCH(QString, name);
    QVERIFY(QDir(work()).mkpath(directory));
    const QString where = work(directory);
    // An exact copy, so the loaded buffer can be compared with "mein.cfg" in either row.
    QVERIFY(QFile::copy(work(QStringLiteral("mein.cfg")), where + u'/' + name));

    clickLoad();
    goTo(where);
    clickFile(name);
    clickOk();
    QTRY_VERIFY(m_dialog.isNull());
    QCOMPARE(m_window->editor().buffer().bytes(),
             test::readBytes(work(QStringLiteral("mein.cfg"))));
    QCOMPARE(statusPanel(), QDir::toNativeSeparators(where + u'/' + name));
    QCOMPARE(stored(), QDir::toNativeSeparators(where));

    pick(QStringLiteral("Combo1"), 0);
    QTest::mouseClick(control<QPushButton>(QStringLiteral("Command2")), Qt::LeftButton);
    QCOMPARE(m_messages.texts(), QStringList{test::successText});
    // The save is named "handling.cfg" whatever the loaded file was called, and goes into the
    // folder with the dash.
    QVERIFY(QFile::exists(where + QStringLiteral("/handling.cfg")));

    // Opening again proves that the stored folder can be read back: a lost dash would make the
    // dialog start somewhere else.
    clickLoad();
    QCOMPARE(m_dialog->findChild<QListView *>(QStringLiteral("Dir1"))->property("path").toString(),
             where);
    clickCloseBox(m_dialog);
    QTRY_VERIFY(m_dialog.isNull());
}

void TestOpenDialog::leavingWithoutOkChangesNothing_data()
{
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("close box") << true;
    QTest::newRow("Abbrechen") << false;
}

// Chooses a file and then leaves by the close box or "Abbrechen". Everything a load would change
// is noted beforehand and must be the same afterwards.
void TestOpenDialog::leavingWithoutOkChangesNothing()
{
    QFETCH(bool, byCloseBox);
    const QString bufferBefore = m_window->editor().buffer().text();
    const QString statusBefore = statusPanel();
    clickLoad();
    goTo(work());
    clickFile(QStringLiteral("mein.cfg"));
    if (byCloseBox)
        clickCloseBox(m_dialog);
    else
        QTest::mouseClick(m_dialog->findChild<QPushButton *>(QStringLiteral("CancelButton")),
                          Qt::LeftButton);
    QTRY_VERIFY(m_dialog.isNull());

    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->isEnabled());
    // Activation is up to the window system and may come late, so this polls. The user must be
    // back in the main window without clicking it.
    QTRY_COMPARE(QApplication::activeWindow(), m_window.get());
    QVERIFY(!m_window->editor().file().isLoaded());
    QCOMPARE(m_window->editor().buffer().text(), bufferBefore);
    QCOMPARE(statusPanel(), statusBefore);
    // These are switched on by a successful load, so their being off shows that none took place.
    QVERIFY(!control<QWidget>(QStringLiteral("Combo1"))->isEnabled());
    QVERIFY(!control<QWidget>(QStringLiteral("Command2"))->isEnabled());
    QCOMPARE(stored(), QString());
    QVERIFY(m_messages.shown.isEmpty());
}

void TestOpenDialog::failedLoadChangesNothing_data()
{
    QTest::addColumn<bool>("loadedBefore");
    QTest::addColumn<bool>("select");
    QTest::newRow("nothing selected, first load") << false << false;
    QTest::newRow("file gone, first load") << false << true;
    QTest::newRow("file gone, after a load") << true << true;
}

// Lets OK fail, checks that the state is what it was, and then loads another file from the same
// dialog. The state is noted after the optional first load, so it covers both an empty window and
// one with a document.
void TestOpenDialog::failedLoadChangesNothing()
{
    QFETCH(bool, loadedBefore);
    QFETCH(bool, select);
    QDir(work()).mkdir(QStringLiteral("vorher"));
    QVERIFY(test::writeBytes(work(QStringLiteral("vorher/erste.cfg")), "ERSTE\r\n"));
    // A first load from another folder gives the buffer, the status and the stored path values of
    // their own, which a failing second load could spoil.
    if (loadedBefore) {
        clickLoad();
        goTo(work(QStringLiteral("vorher")));
        clickFile(QStringLiteral("erste.cfg"));
        clickOk();
        QTRY_VERIFY(m_dialog.isNull());
    }
    const QString bufferBefore = m_window->editor().buffer().text();
    const QString statusBefore = statusPanel();
    const QString storedBefore = stored();

    clickLoad();
    goTo(work());
    // With nothing selected the message names the folder, separator at the end; with a selection
    // the name of the file follows it.
    QString named = QDir::toNativeSeparators(work()) + QDir::separator();
    if (select) {
        clickFile(QStringLiteral("mein.cfg"));
        // Removed between the selection and OK, so the choice is valid when made and fails only
        // when it is read.
        QVERIFY(QFile::remove(work(QStringLiteral("mein.cfg"))));
        named += QStringLiteral("mein.cfg");
    }
    // An empty box and no file selected: OK names the folder, which cannot be loaded.
    clickOk();

    QCOMPARE(m_messages.shown.size(), 1);
    QCOMPARE(m_messages.shown[0].icon, MessageIcon::Critical);
    // A part of the text is enough here; the wording around the path is left open.
    QVERIFY2(m_messages.shown[0].text.contains(named), qPrintable(m_messages.shown[0].text));
    QVERIFY(m_dialog && m_dialog->isVisible());
    QVERIFY(!m_window->isEnabled());
    QCOMPARE(m_window->editor().file().isLoaded(), loadedBefore);
    QCOMPARE(m_window->editor().buffer().text(), bufferBefore);
    QCOMPARE(statusPanel(), statusBefore);
    QCOMPARE(stored(), storedBefore);
    // The main window is disabled while the dialog is open: what counts is the controls' own state.
    QCOMPARE(control<QWidget>(QStringLiteral("Combo1"))->isEnabledTo(m_window.get()), loadedBefore);
    // A load shows no vehicle: the tab strip stays off either way.
    QVERIFY(!control<QWidget>(QStringLiteral("TabStrip1"))->isEnabledTo(m_window.get()));

    // The user can choose again from the dialog that stayed open.
    QVERIFY(test::writeBytes(work(QStringLiteral("zweite.cfg")), "ZWEITE\r\n"));
    // The file was written while the dialog was already open, so the list has to notice it by
    // itself; `clickFile` waits until it does.
    clickFile(QStringLiteral("zweite.cfg"));
    clickOk();
    QTRY_VERIFY(m_dialog.isNull());
    QCOMPARE(m_window->editor().buffer().text(), QStringLiteral("ZWEITE\r\n"));
    QCOMPARE(stored(), QDir::toNativeSeparators(work()));
    QVERIFY(m_window->isEnabled());
}

// Covers a file whose lines are one value short, a complete one, and one without any known
// vehicle. Only the first is reported, since without a known vehicle there is nothing to count.
void TestOpenDialog::anotherGamesFileIsToldAtOnce_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("found"); // empty: nothing said
    QTest::newRow("the previous game's file")
        << QStringLiteral("previous-game.cfg")
        << QStringLiteral("Gefunden: Zeilen mit 31 statt 32 Werten.");
    QTest::newRow("this game's file") << QStringLiteral("handling-complete.cfg") << QString();
    QTest::newRow("no vehicle of the list") << QStringLiteral("no-listed-vehicle.cfg") << QString();
}

// Said once, right after the load, and the file stays loaded; a pick then fails as before.
void TestOpenDialog::anotherGamesFileIsToldAtOnce()
{
    QFETCH(QString, fixture);
    QFETCH(QString, found);
    // Copied under a neutral name, so the message can only come from the content.
    QVERIFY(QFile::copy(test::dataPath(fixture), work(QStringLiteral("alt.cfg"))));

    clickLoad();
    goTo(work());
    clickFile(QStringLiteral("alt.cfg"));
    clickOk();
    QTRY_VERIFY(m_dialog.isNull());

    if (found.isEmpty()) {
        QVERIFY(m_messages.shown.isEmpty());
    } else {
        QCOMPARE(m_messages.shown.size(), 1);
        QCOMPARE(m_messages.shown[0].icon, MessageIcon::Information);
        QVERIFY(m_messages.shown[0].text.contains(QStringLiteral("GTA Vice City")));
        QCOMPARE(m_messages.shown[0].informative, found);
    }
    QCOMPARE(statusPanel(), QDir::toNativeSeparators(work(QStringLiteral("alt.cfg"))));
    // The message is a hint, not a failure: the file is loaded in full and its controls are on.
    QVERIFY(control<QWidget>(QStringLiteral("Command2"))->isEnabled());
    QCOMPARE(m_window->editor().buffer().bytes(), test::readBytes(test::dataPath(fixture)));
    if (!found.isEmpty()) {
        // Its vehicles cannot be edited: a pick says so, and nothing is shown.
        m_messages.shown.clear();
        // Entry 0 is LANDSTAL, the vehicle the message below has to name with its count of values.
        pick(QStringLiteral("Combo1"), 0, HandlingEditor::NoPosition);
        QCOMPARE(m_messages.texts(), QStringList{QStringLiteral("Konnte Auto nicht finden!")});
        QCOMPARE(m_messages.shown[0].informative,
                 QStringLiteral("Die Zeile von „LANDSTAL“ hat 31 statt 32 Werte."));
        QVERIFY(!control<QWidget>(QStringLiteral("engine"))->isEnabled());
    }
}

void TestOpenDialog::unsavedEditsAreAskedAboutOnOk_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("Ja") << Answer::Yes;
    QTest::newRow("Nein") << Answer::No;
    QTest::newRow("Abbrechen") << Answer::Cancel;
}

// Makes an edit, then loads another file over it and gives a different answer in each row. "Ja"
// saves the old file and then loads, "Nein" loads without saving, "Abbrechen" does neither.
void TestOpenDialog::unsavedEditsAreAskedAboutOnOk()
{
    QFETCH(Answer, answer);
    // Loads directly and not through the dialog, as only the second load is of interest here.
    QVERIFY(m_window->openFile(QDir::toNativeSeparators(work()), QStringLiteral("mein.cfg")));
    auto *vehicles = control<QComboBox>(QStringLiteral("Combo1"));
    vehicles->setCurrentIndex(0);
    // `setCurrentIndex` does not send `activated`, which is kept for a choice by the user, so the
    // test sends it itself.
    Q_EMIT vehicles->activated(0);
    auto *grip = control<QLineEdit>(QStringLiteral("Text(8)"));
    grip->selectAll();
    QTest::keyClicks(grip, QStringLiteral("1.7"));
    const QByteArray before = m_window->editor().buffer().bytes();
    QVERIFY(test::writeBytes(work(QStringLiteral("zweite.cfg")), "ZWEITE\r\n"));
    // The answer must be in place before OK, because the question is asked and answered within
    // that click.
    m_messages.choices = {answer};

    clickLoad();
    goTo(work());
    clickFile(QStringLiteral("zweite.cfg"));
    clickOk();

    QCOMPARE(m_messages.asked,
             QStringList{QStringLiteral("Die Änderungen an LANDSTAL speichern?")});
    // Read before the branches, for all of them: it has content only if the question led to a
    // save.
    const QByteArray saved = test::readBytes(work(QStringLiteral("handling.cfg")));
    if (answer == Answer::Cancel) {
        // The dialog stays open with the choice, and the window keeps the edit.
        QVERIFY(m_dialog && m_dialog->isVisible());
        QCOMPARE(m_window->editor().buffer().bytes(), before);
        QCOMPARE(grip->text(), QStringLiteral("1.7"));
        QVERIFY(saved.isEmpty());
        // The test closes the dialog itself here; the edit must outlive that too, so the window is
        // still marked as modified.
        m_dialog->close();
        QTRY_VERIFY(m_dialog.isNull());
        QVERIFY(m_window->isWindowModified());
        return;
    }
    QTRY_VERIFY(m_dialog.isNull());
    QCOMPARE(m_window->editor().buffer().text(), QStringLiteral("ZWEITE\r\n"));
    // After "Nein" there is no saved line, and `value(8)` of a list that short gives an empty
    // array, equal to the expected one.
    QCOMPARE(test::valuesOf(saved, "LANDSTAL").value(8),
             answer == Answer::Yes ? QByteArray("1.7") : QByteArray());
    QCOMPARE(m_messages.texts(), answer == Answer::Yes
                                     ? QStringList{QStringLiteral("handling.cfg wurde erfolgreich "
                                                                  "gespeichert!")}
                                     : QStringList());
    QVERIFY(!m_window->isWindowModified());
}

// Shows the order of precedence: a stored folder comes first, then the data folder of an installed
// game, then the current directory.
void TestOpenDialog::startDirectory_data()
{
    // Paths below the work directory; "" for the store: nothing stored.
    QTest::addColumn<QString>("storedPath");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("gameInstalled");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing stored: the current directory")
        << QString() << "unter" << false << "unter";
    QTest::newRow("nothing stored, the game installed: its data folder")
        << QString() << "unter" << true << gameData;
    QTest::newRow("stored") << "unter" << QString() << false << "unter";
    QTest::newRow("stored, the game installed") << "unter" << QString() << true << "unter";
    // Climbs to the nearest folder that still exists: "tiefer" and "weg" are gone, so the dialog
    // starts in "unter".
    QTest::newRow("stored, gone since") << "unter/weg/tiefer" << QString() << false << "unter";
    // A file cannot be listed, so its folder is taken; the empty expectation stands for the work
    // directory itself.
    QTest::newRow("stored is a file") << "mein.cfg" << QString() << false << QString();
}

// Sets up one combination of stored path, current directory and game, opens the dialog once, and
// checks both lists. Merely opening must not write to the store.
void TestOpenDialog::startDirectory()
{
    QFETCH(QString, storedPath);
    QFETCH(QString, current);
    QFETCH(bool, gameInstalled);
    QFETCH(QString, expected);
    QDir(work()).mkdir(QStringLiteral("unter"));
    QVERIFY(test::writeBytes(work(QStringLiteral("unter/unten.cfg")), "UNTEN\r\n"));
    if (gameInstalled) {
        QVERIFY(QDir(work()).mkpath(gameData));
        // Each candidate folder holds a differently named file, so the rows on show also tell
        // which folder was reached.
        QVERIFY(test::writeBytes(work(gameData + QStringLiteral("/handling.cfg")), "SPIEL\r\n"));
    }
    // Saved in native form, as the program itself stores it after a load.
    if (!storedPath.isEmpty()) {
        QVERIFY(m_store->saveSetting(application, section, gtaPath,
                                     QDir::toNativeSeparators(work(storedPath))));
    }
    // Changes the whole process; `cleanup` sets it back.
    if (!current.isEmpty())
        QVERIFY(QDir::setCurrent(work(current)));
    const QString storedBefore = stored();

    clickLoad();
    const QString directory = work(expected);
    QCOMPARE(m_dialog->findChild<QListView *>(QStringLiteral("Dir1"))->property("path").toString(),
             directory);
    auto *files = m_dialog->findChild<QListView *>(QStringLiteral("File1"));
    QCOMPARE(files->property("path").toString(), directory);
    // Empty means the work directory with "mein.cfg", `gameData` the installed game, and what is
    // left is "unter".
    const QStringList expectedFiles = expected.isEmpty() ? QStringList{QStringLiteral("mein.cfg")}
                                      : expected == gameData
                                          ? QStringList{QStringLiteral("handling.cfg")}
                                          : QStringList{QStringLiteral("unten.cfg")};
    QTRY_COMPARE(rowsOf(files), expectedFiles);
    QCOMPARE(files->property("selectedFileName").toString(), QString());
    QCOMPARE(m_dialog->findChild<QLineEdit *>(QStringLiteral("Text1"))->text(), QString());
    QVERIFY(m_messages.shown.isEmpty());
    // Nothing is stored before OK.
    QCOMPARE(stored(), storedBefore);
}

void TestOpenDialog::directoryListGoesDownAndUp()
{
    QDir(work()).mkdir(QStringLiteral("unter"));
    // A folder whose name fits the file pattern: it belongs in the directory list and must not
    // appear among the files.
    QDir(work()).mkdir(QStringLiteral("ordner.cfg"));
    QVERIFY(test::writeBytes(work(QStringLiteral("unter/unten.cfg")), "UNTEN\r\n"));
    QVERIFY(test::writeBytes(work(QStringLiteral("notizen.txt")), "nichts\r\n"));
    clickLoad();
    goTo(work());
    auto *directories = m_dialog->findChild<QListView *>(QStringLiteral("Dir1"));
    auto *files = m_dialog->findChild<QListView *>(QStringLiteral("File1"));
    // Only files matching the pattern: no other file, no directory.
    QTRY_COMPARE(rowsOf(files), QStringList{QStringLiteral("mein.cfg")});
    // The three are "..", "unter" and "ordner.cfg".
    QTRY_COMPARE(rowsOf(directories).size(), 3);
    QVERIFY(rowsOf(directories).contains(QStringLiteral("..")));
    clickFile(QStringLiteral("mein.cfg"));

    doubleClickDirectory(QStringLiteral("unter"));
    QCOMPARE(directories->property("path").toString(), work(QStringLiteral("unter")));
    QCOMPARE(files->property("path").toString(), work(QStringLiteral("unter")));
    // The selection belongs to the folder left behind and must go with it, or OK would join the
    // old name to the new folder.
    QCOMPARE(files->property("selectedFileName").toString(), QString());
    QTRY_COMPARE(rowsOf(files), QStringList{QStringLiteral("unten.cfg")});
    // The list carries a label with the current folder; its tooltip holds the full path.
    auto *where = directories->findChild<QLabel *>();
    QVERIFY(where);
    QCOMPARE(where->toolTip(), QDir::toNativeSeparators(work(QStringLiteral("unter"))));
    // A screen reader is told which folder the list shows.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(directories);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Verzeichnis"));
    QCOMPARE(accessible->text(QAccessible::Description),
             QDir::toNativeSeparators(work(QStringLiteral("unter"))));
    // Going elsewhere does not clear what the box echoed.
    QCOMPARE(m_dialog->findChild<QLineEdit *>(QStringLiteral("Text1"))->text(),
             QStringLiteral("mein.cfg"));

    doubleClickDirectory(QStringLiteral(".."));
    QCOMPARE(directories->property("path").toString(), work());
    QTRY_COMPARE(rowsOf(files), QStringList{QStringLiteral("mein.cfg")});

    // No file selected after the move: OK loads nothing.
    clickOk();
    // The box still reads "mein.cfg", and such a file is in this folder. But the name was echoed
    // from the list, not typed, so OK does not take it and reports a failure instead.
    QVERIFY(!m_window->editor().file().isLoaded());
    QCOMPARE(m_messages.shown.size(), 1);
}

// Wine and Steam keep the game inside hidden folders of the home directory.
void TestOpenDialog::hiddenFoldersAndFilesAppear()
{
    QVERIFY(QDir(work()).mkpath(QStringLiteral(".wine/drive_c/Spiele")));
    QVERIFY(test::writeBytes(work(QStringLiteral(".versteckt.cfg")), "VERSTECKT\r\n"));
    QVERIFY(test::writeBytes(work(QStringLiteral(".wine/drive_c/Spiele/handling.cfg")), "X\r\n"));
    clickLoad();
    goTo(work());
    auto *directories = m_dialog->findChild<QListView *>(QStringLiteral("Dir1"));
    auto *files = m_dialog->findChild<QListView *>(QStringLiteral("File1"));
    QTRY_VERIFY(rowsOf(directories).contains(QStringLiteral(".wine")));
    // Both the hidden file and "mein.cfg": the file list shows hidden names as well.
    QTRY_COMPARE(rowsOf(files).size(), 2);
    QVERIFY(rowsOf(files).contains(QStringLiteral(".versteckt.cfg")));

    doubleClickDirectory(QStringLiteral(".wine"));
    QCOMPARE(directories->property("path").toString(), work(QStringLiteral(".wine")));
    // Each step waits for its row, so the three levels can be walked one after another without
    // further checks.
    doubleClickDirectory(QStringLiteral("drive_c"));
    doubleClickDirectory(QStringLiteral("Spiele"));
    clickFile(QStringLiteral("handling.cfg"));
    clickOk();
    QTRY_VERIFY(m_dialog.isNull());
    QCOMPARE(m_window->editor().buffer().text(), QStringLiteral("X\r\n"));
}

// A folder copied from an old Windows disk may carry a name in its code page, which no UTF-8 text
// holds: it must still show and be usable.
void TestOpenDialog::folderNotInTheLocaleEncoding()
{
#ifndef Q_OS_LINUX
    QSKIP("only Linux keeps names that are not UTF-8 and reaches them by descriptor");
#else
    // The single byte 0x96 is not valid UTF-8. The path is therefore kept as bytes throughout,
    // since a `QString` would lose it.
    const QByteArray folder = QFile::encodeName(work()) + "/Vice City \x96 Kopie";
    const QByteArray file = folder + "/handling.cfg";
    const QByteArray original = test::readBytes(work(QStringLiteral("mein.cfg")));
    // The system call takes the bytes as they are, whereas `QDir` would encode a text.
    QVERIFY(::mkdir(folder.constData(), 0755) == 0);
    // Removed by the same bytes, as no text names this folder. The file goes first, because
    // `rmdir` takes only an empty folder.
    const auto removeFolder = qScopeGuard([&] {
        ::unlink(file.constData());
        ::rmdir(folder.constData());
    });
    QVERIFY(test::writeNativePath(file, original));
    // Decoding puts U+FFFD in place of the unreadable byte. That is good for display, but encoding
    // it again gives other bytes and so names another folder.
    const QString shown = QStringLiteral("Vice City \uFFFD Kopie");

    clickLoad();
    goTo(work());
    auto *directories = m_dialog->findChild<QListView *>(QStringLiteral("Dir1"));
    QTRY_VERIFY(rowsOf(directories).contains(shown));
    doubleClickDirectory(shown);
    QCOMPARE(directories->findChild<QLabel *>()->toolTip(), QDir::toNativeSeparators(work(shown)));
    clickFile(QStringLiteral("handling.cfg"));
    clickOk();
    QTRY_VERIFY(m_dialog.isNull());
    // Proves that the folder was reached by something other than its displayed name.
    QCOMPARE(m_window->editor().buffer().bytes(), original);
    QCOMPARE(statusPanel(),
             QDir::toNativeSeparators(work(shown + QStringLiteral("/handling.cfg"))));

    // The save goes into that folder.
    pick(QStringLiteral("Combo1"), 0);
    typeInto(QStringLiteral("Text(0)"), QStringLiteral("1234.5"));
    QTest::mouseClick(control<QPushButton>(QStringLiteral("Command2")), Qt::LeftButton);
    QCOMPARE(m_messages.texts(), QStringList{test::successText});
    // Read back by the original bytes. A save that went by the displayed name would have missed
    // this file, which would then still hold the old values.
    QCOMPARE(test::readNativePath(file), m_window->editor().buffer().bytes());
    QVERIFY(test::readNativePath(file).contains("1234.5"));

    // No text can name it again: the next opening starts in the folder above.
    clickLoad();
    // The stored text contains U+FFFD and matches no folder on disk, so the start falls back to
    // the parent, as for a stored folder that is gone.
    QCOMPARE(m_dialog->findChild<QListView *>(QStringLiteral("Dir1"))->property("path").toString(),
             work());
    clickCloseBox(m_dialog);
    QTRY_VERIFY(m_dialog.isNull());
#endif
}

// Chooses entries of the drive box and follows the lists. The test adds two entries of its own, as
// it cannot count on a second volume being there.
void TestOpenDialog::driveListMovesTheDirectoryList()
{
    clickLoad();
    goTo(work());
    auto *drives = m_dialog->findChild<QComboBox *>(QStringLiteral("Drive1"));
    auto *directories = m_dialog->findChild<QListView *>(QStringLiteral("Dir1"));
    const QString root = QDir::rootPath();
    // Entries are compared in native form, which on Linux is simply "/".
    const int rootEntry = drives->findText(QDir::toNativeSeparators(root));
    QVERIFY(rootEntry >= 0);
#ifdef Q_OS_WIN
    // The system's drive, and under Wine Z:, the Unix root.
    QVERIFY(drives->findText(QStringLiteral("C:\\")) >= 0);
    if (test::underWine())
        QVERIFY(drives->findText(QStringLiteral("Z:\\")) >= 0);
#else
    // Besides the root, the home directory is offered; `homePath` reads `HOME`, so this is the
    // folder `init` has set.
    QVERIFY(drives->findText(QDir::toNativeSeparators(QDir::homePath())) >= 0);
#endif

    // Choosing a volume shows it; one that cannot be read leaves everything where it was.
    QDir(work()).mkdir(QStringLiteral("unter"));
    // The added entry is only a text, so the dialog must take the folder from the text chosen.
    // `setCurrentIndex` is enough to trigger it.
    drives->addItem(QDir::toNativeSeparators(work(QStringLiteral("unter"))));
    const int readable = drives->count() - 1;
    drives->setCurrentIndex(readable);
    QCOMPARE(directories->property("path").toString(), work(QStringLiteral("unter")));
    drives->addItem(QDir::toNativeSeparators(work(QStringLiteral("nicht-da"))));
    drives->setCurrentIndex(drives->count() - 1);
    QCOMPARE(directories->property("path").toString(), work(QStringLiteral("unter")));
    // After a failed choice the box returns to the last good entry, so it and the lists keep
    // showing the same place.
    QCOMPARE(drives->currentIndex(), readable);

    drives->setCurrentIndex(rootEntry);
    QCOMPARE(directories->property("path").toString(), root);
    QCOMPARE(m_dialog->findChild<QListView *>(QStringLiteral("File1"))->property("path").toString(),
             root);
    // Wait for rows first: on a list not yet filled, the check for ".." below would pass without
    // proving anything.
    QTRY_VERIFY(!rowsOf(directories).isEmpty());
    // The root has no parent, so there is no way up to offer.
    QVERIFY(!rowsOf(directories).contains(QStringLiteral("..")));
}

// Supplies `main` with a `QApplication`, which widgets need. The include after it brings in the
// meta-object code for the class, required here because the class is declared in a source file and
// not in a header.
QTEST_MAIN(TestOpenDialog)
#include "test_open_dialog.moc"
