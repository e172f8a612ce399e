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
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace tarvik;
using namespace Qt::StringLiterals;
using test::valuesOf;

namespace {

// A small file whose lines are easy to check: every value names its vehicle and slot.
QByteArray smallFile()
{
    QByteArray text = "; test file\r\n";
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
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A desktop with a dark theme: light text on dark ground.
QPalette darkPalette()
{
    QPalette palette(QColor(0x35, 0x35, 0x35));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, Qt::white);
    palette.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    return palette;
}

} // namespace

class TestMainWindow : public QObject, public test::WindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void startUpLeavesOnlyLoadAndInfo();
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
    void typingInComboTextPicksNothing_data();
    void typingInComboTextPicksNothing();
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
    void presetLeavesChoiceListsAlone();
    void closingMainWindowClosesMultituning();

private:
    QString slotText(int slot) const
    {
        return control<QLineEdit>(QStringLiteral("Text(%1)").arg(slot))->text();
    }
    void load(const QByteArray &content);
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
    loadIntoWindow(content, QStringLiteral("mein.cfg"));
}

void TestMainWindow::startUpLeavesOnlyLoadAndInfo()
{
    for (const char *name : {"Combo1", "Text1", "btn_search", "Command2", "TabStrip1"})
        QVERIFY2(!control<QWidget>(QLatin1String(name))->isEnabled(), name);
    QVERIFY(control<QPushButton>(QStringLiteral("Command1"))->isEnabled());
    QVERIFY(!control<QMenu>(QStringLiteral("presettings"))->menuAction()->isEnabled());
    QVERIFY(!control<QAction>(QStringLiteral("multituning"))->isEnabled());
    QVERIFY(control<QMenu>(QStringLiteral("info"))->menuAction()->isEnabled());
    QVERIFY(control<QAction>(QStringLiteral("tarvik_info"))->isEnabled());

    auto *engine = control<QGroupBox>(QStringLiteral("engine"));
    QVERIFY(engine->isVisible());
    QVERIFY(!engine->isEnabled());
    QVERIFY(!control<QLineEdit>(QStringLiteral("Text(8)"))->isEnabled());
    for (const char *name : {"aufhängung", "bremsen", "allgemein", "dimensionen"})
        QVERIFY2(!control<QGroupBox>(QString::fromUtf8(name))->isVisible(), name);

    QCOMPARE(control<QComboBox>(QStringLiteral("Combo1"))->count(), 79);
    QCOMPARE(control<QComboBox>(QStringLiteral("Combo1"))->currentText(),
             QStringLiteral("bitte wähle ein Auto..."));
    QCOMPARE(control<QComboBox>(QStringLiteral("combo_abs"))->currentText(),
             QStringLiteral("empty"));
    QCOMPARE(control<QComboBox>(QStringLiteral("combo_rücklichter"))->count(), 4);
    QCOMPARE(slotText(29), QStringLiteral("Text1"));
    // No range before the first location: the boxes show their default name.
    QCOMPARE(control<QLineEdit>(QStringLiteral("text_start"))->text(), QStringLiteral("Text1"));
    QCOMPARE(control<QLineEdit>(QStringLiteral("text_end"))->text(), QStringLiteral("Text1"));
    QCOMPARE(slotText(0), QStringLiteral("empty"));
    QVERIFY(!control<QLabel>(QStringLiteral("Image1"))->pixmap().isNull());
    QVERIFY(m_messages.shown.isEmpty());
}

