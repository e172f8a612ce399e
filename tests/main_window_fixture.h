#pragma once

#include "document/handling_editor.h"
#include "settings/settings_store.h"
#include "test_support.h"
#include "ui/main_window.h"
#include "ui/twips.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <optional>

namespace tarvik::test {

// What the window system sends when the user clicks the close box.
inline void clickCloseBox(QWidget *window)
{
    QCloseEvent event;
    QCoreApplication::sendEvent(window->windowHandle(), &event);
}

// Every window and message box shows one font, whatever the desktop's default is.
inline void verifyProgramFont(const QWidget *widget)
{
#ifdef Q_OS_WIN
    // Where Windows' own MS Sans Serif is a bitmap font, its TrueType successors come first.
    if (widget->font().families().size() > 1) {
        QCOMPARE(widget->font().families().last(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(widget->font().pointSize(), 8);
        return;
    }
#endif
    QCOMPARE(widget->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(widget->font().pointSize(), 8);
}

// "load handling.cfg" and "save changes": Arial 12 pt bold, or where the system has no Arial, the
// twin that stands in for it asked for by its own name, so that no search for Arial runs in vain.
inline void verifyButtonFont(const QFont &font)
{
    const QFont arial(QStringLiteral("Arial"), 12, QFont::Bold);
    QVERIFY2(QFontInfo(font).family() == QFontInfo(arial).family() && font.pointSize() == 12
                 && font.bold(),
             qPrintable(font.toString()));
#ifndef Q_OS_WIN
    QVERIFY2(QFontDatabase::families().contains(font.family()), qPrintable(font.family()));
#endif
}

// What a screen reader is told a control is called. A drop-down list's name on Linux is its text,
// by Qt's design: there the reader names it after the label it is labelled by.
inline void verifyScreenReaderName(QWidget *widget, const QString &name)
{
    QVERIFY(widget);
    QCOMPARE(widget->accessibleName(), name);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
#ifndef Q_OS_WIN
    if (qobject_cast<QComboBox *>(widget)) {
        const auto labels = accessible->relations(QAccessible::Label);
        QVERIFY2(std::any_of(labels.cbegin(), labels.cend(),
                             [&](const auto &relation) {
                                 return relation.first->text(QAccessible::Name) == name;
                             }),
                 qPrintable(name));
        return;
    }
#endif
    QCOMPARE(accessible->text(QAccessible::Name), name);
}

// Whether a label's text fits its width in the font it is drawn in: the program's own, MS Sans
// Serif, whose metrics the layout was drawn for.
inline void verifyTextFits(const QLabel *label)
{
    QVERIFY(label);
    const QString family = QFontInfo(label->font()).family();
    QCOMPARE(family, QStringLiteral("MS Sans Serif"));
    const int needed = label->fontMetrics().horizontalAdvance(label->text());
    QVERIFY2(needed <= label->contentsRect().width(),
             qPrintable(QStringLiteral("%1 in %2: %3 px in %4")
                            .arg(label->text(), family)
                            .arg(needed)
                            .arg(label->contentsRect().width())));
}

// How the tests build the main window: whole, as a test builds it, or where
// TARVIK_TEST_AFTER_FIRST_FRAME is set, as the program does, its hidden frames after its first
// frame.
inline MainWindow::Build testedBuild()
{
    return qEnvironmentVariableIsSet("TARVIK_TEST_AFTER_FIRST_FRAME")
               ? MainWindow::Build::HiddenFramesAfterFirstFrame
               : MainWindow::Build::Whole;
}

// The real main window, shown and whole, on a settings store and a working directory of its own.
// A test class derives from it and calls createWindow() in init() and destroyWindow() in
// cleanup().
class WindowFixture
{
protected:
    void createWindow()
    {
        m_work = std::make_unique<QTemporaryDir>();
        m_settingsDir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_work->isValid() && m_settingsDir->isValid());
        m_store = std::make_unique<SettingsStore>(m_settingsDir->path());
        m_messages.shown.clear();
        m_messages.asked.clear();
        m_messages.answers.clear();
        m_messages.choices.clear();
        m_window = std::make_unique<MainWindow>(m_messages, *m_store, nullptr, testedBuild());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTRY_VERIFY(m_window->isComplete());
    }
    // Takes an open dialog with it.
    void destroyWindow()
    {
        m_window.reset();
        m_store.reset();
        m_settingsDir.reset();
        m_work.reset();
    }

    template <typename T> T *control(const QString &name) const
    {
        T *widget = m_window->findChild<T *>(name);
        if (!widget)
            qWarning("no control %s", qPrintable(name));
        return widget;
    }

    QString work(const QString &name = QString()) const
    {
        return name.isEmpty() ? m_work->path() : m_work->filePath(name);
    }

    // Writes content as name into the working directory and loads it through the open dialog's
    // OK steps, editing controls, status and "GTA Path" included.
    void loadIntoWindow(const QByteArray &content, const QString &name)
    {
        QVERIFY(writeBytes(work(name), content));
        QVERIFY2(m_window->openFile(QDir::toNativeSeparators(work()), name),
                 qPrintable(m_messages.texts().join(u'\n')));
    }

    // A window opened as the user opens it, once it is shown: "main" itself, or "öffnen",
    // "infodialog", "Mtuning" or "Zusatz" (of the vehicle located last) by their button or menu
    // entry.
    QWidget *openWindow(const QString &name)
    {
        if (name == u"öffnen")
            control<QAbstractButton>(QStringLiteral("Command1"))->click();
        else if (name == u"infodialog")
            control<QAction>(QStringLiteral("tarvik_info"))->trigger();
        else if (name == u"Mtuning")
            control<QAction>(QStringLiteral("multituning"))->trigger();
        else if (name == u"Zusatz")
            control<QAction>(QStringLiteral("zusatzdaten"))->trigger();
        else if (name == u"Merkmale")
            control<QAction>(QStringLiteral("merkmale"))->trigger();
        QWidget *window = nullptr;
        for (QWidget *candidate : QApplication::topLevelWidgets()) {
            if (candidate->objectName() == name && candidate->isVisible())
                window = candidate;
        }
        if (!window || !QTest::qWaitForWindowExposed(window))
            qWarning("no window %s", qPrintable(name));
        return window;
    }

    // A search through the search box, as the user makes it.
    void search(const QString &vehicle)
    {
        control<QLineEdit>(QStringLiteral("Text1"))->setText(vehicle);
        control<QAbstractButton>(QStringLiteral("btn_search"))->click();
    }

    // A click on the tab with this caption.
    void clickTab(const QString &caption)
    {
        QTabBar *tabs = control<QTabWidget>(QStringLiteral("TabStrip1"))->tabBar();
        for (int tab = 0; tab < tabs->count(); ++tab) {
            if (tabs->tabText(tab) == caption) {
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
                QCOMPARE(tabs->currentIndex(), tab);
                return;
            }
        }
        QFAIL(qPrintable(caption));
    }

    // A pick as the user makes it: the list's tab first if it is not shown, then open the list
    // and click the entry. The list shows shownAfter then, the entry picked unless given.
    void pick(const QString &comboName, int position, std::optional<int> shownAfter = {})
    {
        auto *combo = control<QComboBox>(comboName);
        QVERIFY(combo);
        QVERIFY2(position >= 0 && position < combo->count(), qPrintable(comboName));
        showFrameOf(combo);
        combo->showPopup();
        QAbstractItemView *view = combo->view();
        QTRY_VERIFY(view->isVisible());
        const QModelIndex item = combo->model()->index(position, combo->modelColumn());
        view->scrollTo(item);
        QTRY_VERIFY(!view->visualRect(item).isEmpty());
        // The list ignores a release that follows its opening too closely: the click is made again
        // until the list takes it.
        QSignalSpy activated(combo, &QComboBox::activated);
        const auto clickTaken = [&] {
            if (activated.isEmpty() && view->isVisible())
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                                  view->visualRect(item).center());
            return !activated.isEmpty();
        };
        QTRY_VERIFY(clickTaken());
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(activated.count(), 1);
        QCOMPARE(combo->currentIndex(), shownAfter.value_or(position));
    }
    void pick(const QString &comboName, const QString &entry)
    {
        auto *combo = control<QComboBox>(comboName);
        QVERIFY(combo);
        const int position = combo->findText(entry);
        QVERIFY2(position >= 0, qPrintable(entry));
        pick(comboName, position);
    }

    // The tab of the frame that a control lies in, clicked if the frame is not shown.
    void showFrameOf(QWidget *control)
    {
        if (auto *frame = qobject_cast<QGroupBox *>(control->parentWidget());
            frame && !frame->isVisible()) {
            clickTab(frame->title());
            QTRY_VERIFY(control->isVisible());
        }
    }

    // Types text over what a field holds, as the user does.
    static void typeOver(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QCOMPARE(field->text(), text);
    }

    // Types text over what a field holds: its tab first if it is not shown.
    void typeInto(const QString &boxName, const QString &text)
    {
        auto *box = control<QLineEdit>(boxName);
        QVERIFY(box);
        showFrameOf(box);
        typeOver(box, text);
    }

    // The same for a choice list's field.
    void typeIntoChoice(const QString &comboName, const QString &text)
    {
        auto *combo = control<QComboBox>(comboName);
        QVERIFY(combo);
        showFrameOf(combo);
        typeOver(combo->lineEdit(), text);
    }

    // A dialog that the main window owns while it stays disabled: its caption and place, a fixed
    // border with a close box only, and usable while the main window is not.
    void verifyOwnedDialog(const QWidget *dialog, const QString &caption, const QRect &geometry)
    {
        QCOMPARE(dialog->windowTitle(), caption);
        QCOMPARE(dialog->geometry(), geometry);
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        const Qt::WindowFlags flags = dialog->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Owned by the main window, which keeps it out of the task bar.
        QCOMPARE(dialog->windowHandle()->transientParent(), m_window->windowHandle());
        QVERIFY(!m_window->isEnabled());
        QVERIFY(dialog->isEnabled());
        // A window of its own: it does not inherit the main window's font.
        verifyProgramFont(dialog);
    }

    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<QTemporaryDir> m_settingsDir;
    std::unique_ptr<SettingsStore> m_store;
    RecordingMessages m_messages;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace tarvik::test
