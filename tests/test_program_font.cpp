#include "main_window_fixture.h"
#include "test_support.h"
#include "ui/program_font.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

using namespace tarvik;
using namespace Qt::StringLiterals;

namespace {

// What a desktop's platform theme sets, KDE's and qt6ct's among them: a large general font, and
// fonts of their own for the kinds of control that Qt asks the theme about.
void applyDesktopTheme()
{
    QFont general(u"DejaVu Sans"_s, 11);
    QApplication::setFont(general);
    QFont controls(u"DejaVu Serif"_s, 12);
    controls.setItalic(true);
    controls.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    for (const char *className :
         {"QLabel", "QLineEdit", "QComboBox", "QComboLineEdit", "QComboMenuItem", "QGroupBox",
          "QTabBar", "QMenu", "QMenuBar", "QPushButton", "QStatusBar", "QAbstractItemView",
          "QListView", "QMessageBox", "QTipLabel"})
        QApplication::setFont(controls, className);
}

// Every control of a window draws in the program's font; the main window's two big buttons in
// theirs. Windows of their own, menus among them, are looked at by themselves.
void verifyOwnFonts(const QWidget *window)
{
    QList<const QWidget *> widgets{window};
    for (const QWidget *child : window->findChildren<QWidget *>()) {
        if (child->window() == window)
            widgets.append(child);
    }
    for (const QWidget *widget : std::as_const(widgets)) {
        const QFont font = widget->font();
        const QString where = widget->objectName().isEmpty()
                                  ? QString::fromLatin1(widget->metaObject()->className())
                                  : widget->objectName();
        if (window->objectName() == u"main" && (where == u"Command1" || where == u"Command2")) {
            test::verifyButtonFont(font);
            continue;
        }
        QVERIFY2(
            QFontInfo(font).family() == u"MS Sans Serif" && font.pointSize() == 8 && !font.italic()
                && font.letterSpacing() == 0,
            qPrintable(where + u": "_s + QFontInfo(font).family() + u", "_s + font.toString()));
    }
}

} // namespace

class TestProgramFont : public QObject, public test::WindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void themeFontsLoseToTheProgramFont_data();
    void themeFontsLoseToTheProgramFont();
};

void TestProgramFont::cleanup()
{
    destroyWindow();
    // The program's font alone again, without the theme's fonts for the kinds of control.
    QApplication::setFont(QFont());
    useProgramFont(nullptr);
}

void TestProgramFont::themeFontsLoseToTheProgramFont_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("themeFirst"); // the theme's fonts before the window, or after it
    for (const char *window : {"main", "öffnen", "infodialog", "Mtuning", "Zusatz", "Merkmale"}) {
        QTest::addRow("%s, theme before", window) << QString::fromUtf8(window) << true;
        QTest::addRow("%s, theme after", window) << QString::fromUtf8(window) << false;
    }
}

// As on a desktop whose theme sets fonts of its own: the theme's are there when the windows are
// made (Qt asks for them again when the style is set), or come after (qt6ct sets them once the
// program runs, KDE whenever the user changes them). Either way every caption keeps its place.
void TestProgramFont::themeFontsLoseToTheProgramFont()
{
    QFETCH(QString, window);
    QFETCH(bool, themeFirst);
    if (QFontInfo(programFont()).family() != u"MS Sans Serif")
        QSKIP("no MS Sans Serif on this system");
    if (themeFirst) {
        useProgramFont(nullptr);
        applyDesktopTheme();
        // The program's font was made the application's before: only the kinds keep the theme's.
        QApplication::setFont(programFont());
        for (const char *className : {"QLabel", "QLineEdit", "QGroupBox", "QTabBar", "QMenu"})
            QApplication::setFont(QFont(u"DejaVu Serif"_s, 12), className);
    }
    createWindow();
    loadIntoWindow(test::readBytes(test::dataPath(u"handling-complete.cfg"_s)), u"handling.cfg"_s);
    search(u"SEAPLANE"_s);
    QWidget *shown = openWindow(window);
    QVERIFY(shown);
    if (!themeFirst)
        applyDesktopTheme();
    QCoreApplication::processEvents();
    verifyOwnFonts(shown);
    // Each text whole: on its line, or on the lines a wrapping label has room for.
    for (const QLabel *label : shown->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(shown) || label->text().isEmpty()
            || label->inherits("tarvik::StatusPanel"))
            continue;
        if (label->wordWrap())
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                     qPrintable(label->text()));
        else
            test::verifyTextFits(label);
    }
    if (window != u"main")
        return;
    for (const char *menu : {"presettings", "info"})
        verifyOwnFonts(control<QMenu>(QLatin1String(menu)));
    // All five tabs whole on the strip.
    const QTabBar *tabs = control<QTabWidget>(u"TabStrip1"_s)->tabBar();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        QVERIFY2(tabs->fontMetrics().horizontalAdvance(tabs->tabText(tab))
                     < tabs->tabRect(tab).width(),
                 qPrintable(tabs->tabText(tab)));
    }
    QVERIFY(tabs->tabRect(tabs->count() - 1).right() < tabs->width());
}

QTEST_MAIN(TestProgramFont)
#include "test_program_font.moc"