void TestMainWindow::clockFillsPanels()
{
    auto *bar = control<QStatusBar>(QStringLiteral("StatusBar1"));
    const QList<QLabel *> panels =
        bar->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(panels.size(), 3);
    QCOMPARE(panels[0]->objectName(), QStringLiteral("stat"));
    QCOMPARE(panels[0]->text(), QStringLiteral("No file loaded"));
    QVERIFY(panels[1]->alignment() & Qt::AlignRight);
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
        QVERIFY2(panel->contentsRect().height() >= panel->fontMetrics().height(),
                 qPrintable(QStringLiteral("%1 px for %2 px of text")
                                .arg(panel->contentsRect().height())
                                .arg(panel->fontMetrics().height())));
    }

    // The path as it is shown: whole, or cut in its middle with the whole path as tool tip.
    QCOMPARE(panels[0]->text(), path);
    const QString shown = panels[0]->property("shownText").toString();
    QVERIFY(panels[0]->fontMetrics().horizontalAdvance(shown) <= panels[0]->contentsRect().width());
    if (elided) {
        QVERIFY2(shown.startsWith(u"/home/") && shown.endsWith(u"handling.cfg")
                     && shown.contains(QChar(0x2026)),
                 qPrintable(shown));
    } else {
        QCOMPARE(shown, path);
    }
    const QPoint middle = panels[0]->rect().center();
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
    QTest::newRow("below and at half a pixel") << QRect(7, 8, 22, 23) << QRect(0, 1, 1, 2);
    QTest::newRow("negative") << QRect(-7, -8, -22, -480) << QRect(0, -1, -1, -32);
    QTest::newRow("btn_search") << QRect(360, 2520, 1455, 255) << QRect(24, 168, 97, 17);
    QTest::newRow("Combo1") << QRect(360, 3000, 2655, 315) << QRect(24, 200, 177, 21);
    QTest::newRow("TabStrip1") << QRect(3360, 480, 5535, 4095) << QRect(224, 32, 369, 273);
}

void TestMainWindow::twipsToPixels()
{
    QFETCH(QRect, twipsGeometry);
    QFETCH(QRect, pixels);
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
    QCOMPARE(widget->geometry(), twipsRect(twipsGeometry.x(), twipsGeometry.y(),
                                           twipsGeometry.width(), twipsGeometry.height()));
    QCOMPARE(m_window->centralWidget()->size(), QSize(608, 354));
}

void TestMainWindow::colourAndFonts()
{
    const QColor pink(0xFF, 0xC0, 0xFF);
    QCOMPARE(control<QPushButton>(QStringLiteral("btn_search"))->palette().color(QPalette::Button),
             pink);
    QCOMPARE(control<QLineEdit>(QStringLiteral("Text1"))->palette().color(QPalette::Base), pink);
    QCOMPARE(control<QComboBox>(QStringLiteral("Combo1"))->palette().color(QPalette::Base), pink);
    QCOMPARE(m_window->centralWidget()->palette().color(QPalette::Window), QColor(Qt::black));
    for (const char *name : {"Command1", "Command2"}) {
        const QFont font = control<QPushButton>(QLatin1String(name))->font();
        QCOMPARE(font.family(), QStringLiteral("Arial"));
        QCOMPARE(font.pointSize(), 12);
        QVERIFY(font.bold());
    }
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
    const auto restore = qScopeGuard([&desktop] { QApplication::setPalette(desktop); });
    if (dark) {
        destroyWindow();
        QApplication::setPalette(darkPalette());
        createWindow();
    }
    load(smallFile());
    pick(QStringLiteral("Combo1"), 0);

    // Where the text is drawn: the ground at its right end, and text that stands out from it.
    const QColor pink(0xFF, 0xC0, 0xFF);
    auto *widget = control<QWidget>(name);
    QVERIFY(widget);
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        widget = combo->lineEdit();
    const QImage picture = widget->grab().toImage();
    const QRect inside = picture.rect().adjusted(3, 3, -3, -3);
    const QColor ground = picture.pixelColor(inside.right(), inside.center().y());
    QVERIFY2(contrast(ground, pink) < 1.1, qPrintable(ground.name()));
    double strongest = 1;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            strongest = std::max(strongest, contrast(picture.pixelColor(x, y), ground));
    }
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
        std::sort(rows.begin(), rows.end(),
                  [](const fields::Field *a, const fields::Field *b) { return a->row < b->row; });
        QStringList names;
        for (const fields::Field *field : std::as_const(rows)) {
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
    control<QTabWidget>(u"TabStrip1"_s)->setCurrentIndex(tab);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    control<QWidget>(u"btn_search"_s)->setFocus();

    // The named control that has the focus: the tab strip's bar and a list's text field count
    // as their control.
    const auto focused = [] {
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
    while (visited.size() < expected.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(focused());
    }
    QCOMPARE(visited, expected);
}

void TestMainWindow::fileLoadSwitchesEditingOn()
{
    load(smallFile());
    for (const char *name : {"Combo1", "Text1", "btn_search", "Command2", "TabStrip1", "engine"})
        QVERIFY2(control<QWidget>(QLatin1String(name))->isEnabled(), name);
    QVERIFY(control<QMenu>(QStringLiteral("presettings"))->menuAction()->isEnabled());
    QVERIFY(control<QAction>(QStringLiteral("multituning"))->isEnabled());
}

void TestMainWindow::searchUpperCasesTheSearchBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("located");
    QTest::newRow("lower case") << u"landstal"_s << u"LANDSTAL"_s;
    QTest::newRow("mixed case") << u"IdAhO"_s << u"IDAHO"_s;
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
    QCOMPARE(slotText(0), located.left(2) + u'0');
    QVERIFY(m_messages.shown.isEmpty());
}

void TestMainWindow::pickFillsEveryField()
{
    load(smallFile());
    pick(QStringLiteral("Combo1"), 1);
    QCOMPARE(slotText(99), QStringLiteral("IDAHO"));
    for (int k = 0; k < 32; ++k) {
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
    QVERIFY(!control<QLineEdit>(QStringLiteral("text_start"))->text().startsWith(u'T'));
    QVERIFY(control<QTabWidget>(QStringLiteral("TabStrip1"))->isEnabled());
}

void TestMainWindow::typingInComboTextPicksNothing_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("typed");
    QTest::newRow("vehicle list") << u"Combo1"_s << u"IDAHO"_s;
    QTest::newRow("choice list") << u"combo_abs"_s << u"Ja"_s;
}

void TestMainWindow::typingInComboTextPicksNothing()
{
    QFETCH(QString, combo);
    QFETCH(QString, typed);
    load(smallFile());
    pick(QStringLiteral("Combo1"), 0);
    auto *box = control<QComboBox>(combo);
    const int position = box->currentIndex();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), typed);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCOMPARE(box->currentIndex(), position);
    QCOMPARE(box->count(), combo == u"Combo1"_s ? 79 : 2);
    QCOMPARE(slotText(99), QStringLiteral("LANDSTAL"));
    QCOMPARE(slotText(18), QStringLiteral("0"));
    QVERIFY(m_messages.shown.isEmpty());
}

void TestMainWindow::tabSwitchShowsOneFrame()
{
    load(smallFile());
    pick(QStringLiteral("Combo1"), 0);
    auto *tabs = control<QTabWidget>(QStringLiteral("TabStrip1"));
    const QStringList frames{u"engine"_s, u"aufhängung"_s, u"bremsen"_s, u"allgemein"_s,
                             u"dimensionen"_s};
    for (int tab : {2, 4, 1, 3, 0}) {
        tabs->tabBar()->setCurrentIndex(tab);
        for (int f = 0; f < frames.size(); ++f)
            QCOMPARE(control<QGroupBox>(frames[f])->isVisible(), f == tab);
    }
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
    QVERIFY(!control<QTabWidget>(QStringLiteral("TabStrip1"))->isEnabled());

    auto *grip = control<QLineEdit>(QStringLiteral("Text(8)"));
    QVERIFY(grip->isEnabled() && grip->isVisible());
    grip->clear();
    QTest::keyClicks(grip, QStringLiteral("1.5"));
    QCOMPARE(m_window->editor().slot(8), QStringLiteral("1.5"));
    QCOMPARE(slotText(99), QStringLiteral("LANDSTAL"));
}

void TestMainWindow::choicePickWritesOnlyItsCodeSlot_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("code");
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
    const QByteArray before = m_window->editor().buffer().bytes();
    QStringList slotsBefore;
    for (int k = 0; k < 32; ++k)
        slotsBefore << slotText(k);

    pick(combo, position);
    for (int k = 0; k < 32; ++k)
        QCOMPARE(slotText(k), k == slot ? code : slotsBefore[k]);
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

    QCOMPARE(m_messages.asked.size(), 1);
    QVERIFY2(m_messages.asked[0].contains(u"\nMasse: „1234,5“ liest das Spiel als 1234\n"_s),
             qPrintable(m_messages.asked[0]));

    QCOMPARE(m_messages.texts(), QStringList{u"handling.cfg wurde erfolgreich gespeichert!"_s});
    QCOMPARE(m_messages.shown[0].icon, MessageIcon::Information);
    const QByteArray saved = savedFile();
    QCOMPARE(valuesOf(saved, "IDAHO").value(0), QByteArray("1234,5"));
    QCOMPARE(valuesOf(saved, "IDAHO").size(), 32);
    QCOMPARE(valuesOf(saved, "LANDSTAL"), valuesOf(smallFile(), "LANDSTAL"));
    // The re-read shows the saved vehicle again.
    QCOMPARE(slotText(0), QStringLiteral("1234,5"));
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
    for (QLineEdit *box : m_window->findChildren<QLineEdit *>()) {
        if (!field && box->isVisible() && box->parentWidget()->inherits("QGroupBox"))
            field = box;
    }
    QVERIFY(field);
    field->setFocus();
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
    QTest::keyClick(loadButton, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(loadButton, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(m_messages.shown.isEmpty());

    load(smallFile());
    auto *box = control<QLineEdit>(u"Text1"_s);
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, u"nosuchcar"_s);
    QTest::keyClick(box, Qt::Key_Enter);
    QCOMPARE(m_messages.texts(), QStringList{u"Auto konnte nicht gefunden werden!"_s});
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
    const std::pair<int, QByteArray> turbo[] = {{8, "2.5"}, {12, "500"},  {13, "70"}, {14, "4"},
                                                {15, "P"},  {16, "20.0"}, {18, "1"}};
    for (const auto &[slot, text] : turbo)
        expected[slot] = text;
    QCOMPARE(valuesOf(savedFile(), "LANDSTAL"), expected);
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
    control<QAction>(QStringLiteral("turbo"))->trigger();
    for (int k = 0; k < 32; ++k)
        QCOMPARE(slotText(k), afterTurbo[k]);

    control<QAction>(QStringLiteral("unkaputtbar"))->trigger();
    control<QAction>(QStringLiteral("unsinkable"))->trigger();
    control<QAction>(QStringLiteral("noroof"))->trigger();
    afterTurbo[23] = u"0"_s;
    afterTurbo[24] = u"99999999"_s;
    afterTurbo[7] = u"-1"_s;
    afterTurbo[6] = u"-1.4"_s;
    for (int k = 0; k < 32; ++k)
        QCOMPARE(slotText(k), afterTurbo[k]);
    QVERIFY(m_messages.shown.isEmpty());
    QCOMPARE(m_window->editor().buffer().bytes(), smallFile());
}

void TestMainWindow::presetLeavesChoiceListsAlone()
{
    load(smallFile());
    pick(QStringLiteral("Combo1"), 0);
    QCOMPARE(control<QComboBox>(QStringLiteral("combo_antrieb"))->currentText(),
             QStringLiteral("Rear"));
    control<QAction>(QStringLiteral("turbo"))->trigger();
    QCOMPARE(slotText(14), QStringLiteral("4"));
    QCOMPARE(control<QComboBox>(QStringLiteral("combo_antrieb"))->currentText(),
             QStringLiteral("Rear"));
    QCOMPARE(control<QComboBox>(QStringLiteral("combo_abs"))->currentText(),
             QStringLiteral("Nein"));
    QCOMPARE(slotText(99), QStringLiteral("LANDSTAL"));
}

void TestMainWindow::closingMainWindowClosesMultituning()
{
    load(smallFile());
    control<QAction>(QStringLiteral("multituning"))->trigger();
    QPointer<QWidget> dialog = m_window->findChild<QWidget *>(QStringLiteral("Mtuning"));
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(m_window->isEnabled());
    m_window->close();
    QTRY_VERIFY(!dialog);
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
